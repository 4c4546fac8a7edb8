#include "db/ServerSql.h"

#include "db/SqlText.h"

namespace dao::server {

namespace {

using sql::isWordChar;
using sql::skipLength;

QString quotedName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Whether `COLLATE LOCALE` starts at i (the word COLLATE, blanks, the
// word LOCALE); its length then, else 0.
qsizetype localeCollationLength(const QString& s, qsizetype i) {
    static const QLatin1String collate("COLLATE"), locale("LOCALE");
    const qsizetype n = s.size();
    if (QStringView(s).mid(i, collate.size()).compare(collate, Qt::CaseInsensitive) != 0) return 0;
    qsizetype j = i + collate.size();
    const qsizetype blanks = j;
    while (j < n && s[j].isSpace()) ++j;
    if (j == blanks || QStringView(s).mid(j, locale.size()).compare(locale, Qt::CaseInsensitive) != 0) return 0;
    j += locale.size();
    return j < n && isWordChar(s[j]) ? 0 : j - i;
}

// Whether the `+` at i is a unary plus in front of a name: nothing that
// ends an operand stands before it (a name, a number, a literal, `)`, a
// parameter), unless that word is one of the keywords an operand follows.
// The file engine's planner skips an index for `+column`; the server's
// planner would skip every estimate and index of the column, so the plus
// goes.
bool unaryPlusOnName(const QString& s, qsizetype i, const QString& translated) {
    qsizetype j = i + 1;
    while (j < s.size() && s[j].isSpace()) ++j;
    if (j >= s.size() || !(s[j].isLetter() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('"') ||
                           s[j] == QLatin1Char('[')))
        return false;
    qsizetype k = translated.size();
    while (k > 0 && translated[k - 1].isSpace()) --k;
    if (k == 0) return true;
    const QChar before = translated[k - 1];
    if (!isWordChar(before))
        return before != QLatin1Char(')') && before != QLatin1Char('\'') && before != QLatin1Char('"') &&
               before != QLatin1Char(']');
    qsizetype w = k;
    while (w > 0 && isWordChar(translated[w - 1])) --w;
    if (w > 0 && translated[w - 1] == QLatin1Char('$')) return false;  // a parameter
    static const QStringList keywords = {
        QStringLiteral("AND"),  QStringLiteral("OR"),      QStringLiteral("NOT"),    QStringLiteral("WHERE"),
        QStringLiteral("ON"),   QStringLiteral("SELECT"),  QStringLiteral("WHEN"),   QStringLiteral("THEN"),
        QStringLiteral("ELSE"), QStringLiteral("BETWEEN"), QStringLiteral("HAVING"), QStringLiteral("BY")};
    const QString word = translated.mid(w, k - w);
    for (const QString& keyword : keywords)
        if (word.compare(keyword, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

Translated translate(const QString& s) {
    Translated out;
    QString& t = out.text;
    t.reserve(s.size() + 16);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('[') && i > 0 && (isWordChar(s[i - 1]) || s[i - 1] == QLatin1Char(')'))) {
            // An array's subscript ("l.Balance[…]"): a bracketed name never
            // follows a name or a parenthesis without a blank.
            t += c;
            ++i;
        } else if (const qsizetype skip = skipLength(s, i)) {
            QString part = s.mid(i, skip);
            if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
                QString name = part.mid(1, part.size() - 2);
                if (c == QLatin1Char('"')) name.replace(QLatin1String("\"\""), QLatin1String("\""));
                out.spellings.insert(name.toLower(), name);
                part = quotedName(name.toLower());
            }
            t += part;
            i += skip;
        } else if (c == QLatin1Char('?')) {
            t += QLatin1Char('$') + QString::number(++out.parameters);
            ++i;
        } else if (c == QLatin1Char('+') && unaryPlusOnName(s, i, t)) {
            ++i;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(s[j])) ++j;
            const QString word = s.mid(i, j - i);
            const bool joined = i > 0 && (s[i - 1] == QLatin1Char('$'));
            if (!joined && word.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0) {
                t += QLatin1String("ILIKE");
            } else if (const qsizetype length = joined ? 0 : localeCollationLength(s, i)) {
                // A case-blind text column compares through its own
                // operator, which lower-cases both sides at every step of a
                // sort (17 s for 500,000 rows); as plain text under the same
                // collation the server sorts by the collation's keys (3 s),
                // in the same order. The cast binds as tightly as COLLATE.
                t += QLatin1String("::text COLLATE \"locale\"");
                j = i + length;
            } else {
                if (!c.isDigit()) out.spellings.insert(word.toLower(), word);
                t += word;
            }
            i = j;
        } else {
            t += c;
            ++i;
        }
    }
    return out;
}

QStringList splitStatements(const QString& s) {
    QStringList out;
    const qsizetype n = s.size();
    qsizetype start = 0, i = 0;
    bool content = false;  // anything but blanks and comments since start
    auto flush = [&](qsizetype end) {
        if (content) out << s.mid(start, end - start).trimmed();
        content = false;
    };
    while (i < n) {
        const QChar c = s[i];
        if (const qsizetype skip = skipLength(s, i)) {
            if (c != QLatin1Char('-') && c != QLatin1Char('/')) content = true;
            i += skip;
        } else if (c == QLatin1Char(';')) {
            flush(i);
            start = ++i;
        } else {
            if (!c.isSpace()) content = true;
            ++i;
        }
    }
    flush(n);
    return out;
}

} // namespace dao::server

#include "db/ServerSql.h"

namespace dao::server {

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Length of the literal, quoted name or comment starting at i; 0 when none
// starts there.
qsizetype skipLength(const QString& s, qsizetype i) {
    const QChar c = s[i];
    const qsizetype n = s.size();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return n - i;
    }
    // A dollar-quoted body ($$ … $$ or $tag$ … $tag$), as functions have.
    if (c == QLatin1Char('$') && i + 1 < n && (s[i + 1] == QLatin1Char('$') || s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_'))) {
        qsizetype j = i + 1;
        while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_'))) ++j;
        if (j < n && s[j] == QLatin1Char('$')) {
            const QString tag = s.mid(i, j + 1 - i);
            const qsizetype end = s.indexOf(tag, j + 1);
            return end < 0 ? n - i : end + tag.size() - i;
        }
    }
    if (c == QLatin1Char('[')) {
        const qsizetype end = s.indexOf(QLatin1Char(']'), i);
        return end < 0 ? n - i : end + 1 - i;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n - i : end + 1 - i;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n - i : end + 2 - i;
    }
    return 0;
}

QString quotedName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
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
        if (const qsizetype skip = skipLength(s, i)) {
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
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(s[j])) ++j;
            const QString word = s.mid(i, j - i);
            const bool joined = i > 0 && (s[i - 1] == QLatin1Char('$'));
            if (!joined && word.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0) {
                t += QLatin1String("ILIKE");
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

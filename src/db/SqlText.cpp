/*
 * Finds the spans of SQL text in which a character such as ? or ; has no meaning of its own, and
 * writes parameter values into a statement around them. withValues walks the text, copies each
 * span skipLength reports unchanged, and turns the question marks outside them into literals, in
 * order.
 */
#include "db/SqlText.h"

#include "db/BoundArray.h"

namespace dao::sql {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

qsizetype skipLength(const QString& s, qsizetype i) {
    const QChar c = s[i];
    const qsizetype n = s.size();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // A doubled quote stays inside the literal: 'a''b' gives 6, not 3.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        // Unterminated: the rest of the text counts as part of the literal, so a caller's scan
        // ends here.
        return n - i;
    }
    // A dollar-quoted body ($$ … $$ or $tag$ … $tag$), as functions have.
    if (c == QLatin1Char('$') && i + 1 < n && (s[i + 1] == QLatin1Char('$') || s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_'))) {
        qsizetype j = i + 1;
        while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_'))) ++j;
        // The tag needs its second $, so a lone $name falls through to 0, while $f$ x $f$ gives 9.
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

namespace {

QString literal(const QVariant& v) {
    if (const NumberArray* array = BoundArrayOf(v)) return QLatin1Char('\'') + array->text() + QLatin1Char('\'');
    if (v.isNull() || !v.isValid()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULong: case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    // Seventeen significant digits are enough to read the same double back.
    case QMetaType::Double: case QMetaType::Float: return QString::number(v.toDouble(), 'g', 17);
    default: return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("\'\'")) + QLatin1Char('\'');
    }
}

} // namespace

QString withValues(const QString& sql, const QVariantList& params) {
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < sql.size();) {
        if (const qsizetype skip = skipLength(sql, i); skip > 0) {
            out += sql.mid(i, skip);
            i += skip;
            continue;
        }
        // A question mark beyond the last value stays as it is: a = ? AND b = ? with only 5 gives
        // a = 5 AND b = ?.
        if (sql[i] == QLatin1Char('?') && next < params.size()) out += literal(params[next++]);
        else out += sql[i];
        ++i;
    }
    return out;
}

} // namespace dao::sql

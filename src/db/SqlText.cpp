#include "db/SqlText.h"

namespace dao::sql {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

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

} // namespace dao::sql

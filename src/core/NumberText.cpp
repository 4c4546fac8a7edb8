/*
 * Measures the run of digits, with at most one point, that follows the leading blanks, and
 * converts just that run.
 */
#include "core/NumberText.h"

namespace numbertext {

namespace {
qsizetype firstAfterBlanks(const QString& text, bool spacesOnly) {
    qsizetype i = 0;
    while (i < text.size() && (spacesOnly ? text.at(i) == QLatin1Char(' ') : text.at(i).isSpace())) ++i;
    return i;
}
} // namespace

double LeadingNumber(const QString& text, LeadingNumberRules rules) {
    const qsizetype start = firstAfterBlanks(text, rules.spacesOnly);
    qsizetype end = start;
    bool point = false, digit = false;
    for (; end < text.size(); ++end) {
        const QChar c = text.at(end);
        // isDigit also accepts digits of other scripts, hence the ASCII bound.
        if (c.isDigit() && c.unicode() < 128) digit = true;
        else if (rules.decimalPoint && c == QLatin1Char('.') && !point) point = true;
        else break;
    }
    // A lone "." has no digit and gives 0; with decimals allowed, "12.5.3" stops at the second
    // point and gives 12.5.
    return digit ? text.mid(start, end - start).toDouble() : 0.0;
}

} // namespace numbertext

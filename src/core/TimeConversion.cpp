#include "core/TimeConversion.h"

#include "db/DaoError.h"
#include "core/modCommon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace modCommon {

namespace {

// Rounds like the original arithmetic: to the nearest, halves to even.
double roundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Past 2^53 a double holds no fraction to round, and scaling would
    // only add error.
    if (std::fabs(value * scale) >= 9007199254740992.0) return value;
    return std::nearbyint(value * scale) / scale;
}

// The number at the start of a text, sign and exponent included; 0 when
// the text does not start with one.
double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    auto digits = [&] {
        const qsizetype start = end;
        while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128) ++end;
        return end > start;
    };
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+'))) ++end;
    bool any = digits();
    if (end < t.size() && t.at(end) == QLatin1Char('.')) {
        ++end;
        any = digits() || any;
    }
    if (!any) return 0.0;
    if (end < t.size() && (t.at(end) == QLatin1Char('e') || t.at(end) == QLatin1Char('E'))) {
        const qsizetype mantissaEnd = end;
        ++end;
        if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+'))) ++end;
        if (!digits()) end = mantissaEnd;
    }
    return t.left(end).toDouble();
}

void toDecimalHours() {
    const float fraction = float(roundTo(double(gsngMinutes / 100.0f) * 10.0 / 6.0, 5));
    gsngDecimalHours = gsngHours + fraction;
}

// A whole number as QString::number(value, 'f', 0) writes it, through a
// plain buffer while it fits a 64-bit integer exactly.
void appendWhole(QString& out, double value) {
    if (std::fabs(value) < 9007199254740992.0) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, qint64(value)).ptr;
        out += QLatin1StringView(digits, end - digits);
    } else {
        out += QString::number(value, 'f', 0);
    }
}

// The text of a figure already read as a number (see toText).
void textOf(double value) {
    if (!std::isfinite(value)) throw dao::DaoError(6, QStringLiteral("Overflow"));
    const bool negative = value < 0;
    value = roundTo(std::fabs(value), 5);

    QString result;
    result.reserve(32);
    if (negative) result += QLatin1StringView("-(");
    if (gsngHoursWorkedDaily != 0 && gblnShowDays == -1) {
        // Day by day in single precision, as the original counted, while
        // the count fits its 16-bit register; a longer count by division,
        // so that every stored figure has its text.
        constexpr double kRegisterDays = std::numeric_limits<qint16>::max();
        float rest = float(value);
        double days = 0;
        while (rest >= gsngHoursWorkedDaily && days < kRegisterDays) {
            rest -= gsngHoursWorkedDaily;
            ++days;
        }
        if (rest >= gsngHoursWorkedDaily) {
            const double daily = double(gsngHoursWorkedDaily);
            if (!(daily > 0)) throw dao::DaoError(6, QStringLiteral("Overflow"));
            const double remainder = std::fmod(value, daily);
            days = std::round((value - remainder) / daily);
            rest = float(remainder);
        }
        appendWhole(result, days);
        result += gblnEnglish == -1 ? QLatin1StringView(" days ") : QLatin1StringView(" jours ");
        giDays = qint16(std::min(days, kRegisterDays));
        value = roundTo(rest, 5);
    }

    // Whole hours as a double: a stored value may hold more digits than any
    // integer type.
    double hours = std::floor(value);
    const float fraction = float(value - hours);
    long minutes = std::lround(roundTo(double(fraction) * 6.0 / 10.0, 2) * 100.0);
    if (minutes == 60) {
        ++hours;
        minutes = 0;
    }
    if (hours < 10) result += QLatin1Char('0');
    appendWhole(result, hours);
    result += QLatin1Char(':');
    result += QLatin1Char(char('0' + minutes / 10));
    result += QLatin1Char(char('0' + minutes % 10));
    if (negative) result += QLatin1Char(')');
    gsTimeText = result;
    gsngHours = float(hours);
    gsngMinutes = float(minutes);
}

void toText() {
    QString text = gsTimeText;
    textOf(leadingNumber(text.replace(QLatin1Char(','), QLatin1Char('.'))));
}

} // namespace

void ConvertTime() {
    if (gsngHours == 0 && gsngMinutes == 0) toText();
    else toDecimalHours();
}

void ConvertFigure(double value, int digits) {
    // The number the written text reads back as: the figure rounded to its
    // significant digits.
    if (std::isfinite(value)) {
        char text[64];
        double read = 0;
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
        if (written.ec == std::errc() && std::from_chars(text, written.ptr, read).ec == std::errc()) {
            textOf(read);
            return;
        }
    }
    // What no plain number reads back as ("inf", a figure past the range
    // once rounded) goes the long way, through the text itself.
    gsTimeText = QString::number(value, 'g', digits);
    toText();
}

} // namespace modCommon

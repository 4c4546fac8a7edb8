#include "core/TimeConversion.h"

#include "db/DaoError.h"
#include "core/modCommon.h"

#include <algorithm>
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

QString twoDigits(long value) {
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

void toDecimalHours() {
    const float fraction = float(roundTo(double(gsngMinutes / 100.0f) * 10.0 / 6.0, 5));
    gsngDecimalHours = gsngHours + fraction;
}

void toText() {
    QString text = gsTimeText;
    double value = leadingNumber(text.replace(QLatin1Char(','), QLatin1Char('.')));
    if (!std::isfinite(value)) throw dao::DaoError(6, QStringLiteral("Overflow"));
    const bool negative = value < 0;
    value = roundTo(std::fabs(value), 5);

    QString dayPart;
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
        dayPart = QString::number(days, 'f', 0) +
                  (gblnEnglish == -1 ? QStringLiteral(" days ") : QStringLiteral(" jours "));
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
    const QString hourDigits = QString::number(hours, 'f', 0);
    QString result = dayPart + (hours < 10 ? QLatin1Char('0') + hourDigits : hourDigits) + QLatin1Char(':') +
                     twoDigits(minutes);
    if (negative) result = QStringLiteral("-(") + result + QLatin1Char(')');
    gsTimeText = result;
    gsngHours = float(hours);
    gsngMinutes = float(minutes);
}

} // namespace

void ConvertTime() {
    if (gsngHours == 0 && gsngMinutes == 0) toText();
    else toDecimalHours();
}

} // namespace modCommon

/*
 * Holds one span of hours and turns it into totals. The choosing methods set start, end and break,
 * or a bare duration, and drop the earlier results; Recalculate then fills in a duration that is
 * still 0, multiplies it and applies the sign. endTimeOfDay_ keeps the chosen end as a time of
 * day, apart from end, which may carry 24 hours more.
 */
#include "attendance/TimeSpan.h"

#include "attendance/HoursText.h"

namespace attendance {

const std::array<float, 18>& Multiplicators() {
    static const std::array<float, 18> values = {1.00f, 1.25f, 1.33f, 1.50f, 1.67f, 1.75f, 2.00f, 2.25f, 2.33f,
                                                 2.50f, 2.67f, 2.75f, 3.00f, 3.25f, 3.33f, 3.50f, 3.67f, 3.75f};
    return values;
}

QString MultiplicatorText(int position) {
    return QStringLiteral(" x ") + QString::number(double(Multiplicators().at(size_t(position))), 'f', 2);
}

const std::array<QString, 288>& ListTimes() {
    static const std::array<QString, 288> times = [] {
        std::array<QString, 288> t;
        // Item 101 is 101 / 12 = 8 hours and 101 % 12 * 5 = 25 minutes, "08:25".
        for (int i = 0; i < 288; ++i)
            t[size_t(i)] = QStringLiteral("%1:%2").arg(i / 12, 2, 10, QLatin1Char('0')).arg(i % 12 * 5, 2, 10,
                                                                                           QLatin1Char('0'));
        return t;
    }();
    return times;
}

void TimeSpan::Clear() {
    start = end = breakHours = duration = total = grandTotal = 0;
    endTimeOfDay_ = 0;
}

// end is derived anew from the time of day, so choosing the start again cannot add 24 twice. With
// start 22 and end 6, end becomes 30 and the span 8; equal times give a span of 0.
void TimeSpan::RelateEndToStart() {
    end = endTimeOfDay_ < start ? endTimeOfDay_ + 24.0f : endTimeOfDay_;
}

void TimeSpan::ChooseStart(const QString& listTime) {
    breakHours = duration = total = grandTotal = 0;
    start = ListTimeHours(listTime);
    // A start alone is a span of nothing until the end is chosen.
    if (end == 0) endTimeOfDay_ = start;
    RelateEndToStart();
}

void TimeSpan::ChooseEnd(const QString& listTime) {
    breakHours = duration = total = grandTotal = 0;
    endTimeOfDay_ = ListTimeHours(listTime);
    RelateEndToStart();
}

QString TimeSpan::endListText() const {
    if (endTimeOfDay_ == 0) return {};
    return HoursText(endTimeOfDay_);
}

void TimeSpan::TakeHalf(const DayHalves& day, bool second) {
    breakHours = duration = total = grandTotal = 0;
    start = second ? day.secondStart : day.firstStart;
    end = endTimeOfDay_ = second ? day.secondEnd : day.firstEnd;
}

// With halves 8 to 12 and 13 to 17, both enabled: start 8, end 17, break 1, from which Recalculate
// gets 17 - 8 - 1 = 8 hours.
void TimeSpan::TakeWholeDay(const DayHalves& day, bool firstEnabled, bool secondEnabled) {
    duration = total = grandTotal = 0;
    start = firstEnabled ? day.firstStart : day.secondStart;
    end = endTimeOfDay_ = secondEnabled ? day.secondEnd : day.firstEnd;
    breakHours = day.secondStart - day.firstEnd;
}

void TimeSpan::TakeHours(float hours) {
    Clear();
    duration = hours;
}

void TimeSpan::TypeDuration(int hours, int minutes) {
    Clear();
    duration = DecimalHours(hours, minutes);
}

void TimeSpan::LoadStored(float storedStart, float storedEnd, float storedDuration, float storedTotal) {
    start = storedStart;
    end = endTimeOfDay_ = storedEnd;
    duration = storedDuration;
    total = storedTotal;
}

void TimeSpan::Recalculate(int dates, const QString& systemName, int timeBankRelated) {
    if (duration == 0) duration = end - start - breakHours;
    total = multiplicator * duration;
    grandTotal = float(dates) * total;
    const bool debit = timeBankRelated == 1 &&
                       (systemName == QLatin1String("Time claimed") || systemName == QLatin1String("Time borrowed") ||
                        systemName == QLatin1String("Time paid"));
    // Outside the time bank a negative duration is turned positive; a time-bank category named in
    // neither test keeps its sign.
    const bool credit = timeBankRelated == 1 ? systemName == QLatin1String("Time accumulated") : true;
    if ((debit && duration > 0) || (credit && duration < 0)) {
        duration = -duration;
        total = -total;
        grandTotal = -grandTotal;
    }
}

} // namespace attendance

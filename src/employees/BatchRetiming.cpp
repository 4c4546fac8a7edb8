/*
 * Works out new times and hours for attendance records and entitlements when a schedule changes.
 * DayOf picks one weekday out of a schedule, and RetimeRecord matches a record against that day of
 * the old schedule, then takes its values from the same day of the new one. RescaledEntitlement
 * stands apart and needs just the two day lengths. Nothing here keeps state, and a zero time
 * stands for one that is not set.
 */
#include "employees/BatchRetiming.h"

#include <cmath>

namespace batch {

namespace {

bool batchTimeSet(float t) { return t != 0; }

Retimed batchWholeNewDay(const ScheduleDay& d) {
    Retimed r;
    r.duration = d.hours;
    // A day without a first half starts with its second, and line by line the end falls back the
    // other way.
    r.startTime = d.firstStart > 0 ? d.firstStart : (d.secondStart > 0 ? d.secondStart : 0);
    r.endTime = d.secondEnd > 0 ? d.secondEnd : (d.firstEnd > 0 ? d.firstEnd : 0);
    return r;
}

// A half the new day lacks gives an empty record.
Retimed batchNewHalf(float start, float end) {
    if (!batchTimeSet(start)) return {};
    Retimed r;
    r.startTime = start;
    r.endTime = end;
    r.duration = end - start;
    return r;
}

// An unset old half matches nothing; otherwise a record with zero times would pass for a half the
// old day never had.
bool batchSameHalf(const RecordTiming& rec, float oldStart, float oldEnd) {
    return batchTimeSet(oldStart) && rec.startTime && rec.endTime && *rec.startTime == oldStart &&
           *rec.endTime == oldEnd;
}

// Rounds to the nearest minute: 7.2 hours in single precision gives exactly 432.
qint64 batchWholeMinutes(float hours) { return qint64(std::llround(double(hours) * 60.0)); }

} // namespace

// Day 1 gives 0 and day 7 gives 6. The added 7 keeps days before 1 in range: day 0 gives -1, then
// 6. Widening first keeps the subtraction from overflowing.
int WeekdayIndex(qint32 dayNumber) { return int(((qint64(dayNumber) - 1) % 7 + 7) % 7); }

ScheduleDay DayOf(const history::WorkSchedule& s, int weekdayIndex) {
    const size_t i = size_t(weekdayIndex);
    return {s.hoursWorked[i], s.firstHalfStart[i], s.firstHalfEnd[i], s.secondHalfStart[i], s.secondHalfEnd[i]};
}

std::optional<Retimed> RetimeRecord(const ScheduleDay& oldDay, const ScheduleDay& newDay, const RecordTiming& rec) {
    std::optional<Retimed> r;
    // The whole day mark comes first, so a marked record takes the new day even if its duration
    // differs from the old day's hours.
    if (rec.wholeDay && *rec.wholeDay == 1) r = batchWholeNewDay(newDay);
    else if (rec.duration && *rec.duration == oldDay.hours) r = batchWholeNewDay(newDay);
    else if (batchSameHalf(rec, oldDay.firstStart, oldDay.firstEnd)) r = batchNewHalf(newDay.firstStart, newDay.firstEnd);
    else if (batchSameHalf(rec, oldDay.secondStart, oldDay.secondEnd)) r = batchNewHalf(newDay.secondStart, newDay.secondEnd);
    if (!r) return std::nullopt;
    // The new values come from the schedule as positive hours, so the sign is restored before the
    // total is taken: -7 hours moved to an 8 hour day with multiplier 1.5 gives -8 and a total of
    // -12.
    if (rec.duration && *rec.duration < 0) r->duration = -r->duration;
    r->totalDuration = r->duration * rec.multiplier;
    return r;
}

std::optional<float> RescaledEntitlement(float entitlement, float oldDay, float newDay) {
    const qint64 day = batchWholeMinutes(oldDay);
    const qint64 amount = batchWholeMinutes(entitlement);
    // The zero tests come before the remainder, which would otherwise divide by zero; a day under
    // half a minute also rounds to 0. For 144 hours of 7.2 hour days, 8640 % 432 is 0, and the 20
    // days become 160 hours at 8 hours each.
    if (oldDay <= 0 || day <= 0 || amount <= 0 || amount % day != 0) return std::nullopt;
    return float(amount / day) * newDay;
}

} // namespace batch

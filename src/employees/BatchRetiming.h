#pragma once
// The arithmetic of a batch schedule copy, without the database: an
// attendance record re-timed from its employee's old work schedule to the
// new one, and an entitlement of whole old working days rescaled to the
// new day length. Values are single precision, as stored.
#include "core/History.h"

#include <optional>

namespace batch {

// One weekday of a work schedule.
struct ScheduleDay {
    float hours = 0;
    float firstStart = 0, firstEnd = 0;
    float secondStart = 0, secondEnd = 0;
};

// The weekday of a day number (1 = Sunday 31 December 1899): 0 Sunday .. 6 Saturday.
int WeekdayIndex(qint32 dayNumber);
ScheduleDay DayOf(const history::WorkSchedule& schedule, int weekdayIndex);

// What the re-timing reads of a record; a Null column is empty.
struct RecordTiming {
    std::optional<int> wholeDay;
    std::optional<float> duration, startTime, endTime;
    float multiplier = 0;
};

// The record's new values.
struct Retimed {
    float duration = 0, startTime = 0, endTime = 0, totalDuration = 0;
    bool operator==(const Retimed&) const = default;
};

// The first rule that fits: whole day (WholeDay 1), full day (Duration
// equal to the old day's hours), first half, second half (times equal to
// the old half's), compared exactly; none when no rule fits. A negative
// duration stays negative.
std::optional<Retimed> RetimeRecord(const ScheduleDay& oldDay, const ScheduleDay& newDay, const RecordTiming& record);

// The new entitlement when it is a whole number of old days, else none.
// Whole days are counted in whole minutes, so that a day of 7:12 (which
// single precision cannot hold exactly) still divides 144:00.
std::optional<float> RescaledEntitlement(float entitlement, float oldDay, float newDay);

} // namespace batch

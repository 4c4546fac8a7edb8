/*
 * Walks the run in ascending order and keeps each day that passes the weekday, holiday and day-off
 * tests; a run whose first day lies after its last gives an empty list.
 */
#include "attendance/ConsecutiveDays.h"

#include "core/Environment.h"

namespace attendance {

std::vector<qint32> ConsecutiveDates(const ConsecutiveRun& run, qint32 yearStart, const std::array<qint32, 367>& holidays,
                                     const std::array<float, 8>& hours, bool hasSchedule) {
    std::vector<qint32> out;
    for (qint32 d = run.from; d <= run.to; ++d) {
        // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, the first slot of
        // both weekday arrays.
        const int weekday = dateFromDayNumber(d).dayOfWeek() % 7;
        if (!run.weekdays[size_t(weekday)]) continue;
        const qint32 offset = d - yearStart;
        const bool holiday = offset >= 0 && offset < qint32(holidays.size()) && holidays[size_t(offset)] == d;
        if (run.ignoreHolidays && holiday) continue;
        if (run.ignoreDaysOff && hasSchedule && hours[size_t(weekday)] == 0) continue;
        out.push_back(d);
        if (out.size() == 366) break;  // slot 366 always ends the list
    }
    return out;
}

}  // namespace attendance

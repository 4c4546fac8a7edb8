#pragma once
// The days of a consecutive run: from the first to the last day, on the
// ticked weekdays, without statutory holidays (when asked) and without the
// employee's days off (when asked: weekdays whose scheduled hours are 0).
#include <QtGlobal>

#include <array>
#include <vector>

namespace attendance {

struct ConsecutiveRun {
    qint32 from = 0;
    qint32 to = 0;
    std::array<bool, 7> weekdays{};  // Sunday first
    bool ignoreHolidays = true;
    bool ignoreDaysOff = true;
};

// `holidays` holds by day offset from `yearStart` the day number of a live
// holiday, 0 elsewhere; `hours` the scheduled hours from Sunday on.
std::vector<qint32> ConsecutiveDates(const ConsecutiveRun& run, qint32 yearStart, const std::array<qint32, 367>& holidays,
                                     const std::array<float, 8>& hours, bool hasSchedule);

}  // namespace attendance

#pragma once
// What the attendance dialog loads about its employee and his categories:
// his units, approvers, weekly schedule and rate; which half-day boxes the
// chosen days allow; the categories he may use; and the values of the
// chosen category. Reads go to the database with bound values; a failed
// read raises its error.
#include "db/Dao.h"
#include "attendance/TimeSpan.h"

#include <QString>
#include <array>
#include <vector>

namespace attendance {

struct EmployeeContext {
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    qint32 mainApprover = 0;
    qint32 backupApprover = 0;
    float hoursWorkedDaily = 0;  // 0: the column holds none
    std::array<float, 7> hoursWorked{};
    std::array<DayHalves, 7> halves{};
    double hourlyRate = 0;
    bool hasSchedule() const;
};
// 3021 when the employee has no row.
EmployeeContext LoadEmployeeContext(dao::Database db, qint32 employee);
// Copies the context of `employee` into the shared state the calendar
// tools read too.
void PublishEmployeeContext(const EmployeeContext& context, qint32 employee);

// Weekday index of a day number: 0 Sunday .. 6 Saturday.
int WeekdayOf(qint32 day);

struct HalfDayStates {
    bool first = false, second = false, whole = false;
    // The day's hours when the schedule gives only a daily total for the
    // chosen weekdays (no start or end): the whole day takes them, a half
    // takes half of them. 0 otherwise.
    float dailyTotal = 0;
};
// A half is usable when every day falls on a weekday that has it with the
// first day's start and end; the whole day when both halves are. A schedule
// of daily totals alone allows every box when all the days have the same
// total.
HalfDayStates HalfDaysFor(const EmployeeContext& context, const std::vector<qint32>& days);

struct CategoryEntry {
    qint32 id = 0;
    QString name;
    QString systemName;
};
// The categories the employee may use: those his department uses, or
// without a department the public ones; hidden ones only when the user
// may see them. Sorted by the name in the language.
std::vector<CategoryEntry> AvailableCategories(dao::Database db, qint32 department, bool english,
                                               bool restrictedRight);

struct CategoryValues {
    int timeBankRelated = 0;
    int requiresMonitoring = 0;
    QString systemName;
};
// 3021 when the category has no row.
CategoryValues LoadCategoryValues(dao::Database db, qint32 category);

} // namespace attendance

/*
 * Copies one Employees row into the shared variables of modCommon. LoadShownEmployee first clears
 * the weekly schedule and its owner, then reads the units, day length and weekday values, and
 * names the owner last, so glShownScheduleOf tells whether the arrays can be used.
 */
#include "main/EmployeeProfile.h"

#include "core/modCommon.h"
#include "db/DaoError.h"

using namespace modCommon;

namespace mainwin {

namespace {
// Both tables run from Sunday to Saturday, because their index is also the index into the shared
// weekday arrays.
const char* const kWeekdays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const kHoursColumns[] = {"HoursWorkedSunday",   "HoursWorkedMonday", "HoursWorkedTuesday",
                                     "HoursWorkedWednesday", "HoursWorkedThursday", "HoursWorkedFriday",
                                     "HoursWorkedSaturday"};
} // namespace

QString EmployeeProfileStatement() { return QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"); }

void LoadShownEmployee(dao::Database db, qint32 employee) {
    for (WeekSingles* week : {&gsngShownHoursWorked, &gsngShownFirstHalfStart, &gsngShownFirstHalfEnd,
                              &gsngShownSecondHalfStart, &gsngShownSecondHalfEnd})
        for (int d = 0; d < 7; ++d) (*week)[d] = 0;
    gblnShownHasSchedule = 0;
    // Until the row is read whole, the arrays are nobody's schedule: the
    // calendar's day-off question reads the employee's row itself.
    glShownScheduleOf = 0;

    dao::Recordset row = db.OpenRecordset(EmployeeProfileStatement(), {employee});
    // The shared units are still untouched at this point, so an unknown id clears the schedule but
    // keeps the previous organization, department and group.
    if (row.isEOF()) throw dao::DaoError(3021, QStringLiteral("No current record."));
    auto single = [&](const QString& column) { return row.Fields(column).Value().toFloat(); };
    giOrganization = static_cast<Int16>(row.Fields(QStringLiteral("OrganizationID")).Value().toInt());
    glDepartment = row.Fields(QStringLiteral("DepartmentID")).Value().toInt();
    glGroup = row.Fields(QStringLiteral("GroupID")).Value().toInt();
    // A daily figure of 0 or less is ignored, and gsngHoursWorkedDaily keeps its earlier value.
    if (const float daily = single(QStringLiteral("HoursWorkedDaily")); daily > 0) gsngHoursWorkedDaily = daily;
    for (int d = 0; d < 7; ++d) {
        gsngShownHoursWorked[d] = single(QString::fromLatin1(kHoursColumns[d]));
        // One weekday with hours above 0 is enough; start and end times alone do not set the flag.
        if (gsngShownHoursWorked[d] > 0) gblnShownHasSchedule = -1;
    }
    for (int d = 0; d < 7; ++d) {
        const QString day = QString::fromLatin1(kWeekdays[d]);
        gsngShownFirstHalfStart[d] = single(day + QStringLiteral("_FirstHalfStart"));
        gsngShownFirstHalfEnd[d] = single(day + QStringLiteral("_FirstHalfEnd"));
        gsngShownSecondHalfStart[d] = single(day + QStringLiteral("_SecondHalfStart"));
        gsngShownSecondHalfEnd[d] = single(day + QStringLiteral("_SecondHalfEnd"));
    }
    glShownScheduleOf = employee;
}

} // namespace mainwin

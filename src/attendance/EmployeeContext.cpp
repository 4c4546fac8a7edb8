/*
 * Reads an employee's row into a context, works out from it which half-day boxes a set of days
 * allows, and reads the categories and their values. Loading changes no shared state;
 * PublishEmployeeContext is the separate step that copies a context into the globals. The weekly
 * arrays run from Sunday to Saturday: they are filled by column name and looked up through
 * WeekdayOf, so both orders must stay the same. AvailableCategories also depends on the shared
 * fiscal year being set beforehand.
 */
#include "attendance/EmployeeContext.h"

#include "core/modCommon.h"
#include "structure/CategoryAvailability.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace attendance {

namespace {

// Prefixes of the half-day columns, in the index order of WeekdayOf: slot 1 with FirstHalfStart
// reads MONDAY_FirstHalfStart.
const char* const kWeekdays[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const kHoursColumns[7] = {"HoursWorkedSunday",   "HoursWorkedMonday", "HoursWorkedTuesday",
                                      "HoursWorkedWednesday", "HoursWorkedThursday", "HoursWorkedFriday",
                                      "HoursWorkedSaturday"};

float single(dao::Recordset& rs, const QString& column) { return float(rs.Fields(column).toDouble()); }

} // namespace

// One weekday with hours above 0 is enough, even when no start or end times are entered.
bool EmployeeContext::hasSchedule() const {
    return std::any_of(hoursWorked.begin(), hoursWorked.end(), [](float h) { return h > 0; });
}

// Day 1 gives 0, day 7 gives 6 and day 8 gives 0 again. The result indexes arrays, so a day below
// -6, whose remainder is negative, must not be passed.
int WeekdayOf(qint32 day) { return (day + 6) % 7; }

EmployeeContext LoadEmployeeContext(dao::Database db, qint32 employee) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"), {employee});
    if (rs.isEOF()) throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("No current record."));
    EmployeeContext c;
    c.organization = qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt());
    c.department = rs.Fields(QStringLiteral("DepartmentID")).toInt();
    c.group = rs.Fields(QStringLiteral("GroupID")).toInt();
    c.mainApprover = rs.Fields(QStringLiteral("AttendanceApprovedBy_Main")).toInt();
    c.backupApprover = rs.Fields(QStringLiteral("AttendanceApprovedBy_Backup")).toInt();
    c.hoursWorkedDaily = single(rs, QStringLiteral("HoursWorkedDaily"));
    for (int d = 0; d < 7; ++d) {
        c.hoursWorked[size_t(d)] = single(rs, QString::fromLatin1(kHoursColumns[d]));
        const QString day = QString::fromLatin1(kWeekdays[d]) + QLatin1Char('_');
        DayHalves& h = c.halves[size_t(d)];
        h.firstStart = single(rs, day + QStringLiteral("FirstHalfStart"));
        h.firstEnd = single(rs, day + QStringLiteral("FirstHalfEnd"));
        h.secondStart = single(rs, day + QStringLiteral("SecondHalfStart"));
        h.secondEnd = single(rs, day + QStringLiteral("SecondHalfEnd"));
    }
    c.hourlyRate = rs.Fields(QStringLiteral("HourlyRate")).toDouble();
    return c;
}

void PublishEmployeeContext(const EmployeeContext& c, qint32 employee) {
    using namespace modCommon;
    giOrganization = c.organization;
    glDepartment = c.department;
    glGroup = c.group;
    // A context without daily hours leaves the earlier shared figure standing, while the weekday
    // values below are overwritten even with zeros.
    if (c.hoursWorkedDaily > 0) gsngHoursWorkedDaily = c.hoursWorkedDaily;
    for (size_t d = 0; d < 7; ++d) {
        gsngShownHoursWorked[d] = c.hoursWorked[d];
        gsngShownFirstHalfStart[d] = c.halves[d].firstStart;
        gsngShownFirstHalfEnd[d] = c.halves[d].firstEnd;
        gsngShownSecondHalfStart[d] = c.halves[d].secondStart;
        gsngShownSecondHalfEnd[d] = c.halves[d].secondEnd;
    }
    gblnShownHasSchedule = c.hasSchedule() ? -1 : 0;
    // Names the employee whose schedule the shared arrays now hold, so it has to change together
    // with them.
    glShownScheduleOf = employee;
}

// The first day sets the pattern and the later days can just take a half away. Without days no box
// is allowed.
HalfDayStates HalfDaysFor(const EmployeeContext& c, const std::vector<qint32>& days) {
    HalfDayStates s;
    if (days.empty()) return s;
    const DayHalves& first = c.halves[size_t(WeekdayOf(days.front()))];
    // A start of 0 counts as a weekday without that half.
    s.first = first.firstStart != 0;
    s.second = first.secondStart != 0;
    for (size_t i = 1; i < days.size(); ++i) {
        const DayHalves& h = c.halves[size_t(WeekdayOf(days[i]))];
        if (h.firstStart != first.firstStart || h.firstEnd != first.firstEnd) s.first = false;
        if (h.secondStart != first.secondStart || h.secondEnd != first.secondEnd) s.second = false;
    }
    s.whole = s.first && s.second;
    if (!s.first && !s.second) {
        // Totals without times: usable when no day has times and all the
        // days have the same total.
        const auto totalOf = [&](qint32 day) -> float {
            const size_t w = size_t(WeekdayOf(day));
            const DayHalves& h = c.halves[w];
            // A day with any time entered returns 0, so it cannot match a positive total: 7.5
            // hours without times beside 7.5 hours with times leaves the boxes closed.
            if (h.firstStart != 0 || h.firstEnd != 0 || h.secondStart != 0 || h.secondEnd != 0) return 0;
            return c.hoursWorked[w];
        };
        const float total = totalOf(days.front());
        // A total of 0 is refused at once, which keeps days off from opening the boxes. Two days
        // of 7.5 open them with dailyTotal 7.5; days of 7.5 and 4 do not.
        bool same = total > 0;
        for (size_t i = 1; same && i < days.size(); ++i) same = totalOf(days[i]) == total;
        if (same) {
            s.first = s.second = s.whole = true;
            s.dailyTotal = total;
        }
    }
    return s;
}

std::vector<CategoryEntry> AvailableCategories(dao::Database db, qint32 department, bool english,
                                               bool restrictedRight) {
    std::vector<CategoryEntry> entries;
    for (const categories::AvailableCategory& c :
         categories::AvailableCategories(db, {modCommon::giFiscalYear, department, restrictedRight, english}))
        entries.push_back({c.id, c.name, c.systemName.trimmed()});
    QCollator collator(QLocale(english ? QLocale::English : QLocale::French, QLocale::Canada));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Accented names sort by the rules of the language and case is ignored; names that compare
    // equal keep the order in which they were read.
    std::stable_sort(entries.begin(), entries.end(), [&](const CategoryEntry& a, const CategoryEntry& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return entries;
}

CategoryValues LoadCategoryValues(dao::Database db, qint32 category) {
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT TimeBankRelated, RequiresMonitoring, SystemName FROM Categories WHERE RecordID = ?"),
        {category});
    if (rs.isEOF()) throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("No current record."));
    return {rs.Fields(QStringLiteral("TimeBankRelated")).toInt(), rs.Fields(QStringLiteral("RequiresMonitoring")).toInt(),
            rs.Fields(QStringLiteral("SystemName")).toString().trimmed()};
}

} // namespace attendance

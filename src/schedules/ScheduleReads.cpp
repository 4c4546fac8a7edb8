/*
 * Builds the schedule's queries and turns their rows into category names, employee entries and day
 * marks. ReadScheduleEmployees lists the employees first; ScheduleMarks::read then takes that
 * list, fetches the attendance records of the period and keeps one deciding record per employee
 * and day, from which mark answers cell by cell. ReadDayMark gets a single cell straight from the
 * database by the same ranking. In each query the values are bound in the order of their question
 * marks, so a change to the SQL text must be matched in the parameter list.
 */
#include "schedules/ScheduleReads.h"
#include "db/BoundList.h"

#include <QStringList>

#include <algorithm>

namespace schedules {

namespace {

// "?, ?, ?" for the ids, which are appended to `params`.
QString IdMarks(const std::vector<qint32>& ids, QVariantList& params) {
    return dao::BindList(ids, params, dao::EmptyList::LeaveEmpty);
}

// `params` must stay a reference. CategoriesText adds its ids while the SQL argument is being
// built, and a copy could be taken before they are in.
void Open(dao::DataControl& control, const QString& sql, const QVariantList& params) {
    control.setRecordSource(sql, params);
    control.Refresh();
}

// The employee takes the upper 32 bits and the day the lower, so no two pairs share a key:
// employee 2 on day 5 gives 2 * 4294967296 + 5. The cast to quint32 comes first because a negative
// day would otherwise spread its sign over the employee's half.
quint64 Key(qint32 employee, qint32 day) { return (quint64(quint32(employee)) << 32) | quint32(day); }

// These three arrays are indexed by the unit level, so their order must follow the level values:
// organization, department, group.
const char* const kEnglishUnits[] = {"OrgEnglishName", "DeptEnglishName", "GroupEnglishName"};
const char* const kFrenchUnits[] = {"OrgFrenchName", "DeptFrenchName", "GroupFrenchName"};
const char* const kUnitIds[] = {"OrgID", "DeptID", "GroupID"};

// The condition of the scope's employees; the unit goes to `params`.
QString ScopeCondition(const ScopeDefinition& scope, qint32 unit, qint16 fiscalYear, QVariantList& params) {
    // The year is bound first and the unit second, as their marks stand in the text. A scope
    // without a unit column leaves `unit` unused.
    params << fiscalYear;
    QString where = QStringLiteral("FiscalYear = ?");
    if (scope.unitColumn) {
        where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(scope.unitColumn));
        params << unit;
    }
    return where;
}

} // namespace

QString CategoriesText(dao::DataControl& control, const std::vector<qint32>& categories, bool english,
                       bool* hidden) {
    // Set before the early return, so the caller's flag is defined for an empty choice too.
    if (hidden) *hidden = false;
    // Returning here also keeps an IN list without ids out of the SQL.
    if (categories.empty()) return {};
    QVariantList params;
    const QString name = english ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");
    Open(control,
         QStringLiteral("SELECT %1 AS CategoryName, Restricted FROM Categories WHERE RecordID IN (%2) ORDER BY %1 COLLATE LOCALE, "
                        "RecordID")
             .arg(name, IdMarks(categories, params)),
         params);
    QStringList names;
    for (dao::Recordset& rs = control.recordset(); !rs.isEOF(); rs.MoveNext()) {
        names << rs.Fields(QStringLiteral("CategoryName")).toString();
        if (hidden && rs.Fields(QStringLiteral("Restricted")).toInt() != 0) *hidden = true;
    }
    return names.join(QStringLiteral(", "));
}

// Sorts by the unit levels from the scope's first sort level down, then by name and id. A
// department scope starts at the group level, so its order is group name, GroupID, family name,
// first name, EmplID; a group scope sorts by the person alone. Only column names from the fixed
// tables are put into the text; the year and unit are bound.
std::vector<ScheduleEntry> ReadScheduleEmployees(dao::DataControl& control, const ScopeDefinition& scope,
                                                 qint32 unit, qint16 fiscalYear, bool english) {
    const char* const* names = english ? kEnglishUnits : kFrenchUnits;
    QStringList order;
    // Each unit's id after its name keeps two units of one name apart.
    for (int level = scope.firstSortLevel; level < NoUnitLevel; ++level)
        order << QLatin1String(names[level]) + QStringLiteral(" COLLATE LOCALE") << QLatin1String(kUnitIds[level]);
    order << QStringLiteral("FamilyName COLLATE LOCALE") << QStringLiteral("FirstName COLLATE LOCALE")
          << QStringLiteral("EmplID");
    QVariantList params;
    const QString where = ScopeCondition(scope, unit, fiscalYear, params);
    Open(control,
         QStringLiteral("SELECT OrgID, DeptID, GroupID, EmplID, EMail, %1 AS Org, %2 AS Dept, %3 AS Grp, FamilyName, "
                        "FirstName FROM Employees_List WHERE %4 ORDER BY %5")
             .arg(QLatin1String(names[0]), QLatin1String(names[1]), QLatin1String(names[2]), where,
                  order.join(QStringLiteral(", "))),
         params);
    std::vector<ScheduleEntry> entries;
    dao::Recordset& rs = control.recordset();
    // Each field found once: the whole office's rows repeat them.
    const dao::Field org = rs.Fields(QStringLiteral("OrgID")), dept = rs.Fields(QStringLiteral("DeptID")),
                     grp = rs.Fields(QStringLiteral("GroupID")), empl = rs.Fields(QStringLiteral("EmplID")),
                     eMail = rs.Fields(QStringLiteral("EMail")), orgName = rs.Fields(QStringLiteral("Org")),
                     deptName = rs.Fields(QStringLiteral("Dept")), grpName = rs.Fields(QStringLiteral("Grp")),
                     family = rs.Fields(QStringLiteral("FamilyName")), first = rs.Fields(QStringLiteral("FirstName"));
    // A negative count is raised to 0, since as a size_t it would ask for an enormous reservation.
    entries.reserve(size_t(std::max(0, rs.RecordCount())));
    for (; !rs.isEOF(); rs.MoveNext()) {
        ScheduleEntry e;
        e.organizationId = qint16(org.toInt());
        e.departmentId = dept.toInt();
        e.groupId = grp.toInt();
        e.employeeId = empl.toInt();
        e.eMail = eMail.toString();
        e.organization = orgName.toString();
        e.department = deptName.toString();
        e.group = grpName.toString();
        e.name = family.toString() + QStringLiteral(", ") + first.toString();
        entries.push_back(std::move(e));
    }
    return entries;
}

// 1 gives "X" and 0 gives "O"; null and other numbers give no mark.
QString MarkOf(const QVariant& wholeDay) {
    if (wholeDay.isNull()) return {};
    bool ok = false;
    const int value = wholeDay.toInt(&ok);
    // A value that is no number would convert to 0 and show as "O" without this test.
    if (!ok) return {};
    if (value == 1) return QStringLiteral("X");
    if (value == 0) return QStringLiteral("O");
    return {};
}

QString ScheduleMarks::mark(qint32 employee, qint32 day) const {
    // A deciding record without a mark leaves its day empty.
    const auto found = marks_.find(Key(employee, day));
    // No record at all and a deciding record without a mark look the same to the caller.
    if (found == marks_.end() || found->second.mark == ' ') return {};
    // The two marks' texts are shared by every cell, never made per cell.
    return found->second.mark == 'X' ? QStringLiteral("X") : QStringLiteral("O");
}

void ScheduleMarks::read(dao::DataControl& control, const ScopeDefinition& scope,
                         const std::vector<ScheduleEntry>& entries, qint16 fiscalYear, qint32 start, qint32 end,
                         const std::vector<qint32>& categories) {
    // Cleared before the early return, so an empty choice or list leaves no marks from an earlier
    // read.
    marks_.clear();
    if (categories.empty() || entries.empty()) return;
    // Within either engine's number of bound values.
    constexpr size_t kIdsPerRead = 500;
    // The scope without a unit column is read in one statement by fiscal year; the others go by
    // the listed ids in groups.
    const bool everyone = scope.unitColumn == nullptr;
    // The records are read only: a recordset that could change them would
    // read every record's key besides.
    control.setRecordSource({});
    control.Refresh();
    dao::Database db = control.database();
    // 1200 entries make three reads, from 0, 500 and 1000, the last with 200 ids. All of them
    // collect into the same map.
    for (size_t first = 0; first < entries.size(); first += kIdsPerRead) {
        // The period comes first, then the categories, then the year or the employee ids: the
        // order of the marks in the statement below.
        QVariantList params{start, end};
        const QString chosen = IdMarks(categories, params);
        // Every employee row of the year, which neither a move nor a
        // deactivation takes away.
        QString employees = QStringLiteral(" AND EmployeeID IN (SELECT RecordID FROM Employees WHERE FiscalYear = ?)");
        if (everyone) {
            params << fiscalYear;
        } else {
            std::vector<qint32> ids;
            for (size_t i = first; i < std::min(entries.size(), first + kIdsPerRead); ++i)
                ids.push_back(entries[i].employeeId);
            employees = QStringLiteral(" AND EmployeeID IN (%1)").arg(IdMarks(ids, params));
        }
        // In no order: the server would sort every record of the period for
        // it. The deciding record of each employee and day is chosen here, as
        // "ORDER BY TotalDuration DESC, RecordID" would put it first (a record
        // without a duration after every one with a duration).
        std::vector<dao::Recordset> rs = db.OpenRecordsets(
            {{QStringLiteral("SELECT EmployeeID, RecordDate, WholeDay, TotalDuration, RecordID FROM Attendance WHERE "
                             "RecordDate >= ? AND RecordDate <= ? AND Submitted = 0 AND CancelledDate = 0 AND "
                             "CategoryID IN (%1)%2")
                  .arg(chosen, employees),
              params}});
        collect(rs[0], marks_);
        // The year's statement has already covered every entry, so a second turn would only repeat
        // it.
        if (everyone) break;
    }
}

// Keeps the best record seen so far for each key, so the order of the rows does not matter.
// Durations 3.5 (id 9), 7 (id 12) and 7 (id 10) arriving in turn leave id 10: the longer time
// beats id 9, then the lower id beats 12.
void ScheduleMarks::collect(dao::Recordset& rs, std::unordered_map<quint64, Decider>& deciders) {
    // Each field found once: a month of records repeats them tens of
    // thousands of times.
    const dao::Field employee = rs.Fields(QStringLiteral("EmployeeID")), day = rs.Fields(QStringLiteral("RecordDate")),
                     wholeDay = rs.Fields(QStringLiteral("WholeDay")),
                     totalDuration = rs.Fields(QStringLiteral("TotalDuration")),
                     recordId = rs.Fields(QStringLiteral("RecordID"));
    deciders.reserve(deciders.size() + size_t(std::max(0, rs.RecordCount())));
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QVariant duration = totalDuration.Value();
        Decider d;
        d.timed = !duration.isNull();
        // The 0 is only a filler: Decides looks at durations only when both records have one.
        d.duration = d.timed ? duration.toDouble() : 0;
        d.id = recordId.toLongLong();
        const quint64 key = Key(employee.toInt(), day.toInt());
        const auto [at, isNew] = deciders.emplace(key, d);
        // A record met twice does not beat itself, so it changes nothing.
        if (!isNew && !Decides(d.timed, d.duration, d.id, at->second.timed, at->second.duration, at->second.id))
            continue;
        const QString mark = MarkOf(wholeDay.Value());
        // A winner without a mark is stored as a blank and still replaces the loser; skipping it
        // would let a weaker record's mark show.
        d.mark = mark.isEmpty() ? ' ' : mark.at(0).toLatin1();
        at->second = d;
    }
}

// A strict order: a record never decides before itself, and two different ids never tie. Two
// records without a duration go straight to the id.
bool Decides(bool timed, double duration, qint64 id, bool otherTimed, double otherDuration, qint64 otherId) {
    if (timed != otherTimed) return timed;
    if (timed && duration != otherDuration) return duration > otherDuration;
    return id < otherId;
}

// Here the database does the ranking and only the first row is used. The ORDER BY must stay in
// step with Decides, or a cell read alone could differ from the same cell in a full read.
QString ReadDayMark(dao::Database db, qint32 employee, qint32 day, const std::vector<qint32>& categories) {
    if (categories.empty()) return {};
    QVariantList params{day, employee};
    const QString chosen = IdMarks(categories, params);
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT WholeDay FROM Attendance WHERE RecordDate = ? AND EmployeeID = ? AND Submitted = 0 AND "
                       "CancelledDate = 0 AND CategoryID IN (%1) ORDER BY TotalDuration DESC, RecordID")
            .arg(chosen),
        params);
    return rs.isEOF() ? QString() : MarkOf(rs.Fields(QStringLiteral("WholeDay")).Value());
}

} // namespace schedules

/*
 * Copies rows of the master tables into their history tables before they change, and reads an
 * employee's earlier schedule back from such a copy. Table and column names pass a check before
 * they reach a statement, while keys and values are bound as parameters. Single copies and
 * many-row copies share the same column list, with the key in front. For a batch run,
 * BatchRunSnapshots remembers which history row belongs to which employee: TakeAll fills that map,
 * ReadPreviousSchedules may then read the schedules ahead, PreviousSchedule answers from either,
 * and Clear has to come before the next run.
 */
#include "core/History.h"

#include "db/BoundArray.h"
#include "db/BoundList.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace history {
namespace {

// The hook is empty until setColumnWriteHook installs one, which handOverRow tests before calling
// it.
ColumnWriteHook& columnWriteHook() {
    static ColumnWriteHook hook;
    return hook;
}

QString quoted(const QString& name) {
    // Names come from the program's own lists; refuse anything else rather
    // than let it shape a statement.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch()) dao::raise(dao::errItemNotFound, name);
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Employees columns a snapshot copies, in the order they are read and
// written. Password is never among them.
constexpr std::array<const char*, 96> kEmployeeColumns = {
    "RecordID", "FiscalYear", "OrganizationID", "DepartmentID", "GroupID", "FamilyName", "FirstName",
    "EmployeeID", "AddressLine1", "AddressLine2", "City", "ProvinceState", "Country", "PhoneHome",
    "PhoneOffice", "DateOfBirth", "DateOfHire", "DateEntered", "EnteredBy", "DeactivatedDate", "DeactivatedBy",
    "ReasonForDeactivation", "EmployeeType", "HourlyRate", "IsAuthorizedToApprove", "AttendanceApprovedBy_Main",
    "AttendanceApprovedBy_Backup", "HoursWorkedSunday", "HoursWorkedMonday", "HoursWorkedTuesday",
    "HoursWorkedWednesday", "HoursWorkedThursday", "HoursWorkedFriday", "HoursWorkedSaturday",
    "MONDAY_FirstHalfStart", "MONDAY_FirstHalfEnd", "MONDAY_SecondHalfStart", "MONDAY_SecondHalfEnd",
    "TUESDAY_FirstHalfStart", "TUESDAY_FirstHalfEnd", "TUESDAY_SecondHalfStart", "TUESDAY_SecondHalfEnd",
    "WEDNESDAY_FirstHalfStart", "WEDNESDAY_FirstHalfEnd", "WEDNESDAY_SecondHalfStart", "WEDNESDAY_SecondHalfEnd",
    "THURSDAY_FirstHalfStart", "THURSDAY_FirstHalfEnd", "THURSDAY_SecondHalfStart", "THURSDAY_SecondHalfEnd",
    "FRIDAY_FirstHalfStart", "FRIDAY_FirstHalfEnd", "FRIDAY_SecondHalfStart", "FRIDAY_SecondHalfEnd",
    "SATURDAY_FirstHalfStart", "SATURDAY_FirstHalfEnd", "SATURDAY_SecondHalfStart", "SATURDAY_SecondHalfEnd",
    "SUNDAY_FirstHalfStart", "SUNDAY_FirstHalfEnd", "SUNDAY_SecondHalfStart", "SUNDAY_SecondHalfEnd",
    "AccessToRestrictedCategory", "GroupLevelRead", "GroupLevelCreate", "GroupLevelModify",
    "DepartmentLevelRead", "DepartmentLevelCreate", "DepartmentLevelModify", "OrganizationLevelRead",
    "OrganizationLevelCreate", "OrganizationLevelModify", "GlobalLevelRead", "GlobalLevelCreate",
    "GlobalLevelModify", "SelfLevelRead", "SelfLevelCreate", "SelfLevelModify", "PreviousID",
    "IsAllowedToCarryOverVacation", "IsAllowedToCarryOverTimeBanked", "AccessToOrganizationsModule",
    "AccessToDepartmentsModule", "AccessToGroupsModule", "AccessToCategoriesModule",
    "AccessToEntitlementsModule", "AccessToEmployeesModule", "Comment", "EMailAddress", "LoginID",
    "HoursWorkedDaily", "CanGenerateReports", "CanViewComments", "ModifiedBy", "ModifiedDate", "Username"};

// Both day arrays are indexed by weekday with 0 for Sunday, as WorkSchedule is, so their orders
// must stay in step.
constexpr std::array<const char*, 7> kDayColumns = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDayPrefixes = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY",
                                                     "THURSDAY", "FRIDAY", "SATURDAY"};

// Builds a half-day column name: day 1 with "FirstHalfStart" gives MONDAY_FirstHalfStart. The day
// must be 0 to 6, as the index is not checked.
QString halfColumn(int day, const char* part) {
    return QLatin1String(kDayPrefixes[size_t(day)]) + QLatin1Char('_') + QLatin1String(part);
}

// The id stays 0, so a failed outcome carries no row and shows its failure through the error
// number.
SnapshotOutcome outcomeOf(const dao::DaoError& e) {
    SnapshotOutcome o;
    o.errorNumber = e.number();
    o.errorDescription = e.description();
    return o;
}

} // namespace

const QStringList& MasterTables() {
    static const QStringList tables = {QStringLiteral("Attendance"),  QStringLiteral("Employees"),
                                       QStringLiteral("Categories"),  QStringLiteral("Entitlements"),
                                       QStringLiteral("Departments"), QStringLiteral("Groups"),
                                       QStringLiteral("Organizations")};
    return tables;
}

QString HistoryTableOf(const QString& masterTable) { return masterTable + QStringLiteral("_Modifications"); }

void setColumnWriteHook(ColumnWriteHook hook) { columnWriteHook() = std::move(hook); }

namespace {

// The columns a snapshot of `masterTable` copies: the key first, then the
// listed ones.
QStringList snapshotNames(const QString& masterTable, const QStringList& columns) {
    // Table names are checked against the fixed list first, so an unknown one raises
    // errTableNotFound before any statement is built.
    if (!MasterTables().contains(masterTable)) dao::raise(dao::errTableNotFound, masterTable);
    QStringList names = columns;
    // The key is taken out wherever the caller listed it and put in front, so it is named exactly
    // once: FamilyName, RecordID becomes RecordID, FamilyName.
    names.removeAll(QStringLiteral("RecordID"));
    names.prepend(QStringLiteral("RecordID"));
    return names;
}

// The prefix stays outside the quotes, so "e." and RecordID give e."RecordID", which takeOnServer
// needs to tell the joined table's columns apart.
QString quotedList(const QStringList& names, const QString& prefix = {}) {
    QStringList list;
    for (const QString& name : names) list << prefix + quoted(name);
    return list.join(QStringLiteral(", "));
}

// One row's values handed over, in order, as a single write hands them.
void handOverRow(const QString& historyTable, const QStringList& names) {
    if (!columnWriteHook()) return;
    for (const QString& name : names) columnWriteHook()(historyTable, name);
}

} // namespace

// Reads the row, then binds its values to an INSERT. The same names list drives the SELECT, the
// column list and the order of the values, which is what puts each value back under its own
// column.
qint64 AppendSnapshot(dao::Database db, const QString& masterTable, qint64 key, const QStringList& columns) {
    const QStringList names = snapshotNames(masterTable, columns);
    const QString list = quotedList(names);
    dao::Recordset row =
        db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE \"RecordID\" = ?").arg(list, quoted(masterTable)), {key});
    // Raised before the hook runs or anything is written, so a missing key leaves the history
    // table untouched.
    if (row.isEOF()) dao::raise(dao::errNoCurrentRecord);

    const QString historyTable = HistoryTableOf(masterTable);
    handOverRow(historyTable, names);
    QVariantList values;
    for (const QString& name : names) values << row.Fields(name).Value();
    row.Close();
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(quoted(historyTable), list, dao::Placeholders(size_t(names.size()))),
               values);
    // The new ID is asked for straight after the INSERT, before another statement on this
    // connection could change the answer.
    return masterTable == QLatin1String("Employees") ? db.LastInsertId() : 0;
}

void AppendSnapshots(dao::Database db, const QString& masterTable, const std::vector<qint64>& keys,
                     const QStringList& columns) {
    // The rows are copied inside the database by INSERT ... SELECT, so no value passes through the
    // program; the hook hears only names. ORDER BY sorts within one statement, so keys that fill
    // several slices must come in sorted for the history rows to be in key order overall.
    const QStringList names = snapshotNames(masterTable, columns);
    const QString historyTable = HistoryTableOf(masterTable);
    // Every row's values are handed over before any is written.
    for (size_t i = 0; i < keys.size(); ++i) handOverRow(historyTable, names);
    // A few statements rather than one a row: on the server each is a trip.
    constexpr size_t kKeysPerStatement = 900;  // the file takes 999 values
    dao::ForEachSlice(keys, kKeysPerStatement, [&](const std::vector<qint64>& slice) {
        QVariantList params;
        const QString in = dao::BindList(slice, params);
        db.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE \"RecordID\" IN (%4) "
                                  "ORDER BY \"RecordID\"")
                       .arg(quoted(historyTable), quotedList(names), quoted(masterTable), in),
                   params);
        // Fewer rows than keys means that some key has no master row. Keys must be distinct as
        // well: a key repeated within a slice matches one row but counts twice, and would raise
        // the same error. Slices already written stay until the caller rolls back.
        if (size_t(db.RecordsAffected()) != slice.size()) dao::raise(dao::errNoCurrentRecord);
    });
}

QStringList EmployeeSnapshotColumns(EmployeeSnapshot variant) {
    QStringList names;
    for (const char* name : kEmployeeColumns) names << QLatin1String(name);
    // Removing the name afterwards leaves the other columns in their order, so all variants share
    // one list.
    if (variant == EmployeeSnapshot::Transfer) names.removeAll(QStringLiteral("Username"));
    return names;
}

// Database errors come back in the outcome instead of being thrown, so the caller has to test ok()
// before it makes its change. Other exceptions still pass through.
SnapshotOutcome LogEmployeeModification(dao::Database db, qint64 employee, EmployeeSnapshot variant) {
    try {
        SnapshotOutcome o;
        o.id = AppendSnapshot(db, QStringLiteral("Employees"), employee, EmployeeSnapshotColumns(variant));
        return o;
    } catch (const dao::DaoError& e) {
        return outcomeOf(e);
    }
}

// Built once, on the first call: 7 daily hours, 7 x 4 half-day times and the length of the day
// make 36 names.
const QStringList& ScheduleColumns() {
    static const QStringList columns = [] {
        QStringList c;
        for (const char* day : kDayColumns) c << QStringLiteral("HoursWorked") + QLatin1String(day);
        // Half-day times run from Monday to Sunday, as in kEmployeeColumns, although weekday 0 is
        // Sunday; hence the 0 at the end.
        for (int day : {1, 2, 3, 4, 5, 6, 0})
            for (const char* part : {"FirstHalfStart", "FirstHalfEnd", "SecondHalfStart", "SecondHalfEnd"})
                c << halfColumn(day, part);
        c << QStringLiteral("HoursWorkedDaily");
        return c;
    }();
    return columns;
}

namespace {

QString scheduleSelectList() {
    QStringList select;
    for (const QString& name : ScheduleColumns()) select << quoted(name);
    return select.join(QStringLiteral(", "));
}

// The schedule of the current row of a snapshot read.
WorkSchedule scheduleOfRow(const dao::Recordset& row) {
    auto value = [&row](const QString& name) { return float(row.Fields(name).toDouble()); };
    WorkSchedule s;
    // Fields are fetched by name, so the order of the select list does not matter here, but each
    // column named must be in ScheduleColumns. A field added to WorkSchedule needs a change in
    // both places.
    for (int day = 0; day < 7; ++day) {
        s.hoursWorked[size_t(day)] = value(QStringLiteral("HoursWorked") + QLatin1String(kDayColumns[size_t(day)]));
        s.firstHalfStart[size_t(day)] = value(halfColumn(day, "FirstHalfStart"));
        s.firstHalfEnd[size_t(day)] = value(halfColumn(day, "FirstHalfEnd"));
        s.secondHalfStart[size_t(day)] = value(halfColumn(day, "SecondHalfStart"));
        s.secondHalfEnd[size_t(day)] = value(halfColumn(day, "SecondHalfEnd"));
    }
    s.hoursWorkedDaily = value(QStringLiteral("HoursWorkedDaily"));
    return s;
}

} // namespace

WorkSchedule ReadSnapshotSchedule(dao::Database db, qint64 snapshotId, qint64 employee) {
    // Both the history ID and the employee must match, so an ID that belongs to someone else
    // raises an error rather than giving back another employee's schedule.
    dao::Recordset row = db.OpenRecordset(
        QStringLiteral("SELECT %1 FROM \"Employees_Modifications\" WHERE \"ID\" = ? AND \"RecordID\" = ?")
            .arg(scheduleSelectList()),
        {snapshotId, employee});
    if (row.isEOF()) dao::raise(dao::errNoCurrentRecord);
    const WorkSchedule s = scheduleOfRow(row);
    row.Close();
    return s;
}

namespace {

// The server takes many targets' snapshots in one statement, since every
// statement there is a trip; the file takes them one by one.
constexpr size_t kSnapshotsPerServerStatement = 5000;

// What one server statement of snapshots gave: each target's new ID, or
// the first target without a row (and then no ID: nothing was appended).
struct ServerSnapshots {
    // Keyed by the employee's RecordID, with the history row's ID as the value.
    std::map<qint64, qint64> ids;
    // 0 means that no target was missing, which is how TakeAll tells success from failure.
    qint64 missing = 0;
};

// Appends the snapshots of `targets` (none taken yet, no repeats) in one
// statement, in their order, or none when a target has no row.
ServerSnapshots takeOnServer(dao::Database db, const std::vector<qint64>& targets) {
    // The same array is bound twice. The first unnest numbers the targets so that ORDER BY t.place
    // keeps their order. The second serves the WHERE clause, which holds only when no wanted id
    // lacks an Employees row; one missing id therefore makes the whole SELECT empty and nothing is
    // inserted.
    const QStringList names =
        snapshotNames(QStringLiteral("Employees"), EmployeeSnapshotColumns(EmployeeSnapshot::BatchUpdates));
    const QVariant array = dao::NumbersArray(targets);
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("INSERT INTO \"Employees_Modifications\" (%1) SELECT %2 FROM unnest(CAST(? AS INTEGER ARRAY)) "
                       "WITH ORDINALITY AS t (id, place) JOIN \"Employees\" e ON e.\"RecordID\" = t.id "
                       "WHERE NOT EXISTS (SELECT 1 FROM unnest(CAST(? AS INTEGER ARRAY)) AS w (id) WHERE NOT EXISTS "
                       "(SELECT 1 FROM \"Employees\" x WHERE x.\"RecordID\" = w.id)) ORDER BY t.place "
                       "RETURNING \"ID\", \"RecordID\"")
            .arg(quotedList(names), quotedList(names, QStringLiteral("e."))),
        {array, array}, dao::dbOpenForwardOnly);
    ServerSnapshots out;
    for (; !rs.isEOF(); rs.MoveNext())
        out.ids[rs.Fields(QStringLiteral("RecordID")).toLongLong()] = rs.Fields(QStringLiteral("ID")).toLongLong();
    rs.Close();
    // The map holds one entry per employee, so the sizes agree only if the targets are distinct;
    // TakeAll removes repeats before it calls this.
    if (out.ids.size() == targets.size()) return out;
    // Nothing was appended: name the first target without a row.
    out.ids.clear();
    // The INSERT returns no rows on failure and so cannot say which id was missing. A second read
    // collects the ids that do exist, and the first target in list order that is not among them is
    // reported.
    std::set<qint64> present;
    dao::Recordset there = db.OpenRecordset(
        QStringLiteral("SELECT e.\"RecordID\" FROM unnest(CAST(? AS INTEGER ARRAY)) AS t (id) "
                       "JOIN \"Employees\" e ON e.\"RecordID\" = t.id"),
        {array}, dao::dbOpenForwardOnly);
    for (; !there.isEOF(); there.MoveNext()) present.insert(there.Fields(QStringLiteral("RecordID")).toLongLong());
    there.Close();
    for (qint64 target : targets)
        if (!present.count(target)) {
            out.missing = target;
            break;
        }
    // The first target stands in when the second read finds them all, because a 0 here would look
    // like success with no IDs. It also means the targets must not be empty.
    if (out.missing == 0) out.missing = targets.front();  // gone between the two reads
    return out;
}

} // namespace

SnapshotOutcome BatchRunSnapshots::TakeAll(dao::Database db, const std::vector<qint64>& targets,
                                           const std::function<void(qint64)>& reached) {
    // Keeps the targets this run has not taken yet, once each, in the order of their first
    // appearance: with 7 already taken, 5, 7, 5, 9 leaves 5, 9.
    std::vector<qint64> pending;
    std::set<qint64> seen;
    for (qint64 employee : targets)
        if (!ids_.count(employee) && seen.insert(employee).second) pending.push_back(employee);
    try {
        if (db.IsServer()) {
            // Each target's columns are handed over before the statement runs.
            const QStringList names =
                snapshotNames(QStringLiteral("Employees"), EmployeeSnapshotColumns(EmployeeSnapshot::BatchUpdates));
            for (qint64 employee : pending) {
                if (reached) reached(employee);
                handOverRow(HistoryTableOf(QStringLiteral("Employees")), names);
            }
            dao::ForEachSlice(pending, kSnapshotsPerServerStatement, [&](const std::vector<qint64>& slice) {
                // The loop above ended on the last pending employee. Naming the slice's first one
                // again ties an engine error from this statement to the slice that was being
                // written.
                if (reached) reached(slice.front());
                const ServerSnapshots taken = takeOnServer(db, slice);
                if (taken.missing != 0) {
                    // The missing employee is named just before the error is raised, so the last
                    // one the caller hears of is the one that failed.
                    if (reached) reached(taken.missing);
                    dao::raise(dao::errNoCurrentRecord);
                }
                ids_.insert(taken.ids.begin(), taken.ids.end());
            });
        } else {
            // Here each employee is reported and copied in turn, so the last one reported is the
            // one whose copy failed.
            for (qint64 employee : pending) {
                if (reached) reached(employee);
                ids_[employee] = AppendSnapshot(db, QStringLiteral("Employees"), employee,
                                                EmployeeSnapshotColumns(EmployeeSnapshot::BatchUpdates));
            }
        }
    } catch (const dao::DaoError& e) {
        // IDs gathered before the failure stay in ids_. The caller must call Clear after rolling
        // back, or a retry would skip those employees and point at history rows that no longer
        // exist.
        return outcomeOf(e);
    }
    // Set only when every pending target succeeded, and also when there was nothing to take.
    taken_ = true;
    return {};
}

void BatchRunSnapshots::ReadPreviousSchedules(dao::Database db) {
    // By snapshot id; a row that is not the employee's is left to the
    // single read, which reports it.
    constexpr size_t kSnapshotsPerRead = 900;
    // The map is copied to a vector so that it can be cut by position: 2000 snapshots are read as
    // 0 to 899, 900 to 1799 and 1800 to 1999.
    std::vector<std::pair<qint64, qint64>> taken(ids_.begin(), ids_.end());
    for (size_t first = 0; first < taken.size(); first += kSnapshotsPerRead) {
        const size_t last = std::min(taken.size(), first + kSnapshotsPerRead);
        std::vector<qint64> snapshotIds;
        for (size_t i = first; i < last; ++i) snapshotIds.push_back(taken[i].second);
        QVariantList params;
        const QString in = dao::BindList(snapshotIds, params);
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT \"ID\", \"RecordID\", %1 FROM \"Employees_Modifications\" WHERE \"ID\" IN (%2)")
                .arg(scheduleSelectList(), in),
            params, dao::dbOpenForwardOnly);
        for (; !rs.isEOF(); rs.MoveNext()) {
            const qint64 employee = rs.Fields(QStringLiteral("RecordID")).toLongLong();
            const auto own = ids_.find(employee);
            // The row counts only if its ID is the one this run noted for that employee.
            if (own != ids_.end() && own->second == rs.Fields(QStringLiteral("ID")).toLongLong())
                schedules_[employee] = scheduleOfRow(rs);
        }
        rs.Close();
    }
}

// All three go together. A schedule left behind would be given out for the employee's next
// snapshot, since PreviousSchedule looks at the schedules read ahead before it reads the row.
void BatchRunSnapshots::Clear() {
    schedules_.clear();
    ids_.clear();
    taken_ = false;
}

qint64 BatchRunSnapshots::SnapshotOf(qint64 employee) const {
    const auto it = ids_.find(employee);
    return it == ids_.end() ? 0 : it->second;
}

std::optional<WorkSchedule> BatchRunSnapshots::PreviousSchedule(dao::Database db, qint64 employee) const {
    const qint64 id = SnapshotOf(employee);
    if (id == 0) return std::nullopt;
    // Without a schedule read ahead, each call runs its own statement and does not keep the
    // result, so ReadPreviousSchedules is worth calling before a loop over many employees.
    if (const auto read = schedules_.find(employee); read != schedules_.end()) return read->second;
    return ReadSnapshotSchedule(db, id, employee);
}

} // namespace history

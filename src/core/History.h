#pragma once
// Change history: just before an operation rewrites a row of one of the
// seven master tables, a copy of the row's listed columns is appended to
// the master's history table ("<Master>_Modifications"). A copy adds no
// date or author of its own: the copied ModifiedBy/ModifiedDate tell who
// changed the row before.
//
// A snapshot runs on the caller's database inside the caller's
// transaction: a change that fails afterwards takes its snapshot with it,
// and a snapshot that fails appends nothing, so the caller must not make
// its change.
#include "core/modCommon.h"
#include "db/Dao.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace history {

// The seven master tables that keep a history.
const QStringList& MasterTables();
QString HistoryTableOf(const QString& masterTable);

// Appends a copy of `columns` of the master row whose RecordID is `key`;
// the key lands in the history row's RecordID. Columns are addressed by
// name and each value goes back exactly as stored. Returns the ID that
// Employees_Modifications gives the new row (0 for the tables without one).
// Throws dao::DaoError: 3021 when no row has the key, the engine's error
// when the history table or one of its columns is missing; nothing is
// appended then.
qint64 AppendSnapshot(dao::Database db, const QString& masterTable, qint64 key, const QStringList& columns);

// AppendSnapshot for many rows of one master table, in a few statements,
// the history rows in key order. Throws 3021 when a key has no row (the
// caller's transaction then takes back what was appended).
void AppendSnapshots(dao::Database db, const QString& masterTable, const std::vector<qint64>& keys,
                     const QStringList& columns);

// Tests make one column's write fail: the hook runs before each value is
// handed to the new history row and may throw dao::DaoError.
using ColumnWriteHook = std::function<void(const QString& historyTable, const QString& column)>;
void setColumnWriteHook(ColumnWriteHook hook);

// Which window takes an employee snapshot: the transfer copies every column
// but Username, the employee window and the batch updates copy that too.
// Password is never copied.
enum class EmployeeSnapshot { EmployeeWindow, BatchUpdates, Transfer };

// The copied Employees columns of a variant, in their fixed order.
QStringList EmployeeSnapshotColumns(EmployeeSnapshot variant);

// What a snapshot reports to its caller: the new row's ID, or the engine's
// error number and description.
struct SnapshotOutcome {
    qint64 id = 0;
    long errorNumber = 0;
    QString errorDescription;
    bool ok() const { return errorNumber == 0; }
    QString errorText() const { return QString::number(errorNumber) + QStringLiteral(": ") + errorDescription; }
};

// The employee snapshot every employee-changing window calls before its
// change, inside the transaction of that change.
SnapshotOutcome LogEmployeeModification(dao::Database db, qint64 employee, EmployeeSnapshot variant);

// An employee's work schedule as stored: daily hours and the four half-day
// times by weekday (0 Sunday .. 6 Saturday), and the length of his day.
struct WorkSchedule {
    modCommon::WeekSingles hoursWorked{};
    modCommon::WeekSingles firstHalfStart{};
    modCommon::WeekSingles firstHalfEnd{};
    modCommon::WeekSingles secondHalfStart{};
    modCommon::WeekSingles secondHalfEnd{};
    float hoursWorkedDaily = 0;
};

// The 36 schedule columns of Employees, in the order of the snapshot list.
const QStringList& ScheduleColumns();

// The snapshots of one batch run: every target's snapshot is taken before
// the run's first change, and later steps read each employee's schedule
// from before the run back from the row this run appended (by its ID, not
// the employee's newest row: another workstation may append a newer one
// meanwhile).
class BatchRunSnapshots {
public:
    // Takes the snapshot of each target in order. Stops at the first
    // failure and reports it; the caller rolls back its transaction and
    // makes no change. Targets already taken in this run are not taken
    // again. `reached` hears of each target as its snapshot is taken, the
    // failing one last.
    SnapshotOutcome TakeAll(dao::Database db, const std::vector<qint64>& targets,
                            const std::function<void(qint64)>& reached = {});
    bool Taken() const { return taken_; }
    // Forgets the run's snapshots (after a run, or when its transaction
    // rolled back), so the next run takes its own.
    void Clear();
    // The ID of the employee's snapshot of this run; 0 when none.
    qint64 SnapshotOf(qint64 employee) const;
    // The employee's schedule as it stood before the run; none when this
    // run took no snapshot of him (nothing to re-time). A failed read
    // throws dao::DaoError.
    std::optional<WorkSchedule> PreviousSchedule(dao::Database db, qint64 employee) const;
    // Reads the schedules of all the run's snapshots in a few statements,
    // for PreviousSchedule to give back without a statement of its own.
    void ReadPreviousSchedules(dao::Database db);

private:
    std::map<qint64, qint64> ids_;
    std::map<qint64, WorkSchedule> schedules_;  // by employee, read ahead
    bool taken_ = false;
};

// The schedule held by one Employees_Modifications row, which must be the
// employee's; 3021 when it is not there.
WorkSchedule ReadSnapshotSchedule(dao::Database db, qint64 snapshotId, qint64 employee);

} // namespace history

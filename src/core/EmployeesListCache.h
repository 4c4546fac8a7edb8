#pragma once
// The employee list cache: Employees_List holds one row per active employee
// of a fiscal year with the names of his units, for reports, schedules and
// pickers. An operation that adds, changes, moves or deactivates employees
// or units marks its year stale (FiscalYears.ReloadEmployeesList = 1); a
// reader that finds exactly 1 rebuilds the year's rows before it reads.
#include "db/Dao.h"

#include <QString>
#include <functional>

namespace employeeslist {

// Marks the year's list stale. Runs inside the caller's transaction, so it
// fails with the operation it belongs to; errors reach the caller. A year
// without a FiscalYears row marks nothing.
void EmployeesListToBeReloaded(dao::Database db, qint16 fiscalYear);
// The same for the year and for every year holding a copy of `employee`
// (his rows whose PreviousID he is), in one statement.
void EmployeesListsOfCopiesToBeReloaded(dao::Database db, qint16 fiscalYear, qint32 employee);

// The year's flag reads exactly 1. A failed read throws.
bool IsStale(dao::Database db, qint16 fiscalYear);

struct RebuildOptions {
    // Count only the active employees (schedules, batch updates) instead of
    // all the year's employees.
    bool countActiveOnly = false;
    // Hosts with the reconnect-and-retry rule: after 3420 or 91 the
    // rebuild runs once more on the connection this gives.
    std::function<dao::Database()> reconnect;
};

struct RebuildResult {
    bool rebuilt = false;  // false: the flag was not 1, or another run took it
    int count = 0;         // the year's employees, as the options count them
    int listed = 0;        // rows written
};

// Replaces the year's rows when its flag is 1, in one transaction: the
// flag is taken (1 to 0) first, so a marking by another workstation waits
// for the commit and is not lost, and a second rebuild finds nothing to do.
// Any failure rolls everything back (old rows kept, flag still 1) and
// throws.
RebuildResult ReloadEmployeesList(dao::Database db, qint16 fiscalYear, const RebuildOptions& options = {});

// The notice hosts show in their progress box while a rebuild runs.
QString RebuildNoticeText(bool english);

// Tests make a step of the rebuild fail or act between steps: the hook
// runs before each read ("Count", "Employees") and before the flag is
// cleared ("Commit"), and may throw dao::DaoError.
using StepHook = std::function<void(const QString& step)>;
void setStepHook(StepHook hook);

} // namespace employeeslist

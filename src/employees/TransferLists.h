#pragma once
// What the transfer window lists: the organisations, departments and groups
// of the displayed year within the user's read reach (the same rows on the
// from side and as destinations), and the employees he may move: active,
// within that reach, within his modify right, never himself. Plain reads on
// an open database; a failed read throws dao::DaoError.
#include "core/EmployeeEntry.h"
#include "core/ReadReach.h"
#include "employees/EmployeeUnits.h"

#include <vector>

namespace transfer {

using employees::ListEntry;

// The user's read levels that bound the lists, and his own units.
using Reach = rights::ReadReach;

struct UnitRows {
    std::vector<ListEntry> entries;
    bool enabled = false;  // the user may click the list
};

UnitRows Organizations(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach);
UnitRows Departments(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach);
UnitRows Groups(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach);

// The employees offered when the window opens: those of the widest read
// level the user holds, "Family, First", sorted by family then first name.
std::vector<ListEntry> EmployeesInReach(dao::Database db, qint16 fiscalYear, const Reach& reach);

enum class Unit { Organization, Department, Group };
// The employees of one unit (none for an id of 0).
std::vector<ListEntry> EmployeesOfUnit(dao::Database db, qint16 fiscalYear, Unit unit, qint32 id, const Reach& reach);

// An employee's row as the transfer reads it.
struct EmployeeRow {
    bool found = false;
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    qint32 deactivatedDate = 0;
};
EmployeeRow ReadEmployee(dao::Database db, qint32 employee);

// Whether the logged-in user may change this employee's row: the employees
// module, an open year and the modify right over his units (being his
// approver gives no reach).
bool MayModifyEmployee(qint32 employee, const EmployeeRow& row);
// The same, and never himself: the employees the transfer offers.
bool MayMove(qint32 employee, const EmployeeRow& row);

using entrytext::FirstThenFamily;

} // namespace transfer

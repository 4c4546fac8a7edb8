#pragma once
// What the employee selector lists: the organisations, departments, groups
// and employees of the displayed year, within the user's read rights and
// his own units. Plain reads on an open database; failures throw.
#include "core/EmployeeEntry.h"
#include "core/ReadReach.h"
#include "db/Dao.h"

#include <QString>
#include <vector>

namespace selector {

struct Entry {
    qint32 id = 0;
    QString text;
};

// The reach of the logged-in user: his four read levels and his units.
using Reach = rights::ReadReach;

// The dialog's working selection.
struct Working {
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    qint32 employee = 0;
};

// Bounds a working selection by the user's reach: below a level he may not
// read, his own unit of that level, whatever the calendar shows (an
// employee he approves may belong to no unit there).
Working Bound(Working w, const Reach& reach);

struct UnitList {
    std::vector<Entry> entries;
    qint32 highlight = 0;  // 0: none
    bool enabled = false;
};

UnitList Organizations(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach, const Working& w);
UnitList Departments(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach, const Working& w);
UnitList Groups(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach, const Working& w);
// The employees within reach (also those the user approves, and the user
// himself with `withUser`).
std::vector<Entry> EmployeesInReach(dao::Database db, qint16 fiscalYear, const Reach& reach, const Working& w,
                                    bool withUser = false);
// The active employees of the first unit set in `w` (organisation, then
// department, then group); none when no unit is set.
std::vector<Entry> EmployeesOfUnit(dao::Database db, qint16 fiscalYear, const Working& w);

// Parents of a unit and the units of an employee.
qint16 OrganizationOfDepartment(dao::Database db, qint32 department);
Working ParentsOfGroup(dao::Database db, qint32 group);
Working UnitsOfEmployee(dao::Database db, qint32 employee);

using entrytext::FirstThenFamily;

}  // namespace selector

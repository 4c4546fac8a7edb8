#pragma once
// What the employee window reads to place an employee: the unit lists
// narrowed by the user's own units, the year's active-employee count, and
// the approver candidates level by level up the employee's units. Every
// read throws dao::DaoError on failure; nothing passes for an empty list.
#include "db/Dao.h"

#include <QString>
#include <vector>

namespace employees {

struct ListEntry {
    qint64 id = 0;
    QString text;
    bool operator==(const ListEntry&) const = default;
};

// The logged-in user's own units; 0 = not limited at that level.
struct Reach {
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
};
Reach UserReach();

struct UnitLists {
    std::vector<ListEntry> organizations, departments, groups;
    qint32 activeEmployees = 0;
};

// The user's own unit alone (active or not), else the active units below
// his nearest own unit, else every active unit of the year; several
// entries sorted by the name in the current language.
UnitLists ReadUnitLists(dao::Database db, qint16 fiscalYear, const Reach& reach, bool english);

// A department's organisation, a group's department and organisation;
// false when the unit has no row.
bool ReadDepartmentParent(dao::Database db, qint32 department, qint16& organization);
bool ReadGroupParents(dao::Database db, qint32 group, qint16& organization, qint32& department);

// The units chosen for the edited employee and his own id (0 when new).
struct ApproverQuery {
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    qint32 employee = 0;
};

// Approvers of the year (authorised, active, not the employee himself):
// his group's, his department's without a group, his organisation's
// without a department, then every approver with the global create right.
// Each level is sorted by family and first name.
std::vector<ListEntry> ReadApproverCandidates(dao::Database db, qint16 fiscalYear, const ApproverQuery& query,
                                              bool english);

// "Location (20 wide) / Family, First", or "Family, First" without one.
QString ApproverLine(const QString& location, const QString& familyName, const QString& firstName,
                     bool withLocation = true);

} // namespace employees

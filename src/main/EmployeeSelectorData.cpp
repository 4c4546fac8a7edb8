/*
 * Reads the selector's lists of organizations, departments, groups and employees, and looks up the
 * units above a department, group or employee. The unit lists share one path: build the statement,
 * read it with readUnits, then let keep trim the rows to the user's rights. The employee lists go
 * through readEmployees, which adds a condition to a common statement. Nothing is held between
 * calls; the selection travels in a Working, which Bound fits to the user's reach.
 */
#include "main/EmployeeSelectorData.h"

#include "core/modCommon.h"

namespace selector {

using namespace modCommon;

// A right at one level frees the choice one level down. With only reach.department set,
// organization and department become the user's own while the group stays as chosen. The employee
// is left alone.
Working Bound(Working w, const Reach& reach) {
    if (!reach.global) w.organization = reach.userOrganization;
    if (!reach.organization) w.department = reach.userDepartment;
    if (!reach.department) w.group = reach.userGroup;
    return w;
}

namespace {

// The statement must select RecordID and nameColumn, since both are read back by name.
std::vector<Entry> readUnits(dao::Database db, const QString& sql, const QVariantList& params, const QString& nameColumn) {
    std::vector<Entry> out;
    dao::Recordset rs = db.OpenRecordset(sql, params);
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("RecordID")).toInt(), rs.Fields(nameColumn).toString().trimmed()});
    rs.Close();
    return out;
}

// Without the right, a list keeps only the working unit's row, unmarked.
UnitList keep(std::vector<Entry> rows, bool all, qint32 working, bool enabled) {
    UnitList list;
    list.enabled = enabled;
    if (all) {
        list.entries = std::move(rows);
        // The highlight is not checked against the rows, so it may name a unit that the list does
        // not hold.
        list.highlight = working;
    } else {
        // If the working unit is not among the rows read, for instance because it is inactive, the
        // list comes out empty.
        for (Entry& e : rows)
            if (e.id == working) list.entries.push_back(e);
    }
    return list;
}

// `condition` is appended after the two fixed tests, so it must be empty or begin with " AND", and
// the fiscal year must come first in `params`. RecordID at the end of the sort keeps employees of
// the same name in a steady order.
std::vector<Entry> readEmployees(dao::Database db, const QString& condition, const QVariantList& params) {
    std::vector<Entry> out;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT RecordID, FamilyName, FirstName FROM Employees WHERE FiscalYear = ? "
                       "AND DeactivatedDate = 0") +
            condition + QStringLiteral(" ORDER BY FamilyName COLLATE LOCALE, FirstName COLLATE LOCALE, RecordID"),
        params);
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("RecordID")).toInt(),
                       entrytext::FamilyThenFirst(rs.Fields(QStringLiteral("FamilyName")).toString(),
                                                rs.Fields(QStringLiteral("FirstName")).toString())});
    rs.Close();
    return out;
}

}  // namespace

UnitList Organizations(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach, const Working& w) {
    const QString name = english ? QStringLiteral("OrganizationEnglishName") : QStringLiteral("OrganizationFrenchName");
    const auto rows = readUnits(db, QStringLiteral("SELECT RecordID, %1 FROM Organizations WHERE FiscalYear = ? ORDER BY %1 COLLATE LOCALE, RecordID").arg(name),
                                {fiscalYear}, name);
    // The right one level up decides which rows stay, and the level's own right enables the list.
    // Departments and Groups follow the same pattern.
    return keep(rows, reach.global, w.organization, reach.organization);
}

UnitList Departments(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach, const Working& w) {
    const QString name = english ? QStringLiteral("DepartmentEnglishName") : QStringLiteral("DepartmentFrenchName");
    QString sql = QStringLiteral("SELECT RecordID, %1 FROM Departments WHERE FiscalYear = ? AND Active = 1").arg(name);
    QVariantList params{fiscalYear};
    // The filter takes its organization from `w`, not from `reach`, so it follows the user's own
    // unit only when `w` has been through Bound.
    if (!reach.global) {
        sql += QStringLiteral(" AND OrganizationID = ?");
        params << w.organization;
    }
    const auto rows = readUnits(db, sql + QStringLiteral(" ORDER BY %1 COLLATE LOCALE, RecordID").arg(name), params, name);
    return keep(rows, reach.organization, w.department, reach.department);
}

UnitList Groups(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach, const Working& w) {
    const QString name = english ? QStringLiteral("GroupEnglishName") : QStringLiteral("GroupFrenchName");
    QString sql = QStringLiteral("SELECT RecordID, %1 FROM Groups WHERE FiscalYear = ? AND Active = 1").arg(name);
    QVariantList params{fiscalYear};
    // Three cases: a global reader gets the groups of the whole year, an organization reader those
    // of the working organization, and others those of the working department, which keep then
    // cuts to one group unless reach.department is set.
    if (!reach.global && reach.organization) {
        sql += QStringLiteral(" AND OrganizationID = ?");
        params << w.organization;
    } else if (!reach.global) {
        sql += QStringLiteral(" AND DepartmentID = ?");
        params << w.department;
    }
    const auto rows = readUnits(db, sql + QStringLiteral(" ORDER BY %1 COLLATE LOCALE, RecordID").arg(name), params, name);
    return keep(rows, reach.department, w.group, reach.group);
}

std::vector<Entry> EmployeesInReach(dao::Database db, qint16 fiscalYear, const Reach& reach, const Working& w,
                                    bool withUser) {
    if (reach.global) return readEmployees(db, {}, {fiscalYear});
    QString column;
    // The brackets around the OR tests below matter: AND binds tighter, so without them approved
    // employees of other years, or deactivated ones, would slip in.
    QVariant unit;
    // The widest right wins. Without withUser a 0 takes the place of the user's id, so the five
    // placeholders still match five values.
    if (reach.organization) {
        column = QStringLiteral("OrganizationID");
        unit = w.organization;
    } else if (reach.department) {
        column = QStringLiteral("DepartmentID");
        unit = w.department;
    } else {
        column = QStringLiteral("GroupID");
        unit = w.group;
    }
    // A unit of 0 matches nobody: the user then sees only those he approves
    // (and himself, when asked).
    return readEmployees(db,
                         QStringLiteral(" AND ((%1 = ? AND %1 <> 0) OR AttendanceApprovedBy_Main = ? "
                                        "OR AttendanceApprovedBy_Backup = ? OR RecordID = ?)").arg(column),
                         {fiscalYear, unit, reach.userId, reach.userId, withUser ? reach.userId : 0});
}

// Only the first unit set counts: organization 3 with department 7 lists all of organization 3. To
// list a department, the organization must be 0.
std::vector<Entry> EmployeesOfUnit(dao::Database db, qint16 fiscalYear, const Working& w) {
    if (w.organization >= 1) return readEmployees(db, QStringLiteral(" AND OrganizationID = ?"), {fiscalYear, w.organization});
    if (w.department >= 1) return readEmployees(db, QStringLiteral(" AND DepartmentID = ?"), {fiscalYear, w.department});
    if (w.group >= 1) return readEmployees(db, QStringLiteral(" AND GroupID = ?"), {fiscalYear, w.group});
    return {};
}

qint16 OrganizationOfDepartment(dao::Database db, qint32 department) {
    return qint16(db.Scalar(QStringLiteral("SELECT OrganizationID FROM Departments WHERE RecordID = ?"), {department}).toInt());
}

// An unknown group comes back with its own id and with 0 for both parents.
Working ParentsOfGroup(dao::Database db, qint32 group) {
    Working w;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT OrganizationID, DepartmentID FROM Groups WHERE RecordID = ?"), {group});
    if (!rs.isEOF()) {
        w.organization = qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt());
        w.department = rs.Fields(QStringLiteral("DepartmentID")).toInt();
    }
    rs.Close();
    w.group = group;
    return w;
}

// An unknown employee likewise keeps the id that was passed in, with all three units 0.
Working UnitsOfEmployee(dao::Database db, qint32 employee) {
    Working w;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT OrganizationID, DepartmentID, GroupID FROM Employees WHERE RecordID = ?"), {employee});
    if (!rs.isEOF()) {
        w.organization = qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt());
        w.department = rs.Fields(QStringLiteral("DepartmentID")).toInt();
        w.group = rs.Fields(QStringLiteral("GroupID")).toInt();
    }
    rs.Close();
    w.employee = employee;
    return w;
}

}  // namespace selector

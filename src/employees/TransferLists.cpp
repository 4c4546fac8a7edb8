/*
 * Reads the lists of the transfer window and decides which employees may be moved. Organizations,
 * Departments and Groups each turn the user's reach into a parent condition and a choice between
 * all units and his own, then share one query builder. The two employee lists likewise share one
 * query, whose rows are each put to MayMove before they are kept. ReadEmployee fetches a single
 * row afresh, in the form that MayModifyEmployee and MayMove judge.
 */
#include "employees/TransferLists.h"

#include "core/Rights.h"
#include "core/modCommon.h"

namespace transfer {

using namespace modCommon;

namespace {

QString transferLanguage(bool english) { return english ? QStringLiteral("English") : QStringLiteral("French"); }

// The active units of the year under an optional parent condition, sorted
// by the name of the current language; without `all` only `own` is kept.
UnitRows units(dao::Database db, const QString& table, const QString& nameColumn, qint16 year,
               const QString& parentColumn, qint64 parent, bool all, qint64 own, bool enabled) {
    // Table and column names cannot be bound as parameters, so they are put into the text; they
    // come from constants in this code, while the values are bound.
    QString sql = QStringLiteral("SELECT RecordID, %1 FROM %2 WHERE FiscalYear = ? AND Active = 1").arg(nameColumn, table);
    QVariantList params{year};
    // The condition and its value are added together, so that the parameters stay in step with the
    // question marks.
    if (!parentColumn.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(parentColumn);
        params << parent;
    }
    // RecordID settles the order of units that bear the same name.
    sql += QStringLiteral(" ORDER BY %1 COLLATE LOCALE, RecordID").arg(nameColumn);
    UnitRows out;
    out.enabled = enabled;
    dao::Recordset r = db.OpenRecordset(sql, params);
    for (; !r.isEOF(); r.MoveNext()) {
        const qint64 id = r.Fields(QStringLiteral("RecordID")).toLongLong();
        // Without `all` the list holds one entry at most, and none when the user's own unit is
        // inactive, belongs to another year or fails the parent condition.
        if (all || id == own) out.entries.push_back({id, r.Fields(nameColumn).toString().trimmed()});
    }
    r.Close();
    return out;
}

// Active employees of the year but the user, under `condition`, kept when
// the user may move them.
std::vector<ListEntry> employees(dao::Database db, qint16 year, const QString& condition, const QVariantList& params,
                                 qint32 userId) {
    // The year and the user come first, as their question marks do; the values of `condition`
    // follow.
    QVariantList all{year, userId};
    all << params;
    dao::Recordset r = db.OpenRecordset(
        QStringLiteral("SELECT RecordID, FamilyName, FirstName, OrganizationID, DepartmentID, GroupID FROM Employees "
                       "WHERE FiscalYear = ? AND RecordID <> ? AND DeactivatedDate = 0") +
            condition + QStringLiteral(" ORDER BY FamilyName COLLATE LOCALE, FirstName COLLATE LOCALE, RecordID"),
        all);
    std::vector<ListEntry> out;
    for (; !r.isEOF(); r.MoveNext()) {
        EmployeeRow row;
        // MayMove refuses a row that is not marked as found. The deactivation date can stay 0,
        // since the query admits no other.
        row.found = true;
        row.organization = qint16(r.Fields(QStringLiteral("OrganizationID")).toInt());
        row.department = r.Fields(QStringLiteral("DepartmentID")).toInt();
        row.group = r.Fields(QStringLiteral("GroupID")).toInt();
        const qint32 id = r.Fields(QStringLiteral("RecordID")).toInt();
        // The modify right is judged row by row, so the list may be shorter than what the read
        // reach covers.
        if (!MayMove(id, row)) continue;
        out.push_back({id, entrytext::FamilyThenFirst(r.Fields(QStringLiteral("FamilyName")).toString(),
                                                    r.Fields(QStringLiteral("FirstName")).toString())});
    }
    r.Close();
    return out;
}

} // namespace

UnitRows Organizations(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach) {
    // With a global reach every organization is listed and can be clicked; otherwise only the
    // user's own shows, in a disabled list.
    return units(db, QStringLiteral("Organizations"), QStringLiteral("Organization%1Name").arg(transferLanguage(english)),
                 fiscalYear, {}, 0, reach.global, reach.userOrganization, reach.global);
}

UnitRows Departments(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach) {
    // A global reach drops the parent condition, and the organization passed below is then
    // ignored. Whether all departments or just the user's own are kept depends on
    // reach.organization alone.
    const QString parent = reach.global ? QString() : QStringLiteral("OrganizationID");
    return units(db, QStringLiteral("Departments"), QStringLiteral("Department%1Name").arg(transferLanguage(english)),
                 fiscalYear, parent, reach.userOrganization, reach.organization, reach.userDepartment,
                 reach.organization);
}

UnitRows Groups(dao::Database db, qint16 fiscalYear, bool english, const Reach& reach) {
    QString parent;
    qint64 parentId = 0;
    // A global reach sets no parent, so groups of the whole year qualify.
    if (reach.global) {
    } else if (reach.organization) {
        parent = QStringLiteral("OrganizationID");
        parentId = reach.userOrganization;
    } else {
        parent = QStringLiteral("DepartmentID");
        parentId = reach.userDepartment;
    }
    // GROUPS is a keyword in newer SQL, hence the quotes around the table name.
    return units(db, QStringLiteral("\"Groups\""), QStringLiteral("Group%1Name").arg(transferLanguage(english)), fiscalYear,
                 parent, parentId, reach.department, reach.userGroup, reach.department);
}

std::vector<ListEntry> EmployeesInReach(dao::Database db, qint16 fiscalYear, const Reach& reach) {
    // Tested from the widest level down, the first that holds decides; the group needs no flag,
    // being what remains.
    if (reach.global) return employees(db, fiscalYear, {}, {}, reach.userId);
    if (reach.organization)
        return employees(db, fiscalYear, QStringLiteral(" AND OrganizationID = ?"), {reach.userOrganization}, reach.userId);
    if (reach.department)
        return employees(db, fiscalYear, QStringLiteral(" AND DepartmentID = ?"), {reach.userDepartment}, reach.userId);
    return employees(db, fiscalYear, QStringLiteral(" AND GroupID = ?"), {reach.userGroup}, reach.userId);
}

std::vector<ListEntry> EmployeesOfUnit(dao::Database db, qint16 fiscalYear, Unit unit, qint32 id, const Reach& reach) {
    // An id of 0 stands for no unit; queried, it would match the employees whose column holds 0.
    if (id < 1) return {};
    const QString column = unit == Unit::Organization ? QStringLiteral("OrganizationID")
                           : unit == Unit::Department ? QStringLiteral("DepartmentID")
                                                      : QStringLiteral("GroupID");
    return employees(db, fiscalYear, QStringLiteral(" AND %1 = ?").arg(column), {id}, reach.userId);
}

EmployeeRow ReadEmployee(dao::Database db, qint32 employee) {
    EmployeeRow row;
    // Deactivated employees are read too, and their date is handed back for the caller to judge.
    // An unknown id leaves `found` false and the units 0.
    dao::Recordset r = db.OpenRecordset(
        QStringLiteral("SELECT OrganizationID, DepartmentID, GroupID, DeactivatedDate FROM Employees WHERE RecordID = ?"),
        {employee});
    if (!r.isEOF()) {
        row.found = true;
        row.organization = qint16(r.Fields(QStringLiteral("OrganizationID")).toInt());
        row.department = r.Fields(QStringLiteral("DepartmentID")).toInt();
        row.group = r.Fields(QStringLiteral("GroupID")).toInt();
        row.deactivatedDate = r.Fields(QStringLiteral("DeactivatedDate")).toInt();
    }
    r.Close();
    return row;
}

bool MayModifyEmployee(qint32 employee, const EmployeeRow& row) {
    if (!row.found || employee <= 0) return false;
    // Both must hold: access to the module, and the modify right over the units in this row, so a
    // stale row gives a stale answer.
    return rights::MayMaintain(rights::Module::Employees) &&
           rights::May(rights::Operation::Modify, {row.organization, row.department, row.group, employee});
}

bool MayMove(qint32 employee, const EmployeeRow& row) { return employee != glUserID && MayModifyEmployee(employee, row); }

} // namespace transfer

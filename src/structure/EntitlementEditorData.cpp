#include "structure/EntitlementEditorData.h"

#include "core/modCommon.h"
#include "structure/EntitlementHistory.h"

namespace entitlements {

EditorUser CurrentEditorUser() {
    using namespace modCommon;
    EditorUser u;
    u.fiscalYear = giFiscalYear;
    u.userId = glUserID;
    u.administrator = gsUserName == QLatin1String("ADMIN");
    u.organization = giUserOrganization;
    u.department = glUserDepartment;
    u.group = glUserGroup;
    u.globalModify = giGlobalLevelModify;
    u.organizationModify = giOrganizationLevelModify;
    u.departmentModify = giDepartmentLevelModify;
    u.groupModify = giGroupLevelModify;
    u.selfModify = giSelfLevelModify;
    u.english = gblnEnglish == -1;
    return u;
}

QString EmployeeEntryText(const QString& location, bool withLocation, const QString& family, const QString& first) {
    const QString name = family.trimmed() + QStringLiteral(", ") + first.trimmed();
    if (!withLocation) return name;
    return location.left(20).trimmed().leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" / ") + name;
}

std::vector<EmployeeEntry> EditableEmployees(dao::Database db, const EditorUser& user) {
    const QString lang = user.english ? QStringLiteral("English") : QStringLiteral("French");
    QString scope;
    QString location;
    QVariantList params{user.fiscalYear};
    if (user.administrator || user.globalModify == 1) {
        scope = QStringLiteral("1 = 1");
        location = QStringLiteral("o.Organization") + lang + QStringLiteral("Name");
    } else if (user.organizationModify == 1 && user.organization != 0) {
        scope = QStringLiteral("e.OrganizationID = ?");
        params << user.organization;
        location = QStringLiteral("d.Department") + lang + QStringLiteral("Name");
    } else if (user.departmentModify == 1 && user.department != 0) {
        scope = QStringLiteral("e.DepartmentID = ?");
        params << user.department;
    } else if (user.groupModify == 1 && user.group != 0) {
        scope = QStringLiteral("e.GroupID = ?");
        params << user.group;
    } else {
        scope = QStringLiteral("1 = 0");
    }
    // Himself only with the right to modify his own record.
    QString self;
    if (user.selfModify == 1) {
        scope = QLatin1Char('(') + scope + QStringLiteral(" OR e.RecordID = ?)");
        params << user.userId;
    } else {
        self = QStringLiteral(" AND e.RecordID <> ?");
    }
    const bool withLocation = !location.isEmpty();
    QString sql = QStringLiteral("SELECT e.RecordID, e.FamilyName, e.FirstName, ") +
                  (withLocation ? location : QStringLiteral("''")) +
                  QStringLiteral(" AS Location FROM Employees e LEFT JOIN Organizations o ON o.RecordID = "
                                 "e.OrganizationID LEFT JOIN Departments d ON d.RecordID = e.DepartmentID "
                                 "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 AND ") +
                  scope + self + QStringLiteral(" ORDER BY ") +
                  (withLocation ? location + QStringLiteral(", ") : QString()) +
                  QStringLiteral("e.FamilyName, e.FirstName, e.RecordID");
    if (user.selfModify != 1) params << user.userId;

    std::vector<EmployeeEntry> out;
    dao::Recordset rs = db.OpenRecordset(sql, params);
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("RecordID")).toInt(),
                       EmployeeEntryText(rs.Fields(QStringLiteral("Location")).toString(), withLocation,
                                         rs.Fields(QStringLiteral("FamilyName")).toString(),
                                         rs.Fields(QStringLiteral("FirstName")).toString())});
    rs.Close();
    return out;
}

std::vector<EntitlementRow> EmployeeEntitlements(dao::Database db, qint32 employeeId, qint16 fiscalYear,
                                                 bool seesHidden, bool english) {
    const QString name = english ? QStringLiteral("c.CategoryEnglishName") : QStringLiteral("c.CategoryFrenchName");
    QString sql = QStringLiteral("SELECT e.RecordID, e.CarriedOver, e.AnnualEntitlement, e.MayBeCarriedOver, ") +
                  name +
                  QStringLiteral(" AS ShownName FROM Entitlements e INNER JOIN Categories c ON c.RecordID = "
                                 "e.CategoryID WHERE e.EmployeeID = ? AND e.FiscalYear = ? AND e.Active = 1");
    if (!seesHidden) sql += QStringLiteral(" AND c.Restricted = 0");
    sql += QStringLiteral(" ORDER BY ") + name + QStringLiteral(", e.RecordID");
    std::vector<EntitlementRow> out;
    dao::Recordset rs = db.OpenRecordset(sql, {employeeId, fiscalYear});
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("RecordID")).toInt(),
                       rs.Fields(QStringLiteral("ShownName")).toString().trimmed(),
                       float(rs.Fields(QStringLiteral("CarriedOver")).toDouble()),
                       float(rs.Fields(QStringLiteral("AnnualEntitlement")).toDouble()),
                       rs.Fields(QStringLiteral("MayBeCarriedOver")).toInt()});
    rs.Close();
    return out;
}

int SaveEntitlements(dao::Database db, qint32 employeeId, qint16 fiscalYear, const std::vector<RowToSave>& rows,
                     const QString& user, qint32 today) {
    const QString mine = QStringLiteral("RecordID = ? AND EmployeeID = ? AND FiscalYear = ?");
    dao::Transaction tx(db);
    int written = 0;
    for (const RowToSave& row : rows) {
        const QVariantList key{row.recordId, employeeId, fiscalYear};
        if (SnapshotEntitlementRows(db, mine, key) == 0) continue;
        db.Execute(QStringLiteral("UPDATE Entitlements SET CarriedOver = ?, AnnualEntitlement = ?, "
                                  "MayBeCarriedOver = ?, ModifiedBy = ?, ModifiedDate = ? WHERE ") +
                       mine,
                   QVariantList{row.carriedOver, row.annual, row.mayBeCarriedOver, user, today} + key);
        written += db.RecordsAffected();
    }
    tx.Commit();
    return written;
}

} // namespace entitlements

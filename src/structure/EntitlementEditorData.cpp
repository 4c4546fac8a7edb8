#include "structure/EntitlementEditorData.h"

#include "core/Rights.h"
#include "core/modCommon.h"
#include "structure/EntitlementHistory.h"

namespace entitlements {

QString EmployeeEntryText(const QString& location, bool withLocation, const QString& family, const QString& first) {
    const QString name = family.trimmed() + QStringLiteral(", ") + first.trimmed();
    if (!withLocation) return name;
    return location.left(20).trimmed().leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" / ") + name;
}

std::vector<EmployeeEntry> EditableEmployees(dao::Database db) {
    using namespace modCommon;
    const QString lang = gblnEnglish == -1 ? QStringLiteral("English") : QStringLiteral("French");
    QString location;
    if (rights::IsAdministrator() || giGlobalLevelModify == 1)
        location = QStringLiteral("o.Organization") + lang + QStringLiteral("Name");
    else if (giOrganizationLevelModify == 1 && giUserOrganization != 0)
        location = QStringLiteral("d.Department") + lang + QStringLiteral("Name");
    const bool withLocation = !location.isEmpty();
    const QString sql =
        QStringLiteral("SELECT e.RecordID, e.OrganizationID, e.DepartmentID, e.GroupID, e.FamilyName, e.FirstName, ") +
        (withLocation ? location : QStringLiteral("''")) +
        QStringLiteral(" AS Location FROM Employees e LEFT JOIN Organizations o ON o.RecordID = e.OrganizationID "
                       "LEFT JOIN Departments d ON d.RecordID = e.DepartmentID "
                       "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 ORDER BY ") +
        // An employee without a place sorts first on both engines.
        (withLocation ? QStringLiteral("COALESCE(") + location + QStringLiteral(", ''), ") : QString()) +
        QStringLiteral("e.FamilyName, e.FirstName, e.RecordID");

    std::vector<EmployeeEntry> out;
    dao::Recordset rs = db.OpenRecordset(sql, {giFiscalYear});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const rights::Target target{qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt()),
                                    rs.Fields(QStringLiteral("DepartmentID")).toInt(),
                                    rs.Fields(QStringLiteral("GroupID")).toInt(),
                                    rs.Fields(QStringLiteral("RecordID")).toInt()};
        // Himself only with the right to modify his own record.
        if (target.employee == glUserID && giSelfLevelModify != 1) continue;
        if (!rights::IsAdministrator() && !rights::May(rights::Operation::Modify, target)) continue;
        out.push_back({target.employee, EmployeeEntryText(rs.Fields(QStringLiteral("Location")).toString(),
                                                          withLocation,
                                                          rs.Fields(QStringLiteral("FamilyName")).toString(),
                                                          rs.Fields(QStringLiteral("FirstName")).toString())});
    }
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

/*
 * Lists the employees of a chosen scope as display lines with their ids, and reads one employee's
 * full row. ReadTemplates picks one of four queries from the scope and passes each row through
 * TemplateLine; the id kept in an entry is what ReadTemplateRecord takes to load that row as an
 * EmployeeRecord.
 */
#include "employees/CloneTemplates.h"

namespace employees {

QString TemplateLine(const QString& family, const QString& first, const std::optional<QString>& location) {
    // The location is cut to 20 characters, trimmed, then padded back to 20, so the slashes line
    // up in a fixed-width font: "Finance" gets 13 spaces before " / Roy, Anne". An empty location
    // still takes its 20 places; only an absent one drops the column.
    const QString name = family.trimmed() + QStringLiteral(", ") + first.trimmed();
    if (!location) return name;
    return location->left(20).trimmed().leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" / ") + name;
}

std::vector<TemplateEntry> ReadTemplates(dao::Database db, const TemplateScope& scope) {
    const QString lang = scope.english ? QStringLiteral("English") : QStringLiteral("French");
    QString sql;
    QVariantList params;
    bool withLocation = true;
    // The narrowest scope wins: a group set together with a department is listed by the group
    // alone. Ending each sort with RecordID keeps namesakes in a steady order.
    if (scope.group != 0) {
        sql = QStringLiteral("SELECT e.RecordID, e.FamilyName, e.FirstName FROM Employees e WHERE e.GroupID = ? "
                             "ORDER BY e.FamilyName COLLATE LOCALE, e.FirstName COLLATE LOCALE, e.RecordID");
        params = {scope.group};
        withLocation = false;
    } else if (scope.department != 0) {
        sql = QStringLiteral("SELECT e.RecordID, e.FamilyName, e.FirstName FROM Employees e WHERE e.DepartmentID = ? "
                             "ORDER BY e.FamilyName COLLATE LOCALE, e.FirstName COLLATE LOCALE, e.RecordID");
        params = {scope.department};
        withLocation = false;
    } else if (scope.organization != 0) {
        // Both %1 marks take the language, one of two fixed words. The inner join leaves out
        // employees whose DepartmentID matches no department.
        sql = QStringLiteral("SELECT e.RecordID, e.FamilyName, e.FirstName, d.Department%1Name AS Location "
                             "FROM Employees e INNER JOIN Departments d ON e.DepartmentID = d.RecordID "
                             "WHERE e.FiscalYear = ? AND e.OrganizationID = ? ORDER BY d.Department%1Name COLLATE "
                             "LOCALE, e.FamilyName COLLATE LOCALE, e.FirstName COLLATE LOCALE, e.RecordID")
                  .arg(lang);
        // Same order as the question marks: year, then organization.
        params = {scope.fiscalYear, scope.organization};
    } else {
        sql = QStringLiteral("SELECT e.RecordID, e.FamilyName, e.FirstName, o.Organization%1Name AS Location "
                             "FROM Employees e INNER JOIN Organizations o ON e.OrganizationID = o.RecordID "
                             "WHERE e.FiscalYear = ? ORDER BY o.Organization%1Name COLLATE LOCALE, "
                             "e.FamilyName COLLATE LOCALE, e.FirstName COLLATE LOCALE, e.RecordID")
                  .arg(lang);
        params = {scope.fiscalYear};
    }
    std::vector<TemplateEntry> entries;
    for (auto rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext()) {
        std::optional<QString> location;
        // The group and department queries select no Location, so the field may be read only when
        // a join supplied it.
        if (withLocation) location = rs.Fields(QStringLiteral("Location")).toString();
        entries.push_back({TemplateLine(rs.Fields(QStringLiteral("FamilyName")).toString(),
                                        rs.Fields(QStringLiteral("FirstName")).toString(), location),
                           rs.Fields(QStringLiteral("RecordID")).toInt()});
    }
    return entries;
}

QString TemplateRecordStatement() { return QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"); }

EmployeeRecord ReadTemplateRecord(dao::Database db, qint32 templateId) {
    dao::Recordset row = db.OpenRecordset(TemplateRecordStatement(), {templateId});
    row.MoveFirst();
    // The whole row is selected, so the conversion can draw on any Employees column.
    return RecordFromRow(row);
}

} // namespace employees

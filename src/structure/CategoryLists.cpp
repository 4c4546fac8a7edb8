/*
 * Builds the display rows of two lists straight from SQL, with the texts already in the user's
 * language. CategoryRows reads the year's active categories and turns the stored amount and
 * monitoring flag into words through AnnualEntitlementText. EmployeeRows first derives a WHERE
 * fragment from the user's read level and the current selection, then runs one joined query.
 * Language, year, rights and selection come from the modCommon globals, so they must be set before
 * either list is read.
 */
#include "structure/CategoryLists.h"

#include "core/modCommon.h"
#include "structure/CategoryRules.h"
#include "structure/EntitlementRecord.h"

using namespace modCommon;

namespace lists {

QString AnnualEntitlementText(float standardEntitlement, int requiresMonitoring, bool english) {
    // The text follows the classification, not the raw columns: 40 hours gives a time, 0 hours
    // with monitoring 1 gives the varying text, and 0 hours with monitoring 0 falls through to the
    // last line.
    switch (categories::ClassifyEntitlement(standardEntitlement, requiresMonitoring)) {
    case categories::EntitlementType::Standard: return entitlements::TimeText(standardEntitlement);
    case categories::EntitlementType::Varies:
        return english ? QStringLiteral("Varies between employees") : QStringLiteral("Varie entre employés");
    case categories::EntitlementType::None: break;
    }
    return english ? QStringLiteral("No annual entitlement") : QStringLiteral("Aucun temps alloué");
}

std::vector<std::array<QString, 3>> CategoryRows(dao::Database db) {
    const bool english = gblnEnglish == -1;
    // A column name cannot be a bound parameter, so it is joined into the SQL; it can be one of
    // these two literals and nothing else.
    const QString name = english ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");
    QString sql = QStringLiteral("SELECT ") + name +
                  QStringLiteral(" AS ShownName, StandardEntitlement, RequiresMonitoring, CarryOverAtYearEnd FROM "
                                 "Categories WHERE FiscalYear = ? AND Active = 1");
    if (giAccessToRestrictedCategory != 1) sql += QStringLiteral(" AND Restricted = 0");
    // RecordID settles the order of categories that share a name, so the list comes out the same
    // at each reading.
    sql += QStringLiteral(" ORDER BY ") + name + QStringLiteral(" COLLATE LOCALE, RecordID");
    std::vector<std::array<QString, 3>> out;
    dao::Recordset rs = db.OpenRecordset(sql, {giFiscalYear});
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("ShownName")).toString(),
                       AnnualEntitlementText(float(rs.Fields(QStringLiteral("StandardEntitlement")).toDouble()),
                                             rs.Fields(QStringLiteral("RequiresMonitoring")).toInt(), english),
                       entitlements::YesNoText(rs.Fields(QStringLiteral("CarryOverAtYearEnd")).toInt(), english)});
    rs.Close();
    return out;
}

std::vector<std::array<QString, 5>> EmployeeRows(dao::Database db) {
    const QString lang = gblnEnglish == -1 ? QStringLiteral("English") : QStringLiteral("French");
    QString scope;
    QVariantList params{giFiscalYear};
    // The selection's unit at the user's level, else his own; none at all
    // lists nobody.
    auto unit = [&](const char* column, qint64 selected, qint64 own) {
        // With 0 selected and own unit 12 the filter is on 12; with 7 selected it is on 7.
        const qint64 chosen = selected != 0 ? selected : own;
        // Returning before the append keeps the parameters in step with the SQL, since this
        // fragment has no placeholder.
        if (chosen == 0) return QStringLiteral(" AND 1 = 0");
        // Appended after the fiscal year, because the fragment's placeholder comes after the one
        // for l.FiscalYear in the finished statement.
        params << chosen;
        return QStringLiteral(" AND l.") + QLatin1String(column) + QStringLiteral(" = ?");
    };
    // The broadest level is tested first and wins when several flags are set. The group is the
    // fallback, so a user with none of the three flags is held to one group.
    if (giGlobalLevelRead == 1) scope.clear();
    else if (giOrganizationLevelRead == 1) scope = unit("OrgID", giOrganization, giUserOrganization);
    else if (giDepartmentLevelRead == 1) scope = unit("DeptID", glDepartment, glUserDepartment);
    else scope = unit("GroupID", glGroup, glUserGroup);
    const QString org = QStringLiteral("l.Org") + lang + QStringLiteral("Name");
    const QString dept = QStringLiteral("l.Dept") + lang + QStringLiteral("Name");
    const QString group = QStringLiteral("l.Group") + lang + QStringLiteral("Name");
    // The inner join supplies LoginID and leaves out entries of Employees_List that have no
    // matching Employees row. EmplID ends the sort, so employees with the same name keep a fixed
    // order.
    const QString sql = QStringLiteral("SELECT ") + org + QStringLiteral(" AS OrgName, ") + dept +
                        QStringLiteral(" AS DeptName, ") + group +
                        QStringLiteral(" AS GroupName, l.FamilyName, l.FirstName, e.LoginID FROM Employees_List l "
                                       "INNER JOIN Employees e ON e.RecordID = l.EmplID WHERE l.FiscalYear = ?") +
                        scope + QStringLiteral(" ORDER BY ") + org + QStringLiteral(" COLLATE LOCALE, ") + dept +
                        QStringLiteral(" COLLATE LOCALE, ") + group +
                        QStringLiteral(" COLLATE LOCALE, l.FamilyName COLLATE LOCALE, l.FirstName COLLATE LOCALE, l.EmplID");
    std::vector<std::array<QString, 5>> out;
    dao::Recordset rs = db.OpenRecordset(sql, params);
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("OrgName")).toString(), rs.Fields(QStringLiteral("DeptName")).toString(),
                       rs.Fields(QStringLiteral("GroupName")).toString(),
                       rs.Fields(QStringLiteral("FamilyName")).toString() + QStringLiteral(", ") +
                           rs.Fields(QStringLiteral("FirstName")).toString(),
                       rs.Fields(QStringLiteral("LoginID")).toString()});
    rs.Close();
    return out;
}

} // namespace lists

/*
 * Gives a new employee his entitlement rows in two passes: the year's categories are read into
 * memory, each reduced to the values its row needs, then one row is inserted per entry. The first
 * pass also gathers the names for the reminder. They are returned rather than shown, so that no
 * message box opens during the writing, and the caller hands them to the second function.
 */
#include "employees/NewEmployeeEntitlements.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

#include <vector>

using namespace modCommon;

namespace employees {

namespace {

// The flags are held as 0 or 1, the form in which the insert binds them.
struct CategoryEntry {
    qint32 id = 0;
    int active = 0;
    int carryOver = 0;
    float standard = 0;
};

// Linked categories carry the link's IsUsed; without a department the
// category's IsPublic decides instead.
QString CategoryQuery(bool withDepartment) {
    // Both queries end in a column named Usable, so the loop that reads them need not know which
    // one ran.
    const QString columns = QStringLiteral(
        "c.RecordID, c.RequiresMonitoring, c.Active, c.Restricted, c.CarryOverAtYearEnd, c.StandardEntitlement, "
        "c.CategoryEnglishName, c.CategoryFrenchName, ");
    if (withDepartment)
        return QStringLiteral("SELECT ") + columns +
               QStringLiteral("l.IsUsed AS Usable FROM Categories c INNER JOIN CategoriesDepartments l "
                              "ON l.CategoryID = c.RecordID WHERE c.FiscalYear = ? AND c.TimeBankRelated = 0 "
                              "AND l.DepartmentID = ? ORDER BY c.RecordID, l.IsUsed");
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral("c.IsPublic AS Usable FROM Categories c WHERE c.FiscalYear = ? AND c.TimeBankRelated = 0 "
                          "ORDER BY c.RecordID");
}

} // namespace

QStringList CreateEntitlements(dao::Database db, const NewEmployee& employee) {
    const bool withDepartment = employee.department > 0;
    // The values follow the order of the placeholders: the year first, then the department, which
    // only the query with the link table has.
    QVariantList params{employee.fiscalYear};
    if (withDepartment) params << employee.department;

    std::vector<CategoryEntry> entries;
    QStringList reminder;
    // Every category is read before anything is written: the statement's
    // rows are never interleaved with inserts on the same connection.
    for (auto rs = db.OpenRecordset(CategoryQuery(withDepartment), params); !rs.isEOF(); rs.MoveNext()) {
        CategoryEntry e;
        e.id = rs.Fields("RecordID").toInt();
        e.active = rs.Fields("RequiresMonitoring").toInt() != 0 ? 1 : 0;
        // An unusable category still gets its row, only inactive: RequiresMonitoring 1, Active 1
        // and Usable 0 give 0.
        if (rs.Fields("Active").toInt() == 0 || rs.Fields("Usable").toInt() == 0) e.active = 0;
        e.carryOver = rs.Fields("CarryOverAtYearEnd").toInt() != 0 ? 1 : 0;
        e.standard = float(rs.Fields("StandardEntitlement").toDouble());
        // Standard hours of 0 on an active row mean that the user must set them: 0 is named, 37.5
        // is not.
        const bool varying = e.active == 1 && e.standard == 0.0f;
        // Restricted categories, and those past the limit, go unnamed but still receive their
        // rows.
        if (varying && rs.Fields("Restricted").toInt() == 0 && reminder.size() < kReminderNames)
            reminder << rs.Fields(gblnEnglish == -1 ? "CategoryEnglishName" : "CategoryFrenchName").toString().trimmed();
        entries.push_back(e);
    }

    // Nothing is carried over for a new employee, so CarriedOver starts at 0 whatever
    // MayBeCarriedOver says.
    for (const CategoryEntry& e : entries)
        db.Execute(QStringLiteral("INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, CarriedOver, "
                                  "AnnualEntitlement, MayBeCarriedOver, EnteredBy, EnteredDate, ModifiedBy, "
                                  "ModifiedDate, Active, Comment) VALUES (?, ?, ?, 0, ?, ?, ?, ?, '', 0, ?, "
                                  "'SYSTEM GENERATED')"),
                   {employee.fiscalYear, e.id, employee.recordId, double(e.standard), e.carryOver, employee.enteredBy,
                    employee.today, e.active});
    return reminder;
}

void ShowEntitlementsReminder(const QStringList& names) {
    if (names.isEmpty()) return;
    QString text = Tr("You must remember to specify this employee's annual entitlement for the following categorie(s):",
                      "Vous devez vous rappeler de sécifier le temps alloué annuellement à cet(te) employé(e) pour les "
                      "categories suivantes:") +
                   QStringLiteral("\n\n");
    for (const QString& name : names) text += QStringLiteral(" - ") + name + QLatin1Char('\n');
    ShowMessage(Tr("REMINDER:", "RAPPEL:"), text, 0, 2);
}

} // namespace employees

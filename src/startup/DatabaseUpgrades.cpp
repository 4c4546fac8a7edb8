#include "startup/DatabaseUpgrades.h"

#include "ui/DataWindow.h"
#include "core/modCommon.h"
#include "startup/AttendanceCostFill.h"
#include "startup/LoginNameRepair.h"
#include "startup/UpgradeFrame.h"
#include "core/Logs.h"
#include "db/ResumeNext.h"

using schema::Level;

namespace {

const QString kEmptyText = QStringLiteral("''");
const QString kZero = QStringLiteral("0");

// Colours of the system categories, as colour numbers in text; a category
// whose colour is set already keeps it.
void colourSystemCategories(dao::Database db) {
    db.Execute(QStringLiteral(
        "UPDATE \"Categories\" SET \"CategoryColorCode\" = CASE"
        " WHEN \"TimeBankRelated\" = 1 THEN '12632256'"
        " WHEN \"SystemName\" = 'Doctor appointments' THEN '8421376'"
        " WHEN \"SystemName\" = 'Personal time' THEN '16777152'"
        " WHEN \"SystemName\" = 'Sick' THEN '16761024'"
        " ELSE '12632064' END"
        " WHERE COALESCE(\"CategoryColorCode\", '') = ''"
        " AND (\"TimeBankRelated\" = 1 OR \"SystemName\" IN"
        " ('Vacation', 'Sick', 'Personal time', 'Doctor appointments'))"));
}

// Commas leave the names of the categories of every year (lists of names
// are joined with commas elsewhere); their history keeps them.
void removeCommasFromCategoryNames(dao::Database db) {
    for (const char* column : {"CategoryEnglishName", "CategoryFrenchName"})
        db.Execute(QStringLiteral("UPDATE \"Categories\" SET \"%1\" = replace(\"%1\", ',', ' ') WHERE \"%1\" LIKE '%,%'")
                       .arg(QLatin1String(column)));
}

} // namespace

void ChangesOf1_06(UpgradeSteps& s) {
    const QStringList employeeColumns{"LoginID", "ReportTo", "Title", "Gender"};
    for (const char* table : {"Employees", "Employees_Modifications"}) {
        const QString name = QLatin1String(table);
        s.Fill(name, s.AddColumns(name, employeeColumns),
               {{"LoginID", QStringLiteral("COALESCE(\"Username\", '')")},
                {"ReportTo", kZero},
                {"Title", kEmptyText},
                {"Gender", kZero}});
    }
    for (const char* table : {"Categories", "Categories_Modifications"}) {
        const QString name = QLatin1String(table);
        s.Fill(name, s.AddColumns(name, {"CategoryCode", "CategoryColorCode"}),
               {{"CategoryCode", kEmptyText}, {"CategoryColorCode", kEmptyText}});
    }
    s.CreateTable(QStringLiteral("BlockedDays"), Level::V1_06);
    s.AddMissingIndexes(QStringLiteral("Employees"), Level::V1_06);
}

void ChangesOf1_10(UpgradeSteps& s, int fiscalYear, int nextFiscalYear, const std::function<void()>& reconnect) {
    s.CreateTable(QStringLiteral("BlockedDays"), Level::V1_06);
    s.AddColumns(QStringLiteral("BlockedDays"), {"EmployeeID"});
    const QStringList costColumns{"HourlyRate", "UnitCost", "ExtendedCost"};
    const QStringList costsAdded = s.AddColumns(QStringLiteral("Attendance"), costColumns);
    s.AddColumns(QStringLiteral("Attendance_Modifications"), costColumns);
    s.CreateTable(QStringLiteral("CategoriesEmployees"), Level::V1_10);
    for (const char* table : {"Employees", "Employees_Modifications"}) {
        const QString name = QLatin1String(table);
        s.Fill(name, s.AddColumns(name, {"Language", "LoggedIn"}), {{"Language", kZero}, {"LoggedIn", kZero}});
    }
    colourSystemCategories(s.db);
    if (reconnect) reconnect();
    removeCommasFromCategoryNames(s.db);
    FillAttendanceCosts(s.db, costsAdded, fiscalYear, nextFiscalYear);
}

std::vector<LoginNameChange> ChangesOf1_20(UpgradeSteps& s, const std::function<void()>& reconnect) {
    // A Messages table of other origin must carry the mark too, or every
    // login would run this upgrade (and its backup) again.
    if (!s.CreateTable(QStringLiteral("Messages"), Level::V1_20)) s.AddColumns(QStringLiteral("Messages"), {"SentTo"});
    // Where the repair keeps the names it gives in place of others.
    s.CreateTable(QStringLiteral("LoginNameChanges"), Level::V1_20);
    // The check that an imported login is free looks names up by these.
    s.AddMissingIndexes(QStringLiteral("Employees"), Level::V1_20);
    if (reconnect) reconnect();
    return RepairLoginNames(s.db).changes;
}

void UpgradeTo1_06(DataWindow& login) {
    RunUpgrade(login, {QStringLiteral("TALLYRA_Before_106.mdb"), {}}, [](UpgradeSteps& s) { ChangesOf1_06(s); });
}

void UpgradeTo1_10(DataWindow& login) {
    const UpgradeDescription upgrade{QStringLiteral("TALLYRA_106.mdb"),
                                     UpgradeProgressText("Upgrading to version 1.1 of TALLYRA...",
                                                         "Mise à niveau à la version 1.1 de TALLYRA en cours...")};
    RunUpgrade(login, upgrade, [&login](UpgradeSteps& s) {
        ChangesOf1_10(s, modCommon::giFiscalYear, modCommon::giNextFiscalYear, [&login] { login.ConnectToDatabase(); });
    });
}

void UpgradeTo1_20(DataWindow& login) {
    const UpgradeDescription upgrade{QStringLiteral("TALLYRA_11.mdb"),
                                     UpgradeProgressText("Upgrading to version 1.2 of TALLYRA...",
                                                         "Mise à niveau à la version 1.2 de TALLYRA en cours...")};
    std::vector<LoginNameChange> changes;
    RunUpgrade(
        login, upgrade,
        [&](UpgradeSteps& s) { changes = ChangesOf1_20(s, [&login] { login.ConnectToDatabase(); }); },
        [&login] { DisconnectPassingOver(login); });
    // Whoever confirmed this login may not be the administrator, who is
    // shown the changes at his own login (the database keeps them); the
    // log beside the program keeps them once the upgrade is saved.
    for (const LoginNameChange& change : changes)
        ResumeNext().PassOver([&] {
            modCommon::LogError(0, LoginNameChangesTitle() + QLatin1Char(' ') + LoginNameChangeLine(change),
                                QStringLiteral("frmLogin"), QStringLiteral("UpgradeTo1_20"), QString(),
                                modCommon::CurrentMoment());
        });
}

// The employee window, on each of its four tabs while idle, and adding.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "employees/frmBatchEmployeeUpdates.h"
#include "employees/ExportFile.h"
#include "employees/frmCloneEmployee.h"
#include "employees/frmEmployeeImportWizard.h"
#include "employees/frmEmployees.h"
#include "employees/frmGetApproverFromList.h"
#include "employees/frmTransferEmployees.h"

#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <tuple>
#include <utility>

using namespace modCommon;

namespace {

// Builds the employee windows and dialogs, each brought to a given state without a user. The
// builders share a road: write the rows the window needs through WindowSetting, construct it, set
// its fields or the global rights, run Form_Load, then click or select the way to the state
// wanted. A null result means that the window refused to load or activate, or that the import file
// could not be opened. The rights are globals shared by all windows, so the builders that raise
// them here put the old values back before returning.
std::unique_ptr<QWidget> employeeWindow(WindowSetting& setting, int tab, bool adding) {
    addHeadOffice(setting);
    auto window = std::make_unique<frmEmployees>();
    window->Form_Load();
    if (!window->Form_Activate()) return nullptr;
    if (adding) window->cmdAdd_Click();
    // The tab is chosen last, so it holds whichever tab loading or cmdAdd_Click left in front.
    window->sstEmployees->setCurrentIndex(tab);
    return window;
}

// The name is quoted because it contains a comma, which would otherwise end the macro's first
// argument.
TALLYRA_WINDOW("frmEmployees, general information", [](WindowSetting& s) { return employeeWindow(s, 0, false); });
TALLYRA_WINDOW("frmEmployees, working schedule", [](WindowSetting& s) { return employeeWindow(s, 1, false); });
TALLYRA_WINDOW("frmEmployees, security profile", [](WindowSetting& s) { return employeeWindow(s, 2, false); });
TALLYRA_WINDOW("frmEmployees, accessible modules", [](WindowSetting& s) { return employeeWindow(s, 3, false); });
TALLYRA_WINDOW("frmEmployees, adding", [](WindowSetting& s) { return employeeWindow(s, 0, true); });
TALLYRA_WINDOW(frmCloneEmployee, [](WindowSetting& s) {
    // The result of an INSERT is taken as the new row's key. It becomes the employee's
    // OrganizationID below, so the organisation must be written first.
    const int org = s.onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, "
                             "Active) VALUES (?, 'Head office of a long name', 'Siège social au nom très long', 1)",
                             {giFiscalYear})
                        .toInt();
    s.onMain("INSERT INTO Employees (FiscalYear, OrganizationID, FamilyName, FirstName) VALUES (?, ?, "
             "'Longfamilyname-Doublebarrelled', 'Marie-Christine')",
             {giFiscalYear, org});
    auto dialog = std::make_unique<frmCloneEmployee>();
    dialog->Form_Load();
    return std::unique_ptr<QWidget>(std::move(dialog));
});

TALLYRA_WINDOW(frmGetApproverFromList, [](WindowSetting&) {
    auto window = std::make_unique<frmGetApproverFromList>();
    // Set before Form_Load, so the name is in place when the window fills itself.
    window->msEmployee = QStringLiteral("Marie-Josée Tremblay-Gagnon");
    window->Form_Load();
    return window;
});

// The transfer window with a unit of each kind and an employee to move, as
// the administrator sees it (every list filled).
std::unique_ptr<QWidget> transferWindow(WindowSetting& setting) {
    const auto [org, dept] = addHeadOffice(setting);
    setting.onMain("INSERT INTO \"Groups\" (FiscalYear, OrganizationID, DepartmentID, GroupEnglishName, GroupFrenchName, "
                   "Active) VALUES (?, ?, ?, 'Payroll', 'Paie', 1)",
                   {giFiscalYear, org, dept});
    // GroupID is 0, not the key of the Payroll group above, so the employee belongs to the
    // department but to no group.
    setting.onMain("INSERT INTO Employees (FiscalYear, OrganizationID, DepartmentID, GroupID, FamilyName, FirstName, "
                   "DeactivatedDate) VALUES (?, ?, ?, 0, 'Tremblay', 'Jean-François', 0)",
                   {giFiscalYear, org, dept});
    // The rights hold while the lists fill, and go back for the next window.
    const auto kept = std::tuple{giGlobalLevelRead, giOrganizationLevelRead, giDepartmentLevelRead,
                                 giGlobalLevelModify, giAccessToEmployeesModule};
    // The tuple above holds copies of the rights, not references, so raising them here leaves the
    // kept values untouched.
    giGlobalLevelRead = giOrganizationLevelRead = giDepartmentLevelRead = giGlobalLevelModify = 1;
    giAccessToEmployeesModule = 1;
    auto window = std::make_unique<frmTransferEmployees>();
    window->Form_Load();
    // The order must match the tuple's exactly: the assignment goes by position, so two names
    // swapped here would still compile and give each right the other's value.
    std::tie(giGlobalLevelRead, giOrganizationLevelRead, giDepartmentLevelRead, giGlobalLevelModify,
             giAccessToEmployeesModule) = kept;
    return window;
}

TALLYRA_WINDOW(frmTransferEmployees, transferWindow);

// The batch updates window with an employee in each list and a template
// chosen (its view buttons enabled).
TALLYRA_WINDOW(frmBatchEmployeeUpdates, [](WindowSetting& s) {
    // The comma in [org, dept] is not shielded by parentheses, so the preprocessor splits the
    // lambda there; the macro has to join its remaining arguments again.
    const auto [org, dept] = addHeadOffice(s);
    s.onMain("INSERT INTO Employees (FiscalYear, OrganizationID, DepartmentID, GroupID, FamilyName, FirstName, "
             "DeactivatedDate) VALUES (?, ?, ?, 0, 'Tremblay-Gagnon', 'Marie-Josée', 0)",
             {giFiscalYear, org, dept});
    // Comes after the insert and before Form_Load, so a reload of the list set off by this flag
    // already finds the new employee.
    s.onMain("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {giFiscalYear});
    auto window = std::make_unique<frmBatchEmployeeUpdates>();
    window->Form_Load();
    // Making row 0 current emits the list's change signals, as a user's choice would. On an empty
    // list there is no row 0 and nothing would be selected.
    window->lstSourceEmployee->setCurrentRow(0);
    return window;
});
// The import wizard on each of its pages, with a file of long names read.
std::unique_ptr<QWidget> importWizard(WindowSetting& setting, int page) {
    addHeadOffice(setting);
    // Gives the current user access in the database, not just in the globals, and does so before
    // Form_Load, which can refuse by returning false.
    setting.onMain("UPDATE Employees SET AccessToEmployeesModule = 1 WHERE RecordID = ?", {glUserID});
    auto wizard = std::make_unique<frmEmployeeImportWizard>();
    if (!wizard->Form_Load()) return nullptr;
    if (page > 1) {
        exportfile::EmployeeExport data;
        data.employee.familyName = QStringLiteral("Longfamilyname-Doublebarrelled");
        data.employee.firstName = QStringLiteral("Marie-Christine");
        data.employee.addressLine1 = QStringLiteral("1234, boulevard des Laurentides");
        data.employee.email = QStringLiteral("marie-christine.longfamilyname@example.org");
        data.employee.hourlyRate = 125.5;
        // Twenty-eight values, seven groups of four. Six groups read 8, 12, 13, 17.5; the last
        // ends in 25.5, a value past 24.
        data.employee.schedule = {8, 12, 13, 17.5, 8, 12, 13, 17.5, 8, 12, 13, 17.5, 8, 12,
                                  13, 17.5, 8, 12, 13, 17.5, 8, 12, 13, 17.5, 8, 12, 13, 25.5};
        data.entitlements = {{QStringLiteral("Vacation"), QStringLiteral("Vacances"), 150, -10},
                             {QStringLiteral("Doctor appointments"), QStringLiteral("Rendez-vous médical"), 35, 0},
                             {QStringLiteral("Time claimed"), QStringLiteral("Time claimed"), 0, 0}};
        QFile file(setting.path(QStringLiteral("fit.exp")));
        // Opening with WriteOnly empties a file left by an earlier page, so each run reads what it
        // has just written.
        if (!file.open(QIODevice::WriteOnly)) return nullptr;
        file.write(*exportfile::WriteExport(data));
        // Closing flushes QFile's buffer. ReadImportFile gets the name, not this object, and could
        // otherwise find the file still short.
        file.close();
        wizard->ReadImportFile(file.fileName());
        wizard->cmdNext_Click();
    }
    // The administrator's reach: every unit listed.
    const auto kept = std::tuple{giGlobalLevelRead, giOrganizationLevelRead, giDepartmentLevelRead};
    // Raised before the click that leads to page 3, because the units are listed on the way there,
    // and put back straight after it.
    giGlobalLevelRead = giOrganizationLevelRead = giDepartmentLevelRead = 1;
    if (page > 2) wizard->cmdNext_Click();
    std::tie(giGlobalLevelRead, giOrganizationLevelRead, giDepartmentLevelRead) = kept;
    if (page > 3) {
        // The handler is called directly with row 0, so the first organisation is taken before
        // moving on.
        wizard->lstOrganization_Click(0);
        wizard->cmdNext_Click();
    }
    // Each page past the first costs one Next: page 3 takes the click after reading the file and
    // the one under the raised rights, page 5 takes all four.
    if (page > 4) wizard->cmdNext_Click();
    return wizard;
}

TALLYRA_WINDOW("frmEmployeeImportWizard, page 1", [](WindowSetting& s) { return importWizard(s, 1); });
TALLYRA_WINDOW("frmEmployeeImportWizard, page 2", [](WindowSetting& s) { return importWizard(s, 2); });
TALLYRA_WINDOW("frmEmployeeImportWizard, page 3", [](WindowSetting& s) { return importWizard(s, 3); });
TALLYRA_WINDOW("frmEmployeeImportWizard, page 4", [](WindowSetting& s) { return importWizard(s, 4); });
TALLYRA_WINDOW("frmEmployeeImportWizard, page 5", [](WindowSetting& s) { return importWizard(s, 5); });

} // namespace

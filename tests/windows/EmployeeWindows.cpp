// The employee window, on each of its four tabs while idle, and adding.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "employees/frmBatchEmployeeUpdates.h"
#include "employees/frmCloneEmployee.h"
#include "employees/frmEmployees.h"
#include "employees/frmGetApproverFromList.h"
#include "employees/frmTransferEmployees.h"

#include <QListWidget>
#include <QTabWidget>
#include <tuple>
#include <utility>

using namespace modCommon;

namespace {

std::unique_ptr<QWidget> employeeWindow(WindowSetting& setting, int tab, bool adding) {
    addHeadOffice(setting);
    auto window = std::make_unique<frmEmployees>();
    window->Form_Load();
    if (!window->Form_Activate()) return nullptr;
    if (adding) window->cmdAdd_Click();
    window->sstEmployees->setCurrentIndex(tab);
    return window;
}

TALLYRA_WINDOW("frmEmployees, general information", [](WindowSetting& s) { return employeeWindow(s, 0, false); });
TALLYRA_WINDOW("frmEmployees, working schedule", [](WindowSetting& s) { return employeeWindow(s, 1, false); });
TALLYRA_WINDOW("frmEmployees, security profile", [](WindowSetting& s) { return employeeWindow(s, 2, false); });
TALLYRA_WINDOW("frmEmployees, accessible modules", [](WindowSetting& s) { return employeeWindow(s, 3, false); });
TALLYRA_WINDOW("frmEmployees, adding", [](WindowSetting& s) { return employeeWindow(s, 0, true); });
TALLYRA_WINDOW(frmCloneEmployee, [](WindowSetting& s) {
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
    setting.onMain("INSERT INTO Employees (FiscalYear, OrganizationID, DepartmentID, GroupID, FamilyName, FirstName, "
                   "DeactivatedDate) VALUES (?, ?, ?, 0, 'Tremblay', 'Jean-François', 0)",
                   {giFiscalYear, org, dept});
    // The rights hold while the lists fill, and go back for the next window.
    const auto kept = std::tuple{giGlobalLevelRead, giOrganizationLevelRead, giDepartmentLevelRead,
                                 giGlobalLevelModify, giAccessToEmployeesModule};
    giGlobalLevelRead = giOrganizationLevelRead = giDepartmentLevelRead = giGlobalLevelModify = 1;
    giAccessToEmployeesModule = 1;
    auto window = std::make_unique<frmTransferEmployees>();
    window->Form_Load();
    std::tie(giGlobalLevelRead, giOrganizationLevelRead, giDepartmentLevelRead, giGlobalLevelModify,
             giAccessToEmployeesModule) = kept;
    return window;
}

TALLYRA_WINDOW(frmTransferEmployees, transferWindow);

// The batch updates window with an employee in each list and a template
// chosen (its view buttons enabled).
TALLYRA_WINDOW(frmBatchEmployeeUpdates, [](WindowSetting& s) {
    const auto [org, dept] = addHeadOffice(s);
    s.onMain("INSERT INTO Employees (FiscalYear, OrganizationID, DepartmentID, GroupID, FamilyName, FirstName, "
             "DeactivatedDate) VALUES (?, ?, ?, 0, 'Tremblay-Gagnon', 'Marie-Josée', 0)",
             {giFiscalYear, org, dept});
    s.onMain("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {giFiscalYear});
    auto window = std::make_unique<frmBatchEmployeeUpdates>();
    window->Form_Load();
    window->lstSourceEmployee->setCurrentRow(0);
    return window;
});

} // namespace

// The employee window, on each of its four tabs while idle, and adding.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "employees/frmEmployees.h"
#include "employees/frmGetApproverFromList.h"

#include <QTabWidget>

using namespace modCommon;

namespace {

std::unique_ptr<QWidget> employeeWindow(WindowSetting& setting, int tab, bool adding) {
    const int org = setting.onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, "
                                   "OrganizationFrenchName, Active) VALUES (?, 'Head office', 'Siège social', 1)",
                                   {giFiscalYear})
                        .toInt();
    setting.onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, DepartmentFrenchName, "
                   "Active) VALUES (?, ?, 'Human resources', 'Ressources humaines', 1)",
                   {giFiscalYear, org});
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
TALLYRA_WINDOW(frmGetApproverFromList, [](WindowSetting&) {
    auto window = std::make_unique<frmGetApproverFromList>();
    window->msEmployee = QStringLiteral("Marie-Josée Tremblay-Gagnon");
    window->Form_Load();
    return window;
});

} // namespace

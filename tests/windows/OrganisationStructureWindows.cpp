// The organisation, department and group windows: idle, adding ("SAVE")
// and editing a chosen unit ("UPDATE").
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "structure/frmDepartments.h"
#include "structure/frmGroups.h"
#include "structure/frmOrganizations.h"

#include <QComboBox>

using namespace modCommon;

namespace {

// Builds the organisation, department and group windows from one template, each idle, adding or
// editing. The template works because the three classes offer the same members: Open,
// cmdAdd_Click, cmdModify_Click, cboRecords and its click handler. Rights and rows come first,
// then Open, then the clicks that lead to the state.
enum class State { Idle, Adding, Editing };

// An organisation with a department and a group, and the user's unit rights.
template <class Window>
std::unique_ptr<QWidget> unitWindow(WindowSetting& setting, State state) {
    // All three rights are raised whatever the window, and before Open, which can refuse by
    // returning false.
    giAccessToOrganizationsModule = giAccessToDepartmentsModule = giAccessToGroupsModule = 1;
    const auto [org, dept] = addHeadOffice(setting);
    setting.onMain("INSERT INTO Groups (FiscalYear, OrganizationID, DepartmentID, GroupEnglishName, GroupFrenchName, "
                   "Active) VALUES (?, ?, ?, 'Recruiting', 'Recrutement', 1)",
                   {giFiscalYear, org, dept});
    auto window = std::make_unique<Window>();
    if (!window->Open()) return nullptr;
    if (state == State::Adding) window->cmdAdd_Click();
    if (state == State::Editing) {
        window->cmdModify_Click();
        // The order is that of a user: Modify first, then the choice of a record. The handler is
        // called by hand as well, because setCurrentIndex signals nothing when index 0 is already
        // current.
        window->cboRecords->setCurrentIndex(0);
        window->cboRecords_Click(0);
    }
    return window;
}

} // namespace

TALLYRA_WINDOW(frmOrganizations, [](WindowSetting& s) { return unitWindow<frmOrganizations>(s, State::Idle); });
TALLYRA_WINDOW(frmOrganizations adding, [](WindowSetting& s) { return unitWindow<frmOrganizations>(s, State::Adding); });
TALLYRA_WINDOW(frmOrganizations editing,
               [](WindowSetting& s) { return unitWindow<frmOrganizations>(s, State::Editing); });
TALLYRA_WINDOW(frmDepartments, [](WindowSetting& s) { return unitWindow<frmDepartments>(s, State::Idle); });
TALLYRA_WINDOW(frmDepartments adding, [](WindowSetting& s) { return unitWindow<frmDepartments>(s, State::Adding); });
TALLYRA_WINDOW(frmDepartments editing, [](WindowSetting& s) { return unitWindow<frmDepartments>(s, State::Editing); });
TALLYRA_WINDOW(frmGroups, [](WindowSetting& s) { return unitWindow<frmGroups>(s, State::Idle); });
TALLYRA_WINDOW(frmGroups adding, [](WindowSetting& s) { return unitWindow<frmGroups>(s, State::Adding); });
TALLYRA_WINDOW(frmGroups editing, [](WindowSetting& s) { return unitWindow<frmGroups>(s, State::Editing); });

// The targeted e-mail window in each mode, on each of its two tabs.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "mail/frmTargettedEMail.h"

#include <QTabWidget>

using namespace modCommon;

namespace {

// Builds the targeted e-mail window for a closing notice or for a group's schedule link, then
// shows the tab asked for. The mode is set before Form_Load, through the window's own fields or,
// for the link, also through the global gsScheduleType. That global is cleared after
// Form_Activate, so both calls see it and the next window does not.
std::unique_ptr<QWidget> targetedEMail(WindowSetting& setting, bool closingNotice, int tab) {
    setting.onMain("INSERT INTO Employees_List (FiscalYear, OrgID, DeptID, GroupID, FamilyName, FirstName, EMail) "
                   "VALUES (?, 1, 2, 3, 'Tremblay-Gagnon', 'Marie-Josée', 'marie-josee.tremblay@example.org')",
                   {giFiscalYear});
    auto window = std::make_unique<frmTargettedEMail>();
    if (closingNotice) {
        window->mlFYClosingDate = 46112;
        window->msFiscalYear = QStringLiteral("2025-2026");
    } else {
        gsScheduleType = QStringLiteral("Group");
        // Matches the GroupID 3 of the row inserted above, so that employee belongs to the group
        // addressed.
        window->mlGroup = 3;
    }
    window->Form_Load();
    window->Form_Activate();
    gsScheduleType.clear();
    window->sstEMailInfo->setCurrentIndex(tab);
    return window;
}

} // namespace

TALLYRA_WINDOW("frmTargettedEMail, schedule link, recipients", [](WindowSetting& s) { return targetedEMail(s, false, 0); });
TALLYRA_WINDOW("frmTargettedEMail, schedule link, contents", [](WindowSetting& s) { return targetedEMail(s, false, 1); });
TALLYRA_WINDOW("frmTargettedEMail, closing notice, recipients", [](WindowSetting& s) { return targetedEMail(s, true, 0); });
TALLYRA_WINDOW("frmTargettedEMail, closing notice, contents", [](WindowSetting& s) { return targetedEMail(s, true, 1); });

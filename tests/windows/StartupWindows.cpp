// The windows of the start-up road, the main window's shell and the
// window kit, for the walks over every window.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "main/frmMain.h"
#include "schedules/frmConnect.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLogin.h"
#include "startup/frmSetUpWizard.h"
#include "startup/frmSplashScreen.h"
#include "startup/frmUpdateAdminInfo.h"
#include "ui/frmAbout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace modCommon;

namespace {

// Builds the start-up windows, the main window's shell and the about box. Plain windows go through
// loaded, which constructs and calls Load; those with a special mode set their fields first, and a
// few need no more than their constructor. The set-up wizard is walked from its first page by
// clicking its own buttons, so each later page rests on the answers given before it.
template <class Window>
std::unique_ptr<QWidget> loaded() {
    auto window = std::make_unique<Window>();
    window->Load();
    return window;
}

// The set-up wizard in its language, walked to a step with typical inputs:
// 1 language, 2 kind of database, 3 location, 4 terms, 5 fiscal year,
// 6 categories, 7 administrator.
std::unique_ptr<QWidget> wizardAt(int step, bool existingDatabase = false) {
    auto wizard = std::make_unique<frmSetUpWizard>();
    wizard->Form_Load();
    (gblnEnglish == -1 ? wizard->optEnglish : wizard->optFrench)->click();
    // The function returns as soon as the step asked for is on screen with its inputs made, before
    // the Next that would leave it.
    if (step == 1) return wizard;
    wizard->cmdNext->click();
    (existingDatabase ? wizard->optExistingAccessDatabase : wizard->optNewAccessDatabase)->click();
    if (step == 2) return wizard;
    wizard->cmdNext->click();
    if (step == 3) return wizard;
    wizard->cmdNext->click();
    // The terms are accepted before the next click, which leaves their page.
    wizard->optAccept->click();
    if (step == 4) return wizard;
    wizard->cmdNext->click();
    wizard->txtFiscalYearName->setText(QStringLiteral("2026-2027"));
    wizard->cboStartYear->setEditText(QStringLiteral("2026"));
    wizard->cboStartMonth->setEditText(QStringLiteral("4"));
    // Setting text from code moves no focus, so the handler that follows a user's typing is called
    // by hand, once both year and month are in.
    wizard->StartDate_LostFocus(wizard->cboStartMonth);
    if (step == 5) return wizard;
    wizard->cmdNext->click();
    if (step == 6) return wizard;
    // Step 7 has no test of its own: any number not caught above ends on this last page.
    wizard->cmdNext->click();
    return wizard;
}

} // namespace

TALLYRA_WINDOW(frmSplashScreen, [](WindowSetting&) -> std::unique_ptr<QWidget> {
    auto splash = std::make_unique<frmSplashScreen>();
    // Set before the window is handed back, and so before anyone can show it.
    splash->mblnSkipActivate = true;
    return splash;
});
TALLYRA_WINDOW(frmLogin, [](WindowSetting&) { return loaded<frmLogin>(); });
TALLYRA_WINDOW("frmLogin, loading another fiscal year", [](WindowSetting&) -> std::unique_ptr<QWidget> {
    auto login = std::make_unique<frmLogin>();
    // The mode and the year's name must be in place before Load, which is why loaded cannot be
    // used here.
    login->mblnLogingIntoDifferentFiscalYear = true;
    login->msFiscalYear = QStringLiteral("2027-2028");
    login->Load();
    return login;
});
TALLYRA_WINDOW(frmChangePassword, [](WindowSetting&) { return loaded<frmChangePassword>(); });
TALLYRA_WINDOW(frmUpdateAdminInfo, [](WindowSetting&) { return loaded<frmUpdateAdminInfo>(); });
TALLYRA_WINDOW("frmSetUpWizard, language", [](WindowSetting&) { return wizardAt(1); });
TALLYRA_WINDOW("frmSetUpWizard, kind of database", [](WindowSetting&) { return wizardAt(2); });
TALLYRA_WINDOW("frmSetUpWizard, new database location", [](WindowSetting&) { return wizardAt(3); });
TALLYRA_WINDOW("frmSetUpWizard, existing database location", [](WindowSetting&) { return wizardAt(3, true); });
TALLYRA_WINDOW("frmSetUpWizard, terms", [](WindowSetting&) { return wizardAt(4); });
TALLYRA_WINDOW("frmSetUpWizard, fiscal year", [](WindowSetting&) { return wizardAt(5); });
TALLYRA_WINDOW("frmSetUpWizard, categories", [](WindowSetting&) { return wizardAt(6); });
TALLYRA_WINDOW("frmSetUpWizard, administrator", [](WindowSetting&) { return wizardAt(7); });
TALLYRA_WINDOW(frmConnect, [](WindowSetting&) { return std::make_unique<frmConnect>(); });
TALLYRA_WINDOW(frmAbout, [](WindowSetting&) { return std::make_unique<frmAbout>(); });
TALLYRA_WINDOW(frmMain, [](WindowSetting&) { return loaded<frmMain>(); });

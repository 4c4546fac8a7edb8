// The message box with the program's longest caller buttons and with the
// busy database notice, the colour palette and the entitlement window with
// their longest texts.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "employees/ExportCommand.h"
#include "employees/PendingExports.h"
#include "mail/MailerSetup.h"
#include "db/ErrorKinds.h"
#include "startup/SetUpWizardTexts.h"
#include "startup/frmSplashScreen.h"
#include "structure/frmEntitlements.h"
#include "structure/WindowAccess.h"
#include "structure/frmSelectColor.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "ui/frmMessageBox.h"

#include <QLineEdit>
#include <functional>

using namespace modCommon;

namespace {

// The message box that `show` brings up, as the program shows it.
std::unique_ptr<QWidget> boxShownBy(const std::function<void()>& show, int answer) {
    ui::ScriptedPrompter asked;
    asked.answerButton(answer);
    ui::Prompter& before = ui::prompter();
    ui::setPrompter(&asked);
    show();
    ui::setPrompter(&before);
    if (asked.messages.empty()) return nullptr;
    auto box = std::make_unique<frmMessageBox>();
    box->Prepare(asked.messages.back());
    return box;
}

// The box the mail transport question shows, its third button answered.
std::unique_ptr<QWidget> mailerQuestionBox(WindowSetting&) { return boxShownBy(mail::SpecifyMailerComponent, 3); }

// The box a window shows when its read meets a database another
// workstation holds.
std::unique_ptr<QWidget> busyReadBox(WindowSetting&) {
    return boxShownBy(
        [] { ShowRecoverableError(dao::DaoError(dao::errRecordLocked, dao::errorDescription(dao::errRecordLocked))); },
        1);
}

// The box a window shows when its read finds the database out of reach.
std::unique_ptr<QWidget> unreachableReadBox(WindowSetting&) {
    return boxShownBy(
        [] {
            structure::ShowReadError(Tr("The following error has occurred as the list of departments was being read:",
                                        "L'erreur suivante est survenue au moment où la liste des départements était "
                                        "lue:"),
                                     dao::errDatabaseUnreachable,
                                     dao::errorDescription(dao::errDatabaseUnreachable,
                                                           QStringLiteral("/srv/partages/Ressources humaines/Tallyra")));
        },
        1);
}

// The box the set-up wizard and the database switch show when the chosen
// database's fiscal years could not be read.
std::unique_ptr<QWidget> fiscalYearsUnreadBox(WindowSetting&) {
    return boxShownBy(
        [] {
            const wizardtexts::Message m = wizardtexts::FiscalYearsUnread(
                gblnEnglish == -1, dao::errRecordLocked, dao::errorDescription(dao::errRecordLocked));
            ShowMessage(m.title, m.text, 0, 0);
        },
        1);
}

// The start-up window, its connection failure reachable.
class BusyStartSplash : public frmSplashScreen {
public:
    using frmSplashScreen::ConnectionFailed;
};

// The box the start shows, with Retry and Cancel, when another
// workstation holds the database.
std::unique_ptr<QWidget> busyStartBox(WindowSetting&) {
    return boxShownBy(
        [] {
            BusyStartSplash splash;
            splash.ConnectionFailed(dao::DaoError(dao::errRecordLocked, dao::errorDescription(dao::errRecordLocked)));
        },
        1);
}

// The message of the settled exports, with every part it can hold.
std::unique_ptr<QWidget> settledExportsBox(WindowSetting&) {
    const QString folder = QStringLiteral("/home/administrateur/Exportations des employés vers les autres divisions/");
    employees::SettledExports settled;
    settled.finished = {{folder + QStringLiteral("Marie-Hélène Bérubé-Tremblay.exp"),
                         QStringLiteral("Marie-Hélène Bérubé-Tremblay")}};
    settled.removed = {folder + QStringLiteral("Jean-François Létourneau.exp.pending-0f1e2d3c4b5a6978-2147483647")};
    settled.undetermined = {folder + QStringLiteral("Geneviève Desrosiers.exp.pending-2147483647")};
    return boxShownBy([&] { employees::ShowSettledExports(settled); }, 1);
}

// A category name of the longest kind a user gives.
std::unique_ptr<QWidget> paletteFor(WindowSetting&) {
    auto palette = std::make_unique<frmSelectColor>();
    palette->mlColorCode = 8421376;
    palette->msCategory = gblnEnglish == -1 ? QStringLiteral("Doctor appointments and medical examinations")
                                            : QStringLiteral("Rendez-vous médicaux et examens de santé au travail");
    palette->Load();
    return palette;
}

std::unique_ptr<QWidget> entitlementWindow(WindowSetting&) {
    auto window = std::make_unique<frmEntitlements>();
    window->LoadCaptions();
    return window;
}

}  // namespace

TALLYRA_WINDOW("frmMessageBox, mail transport question", mailerQuestionBox);
TALLYRA_WINDOW("frmMessageBox, exports settled", settledExportsBox);
TALLYRA_WINDOW("frmMessageBox, busy database on a read", busyReadBox);
TALLYRA_WINDOW("frmMessageBox, busy database at start", busyStartBox);
TALLYRA_WINDOW("frmMessageBox, database out of reach on a read", unreachableReadBox);
TALLYRA_WINDOW("frmMessageBox, fiscal years not read", fiscalYearsUnreadBox);
TALLYRA_WINDOW(frmSelectColor, paletteFor);
TALLYRA_WINDOW(frmEntitlements, entitlementWindow);

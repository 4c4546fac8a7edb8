// The message box with the program's longest caller buttons and with the
// busy database notice, the colour palette and the entitlement window with
// their longest texts.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "employees/ExportCommand.h"
#include "employees/PendingExports.h"
#include "employees/TransferTexts.h"
#include "mail/MailerSetup.h"
#include "startup/frmSplashScreen.h"
#include "structure/frmEntitlements.h"
#include "structure/frmSelectColor.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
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

// The boxes of a save pressed again after a lost answer: the earlier save
// found written, and still not known (the server's name as long as a
// host name gets).
std::unique_ptr<QWidget> earlierSaveFoundBox(WindowSetting&) {
    return boxShownBy([] { ui::TellEarlierSaved(gblnEnglish == -1); }, 1);
}
std::unique_ptr<QWidget> earlierSaveUnknownBox(WindowSetting&) {
    const dao::DaoError lost(dao::errCommitOutcomeUnknown,
                             dao::errorDescription(dao::errCommitOutcomeUnknown,
                                                   QStringLiteral("tallyra-database.ressources-humaines.example.org")));
    return boxShownBy(
        [&] { ui::TellStillUnknown(lostanswer::Settled(lost, lostanswer::Found::Unknown), gblnEnglish == -1); }, 1);
}

// A transfer refused for a destination changed meanwhile, its unit of the
// longest name.
std::unique_ptr<QWidget> destinationChangedBox(WindowSetting&) {
    return boxShownBy(
        [] {
            ShowMessage(Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                        transfer::DestinationChangedText(
                            1, QStringLiteral("Ressources humaines et relations de travail, région de l'Outaouais"),
                            gblnEnglish == -1),
                        0, 0);
        },
        1);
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
TALLYRA_WINDOW("frmMessageBox, earlier save found written", earlierSaveFoundBox);
TALLYRA_WINDOW("frmMessageBox, earlier save still not known", earlierSaveUnknownBox);
TALLYRA_WINDOW("frmMessageBox, transfer destination changed", destinationChangedBox);
TALLYRA_WINDOW(frmSelectColor, paletteFor);
TALLYRA_WINDOW(frmEntitlements, entitlementWindow);

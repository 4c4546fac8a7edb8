// The message box with the program's longest caller buttons and with the
// busy database notice, the colour palette and the entitlement window with
// their longest texts.
#include "WindowCatalogue.h"

#include "attendance/RequestMail.h"
#include "core/InactiveApprover.h"
#include "core/LostAnswer.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "employees/EmployeeExportRun.h"
#include "employees/ExportCommand.h"
#include "employees/PendingExports.h"
#include "employees/TransferTexts.h"
#include "employees/ValidationTexts.h"
#include "fiscal/FiscalYearCreation.h"
#include "mail/MailerSetup.h"
#include "reports/ReportMailing.h"
#include "reports/ReportPrinting.h"
#include "startup/LoginNameRepair.h"
#include "startup/SetUpWizardTexts.h"
#include "startup/UserLogin.h"
#include "startup/AdministratorProfile.h"
#include "startup/frmSplashScreen.h"
#include "startup/frmUpdateAdminInfo.h"
#include "structure/WindowAccess.h"
#include "structure/frmEntitlements.h"
#include "structure/frmSelectColor.h"
#include "ui/ErrorGuard.h"
#include "ui/MainDatabaseFiles.h"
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
    // The longest pending names: on the server they end with their transaction's mark.
    const QString pending = QStringLiteral(".exp.pending-0f1e2d3c4b5a6978-2147483647-t9223372036854775807-s2147483647");
    employees::SettledExports settled;
    settled.finished = {{folder + QStringLiteral("Marie-Hélène Bérubé-Tremblay.exp"),
                         QStringLiteral("Marie-Hélène Bérubé-Tremblay")}};
    settled.removed = {folder + QStringLiteral("Jean-François Létourneau") + pending};
    settled.blocked = {{folder + QStringLiteral("Marie-Ève Bélanger-Lapointe") + pending,
                        folder + QStringLiteral("Marie-Ève Bélanger-Lapointe.exp")}};
    settled.unnamed = {{folder + QStringLiteral("Anne-Sophie Castonguay-Ouellet") + pending,
                        folder + QStringLiteral("Anne-Sophie Castonguay-Ouellet.exp"),
                        QStringLiteral("Permission non accordée")}};
    settled.undetermined = {folder + QStringLiteral("Geneviève Desrosiers.exp.pending-2147483647")};
    return boxShownBy([&] { employees::ShowSettledExports(settled); }, 1);
}

// FINISH on an order that keeps no organisation.
std::unique_ptr<QWidget> noOrganizationBox(WindowSetting&) {
    return boxShownBy(
        [] {
            fiscal::CreationOrder order;
            order.typedName = QStringLiteral("Exercice financier 2027-2028");
            fiscal::FiscalYearCreation(gdbDatabase).GenerateNewFiscalYear(order);
        },
        1);
}

// An export stopped by an earlier one to its name, whose file another
// file keeps from its name.
std::unique_ptr<QWidget> earlierExportLeftBox(WindowSetting&) {
    const QString file = QStringLiteral("/home/administrateur/Exportations des employés vers les autres divisions/"
                                        "Marie-Hélène Bérubé-Tremblay.exp");
    employees::ExportRunResult r;
    r.outcome = employees::ExportRunResult::Outcome::EarlierExportLeft;
    r.earlierEmployee = QStringLiteral("Marie-Hélène Bérubé-Tremblay");
    r.keptFile = file + QStringLiteral(".pending-0f1e2d3c4b5a6978-2147483647-t9223372036854775807-s2147483647");
    return boxShownBy([&] { employees::ShowEarlierExport(QStringLiteral("Jean-François Létourneau"), file, r); }, 1);
}

// The names the upgrade gave in place of those upper case made one.
std::unique_ptr<QWidget> loginNamesChangedBox(WindowSetting&) {
    std::vector<LoginNameChange> changes;
    for (int i = 0; i < 6; ++i)
        changes.push_back({QStringLiteral("Marie-Hélène Bérubé-Tremblay"), QStringLiteral("2026-2027"),
                           QStringLiteral("MARIE-HÉLÈNE.BÉRUBÉ-TREMBLAY"), QStringLiteral("MARIE-HÉLÈNE.BÉRUBÉ-TREMBLAY2"),
                           i % 2 ? QString() : QStringLiteral("Marie-Hélène Bérubé-Tremblay")});
    return boxShownBy(
        [&] { ShowMessage(LoginNameChangesTitle(), LoginNameChangesText(changes), 0, 2); },
        1);
}

std::unique_ptr<QWidget> ambiguousLoginBox(WindowSetting&) {
    return boxShownBy(
        [] {
            const login::Notice refusal = login::AmbiguousLoginNotice();
            ShowMessage(refusal.title, refusal.text, 0, 0);
        },
        1);
}

// A request recorded for the approver still active, the other having left;
// names of the longest kind.
std::unique_ptr<QWidget> passedOverApproverBox(WindowSetting&) {
    return boxShownBy(
        [] {
            const attendance::Approvers to{QStringLiteral("Marie-Hélène Bérubé-Tremblay"), QStringLiteral("m@x.org"),
                                           {}, {}};
            const approvers::InactiveApprover gone{approvers::ApproverLevel::Main, 7,
                                                   QStringLiteral("Jean-François Létourneau-Desrosiers")};
            ShowMessage(Tr("REQUEST SUBMITTED SUCCESSFULLY:", "DEMANDE DE CONGÉ ENREGISTRÉE:"),
                        attendance::SubmittedText(to, {true, false}, gone), 0, 3);
        },
        1);
}

// The same, the main approver no longer authorised to approve.
std::unique_ptr<QWidget> unauthorizedApproverBox(WindowSetting&) {
    return boxShownBy(
        [] {
            const attendance::Approvers to{QStringLiteral("Marie-Hélène Bérubé-Tremblay"), QStringLiteral("m@x.org"),
                                           {}, {}};
            const approvers::InactiveApprover gone{approvers::ApproverLevel::Main, 7,
                                                   QStringLiteral("Jean-François Létourneau-Desrosiers"),
                                                   approvers::Unable::MayNotApprove};
            ShowMessage(Tr("REQUEST SUBMITTED SUCCESSFULLY:", "DEMANDE DE CONGÉ ENREGISTRÉE:"),
                        attendance::SubmittedText(to, {true, false}, gone), 0, 3);
        },
        1);
}

// An attendance write refused: the category became hidden from the user.
std::unique_ptr<QWidget> hiddenAttendanceBox(WindowSetting&) {
    return boxShownBy(
        [] {
            ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                        rights::HiddenWithdrawnText(QStringLiteral("Congé pour responsabilités familiales")), 0, 0);
        },
        1);
}

// A report printed to a file per employee, in a deep folder.
std::unique_ptr<QWidget> printedFilesBox(WindowSetting&) {
    const QString folder = QStringLiteral("/home/administrateur/Documents/Rapports des employés/Exercice 2026-2027/");
    return boxShownBy(
        [&] {
            reports::ShowPrintedFiles({folder + QStringLiteral("Statistiques cumulatives.pdf"),
                                       folder + QStringLiteral("Statistiques cumulatives-2.pdf"),
                                       folder + QStringLiteral("Statistiques cumulatives-8000.pdf")},
                                      gblnEnglish == -1);
        },
        1);
}

// A print to files per employee stopped part-way, in a deep folder.
std::unique_ptr<QWidget> printStoppedBox(WindowSetting&) {
    const QString folder = QStringLiteral("/home/administrateur/Documents/Rapports des employés/Exercice 2026-2027/");
    return boxShownBy(
        [&] {
            reports::ShowPrintStopped({folder + QStringLiteral("Statistiques cumulatives.pdf"),
                                       folder + QStringLiteral("Statistiques cumulatives-2.pdf"),
                                       folder + QStringLiteral("Statistiques cumulatives-7999.pdf")},
                                      gblnEnglish == -1);
        },
        1);
}

// The end of a mailing, with employees left without the report.
std::unique_ptr<QWidget> mailingEndedBox(WindowSetting&) {
    return boxShownBy(
        [] {
            reports::ShowMailingEnded(7999,
                                      false,
                                      QStringLiteral("Bérubé-Tremblay, Marie-Hélène\r\nLétourneau, Jean-François\r\n"),
                                      gblnEnglish == -1);
        },
        1);
}

// The employee window's refusal of a username too long in capitals.
std::unique_ptr<QWidget> usernameTooLongBox(WindowSetting&) {
    return boxShownBy([] { ShowMessage(Tr("ERROR:", "ERREUR:"), employees::texts::UsernameTooLong(), 0, 0); }, 1);
}

// The notice of a copy come beside the database in use, in a deep folder.
std::unique_ptr<QWidget> twinBesideBox(WindowSetting&) {
    const QString folder = QStringLiteral("/home/administrateur/Banque de données partagée des ressources humaines");
    return boxShownBy(
        [&] {
            ShowTwinBesideRunningFile(folder + QStringLiteral("/Tallyra.mdb"),
                                      {folder + QStringLiteral("/TALLYRA.MDB"), folder + QStringLiteral("/Tallyra.mdb")});
        },
        1);
}

// An earlier change that still cannot be read back, named by the longest
// unit name a window takes.
std::unique_ptr<QWidget> earlierChangeBox(WindowSetting&) {
    const bool english = gblnEnglish == -1;
    const QString what = QStringLiteral("«%1»").arg(QString(75, QLatin1Char('W')));
    return boxShownBy(
        [&] {
            ShowMessage(lostanswer::EarlierChangeTitle(lostanswer::Found::Unknown, english),
                        lostanswer::EarlierFoundText(lostanswer::Found::Unknown, what, english), 0, 0);
        },
        1);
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

// A kept save let go while it still cannot be read back, the server's
// name as long as a host name gets.
std::unique_ptr<QWidget> forgottenUnknownBox(WindowSetting&) {
    const dao::DaoError lost(dao::errCommitOutcomeUnknown,
                             dao::errorDescription(dao::errCommitOutcomeUnknown,
                                                   QStringLiteral("tallyra-database.ressources-humaines.example.org")));
    return boxShownBy([&] { ui::TellForgottenUnknown(lost, gblnEnglish == -1); }, 1);
}

// The administrator's profile saved without the organisation's name, one
// of the longest recorded at another workstation.
std::unique_ptr<QWidget> profileNameKeptBox(WindowSetting&) {
    return boxShownBy(
        [] {
            ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                        CompanyKeptText(QString(admin::kCompanyLength, QLatin1Char('W'))),
                        0, 2);
        },
        1);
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

// The entitlement save refused for hidden rows the user may no longer see.
std::unique_ptr<QWidget> hiddenWithdrawnBox(WindowSetting&) {
    return boxShownBy(
        [] { ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), frmEntitlements::HiddenWithdrawnText(), 0, 0); },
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
TALLYRA_WINDOW("frmMessageBox, earlier export left", earlierExportLeftBox);
TALLYRA_WINDOW("frmMessageBox, login names changed", loginNamesChangedBox);
TALLYRA_WINDOW("frmMessageBox, ambiguous login", ambiguousLoginBox);
TALLYRA_WINDOW("frmMessageBox, username too long in capitals", usernameTooLongBox);
TALLYRA_WINDOW("frmMessageBox, busy database on a read", busyReadBox);
TALLYRA_WINDOW("frmMessageBox, busy database at start", busyStartBox);
TALLYRA_WINDOW("frmMessageBox, year without an organization", noOrganizationBox);
TALLYRA_WINDOW("frmMessageBox, request sent to the approver still active", passedOverApproverBox);
TALLYRA_WINDOW("frmMessageBox, report printed to several files", printedFilesBox);
TALLYRA_WINDOW("frmMessageBox, print to several files stopped", printStoppedBox);
TALLYRA_WINDOW("frmMessageBox, mailing ended", mailingEndedBox);
TALLYRA_WINDOW("frmMessageBox, a copy beside the database in use", twinBesideBox);
TALLYRA_WINDOW("frmMessageBox, an earlier change not read back", earlierChangeBox);
TALLYRA_WINDOW("frmMessageBox, earlier save found written", earlierSaveFoundBox);
TALLYRA_WINDOW("frmMessageBox, earlier save still not known", earlierSaveUnknownBox);
TALLYRA_WINDOW("frmMessageBox, kept save let go still not known", forgottenUnknownBox);
TALLYRA_WINDOW("frmMessageBox, profile saved without the organisation's name", profileNameKeptBox);
TALLYRA_WINDOW("frmMessageBox, transfer destination changed", destinationChangedBox);
TALLYRA_WINDOW("frmMessageBox, database out of reach on a read", unreachableReadBox);
TALLYRA_WINDOW("frmMessageBox, fiscal years not read", fiscalYearsUnreadBox);
TALLYRA_WINDOW("frmMessageBox, hidden entitlements no longer visible", hiddenWithdrawnBox);
TALLYRA_WINDOW("frmMessageBox, request passing over an approver who may no longer approve", unauthorizedApproverBox);
TALLYRA_WINDOW("frmMessageBox, hidden category's attendance refused", hiddenAttendanceBox);
TALLYRA_WINDOW(frmSelectColor, paletteFor);
TALLYRA_WINDOW(frmEntitlements, entitlementWindow);

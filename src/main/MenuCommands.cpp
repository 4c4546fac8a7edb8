/*
 * Turns the name of a chosen menu item into its action. RunMenuCommand tries the name as a report
 * family, a report scope, a schedule and a help page, and only then looks it up in the Handlers
 * table. A handler asks the rights it needs, then shows a refusal or calls a step taken from
 * hooks(). WindowHooks is a second table under the same names, read by ItemHasWindow, so a new
 * item with a window needs an entry in both. Reports and schedules are decided by DecideReport and
 * DecideSchedule, and a global is set before their hook is called.
 */
#include "main/MenuCommands.h"

#include "core/InstallationSettings.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "mail/Mail.h"
#include "main/HelpPages.h"
#include "main/MainWindowHooks.h"
#include "main/ReportMenus.h"
#include "main/frmMain.h"
#include "startup/UserLogin.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"

#include <QHash>

using namespace modCommon;

namespace mainwin {

// The flag is a plain bool, not a count: the end of one Suspension clears it even if another is
// still alive, so a handler holds one at a time. While it is set, frmMain::DisconnectFromDatabase
// returns without disconnecting.
Suspension::Suspension(frmMain& main) : main_(main) { main_.mblnSuspendTimer = true; }
Suspension::~Suspension() { main_.mblnSuspendTimer = false; }

// The name shown is whatever gsAdministratorName holds at the call; frmMain::LoadAdministratorInfo
// replaces it only when it reads a name that is not blank.
void ShowAdministratorOnly() {
    ShowMessage(Tr("OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
                Tr("The system administrator (", "L'administrateur du système (") + gsAdministratorName +
                    Tr(") is the only user authorized to perform this operation!",
                       ") est la seule personne autorisée à effecturer cette opération!"),
                0, 0);
}

void ShowProfileRefusal() {
    ShowMessage(Tr("OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
                Tr("Your security profile does not allow you to perform this operation! If you wish to have your "
                   "security profile modified, please see your system administrator (",
                   "Votre profil de sécurité ne vous autorise pas à effectuer cette opération! Si vous souhaitez "
                   "apporter des modifications à votre profil de sécurité, veuillez vous adresser à votre "
                   "administrateur du système (") +
                    gsAdministratorName + Tr(") about it.", ") à ce sujet."),
                0, 2);
}

namespace {

using Step = Hooks::Step;

// Calling an empty std::function throws, so a step that is not wired is passed over here.
void run(const Step& step, frmMain& main) {
    if (step) step(main);
}

// A maintenance window: its right asked again, the timer work suspended.
void Maintenance(frmMain& main, bool allowed, const Step& window, const std::function<void()>& reload = {}) {
    // Taken before the test, so the refusal message is covered as well as the window.
    Suspension suspended(main);
    if (!allowed) {
        ShowProfileRefusal();
        return;
    }
    run(window, main);
    // Runs after the window step returns and still under the suspension, so the timer work stays
    // held during the reload.
    if (reload) reload();
}

// Asks two questions in a fixed order: a user who is not the administrator gets the administrator
// text even when `allowed` is false too. Callers pass true where being the administrator is
// enough.
void AdministratorWindow(frmMain& main, bool allowed, const Step& window) {
    Suspension suspended(main);
    if (!rights::IsAdministrator()) {
        ShowAdministratorOnly();
        return;
    }
    if (!allowed) {
        ShowProfileRefusal();
        return;
    }
    run(window, main);
}

void ReloadCategories(frmMain& main) {
    if (!main.mblnReloadCategories) return;
    main.LoadCategories();
    main.LoadLegend();
    // Lowered last: if either load throws, the flag stays up and the next visit loads again.
    main.mblnReloadCategories = false;
}

void ReloadHolidays(frmMain& main) {
    if (!main.mblnReloadHolidays) return;
    // Lowered before the work, so a second call made during the rebuild returns at once.
    main.mblnReloadHolidays = false;
    WaitCursor wait;
    main.DeactivateAllControls();
    // The dates are loaded before the screen is resized, both inside the calendar's covered
    // rebuild, with the controls deactivated until it is over.
    main.CoveredRebuild([&] {
        main.LoadDates();
        main.ResizeScreen();
    });
    main.ActivateAllowedControls();
}

// A closed year is tested first and has its own notice, so it is not reported as a missing right.
// The administrator and employee rights are then left to AdministratorWindow, which also takes the
// suspension.
void BatchUpdates(frmMain& main) {
    if (!rights::YearOpen()) {
        const login::Notice notice = login::ClosedYearNotice();
        ShowMessage(notice.title, notice.text, 0, 2);
        return;
    }
    AdministratorWindow(main, rights::MayMaintain(rights::Module::Employees), hooks().batchUpdates);
}

void Report(frmMain& main, const QString& item) {
    Suspension suspended(main);
    const ReportDecision d = DecideReport(item);
    if (d.refusal) {
        ShowMessage(d.refusal->title, d.refusal->text, 0, 2);
        return;
    }
    // Set only once the report is allowed: a refused item leaves the earlier command in place.
    gsReportCommand = d.presets.command;
    // No hourglass here: the pickers and the finished report wait on the
    // user; the report window shows its own while it works.
    if (hooks().reports) hooks().reports(main, d.presets);
}

void Schedule(frmMain& main, const QString& item) {
    Suspension suspended(main);
    const ScheduleDecision d = DecideSchedule(item);
    if (d.refusal) {
        ShowMessage(d.refusal->title, d.refusal->text, 0, 2);
        return;
    }
    gsScheduleType = d.presets.scope;
    // Empties the global on every way out, an exception included. Locals are destroyed in reverse
    // order, so the hourglass goes first, then the schedule type, and the suspension last.
    struct Clear {
        ~Clear() { gsScheduleType.clear(); }
    } clear;
    WaitCursor wait;
    if (hooks().schedules) hooks().schedules(main, d.presets);
}

void WeeklyVariance(frmMain& main) {
    Suspension suspended(main);
    if (!rights::IsAdministrator()) {
        ShowAdministratorOnly();
        return;
    }
    // True is -1 and false is 0 in these globals. The flag is up only while the fluctuation
    // report's hook runs; the guard below lowers it even if the hook throws.
    gblnWeeklyVariance = -1;
    struct Clear {
        ~Clear() { gblnWeeklyVariance = 0; }
    } clear;
    run(hooks().fluctuationReport, main);
}

// Shows a message and needs no hook, so its item is absent from WindowHooks and ItemHasWindow
// answers true for it.
void DatabaseLocation() {
    if (!rights::IsAdministrator()) {
        ShowAdministratorOnly();
        return;
    }
    ShowMessage(Tr("DATABASE PATH:", "LOCALISATION DE LA BANQUE DE DONNÉES:"),
                Tr("The database currently used by TALLYRA is located in the following folder:",
                   "La banque de données exploitée par TALLYRA se trouve présentement dans le répertoire suivant:") +
                    QStringLiteral("\r\n\r\n") + gsDatabasePath,
                0, 2);
}

// No right is asked here; the timer work is held until the sending is over.
void ContactUs(frmMain& main) {
    Suspension suspended(main);
    mail::Sending sending(QStringLiteral("frmMain"));
    sending.Send({settings().supportAddress, Tr("Assistance needed for TALLYRA", "Besoin d'assistance pour TALLYRA"),
                  QString(), QString()},
                 true);
}

using Handler = std::function<void(frmMain&)>;

// Built once, at the first call, but each entry asks its rights and reads hooks() only when it
// runs. A right or hook that changes later is therefore seen without rebuilding the table.
const QHash<QString, Handler>& Handlers() {
    using rights::Module;
    static const QHash<QString, Handler> handlers = {
        {"mnuFileOrganizations",
         [](frmMain& m) { Maintenance(m, rights::MayMaintain(Module::Organizations), hooks().organizations); }},
        {"mnuFileDepartments",
         [](frmMain& m) { Maintenance(m, rights::MayMaintain(Module::Departments), hooks().departments); }},
        {"mnuFileGroups", [](frmMain& m) { Maintenance(m, rights::MayMaintain(Module::Groups), hooks().groups); }},
        // The window waits on the user: no hourglass over it.
        {"mnuFileEmployees",
         [](frmMain& m) { Maintenance(m, rights::MayMaintain(Module::Employees), hooks().employees); }},
        {"mnuFileCategories",
         [](frmMain& m) {
             // The reload is reached only when the right was granted. Capturing `m` by reference
             // is sound because Maintenance calls the lambda before it returns.
             Maintenance(m, rights::MayMaintain(Module::Categories), hooks().categories, [&m] { ReloadCategories(m); });
         }},
        {"mnuFileEntitlements",
         [](frmMain& m) { Maintenance(m, rights::MayMaintain(Module::Entitlements), hooks().entitlements); }},
        {"mnuFileHolidays",
         [](frmMain& m) {
             // Written out instead of using AdministratorWindow because a reload must follow the
             // window under the same suspension. ReloadHolidays does nothing unless
             // mblnReloadHolidays is up.
             Suspension suspended(m);
             if (!rights::IsAdministrator()) return ShowAdministratorOnly();
             if (!rights::YearOpen()) return ShowProfileRefusal();
             run(hooks().holidays, m);
             ReloadHolidays(m);
         }},
        {"mnuFileNewDatabase", [](frmMain& m) { m.mnuFileNewDatabase_Click(); }},
        {"mnuFileDatabaseLocation", [](frmMain&) { DatabaseLocation(); }},
        {"mnuFilePrintCalendar", [](frmMain& m) { run(hooks().printCalendar, m); }},
        {"mnuFilePrintRequest", [](frmMain& m) { run(hooks().printRequest, m); }},
        {"mnuFileExit", [](frmMain& m) { m.cmdQuit_Click(); }},
        {"mnuReportsFluctuation", WeeklyVariance},
        {"mnuSpecialUpdateAdminInfo", [](frmMain& m) { AdministratorWindow(m, true, hooks().updateAdminInfo); }},
        {"mnuSpecialFiscalYearCreate",
         [](frmMain& m) { AdministratorWindow(m, rights::YearOpen(), hooks().fiscalYearWizard); }},
        {"mnuSpecialFiscalYearClose", [](frmMain& m) { AdministratorWindow(m, true, hooks().fiscalYearClose); }},
        {"mnuSpecialFiscalYearArchive", [](frmMain&) {}},
        {"mnuSpecialFiscalYearRename", [](frmMain& m) { AdministratorWindow(m, true, hooks().renameFiscalYear); }},
        {"mnuSpecialImportEmployee",
         [](frmMain& m) {
             AdministratorWindow(m, rights::MayMaintain(Module::Employees), hooks().importEmployee);
         }},
        {"mnuSpecialExportEmployee",
         [](frmMain& m) {
             // The same two questions in the same order as AdministratorWindow, but without a
             // Suspension.
             if (!rights::IsAdministrator()) return ShowAdministratorOnly();
             if (!rights::MayMaintain(Module::Employees)) return ShowProfileRefusal();
             run(hooks().exportEmployee, m);
         }},
        {"mnuSpecialBatchUpdates", BatchUpdates},
        {"mnuSpecialSwitchLanguage", [](frmMain& m) { m.mnuSpecialSwitchLanguage_Click(); }},
        {"mnuSpecialChangePassword",
         [](frmMain& m) {
             // No right is asked for this item; only the timer work is held around the window.
             Suspension suspended(m);
             run(hooks().changePassword, m);
         }},
        {"mnuSpecialSpecifyMailerProgram",
         [](frmMain& m) {
             Suspension suspended(m);
             run(hooks().specifyMailerComponent, m);
         }},
        {"mnuSpecialDisplayApproved", [](frmMain& m) { run(hooks().displayApproved, m); }},
        {"mnuSpecialDisplayPending", [](frmMain& m) { run(hooks().displayPending, m); }},
        {"mnuHelpAbout", [](frmMain& m) { run(hooks().about, m); }},
        {"mnuHelpContactUs", ContactUs},
    };
    return handlers;
}

// The hook each item's window stands on; items not listed need none.
const QHash<QString, std::function<bool(const Hooks&)>>& WindowHooks() {
    // Makes a test from a pointer to a member of Hooks: step(&Hooks::groups) gives a function that
    // answers bool(h.groups) for the Hooks it is handed. The table can so be static while its
    // answers follow the hooks as they are now.
    auto step = [](Step Hooks::*hook) { return [hook](const Hooks& h) { return bool(h.*hook); }; };
    static const QHash<QString, std::function<bool(const Hooks&)>> table = {
        {"mnuFileOrganizations", step(&Hooks::organizations)},
        {"mnuFileDepartments", step(&Hooks::departments)},
        {"mnuFileGroups", step(&Hooks::groups)},
        {"mnuFileEmployees", step(&Hooks::employees)},
        {"mnuFileCategories", step(&Hooks::categories)},
        {"mnuFileEntitlements", step(&Hooks::entitlements)},
        {"mnuFileHolidays", step(&Hooks::holidays)},
        {"mnuFilePrintCalendar", step(&Hooks::printCalendar)},
        {"mnuFilePrintRequest", step(&Hooks::printRequest)},
        {"mnuReportsFluctuation", step(&Hooks::fluctuationReport)},
        {"mnuSpecialUpdateAdminInfo", step(&Hooks::updateAdminInfo)},
        {"mnuSpecialFiscalYearCreate", step(&Hooks::fiscalYearWizard)},
        {"mnuSpecialFiscalYearClose", step(&Hooks::fiscalYearClose)},
        // Archiving has no window at all.
        {"mnuSpecialFiscalYearArchive", [](const Hooks&) { return false; }},
        {"mnuSpecialFiscalYearRename", step(&Hooks::renameFiscalYear)},
        {"mnuSpecialImportEmployee", step(&Hooks::importEmployee)},
        {"mnuSpecialExportEmployee", step(&Hooks::exportEmployee)},
        {"mnuSpecialBatchUpdates", step(&Hooks::batchUpdates)},
        {"mnuSpecialChangePassword", step(&Hooks::changePassword)},
        {"mnuSpecialSpecifyMailerProgram", step(&Hooks::specifyMailerComponent)},
        {"mnuSpecialDisplayApproved", step(&Hooks::displayApproved)},
        {"mnuSpecialDisplayPending", step(&Hooks::displayPending)},
        {"mnuHelpAbout", step(&Hooks::about)},
    };
    return table;
}

} // namespace

// A report item needs both the reports hook and a method for its command, while schedules and help
// pages each share a single hook.
bool ItemHasWindow(const QString& name) {
    const Hooks& h = hooks();
    if (IsReportScopeItem(name)) return bool(h.reports) && ReportItemHasMethod(name);
    if (IsScheduleItem(name)) return bool(h.schedules);
    if (!HelpPageOf(name).isEmpty()) return bool(h.webAccess);
    const auto it = WindowHooks().find(name);
    // A name not listed counts as needing no window: mnuFileExit gives true, while
    // mnuSpecialFiscalYearArchive is listed with a test that gives false.
    return it == WindowHooks().end() || it.value()(h);
}

// The first kind that matches wins, and a name that matches none does nothing.
void RunMenuCommand(frmMain& main, const QString& name) {
    if (const QString file = ReportFileName(name); !file.isEmpty()) {
        // A family item only notes its file name. Report() does not set it, so the family's
        // submenu has to open before one of its scope items is chosen.
        gsReportFileName = file;
    } else if (IsReportScopeItem(name)) {
        Report(main, name);
    } else if (IsScheduleItem(name)) {
        Schedule(main, name);
    } else if (const QString page = HelpPageOf(name); !page.isEmpty()) {
        // ShowHelpPage takes its own Suspension, so none is taken here.
        main.ShowHelpPage(page);
    } else if (const auto it = Handlers().find(name); it != Handlers().end()) {
        it.value()(main);
    }
}

} // namespace mainwin

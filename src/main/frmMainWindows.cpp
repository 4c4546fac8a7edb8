// The windows of other areas wired to the main window. An area whose window
// lands adds its line here.
#include "attendance/CalendarTools.h"
#include "main/CalendarCommands.h"
#include "main/MainWindowHooks.h"
#include "main/frmMain.h"
#include "main/PrintCommands.h"
#include "main/frmSelectEmployee.h"
#include "main/MenuCommands.h"
#include "fiscal/CloseCommand.h"
#include "fiscal/FiscalYearCreation.h"
#include "fiscal/frmFiscalYearWizard.h"
#include "fiscal/frmRenameFiscalYear.h"
#include "reports/frmReports.h"
#include "reports/frmFluctuationReport.h"

#include "attendance/RequestHooks.h"
#include "employees/ExportCommand.h"
#include "employees/frmEmployeeImportWizard.h"
#include "employees/frmEmployees.h"
#include "employees/frmBatchEmployeeUpdates.h"
#include "startup/UserLogin.h"
#include "mail/MailerSetup.h"
#include "schedules/frmConnect.h"
#include "schedules/frmSchedules.h"
#include "startup/frmChangePassword.h"
#include "structure/frmCategories.h"
#include "structure/frmEntitlements.h"
#include "structure/frmHolidays.h"
#include "startup/frmUpdateAdminInfo.h"
#include "structure/StructureWindows.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "ui/frmAbout.h"
#include "ui/frmWebAccess.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

namespace mainwin {

namespace {

// Shows a dialog of the kind that has a Load procedure.
template <class Dialog>
void showLoaded(frmMain& main) {
    // The dialog lives on the stack and is gone when the call returns; Load runs before it is
    // shown, and the answer is dropped.
    Dialog dialog(&main);
    dialog.Load();
    ui::prompter().showModal(dialog);
}

// The selector in its employee-to-edit mode, for the employee window.
qint32 ChooseEmployeeToEdit(QWidget* parent) {
    // The mode is a static member shared by all selectors, so it is raised before this one is
    // built and lowered straight after it closes. Left up, it would also apply to the selector
    // that ExportEmployee opens.
    frmSelectEmployee::mblnModifyingEmployeeRecord = true;
    frmSelectEmployee selector(parent);
    selector.Load();
    const int answer = ui::prompter().showModal(selector);
    frmSelectEmployee::mblnModifyingEmployeeRecord = false;
    // Zero stands for no choice when the selector is cancelled.
    return answer == QDialog::Accepted ? selector.mlChosenEmployee : 0;
}

// For dialogs without a Load procedure; otherwise the same as showLoaded.
template <class Dialog>
void showPlain(frmMain& main) {
    Dialog dialog(&main);
    ui::prompter().showModal(dialog);
}

// A completed creation enables the next-year button, which then leads to
// the new year.
void ShowFiscalYearWizard(frmMain& main) {
    // A guarded pointer, which turns null if the button is destroyed while the callback is still
    // registered.
    QPointer<QPushButton> next = main.cmdNextYear;
    fiscal::setNextYearButtonEnabler([next] {
        if (next) next->setEnabled(true);
    });
    // The enabler is registered outside this function, so it is replaced by an empty one on every
    // way out, including an exception.
    struct Unregister {
        ~Unregister() { fiscal::setNextYearButtonEnabler({}); }
    } unregister;
    fiscal::ShowFiscalYearWizard(&main);
}

// The close command with what it needs of the main window.
void CloseFiscalYear(frmMain& main) {
    // The callbacks below capture main by reference, so links must not be used after the window is
    // gone; here it ends with the call.
    fiscal::CloseCommandLinks links(main, main.mlScheduledClosingDate, main.mblnSuspendTimer);
    links.closingDateDialog = [&main](qint32 firstDay, const QString& name) {
        fiscal::ShowClosingDateDialog(&main, firstDay, name, main.mlScheduledClosingDate);
    };
    links.closingNotice = [&main](qint32 date, const QString& name) {
        // The notice is optional: if none is registered, nothing is shown. The closing wizard
        // below is handled alike.
        if (const auto& notice = fiscal::closingWindows().closingNotice)
            notice(&main, date, name, main.mlScheduledClosingDate);
    };
    links.closingWizard = [&main](const QString& name, qint16 year, qint32 endDate) {
        if (const auto& wizard = fiscal::closingWindows().closingWizard) wizard(&main, name, year, endDate);
    };
    links.announced = [&main] { main.setClosingReminderDone(); };
    // A closed displayed year offers no record tool from now on.
    links.wizardReturned = [&main](qint16 year) {
        // Rights are applied again only if ReadDisplayedYearState returns true;
        // ActivateAllowedControls then tests whether the year is open and hides the record tools
        // if it is not.
        if (fiscal::ReadDisplayedYearState(main, year)) main.ActivateAllowedControls();
    };
    fiscal::CloseFiscalYearCommand(links);
}

// The export command with the selector in its export mode and what it
// needs of the main window.
void ExportEmployee(frmMain& main) {
    employees::ExportCommandLinks links(main, main.mlEmployeeToExport, main.msEmployeeToExport, main.mblnSuspendTimer);
    links.selectEmployee = [&main] {
        frmSelectEmployee selector(&main);
        selector.Load();
        // Cancelling returns before the assignments, so the number and name of the employee keep
        // the values they had.
        if (ui::prompter().showModal(selector) != QDialog::Accepted) return;
        main.mlEmployeeToExport = selector.mlChosenEmployee;
        main.msEmployeeToExport = selector.msChosenEmployee;
    };
    links.deactivateAllControls = [&main] { main.DeactivateAllControls(); };
    links.activateAllowedControls = [&main] { main.ActivateAllowedControls(); };
    // The command reports only which kind of refusal applies; the message itself is chosen here.
    links.refused = [](bool notAdministrator) {
        if (notAdministrator) ShowAdministratorOnly();
        else ShowProfileRefusal();
    };
    employees::ExportEmployeeCommand(links);
}

void RestartDetached() {
    // The first argument is the program's own name, which startDetached gets separately, so mid(1)
    // drops it: {app, x} is passed on as {x}. This only starts the new process and does not end
    // the current one.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
}

// The batch updates window, with the main window's refusals.
void ShowBatchUpdates(frmMain& main) {
    // Administrator and employee right are settled first; any other refusal is put down to a
    // closed year.
    employees::ShowBatchUpdatesWindow(&main, [](batch::Refusal refusal) {
        if (refusal == batch::Refusal::NotAdministrator) return ShowAdministratorOnly();
        if (refusal == batch::Refusal::NoEmployeesRight) return ShowProfileRefusal();
        // Closed at another workstation: this one still shows it open.
        const login::Notice notice = login::ClosedYearNotice();
        // Without a notice title there is nothing particular to tell, so the general profile
        // refusal is shown instead.
        if (notice.title.isEmpty()) return ShowProfileRefusal();
        modCommon::ShowMessage(notice.title, notice.text, 0, 2);
    });
}

// Connects each menu item, tool and timer step to the window or command that serves it. Members
// not assigned here keep their default; timAbsence_Timer runs its steps through runStep, which
// passes over empty ones.
Hooks builtWindows() {
    Hooks h;
    h.changePassword = showLoaded<frmChangePassword>;
    h.organizations = [](frmMain& main) { structure::ShowOrganizationsWindow(&main); };
    h.departments = [](frmMain& main) { structure::ShowDepartmentsWindow(&main); };
    h.groups = [](frmMain& main) { structure::ShowGroupsWindow(&main); };
    h.employees = [](frmMain& main) {
        bool reloadCalendar = false;
        employees::ShowEmployeesWindow(&main, &reloadCalendar);
        // The window's flag is only ever raised here, so a reload still waiting from before is not
        // lost. Categories and holidays below follow the same rule.
        if (reloadCalendar) main.mblnReloadCalendar = true;
    };
    h.categories = [](frmMain& main) {
        if (ShowCategoriesWindow(&main)) main.mblnReloadCategories = true;
    };
    h.entitlements = [](frmMain& main) { ShowEntitlementsWindow(&main); };
    h.holidays = [](frmMain& main) {
        if (ShowHolidaysWindow(&main)) main.mblnReloadHolidays = true;
    };
    h.updateAdminInfo = showLoaded<frmUpdateAdminInfo>;
    h.connectServer = showPlain<frmConnect>;
    h.webAccess = showPlain<frmWebAccess>;
    h.about = showPlain<frmAbout>;
    h.restart = RestartDetached;
    h.reports = [](frmMain& main, const ReportPresets& p) {
        reports::ShowReportsWindow(&main, p.organization, p.department, p.group, p.employee);
    };
    h.schedules = [](frmMain& main, const SchedulePresets& p) {
        schedules::ShowSchedulesWindow(&main, p.organization, p.department, p.group);
    };
    h.printCalendar = MainPrintCalendar;
    h.printRequest = MainPrintRequest;
    h.fiscalYearWizard = ShowFiscalYearWizard;
    h.fiscalYearClose = CloseFiscalYear;
    h.isFYClosingScheduled = [](frmMain& main) {
        // A false result makes the reminder pending again, so a later tick repeats the check. This
        // works because timAbsence_Timer marks it done before calling the step.
        if (!fiscal::IsFYClosingScheduled(main)) main.setClosingReminderPending();
    };
    h.exportEmployee = ExportEmployee;
    h.importEmployee = [](frmMain& main) {
        employees::ShowImportWizard(&main, [](bool notAdministrator) {
            if (notAdministrator) ShowAdministratorOnly();
            else ShowProfileRefusal();
        });
    };
    h.renameFiscalYear = [](frmMain& main) { fiscal::ShowRenameFiscalYear(&main, main.lblFiscalYear); };
    h.updateSelection = ChangeCalendarSelection;
    h.displayApproved = DisplayApprovedRecords;
    h.displayPending = DisplayPendingRequests;
    using attendance::Tool;
    // The seven record tools share ToolClicked and differ only in the number passed;
    // updateSelection has its own command.
    h.createSingle = [](frmMain& m) { ToolClicked(m, int(Tool::CreateSingle)); };
    h.createMultiple = [](frmMain& m) { ToolClicked(m, int(Tool::CreateMultiple)); };
    h.createConsecutive = [](frmMain& m) { ToolClicked(m, int(Tool::CreateConsecutive)); };
    h.modify = [](frmMain& m) { ToolClicked(m, int(Tool::Modify)); };
    h.remove = [](frmMain& m) { ToolClicked(m, int(Tool::Remove)); };
    h.submit = [](frmMain& m) { ToolClicked(m, int(Tool::Submit)); };
    h.approve = [](frmMain& m) { ToolClicked(m, int(Tool::Approve)); };
    // Stores the list on the window instead of showing it; the tick then asks the user and, on
    // agreement, runs the approval step.
    h.areThereRequestsToApprove = [](frmMain& main) { main.requestsToApprove() = attendance::AreThereRequestsToApprove(main); };
    h.approval = [](frmMain& main) { attendance::ShowApproval(&main); };
    h.wereRequestsApproved = [](frmMain& main) {
        // Works like the closing reminder: false leaves the report to be tried again on a later
        // tick.
        if (!attendance::WereRequestsApproved(main)) main.setStatusReportPending();
    };
    h.specifyMailerComponent = [](frmMain&) { mail::SpecifyMailerComponent(); };
    // Not part of h but a setting of the employees area, so building the hooks also changes state
    // outside the returned object, on each reset as well.
    employees::EmployeePicker() = ChooseEmployeeToEdit;
    h.batchUpdates = ShowBatchUpdates;
    h.fluctuationReport = [](frmMain& main) { reports::ShowFluctuationReport(&main); };
    return h;
}

Hooks& current() {
    // Built on the first call, not at program start, so the employee picker is not installed
    // before something asks for the hooks.
    static Hooks h = builtWindows();
    return h;
}

} // namespace

// Hands out the one shared object, so a step replaced through this reference is used from its next
// call on.
Hooks& hooks() { return current(); }

// Assigns into the existing object, so references already obtained from hooks() stay valid and see
// the restored steps; replacements made through them are lost.
void resetHooks() { current() = builtWindows(); }

} // namespace mainwin

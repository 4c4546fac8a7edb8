/*
 * Ties the main window to the calendar's dialogs and tools. ChangeCalendarSelection takes a new
 * employee from the selector and rebuilds the grid, while the display commands switch it between
 * records and requests. InstallCalendarTools wraps the window's flags and actions in a ToolHost,
 * through which the tools reach it, and sends cell clicks to them. It must have run before
 * ToolClicked, which uses main.tools unchecked. A change that needs a redraw is noted in
 * mblnReloadCalendar.
 */
#include "main/CalendarCommands.h"

#include "attendance/CalendarTools.h"
#include "attendance/frmAttendance.h"
#include "attendance/frmSelectAttendanceRecord.h"
#include "attendance/frmSelectDates.h"
#include "main/MainWindowHooks.h"
#include "ui/FlexGrid.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include "core/modCommon.h"
#include "main/MainCalendar.h"
#include "main/MenuCommands.h"
#include "main/frmMain.h"
#include "main/frmSelectEmployee.h"
#include "ui/Prompter.h"

#include <QAction>
#include <QLabel>

using namespace modCommon;

namespace mainwin {

void ChangeCalendarSelection(frmMain& main) {
    // Lasts to the end of the function, so it spans the rebuild as well as the dialog.
    Suspension suspended(main);
    {
        // A static flag, not a member of this selector: raised before construction and lowered
        // right after the dialog, or the next selector would still find it set.
        frmSelectEmployee::mblnSelectingEmployeeRecord = true;
        frmSelectEmployee selector(&main);
        selector.Load();
        const int answer = ui::prompter().showModal(selector);
        frmSelectEmployee::mblnSelectingEmployeeRecord = false;
        if (answer == QDialog::Accepted && selector.mblnReloadCalendar) {
            main.mblnReloadCalendar = true;
            main.msEmployee = selector.msChosenEmployee;
            main.lblCurrentSelection_DISPLAY->setText(selector.msSelectionCaption);
        }
    }
    // Tests the window's flag, not the answer: a reload already asked for before this call is
    // carried out even when the dialog is cancelled.
    if (!main.mblnReloadCalendar) return;
    if (glEmployee > 0) main.LoadEmployeeInfo_ACCESS();
    main.CoveredRebuild([&main] {
        main.LoadCategories();
        main.RecalculateTimeBank();
        main.LoadDates();
        main.ResizeScreen();
    });
    // Lowered only after the rebuild has returned, so an exception on the way leaves the request
    // standing.
    main.mblnReloadCalendar = false;
    main.ActivateAllowedControls();
}

namespace {

// The view being shown has its own menu item disabled and the other enabled. An item that menuItem
// does not find is passed over.
void showMode(frmMain& main, bool records) {
    if (QAction* a = main.menuItem(QStringLiteral("mnuSpecialDisplayApproved"))) a->setEnabled(!records);
    if (QAction* a = main.menuItem(QStringLiteral("mnuSpecialDisplayPending"))) a->setEnabled(records);
    main.calendar->ShowRecordsOrRequests(records);
    main.ActivateAllowedControls();
}

}  // namespace

void DisplayApprovedRecords(frmMain& main) { showMode(main, true); }
void DisplayPendingRequests(frmMain& main) { showMode(main, false); }

void InstallCalendarTools(frmMain& main) {
    using attendance::ToolHost;
    ToolHost h;
    // These are addresses, not copies, so the window and the tools see each other's changes at
    // once. The window must outlive the tools.
    h.suspendTimer = &main.mblnSuspendTimer;
    h.exitSub = &main.mblnExitSub;
    h.reloadCalendar = &main.mblnReloadCalendar;
    h.singleDateMode = &main.mblnSingleDateMode;
    h.multipleDatesMode = &main.mblnMultipleDatesMode;
    h.promptFollowsMouse = &main.mblnInstructionsActive;
    // The functions look the value up at each call; a copy taken here would go stale with the next
    // selection.
    h.shownEmployee = [&main] { return main.msEmployee; };
    h.selectionCaption = [&main] { return main.lblCurrentSelection_DISPLAY->text(); };
    h.yearTotal = [&main] { return main.calendar->mdblYearTotal; };
    h.deactivateAllControls = [&main] { main.DeactivateAllControls(); };
    h.activateAllowedControls = [&main] { main.ActivateAllowedControls(); };
    h.showPrompt = [&main](const QString& prompt) { main.txtSelect->setPlainText(prompt); };
    h.hidePrompt = [&main] {
        main.txtSelect->hide();
        main.unsetCursor();
    };
    h.promptVisible = [&main] { return main.txtSelect->isVisible(); };
    h.covered = [&main](const std::function<void()>& work) { main.CoveredRebuild(work); };
    h.rebuildCalendar = [&main] {
        main.RecalculateTimeBank();
        main.LoadDates();
        main.ResizeScreen();
    };
    h.displayPending = [&main] { DisplayPendingRequests(main); };
    h.attendanceDialog = [&main] {
        frmAttendance::Members& m = frmAttendance::members();
        // In submit mode the employee already in the dialog's members is left alone.
        if (gblnSubmitMode != -1) m.msEmployee = main.msEmployee;
        // Outside modify mode the id is 0, so a record selected earlier is not carried into the
        // dialog.
        m.mlRecordID = gblnModifyMode == -1 ? main.tools->mlSelectedRecord : 0;
        m.mblnIgnoreConflictingRecords = main.tools->mblnIgnoreConflictingRecords ? -1 : 0;
        AttendanceOpener opener;
        opener.showSelection = [&main](const QString& name) {
            main.msEmployee = name;
            main.lblCurrentSelection_DISPLAY->setText(name);
        };
        opener.reloadCalendar = [&main] { main.mblnReloadCalendar = true; };
        opener.showCategory = [&main](const QString& text) {
            // setCurrentText emits the combo's change signals before it returns, so the flag is up
            // for exactly that call.
            main.mblnExitSub = true;
            main.cboCategories->setCurrentText(text);
            main.mblnExitSub = false;
        };
        // Has to be read before the dialog opens, which may change glCategory; the check
        // afterwards needs the old value.
        const qint32 categoryBefore = glCategory;
        frmAttendance::Open(opener, &main);
        // Saved or not, the combo names the category the grid is drawn with.
        if (main.calendar->FilterFollowsCategory(categoryBefore)) main.mblnReloadCalendar = true;
    };
    h.approvalWindow = [&main] {
        // The approval hook may be unset, and then the call does nothing.
        if (hooks().approval) hooks().approval(main);
    };
    h.consecutiveDays = [&main] {
        frmSelectDates dates(&main);
        dates.Load();
        ui::prompter().showModal(dates);
    };
    h.pickRecord = [&main](const std::vector<attendance::DayRecord>& records) {
        frmSelectAttendanceRecord picker(records, &main);
        // Only OK chooses: any other way out is a cancel.
        return ui::prompter().showModal(picker) == QDialog::Accepted ? picker.mlSelectedRecord : 0;
    };
    h.withDatabase = [&main](const std::function<void(dao::Database)>& work) {
        main.ConnectToDatabase();
        // The destructor disconnects even when the work throws. It is set up after
        // ConnectToDatabase, so a connection that failed by exception is not closed.
        struct Disconnect {
            frmMain& m;
            ~Disconnect() { DisconnectPassingOver(m); }
        } disconnect{main};
        work(main.datAbsence.database());
    };
    h.categoryText = [&main] { return main.cboCategories->currentText(); };
    main.tools = new attendance::CalendarTools(*main.calendar->flxCalendar, *main.calendar->flxStoreDates, h);
    // The tools get each cell click first; the calendar's own handling runs only when
    // CalendarClick returns false.
    QObject::connect(main.calendar->flxCalendar, &ui::GridWidget::cellClicked, &main, [&main](int row, int col) {
        if (!main.tools->CalendarClick(row, col)) main.calendar->flxCalendar_ClickOutsideTools(row, col);
    });
}

void ToolClicked(frmMain& main, int tool) {
    // Chosen before the first tick: a tool that waits for a day keeps the
    // timer suspended, so the calendar it waits on is drawn now; the
    // Modify and Remove tools read the year's total it counts.
    main.DrawCalendarOnce();
    // With no tool under way the click starts one. While a tool is waiting, any tool button, the
    // same or another, arrives as SecondClick with its own number.
    const auto t = attendance::Tool(tool);
    if (main.tools->state() == attendance::ToolState::Idle) main.tools->FirstClick(t);
    else main.tools->SecondClick(t);
}

}  // namespace mainwin

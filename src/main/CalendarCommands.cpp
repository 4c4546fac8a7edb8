#include "main/CalendarCommands.h"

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
    Suspension suspended(main);
    {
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
    if (!main.mblnReloadCalendar) return;
    if (glEmployee > 0) main.LoadEmployeeInfo_ACCESS();
    main.CoveredRebuild([&main] {
        main.LoadCategories();
        main.RecalculateTimeBank();
        main.LoadDates();
        main.ResizeScreen();
    });
    main.mblnReloadCalendar = false;
    main.ActivateAllowedControls();
}

namespace {

void showMode(frmMain& main, bool records) {
    if (QAction* a = main.menuItem(QStringLiteral("mnuSpecialDisplayApproved"))) a->setEnabled(!records);
    if (QAction* a = main.menuItem(QStringLiteral("mnuSpecialDisplayPending"))) a->setEnabled(records);
    main.calendar->ShowRecordsOrRequests(records);
    main.ActivateAllowedControls();
}

}  // namespace

void DisplayApprovedRecords(frmMain& main) { showMode(main, true); }
void DisplayPendingRequests(frmMain& main) { showMode(main, false); }

}  // namespace mainwin

#pragma once
// The main window's commands that change what the calendar shows: another
// selection (employee or unit) and the display of records or of pending
// requests.
class frmMain;

namespace mainwin {

// The selection tool: the employee selector in its calendar mode, then the
// calendar, filter and balance rebuilt for the new selection.
void ChangeCalendarSelection(frmMain& main);
// The two display modes of the Special menu.
void DisplayApprovedRecords(frmMain& main);
void DisplayPendingRequests(frmMain& main);

}  // namespace mainwin

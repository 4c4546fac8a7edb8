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

// Makes the calendar tools of the window and sends calendar clicks to them
// (or, with no tool armed, to the current-day move).
void InstallCalendarTools(frmMain& main);
// A click on a tool's picture: its first click when no tool is armed, else
// the armed tool's second click.
void ToolClicked(frmMain& main, int tool);

}  // namespace mainwin

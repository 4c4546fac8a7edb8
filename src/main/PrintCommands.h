#pragma once
// The File menu's two printed documents of the main window.
class frmMain;

void MainPrintCalendar(frmMain& main);
void MainPrintRequest(frmMain& main);

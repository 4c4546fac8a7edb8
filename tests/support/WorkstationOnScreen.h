#pragma once
// A workstation on a real X screen, in a child process: the program state
// the start-up leaves before its last step (the program folder, the main
// database on either engine, the fiscal year and the user that the
// TALLYRA_SCREEN_* variables name), then that step, which loads the main
// window as the user meets it.
#include "main/frmMain.h"

#include <QProcessEnvironment>
#include <QString>

class XvfbScreen;

QString ScreenVariable(const char* name);
// The environment of a workstation child on `screen`: its program folder,
// the server database (empty on the file engine), the year and the user.
QProcessEnvironment WorkstationEnvironment(const XvfbScreen& screen, const QString& folder,
                                          const QString& serverDatabase, qint16 year, qint32 user);
// The main window shown and exposed, its timers stopped; null when it did
// not come. The caller has set the prompter.
frmMain* LoadMainWindowOnScreen(const QString& login, qint32 yearStart, qint32 yearEnd);
// Closes the workstation's database and its main window.
void CloseWorkstationOnScreen(frmMain* main);
// "<control> seen" when the control is shown whole inside `window` and not
// hidden under another control, else "<control> hidden".
QString SightOf(QWidget& window, QWidget* control);

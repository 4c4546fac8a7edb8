#pragma once
// What the core needs of the main window before it exists: whether its
// timer work is suspended. The main window registers itself here.
#include <functional>

// The main window's mblnSuspendTimer; false while no main window exists.
bool MainWindowSuspended();
void setMainWindowSuspendedSource(std::function<bool()> source);

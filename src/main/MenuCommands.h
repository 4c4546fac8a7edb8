#pragma once
// The handlers of the main window's menu items: each checks the user's
// rights again, suspends the main window's timer work around the window it
// shows, and reloads what that window changed.
#include <QString>

class frmMain;

namespace mainwin {

// Runs the item named `name` (a family item when its submenu opens).
void RunMenuCommand(frmMain& main, const QString& name);

// False for an item whose window is not wired in this run (its hook is
// empty): such an item stays disabled whatever the rights say, since
// choosing it would show nothing. Items that need no window are true.
bool ItemHasWindow(const QString& name);

// Sets the main window's suspension flag for its lifetime.
class Suspension {
public:
    explicit Suspension(frmMain& main);
    ~Suspension();
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

private:
    frmMain& main_;
};

// The refusal for an item reserved to the administrator.
void ShowAdministratorOnly();
// The refusal for an item the user's profile does not allow.
void ShowProfileRefusal();

} // namespace mainwin

#pragma once
// The windows and procedures of other areas that the main window's menus,
// tools and timer run. Each is wired here once, by the area that builds it
// (one line in frmMainWindows.cpp); an empty hook means "not built yet" and
// its menu item or step does nothing. Tests replace hooks to stand for a
// window.
#include <QString>
#include <functional>

class frmMain;

namespace mainwin {

// What a report scope item hands to the report window (0 = ask the user).
struct ReportPresets {
    QString command;
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    qint32 employee = 0;
};

// What a schedule item hands to the schedule window (0 = ask the user).
struct SchedulePresets {
    QString scope;
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
};

struct Hooks {
    using Step = std::function<void(frmMain&)>;

    // Windows shown modally by the File and Special menus.
    Step organizations, departments, groups, employees, categories, entitlements, holidays;
    Step updateAdminInfo, fiscalYearWizard, fiscalYearClose, renameFiscalYear;
    Step importEmployee, exportEmployee, batchUpdates, changePassword;
    Step printCalendar, printRequest;
    Step displayApproved, displayPending;
    // The server settings dialog of "Use another database".
    Step connectServer;
    // Reports and schedules.
    std::function<void(frmMain&, const ReportPresets&)> reports;
    std::function<void(frmMain&, const SchedulePresets&)> schedules;
    Step fluctuationReport;
    // Calendar tools (images of the tool box and the selection bar).
    Step createSingle, createMultiple, createConsecutive, modify, remove, submit, approve, updateSelection;
    // Steps of the polling tick that belong to the mail and request areas.
    Step downloadRedemption, upgradeMailerDLL, specifyMailerComponent;
    Step wereRequestsApproved, isFYClosingScheduled;
    // Fills frmMain::requestsToApprove() (empty when none), the requests it
    // lists marked notified.
    Step areThereRequestsToApprove;
    Step approval;
    // The page viewer and the About box.
    Step webAccess, about;
    // Restarts the program on the stored location; the default starts the
    // program again detached, without a shell.
    std::function<void()> restart;
};

// The hooks of this run, filled with the windows built so far.
Hooks& hooks();
// Puts the built windows back (tests).
void resetHooks();

} // namespace mainwin

#pragma once
// The Special menu's close command: finds the year due for closing, and
// either announces a closing date to the users (the closing date dialog,
// the notice of the targeted e-mail window, the date stored with the year)
// or opens the closing wizard on it. Also the reminder of an announced
// closing that the main window's timer runs once per run.
//
// The main window reaches these through its hooks; what they need of it
// (its connection, its reply member and suspension flag, the windows they
// open) comes in CloseCommandLinks, so tests drive every decision through
// the prompter.
#include <QString>
#include <functional>

class DataWindow;
class QWidget;

namespace fiscal {

struct CloseCommandLinks {
    CloseCommandLinks(DataWindow& window, qint32& reply, bool& suspend)
        : main(window), scheduledClosingDate(reply), suspendTimer(suspend) {}

    DataWindow& main;              // the main window's connection pair
    qint32& scheduledClosingDate;  // frmMain.mlScheduledClosingDate
    bool& suspendTimer;            // frmMain.mblnSuspendTimer
    // Shows frmGetFYClosingDate; its OK writes scheduledClosingDate.
    std::function<void(qint32 firstDay, const QString& yearName)> closingDateDialog;
    // Shows frmTargettedEMail in its closing-notice mode; it leaves
    // scheduledClosingDate in place, or writes 0 when the notice is dropped.
    std::function<void(qint32 closingDate, const QString& yearName)> closingNotice;
    // Shows frmCloseFiscalYear on the year.
    std::function<void(const QString& yearName, qint16 year, qint32 endDate)> closingWizard;
    // A closing was announced in this run.
    std::function<void()> announced;
    // The wizard returned: the year may be closed now.
    std::function<void(qint16 year)> wizardReturned;
};

enum class CloseCommandOutcome {
    Denied,          // not the administrator
    ReadFailed,      // the due year could not be read
    NothingDue,      // no open year has ended
    NoSuccessor,     // the displayed year's values show no successor
    DateCancelled,   // the closing date dialog was cancelled
    NoticeDropped,   // the targeted e-mail window dropped the notice
    Announced,       // the date is stored; the year stays open
    DateNotStored,   // the date could not be stored
    DateNotKnown,    // the date may have been stored: the answer was lost
    EarlyDeclined,   // No to closing before the announced date
    WizardShown,     // the closing wizard was shown
};

// frmMain.mnuSpecialFiscalYearClose.Click.
CloseCommandOutcome CloseFiscalYearCommand(const CloseCommandLinks& links);

// frmMain.IsFYClosingScheduled: the reminder of the open year whose closing
// was announced, the earliest date first. A failed read shows the error,
// except a database busy or out of reach: nothing is shown and the result
// is false, for the tick to try again.
bool IsFYClosingScheduled(DataWindow& main);

// After the closing wizard: when `year` is the displayed one, its ClosedDate
// is read again into glFiscalYearClosedDate; true when it changed (the
// caller then offers the tools of the year's new state).
bool ReadDisplayedYearState(DataWindow& main, qint16 year);

// The windows the close command opens, wired to the closing-notice mode of
// the targeted e-mail window and to the closing wizard; tests put their own
// in their place.
struct ClosingWindows {
    // frmTargettedEMail in closing-notice mode; it leaves 0 in `reply` when
    // the administrator declines to go on without notifying the users.
    std::function<void(QWidget* parent, qint32 closingDate, const QString& yearName, qint32& reply)> closingNotice;
    // frmCloseFiscalYear with msFiscalYear, miFiscalYear, mlFiscalYearEndDate.
    std::function<void(QWidget* parent, const QString& yearName, qint16 year, qint32 endDate)> closingWizard;
};
ClosingWindows& closingWindows();

// Shows frmGetFYClosingDate for the year; its OK writes `reply`.
void ShowClosingDateDialog(QWidget* parent, qint32 firstDay, const QString& yearName, qint32& reply);

} // namespace fiscal

#pragma once
// How a window that reads the employee list cache brings it up to date
// first: when the year's flag reads 1 it rebuilds the list, showing the
// notice in its progress box while the work runs (the employee window shows
// none), reconnecting once after a closed workspace when it has the
// reconnect-and-retry rule, and showing any failure with its number and
// description.
#include "core/EmployeesListCache.h"
#include "ui/DataWindow.h"

#include <optional>

class QWidget;

struct EmployeesListHost {
    DataWindow& window;
    // A text box or label shown with the notice during a rebuild; null for none.
    QWidget* txtProgress = nullptr;
    bool countActiveOnly = false;
    bool reconnectAndRetry = false;
    // The hourglass for the time of a rebuild (the employee window's list
    // button, in place of a notice).
    bool hourglass = false;
};

// Runs on the host's open connection. The rebuild's result (rebuilt false
// when the list was up to date), or nothing when it failed and the error
// was shown; the old list then stays, still marked stale.
std::optional<employeeslist::RebuildResult> RefreshEmployeesList(const EmployeesListHost& host, qint16 fiscalYear);

#pragma once
// The administrator's export command of the Special menu: the employee
// selector in its export mode, the confirmation, the save dialog, then the
// export itself (EmployeeExportRun.h) with the main window's controls
// disabled and its connection open, and the result. As it starts, it
// settles the pending files interrupted exports of this database left in
// the folder last used (SettlePendingExports), in one message.
//
// The main window reaches it through its hook; what the command needs of
// the window comes in ExportCommandLinks, so tests drive every path
// through the prompter and the real window.
#include <QString>
#include <functional>

class DataWindow;

namespace employees {

struct ExportCommandLinks {
    ExportCommandLinks(DataWindow& window, qint32& employee, QString& name, bool& suspend)
        : main(window), employeeToExport(employee), employeeName(name), suspendTimer(suspend) {}

    DataWindow& main;            // the main window's connection pair
    qint32& employeeToExport;    // frmMain.mlEmployeeToExport
    QString& employeeName;       // frmMain.msEmployeeToExport
    bool& suspendTimer;          // frmMain.mblnSuspendTimer
    // Shows frmSelectEmployee in its export mode; its Select writes the two
    // members above, its Close nothing.
    std::function<void()> selectEmployee;
    std::function<void()> deactivateAllControls;
    std::function<void()> activateAllowedControls;
    // The refusal when the user is no longer allowed: not the
    // administrator, or his profile or the year does not allow it.
    std::function<void(bool notAdministrator)> refused;
};

void ExportEmployeeCommand(const ExportCommandLinks& links);

struct SettledExports;
struct ExportRunResult;
// The message of an export that stopped at an earlier one to the same
// name (`name` the employee chosen, `file` the name): it now has the
// name, or is left when a file holds the name.
void ShowEarlierExport(const QString& name, const QString& file, const ExportRunResult& r);

// The one message that tells what settling the folder last used did: the
// files of this database finished and removed, and those of the former
// form left.
void ShowSettledExports(const SettledExports& settled);

// The file name a chosen path keeps: "" when the command ends there (no
// name, ".exp" alone, another extension or ".EXP"); a name without any
// extension gets ".exp", as the dialog's default extension does.
QString AcceptedExportFile(const QString& chosen);

} // namespace employees

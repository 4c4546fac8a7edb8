#pragma once
// Moving one employee of the displayed year to another organisation,
// department or group: his row, his live records dated after today and, on
// a change of department, the activity of his entitlements of the removable
// categories that the new department links. Everything, with the history
// copy of his row and the stale mark of the employee list, is one
// transaction: a failure leaves every row as it was.
#include "employees/TransferLists.h"

#include <QString>
#include <functional>

namespace transfer {

struct Location {
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    bool operator==(const Location&) const = default;
};

struct Move {
    qint32 employee = 0;
    // His units as the window read them when he was chosen: a row moved or
    // deactivated by another workstation since then is not overwritten.
    Location from;
    Location to;
    qint16 fiscalYear = 0;
    qint32 today = 0;
    QString user;  // who makes the move (ModifiedBy)
};

enum class Outcome {
    Moved,
    // His row no longer holds `from`, or he was deactivated meanwhile:
    // nothing was written.
    ChangedMeanwhile,
};

// Runs the whole move in one transaction on `db`. A failed statement rolls
// everything back and throws dao::DaoError.
Outcome TransferEmployee(dao::Database db, const Move& move);

// The statement that rewrites his row, for the error log.
QString EmployeeRowStatement();

// Tests make a step fail: the hook runs before each step ("Snapshot",
// "Employee", "Attendance", "Entitlements", "Stale") and may throw
// dao::DaoError.
using StepHook = std::function<void(const QString& step)>;
void setStepHook(StepHook hook);

} // namespace transfer

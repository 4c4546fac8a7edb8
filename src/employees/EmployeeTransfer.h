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
#include <optional>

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
    bool operator==(const Move&) const = default;
};

enum class Outcome {
    Moved,
    // His row no longer holds `from`, or he was deactivated meanwhile:
    // nothing was written.
    ChangedMeanwhile,
    // A unit of the destination was deactivated, or moved under another
    // parent, since the lists showed it: nothing was written.
    DestinationChanged,
};

// The destination unit found changed, with its name in the user's language.
struct ChangedUnit {
    enum class Kind { Organization, Department, Group } kind = Kind::Organization;
    QString name;
};

// The destination as it stands now, read in the caller's transaction: the
// first of its units that is no longer active in the year or no longer
// under the chosen parent, if any.
std::optional<ChangedUnit> ChangedDestination(dao::Database db, const Move& move);

// Runs the whole move in one transaction on `db`. A failed statement rolls
// everything back and throws dao::DaoError; a lost commit answer is read
// back and thrown as lostanswer::Settled.
// With DestinationChanged, `changed` receives the unit.
Outcome TransferEmployee(dao::Database db, const Move& move, ChangedUnit* changed = nullptr);

// The statement that rewrites his row, for the error log.
QString EmployeeRowStatement();

// Tests make a step fail: the hook runs before each step ("Snapshot",
// "Employee", "Attendance", "Entitlements", "Stale") and may throw
// dao::DaoError.
using StepHook = std::function<void(const QString& step)>;
void setStepHook(StepHook hook);

} // namespace transfer

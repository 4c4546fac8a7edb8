#pragma once
// Saving the changes made to an existing employee: his row of the displayed
// year as it stood goes to the history table, the edited columns are
// rewritten with the author and day of the change, a new hourly rate is
// carried into his attendance records from the chosen day, and the year's
// employee list is marked stale. All in one transaction: a failure or a
// refusal leaves every row as it was.
#include "core/LostAnswer.h"
#include "db/Dao.h"
#include "employees/ActiveApprovers.h"
#include "employees/EmployeeChecks.h"
#include "employees/EmployeeRecord.h"

#include <QString>
#include <functional>
#include <optional>

namespace employees {

struct Modification {
    // The window's values; RecordID names the row, ModifiedBy and
    // ModifiedDate carry the author and the day.
    EmployeeRecord record;
    qint16 fiscalYear = 0;  // the displayed year, whose list goes stale
    // An empty password box writes nothing: the stored digest stays, even
    // one the employee changed himself meanwhile.
    bool passwordTyped = false;
    // The day from which his attendance records take record.HourlyRate;
    // 0 leaves them alone.
    qint32 rateFromDay = 0;
    // His row as the window loaded it; the save compares it with the row as
    // stored (see ChangedSinceLoaded). None checks nothing.
    std::optional<EmployeeRecord> loaded;
    // The same-names check the window passed without a question, asked
    // again under the writers' lock; none once the user was asked.
    std::optional<NamesQuery> unaskedNames;
};

enum class ModifyOutcome {
    Modified,
    // The user may not change this employee (module, open year, modify
    // right over his units): nothing was written.
    NotAuthorized,
    // Deactivated by another workstation since he was loaded: nothing was
    // written.
    DeactivatedMeanwhile,
    // A password typed for another employee who holds a right the user
    // could not grant: nothing was written.
    PasswordBeyondGrant,
    // Saved by another workstation since he was loaded: nothing was
    // written, so that neither save is lost.
    ChangedMeanwhile,
    // A main or backup approver is no longer an active employee of the
    // year: nothing was written.
    ApproverInactive,
    // Another employee of the year holds the login name (given at another
    // workstation since the window checked it): nothing was written.
    LoginTaken,
    // An active employee of the same names is in his unit now, though none
    // was when the window checked: nothing was written.
    SameNamesFound,
};

struct ModifyResult {
    ModifyOutcome outcome = ModifyOutcome::Modified;
    qint32 deactivatedDate = 0;  // with DeactivatedMeanwhile
    QString deactivatedBy;
    InactiveApprover inactiveApprover;  // with ApproverInactive
};

// Whether the logged-in user may change the employee as his row stands now.
// Throws dao::DaoError (3021 when the row is gone).
ModifyResult CheckModifiable(dao::Database db, qint32 employee);

// The profile a modification writes: the flags the logged-in user may grant
// as edited, every other flag as the employee's row holds it now. Run inside
// the save's transaction, a right removed at another workstation since the
// window loaded him is not written back. Throws dao::DaoError (3021 when the
// row is gone).
Profile RightsAsWritten(dao::Database db, qint32 employee, const Profile& edited);

// Whether the logged-in user may set this employee's password: his own,
// or another's where he could grant every right she holds now.
bool MaySetPasswordOf(dao::Database db, qint32 employee);

// Whether his stored row differs from `loaded` in a column the window
// writes (the password only when one was typed; the rights the acting user
// may not grant are kept as stored, so never). Run inside the save's
// transaction, after the user's rights were read again.
bool ChangedSinceLoaded(dao::Database db, const EmployeeRecord& loaded, bool passwordTyped);

// A failed statement rolls everything back and throws dao::DaoError; a lost
// commit answer is read back and thrown as lostanswer::Settled.
ModifyResult ModifyEmployee(dao::Database db, const Modification& m);

// How to read back a change that copied an employee's row to the history
// first: the copy `historyId` is there (its ID is never given again).
lostanswer::WasSaved EmployeeSnapshotIsThere(qint64 historyId);

// Tests make a step fail: the hook runs before each step ("Snapshot",
// "Employee", "Attendance", "Stale") and may throw dao::DaoError.
void setModifyStepHook(std::function<void(const QString& step)> hook);

// The statement that rewrites his row, for the error log.
QString ModifyRowStatement(const Modification& m);

} // namespace employees

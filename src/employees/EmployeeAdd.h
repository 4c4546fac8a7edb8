#pragma once
// Storing a new employee: his Employees row, his entitlement rows and the
// stale mark of the year's employee list, in one transaction. A failure at
// any step leaves nothing written, so saving again never makes a second
// employee. The unit is checked again against the user's reach inside the
// same transaction.
#include "db/Dao.h"
#include "employees/ActiveApprovers.h"
#include "employees/EmployeeChecks.h"
#include "employees/EmployeeRecord.h"
#include "core/LostAnswer.h"
#include "employees/EmployeeUnits.h"
#include "employees/RightsProfile.h"

#include <QStringList>
#include <optional>

namespace employees {

struct AddResult {
    enum class Outcome {
        Added,
        // The organisation, department or group is not one the unit lists
        // offer this user (or they do not belong together): nothing written.
        UnitOutOfReach,
        // Another workstation gave the login name to an employee of the
        // year since the form was checked: nothing written.
        LoginTaken,
        // A chosen approver is no longer an active employee of the year:
        // nothing written.
        ApproverInactive,
        // An active employee of the same names is in the unit now, though
        // none was when the form was checked: nothing written; the user is
        // asked as the checks ask.
        SameNamesFound,
    };
    Outcome outcome = Outcome::Added;
    InactiveApprover inactiveApprover;  // with ApproverInactive
    qint32 recordId = 0;     // the new row's, as its insert returned it
    QStringList reminder;    // categories whose entitlement must be set by hand
    // Rights of the form the user may no longer grant (withdrawn at another
    // workstation): written as an add writes a right he does not give.
    bool rightsWithheld = false;
    // The commit's answer was lost: what reading back found (Saved: he is
    // there, Added with the rest of this result).
    std::optional<lostanswer::Settled> lostAnswer;
};

// How to read back an add after a lost answer: the row `recordId` is there
// (its id is never given again).
lostanswer::WasSaved EmployeeRowIsThere(qint32 recordId);

// Whether the units are among those the window's lists offer for `reach`
// (the user's own unit alone, else the active units below it, else every
// active unit of the year) and form one line: the group under the
// department, the department under the organisation.
bool UnitWithinReach(dao::Database db, qint16 fiscalYear, const Reach& reach, qint16 organization,
                     qint32 department, qint32 group);

// Checks his unit, login name, approvers and, with `unaskedNames` (the
// check the form passed without a question), his names again, then
// writes the employee of
// `record` (FiscalYear, units, the edited columns, DateEntered and
// EnteredBy as the record holds them; PreviousID 0, never deactivated;
// only the rights the user may grant now) and his entitlements. Throws
// dao::DaoError after a rollback; a lost commit answer is read back into
// the result.
AddResult AddEmployee(dao::Database db, EmployeeRecord record, const Reach& reach,
                      const std::optional<NamesQuery>& unaskedNames = std::nullopt);

// The row's insert statement, for the error log.
QString AddRowStatement(const EmployeeRecord& record);

} // namespace employees

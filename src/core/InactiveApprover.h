#pragma once
// An approver chosen in a window may have left since its list was read (the
// lists come from the year's employee list, refreshed on demand). Each save
// that writes approvers (an employee's profile, a request for leave) reads
// them again inside its own transaction: a main or backup approver must
// still be an active employee of the year.
#include "db/Dao.h"

#include <QString>
#include <optional>

namespace approvers {

enum class ApproverLevel { Main, Backup };

// Why an approver cannot take a request: he has left (no active row of the
// year), he is still employed but may no longer approve, or the employee
// has no main approver any more (the administrator took him away).
enum class Unable { Left, MayNotApprove, NoneNamed };

struct InactiveApprover {
    ApproverLevel level = ApproverLevel::Main;
    qint32 id = 0;
    QString name;  // "First Family"; "#id" for a row that is gone
    Unable why = Unable::Left;
};

// The first of the two (0 = none) that has no active row in `fiscalYear`.
// Throws dao::DaoError when they cannot be read.
std::optional<InactiveApprover> FindInactiveApprover(dao::Database db, qint16 fiscalYear, qint32 main, qint32 backup);

// A request's approver (not 0) who could not decide it: one who has left,
// or one no longer authorised to approve. Read in the caller's transaction;
// throws dao::DaoError when he cannot be read.
std::optional<InactiveApprover> FindUndecidingApprover(dao::Database db, qint16 fiscalYear, ApproverLevel level,
                                                       qint32 id);

// An employee's main and backup approvers as his row holds them now (0 =
// none; both 0 when the row is gone).
struct ProfileApprovers {
    qint32 main = 0, backup = 0;
};
ProfileApprovers ApproversOf(dao::Database db, qint32 employee);

} // namespace approvers

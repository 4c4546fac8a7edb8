#pragma once
// Who may be an employee's main or backup approver: never the employee
// himself, a backup only after a main approver, and never the main
// approver again. Every path that sets an approver asks here (the two
// combos, the list pickers, the checks before a save).
#include "core/InactiveApprover.h"

#include <QString>
#include <optional>

namespace employees {

using approvers::ApproverLevel;

struct ApproverRefusal {
    QString title;
    QString text;
};

// `employee` is the edited employee's RecordID (0 while adding).
std::optional<ApproverRefusal> RefuseApprover(ApproverLevel level, qint32 candidate, qint32 employee, qint32 main,
                                              qint32 backup);

} // namespace employees

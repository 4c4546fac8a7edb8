#pragma once
// The refusal of an approver who has left since the window read its lists
// (the check itself: core/InactiveApprover.h).
#include "core/InactiveApprover.h"
#include "employees/ApproverRules.h"

#include <QString>

namespace employees {

using approvers::FindInactiveApprover;
using approvers::InactiveApprover;

// The refusal naming him, in the current language: on the employee window
// another approver is chosen; a batch run needs another template, or the
// template given another approver.
enum class ApproverSource { EmployeeWindow, BatchTemplate };
ApproverRefusal InactiveApproverRefusal(const QString& name, ApproverSource source = ApproverSource::EmployeeWindow);

} // namespace employees

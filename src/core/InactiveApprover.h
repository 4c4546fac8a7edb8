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

struct InactiveApprover {
    ApproverLevel level = ApproverLevel::Main;
    qint32 id = 0;
    QString name;  // "First Family"; "#id" for a row that is gone
};

// The first of the two (0 = none) that has no active row in `fiscalYear`.
// Throws dao::DaoError when they cannot be read.
std::optional<InactiveApprover> FindInactiveApprover(dao::Database db, qint16 fiscalYear, qint32 main, qint32 backup);

} // namespace approvers

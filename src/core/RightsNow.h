#pragma once
// Rights and identity as they stand now, not as they were at login: every
// write asks inside its own transaction, so a user the administrator
// deactivated, removed or stripped of a right on another workstation is
// refused at his next write, whatever his open windows still show.
#include "core/Rights.h"
#include "db/Dao.h"

#include <functional>
#include <vector>

namespace rights {

// Re-reads the acting user's row (glUserID) in the caller's transaction.
// False when it is gone, carries another login name than gsUserName, or is
// deactivated. Otherwise its own units, and each of the 25 rights that the
// row still grants, become the values every check in Rights.h reads (a right
// the row lost is lost at once; one it gained waits for the next login), and
// the answer is true. The displayed year, when the database holds it closed,
// becomes closed too (glFiscalYearClosedDate), at once as a lost right.
// Throws DaoError when the row cannot be read.
bool ReadNow(dao::Database db);

} // namespace rights

namespace rights {

// The number of a write refused by RequireNow.
constexpr long errNoLongerAllowed = 3199;

// ReadNow, then `allowed` asked with the values of now; a refusal throws
// DaoError(errNoLongerAllowed) with the user's message, which rolls the
// caller's transaction back.
void RequireNow(dao::Database db, const std::function<bool()>& allowed);

// The number of a write refused because it touches a hidden category and
// the user's right to see hidden categories was withdrawn.
constexpr long errHiddenWithdrawn = 3196;

// After ReadNow, in the caller's transaction: a write touching one of
// `categories` (Categories.RecordID) that is hidden, while the user may no
// longer see hidden categories, throws DaoError(errHiddenWithdrawn) with
// the user's message naming the category, which rolls the caller's
// transaction back.
void RequireCategoriesSeenNow(dao::Database db, const std::vector<qint32>& categories);
// Its message, in the user's language.
QString HiddenWithdrawnText(const QString& category);

// An employee's row as a target of the checks: his units and id (all 0
// when he has no row).
Target EmployeeTarget(dao::Database db, qint32 employee);

} // namespace rights

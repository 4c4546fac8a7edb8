#pragma once
// The login names the upgrade to 1.20 gave in place of names that upper
// case made another's, kept in the main database with the renames. The
// login still knows whose earlier name is typed: a renamed employee who
// types the name he always had, with his own password, is himself, and a
// password that opens his row and the row now holding that name opens
// neither. The administrator is shown the list at his first login after
// the upgrade, whoever ran it.
#include "db/Dao.h"
#include "startup/LoginNameRepair.h"

#include <QString>
#include <vector>

namespace keptnames {

// Keeps the change of the row `employeeId`, not yet shown. Throws DaoError.
void Keep(dao::Database db, qint64 employeeId, const LoginNameChange& change);

// The rows once named `typedName` (whatever the case of either), each with
// the name it was given instead. None in a database brought to its level
// before the changes were kept. Throws DaoError when they cannot be read.
struct EarlierName {
    qint64 employeeId = 0;
    QString now;
};
std::vector<EarlierName> RenamedFrom(dao::Database db, const QString& typedName);

// Whether the row (active in its year, named `loginId`) is one of
// `earlier` or a later year's copy of one (PreviousID), still under the
// name it was given. Throws DaoError when a row cannot be read.
bool IsRenamedRow(dao::Database db, const std::vector<EarlierName>& earlier, qint64 recordId, qint64 previousId,
                  const QString& loginId);

// The changes not yet shown to the administrator, in the order they were
// made; empty when they cannot be read (they stay for his next login).
struct KeptChange {
    qint64 id = 0;
    LoginNameChange change;
};
std::vector<KeptChange> NotYetShown(dao::Database db);

// Marks them shown at `moment` (a day number with its fraction); a failure
// leaves them for the next time.
void MarkShown(dao::Database db, const std::vector<KeptChange>& shown, double moment);

} // namespace keptnames

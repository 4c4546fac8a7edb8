#pragma once
// What the unit windows hand to the change history. Every call runs inside
// the caller's transaction, so a change that fails takes its history copy
// with it.
#include "db/Dao.h"
#include "structure/UnitAccess.h"

namespace structure {

// Appends the unit's row, as stored now, to its history table.
void SnapshotUnit(dao::Database db, UnitKind kind, qint32 id);
// Appends the employee's row, as stored now, to the employee history (his
// password is never copied).
void SnapshotEmployee(dao::Database db, qint32 employeeId);

} // namespace structure

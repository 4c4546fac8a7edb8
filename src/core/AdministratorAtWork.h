#pragma once
// The administrator's long writes (a fiscal year's creation or closing)
// hold the writers' lock for a while. Before taking it they mark the
// status row of the main database, committed at once, so that another
// workstation whose save found the database busy can say who holds it.
#include "db/Dao.h"

#include <QString>

namespace atwork {

inline constexpr const char* kCreatingYear = "L-UR-NFYC";
inline constexpr const char* kClosingYear = "L-UR-FYCL";

// A mark is live while its run holds the run lock (dao::Database::
// HoldRunLock), taken before the mark is written and let go after it is
// taken back, so that no moment of a run shows its mark without the lock.
// A mark whose lock is free was left by a run that died (a killed process,
// a lost workstation): it is stale, and whoever meets it puts it back to
// rest.

// The run lock names its run too (on the file, in the lock's file), so
// that a workstation which cannot read the status row, held by the run's
// exclusive transaction, still learns which run holds the database.

// Takes the run lock and sets the status row (outside any transaction);
// false, with nothing held or changed, when another run holds the lock or
// the row cannot be written. A mark already there is a dead run's.
bool Mark(dao::Database db, const char* status);
// Back to the status at rest, any failure passed over, and the run lock
// let go.
void Unmark(dao::Database db);

// What the status row says the administrator is doing, in the user's
// language; empty when he is doing neither.
QString Notice(const QString& status);

// The status of the row when it holds a live mark; a stale mark is put
// back to rest (waiting for the row as long as the session's busy
// timeout) and gives an empty text, as does a row at rest.
QString LiveMark(dao::Database db);

// The status of the run whose lock is held on this database file, read
// beside it when the file itself is busy; empty when the lock is free or
// names no run of these.
QString LiveMarkBesideFile(const QString& databasePath);

} // namespace atwork

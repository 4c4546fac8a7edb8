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

// A run that marked the row keeps it changed in its own transaction for
// as long as it runs, so that a mark is known live by its row being held.
// A mark whose row is free was left by a run that died (a killed process,
// a lost workstation): it is stale, and whoever meets it puts it back to
// rest.

// Sets the status row (outside any transaction); false when it could not
// be written, which changes nothing else. A stale mark is put to rest
// first; a live one stays its own.
bool Mark(dao::Database db, const char* status);
// Back to the status at rest, any failure passed over.
void Unmark(dao::Database db);

// What the status row says the administrator is doing, in the user's
// language; empty when he is doing neither.
QString Notice(const QString& status);

// The status of the row when it holds a live mark; a stale mark is put
// back to rest and gives an empty text, as does a row at rest. Waits for
// the row as long as the session's busy timeout.
QString LiveMark(dao::Database db);

} // namespace atwork

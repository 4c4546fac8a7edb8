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

// Sets the status row (outside any transaction); false when it could not
// be written, which changes nothing else.
bool Mark(dao::Database db, const char* status);
// Back to the status at rest, any failure passed over.
void Unmark(dao::Database db);

// What the status row says the administrator is doing, in the user's
// language; empty when he is doing neither.
QString Notice(const QString& status);

} // namespace atwork

#pragma once
// A new name for a fiscal year: no other year may bear it, letter case and
// surrounding blanks aside. The check and the update run in one
// transaction, so two workstations cannot give two years one name.
#include "db/Dao.h"
#include "fiscal/FiscalYearSuccession.h"

#include <functional>

namespace fiscal {

// Whether a year other than `year` bears `name`.
bool IsYearNameUsed(const std::vector<FiscalYearRow>& years, qint16 year, const QString& name);

enum class RenameOutcome { Renamed, NameUsed, RenamedMeanwhile };

// Stores `newName` without its surrounding blanks as the year's name,
// unless another year bears it. A failure raises and writes nothing; a
// commit whose answer was lost is read back (the year bearing the new name)
// and thrown as lostanswer::Settled.
// `checked` runs inside the transaction once the name passed (tests).
// With `shownName` (the name the question quoted as the old one), a year
// that bears another name by then is left alone: RenamedMeanwhile.
RenameOutcome RenameFiscalYear(dao::Database db, qint16 year, const QString& newName,
                               const std::function<void()>& checked = {}, const QString& shownName = QString());

} // namespace fiscal

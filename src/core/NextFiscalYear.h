#pragma once
// The fiscal year after the displayed one, as the database holds it now:
// another workstation may have created it since this run read its years.
#include "db/Dao.h"

namespace fiscalyears {

// Reads the year that starts the day after glFiscalYearEndDate; when there
// is one, it becomes giNextFiscalYear and gsNextFiscalYear. A failed read
// throws and changes nothing.
void ReadNextFiscalYear(dao::Database db);

} // namespace fiscalyears

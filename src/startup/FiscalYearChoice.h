#pragma once
// Which fiscal year the program opens at start-up, with the years just
// before and just after it.
#include "db/Dao.h"

#include <QString>

namespace startup {

struct FiscalYearRow {
    qint16 id = 0;  // 0: none
    QString name;
    qint32 start = 0;
    qint32 end = 0;
    qint32 closed = 0;
};

struct FiscalYearChoice {
    FiscalYearRow year;      // id 0 when the database has no fiscal year
    FiscalYearRow next;      // starts the day after `year` ends
    FiscalYearRow previous;  // ends the day before `year` starts
};

// The year that contains today (both ends inside); else the earliest that
// starts after today; else, of the years that have ended, the one created
// last. Throws DaoError when a query fails: a failed read is never taken
// for a database without years.
FiscalYearChoice ChooseFiscalYear(dao::Database db, qint32 today);

// Writes the choice into the displayed-year values of the run-time state.
void ApplyFiscalYear(const FiscalYearChoice& choice);

} // namespace startup

#pragma once
// The displayed employee's units, day length and weekly schedule copied
// from his Employees row into the shared state.
#include "db/Dao.h"

namespace mainwin {

// The statement that reads the row (for the error log).
QString EmployeeProfileStatement();
// Clears the weekday arrays and gblnShownHasSchedule, then copies the row
// of `employee`; glShownScheduleOf names him once all of it is read.
// Throws DaoError when the row cannot be read (3021 when no row has that
// id), glShownScheduleOf then 0; values copied before the failure keep
// their contents.
void LoadShownEmployee(dao::Database db, qint32 employee);

} // namespace mainwin

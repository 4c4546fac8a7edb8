#pragma once
// Gives a login name to every Employees row that has none (the upgrade to
// 1.20): its own Username, else the name of the same employee's row in the
// previous or the next fiscal year, else a temporary name "TEMP_n". Every
// name is stored in upper case, as the login window receives it, those
// that rows already held included.
#include "db/Dao.h"

// One pass over the rows in RecordID order. A row that cannot be saved is
// left as it is and the repair goes on. Returns the number of rows written.
int RepairLoginNames(dao::Database db);

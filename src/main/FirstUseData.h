#pragma once
// The counts behind the first-use hints and the placeholder rows that
// silence a tutorial offer. A placeholder belongs to fiscal year 0 (the
// holiday one to day 0) and is inactive or cancelled, so every ordinary
// reader leaves it out.
#include "db/Dao.h"

namespace mainwin {

enum class FirstUseCheck {
    Organizations,
    Departments,
    Employees,
    Categories,
    Holidays,
    Entitlements,
    AttendanceRecords,
    Requests,
    TimeBank,
};

// Rows that silence the check for the logged-in user (gsUserName,
// glUserID). Throws DaoError when the count cannot be read.
qint64 CountFor(dao::Database db, FirstUseCheck check);

// Writes the check's placeholder row (the tutorial offers only; the
// time-bank one under glCategory). Throws DaoError.
void WritePlaceholder(dao::Database db, FirstUseCheck check);

} // namespace mainwin

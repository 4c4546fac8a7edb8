#pragma once
// The employees the attendance dialog may write records for: the user's
// highest create level with the unit he belongs to, asked again of the one
// rights function for every employee (modify rights in the modify mode);
// in the submit mode the user alone.
#include "attendance/AttendanceChecks.h"
#include "db/Dao.h"

#include <QString>
#include <vector>

namespace attendance {

struct WhoEntry {
    QString text;         // "Unit name (20)        / Family, First" or "Family, First"
    qint32 id = 0;
    QString displayName;  // "First Family"
};

std::vector<WhoEntry> WhoListFor(dao::Database db, DialogMode mode, bool english);

// Whether the user may write this employee's records in this mode (asked
// again when the records are written).
bool MayWriteFor(dao::Database db, qint32 employee, DialogMode mode);

} // namespace attendance

#pragma once
// The rows of the read-only list window: the year's categories with their
// annual entitlement, or the employees the user may read with their units
// and login names. Failed reads throw.
#include "db/Dao.h"

#include <QString>
#include <array>
#include <vector>

namespace lists {

// "40:00", "Varies between employees", "No annual entitlement".
QString AnnualEntitlementText(float standardEntitlement, int requiresMonitoring, bool english);

// Category, annual entitlement, carry-over; the year's active categories
// by name, hidden ones only for users who may see them.
std::vector<std::array<QString, 3>> CategoryRows(dao::Database db);

// Organisation, department, group, "Family, First", login name: by the
// user's read level, on the calendar selection's unit, or on his own unit
// when the selection has none at that level.
std::vector<std::array<QString, 5>> EmployeeRows(dao::Database db);

} // namespace lists

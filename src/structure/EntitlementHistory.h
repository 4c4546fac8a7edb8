#pragma once
// The history copy of entitlement rows: each selected row, every column as
// stored, appended to Entitlements_Modifications before it is rewritten.
#include "db/Dao.h"

namespace entitlements {

// Copies the Entitlements rows that `condition` (a WHERE clause body with
// ? marks) selects, in RecordID order; the number of rows copied.
int SnapshotEntitlementRows(dao::Database db, const QString& condition, const QVariantList& params);

} // namespace entitlements

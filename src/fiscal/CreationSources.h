#pragma once
// The entitlements a creation carries, read again under its lock against
// the grid the administrator saw: another workstation may have changed,
// added or deactivated rows (deactivating an employee deactivates his)
// since the wizard read them, and the grid would then write the new year
// from records that no longer stand.
#include "db/Dao.h"
#include "fiscal/CreationOrder.h"

#include <QStringList>

namespace fiscal {

// "Family, First / Category" of each employee and category whose rows
// differ from the order's, once each, in name order; empty when the rows
// stand as read. The rows compared are those of the ticked employees in
// the kept categories (the ticked ones and the system ones), by their
// source values (a row edited in the grid by the hours it was read with).
QStringList EntitlementsMovedSinceRead(dao::Database db, qint16 year, const CreationOrder& order);

} // namespace fiscal

#pragma once
// A category's entitlement rows kept in step with the category: created
// for every active employee when it is added, rewritten, switched off, and
// switched on and off by the availability rule. Each function runs inside
// the caller's transaction and throws on failure; rows are copied into
// Entitlements_Modifications before any change that rewrites them.
//
// A row is active only when the category has an annual entitlement, the
// employee is not deactivated and the category is available to him: his
// department uses it, or, without a department, the category is public.
#include "db/Dao.h"

#include <QString>
#include <functional>

namespace categories {

struct EntitlementChange {
    qint16 fiscalYear = 0;
    qint32 categoryId = 0;
    float annualEntitlement = 0;  // decimal hours
    int mayBeCarriedOver = 0;
    bool hasEntitlement = false;  // standard or varying
    bool isPublic = false;
    QString user;
    qint32 today = 0;
};

// Shows (true) and hides (false) the wait notice of a long creation.
using ProgressNotice = std::function<void(bool)>;
// More active employees than this show the notice.
constexpr int kProgressThreshold = 100;

int CountActiveEmployees(dao::Database db, qint16 fiscalYear);

// One new row per active employee of the year.
void CreateEntitlements(dao::Database db, const EntitlementChange& change, const ProgressNotice& notice = {});
// Every row: the new amount and carry-over flag, then the rule's Active.
void UpdateEntitlements(dao::Database db, const EntitlementChange& change);
// Every row: the carry-over flag alone; amounts stay as they were set.
void UpdateCarryOver(dao::Database db, const EntitlementChange& change);
// Every row switched off and stamped.
void DeactivateEntitlements(dao::Database db, qint32 categoryId, const QString& user, qint32 today);
// Every row's Active set by the rule from the links as they stand now.
void DeactivateEntitlements_2(dao::Database db, const EntitlementChange& change);
// Whether the category has any entitlement row at all.
bool HasEntitlementRows(dao::Database db, qint32 categoryId);
// Copies every row of the category, as stored, into the history table.
void SnapshotEntitlements(dao::Database db, qint32 categoryId);

} // namespace categories

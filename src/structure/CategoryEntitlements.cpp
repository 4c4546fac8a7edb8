/*
 * Writes a category's rows in Entitlements with set-based SQL, one statement covering the whole
 * category. Creation inserts the rows switched off and then calls DeactivateEntitlements_2, which
 * sets Active both ways from activeCondition; a full update ends in the same call. That rule reads
 * Employees and CategoriesDepartments as they stand, so the department links have to be written
 * before it runs. The functions that overwrite amounts, flags or stamps call SnapshotEntitlements
 * first, while the old values are still in the table.
 */
#include "structure/CategoryEntitlements.h"

#include "structure/EntitlementHistory.h"

#include <vector>

namespace categories {

namespace {

// The condition, on an Entitlements row, that makes it active.
QString activeCondition(const EntitlementChange& change) {
    // Without an entitlement the condition is constantly false, so the rule switches the
    // category's rows off whatever the links say.
    if (!change.hasEntitlement) return QStringLiteral("1 = 0");
    // A public category also covers employees whose department is Null or 0; for any other
    // category this half of the OR is false and a used link is needed. An employee with a
    // department goes through the link test even when the category is public, which works because
    // UpdateCategoriesDepartments then writes IsUsed = 1.
    QString noDepartment = change.isPublic ? QStringLiteral("COALESCE(e.DepartmentID, 0) = 0")
                                           : QStringLiteral("1 = 0");
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM Employees e WHERE e.RecordID = Entitlements.EmployeeID "
               "AND COALESCE(e.DeactivatedDate, 0) = 0 AND (") +
           noDepartment +
           QStringLiteral(" OR EXISTS (SELECT 1 FROM CategoriesDepartments l WHERE l.CategoryID = "
                          "Entitlements.CategoryID AND l.DepartmentID = e.DepartmentID AND l.IsUsed = 1)))");
}

} // namespace

int CountActiveEmployees(dao::Database db, qint16 fiscalYear) {
    // The same filter as the INSERT in CreateEntitlements, so a count of 0 there means the INSERT
    // would add nothing.
    return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE FiscalYear = ? AND DeactivatedDate = 0"),
                     {fiscalYear})
        .toInt();
}

void CreateEntitlements(dao::Database db, const EntitlementChange& change, const ProgressNotice& notice) {
    const int count = CountActiveEmployees(db, change.fiscalYear);
    if (count == 0) return;
    // An empty notice converts to false and is not called. With 100 active employees nothing is
    // shown, with 101 it is.
    const bool showNotice = count > kProgressThreshold && notice;
    if (showNotice) notice(true);
    // The destructor hides the notice on the way out, also when a statement below throws.
    struct Hide {
        bool on;
        const ProgressNotice& notice;
        ~Hide() {
            if (on) notice(false);
        }
    } hide{showNotice, notice};

    // One statement for every active employee: on the server a row each
    // would be a trip each.
    db.Execute(QStringLiteral("INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, CarriedOver, "
                              "AnnualEntitlement, MayBeCarriedOver, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, "
                              "Active, Comment) SELECT CAST(? AS SMALLINT), CAST(? AS INTEGER), RecordID, 0, "
                              "CAST(? AS REAL), CAST(? AS SMALLINT), CAST(? AS TEXT), CAST(? AS INTEGER), '', 0, 0, "
                              "'SYSTEM GENERATED' FROM Employees WHERE FiscalYear = ? AND DeactivatedDate = 0 "
                              "ORDER BY RecordID"),
               {change.fiscalYear, change.categoryId, change.annualEntitlement, change.mayBeCarriedOver, change.user,
                change.today, change.fiscalYear});
    // The new rows start off; the rule switches on those that apply.
    DeactivateEntitlements_2(db, change);
}

void SnapshotEntitlements(dao::Database db, qint32 categoryId) {
    entitlements::SnapshotEntitlementRows(db, QStringLiteral("CategoryID = ?"), {categoryId});
}

void UpdateEntitlements(dao::Database db, const EntitlementChange& change) {
    SnapshotEntitlements(db, change.categoryId);
    db.Execute(QStringLiteral("UPDATE Entitlements SET AnnualEntitlement = ?, MayBeCarriedOver = ?, ModifiedBy = ?, "
                              "ModifiedDate = ? WHERE CategoryID = ?"),
               {change.annualEntitlement, change.mayBeCarriedOver, change.user, change.today, change.categoryId});
    DeactivateEntitlements_2(db, change);
}

void UpdateCarryOver(dao::Database db, const EntitlementChange& change) {
    SnapshotEntitlements(db, change.categoryId);
    // Active is left alone: the carry-over flag has no part in the rule.
    db.Execute(QStringLiteral("UPDATE Entitlements SET MayBeCarriedOver = ?, ModifiedBy = ?, ModifiedDate = ? "
                              "WHERE CategoryID = ?"),
               {change.mayBeCarriedOver, change.user, change.today, change.categoryId});
}

void DeactivateEntitlements(dao::Database db, qint32 categoryId, const QString& user, qint32 today) {
    SnapshotEntitlements(db, categoryId);
    db.Execute(QStringLiteral("UPDATE Entitlements SET Active = 0, ModifiedBy = ?, ModifiedDate = ? "
                              "WHERE CategoryID = ?"),
               {user, today, categoryId});
}

void DeactivateEntitlements_2(dao::Database db, const EntitlementChange& change) {
    // CASE writes 1 or 0 to the category's rows, so the call can switch on as well as off and may
    // be repeated. It leaves ModifiedBy and ModifiedDate untouched.
    db.Execute(QStringLiteral("UPDATE Entitlements SET Active = CASE WHEN ") + activeCondition(change) +
                   QStringLiteral(" THEN 1 ELSE 0 END WHERE CategoryID = ?"),
               {change.categoryId});
}

bool HasEntitlementRows(dao::Database db, qint32 categoryId) {
    return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Entitlements WHERE CategoryID = ?"), {categoryId}).toInt() >
           0;
}

} // namespace categories

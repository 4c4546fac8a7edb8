#include "structure/EntitlementHistory.h"

namespace entitlements {

int SnapshotEntitlementRows(dao::Database db, const QString& condition, const QVariantList& params) {
    static const QString columns = QStringLiteral(
        "RecordID, FiscalYear, CategoryID, EmployeeID, CarriedOver, AnnualEntitlement, MayBeCarriedOver, "
        "EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, Active, Comment");
    db.Execute(QStringLiteral("INSERT INTO Entitlements_Modifications (") + columns + QStringLiteral(") SELECT ") +
                   columns + QStringLiteral(" FROM Entitlements WHERE ") + condition +
                   QStringLiteral(" ORDER BY RecordID"),
               params);
    return db.RecordsAffected();
}

} // namespace entitlements

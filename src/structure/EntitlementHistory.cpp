/*
 * Selects entitlement rows by a caller's condition and hands their keys to the history module,
 * which appends the copies.
 */
#include "structure/EntitlementHistory.h"

#include "core/History.h"

#include <vector>

namespace entitlements {

// Has to run before the rows are rewritten, within the caller's transaction, so that copy and
// change stand or fall together. Returns 0 when nothing matches, which SaveEntitlements takes as a
// sign of a changed or foreign row.
int SnapshotEntitlementRows(dao::Database db, const QString& condition, const QVariantList& params) {
    static const QStringList columns = {
        QStringLiteral("RecordID"),   QStringLiteral("FiscalYear"),        QStringLiteral("CategoryID"),
        QStringLiteral("EmployeeID"), QStringLiteral("CarriedOver"),       QStringLiteral("AnnualEntitlement"),
        QStringLiteral("MayBeCarriedOver"), QStringLiteral("EnteredBy"),   QStringLiteral("EnteredDate"),
        QStringLiteral("ModifiedBy"), QStringLiteral("ModifiedDate"),      QStringLiteral("Active"),
        QStringLiteral("Comment")};
    // The keys are gathered and the recordset closed before the copying starts.
    std::vector<qint64> keys;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT RecordID FROM Entitlements WHERE ") + condition + QStringLiteral(" ORDER BY RecordID"),
        params);
    for (; !rs.isEOF(); rs.MoveNext()) keys.push_back(rs.Fields(QStringLiteral("RecordID")).toLongLong());
    rs.Close();
    history::AppendSnapshots(db, QStringLiteral("Entitlements"), keys, columns);
    return int(keys.size());
}

} // namespace entitlements

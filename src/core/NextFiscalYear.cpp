/*
 * Finds the fiscal year that begins right after the displayed one and publishes its number and
 * name in the shared run-time state.
 */
#include "core/NextFiscalYear.h"

#include "core/modCommon.h"

namespace fiscalyears {

void ReadNextFiscalYear(dao::Database db) {
    using namespace modCommon;
    dao::Recordset next = db.OpenRecordset(
        QStringLiteral("SELECT RecordID, FiscalYearName FROM FiscalYears WHERE CommencingDate = ? ORDER BY RecordID"),
        {qint64(glFiscalYearEndDate) + 1});
    // With no following year, both globals keep what they held; they are not cleared.
    if (next.isEOF()) return;
    const auto id = Int16(next.Fields(QStringLiteral("RecordID")).toInt());
    const QString name = next.Fields(QStringLiteral("FiscalYearName")).toString();
    next.Close();
    giNextFiscalYear = id;
    gsNextFiscalYear = name;
}

} // namespace fiscalyears

/*
 * Picks the fiscal year to open by trying three queries in turn, each only if the one before found
 * nothing, then looks up its neighbours by date. Choosing only reads; the globals change when the
 * result is applied.
 */
#include "startup/FiscalYearChoice.h"

#include "core/modCommon.h"

using namespace modCommon;

namespace startup {

namespace {

// The first row of a query on FiscalYears; id 0 when there is none.
FiscalYearRow firstYear(dao::Database& db, const QString& where) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM FiscalYears WHERE ") + where);
    FiscalYearRow row;
    if (rs.isEOF()) return row;
    row.id = qint16(rs.Fields(QStringLiteral("RecordID")).toInt());
    row.name = rs.Fields(QStringLiteral("FiscalYearName")).toString();
    row.start = rs.Fields(QStringLiteral("CommencingDate")).toInt();
    row.end = rs.Fields(QStringLiteral("EndingDate")).toInt();
    row.closed = rs.Fields(QStringLiteral("ClosedDate")).toInt();
    return row;
}

} // namespace

FiscalYearChoice ChooseFiscalYear(dao::Database db, qint32 today) {
    using dao::sqlNumber;
    const QString day = sqlNumber(qint64(today));
    FiscalYearChoice choice;
    // Should years overlap, the lowest RecordID wins.
    choice.year = firstYear(db, QStringLiteral("CommencingDate <= %1 AND EndingDate >= %1 ORDER BY RecordID").arg(day));
    if (choice.year.id == 0)
        choice.year = firstYear(db, QStringLiteral("CommencingDate > %1 ORDER BY CommencingDate ASC").arg(day));
    if (choice.year.id == 0)
        choice.year = firstYear(db, QStringLiteral("EndingDate < %1 ORDER BY RecordID DESC").arg(day));
    // Without this return, the zero dates of an absent year would be searched for neighbours at
    // days 1 and -1.
    if (choice.year.id == 0) return choice;
    // Neighbours must adjoin exactly: a year ending on day 200 is followed only by one starting on
    // 201. Widening first keeps the sum from overflowing.
    choice.next = firstYear(db, QStringLiteral("CommencingDate = ") + sqlNumber(qint64(choice.year.end) + 1));
    choice.previous = firstYear(db, QStringLiteral("EndingDate = ") + sqlNumber(qint64(choice.year.start) - 1));
    return choice;
}

// Absent years overwrite too: their id becomes 0 and their name empty, so no earlier value
// survives.
void ApplyFiscalYear(const FiscalYearChoice& choice) {
    giFiscalYear = choice.year.id;
    gsFiscalYear = choice.year.name;
    glFiscalYearStartDate = choice.year.start;
    glFiscalYearEndDate = choice.year.end;
    glFiscalYearClosedDate = choice.year.closed;
    giNextFiscalYear = choice.next.id;
    gsNextFiscalYear = choice.next.name;
    giPreviousFiscalYear = choice.previous.id;
    gsPreviousFiscalYear = choice.previous.name;
}

} // namespace startup

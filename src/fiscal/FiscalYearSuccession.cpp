/*
 * Reads the fiscal years and works out from them the dates of the year to follow, with lookups by
 * name and by first day. NextYearAfter relies on the date order that ReadFiscalYears gives its
 * rows.
 */
#include "fiscal/FiscalYearSuccession.h"

#include "core/Environment.h"

namespace fiscal {

std::vector<FiscalYearRow> ReadFiscalYears(dao::Database db) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, FiscalYearName, CommencingDate, EndingDate, "
                                              "ClosedDate FROM FiscalYears ORDER BY CommencingDate, RecordID"));
    std::vector<FiscalYearRow> years;
    for (; !rs.isEOF(); rs.MoveNext())
        years.push_back({qint16(rs.Fields(QStringLiteral("RecordID")).toInt()),
                         rs.Fields(QStringLiteral("FiscalYearName")).toString(),
                         rs.Fields(QStringLiteral("CommencingDate")).toInt(),
                         rs.Fields(QStringLiteral("EndingDate")).toInt(),
                         rs.Fields(QStringLiteral("ClosedDate")).toInt()});
    return years;
}

NextYear NextYearAfter(const std::vector<FiscalYearRow>& years) {
    NextYear next;
    for (const FiscalYearRow& y : years) {
        // Each pass overwrites the start, so the last row decides it: the day after that year
        // ends.
        next.startDate = y.ending + 1;
        if (y.closed == 0) {
            // In date order, the first year without a closing date is the oldest open one.
            if (next.openYears == 0) next.oldestOpenYear = y.name.trimmed();
            ++next.openYears;
        }
    }
    next.endDate = NewYearEndDate(next.startDate);
    return next;
}

// The year ends the day before the same month begins a year later: 1 April 2024 gives 31 March
// 2025, and so does 15 April 2024. Using day 1 also keeps a 29 February start valid.
qint32 NewYearEndDate(qint32 startDate) {
    const QDate start = dateFromDayNumber(startDate);
    return dayNumber(QDate(start.year() + 1, start.month(), 1)) - 1;
}

bool SameYearName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The result points into the caller's vector and lasts only while that is unchanged; null when no
// name matches.
const FiscalYearRow* FindYearNamed(const std::vector<FiscalYearRow>& years, const QString& name) {
    for (const FiscalYearRow& y : years)
        if (SameYearName(y.name, name)) return &y;
    return nullptr;
}

const FiscalYearRow* FindYearStarting(const std::vector<FiscalYearRow>& years, qint32 day) {
    for (const FiscalYearRow& y : years)
        if (y.commencing == day) return &y;
    return nullptr;
}

} // namespace fiscal

/*
 * Reads and writes the closing state of fiscal years with SQL on the FiscalYears table. Two of the
 * queries look for one open year each: they order the matches and take the first row, or return
 * nothing when there is none. The announced date is written in its own transaction, with a check
 * that can read the row back if the commit's answer is lost. A ClosedDate of 0 marks a year as
 * open, and nothing is cached between calls.
 */
#include "fiscal/ClosingSchedule.h"

#include "core/LostAnswer.h"

namespace fiscal {

std::optional<DueYear> FindYearDueForClosing(dao::Database db, qint32 today) {
    // The comparison is strict: a year with EndingDate 45000 is not due when today is 45000, but
    // is when today is 45001. RecordID settles a tie, so repeated calls pick the same year.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, FiscalYearName, EndingDate, ScheduledClosingDate "
                                              "FROM FiscalYears WHERE ClosedDate = 0 AND EndingDate < ? "
                                              "ORDER BY EndingDate, RecordID"),
                               {today});
    if (rs.isEOF()) return std::nullopt;
    return DueYear{qint16(rs.Fields(QStringLiteral("RecordID")).toInt()),
                   rs.Fields(QStringLiteral("FiscalYearName")).toString(),
                   rs.Fields(QStringLiteral("EndingDate")).toInt(),
                   rs.Fields(QStringLiteral("ScheduledClosingDate")).toInt()};
}

void StoreScheduledClosingDate(dao::Database db, qint16 year, qint32 day) {
    // A transaction of its own, so that a lost answer is read back by its
    // commit's mark rather than told as a date not stored.
    dao::Transaction transaction(db);
    // Placeholders are filled by position: the day comes first here, the year first in the check
    // below.
    db.Execute(QStringLiteral("UPDATE FiscalYears SET ScheduledClosingDate = ? WHERE RecordID = ?"), {day, year});
    lostanswer::Commit(transaction, db, [year, day](dao::Database session) {
        // This also answers true if the row held that day beforehand, which is the state asked for
        // either way. It queries the session it is handed, not the `db` whose commit went
        // unanswered.
        return session
                   .Scalar(QStringLiteral("SELECT COUNT(*) FROM FiscalYears WHERE RecordID = ? AND "
                                          "ScheduledClosingDate = ?"),
                           {year, day})
                   .toInt() > 0;
    });
}

std::optional<AnnouncedClosing> FindAnnouncedClosing(dao::Database db) {
    // There is no comparison with today, so an announced date that has passed is still returned
    // while the year stays open.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, FiscalYearName, ScheduledClosingDate FROM FiscalYears "
                                              "WHERE ClosedDate = 0 AND ScheduledClosingDate > 0 "
                                              "ORDER BY ScheduledClosingDate, RecordID"));
    if (rs.isEOF()) return std::nullopt;
    return AnnouncedClosing{qint16(rs.Fields(QStringLiteral("RecordID")).toInt()),
                            rs.Fields(QStringLiteral("FiscalYearName")).toString(),
                            rs.Fields(QStringLiteral("ScheduledClosingDate")).toInt()};
}

qint32 ReadClosedDate(dao::Database db, qint16 year) {
    return db.Scalar(QStringLiteral("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?"), {year}).toInt();
}

} // namespace fiscal

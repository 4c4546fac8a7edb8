/*
 * Reads the live rows of Holidays for a span of day numbers, turns them into display lines, and
 * adds or cancels rows. The query and the walk over its rows are separate functions, so
 * ReadLiveHolidays and a caller that sends several reads together use the same two; LoadHolidays
 * spreads the result over the calendar's arrays. Both writes keep one order: open a transaction,
 * ask the year and the right again, check the rows, write, then commit through lostanswer::Commit
 * with a query that recognises what was written. Their early returns come before the first write,
 * so a refusal changes nothing.
 */
#include "structure/HolidayStore.h"

#include "core/LostAnswer.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "core/Rights.h"
#include "structure/UnitAccess.h"
#include "structure/WindowAccess.h"

#include <QLocale>
#include <algorithm>

namespace holidays {

namespace {

// The language picks the day and month names and `pattern` fixes the order of the parts, so the
// text does not depend on the workstation's regional settings.
QString formatDay(qint32 day, bool english, const QString& pattern) {
    const QLocale locale = english ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::French, QLocale::Canada);
    return locale.toString(dateFromDayNumber(day), pattern);
}

} // namespace

// Both bounds are included. EnteredDate and HolidayName after the date keep the order stable
// should one day hold several live rows.
dao::Database::Read LiveHolidaysRead(qint32 first, qint32 last) {
    return {QStringLiteral("SELECT HolidayDate, HolidayName FROM Holidays WHERE HolidayDate >= ? AND HolidayDate <= ? "
                           "AND CancelledDate = 0 ORDER BY HolidayDate, EnteredDate, HolidayName"),
            {first, last}};
}

// Walks `rs` from its current row to the end and closes it, so the caller cannot read it again; no
// rows give an empty list.
std::vector<Holiday> LiveHolidaysOf(dao::Recordset& rs) {
    std::vector<Holiday> out;
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("HolidayDate")).toInt(), rs.Fields(QStringLiteral("HolidayName")).toString()});
    rs.Close();
    return out;
}

std::vector<Holiday> ReadLiveHolidays(dao::Database db, qint32 first, qint32 last) {
    const dao::Database::Read read = LiveHolidaysRead(first, last);
    dao::Recordset rs = db.OpenRecordset(read.sql, read.params);
    return LiveHolidaysOf(rs);
}

std::vector<Holiday> LoadHolidays(dao::Database db, qint32 first, qint32 last, modCommon::DayNumbers& dates,
                                  modCommon::DayTexts& names) {
    // Read before anything is cleared: the arrays are the calendar's and
    // its tools', and a read that fails leaves them as they were.
    std::vector<Holiday> out = ReadLiveHolidays(db, first, last);
    // Every slot is emptied, so a day whose holiday was cancelled since the last load does not
    // keep its old name. 366 slots hold a leap year.
    for (int i = 0; i < 366; ++i) {
        dates[size_t(i)] = 0;
        names[size_t(i)].clear();
    }
    for (const Holiday& h : out) {
        // The slot is the distance from `first`: with first 38000, a holiday on 38010 goes to slot
        // 10. A date 366 days or more after `first` gets no slot but stays in the returned list.
        const qint32 index = h.date - first;
        if (index < 0 || index >= 366) continue;
        dates[size_t(index)] = h.date;
        names[size_t(index)] = h.name;
    }
    return out;
}

QString DayLineText(qint32 day, bool english) { return formatDay(day, english, QStringLiteral("ddd dd-MMM-yyyy")); }

QString HolidayLineText(qint32 day, const QString& name, bool english) {
    return DayLineText(day, english) + QStringLiteral("  (") + name + QLatin1Char(')');
}

QString HolidayEntryText(const Holiday& holiday, bool english) {
    return holiday.name + QStringLiteral("  (") + DayLineText(holiday.date, english) + QLatin1Char(')');
}

// `days` is a copy, so sorting it leaves the caller's list in its own order.
QString ConfirmationDates(std::vector<qint32> days, bool english) {
    std::sort(days.begin(), days.end());
    QStringList parts;
    for (qint32 d : days) parts << formatDay(d, english, QStringLiteral("ddd dd-MMM"));
    return parts.join(QStringLiteral(", "));
}

namespace {
// Read inside the write: the year may have been closed, or the administrator's
// row changed, at another workstation.
void requireHolidaysYearOpen(dao::Database db) {
    // The year is asked before the right, so a user who fails both is told of the closed year. The
    // list name is passed in the current language because it is put into the sentence as it
    // stands.
    structure::RequireYearOpenAtWrite(db, modCommon::gblnEnglish == -1 ? QStringLiteral("statutory holidays")
                                                                       : QStringLiteral("congés fériés"));
    // The right is passed as a function because it must be judged after RequireAllowedNow has read
    // the rights again; a value computed here would be the old answer.
    structure::RequireAllowedNow(db, [] { return rights::IsAdministrator(); },
                                 structure::RefusalText("update the list of statutory holidays",
                                                        "mettre à jour la liste des congés fériés"));
}
} // namespace

AddResult AddHolidays(dao::Database db, const QString& name, std::vector<qint32> days, const QString& user,
                      qint32 today) {
    // Sorted so that days.front(), which the read-back below looks for, is the earliest day.
    std::sort(days.begin(), days.end());
    std::vector<qint64> list(days.begin(), days.end());
    // Taken exclusively, so that no other workstation adds a day between
    // the check and the writes.
    dao::Transaction tx(db, true);
    requireHolidaysYearOpen(db);
    // One count covers all the days, so a single taken day refuses the whole list before any row
    // is inserted.
    if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Holidays WHERE CancelledDate = 0 AND HolidayDate IN ") +
                  dao::sqlNumberList(list))
            .toInt() > 0)
        return AddResult::DayTaken;
    // The empty CancelledBy and the 0 in CancelledDate are what make each new row a live one.
    for (qint32 day : days)
        db.Execute(QStringLiteral("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, "
                                  "CancelledBy, CancelledDate) VALUES (?, ?, ?, ?, '', 0)"),
                   {day, name.trimmed(), user, today});
    // Read back after a lost answer: the first day holds this holiday (no
    // live one was there before; all the days are written, or none).
    lostanswer::Commit(tx, db, [day = days.empty() ? 0 : days.front(), name = name.trimmed(), user, today](dao::Database session) {
        return session
                   .Scalar(QStringLiteral("SELECT COUNT(*) FROM Holidays WHERE HolidayDate = ? AND CancelledDate = 0 "
                                          "AND HolidayName = ? AND EnteredBy = ? AND EnteredDate = ?"),
                           {day, name, user, today})
                   .toInt() > 0;
    });
    return AddResult::Added;
}

// Marks the row instead of deleting it: a CancelledDate other than 0 takes it out of every live
// query here and frees the day for AddHolidays.
bool RemoveHoliday(dao::Database db, qint32 date, const QString& user, qint32 today, const QString& chosen) {
    dao::Transaction tx(db);
    requireHolidaysYearOpen(db);
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM Holidays WHERE HolidayDate = ? AND CancelledDate = 0 "
                       "ORDER BY EnteredDate, HolidayName"),
        {date});
    // Compared here: the engines compare names without case.
    while (!rs.isEOF() && !chosen.isNull() && rs.Fields(QStringLiteral("HolidayName")).toString() != chosen) rs.MoveNext();
    // Either the day has no live row or none bears the chosen name; nothing has been edited yet.
    if (rs.isEOF()) return false;
    // Taken from the row because `chosen` may be null, and the read-back needs the name actually
    // cancelled.
    const QString name = rs.Fields(QStringLiteral("HolidayName")).toString();
    rs.Edit();
    rs.Fields(QStringLiteral("CancelledDate")) = today;
    rs.Fields(QStringLiteral("CancelledBy")) = user;
    rs.Update();
    rs.Close();
    // Read back after a lost answer: the day's holiday holds this
    // cancellation.
    lostanswer::Commit(tx, db, [date, name, user, today](dao::Database session) {
        return session
                   .Scalar(QStringLiteral("SELECT COUNT(*) FROM Holidays WHERE HolidayDate = ? AND HolidayName = ? "
                                          "AND CancelledDate = ? AND CancelledBy = ?"),
                           {date, name, today, user})
                   .toInt() > 0;
    });
    return true;
}

} // namespace holidays

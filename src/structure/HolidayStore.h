#pragma once
// The statutory holidays: one live row per day at most (CancelledDate 0),
// rows never deleted, a removal cancels the day's live row. The shared
// arrays glHolidayDates and gsHolidayNames hold the live holidays of the
// displayed year by day offset.
#include "db/Dao.h"
#include "core/modCommon.h"

#include <QDate>
#include <QString>
#include <vector>

namespace holidays {

struct Holiday {
    qint32 date = 0;
    QString name;
};

// The live holidays from `first` to `last`, by date. A failed read throws.
std::vector<Holiday> ReadLiveHolidays(dao::Database db, qint32 first, qint32 last);
// The same read, to be sent along with others, and its rows.
dao::Database::Read LiveHolidaysRead(qint32 first, qint32 last);
std::vector<Holiday> LiveHolidaysOf(dao::Recordset& rs);
// The same, and fills slots 0 to 365
// of the arrays (cleared first). A failed read throws and leaves the
// arrays as they were.
std::vector<Holiday> LoadHolidays(dao::Database db, qint32 first, qint32 last, modCommon::DayNumbers& dates,
                                  modCommon::DayTexts& names);

// "Sat 25-Dec-2004" (French "sam. 25-déc.-2004").
QString DayLineText(qint32 day, bool english);
// The day line with "  (name)" after it for a holiday.
QString HolidayLineText(qint32 day, const QString& name, bool english);
// "Christmas  (Sat 25-Dec-2004)".
QString HolidayEntryText(const Holiday& holiday, bool english);
// "Fri 24-Dec, Sat 25-Dec, Sun 26-Dec": the days in day order.
QString ConfirmationDates(std::vector<qint32> days, bool english);

enum class AddResult { Added, DayTaken };
// Adds one row per day, all or none; refused when any of the days holds a
// live holiday by the time of the write.
// A lost commit answer is read back and thrown as lostanswer::Settled (so
// for RemoveHoliday).
AddResult AddHolidays(dao::Database db, const QString& name, std::vector<qint32> days, const QString& user,
                      qint32 today);
// Cancels the first live row of the day named `name` (any name when it is
// null); false when none is left: another workstation may have given the
// day to another holiday since it was chosen.
bool RemoveHoliday(dao::Database db, qint32 date, const QString& user, qint32 today, const QString& name = QString());

} // namespace holidays

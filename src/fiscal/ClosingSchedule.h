#pragma once
// What the close command and the closing reminder read and write of the
// fiscal years: the year due for closing, its announced closing date, and
// the state of a year read again after the closing wizard.
#include "db/Dao.h"

#include <QString>
#include <optional>

namespace fiscal {

struct DueYear {
    qint16 id = 0;
    QString name;
    qint32 ending = 0;
    qint32 scheduled = 0;  // ScheduledClosingDate, 0 = not announced
};

// The open year that ended before `today`. With two such years, the one
// that ended first: only it can be closed before the other. A failed read
// raises (it is never "no year due").
std::optional<DueYear> FindYearDueForClosing(dao::Database db, qint32 today);

// Stores the announced closing day of the year. A lost answer is read back
// and thrown as lostanswer::Settled.
void StoreScheduledClosingDate(dao::Database db, qint16 year, qint32 day);

struct AnnouncedClosing {
    qint16 id = 0;
    QString name;
    qint32 date = 0;
};

// The open year whose closing was announced, the earliest date first.
// A failed read raises.
std::optional<AnnouncedClosing> FindAnnouncedClosing(dao::Database db);

// The year's ClosedDate (0 = open). A failed read raises.
qint32 ReadClosedDate(dao::Database db, qint16 year);

} // namespace fiscal

#pragma once
// The entitlement rows a newly added employee receives: one per category of
// the year that his department is linked to (every category of the year
// without a department), time-bank categories aside, with the category's
// standard hours. Categories whose hours vary by employee are named in a
// reminder so the user sets them by hand.
#include "db/Dao.h"

#include <QString>
#include <QStringList>

namespace employees {

struct NewEmployee {
    qint32 recordId = 0;    // the Employees row just written
    qint32 department = 0;  // 0: no department
    qint16 fiscalYear = 0;
    QString enteredBy;      // the user's login name, upper case
    qint32 today = 0;       // day number
};

// At most this many categories are named in the reminder.
constexpr int kReminderNames = 25;

// Writes the rows on `db` (inside the caller's transaction) and returns the
// names of the reminder, in the order read, in the current language.
// Throws DaoError on any failure, so the caller's add rolls back whole.
QStringList CreateEntitlements(dao::Database db, const NewEmployee& employee);

// Shows the reminder when names were collected (nothing otherwise).
void ShowEntitlementsReminder(const QStringList& names);

} // namespace employees

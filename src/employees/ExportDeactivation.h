#pragma once
// The deactivation of an exported employee, inside the export's own
// transaction: his row of the displayed year and his copy in the next year
// (by PreviousID, unless deactivated already) get the day, the author and
// the export reason; every entitlement row of the exported row becomes
// inactive (inactive ones are stamped again); the employee lists of the
// changed years are marked stale.
// No modification snapshot is taken.
#include "db/Dao.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace employees {

// The reason, always in English: "This employee was exported to another
// database by USER on ddd dd-mmm-yyyy", the date in the regional setting.
QString ExportReason(const QString& user, const QDate& today, const QLocale& regional);

struct ExportDeactivationValues {
    qint32 employee = 0;
    qint16 fiscalYear = 0;
    qint32 today = 0;  // day number
    QString user;      // DeactivatedBy, ModifiedBy
    QString reason;
    bool english = true;  // the language of an error's description
};

// Throws dao::DaoError; the caller's transaction then rolls everything
// back. An employee deactivated meanwhile by another workstation is a
// failure (3197), not overwritten.
void DeactivateEmployee(dao::Database db, const ExportDeactivationValues& v);
void DeactivateEntitlements(dao::Database db, const ExportDeactivationValues& v);

} // namespace employees

/*
 * Stamps an exported employee's row and its copies as deactivated, then switches off the
 * entitlement rows, all through the database handle the caller passes. DeactivateEmployee goes
 * first to the employee's own row, because that update also decides whether the rest may run. An
 * error is thrown and undoing is left to the caller's transaction.
 */
#include "employees/ExportDeactivation.h"

#include "core/EmployeesListCache.h"

namespace employees {

QString ExportReason(const QString& user, const QDate& today, const QLocale& regional) {
    return QStringLiteral("This employee was exported to another database by ") + user + QStringLiteral(" on ") +
           regional.toString(today, QStringLiteral("ddd dd-MMM-yyyy"));
}

void DeactivateEmployee(dao::Database db, const ExportDeactivationValues& v) {
    const QString stamp =
        QStringLiteral("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = ?, ReasonForDeactivation = ? ");
    db.Execute(stamp + QStringLiteral("WHERE RecordID = ? AND DeactivatedDate = 0"),
               {v.today, v.user, v.reason, v.employee});
    // The count belongs to the update just above, so it is read before the next Execute. A row
    // removed or already stamped no longer matches DeactivatedDate = 0, which gives 0 and stops
    // here.
    if (db.RecordsAffected() != 1)
        throw dao::DaoError(3197, v.english ? QStringLiteral("The employee was deactivated or removed at another "
                                                             "workstation meanwhile.")
                                            : QStringLiteral("L'employé(e) a été désactivé(e) ou retiré(e) à un "
                                                             "autre poste entre-temps."));

    // A copy already deactivated keeps its own date, author and reason.
    db.Execute(stamp + QStringLiteral("WHERE PreviousID = ? AND DeactivatedDate = 0"),
               {v.today, v.user, v.reason, v.employee});

    DeactivateEntitlements(db, v);
    employeeslist::EmployeesListsOfCopiesToBeReloaded(db, v.fiscalYear, v.employee);
}

void DeactivateEntitlements(dao::Database db, const ExportDeactivationValues& v) {
    db.Execute(QStringLiteral("UPDATE Entitlements SET Active = 0, ModifiedBy = ?, ModifiedDate = ? WHERE EmployeeID = ?"),
               {v.user, v.today, v.employee});
}

} // namespace employees

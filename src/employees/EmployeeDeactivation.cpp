/*
 * Deactivates an employee in a fixed order within one transaction: his own row, his copy, his
 * entitlements, then the stale marks. The first update also decides whether there is anything to
 * do. The step object runs the hook installed by setDeactivationStepHook before each stage, and an
 * exception from it leaves before the commit.
 */
#include "employees/EmployeeDeactivation.h"

#include "core/EmployeesListCache.h"
#include "core/LostAnswer.h"
#include "core/RightsNow.h"
#include "employees/TransferLists.h"
#include "employees/WriteSteps.h"

namespace employees {

namespace {

WriteSteps step;

// Stamps one row that is still active; false when it is not.
bool stamp(dao::Database db, qint64 row, const Deactivation& d, const QString& reason) {
    db.Execute(QStringLiteral("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = ?, ReasonForDeactivation = ? "
                              "WHERE RecordID = ? AND DeactivatedDate = 0"),
               {d.today, d.user, reason, row});  // the form DeactivationRowStatement logs
    // The condition on DeactivatedDate makes test and write one statement: of two workstations
    // stamping the same row, the second changes 0 rows and gets false.
    return db.RecordsAffected() == 1;
}

} // namespace

// Works on a copy because replace changes the string in place: "l'an" becomes "l`an", the length
// unchanged.
QString ReasonAsStored(const QString& typed) {
    QString reason = typed;
    return reason.replace(QLatin1Char('\''), QLatin1Char('`'));
}

void setDeactivationStepHook(std::function<void(const QString& step)> h) { step.setHook(std::move(h)); }

// Only the row id is filled in; the other values stay question marks. Keep the text in line with
// the update in stamp.
QString DeactivationRowStatement(qint32 employee) {
    return QStringLiteral("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = ?, ReasonForDeactivation = ? "
                          "WHERE RecordID = %1 AND DeactivatedDate = 0")
        .arg(employee);
}

DeactivationOutcome DeactivateEmployee(dao::Database db, const Deactivation& d) {
    const QString reason = ReasonAsStored(d.reason);
    dao::Transaction t(db);
    rights::RequireNow(db, [&] { return transfer::MayModifyEmployee(d.employee, transfer::ReadEmployee(db, d.employee)); });
    step("Employee");
    // Leaving here skips the commit, and stamp has matched no row.
    if (!stamp(db, d.employee, d, reason)) return DeactivationOutcome::AlreadyInactive;

    // His copy in the next year, when there is one; a copy already
    // deactivated keeps its own date, author and reason.
    step("NextYear");
    qint64 copy = 0;
    qint16 copyYear = 0;
    qint32 copyDeactivated = 0;
    dao::Recordset r = db.OpenRecordset(
        QStringLiteral("SELECT RecordID, FiscalYear, DeactivatedDate FROM Employees WHERE PreviousID = ? ORDER BY RecordID"),
        {d.employee});
    // Without a copy the id stays 0, which skips the second stamp below.
    if (!r.isEOF()) {
        copy = r.Fields(QStringLiteral("RecordID")).toLongLong();
        copyYear = qint16(r.Fields(QStringLiteral("FiscalYear")).toInt());
        copyDeactivated = r.Fields(QStringLiteral("DeactivatedDate")).toInt();
    }
    r.Close();
    // The tests run before stamp, so an inactive copy is not touched; copyChanged is true only
    // when the copy's row was really written.
    const bool copyChanged = copy != 0 && copyDeactivated == 0 && stamp(db, copy, d, reason);

    step("Entitlements");
    // Matches the employee's own id only, so entitlement rows held under the copy's id stay as
    // they are.
    db.Execute(QStringLiteral("UPDATE Entitlements SET Active = 0, ModifiedBy = ?, ModifiedDate = ? WHERE EmployeeID = ?"),
               {d.user, d.today, d.employee});

    step("Stale");
    employeeslist::EmployeesListToBeReloaded(db, d.fiscalYear);
    // The copy's year needs its own mark only when its row changed and the year differs from the
    // one just marked.
    if (copyChanged && copyYear != d.fiscalYear) employeeslist::EmployeesListToBeReloaded(db, copyYear);
    // Read back after a lost answer: his row holds this deactivation.
    lostanswer::Commit(t, db, [d](dao::Database session) {
        return session
                   .Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ? AND DeactivatedDate = ? "
                                          "AND DeactivatedBy = ?"),
                           {d.employee, d.today, d.user})
                   .toInt() > 0;
    });
    return DeactivationOutcome::Deactivated;
}

} // namespace employees

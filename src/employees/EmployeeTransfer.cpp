#include "employees/EmployeeTransfer.h"

#include "core/EmployeesListCache.h"
#include "core/History.h"
#include "core/Rights.h"
#include "core/RightsNow.h"
#include "employees/TransferLists.h"
#include "employees/WriteSteps.h"

#include <vector>

namespace transfer {

namespace {

employees::WriteSteps transferStep;

// His row takes the destination, provided it still holds what was read.
bool moveRow(dao::Database db, const Move& m) {
    db.Execute(EmployeeRowStatement(),
               {m.to.organization, m.to.department, m.to.group, m.user, m.today, m.employee, m.from.organization,
                m.from.department, m.from.group});
    return db.RecordsAffected() == 1;
}

// Live records dated after today follow him; cancelled ones and those of
// today or earlier keep the units they were entered under.
void moveAttendance(dao::Database db, const Move& m) {
    db.Execute(QStringLiteral("UPDATE Attendance SET OrganizationID = ?, DepartmentID = ?, GroupID = ? "
                              "WHERE EmployeeID = ? AND RecordDate > ? AND CancelledDate = 0"),
               {m.to.organization, m.to.department, m.to.group, m.employee, m.today});
}

// His rows of removable categories linked to his new department take the
// link's IsUsed; every qualifying row is read.
void followDepartmentLinks(dao::Database db, const Move& m) {
    struct Pair {
        qint64 entitlement;
        int isUsed;
    };
    std::vector<Pair> pairs;
    dao::Recordset r = db.OpenRecordset(
        QStringLiteral("SELECT DISTINCT e.RecordID, cd.IsUsed FROM Entitlements e, Categories c, "
                       "CategoriesDepartments cd, Employees emp WHERE e.CategoryID = c.RecordID "
                       "AND cd.CategoryID = c.RecordID AND e.EmployeeID = emp.RecordID AND emp.RecordID = ? "
                       "AND c.CanBeRemoved = 1 AND cd.DepartmentID = emp.DepartmentID "
                       "ORDER BY e.RecordID, cd.IsUsed"),
        {m.employee});
    for (; !r.isEOF(); r.MoveNext())
        pairs.push_back({r.Fields(QStringLiteral("RecordID")).toLongLong(),
                         r.Fields(QStringLiteral("IsUsed")).toInt() == 0 ? 0 : 1});
    r.Close();
    for (const Pair& p : pairs)
        db.Execute(QStringLiteral("UPDATE Entitlements SET Active = ? WHERE RecordID = ?"), {p.isUsed, p.entitlement});
}

} // namespace

void setStepHook(StepHook h) { transferStep.setHook(std::move(h)); }

QString EmployeeRowStatement() {
    return QStringLiteral("UPDATE Employees SET OrganizationID = ?, DepartmentID = ?, GroupID = ?, ModifiedBy = ?, "
                          "ModifiedDate = ? WHERE RecordID = ? AND OrganizationID = ? AND DepartmentID = ? "
                          "AND GroupID = ? AND DeactivatedDate = 0");
}

Outcome TransferEmployee(dao::Database db, const Move& move) {
    dao::Transaction t(db);
    rights::RequireNow(db, [&] {
        return MayMove(move.employee, ReadEmployee(db, move.employee)) &&
               rights::May(rights::Operation::Read, {move.to.organization, move.to.department, move.to.group, 0});
    });
    transferStep("Snapshot");
    const history::SnapshotOutcome snapshot =
        history::LogEmployeeModification(db, move.employee, history::EmployeeSnapshot::Transfer);
    if (!snapshot.ok()) throw dao::DaoError(snapshot.errorNumber, snapshot.errorDescription);
    transferStep("Employee");
    if (!moveRow(db, move)) return Outcome::ChangedMeanwhile;  // the transaction rolls back
    transferStep("Attendance");
    moveAttendance(db, move);
    if (move.from.department != move.to.department) {
        transferStep("Entitlements");
        followDepartmentLinks(db, move);
    }
    transferStep("Stale");
    employeeslist::EmployeesListToBeReloaded(db, move.fiscalYear);
    t.Commit();
    return Outcome::Moved;
}

} // namespace transfer

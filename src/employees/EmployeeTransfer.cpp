/*
 * Moves an employee to other units and carries along the rows that depend on them, within one
 * transaction. TransferEmployee drives the work: it checks rights and the destination, takes the
 * history copy, rewrites the employee row, then updates attendance, entitlements and the stale
 * mark of the list. The order matters, because the copy must precede the rewrite and the
 * entitlement query reads the department the rewrite has just stored. Leaving before the commit,
 * by an early return or an exception, undoes the steps already made.
 */
#include "employees/EmployeeTransfer.h"

#include "core/EmployeesListCache.h"
#include "core/History.h"
#include "core/LostAnswer.h"
#include "core/Rights.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "employees/EmployeeModify.h"
#include "employees/TransferLists.h"
#include "employees/WriteSteps.h"

#include <vector>

namespace transfer {

namespace {

// One hook shared by every transfer in the process, so a test that sets it affects later moves
// until it is replaced.
employees::WriteSteps transferStep;

// His row takes the destination, provided it still holds what was read.
bool moveRow(dao::Database db, const Move& m) {
    // The values follow the placeholders of EmployeeRowStatement: five for SET, then the record
    // and its three old units for WHERE. Change both together.
    db.Execute(EmployeeRowStatement(),
               {m.to.organization, m.to.department, m.to.group, m.user, m.today, m.employee, m.from.organization,
                m.from.department, m.from.group});
    // Zero rows means the old units no longer match or the employee is deactivated; the caller
    // reports this as ChangedMeanwhile.
    return db.RecordsAffected() == 1;
}

// Live records dated after today follow him; cancelled ones and those of
// today or earlier keep the units they were entered under.
void moveAttendance(dao::Database db, const Move& m) {
    // The comparison is strict: with today at 1000, a record of day 1000 stays and one of day 1001
    // moves.
    db.Execute(QStringLiteral("UPDATE Attendance SET OrganizationID = ?, DepartmentID = ?, GroupID = ? "
                              "WHERE EmployeeID = ? AND RecordDate > ? AND CancelledDate = 0"),
               {m.to.organization, m.to.department, m.to.group, m.employee, m.today});
}

// His rows of removable categories linked to his new department take the
// link's IsUsed; every qualifying row is read.
void followDepartmentLinks(dao::Database db, const Move& m) {
    // Pairs are collected and the recordset closed before the first update, so the query is not
    // still being read while Entitlements changes.
    struct Pair {
        qint64 entitlement;
        int isUsed;
    };
    std::vector<Pair> pairs;
    // The join goes through emp.DepartmentID, so moveRow must already have stored the new
    // department. DISTINCT still leaves two rows for an entitlement linked with both 0 and 1; the
    // ordering puts 1 last, and that update stands.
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

// A unit of the year as stored now: whether it is active, its parents and
// its name; nothing when it is not a unit of the year.
struct UnitNow {
    bool active = false;
    qint32 organization = 0, department = 0;
    QString name;
};
// The three queries share the column aliases Org, Dept and Name, so one piece of code reads any
// kind of unit. An organisation reports its own id as Org and 0 as Dept, which lets the caller
// compare parents the same way for each kind.
std::optional<UnitNow> readUnit(dao::Database db, ChangedUnit::Kind kind, qint32 id, qint16 year) {
    const bool english = modCommon::gblnEnglish == -1;
    const QString language = english ? QStringLiteral("English") : QStringLiteral("French");
    QString sql;
    switch (kind) {
    case ChangedUnit::Kind::Organization:
        sql = QStringLiteral("SELECT Active, RecordID AS Org, 0 AS Dept, Organization%1Name AS Name "
                             "FROM Organizations");
        break;
    case ChangedUnit::Kind::Department:
        sql = QStringLiteral("SELECT Active, OrganizationID AS Org, 0 AS Dept, Department%1Name AS Name "
                             "FROM Departments");
        break;
    case ChangedUnit::Kind::Group:
        sql = QStringLiteral("SELECT Active, OrganizationID AS Org, DepartmentID AS Dept, Group%1Name AS Name "
                             "FROM Groups");
        break;
    }
    dao::Recordset r = db.OpenRecordset(sql.arg(language) + QStringLiteral(" WHERE RecordID = ? AND FiscalYear = ?"),
                                        {id, year});
    if (r.isEOF()) return std::nullopt;
    UnitNow u{r.Fields(QStringLiteral("Active")).toInt() != 0, r.Fields(QStringLiteral("Org")).toInt(),
              r.Fields(QStringLiteral("Dept")).toInt(), r.Fields(QStringLiteral("Name")).toString().trimmed()};
    r.Close();
    return u;
}

} // namespace

std::optional<ChangedUnit> ChangedDestination(dao::Database db, const Move& move) {
    using Kind = ChangedUnit::Kind;
    struct Wanted {
        Kind kind;
        qint32 id, organization, department;
    };
    // Ordered from the top down, so the highest changed unit is the one reported. For a move to
    // organisation 2, department 14 and no group, department 14 must still have organisation 2 as
    // parent, and the group entry is skipped.
    const Wanted wanted[] = {{Kind::Organization, move.to.organization, move.to.organization, 0},
                             {Kind::Department, move.to.department, move.to.organization, 0},
                             {Kind::Group, move.to.group, move.to.organization, move.to.department}};
    for (const Wanted& w : wanted) {
        // Department and group may be 0 for "none", but an organisation is required: an id of 0
        // goes on to the lookup and is reported as changed if no row has it.
        if (w.id == 0 && w.kind != Kind::Organization) continue;
        const std::optional<UnitNow> now = readUnit(db, w.kind, w.id, move.fiscalYear);
        // No row in this fiscal year means there is no name to show, so the name stays empty.
        if (!now) return ChangedUnit{w.kind, QString()};
        if (!now->active || now->organization != w.organization || now->department != w.department)
            return ChangedUnit{w.kind, now->name};
    }
    return std::nullopt;
}

void setStepHook(StepHook h) { transferStep.setHook(std::move(h)); }

QString EmployeeRowStatement() {
    return QStringLiteral("UPDATE Employees SET OrganizationID = ?, DepartmentID = ?, GroupID = ?, ModifiedBy = ?, "
                          "ModifiedDate = ? WHERE RecordID = ? AND OrganizationID = ? AND DepartmentID = ? "
                          "AND GroupID = ? AND DeactivatedDate = 0");
}

Outcome TransferEmployee(dao::Database db, const Move& move, ChangedUnit* changed) {
    dao::Transaction t(db);
    // Rights are asked inside the transaction and before any write: the user must be allowed to
    // move the employee as he is read now, and to read the destination units.
    rights::RequireNow(db, [&] {
        return MayMove(move.employee, ReadEmployee(db, move.employee)) &&
               rights::May(rights::Operation::Read, {move.to.organization, move.to.department, move.to.group, 0});
    });
    // The destination as another workstation may have left it since the
    // lists were read.
    if (const std::optional<ChangedUnit> unit = ChangedDestination(db, move)) {
        if (changed) *changed = *unit;
        return Outcome::DestinationChanged;
    }
    transferStep("Snapshot");
    // Taken before moveRow so that the copy still holds the old units.
    const history::SnapshotOutcome snapshot =
        history::LogEmployeeModification(db, move.employee, history::EmployeeSnapshot::Transfer);
    // The snapshot reports failure by its result, not by an exception; throwing here stops the
    // move before the employee row is touched.
    if (!snapshot.ok()) throw dao::DaoError(snapshot.errorNumber, snapshot.errorDescription);
    transferStep("Employee");
    if (!moveRow(db, move)) return Outcome::ChangedMeanwhile;  // the transaction rolls back
    transferStep("Attendance");
    moveAttendance(db, move);
    // A change of group or organisation alone leaves the entitlements as they are, and the
    // "Entitlements" hook step does not run.
    if (move.from.department != move.to.department) {
        transferStep("Entitlements");
        followDepartmentLinks(db, move);
    }
    transferStep("Stale");
    employeeslist::EmployeesListToBeReloaded(db, move.fiscalYear);
    // The history copy belongs to this same transaction, so finding it afterwards proves that the
    // whole move was committed, even if the answer to the commit was lost.
    lostanswer::Commit(t, db, employees::EmployeeSnapshotIsThere(snapshot.id));
    return Outcome::Moved;
}

} // namespace transfer

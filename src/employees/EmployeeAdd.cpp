/*
 * Adds an employee within one transaction: AddEmployee tests rights, unit, login name, names and
 * approvers against the database as it stands now, and inserts only when they pass. A refusal
 * returns its outcome before the insert and leaves the transaction uncommitted. The commit comes
 * last, because reading back a lost answer needs the id that the insert gave.
 */
#include "employees/EmployeeAdd.h"

#include "core/EmployeesListCache.h"
#include "core/Rights.h"
#include "core/RightsNow.h"
#include "employees/ActiveApprovers.h"
#include "employees/EmployeeChecks.h"
#include "employees/NewEmployeeEntitlements.h"

#include <algorithm>

namespace employees {

namespace {

bool listed(const std::vector<ListEntry>& list, qint64 id) {
    return std::any_of(list.begin(), list.end(), [id](const ListEntry& e) { return e.id == id; });
}

} // namespace

bool UnitWithinReach(dao::Database db, qint16 fiscalYear, const Reach& reach, qint16 organization,
                     qint32 department, qint32 group) {
    // Department 0 places the employee directly under the organisation and group 0 directly under
    // the department, but a group without its department is refused.
    if (organization <= 0 || (group != 0 && department <= 0)) return false;
    // A user confined to a department or group places the employee there.
    if ((reach.department != 0 && department != reach.department) || (reach.group != 0 && group != reach.group))
        return false;
    const UnitLists lists = ReadUnitLists(db, fiscalYear, reach, true);
    if (!listed(lists.organizations, organization)) return false;
    // Being listed is not enough, since a wide reach lists departments of several organisations:
    // department 7 of organisation 2 is refused when the record says organisation 3.
    if (department != 0) {
        qint16 parent = 0;
        if (!listed(lists.departments, department) || !ReadDepartmentParent(db, department, parent) ||
            parent != organization)
            return false;
    }
    // Both parents of the group must match, so the three ids form one line.
    if (group != 0) {
        qint16 groupOrganization = 0;
        qint32 groupDepartment = 0;
        if (!listed(lists.groups, group) || !ReadGroupParents(db, group, groupOrganization, groupDepartment) ||
            groupDepartment != department || groupOrganization != organization)
            return false;
    }
    return true;
}

// Takes its columns from the same ColumnValues call as the values AddEmployee binds, so the nth
// question mark meets the nth value. Two columns A and B give "INSERT INTO Employees (A, B) VALUES
// (?, ?)".
QString AddRowStatement(const EmployeeRecord& record) {
    QStringList columns;
    for (const auto& [column, value] : ColumnValues(record, RecordWrite::Add)) columns << column;
    return QStringLiteral("INSERT INTO Employees (%1) VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

lostanswer::WasSaved EmployeeRowIsThere(qint32 recordId) {
    return [recordId](dao::Database db) {
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ?"), {recordId}).toInt() > 0;
    };
}

AddResult AddEmployee(dao::Database db, EmployeeRecord record, const Reach& reach,
                      const std::optional<NamesQuery>& unaskedNames) {
    // The record is the function's own copy, so these resets never reach the caller. A
    // DeactivatedDate of 0 is what marks a row as active.
    record.PreviousID = 0;
    record.DeactivatedDate = 0;
    record.DeactivatedBy = record.ReasonForDeactivation = QStringLiteral(" ");
    AddResult result;
    dao::Transaction t(db);
    rights::RequireNow(db, [] { return rights::MayMaintain(rights::Module::Employees); });
    // The grant rule of now: a right the user lost since the form was
    // filled is not given.
    const Profile grantable = KeepUngranted(record.profile, GrantRule(), nullptr);
    // Compared before the next line overwrites the profile; afterwards the two would always be
    // equal.
    result.rightsWithheld = grantable != record.profile;
    record.profile = grantable;
    if (!UnitWithinReach(db, record.FiscalYear, reach, record.OrganizationID, record.DepartmentID, record.GroupID)) {
        result.outcome = AddResult::Outcome::UnitOutOfReach;
        return result;
    }
    // Self is 0 because the new employee has no row yet to leave out.
    if (LoginNameTaken(db, record.FiscalYear, 0, record.LoginID)) {
        result.outcome = AddResult::Outcome::LoginTaken;
        return result;
    }
    // Another workstation may have added the same person since the form's
    // check; under the writers' lock the answer holds until the commit.
    if (unaskedNames && SameNamesExist(db, *unaskedNames)) {
        result.outcome = AddResult::Outcome::SameNamesFound;
        return result;
    }
    if (auto inactive = FindInactiveApprover(db, record.FiscalYear, record.AttendanceApprovedBy_Main,
                                             record.AttendanceApprovedBy_Backup)) {
        result.outcome = AddResult::Outcome::ApproverInactive;
        result.inactiveApprover = std::move(*inactive);
        return result;
    }
    QVariantList values;
    for (const auto& [column, value] : ColumnValues(record, RecordWrite::Add)) values << value;
    db.Execute(AddRowStatement(record), values);
    // Read straight after the insert, before CreateEntitlements runs statements of its own; the
    // entitlements need this id.
    result.recordId = qint32(db.LastInsertId());
    result.reminder = CreateEntitlements(
        db, {result.recordId, record.DepartmentID, record.FiscalYear, record.EnteredBy, record.DateEntered});
    employeeslist::EmployeesListToBeReloaded(db, record.FiscalYear);
    try {
        // Outcome is still Added when the answer was lost, whatever the read-back found, so a
        // caller must look at lostAnswer too.
        lostanswer::Commit(t, db, EmployeeRowIsThere(result.recordId));
    } catch (const lostanswer::Settled& settled) {
        result.lostAnswer.emplace(settled);
    }
    return result;
}

} // namespace employees

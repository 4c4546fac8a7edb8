/*
 * Saves an edited employee in two phases inside one transaction: checks that can refuse, then the
 * writes. ModifyEmployee returns the outcome of the first check that fails; past them it copies
 * the old row to the history, updates it, reprices attendance if asked, marks the list stale and
 * commits. CheckModifiable must run first, because it reads the user's rights again and the later
 * grant checks work from them. One column list, from writtenColumns, serves the lost-update
 * comparison, the update itself and the logged statement, so these agree on what a save touches.
 */
#include "employees/EmployeeModify.h"

#include "core/EmployeesListCache.h"
#include "core/History.h"
#include "core/LoginNames.h"
#include "core/RightsNow.h"
#include "core/modCommon.h"
#include "db/DaoError.h"
#include "employees/EmployeeChecks.h"
#include "employees/RetroactiveRate.h"
#include "employees/TransferLists.h"
#include "employees/WriteSteps.h"

#include <QStringList>

namespace employees {

namespace {

// One hook holder for every save in the process; with a hook set, each step below hands it the
// step's name before doing its work.
WriteSteps modifyStep;

// The column and value pairs of a modification, in the order ColumnValues gives them. Password is
// dropped unless one was typed, so it is then neither compared nor overwritten.
std::vector<std::pair<QString, QVariant>> writtenColumns(const Modification& m) {
    auto columns = ColumnValues(m.record, RecordWrite::Modify);
    if (!m.passwordTyped)
        std::erase_if(columns, [](const auto& c) { return c.first == QLatin1String("Password"); });
    return columns;
}

// The row's update; it holds only while he is still active, as loaded.
QString rowStatement(const std::vector<std::pair<QString, QVariant>>& columns, const QString& key) {
    // Columns City and Country with key "?" give "UPDATE Employees SET City = ?, Country = ? WHERE
    // RecordID = ? AND DeactivatedDate = 0". The values must be bound in the same order as the
    // columns, with the key after them.
    QStringList sets;
    for (const auto& c : columns) sets << c.first + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE Employees SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RecordID = ") +
           key + QStringLiteral(" AND DeactivatedDate = 0");
}

} // namespace

void setModifyStepHook(std::function<void(const QString& step)> h) { modifyStep.setHook(std::move(h)); }

// The record's number is written out here, where the save binds it, so the log shows which row was
// meant. The column values stay as question marks and do not reach the log.
QString ModifyRowStatement(const Modification& m) {
    return rowStatement(writtenColumns(m), QString::number(m.record.RecordID));
}

// The outcome starts as Modified, which here means only that nothing speaks against the change.
// ModifyEmployee asks this before its other checks, and again when its update hits no row.
ModifyResult CheckModifiable(dao::Database db, qint32 employee) {
    ModifyResult result;
    dao::Recordset r = db.OpenRecordset(QStringLiteral("SELECT OrganizationID, DepartmentID, GroupID, DeactivatedDate, "
                                                       "DeactivatedBy FROM Employees WHERE RecordID = ?"),
                                        {employee});
    if (r.isEOF()) throw dao::DaoError(3021, QStringLiteral("No current record."));
    transfer::EmployeeRow row;
    row.found = true;
    row.organization = qint16(r.Fields(QStringLiteral("OrganizationID")).toInt());
    row.department = r.Fields(QStringLiteral("DepartmentID")).toInt();
    row.group = r.Fields(QStringLiteral("GroupID")).toInt();
    row.deactivatedDate = r.Fields(QStringLiteral("DeactivatedDate")).toInt();
    // An add stores a single blank in this column, so trimming turns "nobody" into an empty
    // string.
    const QString deactivatedBy = r.Fields(QStringLiteral("DeactivatedBy")).toString().trimmed();
    r.Close();
    // The rights are read again before MayModifyEmployee judges by them. Lack of rights is
    // reported ahead of a deactivation, so a user without them is not told who deactivated the
    // employee.
    if (!rights::ReadNow(db) || !transfer::MayModifyEmployee(employee, row)) {
        result.outcome = ModifyOutcome::NotAuthorized;
    } else if (row.deactivatedDate > 0) {
        result.outcome = ModifyOutcome::DeactivatedMeanwhile;
        result.deactivatedDate = row.deactivatedDate;
        result.deactivatedBy = deactivatedBy;
    }
    return result;
}

// For a flag the user may not grant, the stored value wins: edited 1 over stored 0 is written as
// 0. The row is read at the time of the save, not taken from what the window loaded.
Profile RightsAsWritten(dao::Database db, qint32 employee, const Profile& edited) {
    dao::Recordset r = db.OpenRecordset(QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"), {employee});
    if (r.isEOF()) throw dao::DaoError(3021, QStringLiteral("No current record."));
    const Profile stored = RecordFromRow(r).profile;
    r.Close();
    return KeepUngranted(edited, GrantRule(), &stored);
}

// The user's own password needs no look at the row. For another employee a missing row answers no,
// where RightsAsWritten would throw.
bool MaySetPasswordOf(dao::Database db, qint32 employee) {
    if (employee == modCommon::glUserID) return true;
    dao::Recordset r = db.OpenRecordset(QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"), {employee});
    if (r.isEOF()) return false;
    // The one right outside the profile grid: the administrator's to give.
    const bool organizations = r.Fields(QStringLiteral("AccessToOrganizationsModule")).toInt() != 0;
    return GrantsEveryRight(GrantRule(), RecordFromRow(r).profile) && (!organizations || rights::IsAdministrator());
}

// Both records are turned into the column list a save would write, and the lists are compared.
// ModifiedBy and ModifiedDate are in that list, so a save elsewhere by another author or on
// another day counts as a change even if the edited values are equal. A row that is gone counts as
// changed too.
bool ChangedSinceLoaded(dao::Database db, const EmployeeRecord& loaded, bool passwordTyped) {
    dao::Recordset row = db.OpenRecordset(QStringLiteral("SELECT * FROM Employees WHERE RecordID = ?"), {loaded.RecordID});
    if (row.isEOF()) return true;
    const EmployeeRecord stored = RecordFromRow(row);
    row.Close();
    Modification then, now;
    then.record = loaded;
    now.record = stored;
    // The rights he may not grant are written as stored at the save: a
    // change of them elsewhere is kept, so it is no lost update.
    then.record.profile = KeepUngranted(loaded.profile, GrantRule(), &stored.profile);
    // Both sides need the same flag: with Password in only one list the two could never be equal.
    then.passwordTyped = now.passwordTyped = passwordTyped;
    return writtenColumns(then) != writtenColumns(now);
}

// The history copy and the row's update share a transaction, so finding the copy proves the update
// was committed as well. Only the id is captured; the database is passed in by whoever asks, which
// allows a different connection from the one that lost the answer.
lostanswer::WasSaved EmployeeSnapshotIsThere(qint64 historyId) {
    return [historyId](dao::Database db) {
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees_Modifications WHERE ID = ?"), {historyId})
                   .toInt() > 0;
    };
}

ModifyResult ModifyEmployee(dao::Database db, const Modification& edited) {
    const qint32 employee = edited.record.RecordID;
    // Opened before the first check, so the checks and the writes belong to the same transaction.
    // Each early return below leaves it uncommitted.
    dao::Transaction t(db);
    ModifyResult result = CheckModifiable(db, employee);
    if (result.outcome != ModifyOutcome::Modified) return result;
    if (edited.loaded && ChangedSinceLoaded(db, *edited.loaded, edited.passwordTyped)) {
        result.outcome = ModifyOutcome::ChangedMeanwhile;
        return result;
    }
    if (edited.passwordTyped && !MaySetPasswordOf(db, employee)) {
        result.outcome = ModifyOutcome::PasswordBeyondGrant;
        return result;
    }
    // His year and login name, as stored: the approvers must be active
    // employees of the year, and a new login name is asked again under the
    // writers' lock (another workstation may have given it to someone else
    // since the window checked it, and two employees of a year never share
    // one).
    qint16 year = 0;
    QString storedLogin;
    {
        dao::Recordset own =
            db.OpenRecordset(QStringLiteral("SELECT FiscalYear, LoginID FROM Employees WHERE RecordID = ?"), {employee});
        if (!own.isEOF()) {
            year = qint16(own.Fields(QStringLiteral("FiscalYear")).toInt());
            storedLogin = own.Fields(QStringLiteral("LoginID")).toString();
        }
        own.Close();
    }
    // A blank login name is not checked, and neither is one that logins::Same finds equal to the
    // stored one, so an employee who keeps his name does not cause a search.
    if (!edited.record.LoginID.trimmed().isEmpty() && !logins::Same(storedLogin, edited.record.LoginID.trimmed()) &&
        LoginNameTaken(db, year, employee, edited.record.LoginID)) {
        result.outcome = ModifyOutcome::LoginTaken;
        return result;
    }
    if (edited.unaskedNames && SameNamesExist(db, *edited.unaskedNames)) {
        result.outcome = ModifyOutcome::SameNamesFound;
        return result;
    }
    if (auto inactive = FindInactiveApprover(db, year, edited.record.AttendanceApprovedBy_Main,
                                             edited.record.AttendanceApprovedBy_Backup)) {
        result.outcome = ModifyOutcome::ApproverInactive;
        result.inactiveApprover = std::move(*inactive);
        return result;
    }
    // A copy, so the caller's values stay as edited while the profile is replaced by the one this
    // user may write.
    Modification m = edited;
    m.record.profile = RightsAsWritten(db, employee, edited.record.profile);

    // This must come before the update, since the copy is taken from the row as it stands.
    modifyStep("Snapshot");
    const history::SnapshotOutcome snapshot =
        history::LogEmployeeModification(db, employee, history::EmployeeSnapshot::EmployeeWindow);
    // A failed copy comes back as a value, not an exception; throwing here keeps the row from
    // being changed without its history.
    if (!snapshot.ok()) throw dao::DaoError(snapshot.errorNumber, snapshot.errorDescription);

    modifyStep("Employee");
    const auto columns = writtenColumns(m);
    QVariantList values;
    for (const auto& c : columns) values << c.second;
    // The key is bound last, for the question mark in the WHERE clause.
    values << employee;
    db.Execute(rowStatement(columns, QStringLiteral("?")), values);
    if (db.RecordsAffected() != 1) {
        // Another workstation deactivated him between the check and here.
        result = CheckModifiable(db, employee);
        // The update hit no row, so success must not be reported even if the second check finds no
        // reason. The history copy made above is dropped with the transaction.
        if (result.outcome == ModifyOutcome::Modified) result.outcome = ModifyOutcome::DeactivatedMeanwhile;
        return result;
    }

    if (m.rateFromDay > 0) {
        modifyStep("Attendance");
        ApplyRetroactiveRate(db, employee, m.rateFromDay, m.record.HourlyRate);
    }

    modifyStep("Stale");
    employeeslist::EmployeesListToBeReloaded(db, m.fiscalYear);
    // The snapshot's id is what a lost commit answer is settled by, so the commit needs the copy
    // made in the first step.
    lostanswer::Commit(t, db, EmployeeSnapshotIsThere(snapshot.id));
    return result;
}

} // namespace employees

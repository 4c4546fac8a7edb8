#include "attendance/AttendanceWriter.h"

#include "attendance/AttendanceChecks.h"

#include "core/History.h"
#include "core/LostAnswer.h"
#include "core/RecordCosts.h"
#include "core/RightsNow.h"
#include "core/NumberText.h"
#include "core/modCommon.h"
#include "structure/CategoryAvailability.h"

#include <algorithm>

namespace attendance {

namespace {

// The columns a history copy of an attendance row holds: RecordID to
// CancelledDate, without the cost columns.
const QStringList& SnapshotColumns() {
    static const QStringList columns = {
        "RecordID",     "FiscalYear",         "EmployeeID",        "GroupID",           "DepartmentID",
        "OrganizationID", "CategoryID",       "RecordDate",        "Duration",          "StartTime",
        "EndTime",      "TimeMultiplicator",  "TotalDuration",     "WholeDay",          "Comment",
        "Justified",    "Submitted",          "SubmittedDateTime", "SubmittedBy",       "SubmittedTo_First",
        "SubmittedTo_Second", "RequestStatus", "ApprovedDateTime", "ApprovedBy",        "DeniedDateTime",
        "DeniedBy",     "ApprovalRefusalMessage", "EnteredBy",     "EnteredDate",       "ModifiedBy",
        "ModifiedDate", "CancelledBy",        "CancelledDate"};
    return columns;
}

std::function<void(int)>& rowWriteHook() {
    static std::function<void(int)> hook;
    return hook;
}

// Read under the save's write lock, so a closing that commits first is seen.
void RefuseClosedYear(dao::Database db, qint16 fiscalYear) {
    const QVariant closed =
        db.Scalar(QStringLiteral("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?"), {fiscalYear});
    if (closed.isNull() || closed.toInt() != 0)
        throw dao::DaoError(errYearClosed, QStringLiteral("The fiscal year is closed"));
}

// The employee's units as his row holds them now, read in the write's
// transaction: the dialog read them when it opened, and another workstation
// may have moved him since. The right is checked against them and a new
// record is written under them, as his other records now are. An employee
// without a row keeps the units the dialog had.
rights::Target TargetOf(dao::Database db, const RecordValues& v) {
    const rights::Target now = rights::EmployeeTarget(db, v.employee);
    if (now.employee == 0) return {v.organization, v.department, v.group, v.employee};
    return now;
}

// The dialog listed the categories the employee could use when it read
// them: one deactivated since, or no longer used by his department as it
// is now, takes no record (the lists that filter on them would never show
// it).
void RefuseUnusableCategory(dao::Database db, qint16 fiscalYear, qint32 department, qint32 category) {
    if (!categories::IsAvailableNow(db, fiscalYear, department, category))
        throw dao::DaoError(errCategoryUnusable,
                            QStringLiteral("The category was deactivated or taken from the employee's department"));
}

// The dialog asked whether it may write for him at the click; he may have
// been deactivated at another workstation while the user answered its
// questions. An employee without a row is left to the checks that follow.
void RefuseDeactivatedEmployee(dao::Database db, qint32 employee) {
    const QVariant deactivated =
        db.Scalar(QStringLiteral("SELECT DeactivatedDate FROM Employees WHERE RecordID = ?"), {employee});
    if (deactivated.isValid() && !deactivated.isNull() && deactivated.toInt() != 0)
        throw dao::DaoError(errEmployeeDeactivated, QStringLiteral("The employee was deactivated on another workstation"));
}

// A user whose create right is of a unit (organisation, department or
// group) is offered, beside the employees of that unit, those whose main or
// backup approver he is: he may create their records while the employee's
// row of now still names him so.
bool CreatesAsApprover(dao::Database db, qint32 employee) {
    using namespace modCommon;
    const bool unitLevel = giOrganizationLevelCreate == 1 || (giDepartmentLevelCreate == 1 && glUserDepartment != 0) ||
                           (giGroupLevelCreate == 1 && glUserGroup != 0);
    if (!unitLevel || !rights::YearOpen() || glUserID <= 0) return false;
    const approvers::ProfileApprovers now = approvers::ApproversOf(db, employee);
    return now.main == glUserID || now.backup == glUserID;
}

// A request goes to the employee's approvers as his row names them now
// (the administrator may have changed them since the dialog read them),
// and only to one who can decide it: one who has left, or who may no
// longer approve, is passed over and the other decides alone. The approver
// the user chose in the picker (he had none) is never passed over: he is
// chosen again. Returns the one who cannot take it when nobody can.
std::optional<approvers::InactiveApprover> RouteRequest(dao::Database db, const RecordValues& v, RequestApprovers& to) {
    using approvers::ApproverLevel;
    const approvers::ProfileApprovers now = approvers::ApproversOf(db, v.employee);
    const bool picked = v.mainPicked && now.main == 0;
    to = {picked ? v.submittedToFirst : now.main, now.backup, std::nullopt};
    if (to.first == 0) return approvers::InactiveApprover{ApproverLevel::Main, 0, {}, approvers::Unable::NoneNamed};
    auto mainOut = approvers::FindUndecidingApprover(db, v.fiscalYear, ApproverLevel::Main, to.first);
    auto backupOut = to.second != 0 ? approvers::FindUndecidingApprover(db, v.fiscalYear, ApproverLevel::Backup, to.second)
                                    : std::nullopt;
    if (mainOut && (to.second == 0 || backupOut || picked)) return mainOut;
    if (mainOut) {
        to = {to.second, 0, std::move(mainOut)};
    } else if (backupOut) {
        to = {to.first, 0, std::move(backupOut)};
    }
    return std::nullopt;
}

// The checks the user answered at the click, made again under the write's
// lock: a record written since at another workstation that the user was
// not shown, or that turns an answer found fine, refuses the write for the
// dialog to ask again.
void RefuseChangedChecks(dao::Database db, qint32 employee, qint32 category, const std::vector<qint32>& dates,
                         qint32 leaveOut, const ChecksSeen& seen) {
    const std::vector<qint64> now = OtherRecordIds(db, employee, dates, leaveOut);
    if (!std::includes(seen.otherRecords.begin(), seen.otherRecords.end(), now.begin(), now.end()))
        throw dao::DaoError(errOtherRecordsAppeared, QStringLiteral("Another workstation recorded attendance on these days"));
    if (seen.monitored && seen.withinEntitlement &&
        EntitlementMessage(DialogMode::Create, EntitlementOf(db, employee, category),
                           EntitlementUseOf(db, employee, category, leaveOut), seen.grandTotal, QString(), true))
        throw dao::DaoError(errEntitlementExceeded,
                            QStringLiteral("Records written at another workstation exceed the entitlement"));
    if (seen.bankCovers && -seen.grandTotal > TimeBankOf(db, employee, leaveOut))
        throw dao::DaoError(errTimeBankShort,
                            QStringLiteral("Records written at another workstation drew on the time bank"));
}

// The rate a new record takes: the employee's as his row holds it under the
// write's lock when the dialog's is only the one it read (another
// workstation may have changed it since), read as the dialog reads it.
float RateOfNow(dao::Database db, const RecordValues& v) {
    if (!v.rateAsRead) return v.hourlyRate;
    const QVariant stored = db.Scalar(QStringLiteral("SELECT HourlyRate FROM Employees WHERE RecordID = ?"), {v.employee});
    if (!stored.isValid()) return v.hourlyRate;
    return float(numbertext::LeadingNumber(QString::number(stored.toDouble(), 'g', 7), numbertext::kWithDecimalPoint));
}

} // namespace

QString OpenYearCondition() {
    return QStringLiteral(" AND FiscalYear IN (SELECT RecordID FROM FiscalYears WHERE ClosedDate = 0)");
}

void setRowWriteHook(std::function<void(int row)> hook) { rowWriteHook() = std::move(hook); }

Costs ComputeCosts(float rate, float total) {
    const costs::StoredCosts c = costs::StoredCostsOf(rate, total);
    return {c.hourlyRate, c.unitCost, c.extendedCost};
}

std::optional<approvers::InactiveApprover> WriteNewRecords(dao::Database db, const RecordValues& v,
                                                           const std::vector<qint32>& dates, RequestApprovers* routed,
                                                           const ChecksSeen* seen) {
    dao::Transaction transaction(db);
    // First: a year closed meanwhile is told as such, not as a right lost.
    RefuseClosedYear(db, v.fiscalYear);
    // A request is the user's own; a record needs the create right on him.
    const rights::Target target = TargetOf(db, v);
    rights::RequireNow(db, [&] {
        return v.request || rights::May(rights::Operation::Create, target) || CreatesAsApprover(db, v.employee);
    });
    RefuseDeactivatedEmployee(db, v.employee);
    rights::RequireCategoriesSeenNow(db, {v.category});
    RefuseUnusableCategory(db, v.fiscalYear, target.department, v.category);
    if (seen) RefuseChangedChecks(db, v.employee, v.category, dates, 0, *seen);
    const Costs costs = ComputeCosts(RateOfNow(db, v), v.total);
    RequestApprovers to{v.submittedToFirst, v.submittedToSecond, std::nullopt};
    if (v.request) {
        if (auto unable = RouteRequest(db, v, to)) return unable;
    }
    int row = 0;
    qint64 firstRow = 0;
    for (qint32 date : dates) {
        if (rowWriteHook()) rowWriteHook()(row++);
        db.Execute(QStringLiteral(
                       "INSERT INTO Attendance (FiscalYear, EmployeeID, GroupID, DepartmentID, OrganizationID, "
                       "CategoryID, RecordDate, Duration, StartTime, EndTime, TimeMultiplicator, TotalDuration, "
                       "WholeDay, Comment, Justified, Submitted, SubmittedDateTime, SubmittedBy, SubmittedTo_First, "
                       "SubmittedTo_Second, RequestStatus, ApprovedDateTime, ApprovedBy, DeniedDateTime, DeniedBy, "
                       "ApprovalRefusalMessage, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, CancelledBy, "
                       "CancelledDate, HourlyRate, UnitCost, ExtendedCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', 0, '', '', ?, ?, '', 0, '', 0, ?, ?, ?)"),
                   {v.fiscalYear, v.employee, target.group, target.department, target.organization, v.category, date,
                    double(v.duration), double(v.start), double(v.end), double(v.multiplicator), double(v.total),
                    v.wholeDay ? 1 : 0, v.comment, v.justified ? 1 : 0, v.request ? 1 : 0,
                    v.request ? v.today : 0, v.request ? v.submittedBy : 0, v.request ? to.first : 0,
                    v.request ? to.second : 0, v.userName.left(15).toUpper(), v.today, costs.hourlyRate,
                    costs.unitCost, costs.extendedCost});
        if (firstRow == 0) firstRow = db.LastInsertId();
    }
    if (routed) *routed = to;
    // Read back after a lost answer: the first row is there (all of them
    // are, or none; its id is never given again).
    lostanswer::Commit(transaction, db, [firstRow](dao::Database session) {
        return session.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE RecordID = ?"), {firstRow}).toInt() >
               0;
    });
    return std::nullopt;
}

RecordStamp StampOf(const dao::Recordset& row) {
    RecordStamp stamp;
    // RequestStatus alone also moves by the notices' marks (seen by the
    // approver, reported to the requester), which change nothing of the
    // record; every decision or withdrawal changes the columns beside it.
    for (const QString& column : SnapshotColumns())
        if (column != QLatin1String("RequestStatus")) stamp << row.Fields(column);
    stamp << row.Fields(QStringLiteral("HourlyRate"));
    return stamp;
}

bool ChangedSinceLoaded(dao::Database db, qint32 recordId, const RecordStamp& loaded) {
    if (loaded.isEmpty()) return false;
    dao::Recordset row = db.OpenRecordset(QStringLiteral("SELECT * FROM Attendance WHERE RecordID = ?"), {recordId});
    const bool changed = row.isEOF() || StampOf(row) != loaded;
    row.Close();
    return changed;
}

void ModifyRecord(dao::Database db, qint32 recordId, const RecordValues& v, const RecordStamp& loaded,
                  const ChecksSeen* seen) {
    const Costs costs = ComputeCosts(v.hourlyRate, v.total);
    dao::Transaction transaction(db);
    RefuseClosedYear(db, v.fiscalYear);
    const rights::Target target = TargetOf(db, v);
    rights::RequireNow(db, [&] { return rights::May(rights::Operation::Modify, target); });
    RefuseDeactivatedEmployee(db, v.employee);
    // Neither the record's category nor the one it takes may be hidden
    // from the user now.
    const QVariant stored = db.Scalar(QStringLiteral("SELECT CategoryID FROM Attendance WHERE RecordID = ?"), {recordId});
    rights::RequireCategoriesSeenNow(db, {stored.toInt(), v.category});
    // A save on another workstation since the dialog read the record is
    // never overwritten without a word.
    if (ChangedSinceLoaded(db, recordId, loaded))
        throw dao::DaoError(errRecordChanged, QStringLiteral("The record was cancelled or changed on another workstation"));
    // A record keeps its own category as it is; one it takes must be usable now.
    if (stored.toInt() != v.category) RefuseUnusableCategory(db, v.fiscalYear, target.department, v.category);
    if (seen) {
        const QVariant date = db.Scalar(QStringLiteral("SELECT RecordDate FROM Attendance WHERE RecordID = ?"), {recordId});
        RefuseChangedChecks(db, v.employee, v.category, {date.toInt()}, recordId, *seen);
    }
    history::AppendSnapshot(db, QStringLiteral("Attendance"), recordId, SnapshotColumns());
    // The record must still be what the dialog read: live and effective.
    db.Execute(QStringLiteral(
                   "UPDATE Attendance SET CategoryID = ?, Duration = ?, StartTime = ?, EndTime = ?, "
                   "TimeMultiplicator = ?, TotalDuration = ?, WholeDay = ?, Comment = ?, Justified = ?, ModifiedBy = ?, "
                   "ModifiedDate = ?, HourlyRate = ?, UnitCost = ?, ExtendedCost = ? "
                   "WHERE RecordID = ? AND CancelledDate = 0 AND Submitted = 0"),
               {v.category, double(v.duration), double(v.start), double(v.end), double(v.multiplicator),
                double(v.total), v.wholeDay ? 1 : 0, v.comment, v.justified ? 1 : 0, v.userName.toUpper(), v.today,
                costs.hourlyRate, costs.unitCost, costs.extendedCost, recordId});
    if (db.RecordsAffected() != 1)
        throw dao::DaoError(errRecordChanged,
                            QStringLiteral("The record was cancelled or changed on another workstation"));
    // Read back after a lost answer: the record holds what was written.
    lostanswer::Commit(transaction, db, [recordId, v](dao::Database session) {
        return session
                   .Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE RecordID = ? AND CategoryID = ? AND "
                                          "ABS(TotalDuration - ?) < 0.0001 AND ABS(StartTime - ?) < 0.0001 AND "
                                          "ABS(EndTime - ?) < 0.0001 AND ModifiedBy = ? AND ModifiedDate = ?"),
                           {recordId, v.category, double(v.total), double(v.start), double(v.end),
                            v.userName.toUpper(), v.today})
                   .toInt() > 0;
    });
}

} // namespace attendance

/*
 * Counts rows to see whether a part of the program has been used yet, and can insert a dummy row
 * that makes such a count non-zero. Both functions switch on the same check, and a dummy row must
 * fill the very columns that check's count filters on. The per-user checks compare against
 * gsUserName or glUserID, so the login values must be in place before either function runs.
 */
#include "main/FirstUseData.h"

#include "core/Environment.h"
#include "core/modCommon.h"

using namespace modCommon;

namespace mainwin {

// The switch only chooses the SQL and its parameters; the single Scalar call at the end runs them.
// The three set-up checks look at the whole table and leave params empty.
qint64 CountFor(dao::Database db, FirstUseCheck check) {
    QString sql;
    QVariantList params;
    switch (check) {
    case FirstUseCheck::Organizations: sql = "SELECT COUNT(*) FROM Organizations"; break;
    case FirstUseCheck::Departments: sql = "SELECT COUNT(*) FROM Departments"; break;
    // Employees without an organization do not count.
    case FirstUseCheck::Employees: sql = "SELECT COUNT(*) FROM Employees WHERE OrganizationID > 0"; break;
    case FirstUseCheck::Categories:
        // CanBeRemoved = 1 limits the count to removable categories, so the placeholder has to set
        // that column to 1 as well.
        sql = "SELECT COUNT(*) FROM Categories WHERE CreatedBy = ? AND CanBeRemoved = 1";
        params = {gsUserName};
        break;
    case FirstUseCheck::Holidays:
        sql = "SELECT COUNT(*) FROM Holidays WHERE EnteredBy = ?";
        params = {gsUserName};
        break;
    case FirstUseCheck::Entitlements:
        // The user is matched through ModifiedBy here, not EnteredBy, so the placeholder puts his
        // name in both.
        sql = "SELECT COUNT(*) FROM Entitlements WHERE ModifiedBy = ?";
        params = {gsUserName};
        break;
    case FirstUseCheck::AttendanceRecords:
        // SubmittedBy = 0 keeps submitted requests out of this count; the Requests check below
        // picks them up by user id instead of name.
        sql = "SELECT COUNT(*) FROM Attendance WHERE EnteredBy = ? AND SubmittedBy = 0";
        params = {gsUserName};
        break;
    case FirstUseCheck::Requests:
        sql = "SELECT COUNT(*) FROM Attendance WHERE SubmittedBy = ?";
        params = {glUserID};
        break;
    case FirstUseCheck::TimeBank:
        // The join finds the kind of category through its SystemName, so an attendance row whose
        // CategoryID matches no category is not counted.
        sql = "SELECT COUNT(*) FROM Attendance INNER JOIN Categories ON Attendance.CategoryID = Categories.RecordID "
              "WHERE Categories.SystemName IN ('Time accumulated', 'Time claimed', 'Time paid', 'Time borrowed') "
              "AND Attendance.EnteredBy = ?";
        params = {gsUserName};
        break;
    }
    // COUNT(*) yields one row even for an empty table, so an unused table reads as 0.
    return db.Scalar(sql, params).toLongLong();
}

namespace {

// Serves three checks, which differ in two arguments: a non-zero submittedBy makes the row a
// request, and category decides whether it counts for the time bank. The row is born cancelled, by
// 'SYSTEM' and dated today.
void InsertAttendance(dao::Database db, qint32 category, qint32 submittedBy) {
    const qint32 today = dayNumber(environment().now().date());
    db.Execute(QStringLiteral(
                   "INSERT INTO Attendance (FiscalYear, EmployeeID, GroupID, DepartmentID, OrganizationID, CategoryID, "
                   "RecordDate, Duration, StartTime, EndTime, TimeMultiplicator, TotalDuration, WholeDay, Comment, "
                   "Justified, Submitted, SubmittedDateTime, SubmittedBy, SubmittedTo_First, SubmittedTo_Second, "
                   "RequestStatus, ApprovedDateTime, ApprovedBy, DeniedDateTime, DeniedBy, ApprovalRefusalMessage, "
                   "EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, CancelledBy, CancelledDate) VALUES (0, 0, 0, 0, 0, "
                   "?, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, ?, 0, 0, 0, 0, '', 0, '', '', ?, ?, '', 0, 'SYSTEM', ?)"),
               {category, submittedBy, gsUserName, today, today});
}

} // namespace

// Does not look for an earlier placeholder, so calling it twice inserts two rows.
void WritePlaceholder(dao::Database db, FirstUseCheck check) {
    const qint32 today = dayNumber(environment().now().date());
    switch (check) {
    case FirstUseCheck::Categories:
        db.Execute(QStringLiteral(
                       "INSERT INTO Categories (FiscalYear, CategoryFrenchName, CategoryEnglishName, SystemName, "
                       "CanBeRemoved, ConstitutesAnAbsence, StandardEntitlement, CarryOverAtYearEnd, TimeBankRelated, "
                       "Restricted, PreviousID, CreatedBy, CreatedDate, ModifiedBy, ModifiedDate, RequiresMonitoring, "
                       "Active, IsPublic) VALUES (0, '---', '---', '', 1, 0, 0, 0, 0, 0, 0, ?, ?, '', 0, 0, 0, 0)"),
                   {gsUserName, today});
        break;
    case FirstUseCheck::Holidays:
        // One user and one day fill both the entry and the cancellation, so the holiday is
        // cancelled from the start.
        db.Execute(QStringLiteral("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, "
                                  "CancelledDate) VALUES (0, '---', ?, ?, ?, ?)"),
                   {gsUserName, today, gsUserName, today});
        break;
    case FirstUseCheck::Entitlements:
        db.Execute(QStringLiteral(
                       "INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, CarriedOver, AnnualEntitlement, "
                       "MayBeCarriedOver, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, Active, Comment) VALUES "
                       "(0, 0, 0, 0, 0, 0, ?, ?, ?, ?, 0, '---')"),
                   {gsUserName, today, gsUserName, today});
        break;
    case FirstUseCheck::AttendanceRecords: InsertAttendance(db, 0, 0); break;
    case FirstUseCheck::Requests: InsertAttendance(db, 0, glUserID); break;
    // Counts for the time-bank check only if glCategory is a category with one of the four system
    // names in CountFor.
    case FirstUseCheck::TimeBank: InsertAttendance(db, glCategory, 0); break;
    case FirstUseCheck::Organizations:
    case FirstUseCheck::Departments:
    case FirstUseCheck::Employees: break;  // set-up hints have no placeholder
    }
}

} // namespace mainwin

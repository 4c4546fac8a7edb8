#pragma once
// One Employees row: one employee in one fiscal year (the same person has a
// row of his own in every year he was copied into; rows are never deleted,
// an employee leaves by deactivation). The window maps its controls onto
// this record, and the add, the modification, the deactivation and the
// transfer write the columns that belong to them.
#include "db/Dao.h"
#include "employees/RightsProfile.h"

#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace employees {

// 00:00 as a half-day time: 0 means "not set".
constexpr float kMidnight = 0.0000001f;

// The four half-day times of a weekday, in the order of HalfBox.
using DayTimes = std::array<float, 4>;

struct EmployeeRecord {
    // Identity and unit. An employee always has an organisation; a group
    // is given only under a department (0 = none).
    qint32 RecordID = 0;
    qint16 FiscalYear = 0;
    qint16 OrganizationID = 0;
    qint32 DepartmentID = 0;
    qint32 GroupID = 0;
    QString EmployeeID;  // the employer's own staff number, not unique

    // Name, address and contact. AddressLine2 holds the postal code.
    QString FamilyName, FirstName, AddressLine1, AddressLine2, City, ProvinceState, Country;
    QString PhoneHome, PhoneOffice, EMailAddress, Comment;

    // Day numbers (0 = none); a deactivated employee has DeactivatedDate.
    qint32 DateOfBirth = 0, DateOfHire = 0, DateEntered = 0, DeactivatedDate = 0;
    QString EnteredBy;
    // A single space until a deactivation fills them.
    QString DeactivatedBy = QStringLiteral(" ");
    QString ReasonForDeactivation = QStringLiteral(" ");
    QString ModifiedBy;
    qint32 ModifiedDate = 0;
    qint32 PreviousID = 0;  // the row of the previous year this one was copied from

    double HourlyRate = 0;

    // Approvers: RecordIDs of the same year, 0 = none.
    qint32 AttendanceApprovedBy_Main = 0;
    qint32 AttendanceApprovedBy_Backup = 0;

    // The week, index 0 = Sunday .. 6 = Saturday, single-precision hours.
    std::array<float, 7> HoursWorked{};
    std::array<DayTimes, 7> HalfTimes{};
    float HoursWorkedDaily = 0;  // shared by every working day, 0 when they differ

    Profile profile;  // rights grid, approval authority, other flags, modules

    // LoginID is the login name in upper case; Username its first 15
    // characters for readers of the older column. Password holds the salted
    // digest of the upper-cased password, never the password itself.
    QString LoginID, Username, Password;
    bool operator==(const EmployeeRecord&) const = default;
};

// Column names of the week.
QString HoursWorkedColumn(int day);
QString HalfTimeColumn(int day, int box);

// The first 15 characters of a login name.
QString UsernameFor(const QString& loginId);

// Which operation writes which columns.
enum class RecordWrite { Add, Modify, Deactivate, Transfer };
// The columns the operation writes with their values, the fixed ones
// (EmployeeType, the two carry-over flags, AccessToOrganizationsModule at 0)
// included where the operation writes them.
std::vector<std::pair<QString, QVariant>> ColumnValues(const EmployeeRecord& record, RecordWrite write);

// The row under the recordset's cursor.
EmployeeRecord RecordFromRow(const dao::Recordset& row);

// Reads a number from the left of a text as the rate box reads it: digits
// and the first full stop; anything else ends it; no number reads 0.
double LeadingNumber(const QString& text);
// A number in the "0.00" pattern: 12.5 gives 12.50.
QString TwoDecimals(double value);

} // namespace employees

/*
 * Translates between an EmployeeRecord and a row of the Employees table, without running any SQL
 * itself. ColumnValues lists the columns and values for one kind of write, and RecordFromRow fills
 * a record from a complete row. Both directions build the names of the repeated day, level and
 * privilege columns with the same functions and indexes, so a value returns to the array slot it
 * was written from. A new edited column therefore belongs in both editedColumns and RecordFromRow;
 * written but not read, it would be saved from the record's default after a load.
 */
#include "employees/EmployeeRecord.h"

#include "core/NumberText.h"

namespace employees {
namespace {

// The position is the day index of HoursWorked and HalfTimes, with Sunday as 0, unlike
// QDate::dayOfWeek, where Monday is 1 and Sunday 7. Reordering the names would attach stored hours
// to other days.
const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// The position is the second index of HalfTimes: 0 and 1 bound the first half of the day, 2 and 3
// the second.
const char* const kHalfKinds[4] = {"FirstHalfStart", "FirstHalfEnd", "SecondHalfStart", "SecondHalfEnd"};

using Values = std::vector<std::pair<QString, QVariant>>;

// The order of these calls becomes the order of the columns in the statement and of the values
// bound to it.
void add(Values& v, const char* column, const QVariant& value) { v.emplace_back(QLatin1String(column), value); }

// What the window edits: written alike by the add and the modification.
void editedColumns(Values& v, const EmployeeRecord& r) {
    add(v, "FamilyName", r.FamilyName);
    add(v, "FirstName", r.FirstName);
    add(v, "EmployeeID", r.EmployeeID);
    add(v, "AddressLine1", r.AddressLine1);
    add(v, "AddressLine2", r.AddressLine2);
    add(v, "City", r.City);
    add(v, "ProvinceState", r.ProvinceState);
    add(v, "Country", r.Country);
    add(v, "PhoneHome", r.PhoneHome);
    add(v, "PhoneOffice", r.PhoneOffice);
    add(v, "EMailAddress", r.EMailAddress);
    add(v, "Comment", r.Comment);
    add(v, "DateOfBirth", r.DateOfBirth);
    add(v, "DateOfHire", r.DateOfHire);
    add(v, "HourlyRate", r.HourlyRate);
    add(v, "AttendanceApprovedBy_Main", r.AttendanceApprovedBy_Main);
    add(v, "AttendanceApprovedBy_Backup", r.AttendanceApprovedBy_Backup);
    // The hours are floats in the record and are widened so that the variant holds a double.
    // Widening is exact, so equal floats still compare equal in ChangedSinceLoaded.
    for (int d = 0; d < 7; ++d) v.emplace_back(HoursWorkedColumn(d), double(r.HoursWorked[size_t(d)]));
    // Gives 28 columns, the four boxes of Sunday first, then those of Monday, and so on.
    for (int d = 0; d < 7; ++d)
        for (int k = 0; k < 4; ++k) v.emplace_back(HalfTimeColumn(d, k), double(r.HalfTimes[size_t(d)][size_t(k)]));
    add(v, "HoursWorkedDaily", double(r.HoursWorkedDaily));
    // The casts rely on the enumerators of Level and Strength running from 0 without gaps, in the
    // order of the profile's arrays; the privileges below rely on the same.
    for (int l = 0; l < kLevels; ++l)
        for (int s = 0; s < kStrengths; ++s)
            v.emplace_back(LevelColumn(Level(l), Strength(s)), r.profile.levels[size_t(l)][size_t(s)]);
    for (int p = 0; p < kPrivileges; ++p) v.emplace_back(PrivilegeColumn(Privilege(p)), r.profile.privileges[size_t(p)]);
    add(v, "LoginID", r.LoginID);
    add(v, "Username", r.Username);
    add(v, "Password", r.Password);
    // Constants no window sets otherwise.
    add(v, "EmployeeType", 0);
    add(v, "IsAllowedToCarryOverVacation", 0);
    add(v, "IsAllowedToCarryOverTimeBanked", 0);
    add(v, "AccessToOrganizationsModule", 0);
}

qint32 int32(const dao::Recordset& row, const QString& column) { return qint32(row.Fields(column).toLongLong()); }
// Any value other than zero becomes 1, so a column holding -1 for true is read as 1 and does not
// differ from a row holding 1.
qint16 flag(const dao::Recordset& row, const QString& column) { return row.Fields(column).toInt() != 0 ? 1 : 0; }
// Narrows to the float the record keeps; editedColumns widens it again when writing.
float hours(const dao::Recordset& row, const QString& column) { return float(row.Fields(column).toDouble()); }

} // namespace

// Day 1 gives "HoursWorkedMonday". The index is not checked and must be 0 to 6.
QString HoursWorkedColumn(int day) { return QStringLiteral("HoursWorked") + QLatin1String(kWeekdays[day]); }

// Only the weekday is upper-cased: day 1 with box 2 gives "MONDAY_SecondHalfStart". The box must
// be 0 to 3.
QString HalfTimeColumn(int day, int box) {
    return QString::fromLatin1(kWeekdays[day]).toUpper() + QLatin1Char('_') + QLatin1String(kHalfKinds[box]);
}

// A login name of up to 15 characters comes back whole; "christopher.smith" becomes
// "christopher.smi". Login names that differ only after the fifteenth character share a result, so
// it cannot identify an employee.
QString UsernameFor(const QString& loginId) { return loginId.left(15); }

// Each kind of write lists only its own columns, and what is not listed keeps its stored value.
// RecordID is in none of them, so an update has to name its row separately.
std::vector<std::pair<QString, QVariant>> ColumnValues(const EmployeeRecord& r, RecordWrite write) {
    Values v;
    switch (write) {
    case RecordWrite::Add:
        add(v, "FiscalYear", r.FiscalYear);
        add(v, "OrganizationID", r.OrganizationID);
        add(v, "DepartmentID", r.DepartmentID);
        add(v, "GroupID", r.GroupID);
        editedColumns(v, r);
        // A modification never touches these: only a deactivation does.
        add(v, "DeactivatedBy", QStringLiteral(" "));
        add(v, "ReasonForDeactivation", QStringLiteral(" "));
        add(v, "DeactivatedDate", r.DeactivatedDate);
        add(v, "DateEntered", r.DateEntered);
        add(v, "EnteredBy", r.EnteredBy);
        add(v, "PreviousID", r.PreviousID);
        break;
    // The year and the units are left out, so a record with another department does not move the
    // employee when it is saved this way; Transfer writes the units.
    case RecordWrite::Modify:
        editedColumns(v, r);
        add(v, "ModifiedBy", r.ModifiedBy);
        add(v, "ModifiedDate", r.ModifiedDate);
        break;
    // ModifiedBy and ModifiedDate stay as they were, so a save running at the same time recognises
    // a deactivation by DeactivatedDate and not by comparing the edited columns.
    case RecordWrite::Deactivate:
        add(v, "DeactivatedDate", r.DeactivatedDate);
        add(v, "DeactivatedBy", r.DeactivatedBy);
        add(v, "ReasonForDeactivation", r.ReasonForDeactivation);
        break;
    // The author and day are written along with the units, which lets ChangedSinceLoaded notice a
    // transfer although it does not compare the units themselves.
    case RecordWrite::Transfer:
        add(v, "OrganizationID", r.OrganizationID);
        add(v, "DepartmentID", r.DepartmentID);
        add(v, "GroupID", r.GroupID);
        add(v, "ModifiedBy", r.ModifiedBy);
        add(v, "ModifiedDate", r.ModifiedDate);
        break;
    }
    return v;
}

// Reads the current record, so the caller must first rule out an empty result. Columns are fetched
// by name, and the query has to deliver every one named here, as SELECT * does.
EmployeeRecord RecordFromRow(const dao::Recordset& row) {
    EmployeeRecord r;
    r.RecordID = int32(row, QStringLiteral("RecordID"));
    r.FiscalYear = qint16(int32(row, QStringLiteral("FiscalYear")));
    r.OrganizationID = qint16(int32(row, QStringLiteral("OrganizationID")));
    r.DepartmentID = int32(row, QStringLiteral("DepartmentID"));
    r.GroupID = int32(row, QStringLiteral("GroupID"));
    // Pairs each text member of the local record with its column. The pointers lead into r, so the
    // table is of use only until the function returns.
    const std::pair<QString*, const char*> texts[] = {
        {&r.EmployeeID, "EmployeeID"},     {&r.FamilyName, "FamilyName"},
        {&r.FirstName, "FirstName"},       {&r.AddressLine1, "AddressLine1"},
        {&r.AddressLine2, "AddressLine2"}, {&r.City, "City"},
        {&r.ProvinceState, "ProvinceState"}, {&r.Country, "Country"},
        {&r.PhoneHome, "PhoneHome"},       {&r.PhoneOffice, "PhoneOffice"},
        {&r.EMailAddress, "EMailAddress"}, {&r.Comment, "Comment"},
        {&r.EnteredBy, "EnteredBy"},       {&r.DeactivatedBy, "DeactivatedBy"},
        {&r.ReasonForDeactivation, "ReasonForDeactivation"}, {&r.ModifiedBy, "ModifiedBy"},
        {&r.LoginID, "LoginID"},           {&r.Username, "Username"},
        {&r.Password, "Password"}};
    for (const auto& [member, column] : texts) *member = row.Fields(QLatin1String(column)).toString();
    r.DateOfBirth = int32(row, QStringLiteral("DateOfBirth"));
    r.DateOfHire = int32(row, QStringLiteral("DateOfHire"));
    r.DateEntered = int32(row, QStringLiteral("DateEntered"));
    r.DeactivatedDate = int32(row, QStringLiteral("DeactivatedDate"));
    r.ModifiedDate = int32(row, QStringLiteral("ModifiedDate"));
    r.PreviousID = int32(row, QStringLiteral("PreviousID"));
    r.HourlyRate = row.Fields(QStringLiteral("HourlyRate")).toDouble();
    r.AttendanceApprovedBy_Main = int32(row, QStringLiteral("AttendanceApprovedBy_Main"));
    r.AttendanceApprovedBy_Backup = int32(row, QStringLiteral("AttendanceApprovedBy_Backup"));
    for (int d = 0; d < 7; ++d) {
        r.HoursWorked[size_t(d)] = hours(row, HoursWorkedColumn(d));
        for (int k = 0; k < 4; ++k) r.HalfTimes[size_t(d)][size_t(k)] = hours(row, HalfTimeColumn(d, k));
    }
    r.HoursWorkedDaily = hours(row, QStringLiteral("HoursWorkedDaily"));
    // Same nesting and names as in editedColumns, with each flag reduced to 0 or 1 on the way in.
    for (int l = 0; l < kLevels; ++l)
        for (int s = 0; s < kStrengths; ++s)
            r.profile.levels[size_t(l)][size_t(s)] = flag(row, LevelColumn(Level(l), Strength(s)));
    for (int p = 0; p < kPrivileges; ++p) r.profile.privileges[size_t(p)] = flag(row, PrivilegeColumn(Privilege(p)));
    return r;
}

double LeadingNumber(const QString& text) { return numbertext::LeadingNumber(text, numbertext::kWithDecimalPoint); }

// QString::number ignores the regional settings, so the decimal sign is a full stop everywhere:
// 12.5 gives "12.50" and 3 gives "3.00".
QString TwoDecimals(double value) { return QString::number(value, 'f', 2); }

} // namespace employees

/*
 * Builds fixed descriptions of database tables in memory and touches no database itself. Each
 * small function returns one table by value, with its columns in listed order. Units share a
 * common tail of columns, the employees' long column list is partly generated by loops, and
 * history tables are derived from their masters, so a change to a master reaches its history too.
 * One builder gathers the main tables, and the three accessors at the end hand out constant
 * references to lists built once, on first use.
 */
#include "ListedTables.h"

namespace listing {
namespace {

using K = Kind;

// A column given without a third value keeps the default limit 0, as EMailAddress does here;
// Company is held to 50.
Table identification() {
    return {"Identification", {{"Company", K::Text, 50}, {"EMailAddress", K::Text}}};
}

// StatusDateTime keeps day and time in one single, so the time is coarse: for day numbers from
// 32768 to 65535 a 32-bit float moves in steps of 1/256 day, about 5.6 minutes.
Table sac() { return {"SAC", {{"Status", K::Text}, {"StatusDateTime", K::Moment}}}; }

Table webSites() {
    return {"WebSites",
            {{"RecordID", K::Key}, {"HostName", K::Text, 25}, {"IPAddress", K::Text, 25}, {"Username", K::Text, 25},
             {"Password", K::Text}, {"RemoteFolderName", K::Text, 100}, {"URL", K::Text}}};
}

// There is no key column here. EmployeeID is a 32-bit number, unlike the column of that name in
// Employees, which is text.
Table addressBook() {
    return {"AddressBook", {{"EmployeeID", K::Int32}, {"Name", K::Text, 75}, {"EMailAddress", K::Text, 75}}};
}

Table fiscalYears() {
    return {"FiscalYears",
            {{"RecordID", K::Key}, {"FiscalYearName", K::Text, 35}, {"CommencingDate", K::DayNumber},
             {"EndingDate", K::DayNumber}, {"EnteredDate", K::DayNumber}, {"EnteredBy", K::Text},
             {"ClosedDate", K::DayNumber}, {"ClosedBy", K::Text}, {"ScheduledClosingDate", K::DayNumber},
             {"ReloadEmployeesList", K::Flag}}};
}

// The who-and-when columns and the year link every unit carries.
std::vector<Column> unitTail(Kind previousId) {
    // The kind of PreviousID is left to the caller because the units differ: Int16 for
    // organizations, Int32 for departments and groups.
    return {{"EnteredDate", K::DayNumber}, {"EnteredBy", K::Text},  {"ModifiedDate", K::DayNumber},
            {"ModifiedBy", K::Text},       {"Active", K::Flag},     {"PreviousID", previousId}};
}

// Works on its own copy of the table and appends the six tail columns after those already there,
// so a column that belongs behind the tail has to be added to the result.
Table withTail(Table t, Kind previousId) {
    for (Column c : unitTail(previousId)) t.columns.push_back(c);
    return t;
}

// PreviousID is Int16 here, the same kind that OrganizationID has in departments, groups,
// employees and attendance. With 11 columns of its own and 6 from the tail, the table has 17.
Table organizations() {
    return withTail({"Organizations",
                     {{"RecordID", K::Key}, {"FiscalYear", K::Int16}, {"OrganizationFrenchName", K::Text, 75},
                      {"OrganizationEnglishName", K::Text, 75}, {"AddressLine1", K::Text, 100},
                      {"AddressLine2", K::Text, 100}, {"Suite", K::Text, 15}, {"City", K::Text, 75},
                      {"StateProvince", K::Text, 75}, {"Country", K::Text, 75}, {"ZipCode", K::Text, 20}}},
                    K::Int16);
}

Table departments() {
    Table t = withTail({"Departments",
                        {{"RecordID", K::Key}, {"FiscalYear", K::Int16}, {"OrganizationID", K::Int16},
                         {"DepartmentFrenchName", K::Text, 75}, {"DepartmentEnglishName", K::Text, 75}}},
                       K::Int32);
    // Added after the tail so that DepartmentHead comes last, behind PreviousID; in the list above
    // it would land before EnteredDate.
    t.columns.push_back({"DepartmentHead", K::Int16});
    return t;
}

Table groups() {
    return withTail({"Groups",
                     {{"RecordID", K::Key}, {"FiscalYear", K::Int16}, {"OrganizationID", K::Int16},
                      {"DepartmentID", K::Int32}, {"GroupFrenchName", K::Text, 75}, {"GroupEnglishName", K::Text, 75}}},
                    K::Int32);
}

// Put together in runs, in the order of the columns: 27 written out, 7 planned hours, 28 half-day
// times, 1 flag, 15 rights and 24 written out again, 102 in all. EmployeeID is text of up to 35
// characters here, while other tables hold a column of that name as a number, so the kinds must
// not be made alike.
Table employees() {
    Table t{"Employees",
            {{"RecordID", K::Key}, {"FiscalYear", K::Int16}, {"OrganizationID", K::Int16}, {"DepartmentID", K::Int32},
             {"GroupID", K::Int32}, {"FamilyName", K::Text, 35}, {"FirstName", K::Text, 35},
             {"EmployeeID", K::Text, 35}, {"AddressLine1", K::Text}, {"AddressLine2", K::Text}, {"City", K::Text},
             {"ProvinceState", K::Text}, {"Country", K::Text}, {"PhoneHome", K::Text, 20},
             {"PhoneOffice", K::Text, 20}, {"DateOfBirth", K::DayNumber}, {"DateOfHire", K::DayNumber},
             {"DateEntered", K::DayNumber}, {"EnteredBy", K::Text}, {"DeactivatedDate", K::DayNumber},
             {"DeactivatedBy", K::Text}, {"ReasonForDeactivation", K::Text}, {"EmployeeType", K::Int16},
             {"HourlyRate", K::Double}, {"IsAuthorizedToApprove", K::Flag}, {"AttendanceApprovedBy_Main", K::Int32},
             {"AttendanceApprovedBy_Backup", K::Int32}}};
    // The work schedule: planned hours per weekday, then the times of the
    // two halves of each weekday.
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        t.columns.push_back({QStringLiteral("HoursWorked") + QLatin1String(day), K::Hours});
    // This run starts on Monday and spells the days in capitals, where the one above starts on
    // Sunday in mixed case. The inner loop keeps the four times of a day together:
    // MONDAY_FirstHalfStart to MONDAY_SecondHalfEnd, then TUESDAY_FirstHalfStart, 7 x 4 = 28
    // columns.
    for (const char* day : {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"})
        for (const char* half : {"_FirstHalfStart", "_FirstHalfEnd", "_SecondHalfStart", "_SecondHalfEnd"})
            t.columns.push_back({QLatin1String(day) + QLatin1String(half), K::Hours});
    // Stands alone because it falls between two generated runs and fits the name pattern of
    // neither.
    t.columns.push_back({"AccessToRestrictedCategory", K::Flag});
    // Five levels by three rights give 15 flags, grouped by level: GroupLevelRead,
    // GroupLevelCreate, GroupLevelModify, then DepartmentLevelRead. A new word in either list adds
    // a whole row of columns, not one.
    for (const char* level : {"Group", "Department", "Organization", "Global", "Self"})
        for (const char* right : {"Read", "Create", "Modify"})
            t.columns.push_back({QLatin1String(level) + QStringLiteral("Level") + QLatin1String(right), K::Flag});
    // The vector type has to be spelled out, since a range-for cannot deduce an element type from
    // nested braces.
    for (Column c : std::vector<Column>{
             {"PreviousID", K::Int32}, {"IsAllowedToCarryOverVacation", K::Flag},
             {"IsAllowedToCarryOverTimeBanked", K::Flag}, {"AccessToOrganizationsModule", K::Flag},
             {"AccessToDepartmentsModule", K::Flag}, {"AccessToGroupsModule", K::Flag},
             {"AccessToCategoriesModule", K::Flag}, {"AccessToEntitlementsModule", K::Flag},
             {"AccessToEmployeesModule", K::Flag}, {"Comment", K::Text}, {"EMailAddress", K::Text, 75},
             {"Username", K::Text}, {"Password", K::Text, 15}, {"HoursWorkedDaily", K::Hours},
             {"CanGenerateReports", K::Flag}, {"CanViewComments", K::Flag}, {"ModifiedBy", K::Text},
             {"ModifiedDate", K::DayNumber}, {"LoginID", K::Text, 50}, {"ReportTo", K::Int32}, {"Title", K::Text},
             {"Gender", K::Int32}, {"Language", K::Int32}, {"LoggedIn", K::DateTime}})
        t.columns.push_back(c);
    return t;
}

// Names and kinds differ from the tables with the full names: OrgID, DeptID and EmplID are short
// forms, HourlyRate is Single where Employees has Double, and the texts carry no window limit.
Table employeesList() {
    return {"Employees_List",
            {{"FiscalYear", K::Int16}, {"OrgID", K::Int16}, {"DeptID", K::Int32}, {"GroupID", K::Int32},
             {"EmplID", K::Int32}, {"OrgEnglishName", K::Text}, {"OrgFrenchName", K::Text},
             {"DeptEnglishName", K::Text}, {"DeptFrenchName", K::Text}, {"GroupEnglishName", K::Text},
             {"GroupFrenchName", K::Text}, {"FamilyName", K::Text}, {"FirstName", K::Text},
             {"DailyHours", K::Hours}, {"EMail", K::Text}, {"CanViewComments", K::Flag},
             {"CanViewHidden", K::Flag}, {"HourlyRate", K::Single}}};
}

Table categories() {
    return {"Categories",
            {{"RecordID", K::Key}, {"FiscalYear", K::Int16}, {"CategoryEnglishName", K::Text, 75},
             {"CategoryFrenchName", K::Text, 75}, {"CategoryCode", K::Text, 3}, {"SystemName", K::Text},
             {"CanBeRemoved", K::Flag}, {"ConstitutesAnAbsence", K::Flag}, {"StandardEntitlement", K::Hours},
             {"CarryOverAtYearEnd", K::Flag}, {"TimeBankRelated", K::Flag}, {"Restricted", K::Flag},
             {"PreviousID", K::Int32}, {"CreatedBy", K::Text}, {"CreatedDate", K::DayNumber},
             {"ModifiedBy", K::Text}, {"ModifiedDate", K::DayNumber}, {"RequiresMonitoring", K::Flag},
             {"Active", K::Flag}, {"IsPublic", K::Flag}, {"CategoryColorCode", K::Text}}};
}

// Pairs a category with a department within a fiscal year; there is no key column, and IsUsed is a
// 0 or 1 flag.
Table categoriesDepartments() {
    return {"CategoriesDepartments",
            {{"FiscalYear", K::Int16}, {"CategoryID", K::Int32}, {"DepartmentID", K::Int32}, {"IsUsed", K::Flag}}};
}

Table entitlements() {
    return {"Entitlements",
            {{"RecordID", K::Key}, {"FiscalYear", K::Int16}, {"CategoryID", K::Int32}, {"EmployeeID", K::Int32},
             {"CarriedOver", K::Hours}, {"AnnualEntitlement", K::Hours}, {"MayBeCarriedOver", K::Flag},
             {"EnteredBy", K::Text}, {"EnteredDate", K::DayNumber}, {"ModifiedBy", K::Text},
             {"ModifiedDate", K::DayNumber}, {"Active", K::Flag}, {"Comment", K::Text}}};
}

// Keeps texts for department, employee and category beside their numbers, and a second pair of
// numbers, NewEmployeeID and NewCategoryID, next to the first.
Table entitlementsReproduction() {
    return {"Entitlements_Reproduction",
            {{"RecordID", K::Key}, {"DeptOrg", K::Text}, {"Employee", K::Text}, {"Category", K::Text},
             {"Entitlement", K::Hours}, {"EmployeeID", K::Int32}, {"CategoryID", K::Int32}, {"CarryOver", K::Flag},
             {"NewEmployeeID", K::Int32}, {"NewCategoryID", K::Int32}, {"Active", K::Flag}}};
}

// Times are decimal hours, so half past eight is 8.5. The date columns are not of one kind:
// approval and denial are Moment, with the time of day, while submission is a whole DayNumber
// despite its name. SubmittedBy is a number, but ApprovedBy and DeniedBy are text.
Table attendance() {
    return {"Attendance",
            {{"RecordID", K::Key}, {"FiscalYear", K::Int16}, {"EmployeeID", K::Int32}, {"GroupID", K::Int32},
             {"DepartmentID", K::Int32}, {"OrganizationID", K::Int16}, {"CategoryID", K::Int32},
             {"RecordDate", K::DayNumber}, {"Duration", K::Hours}, {"StartTime", K::Hours}, {"EndTime", K::Hours},
             {"TimeMultiplicator", K::Single}, {"TotalDuration", K::Hours}, {"WholeDay", K::Flag},
             {"Comment", K::LongText, 500}, {"Justified", K::Flag}, {"Submitted", K::Flag},
             {"SubmittedDateTime", K::DayNumber}, {"SubmittedBy", K::Int32}, {"SubmittedTo_First", K::Int32},
             {"SubmittedTo_Second", K::Int32}, {"RequestStatus", K::Int16}, {"ApprovedDateTime", K::Moment},
             {"ApprovedBy", K::Text}, {"DeniedDateTime", K::Moment}, {"DeniedBy", K::Text},
             {"ApprovalRefusalMessage", K::LongText, 1000}, {"EnteredBy", K::Text}, {"EnteredDate", K::DayNumber},
             {"ModifiedBy", K::Text}, {"ModifiedDate", K::DayNumber}, {"CancelledBy", K::Text},
             {"CancelledDate", K::DayNumber}, {"HourlyRate", K::Text}, {"UnitCost", K::Int32},
             {"ExtendedCost", K::Int32}}};
}

Table holidays() {
    return {"Holidays",
            {{"HolidayDate", K::DayNumber}, {"HolidayName", K::Text, 50}, {"EnteredBy", K::Text},
             {"EnteredDate", K::DayNumber}, {"CancelledBy", K::Text}, {"CancelledDate", K::DayNumber}}};
}

// Dates are Double here, where Holidays holds the like columns as DayNumber.
Table blockedDays() {
    return {"BlockedDays",
            {{"BlockedDate", K::Double}, {"BlockedDateName", K::Text}, {"EnteredBy", K::Text},
             {"EnteredDate", K::Double}, {"CancelledBy", K::Text}, {"CancelledDate", K::Double},
             {"EmployeeID", K::Int32}}};
}

Table messages() {
    return {"Messages",
            {{"SentFrom", K::Double}, {"SentTo", K::Double}, {"Message", K::Text}, {"DeliveryDate", K::Double},
             {"Picture", K::Text}, {"DeliveryTime", K::Text}, {"EnteredDate", K::Double}, {"DateRead", K::Double},
             {"RemovedDate", K::Double}}};
}

// Not in the dictionary: the program's record of the login names its
// upgrade to 1.20 gave in place of others.
Table loginNameChanges() {
    return {"LoginNameChanges",
            {{"RecordID", K::Key}, {"EmployeeID", K::Int32}, {"EmployeeName", K::Text}, {"FiscalYearName", K::Text},
             {"WasName", K::Text}, {"NowName", K::Text}, {"HeldBy", K::Text}, {"ShownDate", K::DateTime}}};
}

// Both numbers and even IsAllowedToUse are Double, unlike CategoriesDepartments with its Int32
// numbers and Flag; there is no fiscal year either.
Table categoriesEmployees() {
    return {"CategoriesEmployees",
            {{"EmployeeID", K::Double}, {"CategoryID", K::Double}, {"EnteredBy", K::Text},
             {"EnteredDate", K::Double}, {"IsAllowedToUse", K::Double}}};
}

// A history table repeats its master's columns under the same names and
// kinds; its RecordID is a plain copy of the master's key. Only the
// employees' copies have a key of their own, ID, in front.
Table history(const Table& master) {
    Table h{master.name + QStringLiteral("_Modifications"), {}};
    // The test is on the exact name, so renaming the master in its listing would silently drop the
    // ID column from its history.
    if (master.name == QLatin1String("Employees")) h.columns.push_back({"ID", K::Key});
    for (Column c : master.columns) {
        // Changes only the loop's copy, so the master keeps its key. Without this, RecordID would
        // be listed as an autonumber in the history, and the employees' history would have two.
        // Input limits carry over unchanged: FamilyName stays at 35.
        if (c.kind == K::Key) c.kind = K::Int32;
        h.columns.push_back(c);
    }
    return h;
}

std::vector<Table> buildMain() {
    std::vector<Table> t{identification(), sac(),          webSites(),           addressBook(),
                         fiscalYears(),    organizations(), departments(),       groups(),
                         employees(),      employeesList(), categories(),        categoriesDepartments(),
                         entitlements(),   entitlementsReproduction(),           attendance(),
                         holidays(),       blockedDays(),   messages(),          categoriesEmployees(),
                         loginNameChanges()};
    // The masters are built afresh instead of being read out of t, because push_back may move its
    // elements and leave references to them dangling. Seven histories join the 20 tables above,
    // making 27.
    for (const Table& master : {attendance(), employees(), categories(), entitlements(), departments(), groups(),
                                organizations()})
        t.push_back(history(master));
    return t;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference;
// initialization of a local static is thread-safe.
const std::vector<Table>& mainTables() {
    static const std::vector<Table> tables = buildMain();
    return tables;
}

// A list of one table, in the same form as the main list so that the same loop can walk either.
const std::vector<Table>& configTables() {
    static const std::vector<Table> tables{
        {"Configuration",
         {{"English", K::Boolean}, {"SQL_Server", K::Boolean}, {"IP_Address", K::Text}, {"Username", K::Text},
          {"Password", K::Text}, {"DatabasePath", K::Text}, {"DatabaseName", K::Text}, {"Configured", K::Boolean},
          {"LastUpgradeDate", K::Int16}}}};
    return tables;
}

// Returned by itself and not part of mainTables(), so a check that walks that list does not meet
// it and has to ask for it separately.
const Table& errorLogTable() {
    // The six fields of an "Errors.log" line; the statement runs to 7000
    // characters.
    static const Table table{"ErrorLog",
                             {{"ErrorCode", K::Int32},
                              {"ErrorDescription", K::LongText},
                              {"Form", K::Text},
                              {"ProcedureName", K::Text},
                              {"Occurred", K::Moment},
                              {"SQL", K::LongText, 7000}}};
    return table;
}

} // namespace listing

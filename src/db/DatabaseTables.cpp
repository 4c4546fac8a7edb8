// The tables of both databases, column by column, in their final form.
#include "db/DatabaseSchema.h"

namespace schema {
namespace {

using K = Kind;
constexpr Level L106 = Level::V1_06;
constexpr Level L110 = Level::V1_10;
constexpr Level L120 = Level::V1_20;

// The input limit is only recorded here and does not reach the SQL: Company, limited to 50 typed
// characters, is still declared TEXT(255) like every other Text column.
Column col(const char* name, Kind kind, int inputLimit = 0, Level level = Level::Base) {
    return Column{QString::fromLatin1(name), kind, inputLimit, level};
}
// Takes the level before the limit and without a default, so that a later column cannot fall back
// to Base unnoticed and appear in files built for an older level.
Column added(const char* name, Kind kind, Level level, int inputLimit = 0) {
    return col(name, kind, inputLimit, level);
}
// The order of the names counts: an index on EmployeeID, RecordDate serves reads by employee,
// alone or with a range of dates, but is little help to reads by date alone.
Index idx(std::initializer_list<const char*> columns) {
    Index i;
    for (const char* c : columns) i.columns << QString::fromLatin1(c);
    return i;
}

// The rows whose login names hold a character outside printable ASCII:
// upper case may make such a name one of plain ASCII, which the engines'
// comparison does not find, so a check that a name is free reads them all.
Index loginNamesNotPlainAscii() {
    Index i = idx({"FiscalYear", "LoginID", "Username"});
    i.name = QStringLiteral("idx_Employees_LoginNotPlainAscii");
    // The set negates the range from space to tilde, so one character outside it is enough: "anna"
    // does not match, "anné" does. The stars let that character stand anywhere in the name.
    i.fileWhere = QStringLiteral("\"LoginID\" GLOB '*[^ -~]*' OR \"Username\" GLOB '*[^ -~]*'");
    // Has to select the same rows as the file's condition. The ~ operator matches anywhere in the
    // value, so no stars are needed.
    i.serverWhere = QStringLiteral("\"LoginID\" ~ '[^ -~]' OR \"Username\" ~ '[^ -~]'");
    return i;
}

Table identification() {
    // Table is filled by position: name, level, columns, indexes, historyOf. The two empty braces
    // at the end mean no index and not a history table; reordering the struct's members would
    // shift these values in every function below.
    return {QStringLiteral("Identification"), Level::Base,
            {col("Company", K::Text, 50), col("EMailAddress", K::Text)}, {}, {}};
}

Table sac() {
    // The row createMainSchema inserts names Status alone, so StatusDateTime starts at its default
    // 0. Status must stay at Base, because that insert runs at whatever level is built.
    return {QStringLiteral("SAC"), Level::Base, {col("Status", K::Text), col("StatusDateTime", K::Moment)}, {}, {}};
}

Table webSites() {
    return {QStringLiteral("WebSites"), Level::Base,
            {col("RecordID", K::Autonumber), col("HostName", K::Text, 25), col("IPAddress", K::Text, 25),
             col("Username", K::Text, 25), col("Password", K::Text), col("RemoteFolderName", K::Text, 100),
             col("URL", K::Text)},
            {}, {}};
}

Table addressBook() {
    // The index does not enforce uniqueness, so one employee can have many entries.
    return {QStringLiteral("AddressBook"), Level::Base,
            {col("EmployeeID", K::Int32), col("Name", K::Text, 75), col("EMailAddress", K::Text, 75)},
            {idx({"EmployeeID"})}, {}};
}

Table fiscalYears() {
    // The key is capped at 32767 because the other tables keep FiscalYear as Int16; a larger key
    // could be created here but not stored there.
    return {QStringLiteral("FiscalYears"), Level::Base,
            {col("RecordID", K::Autonumber16), col("FiscalYearName", K::Text, 35), col("CommencingDate", K::DayNumber),
             col("EndingDate", K::DayNumber), col("EnteredDate", K::DayNumber), col("EnteredBy", K::Text),
             col("ClosedDate", K::DayNumber), col("ClosedBy", K::Text), col("ScheduledClosingDate", K::DayNumber),
             col("ReloadEmployeesList", K::Flag)},
            {}, {}};
}

Table organizations() {
    // OrganizationID in Departments, Groups, Employees and Attendance, and OrgID in
    // Employees_List, are Int16 to match this key, as is PreviousID here. Widening the key means
    // widening them all.
    return {QStringLiteral("Organizations"), Level::Base,
            {col("RecordID", K::Autonumber16), col("FiscalYear", K::Int16), col("OrganizationFrenchName", K::Text, 75),
             col("OrganizationEnglishName", K::Text, 75), col("AddressLine1", K::Text, 100),
             col("AddressLine2", K::Text, 100), col("Suite", K::Text, 15), col("City", K::Text, 75),
             col("StateProvince", K::Text, 75), col("Country", K::Text, 75), col("ZipCode", K::Text, 20),
             col("EnteredDate", K::DayNumber), col("EnteredBy", K::Text), col("ModifiedDate", K::DayNumber),
             col("ModifiedBy", K::Text), col("Active", K::Flag), col("PreviousID", K::Int16)},
            {idx({"FiscalYear"}), idx({"PreviousID"})}, {}};
}

Table departments() {
    // Active is a Flag with default 0, so an insert that leaves it out makes an inactive
    // department. Groups, Categories and Entitlements behave the same way.
    return {QStringLiteral("Departments"), Level::Base,
            {col("RecordID", K::Autonumber), col("FiscalYear", K::Int16), col("OrganizationID", K::Int16),
             col("DepartmentFrenchName", K::Text, 75), col("DepartmentEnglishName", K::Text, 75),
             col("EnteredDate", K::DayNumber), col("EnteredBy", K::Text), col("ModifiedDate", K::DayNumber),
             col("ModifiedBy", K::Text), col("Active", K::Flag), col("PreviousID", K::Int32),
             col("DepartmentHead", K::Int16)},
            {idx({"FiscalYear"}), idx({"OrganizationID"}), idx({"PreviousID"})}, {}};
}

Table groups() {
    return {QStringLiteral("Groups"), Level::Base,
            {col("RecordID", K::Autonumber), col("FiscalYear", K::Int16), col("OrganizationID", K::Int16),
             col("DepartmentID", K::Int32), col("GroupFrenchName", K::Text, 75), col("GroupEnglishName", K::Text, 75),
             col("EnteredDate", K::DayNumber), col("EnteredBy", K::Text), col("ModifiedDate", K::DayNumber),
             col("ModifiedBy", K::Text), col("Active", K::Flag), col("PreviousID", K::Int32)},
            {idx({"FiscalYear"}), idx({"DepartmentID"}), idx({"PreviousID"})}, {}};
}

Table employees() {
    // Built in steps because loops generate the regular names. The order of the push_back calls
    // becomes the column order in CREATE TABLE.
    std::vector<Column> c = {
        col("RecordID", K::Autonumber), col("FiscalYear", K::Int16), col("OrganizationID", K::Int16),
        col("DepartmentID", K::Int32), col("GroupID", K::Int32), col("FamilyName", K::Text, 35),
        col("FirstName", K::Text, 35), col("EmployeeID", K::Text, 35), col("AddressLine1", K::Text),
        col("AddressLine2", K::Text), col("City", K::Text), col("ProvinceState", K::Text), col("Country", K::Text),
        col("PhoneHome", K::Text, 20), col("PhoneOffice", K::Text, 20), col("DateOfBirth", K::DayNumber),
        col("DateOfHire", K::DayNumber), col("DateEntered", K::DayNumber), col("EnteredBy", K::Text),
        col("DeactivatedDate", K::DayNumber), col("DeactivatedBy", K::Text), col("ReasonForDeactivation", K::Text),
        col("EmployeeType", K::Int16), col("HourlyRate", K::Double), col("IsAuthorizedToApprove", K::Flag),
        col("AttendanceApprovedBy_Main", K::Int32), col("AttendanceApprovedBy_Backup", K::Int32)};
    // Gives HoursWorkedSunday to HoursWorkedSaturday, seven columns with the week starting on
    // Sunday.
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        c.push_back({QStringLiteral("HoursWorked") + QLatin1String(day), K::Hours, 0, Level::Base});
    // Gives 7 x 4 = 28 columns, from MONDAY_FirstHalfStart to SUNDAY_SecondHalfEnd. Here the week
    // starts on Monday and the day is in upper case, so a position in one set of days does not
    // carry over to the other.
    for (const char* day : {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"})
        for (const char* part : {"FirstHalfStart", "FirstHalfEnd", "SecondHalfStart", "SecondHalfEnd"})
            c.push_back({QLatin1String(day) + QLatin1Char('_') + QLatin1String(part), K::Hours, 0, Level::Base});
    c.push_back(col("AccessToRestrictedCategory", K::Flag));
    // Gives 5 x 3 = 15 flags, from GroupLevelRead to SelfLevelModify. With a default of 0, a new
    // row holds none of these rights until they are set.
    for (const char* scope : {"Group", "Department", "Organization", "Global", "Self"})
        for (const char* right : {"Read", "Create", "Modify"})
            c.push_back({QLatin1String(scope) + QStringLiteral("Level") + QLatin1String(right), K::Flag, 0,
                         Level::Base});
    // The columns of 1.06 and then 1.10 close the list. ALTER TABLE ... ADD COLUMN appends at the
    // end too, so a file upgraded that way in the same order has the same column order as a new
    // one.
    for (Column x : {col("PreviousID", K::Int32), col("IsAllowedToCarryOverVacation", K::Flag),
                     col("IsAllowedToCarryOverTimeBanked", K::Flag), col("AccessToOrganizationsModule", K::Flag),
                     col("AccessToDepartmentsModule", K::Flag), col("AccessToGroupsModule", K::Flag),
                     col("AccessToCategoriesModule", K::Flag), col("AccessToEntitlementsModule", K::Flag),
                     col("AccessToEmployeesModule", K::Flag), col("Comment", K::Text),
                     col("EMailAddress", K::Text, 75), col("Username", K::Text),
                     // Holds a salted hash, longer than the 15 characters typed.
                     col("Password", K::Text, 15), col("HoursWorkedDaily", K::Hours),
                     col("CanGenerateReports", K::Flag), col("CanViewComments", K::Flag),
                     col("ModifiedBy", K::Text), col("ModifiedDate", K::DayNumber),
                     added("LoginID", K::Text, L106, 50), added("ReportTo", K::Int32, L106),
                     added("Title", K::Text, L106), added("Gender", K::Int32, L106),
                     added("Language", K::Int32, L110), added("LoggedIn", K::DateTime, L110)})
        c.push_back(x);
    // At Base only the indexes that need LoginID are left out; the pair of Username and FiscalYear
    // is made at every level.
    return {QStringLiteral("Employees"), Level::Base, c,
            {idx({"FiscalYear"}), idx({"OrganizationID"}), idx({"DepartmentID"}), idx({"GroupID"}),
             idx({"PreviousID"}),
             // A name within its year: the pair outweighs the year's index,
             // and serves the reads by name alone (an index of the name
             // alone only made every new row dearer).
             idx({"LoginID", "FiscalYear"}), idx({"Username", "FiscalYear"}), loginNamesNotPlainAscii()},
            {}};
}

Table employeesList() {
    // There is no autonumber; rows are reached through FiscalYear or EmplID, which are indexed.
    // HourlyRate is Single here but Double in Employees, so testing the two for equality may fail
    // for a rate such as 21.10, which neither type holds exactly.
    return {QStringLiteral("Employees_List"), Level::Base,
            {col("FiscalYear", K::Int16), col("OrgID", K::Int16), col("DeptID", K::Int32), col("GroupID", K::Int32),
             col("EmplID", K::Int32), col("OrgEnglishName", K::Text), col("OrgFrenchName", K::Text),
             col("DeptEnglishName", K::Text), col("DeptFrenchName", K::Text), col("GroupEnglishName", K::Text),
             col("GroupFrenchName", K::Text), col("FamilyName", K::Text), col("FirstName", K::Text),
             col("DailyHours", K::Hours), col("EMail", K::Text), col("CanViewComments", K::Flag),
             col("CanViewHidden", K::Flag), col("HourlyRate", K::Single)},
            {idx({"FiscalYear"}), idx({"EmplID"})}, {}};
}

Table categories() {
    // CategoryCode comes with 1.06 yet stands in the middle of the list. ADD COLUMN would put it
    // last, so its position can differ between a new file and an upgraded one: read these columns
    // by name.
    return {QStringLiteral("Categories"), Level::Base,
            {col("RecordID", K::Autonumber), col("FiscalYear", K::Int16), col("CategoryEnglishName", K::Text, 75),
             col("CategoryFrenchName", K::Text, 75), added("CategoryCode", K::Text, L106, 3),
             col("SystemName", K::Text), col("CanBeRemoved", K::Flag), col("ConstitutesAnAbsence", K::Flag),
             col("StandardEntitlement", K::Hours), col("CarryOverAtYearEnd", K::Flag),
             col("TimeBankRelated", K::Flag), col("Restricted", K::Flag), col("PreviousID", K::Int32),
             col("CreatedBy", K::Text), col("CreatedDate", K::DayNumber), col("ModifiedBy", K::Text),
             col("ModifiedDate", K::DayNumber), col("RequiresMonitoring", K::Flag), col("Active", K::Flag),
             col("IsPublic", K::Flag), added("CategoryColorCode", K::Text, L106)},
            {idx({"FiscalYear"}), idx({"PreviousID"})}, {}};
}

Table categoriesDepartments() {
    return {QStringLiteral("CategoriesDepartments"), Level::Base,
            {col("FiscalYear", K::Int16), col("CategoryID", K::Int32), col("DepartmentID", K::Int32),
             col("IsUsed", K::Flag)},
            {idx({"DepartmentID"}), idx({"CategoryID"}), idx({"FiscalYear"})}, {}};
}

Table entitlements() {
    // The pair also serves reads by EmployeeID alone, its first column, so that column needs no
    // index of its own. CategoryID stands second in the pair and does need one.
    return {QStringLiteral("Entitlements"), Level::Base,
            {col("RecordID", K::Autonumber), col("FiscalYear", K::Int16), col("CategoryID", K::Int32),
             col("EmployeeID", K::Int32), col("CarriedOver", K::Hours), col("AnnualEntitlement", K::Hours),
             col("MayBeCarriedOver", K::Flag), col("EnteredBy", K::Text), col("EnteredDate", K::DayNumber),
             col("ModifiedBy", K::Text), col("ModifiedDate", K::DayNumber), col("Active", K::Flag),
             col("Comment", K::Text)},
            {idx({"EmployeeID", "CategoryID"}), idx({"CategoryID"}), idx({"FiscalYear"})}, {}};
}

Table entitlementsReproduction() {
    // NewEmployeeID and NewCategoryID start at 0, a number AUTOINCREMENT does not hand out, so a
    // row not yet given its new keys can be told apart.
    return {QStringLiteral("Entitlements_Reproduction"), Level::Base,
            {col("RecordID", K::Autonumber), col("DeptOrg", K::Text), col("Employee", K::Text),
             col("Category", K::Text), col("Entitlement", K::Hours), col("EmployeeID", K::Int32),
             col("CategoryID", K::Int32), col("CarryOver", K::Flag), col("NewEmployeeID", K::Int32),
             col("NewCategoryID", K::Int32), col("Active", K::Flag)},
            {}, {}};
}

Table attendance() {
    // The kinds do not always follow the names: SubmittedDateTime is declared as whole days, while
    // ApprovedDateTime and DeniedDateTime carry a time of day. HourlyRate is Text and defaults to
    // '' rather than 0, so it needs converting before any arithmetic. Comment and
    // ApprovalRefusalMessage are Memo because their limits of 500 and 1000 exceed the 255 of a
    // Text column.
    return {QStringLiteral("Attendance"), Level::Base,
            {col("RecordID", K::Autonumber), col("FiscalYear", K::Int16), col("EmployeeID", K::Int32),
             col("GroupID", K::Int32), col("DepartmentID", K::Int32), col("OrganizationID", K::Int16),
             col("CategoryID", K::Int32), col("RecordDate", K::DayNumber), col("Duration", K::Hours),
             col("StartTime", K::Hours), col("EndTime", K::Hours), col("TimeMultiplicator", K::Single),
             col("TotalDuration", K::Hours), col("WholeDay", K::Flag), col("Comment", K::Memo, 500),
             col("Justified", K::Flag), col("Submitted", K::Flag), col("SubmittedDateTime", K::DayNumber),
             col("SubmittedBy", K::Int32), col("SubmittedTo_First", K::Int32), col("SubmittedTo_Second", K::Int32),
             col("RequestStatus", K::Int16), col("ApprovedDateTime", K::Moment), col("ApprovedBy", K::Text),
             col("DeniedDateTime", K::Moment), col("DeniedBy", K::Text), col("ApprovalRefusalMessage", K::Memo, 1000),
             col("EnteredBy", K::Text), col("EnteredDate", K::DayNumber), col("ModifiedBy", K::Text),
             col("ModifiedDate", K::DayNumber), col("CancelledBy", K::Text), col("CancelledDate", K::DayNumber),
             added("HourlyRate", K::Text, L110), added("UnitCost", K::Int32, L110),
             added("ExtendedCost", K::Int32, L110)},
            {idx({"EmployeeID", "RecordDate"}), idx({"FiscalYear"}), idx({"CategoryID"}), idx({"OrganizationID"}),
             idx({"DepartmentID"}), idx({"GroupID"}), idx({"SubmittedTo_First"}), idx({"SubmittedTo_Second"}),
             idx({"SubmittedBy"})},
            {}};
}

Table holidays() {
    return {QStringLiteral("Holidays"), Level::Base,
            {col("HolidayDate", K::DayNumber), col("HolidayName", K::Text, 50), col("EnteredBy", K::Text),
             col("EnteredDate", K::DayNumber), col("CancelledBy", K::Text), col("CancelledDate", K::DayNumber)},
            {idx({"HolidayDate"})}, {}};
}

Table blockedDays() {
    // Dates are Double here but DayNumber in Holidays; whole days compare equal across the two.
    // EmployeeID comes only with 1.10, and rows that are there when it is added read 0 in it.
    return {QStringLiteral("BlockedDays"), L106,
            {added("BlockedDate", K::Double, L106), added("BlockedDateName", K::Text, L106),
             added("EnteredBy", K::Text, L106), added("EnteredDate", K::Double, L106),
             added("CancelledBy", K::Text, L106), added("CancelledDate", K::Double, L106),
             added("EmployeeID", K::Int32, L110)},
            {}, {}};
}

Table messages() {
    // DeliveryDate is a number and DeliveryTime a text, so an unset date reads 0 but an unset time
    // reads ''.
    return {QStringLiteral("Messages"), L120,
            {added("SentFrom", K::Double, L120), added("SentTo", K::Double, L120), added("Message", K::Text, L120),
             added("DeliveryDate", K::Double, L120), added("Picture", K::Text, L120),
             added("DeliveryTime", K::Text, L120), added("EnteredDate", K::Double, L120),
             added("DateRead", K::Double, L120), added("RemovedDate", K::Double, L120)},
            {}, {}};
}

// The login names the upgrade to 1.20 gave in place of names that upper
// case made another's: the login still knows each renamed row's earlier
// name, and the administrator is told the list once (ShownDate, 0 until
// then).
Table loginNameChanges() {
    // An insert that leaves ShownDate out gets the default 0, which already marks the row as not
    // yet shown.
    return {QStringLiteral("LoginNameChanges"), L120,
            {added("RecordID", K::Autonumber, L120), added("EmployeeID", K::Int32, L120),
             added("EmployeeName", K::Text, L120), added("FiscalYearName", K::Text, L120),
             added("WasName", K::Text, L120), added("NowName", K::Text, L120), added("HeldBy", K::Text, L120),
             added("ShownDate", K::DateTime, L120)},
            {idx({"EmployeeID"})}, {}};
}

Table categoriesEmployees() {
    // The ids are Double where the keys they match are integers. A double holds every 32-bit
    // integer exactly, so equality between them still works.
    return {QStringLiteral("CategoriesEmployees"), L110,
            {added("EmployeeID", K::Double, L110), added("CategoryID", K::Double, L110),
             added("EnteredBy", K::Text, L110), added("EnteredDate", K::Double, L110),
             added("IsAllowedToUse", K::Double, L110)},
            {}, {}};
}

// A history table repeats every column of its master; its RecordID is a
// plain copy of the master's key. Employees keep an autonumber ID first.
Table history(const Table& master, bool ownKey) {
    Table h;
    h.name = master.name + QStringLiteral("_Modifications");
    h.level = master.level;
    h.historyOf = master.name;
    // Puts ID ahead of the copied columns, so the history table's positions run one past the
    // master's: copying a row across has to name its columns.
    if (ownKey) h.columns.push_back(col("ID", K::Autonumber));
    for (Column c : master.columns) {
        // As a plain Int32 the key may repeat: three changes to record 12 give three rows with
        // RecordID 12, which a primary key would refuse. With ownKey, a second autonumber would
        // also make the CREATE TABLE fail, since a table takes one primary key. The copied column
        // keeps its level, so HourlyRate reaches Attendance_Modifications at 1.10 too.
        if (c.kind == K::Autonumber || c.kind == K::Autonumber16) c.kind = K::Int32;
        h.columns.push_back(c);
    }
    // Takes the place of the master's indexes, which are not copied. Every master passed in below
    // has a RecordID; without one, indexStatements would silently leave this index out.
    h.indexes.push_back(idx({"RecordID"}));
    return h;
}

std::vector<Table> buildMainTables() {
    // No table declares a foreign key, so the engine accepts them in any order. This order is also
    // the one tablesAt returns.
    std::vector<Table> t = {identification(), sac(), webSites(), addressBook(), fiscalYears(), organizations(),
                            departments(), groups(), employees(), employeesList(), categories(),
                            categoriesDepartments(), categoriesEmployees(), entitlements(),
                            entitlementsReproduction(), attendance(), holidays(), blockedDays(), messages(),
                            loginNameChanges()};
    auto master = [&t](const char* name) -> const Table& {
        for (const Table& x : t)
            if (x.name == QLatin1String(name)) return x;
        // Reached when a name below is misspelled, also by case alone; the first call of
        // mainTables then throws instead of going on without that history table.
        throw std::logic_error("unknown master table");
    };
    std::vector<Table> h = {history(master("Attendance"), false), history(master("Employees"), true),
                            history(master("Categories"), false), history(master("Entitlements"), false),
                            history(master("Departments"), false), history(master("Groups"), false),
                            history(master("Organizations"), false)};
    // Appended only once all are built: growing t can move its tables and would leave the
    // references master returns dangling.
    t.insert(t.end(), h.begin(), h.end());
    return t;
}

} // namespace

const std::vector<Table>& mainTables() {
    // Built once, on the first call, and not changed afterwards, so the pointers findMainTable
    // returns stay valid while the program runs.
    static const std::vector<Table> tables = buildMainTables();
    return tables;
}

QStringList retiredIndexStatements(const Table& table) {
    if (table.name != QLatin1String("Employees")) return {};
    Table retired = table;
    // Replaces the indexes on a copy so that indexStatements writes the old one under its own
    // name, idx_Employees_LoginID. The present index on LoginID and FiscalYear starts with the
    // same column and so serves the same reads.
    retired.indexes = {idx({"LoginID"})};
    return indexStatements(retired);
}

const std::vector<Table>& configTables() {
    // Unlike the Flag columns of the main database, the YesNo ones here read -1 for yes, so test
    // them against 0 rather than for 1.
    static const std::vector<Table> tables = {
        {QStringLiteral("Configuration"), Level::Base,
         {col("English", K::YesNo), col("SQL_Server", K::YesNo), col("IP_Address", K::Text),
          col("Username", K::Text), col("Password", K::Text), col("DatabasePath", K::Text),
          col("DatabaseName", K::Text), col("Configured", K::YesNo), col("LastUpgradeDate", K::Int16)},
         {},
         {}}};
    return tables;
}

} // namespace schema

/*
 * Fills an empty main database with its first rows, then records it in the configuration. Write
 * runs the steps in a fixed order: it checks that the set-up tables are empty, adds the fiscal
 * year, whose new id the categories carry, then the administrator, the categories and the
 * identification row, and commits. The Configuration row follows the commit, so when it fails the
 * committed rows have to be deleted again over a separate connection. The write hook is shared by
 * all the steps and is called just before each of them.
 */
#include "startup/NewDatabaseSetup.h"

#include "db/Dao.h"
#include "core/Environment.h"
#include "core/InstallationSettings.h"
#include "core/PasswordDigest.h"
#include "core/modCommon.h"
#include "startup/SetUpDatabaseLocation.h"

namespace newdatabase {

// The order matters: categoryRows fills its rows by the same index, the first four from the
// wizard's categories and the last four as time bank rows, and addCategories pairs the two arrays.
// The last four texts also serve as the English names.
const std::array<const char*, 8> kSystemNames = {"Vacation",         "Sick",         "Personal time",
                                                 "Doctor appointments", "Time accumulated", "Time claimed",
                                                 "Time paid",        "Time borrowed"};

namespace {

// A local static is built on first use and stays empty until setWriteHook fills it; while it is
// empty, before() does nothing.
WriteHook& hook() {
    static WriteHook h;
    return h;
}
void before(const QString& write) {
    if (hook()) hook()(write);
}

using dao::Recordset;

// Serves both the check for existing rows and the deletion after a failure. A table that Write
// fills must be listed here, or its rows would neither stop a second run nor be taken out.
const char* const kSetUpTables[] = {"FiscalYears", "Employees", "Categories", "Identification"};

void refuseUnlessEmpty(dao::Database& db, const QString& location) {
    for (const char* table : kSetUpTables) {
        // One row in one table is enough to refuse, whatever it contains.
        if (!db.OpenRecordset(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table))).isEOF())
            throw HoldsData(location);
    }
}

// Takes the committed rows out again when the Configuration row could not
// be stored, so FINISH can be pressed again. The database held none of
// these rows before the run.
void removeSetUpRows(const QString& location) {
    try {
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = ws.OpenDatabase(location, false, false, QStringLiteral(";PWD=") + settings().mainPassword);
        // One transaction for the four tables, so a failure part way does not leave some emptied
        // and others filled.
        dao::Transaction transaction(db, true);
        for (const char* table : kSetUpTables) db.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        transaction.Commit();
        ws.Close();
    } catch (const dao::DaoError&) {
        // Left as written: the next run is told the database holds data and
        // is led to connect to it as an existing database.
    }
}

qint32 today() { return dayNumber(environment().today()); }

qint16 addFiscalYear(dao::Database& db, const Input& in) {
    before(QStringLiteral("FiscalYears"));
    Recordset rs = db.OpenRecordset(QStringLiteral("FiscalYears"));
    rs.AddNew();
    rs.Fields(QStringLiteral("FiscalYearName")) = in.fiscalYearName.trimmed();
    rs.Fields(QStringLiteral("CommencingDate")) = in.startDate;
    rs.Fields(QStringLiteral("EndingDate")) = in.endDate;
    rs.Fields(QStringLiteral("EnteredDate")) = today();
    rs.Fields(QStringLiteral("EnteredBy")) = QStringLiteral("ADMIN");
    rs.Update();
    // Read straight after Update, before another insert on this connection can replace the id.
    return qint16(db.LastInsertId());
}

void addAdministrator(dao::Database& db, const Input& in) {
    before(QStringLiteral("Employees"));
    Recordset rs = db.OpenRecordset(QStringLiteral("Employees"));
    rs.AddNew();
    auto set = [&rs](const char* column, const QVariant& value) { rs.Fields(QLatin1String(column)) = value; };
    // The administrator's row carries FiscalYear 0, not the new year's id. RepairLoginNames lets
    // the name ADMIN stand only in a row of year 0.
    for (const char* c : {"FiscalYear", "OrganizationID", "DepartmentID", "GroupID"}) set(c, 0);
    set("FamilyName", in.adminFamilyName);
    set("FirstName", in.adminFirstName);
    for (const char* c : {"EmployeeID", "AddressLine1", "AddressLine2", "City", "ProvinceState", "Country", "PhoneHome"})
        set(c, QString());
    set("PhoneOffice", in.adminPhoneNumber.trimmed());
    set("DateOfBirth", 0);
    set("DateOfHire", 0);
    set("DateEntered", today());
    set("EnteredBy", QStringLiteral("SYSTEM"));
    set("DeactivatedDate", 0);
    set("DeactivatedBy", QStringLiteral(" "));
    set("ReasonForDeactivation", QStringLiteral(" "));
    set("EmployeeType", 0);
    set("HourlyRate", 0);
    set("IsAuthorizedToApprove", 1);
    set("AttendanceApprovedBy_Main", 0);
    set("AttendanceApprovedBy_Backup", 0);
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        rs.Fields(QStringLiteral("HoursWorked") + QLatin1String(day)) = 0;
    // Seven days with four times each make 28 columns, from MONDAY_FirstHalfStart to
    // SUNDAY_SecondHalfEnd.
    for (const char* day : {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"})
        for (const char* half : {"_FirstHalfStart", "_FirstHalfEnd", "_SecondHalfStart", "_SecondHalfEnd"})
            rs.Fields(QLatin1String(day) + QLatin1String(half)) = 0;
    set("AccessToRestrictedCategory", 1);
    // Sets 15 rights to 1, from GroupLevelRead to SelfLevelModify.
    for (const char* level : {"Group", "Department", "Organization", "Global", "Self"})
        for (const char* right : {"Read", "Create", "Modify"})
            rs.Fields(QLatin1String(level) + QStringLiteral("Level") + QLatin1String(right)) = 1;
    set("PreviousID", 0);
    set("IsAllowedToCarryOverVacation", 0);
    set("IsAllowedToCarryOverTimeBanked", 0);
    for (const char* module : {"Organizations", "Departments", "Groups", "Categories", "Entitlements", "Employees"})
        rs.Fields(QStringLiteral("AccessTo") + QLatin1String(module) + QStringLiteral("Module")) = 1;
    set("Comment", QString());
    set("EMailAddress", QStringLiteral(" "));
    set("LoginID", QStringLiteral("ADMIN"));
    set("Password", passwords::Digest(in.adminPassword.trimmed().toUpper()));
    set("HoursWorkedDaily", 0);
    set("CanGenerateReports", 1);
    set("CanViewComments", 1);
    rs.Update();
}

// Holds only what differs between the eight categories; addCategories sets the columns that are
// the same for all. The defaults describe an absence outside the time bank, with no entitlement.
struct CategoryRow {
    QString englishName, frenchName;
    int absence = 1;
    float entitlement = 0;
    int carryOver = 0, timeBank = 0, monitoring = 0;
    qint32 colour = 0;
};

std::array<CategoryRow, 8> categoryRows(const Input& in) {
    static const qint32 basicColours[4] = {12632064, 16761024, 16777152, 8421376};
    std::array<CategoryRow, 8> rows;
    for (int i = 0; i < 4; ++i) {
        const auto& c = in.categories[size_t(i)];
        CategoryRow& r = rows[size_t(i)];
        // The wizard gives one name for each category, so both languages start with it.
        r.englishName = r.frenchName = c.name.trimmed();
        r.entitlement = wizardinputs::DecimalHours(wizardinputs::LeadingNumber(c.hours),
                                                   wizardinputs::LeadingNumber(c.minutes));
        r.carryOver = c.carryOver ? 1 : 0;
        // A category with 0 hours is still monitored when its amount varies; with 0 hours and no
        // variation it gets 0.
        r.monitoring = (r.entitlement > 0 || c.varies) ? 1 : 0;
        r.colour = basicColours[i];
    }
    // Must follow the order of the last four system names: i = 1 fills row 5, "Time claimed", with
    // "Temps réclamé" and absence 1.
    const struct {
        const char* french;
        int absence;
    } timeBank[4] = {{"Temps accumulé", 0}, {"Temps réclamé", 1}, {"Temps payé", 0}, {"Temps emprunté", 1}};
    for (int i = 0; i < 4; ++i) {
        CategoryRow& r = rows[size_t(4 + i)];
        r.englishName = QLatin1String(kSystemNames[size_t(4 + i)]);
        // The French names hold accented letters in UTF-8, which a Latin-1 conversion would
        // garble.
        r.frenchName = QString::fromUtf8(timeBank[i].french);
        r.absence = timeBank[i].absence;
        r.timeBank = 1;
        r.colour = 12632256;
    }
    return rows;
}

void addCategories(dao::Database& db, const Input& in, qint16 fiscalYear) {
    const auto rows = categoryRows(in);
    Recordset rs = db.OpenRecordset(QStringLiteral("Categories"));
    for (size_t i = 0; i < rows.size(); ++i) {
        // The hook gets a name such as "Categories:Sick". A failure at a later category also
        // undoes the earlier ones, as they share Write's transaction.
        before(QStringLiteral("Categories:") + QLatin1String(kSystemNames[i]));
        const CategoryRow& r = rows[i];
        rs.AddNew();
        rs.Fields(QStringLiteral("FiscalYear")) = fiscalYear;
        // Stays fixed even when the wizard gave the category another name, so the row can still be
        // recognised.
        rs.Fields(QStringLiteral("SystemName")) = QLatin1String(kSystemNames[i]);
        rs.Fields(QStringLiteral("CategoryEnglishName")) = r.englishName;
        rs.Fields(QStringLiteral("CategoryFrenchName")) = r.frenchName;
        rs.Fields(QStringLiteral("ConstitutesAnAbsence")) = r.absence;
        rs.Fields(QStringLiteral("StandardEntitlement")) = double(r.entitlement);
        rs.Fields(QStringLiteral("CarryOverAtYearEnd")) = r.carryOver;
        rs.Fields(QStringLiteral("TimeBankRelated")) = r.timeBank;
        rs.Fields(QStringLiteral("RequiresMonitoring")) = r.monitoring;
        rs.Fields(QStringLiteral("CategoryColorCode")) = QString::number(r.colour);
        rs.Fields(QStringLiteral("CanBeRemoved")) = 0;
        rs.Fields(QStringLiteral("Restricted")) = 0;
        rs.Fields(QStringLiteral("PreviousID")) = 0;
        rs.Fields(QStringLiteral("Active")) = 1;
        rs.Fields(QStringLiteral("IsPublic")) = 1;
        rs.Fields(QStringLiteral("CreatedBy")) = QStringLiteral("ADMIN");
        rs.Fields(QStringLiteral("CreatedDate")) = today();
        rs.Fields(QStringLiteral("ModifiedBy")) = QString();
        rs.Fields(QStringLiteral("ModifiedDate")) = 0;
        rs.Update();
    }
}

void addIdentification(dao::Database& db) {
    before(QStringLiteral("Identification"));
    Recordset rs = db.OpenRecordset(QStringLiteral("Identification"));
    rs.AddNew();
    rs.Fields(QStringLiteral("Company")) = QString();
    rs.Fields(QStringLiteral("EMailAddress")) = QString();
    rs.Update();
}

} // namespace

void setWriteHook(WriteHook h) { hook() = std::move(h); }

// Being a DaoError, it passes through Write's handler like other database errors; a caller that
// needs location() must catch it before the base class.
HoldsData::HoldsData(const QString& location)
    : dao::DaoError(dao::errDatabaseExists, dao::errorDescription(dao::errDatabaseExists, location)),
      location_(location) {}

void Write(const Input& in) {
    using namespace modCommon;
    gwsWorkspace = dao::DBEngine::Workspaces(0);
    try {
        dao::Database db = gwsWorkspace.OpenDatabase(in.databaseLocation, false, false,
                                                     QStringLiteral(";PWD=") + settings().mainPassword);
        gdbDatabase = db;
        dao::Transaction transaction(db, true);
        // Checked before the first insert, so a refused database has had nothing written to it.
        refuseUnlessEmpty(db, in.databaseLocation);
        const qint16 fiscalYear = addFiscalYear(db, in);
        addAdministrator(db, in);
        addCategories(db, in, fiscalYear);
        addIdentification(db);
        before(QStringLiteral("Commit"));
        transaction.Commit();
    } catch (const dao::DaoError&) {
        // The transaction and db are local to the try block, so they are already destroyed when
        // the workspace is closed here.
        dao::DBEngine::Workspaces(0).Close();
        throw;
    }
    dao::DBEngine::Workspaces(0).Close();
    // Only a committed database is named in the configuration: a start
    // that finds a Configuration row always finds its database filled.
    try {
        before(QStringLiteral("Configuration"));
        setupdb::AddConfigurationRow(in.english, setupdb::FolderOf(in.databaseLocation));
    } catch (const dao::DaoError&) {
        dao::DBEngine::Workspaces(0).Close();
        // Runs after the default workspace is closed and opens the file in a workspace of its own.
        // It swallows its own DaoError, so the caller still receives the error that stopped the
        // Configuration row.
        removeSetUpRows(in.databaseLocation);
        throw;
    }
    dao::DBEngine::Workspaces(0).Close();
}

} // namespace newdatabase

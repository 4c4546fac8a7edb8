/*
 * Fills the main database with one fiscal year of data, builds the order that copies it into 2027
 * and runs the creation. Setup rows go in through setupDb, while the creation runs on
 * modCommon::gdbDatabase, so SetUp() ends with connectProgram() and the globals of the displayed
 * year. The ids kept in the map id tie the steps together: parents are inserted before the rows
 * that name them, and keepEverything() and the tests look them up later. The closing fixture runs
 * the whole chain once and keeps the id of the created year.
 */
#include "CreationFixture.h"

#include "core/Environment.h"
#include "core/modCommon.h"

#include <QDate>

// Names, marks and params grow in the same loop, so the nth question mark belongs to the nth
// column. The map iterates in key order: FiscalYearName and EndingDate become INSERT INTO
// FiscalYears (EndingDate, FiscalYearName) VALUES (?, ?). Table and column names go into the text
// as they are and must be real identifiers; only the values are bound.
qint64 CreationTest::insertRow(dao::Database db, const QString& table, const QVariantMap& values) {
    QStringList names, marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               params);
    return db.LastInsertId();
}

void CreationTest::SetUp() {
    MainDatabaseTest::SetUp();
    // A skip in the base SetUp() only returns from that function, so it has to be tested here
    // before the database is touched.
    if (IsSkipped()) return;
    using namespace modCommon;
    today = dayNumber(clock.moment.date());
    setupWs = dao::DBEngine::CreateWorkspace();
    setupDb = openMain(setupWs);

    id["year"] = qint32(insert("FiscalYears", {{"FiscalYearName", "2026"},
                                               {"CommencingDate", day(2026, 1, 1)},
                                               {"EndingDate", day(2026, 12, 31)},
                                               {"EnteredDate", day(2025, 12, 1)},
                                               {"EnteredBy", "ADMIN"}}));
    const qint32 year = id["year"];
    // Filled-in entry and modification columns let the tests see that a copy does not take them
    // over: a source row with MARY, PAUL and a date must give SYSTEM, an empty name and 0.
    const QVariantMap modified = {{"FiscalYear", year}, {"EnteredBy", "MARY"}, {"EnteredDate", day(2026, 1, 2)},
                                  {"ModifiedBy", "PAUL"}, {"ModifiedDate", day(2026, 3, 4)}};
    // Takes its map by value and adds only the columns it lacks, so a column given by the caller
    // wins over the shared one.
    auto with = [&modified](QVariantMap extra) {
        for (auto it = modified.begin(); it != modified.end(); ++it)
            if (!extra.contains(it.key())) extra.insert(it.key(), it.value());
        return extra;
    };
    id["north"] = qint32(insert("Organizations", with({{"OrganizationEnglishName", "North"},
                                                       {"OrganizationFrenchName", "Nord"},
                                                       {"AddressLine1", "1 Main Street"},
                                                       {"City", "Ottawa"},
                                                       {"ZipCode", "K1A 0B1"},
                                                       {"Active", 1}})));
    // Active is 0 here, yet the run tests expect 1 in the copy; the same holds for the audit
    // department and the east group.
    id["south"] = qint32(insert("Organizations", with({{"OrganizationEnglishName", "South"},
                                                       {"OrganizationFrenchName", "Sud"},
                                                       {"Active", 0}})));
    // Parents first: id[...] quietly creates a 0 for a name that is not there yet, so a department
    // inserted before its organisation would point to 0 without an error.
    id["sales"] = qint32(insert("Departments", with({{"OrganizationID", id["north"]},
                                                     {"DepartmentEnglishName", "Sales"},
                                                     {"DepartmentFrenchName", "Ventes"},
                                                     {"DepartmentHead", 7},
                                                     {"Active", 1}})));
    id["audit"] = qint32(insert("Departments", with({{"OrganizationID", id["north"]},
                                                     {"DepartmentEnglishName", "Audit"},
                                                     {"DepartmentFrenchName", ""},
                                                     {"Active", 0}})));
    id["depot"] = qint32(insert("Departments", with({{"OrganizationID", id["south"]},
                                                     {"DepartmentEnglishName", "Depot"},
                                                     {"DepartmentFrenchName", "Dépôt"},
                                                     {"Active", 1}})));
    id["east"] = qint32(insert("Groups", with({{"OrganizationID", id["north"]},
                                               {"DepartmentID", id["sales"]},
                                               {"GroupEnglishName", "East"},
                                               {"GroupFrenchName", "Est"},
                                               {"Active", 0}})));
    id["west"] = qint32(insert("Groups", with({{"OrganizationID", id["south"]},
                                               {"DepartmentID", id["depot"]},
                                               {"GroupEnglishName", "West"},
                                               {"GroupFrenchName", "Ouest"},
                                               {"Active", 1}})));

    // The administrator belongs to no year: with FiscalYear 0 this row stays out of the counts by
    // year, and the tests expect no copy of it.
    insert("Employees", {{"FiscalYear", 0}, {"FamilyName", "Administrator"}, {"LoginID", "ADMIN"}});
    // The opposite of with(): the shared columns are inserted last and replace what the caller
    // passed under the same name. LoginID is the family name in capitals, so Boss gets BOSS.
    auto employee = [&](const char* family, QVariantMap extra) {
        extra.insert("FiscalYear", year);
        extra.insert("FamilyName", family);
        extra.insert("FirstName", "Ann");
        extra.insert("LoginID", QString::fromLatin1(family).toUpper());
        extra.insert("Password", "hash-of-secret");
        extra.insert("DateEntered", day(2026, 1, 2));
        extra.insert("EnteredBy", "MARY");
        extra.insert("ModifiedBy", "PAUL");
        extra.insert("ModifiedDate", day(2026, 5, 6));
        extra.insert("HoursWorkedMonday", 7.5);
        extra.insert("MONDAY_FirstHalfStart", 8.25);
        extra.insert("HourlyRate", 31.75);
        extra.insert("GlobalLevelRead", 1);
        extra.insert("ReportTo", 4);
        extra.insert("Language", 1);
        return qint32(insert("Employees", extra));
    };
    id["boss"] = employee("Boss", {{"OrganizationID", id["north"]}, {"DepartmentID", id["sales"]},
                                   {"GroupID", id["east"]}, {"IsAuthorizedToApprove", 1}});
    id["deputy"] = employee("Deputy", {{"OrganizationID", id["north"]}, {"IsAuthorizedToApprove", 1},
                                       {"AttendanceApprovedBy_Main", id["boss"]}});
    id["clerk"] = employee("Clerk", {{"OrganizationID", id["north"]}, {"DepartmentID", id["sales"]},
                                     {"GroupID", id["east"]}, {"AttendanceApprovedBy_Main", id["boss"]},
                                     {"AttendanceApprovedBy_Backup", id["deputy"]}});
    id["porter"] = employee("Porter", {{"OrganizationID", id["south"]}, {"DepartmentID", id["depot"]},
                                       {"GroupID", id["west"]}, {"AttendanceApprovedBy_Main", id["deputy"]}});
    id["gone"] = employee("Gone", {{"OrganizationID", id["north"]}, {"DepartmentID", id["sales"]},
                                   {"DeactivatedDate", day(2026, 6, 1)}, {"DeactivatedBy", "ADMIN"}});

    const char* system[] = {"Vacation",         "Sick",         "Personal time", "Doctor appointments",
                            "Time accumulated", "Time claimed", "Time paid",     "Time borrowed"};
    // The order of the names fixes the order of systemCategories, where index 0 is Vacation and 1
    // is Sick. TimeBankRelated is 1 for the four names that begin with Time; Personal time does
    // not begin with it and gets 0.
    for (const char* name : system)
        systemCategories.push_back(qint32(insert(
            "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", name}, {"CategoryFrenchName", name},
                           {"SystemName", name}, {"CanBeRemoved", 0}, {"Active", 1}, {"CreatedBy", "ADMIN"},
                           {"CreatedDate", day(2025, 12, 1)}, {"CategoryCode", "S"},
                           {"TimeBankRelated", QString(name).startsWith("Time") ? 1 : 0}})));
    id["training"] = qint32(insert("Categories", {{"FiscalYear", year}, {"CategoryEnglishName", "Training"},
                                                  {"CategoryFrenchName", "Formation"}, {"CanBeRemoved", 1},
                                                  {"Active", 1}, {"StandardEntitlement", 14.0}, {"Restricted", 1},
                                                  {"IsPublic", 1}, {"CategoryCode", "TRN"},
                                                  {"CategoryColorCode", "255"}, {"CreatedBy", "MARY"},
                                                  {"ModifiedBy", "PAUL"}, {"ModifiedDate", day(2026, 2, 2)}}));
    id["union"] = qint32(insert("Categories", {{"FiscalYear", year}, {"CategoryEnglishName", "Union"},
                                               {"CategoryFrenchName", "Syndicat"}, {"CanBeRemoved", 1},
                                               {"Active", 0}, {"CategoryCode", "UNI"}}));
    const qint32 vacation = systemCategories[0], sick = systemCategories[1];
    // CarriedOver is 12.5 in each row, so a copy that took it over would show, since the new year
    // must start at 0. The order of the calls below is also the RecordID order in which
    // workRowsOf() reads the rows back.
    auto entitlement = [&](qint32 employee, qint32 category, double hours, int carry, int active) {
        insert("Entitlements", {{"FiscalYear", year}, {"EmployeeID", employee}, {"CategoryID", category},
                                {"AnnualEntitlement", hours}, {"CarriedOver", 12.5}, {"MayBeCarriedOver", carry},
                                {"Active", active}, {"EnteredBy", "MARY"}, {"Comment", "by hand"}});
    };
    entitlement(id["boss"], vacation, 140, 1, 1);
    entitlement(id["boss"], id["training"], 14, 0, 0);
    entitlement(id["clerk"], vacation, 105, 0, 1);
    entitlement(id["clerk"], sick, 37.5, 0, 1);
    entitlement(id["porter"], id["union"], 7.25, 0, 1);
    entitlement(id["gone"], vacation, 70, 0, 1);

    auto link = [&](qint32 category, qint32 department, int used) {
        insert("CategoriesDepartments",
               {{"FiscalYear", year}, {"CategoryID", category}, {"DepartmentID", department}, {"IsUsed", used}});
    };
    link(vacation, id["sales"], 1);
    link(id["training"], id["audit"], 0);
    link(id["union"], id["depot"], 1);

    connectProgram();
    // -1 stands for English and 0 for French. ADMIN is the user the run accepts; under the name
    // MARY it is denied.
    gblnEnglish = -1;
    gsUserName = QStringLiteral("ADMIN");
    gsAdministratorName = QStringLiteral("Ada Admin");
    giFiscalYear = qint16(year);
    gsFiscalYear = QStringLiteral("2026");
    glFiscalYearStartDate = day(2026, 1, 1);
    glFiscalYearEndDate = day(2026, 12, 31);
}

// Reads employee by employee, in the order of the argument, and by RecordID within each one. For
// boss, clerk, deputy and porter that gives 2 + 2 + 0 + 1 = 5 rows; an employee without
// entitlements adds none.
std::vector<fiscal::EntitlementWorkRow> CreationTest::workRowsOf(const std::vector<qint32>& employees) const {
    std::vector<fiscal::EntitlementWorkRow> rows;
    for (qint32 employee : employees) {
        auto rs = dao::Database(setupDb).OpenRecordset(QStringLiteral("SELECT CategoryID, AnnualEntitlement, MayBeCarriedOver, Active "
                                                       "FROM Entitlements WHERE EmployeeID = ? ORDER BY RecordID"),
                                        {employee});
        for (; !rs.isEOF(); rs.MoveNext())
            rows.push_back({employee, rs.Fields("CategoryID").toInt(), float(rs.Fields("AnnualEntitlement").toDouble()),
                            qint16(rs.Fields("MayBeCarriedOver").toInt()), qint16(rs.Fields("Active").toInt())});
    }
    return rows;
}

fiscal::CreationOrder CreationTest::keepEverything() const {
    fiscal::CreationOrder order;
    // The blanks matter: the confirmation and the progress texts show the name as typed, while the
    // stored name is 2027.
    order.typedName = QStringLiteral(" 2027 ");
    order.startDate = day(2027, 1, 1);
    order.endDate = day(2027, 12, 31);
    order.organizations = {id.at("north"), id.at("south")};
    order.departments = {id.at("audit"), id.at("depot"), id.at("sales")};
    order.groups = {id.at("east"), id.at("west")};
    // The deactivated employee is left out. The clerk comes before the deputy although his id is
    // higher, and the copies are expected in this order.
    order.employees = {id.at("boss"), id.at("clerk"), id.at("deputy"), id.at("porter")};
    // Only the removable categories are listed; the eight system ones are copied without being
    // asked for, so expectedCategories is 2 and not 10.
    order.categories = {id.at("training"), id.at("union")};
    order.entitlements = workRowsOf(order.employees);
    order.expectedOrganizations = 2;
    order.expectedDepartments = 3;
    order.expectedGroups = 2;
    order.expectedEmployees = 4;
    order.expectedCategories = 2;
    return order;
}

fiscal::CreationResult CreationTest::create(const fiscal::CreationOrder& order,
                                            std::function<void(fiscal::FiscalYearCreation&)> prepare) {
    fiscal::FiscalYearCreation creation(modCommon::gdbDatabase);
    // Called between construction and the run, so hooks such as onProgress are in place for the
    // first step. An empty function would throw when called, hence the test.
    if (prepare) prepare(creation);
    return creation.GenerateNewFiscalYear(order);
}

// A new year gets a higher id than the displayed one, and its rows carry that id, so 0 means that
// nothing of a new year is left. A year that a test adds itself counts as well.
qint64 CreationTest::rowsBeyondDisplayedYear() const {
    qint64 rows = onMain(QStringLiteral("SELECT COUNT(*) FROM FiscalYears WHERE RecordID > ?"), {id.at("year")}).toLongLong();
    for (const char* table : {"Organizations", "Departments", "Groups", "Employees", "Categories", "Entitlements",
                              "CategoriesDepartments"})
        rows += onMain(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FiscalYear > ?").arg(QLatin1String(table)),
                       {id.at("year")})
                    .toLongLong();
    return rows;
}

QStringList CreationTest::messageTitles() const {
    QStringList titles;
    for (const auto& m : prompter.messages) titles << m.title;
    return titles;
}

void ClosingYearTest::SetUp() {
    CreationTest::SetUp();
    if (IsSkipped()) return;
    const auto result = create(keepEverything());
    // A fatal failure here also keeps the test body from running without the created year.
    ASSERT_EQ(result.outcome, fiscal::CreationOutcome::Completed);
    next = result.newFiscalYear;
    // Drops the messages of the creation, so a test sees only those of its own action.
    prompter.messages.clear();
}

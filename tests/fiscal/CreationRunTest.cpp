// A full creation on the small organisation: every row of the new year as
// it should be, the year's own row, the status and the main window's next
// year.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "db/DatabaseSchema.h"

using fiscal::CreationOutcome;

namespace {

// "column=value" of the listed columns of every row of a query.
QStringList rowsOf(dao::Database db, const QString& sql, const QVariantList& params) {
    // Joins the values of each row in SELECT order, without column names. Comparing whole lists
    // also catches a missing, extra or misplaced row, which is why a query that returns several
    // rows needs an ORDER BY.
    QStringList out;
    auto rs = db.OpenRecordset(sql, params);
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cells;
        for (const QString& name : rs.FieldNames()) cells << rs.Fields(name).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class CreationRunTest : public CreationTest {
protected:
    // The new year's id after a completed run.
    qint16 createEverything(fiscal::CreationOrder order) {
        // EXPECT and not ASSERT, since the method returns a value. After a failure the test goes
        // on, and the titles shown so far help to tell why the run did not complete.
        const auto result = create(order);
        EXPECT_EQ(result.outcome, CreationOutcome::Completed) << messageTitles().join(" / ").toStdString();
        return result.newFiscalYear;
    }
    // Source RecordID -> copy RecordID in a table of the new year.
    qint32 copyOf(const char* table, qint32 source, qint16 year) {
        // PreviousID holds the id of the row a copy was made from. Without a copy the result is 0,
        // which the tests use to show that a row was left behind.
        return onMain(QStringLiteral("SELECT RecordID FROM %1 WHERE FiscalYear = ? AND PreviousID = ?")
                          .arg(QLatin1String(table)),
                      {year, source})
            .toInt();
    }
};

// Follows one run through its tables, comparing ids by way of copyOf(): a reference in a copy must
// name the copy of the old parent, not the parent itself.
TEST_P(CreationRunTest, KeepingEverythingCopiesEveryKeptRowIntoTheNewYear) {
    bool enabled = false;
    // The enabler outlives this call and holds a reference to a local variable, so it is cleared
    // right after the run, before enabled goes out of scope.
    fiscal::setNextYearButtonEnabler([&enabled] { enabled = true; });
    auto order = keepEverything();
    // The clerk's sick leave was edited in the grid to 8 hours 30 minutes.
    for (auto& row : order.entitlements)
        if (row.employeeId == id["clerk"] && row.categoryId == systemCategories[1]) {
            // The row still holds 37.5 as its own hours, so the 8.5 expected further down has to
            // come from editedHours.
            row.edited = true;
            row.editedHours = 8.5;
        }
    const qint16 y = createEverything(order);
    fiscal::setNextYearButtonEnabler({});
    ASSERT_GT(y, 0);

    // The typed blanks are gone from the stored name. The year's own row carries the user ADMIN,
    // while the rows copied below carry SYSTEM.
    EXPECT_EQ(rowsOf(setupDb, "SELECT FiscalYearName, CommencingDate, EndingDate, EnteredBy, EnteredDate, ClosedDate, "
                              "ClosedBy, ScheduledClosingDate, ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?",
                     {y}),
              QStringList{QStringLiteral("2027|%1|%2|ADMIN|%3|0||0|1")
                              .arg(keepEverything().startDate)
                              .arg(keepEverything().endDate)
                              .arg(today)});
    EXPECT_EQ(sacStatus(), "U-NR-NOCP");
    EXPECT_EQ(modCommon::giNextFiscalYear, y);
    EXPECT_EQ(modCommon::gsNextFiscalYear, "2027");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(messageTitles(), (QStringList{"CREATION OF A NEW FISCAL YEAR", "OPERATION COMPLETED:"}));
    EXPECT_EQ(prompter.messages.back().text, QString::fromUtf8("Fiscal year « 2027 » is now active!"));

    const QString t = QString::number(today);
    // A missing copy becomes a question mark, because the text 0 could match an OrganizationID
    // that was left at 0.
    const QString n = copyOf("Organizations", id["north"], y) ? QString::number(copyOf("Organizations", id["north"], y)) : "?";
    const QString s = QString::number(copyOf("Organizations", id["south"], y));
    // South was inactive in 2026 and is active in the copy. MARY, PAUL and their dates give way to
    // SYSTEM, today, an empty name and 0.
    EXPECT_EQ(rowsOf(setupDb, "SELECT PreviousID, OrganizationEnglishName, OrganizationFrenchName, AddressLine1, City, "
                              "ZipCode, Active, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate FROM Organizations "
                              "WHERE FiscalYear = ? ORDER BY RecordID",
                     {y}),
              (QStringList{QStringLiteral("%1|North|Nord|1 Main Street|Ottawa|K1A 0B1|1|SYSTEM|%2||0").arg(id["north"]).arg(t),
                           QStringLiteral("%1|South|Sud||||1|SYSTEM|%2||0").arg(id["south"]).arg(t)}));

    // The copies come in the sequence of order.departments: audit, depot, sales, although sales
    // has the lowest source id. In the templates arg(id) fills %1, and the following arg(n, t)
    // fills the lowest marks left, here %2 and %3.
    EXPECT_EQ(rowsOf(setupDb, "SELECT PreviousID, OrganizationID, DepartmentEnglishName, DepartmentFrenchName, "
                              "DepartmentHead, Active, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate "
                              "FROM Departments WHERE FiscalYear = ? ORDER BY RecordID",
                     {y}),
              (QStringList{QStringLiteral("%1|%2|Audit||0|1|SYSTEM|%3||0").arg(id["audit"]).arg(n, t),
                           QString::fromUtf8("%1|%2|Depot|Dépôt|0|1|SYSTEM|%3||0").arg(id["depot"]).arg(s, t),
                           QStringLiteral("%1|%2|Sales|Ventes|7|1|SYSTEM|%3||0").arg(id["sales"]).arg(n, t)}));

    const QString sales = QString::number(copyOf("Departments", id["sales"], y));
    const QString depot = QString::number(copyOf("Departments", id["depot"], y));
    EXPECT_EQ(rowsOf(setupDb, "SELECT PreviousID, OrganizationID, DepartmentID, GroupEnglishName, Active, EnteredBy, "
                              "ModifiedBy, ModifiedDate FROM Groups WHERE FiscalYear = ? ORDER BY RecordID",
                     {y}),
              (QStringList{QStringLiteral("%1|%2|%3|East|1|SYSTEM||0").arg(id["east"]).arg(n, sales),
                           QStringLiteral("%1|%2|%3|West|1|SYSTEM||0").arg(id["west"]).arg(s, depot)}));

    // Units of the new year; the deputy, without department, gets none.
    const QString east = QString::number(copyOf("Groups", id["east"], y));
    const QString west = QString::number(copyOf("Groups", id["west"], y));
    const QString boss = QString::number(copyOf("Employees", id["boss"], y));
    const QString deputy = QString::number(copyOf("Employees", id["deputy"], y));
    // Rows follow order.employees, so the clerk is copied before the deputy, and yet his backup
    // approver must be the deputy's copy. The boss had no approver and keeps 0 in both columns.
    // The deactivated employee has no row.
    EXPECT_EQ(rowsOf(setupDb, "SELECT PreviousID, OrganizationID, DepartmentID, GroupID, AttendanceApprovedBy_Main, "
                              "AttendanceApprovedBy_Backup, EnteredBy, DateEntered, ModifiedBy, ModifiedDate "
                              "FROM Employees WHERE FiscalYear = ? ORDER BY RecordID",
                     {y}),
              (QStringList{QStringLiteral("%1|%2|%3|%4|0|0|SYSTEM|%5||0").arg(id["boss"]).arg(n, sales, east, t),
                           QStringLiteral("%1|%2|%3|%4|%5|%6|SYSTEM|%7||0")
                               .arg(id["clerk"])
                               .arg(n, sales, east, boss, deputy, t),
                           QStringLiteral("%1|%2|0|0|%3|0|SYSTEM|%4||0").arg(id["deputy"]).arg(n, boss, t),
                           QStringLiteral("%1|%2|%3|%4|%5|0|SYSTEM|%6||0").arg(id["porter"]).arg(s, depot, west, deputy, t)}));

    // The ticked categories in list order, then the eight system ones.
    QStringList categories{
        QStringLiteral("%1|Training|1|1|SYSTEM|%2||0").arg(id["training"]).arg(t),
        QStringLiteral("%1|Union|1|0|SYSTEM|%2||0").arg(id["union"]).arg(t)};
    // The fixture gives these categories the same text as system name and English name, so the
    // SystemName of the source row serves as the expected English name.
    for (qint32 c : systemCategories)
        categories << QStringLiteral("%1|%2|0|1|SYSTEM|%3||0")
                          .arg(c)
                          .arg(onMain("SELECT SystemName FROM Categories WHERE RecordID = ?", {c}).toString(), t);
    // Categories keep their Active value: Union stays 0, where organisations, departments and
    // groups become 1.
    EXPECT_EQ(rowsOf(setupDb, "SELECT PreviousID, CategoryEnglishName, CanBeRemoved, Active, CreatedBy, CreatedDate, "
                              "ModifiedBy, ModifiedDate FROM Categories WHERE FiscalYear = ? ORDER BY RecordID",
                     {y}),
              categories);

    // Entitlements in work-row order, carried-over balance 0, edited hours.
    const QString clerk = QString::number(copyOf("Employees", id["clerk"], y));
    const QString porter = QString::number(copyOf("Employees", id["porter"], y));
    auto category = [&](qint32 source) { return QString::number(copyOf("Categories", source, y)); };
    // CarriedOver falls from 12.5 to 0 and the comment "by hand" is replaced. The training row
    // keeps Active 0, and the clerk's sick leave has 8.5 instead of 37.5.
    EXPECT_EQ(rowsOf(setupDb, "SELECT EmployeeID, CategoryID, CarriedOver, AnnualEntitlement, MayBeCarriedOver, Active, "
                              "EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, Comment FROM Entitlements "
                              "WHERE FiscalYear = ? ORDER BY RecordID",
                     {y}),
              (QStringList{
                  QStringLiteral("%1|%2|0|140|1|1|SYSTEM|%3||0|SYSTEM GENERATED").arg(boss, category(systemCategories[0]), t),
                  QStringLiteral("%1|%2|0|14|0|0|SYSTEM|%3||0|SYSTEM GENERATED").arg(boss, category(id["training"]), t),
                  QStringLiteral("%1|%2|0|105|0|1|SYSTEM|%3||0|SYSTEM GENERATED").arg(clerk, category(systemCategories[0]), t),
                  QStringLiteral("%1|%2|0|8.5|0|1|SYSTEM|%3||0|SYSTEM GENERATED").arg(clerk, category(systemCategories[1]), t),
                  QStringLiteral("%1|%2|0|7.25|0|1|SYSTEM|%3||0|SYSTEM GENERATED").arg(porter, category(id["union"]), t)}));

    // Sorted by the new ids, in which the ticked categories come before the system ones: the link
    // of Vacation is therefore last, although the fixture inserts it first.
    EXPECT_EQ(rowsOf(setupDb, "SELECT CategoryID, DepartmentID, IsUsed FROM CategoriesDepartments WHERE FiscalYear = ? "
                              "ORDER BY CategoryID, DepartmentID",
                     {y}),
              (QStringList{category(id["training"]) + "|" + QString::number(copyOf("Departments", id["audit"], y)) + "|0",
                           category(id["union"]) + "|" + depot + "|1",
                           category(systemCategories[0]) + "|" + sales + "|1"}));

    // The displayed year is untouched; so is the administrator's row.
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Employees WHERE FiscalYear = ?", {id["year"]}).toInt(), 5);
    // The administrator's row has FiscalYear 0; a second one would mean that the run had copied
    // it.
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Employees WHERE FiscalYear = 0").toInt(), 1);
}

// Every column of an employee's copy equals its source's, but those the copy
// sets itself: read column by column from the schema, so a column added
// later is held to the same rule.
TEST_P(CreationRunTest, AnEmployeeCopyEqualsItsSourceButForTheColumnsTheCopySets) {
    const qint16 y = createEverything(keepEverything());
    // A column that the copy sets itself belongs in this list; one that is not in it must be equal
    // in source and copy.
    const QStringList own = {"RecordID", "FiscalYear", "OrganizationID", "DepartmentID", "GroupID", "PreviousID",
                             "DateEntered", "EnteredBy", "ModifiedBy", "ModifiedDate",
                             "AttendanceApprovedBy_Main", "AttendanceApprovedBy_Backup"};
    auto source = setupDb.OpenRecordset("SELECT * FROM Employees WHERE RecordID = ?", {id["clerk"]});
    auto copy = setupDb.OpenRecordset("SELECT * FROM Employees WHERE FiscalYear = ? AND PreviousID = ?", {y, id["clerk"]});
    ASSERT_FALSE(copy.isEOF());
    int compared = 0;
    for (const schema::Column& c : schema::findMainTable("Employees")->columns) {
        if (own.contains(c.name)) continue;
        EXPECT_EQ(copy.Fields(c.name).Value(), source.Fields(c.name).Value()) << c.name.toStdString();
        ++compared;
    }
    // Guards against a pass in which the loop compared next to nothing.
    EXPECT_GT(compared, 80);
    // Checked against the text itself, since two empty passwords would be equal as well.
    EXPECT_EQ(copy.Fields("Password").toString(), "hash-of-secret");
}

TEST_P(CreationRunTest, OnlyEightSystemCategoriesAreCopiedAndTheRunCompletes) {
    // Marked like the eight system categories and inserted after them. The run takes eight and
    // leaves this one out without failing, so copyOf() gives 0 for it.
    const qint32 ninth = qint32(insert("Categories", {{"FiscalYear", id["year"]}, {"CategoryEnglishName", "Ninth"},
                                                      {"SystemName", "Ninth"}, {"CanBeRemoved", 0}}));
    const qint16 y = createEverything(keepEverything());
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Categories WHERE FiscalYear = ? AND CanBeRemoved = 0", {y}).toInt(), 8);
    EXPECT_EQ(copyOf("Categories", ninth, y), 0);
}

// The approver remapping, one row per case; X is left behind.
TEST_P(CreationRunTest, ApproversPointToTheNewYearsCopies) {
    const qint32 year = id["year"], north = id["north"];
    // Employees of north without department or group, so apart from the name only the approvers
    // vary between them.
    auto person = [&](const char* name, qint32 main, qint32 backup) {
        return qint32(insert("Employees", {{"FiscalYear", year}, {"OrganizationID", north}, {"FamilyName", name},
                                           {"AttendanceApprovedBy_Main", main},
                                           {"AttendanceApprovedBy_Backup", backup}}));
    };
    const qint32 m = person("M", 0, 0), b = person("B", 0, 0), x = person("X", 0, 0);
    struct Case {
        const char* name;
        qint32 main, backup;
        const char* wantMain;  // "M", "B" or "0"
        const char* wantBackup;
    };
    // A kept main approver stays main. If the main one is left behind, a kept backup moves up and
    // the backup becomes 0: (x, b) gives (B, 0). Where there was no main approver nothing moves,
    // so (0, b) gives (0, B). An approver who is not kept becomes 0, and no id of the old year
    // stays in a copy.
    const Case cases[] = {
        {"both kept", m, b, "M", "B"},      {"backup left behind", m, x, "M", "0"},
        {"no backup", m, 0, "M", "0"},      {"main left behind", x, b, "B", "0"},
        {"neither kept", x, x, "0", "0"},   {"backup without main", 0, b, "0", "B"},
        {"main left, no backup", x, 0, "0", "0"},
    };
    auto order = keepEverything();
    order.organizations = {north};
    order.departments = {id["audit"], id["sales"]};
    order.groups = {id["east"]};
    order.employees = {m, b};
    std::vector<qint32> employees;
    // emplace_back returns the id it has just stored, so the same id goes into the order and into
    // employees, where employees[i] belongs to cases[i].
    for (const Case& c : cases) order.employees.push_back(employees.emplace_back(person(c.name, c.main, c.backup)));
    // Inserted but not ordered: this employee gets no copy, and his own row must still name the
    // old M after the run.
    const qint32 notKept = person("not kept", m, b);
    // The work rows belong to the fixture's employees, none of whom is in this order.
    order.entitlements.clear();
    order.expectedOrganizations = 1;
    order.expectedDepartments = 2;
    order.expectedGroups = 1;
    order.expectedEmployees = qint32(order.employees.size());
    const qint16 y = createEverything(order);

    // Turns the letter of a case into the id of that person's copy; 0 stands for no approver.
    const auto want = [&](const char* who) -> qint32 {
        return QLatin1String(who) == "M" ? copyOf("Employees", m, y) : QLatin1String(who) == "B" ? copyOf("Employees", b, y) : 0;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto rs = setupDb.OpenRecordset("SELECT AttendanceApprovedBy_Main, AttendanceApprovedBy_Backup FROM Employees "
                                        "WHERE FiscalYear = ? AND PreviousID = ?",
                                        {y, employees[i]});
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.Fields("AttendanceApprovedBy_Main").toInt(), want(cases[i].wantMain));
        EXPECT_EQ(rs.Fields("AttendanceApprovedBy_Backup").toInt(), want(cases[i].wantBackup));
    }
    EXPECT_EQ(copyOf("Employees", notKept, y), 0);
    EXPECT_EQ(onMain("SELECT AttendanceApprovedBy_Main FROM Employees WHERE RecordID = ?", {notKept}).toInt(), m);
}

// An employee whose organisation is left behind is carried over without
// one (0), his department and group too, and the run goes on: he stays in
// the new year for someone to place.
TEST_P(CreationRunTest, AnEmployeeWhoseOrganisationIsLeftBehindIsCopiedWithoutOne) {
    auto order = keepEverything();
    // South, depot and west are dropped and the expected numbers lowered to match, but the porter,
    // who belonged to all three, stays in order.employees.
    order.organizations = {id["north"]};
    order.departments = {id["audit"], id["sales"]};
    order.groups = {id["east"]};
    order.expectedOrganizations = 1;
    order.expectedDepartments = 2;
    order.expectedGroups = 1;
    const qint16 y = createEverything(order);
    EXPECT_EQ(messageTitles().last(), "OPERATION COMPLETED:");
    auto rs = setupDb.OpenRecordset("SELECT OrganizationID, DepartmentID, GroupID FROM Employees "
                                    "WHERE FiscalYear = ? AND PreviousID = ?",
                                    {y, id["porter"]});
    ASSERT_FALSE(rs.isEOF());
    // 0 and not the old ids, which would point to rows of the year 2026.
    EXPECT_EQ(rs.Fields("OrganizationID").toInt(), 0);
    EXPECT_EQ(rs.Fields("DepartmentID").toInt(), 0);
    EXPECT_EQ(rs.Fields("GroupID").toInt(), 0);
    EXPECT_NE(copyOf("Employees", id["clerk"], y), 0);
}

TALLYRA_ON_BOTH_ENGINES(CreationRunTest);

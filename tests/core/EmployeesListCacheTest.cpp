// The employee list cache: markings, the rebuild's rows, failures that keep
// the old list, and markings that a rebuild must not lose.
#include "support/EngineTest.h"
#include "support/MainRows.h"

#include "core/EmployeesListCache.h"
#include "core/modCommon.h"

#include <thread>

using namespace employeeslist;

namespace {

// Exercises the cached list against a main database: tests insert employees, mark a fiscal year by
// setting its ReloadEmployeesList to 1, call ReloadEmployeesList and read Employees_List back. A
// rebuild replaces the rows of one year and clears that year's mark, so rows and flag are checked
// together. The step hook lets a test act in the middle of a rebuild, either to fail it or to let
// another connection mark the year. The second year exists to show that work on the first does not
// spill over.
class EmployeesListCacheTest : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts below would run on a session that was not set up.
        if (IsSkipped()) return;
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2026"}}));
        // This year starts out marked: a rebuild or a marking that ignored the year would show up
        // in its flag.
        other = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2027"}, {"ReloadEmployeesList", 1}}));
        organization = insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Acme"},
                                                       {"OrganizationFrenchName", "Acmé"}, {"Active", 1}});
    }
    void TearDown() override {
        // The hook outlives the test body, and one of them captures locals by reference, so it
        // must go before anything else can run a rebuild.
        setStepHook({});
        MainSessionTest::TearDown();
    }

    qint64 employee(const QString& family, std::map<QString, QVariant> more = {}) {
        // emplace keeps an OrganizationID given by the caller, which the missing organisation case
        // relies on; the two assignments below overwrite whatever the caller passed.
        more.emplace("OrganizationID", organization);
        more["FiscalYear"] = year;
        more["FamilyName"] = family;
        return insertRow(db, "Employees", more);
    }
    int flag(qint16 y) {
        return db.Scalar("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {y}).toInt();
    }
    int rows(qint16 y) { return db.Scalar("SELECT COUNT(*) FROM Employees_List WHERE FiscalYear = ?", {y}).toInt(); }
    QVariant listed(qint64 id, const QString& column) {
        return db.Scalar("SELECT " + column + " FROM Employees_List WHERE EmplID = ?", {id});
    }

    qint16 year = 0, other = 0;
    qint64 organization = 0;
};

TEST_P(EmployeesListCacheTest, ReadersRebuildOnlyAtExactlyOneAndOnceForManyMarkings) {
    EmployeesListToBeReloaded(db, year);
    EXPECT_EQ(flag(year), 1);
    // Only the value 1 means stale; 2 and -1 do not. The list ends with 1, so the flag has to be
    // set back to 0 before the repeated markings can prove anything.
    for (int value : {0, 2, -1, 1}) {
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = ? WHERE RecordID = ?", {value, year});
        EXPECT_EQ(IsStale(db, year), value == 1) << value;
    }
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0 WHERE RecordID = ?", {year});
    // Three markings leave the flag at 1, not 3, so a single rebuild clears it and the next call
    // finds nothing to do.
    for (int i = 0; i < 3; ++i) EmployeesListToBeReloaded(db, year);
    EXPECT_EQ(flag(other), 1);  // untouched by this year's markings
    EXPECT_TRUE(ReloadEmployeesList(db, year).rebuilt);
    EXPECT_FALSE(IsStale(db, year));
    EXPECT_FALSE(ReloadEmployeesList(db, year).rebuilt);
    EmployeesListToBeReloaded(db, 999);  // no such year: nothing written
    // The one marked year is the second one from SetUp; the first was cleared by its rebuild.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM FiscalYears WHERE ReloadEmployeesList = 1").toInt(), 1);
}

TEST_P(EmployeesListCacheTest, TheRebuildListsTheYearsActiveEmployeesWithTheirUnitsNames) {
    const qint64 department = insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", organization},
                                                            {"DepartmentEnglishName", "Sales"},
                                                            {"DepartmentFrenchName", "Ventes"}, {"Active", 1}});
    const qint64 closed = insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", organization},
                                                        {"DepartmentEnglishName", "Old"},
                                                        {"DepartmentFrenchName", "Ancien"}, {"Active", 0}});
    const qint64 group = insertRow(db, "Groups", {{"FiscalYear", year}, {"DepartmentID", department},
                                                  {"GroupEnglishName", "Team"}, {"GroupFrenchName", "Équipe"}});
    insertRow(db, "Employees_List", {{"FiscalYear", other}, {"EmplID", 777}, {"FamilyName", "Kept"}});
    // Row 888 must vanish with the rebuild, while row 777 of the other year must stay. The row
    // counts further down check both.
    insertRow(db, "Employees_List", {{"FiscalYear", year}, {"EmplID", 888}, {"FamilyName", "Stale"}});

    struct Case {
        const char* kind;
        std::map<QString, QVariant> values;
        bool listed;
        QStringList names;  // department English/French, group English/French
    };
    // Order matters: ids[i] belongs to cases[i], and the rate check below picks index 3. A missing
    // organisation or a deactivation date keeps an employee off the list, whereas a missing or
    // inactive department and a group without a row do not.
    const std::vector<Case> cases = {
        {"no department", {}, true, {"", "", "", ""}},
        {"deactivated department", {{"DepartmentID", closed}}, true, {"Old", "Ancien", "", ""}},
        {"group with no row", {{"DepartmentID", department}, {"GroupID", 9999}}, true, {"Sales", "Ventes", "", ""}},
        {"group and rate", {{"DepartmentID", department}, {"GroupID", group}, {"HourlyRate", 23.45}}, true,
         {"Sales", "Ventes", "Team", "Équipe"}},
        {"missing organisation", {{"OrganizationID", 999}}, false, {}},
        {"deactivated employee", {{"DeactivatedDate", 46000}}, false, {}},
    };
    std::vector<qint64> ids;
    for (const Case& c : cases) ids.push_back(employee(c.kind, c.values));
    EmployeesListToBeReloaded(db, year);

    const RebuildResult result = ReloadEmployeesList(db, year);
    EXPECT_TRUE(result.rebuilt);
    // count covers the six employees of the year, listed only the four that got a row.
    EXPECT_EQ(result.count, 6);
    EXPECT_EQ(result.listed, 4);
    EXPECT_EQ(rows(year), 4);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Employees_List WHERE EmplID = ?", {ids[i]}).toInt(),
                  c.listed ? 1 : 0);
        if (!c.listed) continue;
        EXPECT_EQ(listed(ids[i], "OrgFrenchName").toString(), "Acmé");
        const QStringList names = {listed(ids[i], "DeptEnglishName").toString(),
                                   listed(ids[i], "DeptFrenchName").toString(),
                                   listed(ids[i], "GroupEnglishName").toString(),
                                   listed(ids[i], "GroupFrenchName").toString()};
        EXPECT_EQ(names, c.names);
        const auto value = c.values.find("GroupID");
        // The group number is copied even when no group has it: 9999 stays 9999 with empty names,
        // and no group gives 0.
        EXPECT_EQ(listed(ids[i], "GroupID").toLongLong(), value == c.values.end() ? 0 : value->second.toLongLong());
    }
    // The rate passes through single precision, so the value read back is the widened float of
    // 23.45 and not the double 23.45.
    EXPECT_EQ(listed(ids[3], "HourlyRate").toDouble(), double(float(23.45)));
    EXPECT_EQ(rows(other), 1);
    EXPECT_EQ(flag(other), 1);
    EXPECT_EQ(flag(year), 0);
}

TEST_P(EmployeesListCacheTest, AFailedReadKeepsTheOldRowsAndTheFlag) {
    insertRow(db, "Employees_List", {{"FiscalYear", year}, {"EmplID", 888}, {"FamilyName", "Old"}});
    employee("New");
    EmployeesListToBeReloaded(db, year);
    // Throws at the step that reads the employees, so the rebuild breaks off before it can finish
    // its new rows.
    setStepHook([](const QString& step) {
        if (step == "Employees") throw dao::DaoError(3078, "The table could not be read.");
    });
    try {
        ReloadEmployeesList(db, year);
        // FAIL returns from the test at once, so a rebuild that wrongly succeeds is not hidden by
        // the checks below.
        FAIL() << "the rebuild reported success";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3078);
    }
    EXPECT_EQ(db.Scalar("SELECT FamilyName FROM Employees_List WHERE FiscalYear = ?", {year}).toString(), "Old");
    // The mark has to survive along with the old row; otherwise the next reader would take the
    // outdated list for current.
    EXPECT_EQ(flag(year), 1);
}

TEST_P(EmployeesListCacheTest, AMarkingFromAnotherWorkstationDuringARebuildSurvivesIt) {
    employee("One");
    EmployeesListToBeReloaded(db, year);
    // Joined on every way out of the test, a failure too.
    std::jthread elsewhere;
    setStepHook([&](const QString& step) {
        if (step != "Employees") return;
        // The other workstation's operation commits its marking while this
        // rebuild runs; it waits for the rebuild's commit.
        elsewhere = std::jthread([this] {
            // An exception that left the thread function would end the whole test program, so it
            // is turned into a test failure here.
            try {
                // A workspace and connection of its own make this a separate transaction, as on
                // another machine.
                auto second = dao::DBEngine::CreateWorkspace();
                dao::Database db2 = openMain(second);
                dao::Transaction t(db2);
                EmployeesListToBeReloaded(db2, year);
                t.Commit();
                second.Close();
            } catch (const dao::DaoError& e) {
                ADD_FAILURE() << "the other workstation's marking failed: " << e.text().toStdString();
            }
        });
        // Gives the other thread time to reach its update while the rebuild is still open. Joining
        // here instead would hang: that thread waits for a commit which cannot come until this
        // hook returns.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    EXPECT_TRUE(ReloadEmployeesList(db, year).rebuilt);
    // The flag may be read only after the other transaction has committed. The marking lands after
    // the rebuild cleared the flag, so it reads 1 again.
    elsewhere.join();
    EXPECT_EQ(flag(year), 1);
    EXPECT_EQ(rows(year), 1);
    // The next reader rebuilds once more; two rebuilds write no duplicates.
    setStepHook({});
    EXPECT_TRUE(ReloadEmployeesList(db, year).rebuilt);
    EXPECT_EQ(rows(year), 1);
}

TEST_P(EmployeesListCacheTest, OnlyAHostWithTheRetryRuleRecoversFromAClosedWorkspace) {
    employee("One");
    EmployeesListToBeReloaded(db, year);
    ws.Close();
    // Keeps a handle on the closed workspace. The reconnect function below replaces db, and both
    // attempts must begin from the closed one.
    dao::Database closed = db;
    try {
        ReloadEmployeesList(closed, year);
        FAIL() << "a closed workspace passed without a retry";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3420);
    }
    int reconnections = 0;
    RebuildOptions retry;
    // Replaces the fixture's own session as well as returning the new database, so the checks
    // below and TearDown work on an open connection.
    retry.reconnect = [&] {
        ++reconnections;
        ws = dao::DBEngine::CreateWorkspace();
        db = openMain(ws);
        return db;
    };
    // The failed attempt left the year marked, so this call still has a rebuild to do; one
    // reconnection must be enough.
    EXPECT_TRUE(ReloadEmployeesList(closed, year, retry).rebuilt);
    EXPECT_EQ(reconnections, 1);
    EXPECT_EQ(rows(year), 1);
}

TEST(EmployeesListNotice, ReadsInBothLanguages) {
    EXPECT_EQ(RebuildNoticeText(true), "***  WAIT!  ***\r\n\r\nBuilding database for the report...");
    EXPECT_EQ(RebuildNoticeText(false),
              "***  VEUILLEZ PATIENTER!  ***\r\n\r\nAssemblage des données requises pour le rapport en cours...");
}

// The TEST_P cases run only through this line; the notice test above is a plain TEST and needs no
// database.
TALLYRA_ON_BOTH_ENGINES(EmployeesListCacheTest);

} // namespace

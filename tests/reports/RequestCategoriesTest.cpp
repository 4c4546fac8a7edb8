// The figures of the request-for-leave form's table, read for the chosen
// categories on both engines.
#include "core/modCommon.h"
#include "reports/PrintedCalendar.h"
#include "support/EngineTest.h"

namespace {

// The helpers write rows straight to the main database; a test calls connectProgram() only after
// its rows are in, then compares what ReadRequestCategories returns.
class RequestCategoriesTest : public MainDatabaseTest {
protected:
    // Both language columns get the same name, so the expected rows do not depend on the language
    // in force. The returned id ties the attendance and entitlement rows to the category.
    qint32 category(const char* name, int monitored) {
        return onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, RequiresMonitoring, "
                      "Active) VALUES (1, ?, ?, ?, 1)",
                      {QString::fromUtf8(name), QString::fromUtf8(name), monitored})
            .toInt();
    }
    // The defaults make an effective record; a non-zero submitted makes it pending and a non-zero
    // cancelled date makes it cancelled.
    void record(qint32 category, double hours, int submitted = 0, int cancelled = 0) {
        onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, TotalDuration, Submitted, CancelledDate) "
               "VALUES (1, ?, ?, ?, ?, ?)",
               {kEmployee, category, hours, submitted, cancelled});
    }
    static constexpr qint32 kEmployee = 7;
};

// Monitored categories give their entitlement; every category gives the
// time of its effective records only (pending and cancelled ones left out).
TEST_P(RequestCategoriesTest, EntitlementsAndTimeUsedOfTheChosenCategories) {
    const qint32 vacation = category("Vacation", 1), sick = category("Sick", 0), training = category("Training", 1);
    const qint32 other = category("Other", 1);
    onMain("INSERT INTO Entitlements (FiscalYear, EmployeeID, CategoryID, AnnualEntitlement, CarriedOver) "
           "VALUES (1, ?, ?, 80, 7.5)",
           {kEmployee, vacation});
    // Sick is not monitored, so these 40 hours must not show: its expected row has 0 for the
    // entitlement.
    onMain("INSERT INTO Entitlements (FiscalYear, EmployeeID, CategoryID, AnnualEntitlement, CarriedOver) "
           "VALUES (1, ?, ?, 40, 0)",
           {kEmployee, sick});
    record(vacation, 7.5);
    record(vacation, 15);
    record(vacation, 8, 1);      // pending request
    record(vacation, 4, 0, 45000);  // cancelled
    record(sick, 6);
    record(other, 3);  // not chosen
    connectProgram();
    const auto rows =
        printing::ReadRequestCategories(modCommon::gdbDatabase, kEmployee, {vacation, sick, training}, true);
    // The loop below indexes want by row, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 3u);
    // Rows come by name, not in the order of the ids passed. Vacation's time is 7.5 + 15 = 22.5;
    // with the pending 8 and the cancelled 4 it would be 34.5.
    struct Want {
        const char* name;
        float annual, carried, used;
    } want[] = {{"Sick", 0, 0, 6}, {"Training", 0, 0, 0}, {"Vacation", 80, 7.5f, 22.5f}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(rows[i].name, QString::fromUtf8(want[i].name));
        EXPECT_FLOAT_EQ(rows[i].annual, want[i].annual);
        EXPECT_FLOAT_EQ(rows[i].carriedOver, want[i].carried);
        EXPECT_FLOAT_EQ(rows[i].used, want[i].used);
    }
}

// A category may have several entitlement rows for the employee: the one
// entered first counts, whatever the others hold, and the time used is
// counted once; a chosen id of no category gives no line.
TEST_P(RequestCategoriesTest, TheFirstEntitlementRowCountsAndTimeIsCountedOnce) {
    const qint32 vacation = category("Vacation", 1), sick = category("Sick", 0), union_ = category("union", 1);
    // The order of the calls matters, because the first row entered for an employee and category
    // is the one expected.
    const auto entitle = [&](qint32 category, int employee, double annual, double carried) {
        onMain("INSERT INTO Entitlements (FiscalYear, EmployeeID, CategoryID, AnnualEntitlement, CarriedOver) "
               "VALUES (1, ?, ?, ?, ?)",
               {employee, category, annual, carried});
    };
    entitle(vacation, kEmployee + 1, 1, 1);  // another employee's
    entitle(vacation, kEmployee, 70, 3.25);
    entitle(vacation, kEmployee, 10, 0);
    entitle(union_, kEmployee, 12.5, 0);
    entitle(union_, kEmployee, 99, 99);
    entitle(sick, kEmployee, 40, 0);
    entitle(sick, kEmployee, 20, 0);
    // 7.5 + 0.25 = 7.75. Vacation has two entitlement rows for this employee, so a plain join
    // would count the time twice and give 15.5.
    record(vacation, 7.5);
    record(vacation, 0.25);
    record(union_, 2);
    record(sick, 1.5);
    connectProgram();
    const auto rows =
        printing::ReadRequestCategories(modCommon::gdbDatabase, kEmployee, {union_, 999, sick, vacation}, true);
    ASSERT_EQ(rows.size(), 3u);
    // The order ignores case: by character code the lower-case "union" would come after
    // "Vacation". Id 999 adds no row, so four ids give three.
    struct Want {
        const char* name;
        bool monitored;
        float annual, carried, used;
    } want[] = {{"Sick", false, 0, 0, 1.5f}, {"union", true, 12.5f, 0, 2}, {"Vacation", true, 70, 3.25f, 7.75f}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(rows[i].name, QString::fromUtf8(want[i].name));
        EXPECT_EQ(rows[i].monitored, want[i].monitored);
        EXPECT_FLOAT_EQ(rows[i].annual, want[i].annual);
        EXPECT_FLOAT_EQ(rows[i].carriedOver, want[i].carried);
        EXPECT_FLOAT_EQ(rows[i].used, want[i].used);
    }
    // An empty choice means no rows, not an unfiltered read of all categories.
    EXPECT_TRUE(printing::ReadRequestCategories(modCommon::gdbDatabase, kEmployee, {}, true).empty());
}

// Value-parameterized cases run only once their suite is instantiated.
TALLYRA_ON_BOTH_ENGINES(RequestCategoriesTest);

} // namespace

// The figures of the request-for-leave form's table, read for the chosen
// categories on both engines.
#include "core/modCommon.h"
#include "reports/PrintedCalendar.h"
#include "support/EngineTest.h"

namespace {

class RequestCategoriesTest : public MainDatabaseTest {
protected:
    qint32 category(const char* name, int monitored) {
        return onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, RequiresMonitoring, "
                      "Active) VALUES (1, ?, ?, ?, 1)",
                      {QString::fromUtf8(name), QString::fromUtf8(name), monitored})
            .toInt();
    }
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
    ASSERT_EQ(rows.size(), 3u);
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

TALLYRA_ON_BOTH_ENGINES(RequestCategoriesTest);

} // namespace

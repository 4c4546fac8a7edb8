// Another workstation changes the entitlements the wizard read while the
// administrator looks at them: FINISH writes no new year from a grid that
// no longer matches the records, and says which rows moved.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "db/DatabaseSchema.h"

#include <functional>

using fiscal::CreationOutcome;

class CreationSourcesTest : public CreationTest {};

namespace {

using SourcesChange = std::function<void(dao::Database other)>;

struct SourcesCase {
    const char* name;
    // What the other workstation does once the wizard has read its lists,
    // and how the case puts it back for the next one.
    SourcesChange change, undo;
    const char* named;  // the employee the refusal names
};

} // namespace

TEST_P(CreationSourcesTest, EntitlementsChangedElsewhereSinceTheGridWasReadWriteNoYear) {
    const qint32 vacation = systemCategories[0], sick = systemCategories[1];
    const qint32 clerk = id.at("clerk"), boss = id.at("boss"), deputy = id.at("deputy");
    const auto hoursOf = [vacation, clerk](double hours) {
        return [=](dao::Database other) {
            other.Execute("UPDATE Entitlements SET AnnualEntitlement = ? WHERE EmployeeID = ? AND CategoryID = ?",
                          {hours, clerk, vacation});
        };
    };
    const auto bossActive = [boss, vacation](qint32 deactivated, int active) {
        return [=](dao::Database other) {
            other.Execute("UPDATE Employees SET DeactivatedDate = ? WHERE RecordID = ?", {deactivated, boss});
            // His other row was inactive already.
            other.Execute("UPDATE Entitlements SET Active = ? WHERE EmployeeID = ? AND CategoryID = ?",
                          {active, boss, vacation});
        };
    };
    const auto carryOf = [sick, clerk](int carry) {
        return [=](dao::Database other) {
            other.Execute("UPDATE Entitlements SET MayBeCarriedOver = ? WHERE EmployeeID = ? AND CategoryID = ?",
                          {carry, clerk, sick});
        };
    };
    const qint32 year = id.at("year"), gone = id.at("gone");
    const SourcesCase cases[] = {
        {"hours changed", hoursOf(120), hoursOf(105), "Clerk, Ann"},
        {"employee deactivated with his entitlements", bossActive(day(2026, 7, 1), 0), bossActive(0, 1), "Boss, Ann"},
        {"carry-over changed", carryOf(1), carryOf(0), "Clerk, Ann"},
        {"entitlement added for a kept employee",
         [=](dao::Database other) {
             CreationTest::insertRow(other, "Entitlements",
                                     {{"FiscalYear", year}, {"EmployeeID", deputy}, {"CategoryID", sick},
                                      {"AnnualEntitlement", 10.0}, {"MayBeCarriedOver", 0}, {"Active", 1},
                                      {"EnteredBy", "MARY"}});
         },
         [=](dao::Database other) {
             // Given to an employee left behind: no row is removed at a workstation.
             other.Execute("UPDATE Entitlements SET EmployeeID = ? WHERE EmployeeID = ? AND CategoryID = ?",
                           {gone, deputy, sick});
         },
         "Deputy, Ann"},
    };
    fiscal::CreationOrder order = keepEverything();
    order.employees = {boss, clerk, deputy};
    order.entitlements = workRowsOf(order.employees);
    order.expectedEmployees = 3;
    // Taken as the wizard takes it when it reads the grid: each change
    // below is another connection's, so it is read again.
    order.entitlementsReadAt = modCommon::gdbDatabase.CurrentChangeMark();
    for (const SourcesCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(setupDb);
        prompter.messages.clear();
        EXPECT_EQ(create(order).outcome, CreationOutcome::Refused);
        EXPECT_EQ(rowsBeyondDisplayedYear(), 0) << "nothing of the new year written";
        EXPECT_EQ(sacStatus(), QString::fromLatin1(schema::kSacStatusAtRest));
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[1].title, "ACTION NOT AUTHORIZED!");
        EXPECT_TRUE(prompter.messages[1].text.contains(QString::fromLatin1(c.named)))
            << prompter.messages[1].text.toStdString();
        EXPECT_TRUE(prompter.messages[1].text.contains("Nothing was written"))
            << prompter.messages[1].text.toStdString();
        c.undo(setupDb);
    }
    // Rows the creation does not carry, and the employees' names, may
    // change freely: the porter is left behind.
    setupDb.Execute("UPDATE Entitlements SET AnnualEntitlement = 9 WHERE EmployeeID = ?", {id.at("porter")});
    setupDb.Execute("UPDATE Employees SET FirstName = 'Anna' WHERE RecordID = ?", {clerk});
    prompter.messages.clear();
    const auto done = create(order);
    ASSERT_EQ(done.outcome, CreationOutcome::Completed) << messageTitles().join(" / ").toStdString();
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Entitlements WHERE FiscalYear = ?", {done.newFiscalYear}).toInt(),
              int(order.entitlements.size()));
}

// In French, and the refusal names every row that moved, each once.
TEST_P(CreationSourcesTest, TheRefusalNamesEachMovedRowOnceInTheUsersLanguage) {
    modCommon::gblnEnglish = 0;
    fiscal::CreationOrder order = keepEverything();
    const qint32 vacation = systemCategories[0];
    setupDb.Execute("UPDATE Entitlements SET AnnualEntitlement = 99 WHERE CategoryID = ? AND EmployeeID IN (?, ?)",
                    {vacation, id.at("boss"), id.at("clerk")});
    EXPECT_EQ(create(order).outcome, CreationOutcome::Refused);
    ASSERT_EQ(prompter.messages.size(), 2u);
    const QString text = prompter.messages[1].text;
    EXPECT_EQ(prompter.messages[1].title, QString::fromUtf8("OPÉRATION REFUSÉE!"));
    EXPECT_EQ(text.count("Boss, Ann"), 1) << text.toStdString();
    EXPECT_EQ(text.count("Clerk, Ann"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Rien n'a été écrit"))) << text.toStdString();
    EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
    // The wizard opened again reads the rows as they stand: the creation goes through.
    prompter.messages.clear();
    EXPECT_EQ(create(keepEverything()).outcome, CreationOutcome::Completed);
}

TALLYRA_ON_BOTH_ENGINES(CreationSourcesTest);

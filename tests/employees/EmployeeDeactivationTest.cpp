// Taking an employee out of service: his row and his next-year copy
// stamped alike, his entitlements of the displayed year inactive, both
// years' lists stale, all or nothing.
#include "EmployeeYearFixture.h"

#include "employees/EmployeeDeactivation.h"

using namespace employees;

namespace {

// Each test sets up an employee, sometimes with a copy in the next year and entitlements, calls
// DeactivateEmployee and reads the rows back. The readers return whole stamps as text lists, so
// one EXPECT_EQ compares all the columns and prints both sides when it fails. The step hook
// outlives a single test, which is why TearDown clears it.
class EmployeeDeactivationTest : public EmployeeYearFixture {
protected:
    void SetUp() override {
        EmployeeYearFixture::SetUp();
        // A skip raised in the base SetUp does not return from this one; without the check the
        // login would run on a fixture that was not set up.
        if (IsSkipped()) return;
        logIn(other, field, 0, "G", "G");  // whose rights every deactivation asks again
    }
    void TearDown() override {
        // Cleared here as well as in the test, because a test that ends early would leave a hook
        // holding references to its dead locals.
        setDeactivationStepHook({});
        EmployeeYearFixture::TearDown();
    }
    // EARLIER and 1 mark an untouched row: BOSS and today's number in their place show that the
    // deactivation wrote to it.
    qint64 entitlement(qint64 emp, qint16 fy, int active) {
        return insertRow(db, "Entitlements", {{"FiscalYear", fy}, {"EmployeeID", emp}, {"CategoryID", 1},
                                              {"Active", active}, {"ModifiedBy", "EARLIER"}, {"ModifiedDate", 1}});
    }
    QStringList stamp(qint64 emp) {
        dao::Recordset r = db.OpenRecordset(
            "SELECT DeactivatedDate, DeactivatedBy, ReasonForDeactivation FROM Employees WHERE RecordID = ?", {emp});
        return {r.Fields("DeactivatedDate").toString(), r.Fields("DeactivatedBy").toString(),
                r.Fields("ReasonForDeactivation").toString()};
    }
    QStringList entitlementRow(qint64 id) {
        dao::Recordset r = db.OpenRecordset("SELECT Active, ModifiedBy, ModifiedDate FROM Entitlements WHERE RecordID = ?", {id});
        return {r.Fields("Active").toString(), r.Fields("ModifiedBy").toString(), r.Fields("ModifiedDate").toString()};
    }
    int flag(qint16 fy) {
        return value("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {fy}).toInt();
    }
    Deactivation of(qint64 emp, const QString& reason) {
        return {qint32(emp), year, today, "BOSS", reason};
    }
};

TEST_P(EmployeeDeactivationTest, HisRowAndHisNextYearCopyAreStampedAndOnlyThisYearsEntitlementsGoInactive) {
    const qint64 ann = employee("Doe", "Ann", acme, sales, north, {{"DeactivatedBy", " "}, {"ReasonForDeactivation", " "}});
    const qint64 copy = employee("Doe", "Ann", acme, sales, north, {{"FiscalYear", nextYear}, {"PreviousID", ann}});
    const qint64 active = entitlement(ann, year, 1);
    // Inactive from the start, to show that the update also takes the year's entitlements that are
    // already off.
    const qint64 inactive = entitlement(ann, year, 0);
    const qint64 nextYears = entitlement(copy, nextYear, 1);
    // Both flags start at 0, so a 1 afterwards comes from the call under test and not from the
    // setup.
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0");

    EXPECT_EQ(DeactivateEmployee(db, of(ann, "l'employé est parti")), DeactivationOutcome::Deactivated);

    // The apostrophe of the reason reaches the column as a backquote; date and name are stored as
    // given.
    const QStringList stamped{QString::number(today), "BOSS", "l`employé est parti"};
    EXPECT_EQ(stamp(ann), stamped);
    EXPECT_EQ(stamp(copy), stamped);
    const QStringList off{"0", "BOSS", QString::number(today)};
    EXPECT_EQ(entitlementRow(active), off);
    EXPECT_EQ(entitlementRow(inactive), off);  // stamped again
    EXPECT_EQ(entitlementRow(nextYears), (QStringList{"1", "EARLIER", "1"}));
    EXPECT_EQ(flag(year), 1);
    EXPECT_EQ(flag(nextYear), 1);
}

TEST_P(EmployeeDeactivationTest, ANextYearCopyAlreadyDeactivatedKeepsItsOwnStampAndItsYearsList) {
    const qint64 ann = employee("Doe", "Ann", acme, sales, north);
    const qint64 copy = employee("Doe", "Ann", acme, sales, north,
                                 {{"FiscalYear", nextYear}, {"PreviousID", ann}, {"DeactivatedDate", today - 5},
                                  {"DeactivatedBy", "EARLIER"}, {"ReasonForDeactivation", "Retired"}});
    const qint64 bob = employee("Roe", "Bob", acme, sales, north);  // no copy, no entitlement
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0");

    DeactivateEmployee(db, of(ann, "Left"));
    // Bob has no copy and no entitlement to update, which is no error, and a reason of three
    // blanks is stored untrimmed.
    DeactivateEmployee(db, of(bob, "   "));

    EXPECT_EQ(stamp(copy), (QStringList{QString::number(today - 5), "EARLIER", "Retired"}));
    EXPECT_EQ(stamp(bob), (QStringList{QString::number(today), "BOSS", "   "}));
    EXPECT_EQ(flag(year), 1);
    // Neither call stamped a row of the next year, Ann's copy being out of service already and Bob
    // having none, so that year's list is not marked for reloading.
    EXPECT_EQ(flag(nextYear), 0);
}

TEST_P(EmployeeDeactivationTest, AnEmployeeDeactivatedElsewhereMeanwhileKeepsHisStamp) {
    const qint64 ann = employee("Doe", "Ann", acme, sales, north,
                                {{"DeactivatedDate", today - 1}, {"DeactivatedBy", "OTHER"}, {"ReasonForDeactivation", "Moved"}});
    const qint64 row = entitlement(ann, year, 1);
    // A row that already carries a deactivation date gives an outcome, not an exception, and his
    // entitlements stay active.
    EXPECT_EQ(DeactivateEmployee(db, of(ann, "Left")), DeactivationOutcome::AlreadyInactive);
    EXPECT_EQ(stamp(ann), (QStringList{QString::number(today - 1), "OTHER", "Moved"}));
    EXPECT_EQ(entitlementRow(row), (QStringList{"1", "EARLIER", "1"}));
}

TEST_P(EmployeeDeactivationTest, AFailureAtAnyStepLeavesEveryRowAsItWas) {
    // Each word names a step the hook is told of and doubles as the first name, so every round
    // works on new employees.
    for (const char* failing : {"Employee", "NextYear", "Entitlements", "Stale"}) {
        SCOPED_TRACE(failing);
        const qint64 ann = employee("Doe", failing, acme, sales, north);
        const qint64 copy = employee("Doe", failing, acme, sales, north, {{"FiscalYear", nextYear}, {"PreviousID", ann}});
        const qint64 row = entitlement(ann, year, 1);
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0");
        setDeactivationStepHook([&](const QString& step) {
            if (step == QLatin1String(failing)) throw dao::DaoError(3260, "Locked by another user");
        });
        // The hook's error must come out of DeactivateEmployee itself, after whatever the earlier
        // steps wrote has been rolled back.
        EXPECT_THROW(DeactivateEmployee(db, of(ann, "Left")), dao::DaoError);
        setDeactivationStepHook({});
        // Element 0 of the stamp is DeactivatedDate, where 0 means still in service.
        for (qint64 e : {ann, copy}) EXPECT_EQ(stamp(e)[0], "0");
        EXPECT_EQ(entitlementRow(row), (QStringList{"1", "EARLIER", "1"}));
        EXPECT_EQ(flag(year), 0);
        EXPECT_EQ(flag(nextYear), 0);
    }
}

TALLYRA_ON_BOTH_ENGINES(EmployeeDeactivationTest);

} // namespace

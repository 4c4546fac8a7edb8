// Moving an employee: his row, his records after today, the entitlements
// that follow the new department's links, the history copy and the stale
// mark, all or nothing.
#include "EmployeeYearFixture.h"

#include "core/History.h"
#include "employees/EmployeeTransfer.h"

namespace {

// Moves employees between units in a test database and reads the tables back afterwards. SetUp
// adds categories and their department links to the year of the base fixture; the helpers insert
// the rows a move may touch, moveOf() reads where the employee is now, and TransferEmployee does
// the work. Bystander rows, such as yesterday's record or his copy in the next year, show where a
// move has to stop. The step hook is not part of the fixture object, so it has to be cleared after
// use.
class EmployeeTransferTest : public EmployeeYearFixture {
protected:
    void SetUp() override {
        EmployeeYearFixture::SetUp();
        // A skip inside the base's SetUp returns from that function alone; without this line the
        // inserts below would run all the same.
        if (IsSkipped()) return;
        training = category("Training", 1);
        courses = category("Courses", 1);
        vacation = category("Vacation", 0);
        elsewhere = category("Elsewhere", 1);
        // A move into payroll copies IsUsed of the link to Active, but for removable categories
        // alone: training goes from 1 to 0 and courses from 0 to 1, vacation keeps 1 because it
        // cannot be removed, and elsewhere keeps 1 because payroll has no link to it.
        link(training, payroll, 0);
        link(courses, payroll, 1);
        link(vacation, payroll, 0);
        link(elsewhere, sales, 0);
        logIn(other, field, 0, "G", "G");  // whose rights every move asks again
    }
    void TearDown() override {
        // A hook outlives the test that set it and may hold references to its locals, so it is
        // dropped here even when a test ended early.
        transfer::setStepHook({});
        EmployeeYearFixture::TearDown();
    }

    qint64 category(const QString& name, int removable) {
        return insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", name},
                                            {"CanBeRemoved", removable}, {"Active", 1}});
    }
    void link(qint64 cat, qint64 dept, int isUsed) {
        insertRow(db, "CategoriesDepartments",
                  {{"FiscalYear", year}, {"CategoryID", cat}, {"DepartmentID", dept}, {"IsUsed", isUsed}});
    }
    qint64 entitlement(qint64 emp, qint64 cat, int active) {
        // The fixed ModifiedBy lets a test see whether a move stamped the row.
        return insertRow(db, "Entitlements", {{"FiscalYear", year}, {"EmployeeID", emp}, {"CategoryID", cat},
                                              {"Active", active}, {"ModifiedBy", "EARLIER"}});
    }
    // The units and the day overwrite whatever the caller put in more; CancelledDate is just a
    // default, since emplace leaves a key that is already there.
    qint64 record(qint64 emp, qint32 day, std::map<QString, QVariant> more = {}) {
        more["FiscalYear"] = year;
        more["EmployeeID"] = emp;
        more["RecordDate"] = day;
        more["OrganizationID"] = acme;
        more["DepartmentID"] = sales;
        more["GroupID"] = north;
        more.emplace("CancelledDate", 0);
        return insertRow(db, "Attendance", more);
    }
    transfer::Location unitsOf(const QString& table, qint64 id) {
        dao::Recordset r = db.OpenRecordset(
            QStringLiteral("SELECT OrganizationID, DepartmentID, GroupID FROM %1 WHERE RecordID = ?").arg(table), {id});
        transfer::Location l{qint16(r.Fields("OrganizationID").toInt()), r.Fields("DepartmentID").toInt(), r.Fields("GroupID").toInt()};
        r.Close();
        return l;
    }
    int active(qint64 entitlementId) {
        return value("SELECT Active FROM Entitlements WHERE RecordID = ?", {entitlementId}).toInt();
    }
    transfer::Move moveOf(qint64 emp, transfer::Location to) {
        transfer::Move m;
        m.employee = qint32(emp);
        // Read at the time of the call: a Move built before another write keeps the old units,
        // which the test of a row changed elsewhere relies on.
        m.from = unitsOf("Employees", emp);
        m.to = to;
        m.fiscalYear = year;
        m.today = today;
        m.user = "MOVER";
        return m;
    }

    qint64 training = 0, courses = 0, vacation = 0, elsewhere = 0;
};

TEST_P(EmployeeTransferTest, AMoveRewritesHisRowHisLaterRecordsAndTheLinkedEntitlements) {
    struct Case {
        const char* name;
        transfer::Location to;
        // Active of training, courses, vacation, elsewhere afterwards
        // (before: 1, 0, 1, 1).
        std::array<int, 4> entitlements;
    };
    const transfer::Location sameGroup{qint16(acme), qint32(sales), qint32(north)};
    // In the first case elsewhere stays 1 although its link to sales says 0: entitlements are left
    // alone while the department stays the same. An organisation alone brings no department and so
    // no links. Even the unit he is in counts as a move, with the stamp and the stale mark.
    const std::vector<Case> cases = {
        {"another group of his department", {qint16(acme), qint32(sales), qint32(south)}, {1, 0, 1, 1}},
        {"another department: removable linked rows take IsUsed", {qint16(acme), qint32(payroll), qint32(clerks)}, {0, 1, 1, 1}},
        {"an organisation alone", {qint16(other), 0, 0}, {1, 0, 1, 1}},
        {"the unit he is in", sameGroup, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 ann = employee("Doe", c.name, acme, sales, north, {{"ModifiedBy", "EARLIER"}});
        // His row of the next year, tied to him by PreviousID; it keeps its units, and that year
        // is not marked stale.
        const qint64 copy = employee("Doe", c.name, acme, sales, north, {{"FiscalYear", nextYear}, {"PreviousID", ann}});
        const std::array<qint64, 4> rows = {entitlement(ann, training, 1), entitlement(ann, courses, 0),
                                            entitlement(ann, vacation, 1), entitlement(ann, elsewhere, 1)};
        // The border runs between today and tomorrow: records of today and before keep the old
        // units. Of the later ones the cancelled one stays as well, while the pending request
        // follows him.
        const qint64 yesterday = record(ann, today - 1);
        const qint64 ofToday = record(ann, today);
        const qint64 tomorrow = record(ann, today + 1);
        const qint64 cancelled = record(ann, today + 2, {{"CancelledDate", today - 3}});
        const qint64 pending = record(ann, today + 5, {{"Submitted", 1}, {"RequestStatus", 0}});
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0");

        EXPECT_EQ(transfer::TransferEmployee(db, moveOf(ann, c.to)), transfer::Outcome::Moved);

        EXPECT_EQ(unitsOf("Employees", ann), c.to);
        EXPECT_EQ(value("SELECT ModifiedBy FROM Employees WHERE RecordID = ?", {ann}).toString(), "MOVER");
        EXPECT_EQ(value("SELECT ModifiedDate FROM Employees WHERE RecordID = ?", {ann}).toInt(), today);
        for (qint64 r : {tomorrow, pending}) EXPECT_EQ(unitsOf("Attendance", r), c.to) << r;
        for (qint64 r : {yesterday, ofToday, cancelled}) EXPECT_EQ(unitsOf("Attendance", r), sameGroup) << r;
        EXPECT_EQ(unitsOf("Employees", copy), sameGroup);
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(active(rows[i]), c.entitlements[i]) << i;
        // Rows of the earlier cases are still there and are counted too; a switched Active leaves
        // ModifiedBy as it was.
        EXPECT_EQ(value("SELECT COUNT(*) FROM Entitlements WHERE ModifiedBy <> 'EARLIER'").toInt(), 0);
        EXPECT_EQ(value("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 1);
        EXPECT_EQ(value("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {nextYear}).toInt(), 0);
    }
}

TEST_P(EmployeeTransferTest, TheHistoryCopyHoldsTheUnitsHeLeavesWithoutHisLoginName) {
    const qint64 ann = employee("Doe", "Ann", acme, sales, north, {{"ModifiedBy", "EARLIER"}});
    transfer::TransferEmployee(db, moveOf(ann, {qint16(other), qint32(field), 0}));
    dao::Recordset copy = db.OpenRecordset("SELECT * FROM Employees_Modifications WHERE RecordID = ?", {ann});
    ASSERT_FALSE(copy.isEOF());
    EXPECT_EQ(copy.Fields("OrganizationID").toInt(), acme);
    EXPECT_EQ(copy.Fields("DepartmentID").toInt(), sales);
    EXPECT_EQ(copy.Fields("GroupID").toInt(), north);
    // EARLIER shows that the copy was taken before the row was stamped with MOVER.
    EXPECT_EQ(copy.Fields("ModifiedBy").toString(), "EARLIER");
    EXPECT_EQ(copy.Fields("Username").toString(), "");  // his row holds "DOE"
    copy.MoveNext();
    EXPECT_TRUE(copy.isEOF());
}

TEST_P(EmployeeTransferTest, EveryQualifyingEntitlementRowFollowsTheLinks) {
    // More rows than the old work arrays held.
    const qint64 ann = employee("Doe", "Ann", acme, sales, north);
    dao::Transaction t(db);
    for (int i = 0; i < 1005; ++i) entitlement(ann, training, 1);
    t.Commit();
    transfer::TransferEmployee(db, moveOf(ann, {qint16(acme), qint32(payroll), 0}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Entitlements WHERE EmployeeID = ? AND Active = 1", {ann}).toInt(), 0);
}

TEST_P(EmployeeTransferTest, AFailureAtAnyStepLeavesEveryRowAsItWas) {
    // The names the move hands to the hook at its steps; one it never reached would end in
    // ADD_FAILURE below.
    for (const char* failing : {"Snapshot", "Employee", "Attendance", "Entitlements", "Stale"}) {
        SCOPED_TRACE(failing);
        const qint64 ann = employee("Doe", failing, acme, sales, north);
        const qint64 row = entitlement(ann, training, 1);
        const qint64 later = record(ann, today + 1);
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0");
        transfer::setStepHook([&](const QString& step) {
            if (step == QLatin1String(failing)) throw dao::DaoError(3260, "Locked by another user");
        });
        try {
            // Completed, this move would change everything checked below: his units, the later
            // record, training from 1 to 0, the history and the stale mark.
            transfer::TransferEmployee(db, moveOf(ann, {qint16(acme), qint32(payroll), qint32(clerks)}));
            ADD_FAILURE() << "no error";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), 3260);
        }
        // Cleared in each pass, since the lambda refers to failing, which ends with the pass.
        transfer::setStepHook({});
        EXPECT_EQ(unitsOf("Employees", ann), (transfer::Location{qint16(acme), qint32(sales), qint32(north)}));
        EXPECT_EQ(unitsOf("Attendance", later), (transfer::Location{qint16(acme), qint32(sales), qint32(north)}));
        EXPECT_EQ(active(row), 1);
        EXPECT_EQ(value("SELECT COUNT(*) FROM Employees_Modifications WHERE RecordID = ?", {ann}).toInt(), 0);
        EXPECT_EQ(value("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 0);
    }
}

TEST_P(EmployeeTransferTest, ARowChangedElsewhereSinceHeWasChosenIsNotOverwritten) {
    const qint64 ann = employee("Doe", "Ann", acme, sales, north);
    const qint64 bob = employee("Roe", "Bob", acme, sales, north);
    // Both moves carry acme, sales, north as the units he leaves. Ann's row then says south; Bob's
    // units still match, so his refusal rests on DeactivatedDate alone. The refusal is an outcome,
    // not an exception, and leaves no history copy.
    const transfer::Move annMove = moveOf(ann, {qint16(other), 0, 0});
    const transfer::Move bobMove = moveOf(bob, {qint16(other), 0, 0});
    // Another workstation moves Ann and deactivates Bob meanwhile.
    db.Execute("UPDATE Employees SET GroupID = ? WHERE RecordID = ?", {south, ann});
    db.Execute("UPDATE Employees SET DeactivatedDate = ? WHERE RecordID = ?", {today, bob});
    EXPECT_EQ(transfer::TransferEmployee(db, annMove), transfer::Outcome::ChangedMeanwhile);
    EXPECT_EQ(transfer::TransferEmployee(db, bobMove), transfer::Outcome::ChangedMeanwhile);
    EXPECT_EQ(unitsOf("Employees", ann), (transfer::Location{qint16(acme), qint32(sales), qint32(south)}));
    EXPECT_EQ(unitsOf("Employees", bob), (transfer::Location{qint16(acme), qint32(sales), qint32(north)}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Employees_Modifications").toInt(), 0);
}

TALLYRA_ON_BOTH_ENGINES(EmployeeTransferTest);

} // namespace

// The employees an entitlement editor user may modify, an employee's rows,
// and the save of the changed rows.
#include "CategoryFixture.h"

#include "structure/EntitlementEditorData.h"

using namespace entitlements;

namespace {

// Checks who appears in the entitlement editor's employee list, which rows it reads and how it
// saves them. SetUp seeds two organisations, one department and five employees for the fixture's
// year, and the tests share their ids as members. listed() sets the session globals and then asks
// for the list, while storedStates() takes the snapshot that SaveEntitlements compares with the
// rows at save time. A snapshot therefore has to be taken before the change that a test wants
// noticed.
class EntitlementEditorDataTest : public CategoryFixture {
protected:
    void SetUp() override {
        CategoryFixture::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to return by
        // itself before it inserts anything.
        if (IsSkipped()) return;
        // The name is longer than 20 characters on purpose: the list test relies on it being cut.
        org = qint16(insert("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, "
                            "Active) VALUES (?, 'A very long organisation name', 'Org fr', 1)", {year}));
        other = qint16(insert("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, "
                              "OrganizationFrenchName, Active) VALUES (?, 'Beta', 'Beta', 1)", {year}));
        sales = addDepartment("Sales", 1, org);
        // Ann and Bob share the department but not the group (7 and 8), so a group right gives Ann
        // nobody but herself.
        ann = addEmployee("Ann", sales, 0, org, 7);
        bob = addEmployee("Bob", sales, 0, org, 8);
        cid = addEmployee("Cid", 0, 0, org);        // no department
        dee = addEmployee("Dee", sales, 45700, org); // deactivated
        // The only employee of the other organisation, so she shows up for the administrator
        // alone.
        eve = addEmployee("Eve", 0, 0, other);
        // Saves are made by a user who may modify everybody.
        modCommon::giGlobalLevelModify = 1;
        storeSession();
    }
    // The logged-in user: Ann, of the organisation, the department and
    // group 7, with the modify rights given.
    struct Profile {
        bool administrator = false;
        // The cases fill these by position, after administrator: {false, 0, 1, 0, 0, 1} is an
        // ordinary user with the organisation and self rights. Inserting or reordering a field
        // would silently change what the cases mean.
        int global = 0, organization = 0, department = 0, group = 0, self = 0;
    };
    // Writes each session value and right afresh from the profile, so one case leaves nothing
    // behind for the next. The administrator is given id, organisation, department and group 0,
    // which means the list cannot come from a match on Ann's own place.
    QStringList listed(const Profile& p) {
        using namespace modCommon;
        gsUserName = p.administrator ? QStringLiteral("ADMIN") : QStringLiteral("ANN");
        glUserID = p.administrator ? 0 : ann;
        giUserOrganization = p.administrator ? 0 : org;
        glUserDepartment = p.administrator ? 0 : sales;
        glUserGroup = p.administrator ? 0 : 7;
        giGlobalLevelModify = qint16(p.global);
        giOrganizationLevelModify = qint16(p.organization);
        giDepartmentLevelModify = qint16(p.department);
        giGroupLevelModify = qint16(p.group);
        giSelfLevelModify = qint16(p.self);
        storeSession();
        QStringList out;
        for (const auto& e : EditableEmployees(db)) out << e.text;
        return out;
    }
    // The employee's rows as the editor reads them, by id.
    std::map<qint32, StoredState> storedStates(qint32 employee) {
        std::map<qint32, StoredState> out;
        // The first true lets in rows of restricted categories, so that the snapshot leaves out no
        // active row because of a right. Inactive rows are not returned, so callers must check
        // that an id is there before using at().
        for (const auto& r : EmployeeEntitlements(db, employee, year, true, true)) out[r.recordId] = r.stored;
        return out;
    }
    qint16 org = 0, other = 0;
    qint32 sales = 0, ann = 0, bob = 0, cid = 0, dee = 0, eve = 0;
};

// The prefix of a line depends on how far the right reaches: the organisation for the
// administrator, the department for an organisation right, none for the narrower rights. The
// prefix is padded to 20 characters before " / ", so the entries line up and sort by it; Cid, who
// has no department, gets 20 blanks and comes before Sales. The self right is separate: without it
// Ann is missing even from a list whose scope covers her. Dee is deactivated and appears nowhere.
TEST_P(EntitlementEditorDataTest, TheListFollowsModifyRights) {
    const QString longOrg = QStringLiteral("A very long organisa");  // cut to 20 characters
    struct Case {
        const char* who;
        Profile user;
        QStringList expected;
    };
    // In the third case the organisation, department and group rights are all set and the widest
    // one decides, since Cid is listed although he is outside Ann's department. In the group case
    // only Ann is in group 7 and she lacks the self right, so the list is empty.
    const std::vector<Case> cases = {
        {"administrator", {true},
         {longOrg.leftJustified(20) + " / Ann, Al", longOrg.leftJustified(20) + " / Bob, Al",
          longOrg.leftJustified(20) + " / Cid, Al", "Beta                 / Eve, Al"}},
        {"organisation modify", {false, 0, 1, 0, 0, 1},
         {"                     / Cid, Al", "Sales                / Ann, Al", "Sales                / Bob, Al"}},
        {"organisation, not himself", {false, 0, 1, 1, 1, 0},
         {"                     / Cid, Al", "Sales                / Bob, Al"}},
        {"department modify", {false, 0, 0, 1, 0, 0}, {"Bob, Al"}},
        {"group modify, alone in his group", {false, 0, 0, 0, 1, 0}, {}},
        {"no modify right", {}, {}},
        {"himself only", {false, 0, 0, 0, 0, 1}, {"Ann, Al"}},
    };
    for (const Case& c : cases) EXPECT_EQ(listed(c.user), c.expected) << c.who;
}

// Ann has three rows: one ordinary, one in a restricted category and one inactive. The inactive
// one must be missing from both reads, and Bob's row must not leak in.
TEST_P(EntitlementEditorDataTest, RowsAreActiveOnesByNameWithHiddenOnlyForTheRight) {
    const qint32 vac = addCategory("Vacation");
    const qint32 audit = addCategory("Audit", {{"Restricted", 1}});
    const qint32 off = addCategory("Old");
    addEntitlement(vac, ann, 70, 1, -3.25f, 1);
    addEntitlement(audit, ann, 5);
    addEntitlement(off, ann, 5, 0);
    addEntitlement(vac, bob, 10);
    auto rows = EmployeeEntitlements(db, ann, year, false, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].category, "Vacation");
    EXPECT_FLOAT_EQ(rows[0].carriedOver, -3.25f);
    // With the right to hidden categories the restricted row joins the list. Audit was added after
    // Vacation but comes first, which shows the order is by name and not by id.
    rows = EmployeeEntitlements(db, ann, year, true, true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].category, "Audit");
}

TEST_P(EntitlementEditorDataTest, SaveCopiesEachRowFirstAndTouchesOnlyTheShownEmployeesRows) {
    const qint32 vac = addCategory("Vacation");
    const qint32 sick = addCategory("Sick");
    const qint32 first = addEntitlement(vac, ann, 70, 1, 0, 1);
    const qint32 second = addEntitlement(sick, ann, 10);
    const qint32 bobs = addEntitlement(vac, bob, 20);
    const auto shown = storedStates(ann);
    // Bob's row is slipped into Ann's save with an empty snapshot. It must be passed over, neither
    // written nor taken for a change made elsewhere, so two of the three rows count as written.
    const SaveResult saved = SaveEntitlements(
        db, ann, year,
        {{first, -2.5f, 7.33333f, 0, shown.at(first)}, {second, 1, 2, 1, shown.at(second)}, {bobs, 99, 99, 1, {}}},
        "CLERK", 46000);
    EXPECT_FALSE(saved.changedMeanwhile);
    EXPECT_EQ(saved.written, 2);
    EXPECT_FLOAT_EQ(value("SELECT CarriedOver FROM Entitlements WHERE RecordID = ?", {first}).toFloat(), -2.5f);
    EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {first}).toFloat(),
                    7.33333f);
    EXPECT_EQ(value("SELECT MayBeCarriedOver FROM Entitlements WHERE RecordID = ?", {first}).toInt(), 0);
    EXPECT_EQ(value("SELECT ModifiedBy FROM Entitlements WHERE RecordID = ?", {second}).toString(), "CLERK");
    // Each copy holds the row as it was before the save.
    EXPECT_DOUBLE_EQ(value("SELECT AnnualEntitlement FROM Entitlements_Modifications WHERE RecordID = ?", {first})
                         .toDouble(), 70.0);
    // The copy is made before the row is stamped, so it still has the empty ModifiedBy of the
    // fresh row, while CLERK stands in the live one.
    EXPECT_EQ(value("SELECT ModifiedBy FROM Entitlements_Modifications WHERE RecordID = ?", {first}).toString(), "");
    // A skipped row must not leave a copy either, or the history would show a change that never
    // happened.
    EXPECT_EQ(count("Entitlements_Modifications WHERE RecordID = ?", {bobs}), 0);
    EXPECT_DOUBLE_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {bobs}).toDouble(), 20.0);
}

// Two workstations show Ann's rows; the second saves first. The first
// one's save then writes nothing at all, whichever of its rows the other
// touched, and says so; once read again, its save goes through.
TEST_P(EntitlementEditorDataTest, ASaveOverRowsChangedOnAnotherWorkstationWritesNothing) {
    const qint32 vac = addCategory("Vacation");
    const qint32 sick = addCategory("Sick");
    const qint32 first = addEntitlement(vac, ann, 7, 1, 0, 1);
    const qint32 second = addEntitlement(sick, ann, 10);
    // A workspace of its own stands for the second workstation: its updates reach the database
    // without passing through db.
    auto otherWs = dao::DBEngine::CreateWorkspace();
    dao::Database elsewhere = openMain(otherWs);
    struct Case {
        const char* what;
        QString change;  // done elsewhere on `second`, after both read
        bool refused;
    };
    const std::vector<Case> cases = {
        {"nothing changed meanwhile", "", false},
        {"amount", "UPDATE Entitlements SET AnnualEntitlement = 12 WHERE RecordID = ?", true},
        {"carried over", "UPDATE Entitlements SET CarriedOver = -0.5 WHERE RecordID = ?", true},
        {"carry-over flag", "UPDATE Entitlements SET MayBeCarriedOver = 1 WHERE RecordID = ?", true},
        {"deactivated", "UPDATE Entitlements SET Active = 0 WHERE RecordID = ?", true},
        {"saved again with the same amounts",
         "UPDATE Entitlements SET ModifiedBy = 'BOSS', ModifiedDate = 46001 WHERE RecordID = ?", true},
    };
    for (const Case& c : cases) {
        // Each case starts from the same row, because the previous one may have changed,
        // deactivated or saved it. The stamp is reset too, so that the BOSS case differs from the
        // snapshot in nothing but ModifiedBy and ModifiedDate.
        db.Execute("UPDATE Entitlements SET AnnualEntitlement = 10, CarriedOver = 0, MayBeCarriedOver = 0, "
                   "Active = 1, ModifiedBy = '', ModifiedDate = 0 WHERE RecordID = ?", {second});
        // Stored as typed by another program, not as a single: read back, it
        // must still count as unchanged.
        db.Execute("UPDATE Entitlements SET AnnualEntitlement = 7.33333, ModifiedBy = '', ModifiedDate = 0 "
                   "WHERE RecordID = ?", {first});
        // Clears the copies left by the previous case's successful save; otherwise the count of 0
        // for a refusal would fail.
        db.Execute("DELETE FROM Entitlements_Modifications");
        // The snapshot has to lie between the reset above and the change below: taken later, it
        // would already hold the other workstation's values and nothing would be refused.
        const auto shown = storedStates(ann);
        if (!c.change.isEmpty()) elsewhere.Execute(c.change, {second});
        // Read after the other change, so for the amount case it is 12 and not 10. The refusal
        // must leave that value alone rather than bring back the old one.
        const QVariant secondBefore = value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {second});
        // The untouched row is given first and the changed one second, so a save that wrote row by
        // row without undoing would leave 8 in the first.
        const SaveResult saved = SaveEntitlements(
            db, ann, year, {{first, 1, 8, 1, shown.at(first)}, {second, 2, 3, 1, shown.at(second)}}, "CLERK", 46002);
        EXPECT_EQ(saved.changedMeanwhile, c.refused) << c.what;
        if (c.refused) {
            EXPECT_EQ(saved.written, 0) << c.what;
            // The row before the changed one is not written either.
            EXPECT_FLOAT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {first}).toFloat(),
                            7.33333f) << c.what;
            EXPECT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {second}), secondBefore)
                << c.what;
            EXPECT_EQ(count("Entitlements_Modifications"), 0) << c.what;
        } else {
            EXPECT_EQ(saved.written, 2) << c.what;
        }
        // Read afresh (while still active), the save goes through.
        const auto again = storedStates(ann);
        // In the deactivated case the fresh read no longer returns the row, so there is no
        // snapshot to save with and the retry is left out.
        if (again.count(second)) {
            EXPECT_EQ(SaveEntitlements(db, ann, year, {{second, 2, 3, 1, again.at(second)}}, "CLERK", 46002).written, 1)
                << c.what;
        }
    }
    otherWs.Close();
}

TALLYRA_ON_BOTH_ENGINES(EntitlementEditorDataTest);

} // namespace

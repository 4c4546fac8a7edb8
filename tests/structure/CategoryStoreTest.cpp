// Adding, modifying and deactivating categories, with their department
// links and entitlement rows, each as one transaction.
#include "CategoryFixture.h"

#include "structure/CategoryStore.h"

using namespace categories;

namespace {

// The staff cover the cases of the availability rule: seller in an active department, worker in
// another one that tests untick, floater in no department, and retired, who is deactivated. Three
// departments and three active employees explain the many expected counts of 3.
class CategoryStoreTest : public CategoryFixture {
protected:
    void SetUp() override {
        CategoryFixture::SetUp();
        if (IsSkipped()) return;
        sales = addDepartment("Sales");
        plant = addDepartment("Plant");
        // An inactive department still belongs to the year, so links to it are expected too.
        closed = addDepartment("Closed", 0);
        seller = addEmployee("Seller", sales);
        worker = addEmployee("Worker", plant);
        floater = addEmployee("Floater", 0);
        retired = addEmployee("Retired", sales, 45700);
    }
    // The same name and day on each call, so two writes signed with by() cannot be told apart by
    // who and when.
    Author by() const { return {year, QStringLiteral("CLERK"), 46000}; }
    // The spaces around the English name are deliberate: the add test expects "Training" back, so
    // the store has to trim. No department is unticked and no colour is set unless the test does
    // so.
    CategoryInput standard(float hours, int isPublic = 1) {
        CategoryInput in;
        in.englishName = QStringLiteral(" Training ");
        in.frenchName = QStringLiteral("Formation");
        in.code = QStringLiteral("tr");
        in.type = EntitlementType::Standard;
        in.standardEntitlement = hours;
        in.isPublic = isPublic;
        return in;
    }
    // Counts history copies for all employees of the category, not for one.
    int snapshots(qint32 category) { return count("Entitlements_Modifications WHERE CategoryID = ?", {category}); }
    qint32 sales = 0, plant = 0, closed = 0, seller = 0, worker = 0, floater = 0, retired = 0;
};

// Goes through three kinds of category in turn: restricted to ticked departments, public, and
// without annual entitlement. Each has its own id, and the counts filter on it.
TEST_P(CategoryStoreTest, AddWritesTheRowLinksForEveryDepartmentAndRowsByTheRule) {
    CategoryInput in = standard(37.5f, 0);
    // With isPublic 0, the ticks decide who has the category; plant is the only one taken away.
    in.untickedDepartments = {plant};
    const qint32 id = AddCategory(db, in, by());

    EXPECT_EQ(value("SELECT CategoryEnglishName FROM Categories WHERE RecordID = ?", {id}).toString(), "Training");
    // The input set no colour, so this is the code stored by default.
    EXPECT_EQ(value("SELECT CategoryColorCode FROM Categories WHERE RecordID = ?", {id}).toString(), "65535");
    EXPECT_EQ(value("SELECT RequiresMonitoring FROM Categories WHERE RecordID = ?", {id}).toInt(), 1);
    EXPECT_EQ(value("SELECT CreatedBy FROM Categories WHERE RecordID = ?", {id}).toString(), "CLERK");
    // One link per department of the year, the inactive one included.
    EXPECT_EQ(count("CategoriesDepartments WHERE CategoryID = ?", {id}), 3);
    EXPECT_EQ(value("SELECT IsUsed FROM CategoriesDepartments WHERE CategoryID = ? AND DepartmentID = ?",
                    {id, plant}).toInt(), 0);
    // Closed was not unticked, so its link is used although the department is inactive: only the
    // unticked list gives 0.
    EXPECT_EQ(value("SELECT IsUsed FROM CategoriesDepartments WHERE CategoryID = ? AND DepartmentID = ?",
                    {id, closed}).toInt(), 1);
    // Rows for active employees only; on where the category is available.
    EXPECT_EQ(count("Entitlements WHERE CategoryID = ?", {id}), 3);
    // Seller's department is ticked, so his row is on. Worker's is unticked and floater has none,
    // so theirs exist but are off. Retired gets no row at all, which activeOf reports as -9.
    EXPECT_EQ(activeOf(id, seller), 1);
    EXPECT_EQ(activeOf(id, worker), 0);
    EXPECT_EQ(activeOf(id, floater), 0);
    EXPECT_EQ(activeOf(id, retired), -9);
    EXPECT_DOUBLE_EQ(amountOf(id, seller), 37.5);
    EXPECT_EQ(value("SELECT Comment FROM Entitlements WHERE EmployeeID = ?", {seller}).toString(), "SYSTEM GENERATED");
    {
        // The rest of a new row, one statement having written them all.
        dao::Recordset row = db.OpenRecordset(
            "SELECT FiscalYear, CarriedOver, MayBeCarriedOver, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate "
            "FROM Entitlements WHERE CategoryID = ? AND EmployeeID = ?",
            {id, worker});
        // Reading fields needs a current row, so a missing one ends the test here.
        ASSERT_FALSE(row.isEOF());
        EXPECT_EQ(row.Fields("FiscalYear").toInt(), year);
        EXPECT_DOUBLE_EQ(row.Fields("CarriedOver").toDouble(), 0);
        EXPECT_EQ(row.Fields("MayBeCarriedOver").toInt(), 0);
        EXPECT_EQ(row.Fields("EnteredBy").toString(), "CLERK");
        EXPECT_EQ(row.Fields("EnteredDate").toInt(), 46000);
        EXPECT_EQ(row.Fields("ModifiedBy").toString(), "");
        EXPECT_EQ(row.Fields("ModifiedDate").toInt(), 0);
        row.Close();
    }
    // 7.3 has no exact binary form, unlike 37.5. The value read back is narrowed to float before
    // comparing, since the double 7.3 and the float 7.3f differ.
    const qint32 fraction = AddCategory(db, standard(7.3f), by());
    EXPECT_EQ(float(amountOf(fraction, floater)), 7.3f);

    // Public: every department used, the employee without one included.
    const qint32 open = AddCategory(db, standard(8), by());
    // All three links are used, closed among them, and floater is on below although no link can
    // cover him.
    EXPECT_EQ(count("CategoriesDepartments WHERE CategoryID = ? AND IsUsed = 1", {open}), 3);
    EXPECT_EQ(activeOf(open, worker), 1);
    EXPECT_EQ(activeOf(open, floater), 1);
    // No annual entitlement: every row off.
    CategoryInput none = standard(0);
    // The type, not only the zero hours, has to be set: zero hours alone could also mean an
    // entitlement that varies by employee.
    none.type = EntitlementType::None;
    const qint32 plain = AddCategory(db, none, by());
    EXPECT_EQ(count("Entitlements WHERE CategoryID = ? AND Active = 1", {plain}), 0);
    EXPECT_EQ(value("SELECT RequiresMonitoring FROM Categories WHERE RecordID = ?", {plain}).toInt(), 0);
}

TEST_P(CategoryStoreTest, TheWaitNoticeShowsAboveOneHundredEmployees) {
    // The loop adds 97 employees, i from 3 to 99. With seller, worker and floater that makes 100;
    // retired is not counted. The assertion below pins this down, since a new active employee in
    // SetUp would shift the boundary.
    for (int i = 3; i < 100; ++i) addEmployee(QStringLiteral("E%1").arg(i), sales);
    ASSERT_EQ(CountActiveEmployees(db, year), 100);
    std::vector<bool> shown;
    // The callback records each switch of the notice. At exactly 100 it must not be called at all.
    AddCategory(db, standard(1), by(), [&](bool on) { shown.push_back(on); });
    EXPECT_TRUE(shown.empty());
    addEmployee("Hundred-and-first", sales);
    AddCategory(db, standard(2), by(), [&](bool on) { shown.push_back(on); });
    // At 101 the notice goes on once and off once, in that order; an extra call or a notice left
    // on would fail the comparison.
    EXPECT_EQ(shown, std::vector<bool>({true, false}));
}

TEST_P(CategoryStoreTest, AFailureAtTheLinksLeavesNothing) {
    // With the links table renamed, the write of the links fails in the middle of the add, while
    // the Categories table itself can still be written.
    structureOnMain("ALTER TABLE CategoriesDepartments RENAME TO Links");
    EXPECT_THROW(AddCategory(db, standard(8), by()), dao::DaoError);
    // The name is put back before the counts, so the schema is whole again. Both counts at 0 show
    // that the category row did not outlive the failed transaction.
    structureOnMain("ALTER TABLE Links RENAME TO CategoriesDepartments");
    EXPECT_EQ(count("Categories"), 0);
    EXPECT_EQ(count("Entitlements"), 0);
}

// The rule table of a modification, one case per row, read back from the
// entitlement rows and their history copies. The seller's row holds his
// own amount of 12 hours; the retired employee's row stays off throughout.
TEST_P(CategoryStoreTest, ModificationFollowsTheRuleTable) {
    // The had fields build the category and its rows, the now fields go into the modification, and
    // the last four are what must be found afterwards.
    struct Case {
        const char* what;
        EntitlementType had;
        float hadHours;
        int hadCarry;
        // When false, no entitlement rows exist beforehand and the modification has to create
        // them.
        bool hasRows;
        EntitlementType now;
        float nowHours;
        int nowCarry;
        int snapshots;      // history copies of the seller's row
        double amount;      // the seller's amount afterwards
        int active;         // the seller's Active afterwards
        // The seller's MayBeCarriedOver afterwards; it follows the category's new carry setting.
        int mayCarry;
    };
    using T = EntitlementType;
    // Example: from standard 37.5 with carry 1 to none with carry 0, the row is switched off and
    // its carry is cleared. Each change alone costs one history copy, as other rows show, so
    // together they make 2. The amount stays 12, because only a new standard amount replaces an
    // employee's own.
    const std::vector<Case> cases = {
        {"none, none, carry kept", T::None, 0, 0, true, T::None, 0, 0, 0, 12, 0, 0},
        {"none, none, carry changed", T::None, 0, 0, true, T::None, 0, 1, 1, 12, 0, 1},
        {"none to standard, no rows yet", T::None, 0, 0, false, T::Standard, 40, 0, 0, 40, 1, 0},
        {"none to standard, rows kept", T::None, 0, 0, true, T::Standard, 40, 0, 1, 40, 1, 0},
        {"standard to none", T::Standard, 37.5f, 0, true, T::None, 0, 0, 1, 12, 0, 0},
        {"standard to none, carry changed", T::Standard, 37.5f, 1, true, T::None, 0, 0, 2, 12, 0, 0},
        {"varying kept: own amounts kept", T::Varies, 0, 0, true, T::Varies, 0, 0, 0, 12, 1, 0},
        {"standard amount changed", T::Standard, 37.5f, 0, true, T::Standard, 40, 0, 1, 40, 1, 0},
        {"varying, carry alone changed", T::Varies, 0, 0, true, T::Varies, 0, 1, 1, 12, 1, 1},
    };
    for (const Case& c : cases) {
        // Hours and monitoring together encode the type, so both must be stored for ReadCategory
        // to see the category as the case describes it.
        const qint32 id = addCategory(c.what, {{"StandardEntitlement", c.hadHours},
                                               {"RequiresMonitoring", RequiresMonitoringFor(c.had)},
                                               {"CarryOverAtYearEnd", c.hadCarry}});
        // Every department is linked as used, so ticks play no part and only type, hours and carry
        // can change the rows.
        for (qint32 d : {sales, plant, closed}) link(id, d, 1);
        if (c.hasRows) {
            // 12 differs from both 37.5 and 40, so the amount read back tells whether it was kept
            // or overwritten. Active starts as the old type would have it.
            addEntitlement(id, seller, 12, HasEntitlement(c.had) ? 1 : 0, 0, c.hadCarry);
            addEntitlement(id, retired, 12, 0, 0, c.hadCarry);
        }
        // Read after the rows and links are in place, because the modification is checked against
        // this picture.
        ShownCategory shown = ReadCategory(db, id);
        // The input is public like the category built above, so availability does not change along
        // with the type.
        CategoryInput in = standard(c.nowHours);
        in.englishName = c.what;
        in.type = c.now;
        in.carryOver = c.nowCarry;
        ASSERT_EQ(ModifyCategory(db, shown, in, by()), WriteResult::Written) << c.what;

        EXPECT_EQ(value("SELECT COUNT(*) FROM Entitlements_Modifications WHERE CategoryID = ? AND EmployeeID = ?",
                        {id, seller}).toInt(), c.snapshots) << c.what;
        // Where the amount becomes 40, a 12 in the copy shows that the copy was taken before the
        // update.
        if (c.snapshots > 0) {  // the copy holds the row as it was
            EXPECT_DOUBLE_EQ(value("SELECT MIN(AnnualEntitlement) FROM Entitlements_Modifications WHERE CategoryID = ? "
                                   "AND EmployeeID = ?", {id, seller}).toDouble(), 12) << c.what;
        }
        // Retired's row is copied as often as the seller's, hence twice the number. In the case
        // without rows this is 0 for both.
        EXPECT_EQ(count("Entitlements_Modifications WHERE CategoryID = ?", {id}), c.snapshots * 2) << c.what;
        EXPECT_DOUBLE_EQ(amountOf(id, seller), c.amount) << c.what;
        EXPECT_EQ(activeOf(id, seller), c.active) << c.what;
        EXPECT_EQ(value("SELECT MayBeCarriedOver FROM Entitlements WHERE CategoryID = ? AND EmployeeID = ?",
                        {id, seller}).toInt(), c.mayCarry) << c.what;
        // Rows created by the modification go to active employees only, so retired has either his
        // old row, still off, or none.
        EXPECT_EQ(activeOf(id, retired), c.hasRows ? 0 : -9) << c.what;
        // The category's own history gets one copy per modification, even when no entitlement row
        // was touched.
        EXPECT_EQ(count("Categories_Modifications WHERE RecordID = ?", {id}), 1) << c.what;
    }
}

// The hours stay at 37.5 and the type stays standard, so any switch of a row comes from the ticks
// and the public flag alone.
TEST_P(CategoryStoreTest, ModifyingRewritesTheRowAndTheLinksAndSwitchesRowsByThem) {
    const qint32 id = AddCategory(db, standard(37.5f), by());
    ShownCategory shown = ReadCategory(db, id);
    // The category was added as public; this input takes that away, which makes the ticks count.
    CategoryInput in = standard(37.5f, 0);
    in.englishName = QStringLiteral("Courses");
    in.untickedDepartments = {sales};
    in.colour = 255;
    ASSERT_EQ(ModifyCategory(db, shown, in, {year, "BOSS", 46001}), WriteResult::Written);
    EXPECT_EQ(value("SELECT CategoryEnglishName FROM Categories WHERE RecordID = ?", {id}).toString(), "Courses");
    EXPECT_EQ(value("SELECT CategoryColorCode FROM Categories WHERE RecordID = ?", {id}).toString(), "255");
    EXPECT_EQ(value("SELECT ModifiedBy FROM Categories WHERE RecordID = ?", {id}).toString(), "BOSS");
    // The history holds the name before the change, already trimmed when the category was added.
    EXPECT_EQ(value("SELECT CategoryEnglishName FROM Categories_Modifications WHERE RecordID = ?", {id}).toString(),
              "Training");
    // Sales is unticked, so seller goes off; plant is still ticked, so worker stays on.
    EXPECT_EQ(activeOf(id, seller), 0);
    EXPECT_EQ(activeOf(id, worker), 1);
    EXPECT_EQ(activeOf(id, floater), 0);  // no longer public
    EXPECT_DOUBLE_EQ(amountOf(id, worker), 37.5);
}

TEST_P(CategoryStoreTest, ACategoryChangedOnAnotherWorkstationIsNotOverwritten) {
    const qint32 id = AddCategory(db, standard(8), by());
    ShownCategory shown = ReadCategory(db, id);
    // A second workspace gives a session of its own, standing for the other workstation.
    auto other = dao::DBEngine::CreateWorkspace();
    openMain(other).Execute("UPDATE Categories SET CategoryEnglishName = 'Theirs', ModifiedBy = 'OTHER', "
                            "ModifiedDate = 46000 WHERE RecordID = ?", {id});
    other.Close();
    CategoryInput in = standard(40);
    // Both calls use the picture read before the other change. The first refusal must leave it
    // stale, so that the deactivation is refused as well.
    EXPECT_EQ(ModifyCategory(db, shown, in, by()), WriteResult::ChangedMeanwhile);
    EXPECT_EQ(DeactivateCategory(db, shown, by()), WriteResult::ChangedMeanwhile);
    EXPECT_EQ(value("SELECT CategoryEnglishName FROM Categories WHERE RecordID = ?", {id}).toString(), "Theirs");
    // The other change was plain SQL that wrote no history, so any copy found here would come from
    // a refused call.
    EXPECT_EQ(count("Categories_Modifications"), 0);
    // The 8 hours from the add remain; 40 would mean the refused modification had reached the
    // rows.
    EXPECT_DOUBLE_EQ(amountOf(id, seller), 8);
}

// The same login at two workstations, the same day: the category was last
// changed by this user today, so who and when stay as they were read. A
// second change at the other workstation (its hours, a department's tick,
// its code or colour) is still seen, and the colour changed here does not
// write the hours and ticks read before over it.
TEST_P(CategoryStoreTest, ASecondChangeOfTheDayByTheSameUserElsewhereIsNotOverwritten) {
    // Each case differs from the starting state, 8 hours, no untick, code "tr" and colour 65535,
    // in a single value. A comparison that leaves out one of these fails in that case alone.
    struct OtherChange {
        const char* what;
        float hours;
        bool untickPlant;
        const char* code;
        quint32 colour;
    };
    for (const OtherChange& c : {OtherChange{"its hours", 40, false, "tr", 65535},
                                 OtherChange{"a department's tick", 8, true, "tr", 65535},
                                 OtherChange{"its code", 8, false, "TR2", 65535},
                                 OtherChange{"its colour", 8, false, "tr", 255}}) {
        SCOPED_TRACE(c.what);
        const qint32 id = AddCategory(db, standard(8, 0), by());
        // Changed once today by this user: who and when are his, today.
        ASSERT_EQ(ModifyCategory(db, ReadCategory(db, id), standard(8, 0), by()), WriteResult::Written);
        // The departments are passed so that the picture includes their ticks; the second case
        // changes nothing but a tick.
        const ShownCategory shown = ReadCategory(db, id, {sales, plant, closed});

        auto other = dao::DBEngine::CreateWorkspace();
        {
            // The inner block ends the database's life before its workspace is closed below.
            dao::Database there = openMain(other);
            // This goes through ModifyCategory with the same by(), so name and day end up equal to
            // those in the picture and only the content can show the change.
            CategoryInput theirs = standard(c.hours, 0);
            if (c.untickPlant) theirs.untickedDepartments = {plant};
            theirs.code = QString::fromLatin1(c.code);
            theirs.colour = c.colour;
            ASSERT_EQ(ModifyCategory(there, ReadCategory(there, id), theirs, by()), WriteResult::Written);
        }
        other.Close();

        // Still 8 hours with every department ticked, as in the old picture. If this were written,
        // it would undo the other workstation's hours or tick.
        CategoryInput mine = standard(8, 0);
        mine.colour = 16711680;
        EXPECT_EQ(ModifyCategory(db, shown, mine, by()), WriteResult::ChangedMeanwhile);
        EXPECT_DOUBLE_EQ(value("SELECT StandardEntitlement FROM Categories WHERE RecordID = ?", {id}).toDouble(),
                         c.hours);
        EXPECT_EQ(value("SELECT CategoryCode FROM Categories WHERE RecordID = ?", {id}).toString(), c.code);
        EXPECT_EQ(value("SELECT CategoryColorCode FROM Categories WHERE RecordID = ?", {id}).toString(),
                  QString::number(c.colour));
        EXPECT_EQ(value("SELECT IsUsed FROM CategoriesDepartments WHERE CategoryID = ? AND DepartmentID = ?",
                        {id, plant})
                      .toInt(),
                  c.untickPlant ? 0 : 1);
        // The entitlement row follows the other workstation: 40 in the first case, 8 in the rest.
        EXPECT_DOUBLE_EQ(amountOf(id, seller), c.hours);
    }
}

// A department added at another workstation after the window listed the
// departments: its link, not used by this category that is not public,
// is not the window's to change. The listed ones and the inactive one
// take the ticks as before.
TEST_P(CategoryStoreTest, ADepartmentTheWindowDidNotListKeepsItsLink) {
    CategoryInput in = standard(8, 0);
    in.untickedDepartments = {plant};
    const qint32 id = AddCategory(db, in, by());
    // Closed is switched off by hand, so the 1 expected at the end can only come from the
    // modification.
    db.Execute("UPDATE CategoriesDepartments SET IsUsed = 0 WHERE CategoryID = ? AND DepartmentID = ?", {id, closed});
    // The picture lists sales and plant only, as a window showing active departments would.
    // Neither closed nor the later depot is in it.
    const ShownCategory shown = ReadCategory(db, id, {sales, plant});
    qint32 depot = 0;
    {
        auto other = dao::DBEngine::CreateWorkspace();
        dao::Database there = openMain(other);
        there.Execute("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, "
                      "DepartmentFrenchName, Active) VALUES (?, 1, 'Depot', 'Dépôt', 1)",
                      {year});
        depot = qint32(there.LastInsertId());
        // The link exists but is not used, which is the state that has to survive.
        there.Execute("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) "
                      "VALUES (?, ?, ?, 0)",
                      {year, id, depot});
        other.Close();
    }
    const qint32 packer = addEmployee("Packer", depot);
    // Packer's row starts off; it would be switched on if depot's link were wrongly taken as
    // ticked.
    insert("INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, AnnualEntitlement, Active) "
           "VALUES (?, ?, ?, 8, 0)",
           {year, id, packer});
    CategoryInput mine = standard(8, 0);
    mine.englishName = QStringLiteral("Courses");
    // Sales is now unticked and plant no longer is, so the two swap: sales goes from 1 to 0 and
    // plant from 0 to 1.
    mine.untickedDepartments = {sales};
    ASSERT_EQ(ModifyCategory(db, shown, mine, by()), WriteResult::Written);
    // A missing link would turn into 0 through toInt, the same as an unused one, so the count for
    // depot below is needed to prove that its link is still there.
    const auto used = [&](qint32 department) {
        return value("SELECT IsUsed FROM CategoriesDepartments WHERE CategoryID = ? AND DepartmentID = ?",
                     {id, department});
    };
    EXPECT_EQ(used(depot).toInt(), 0);
    EXPECT_EQ(count("CategoriesDepartments WHERE CategoryID = ? AND DepartmentID = ?", {id, depot}), 1);
    EXPECT_EQ(used(sales).toInt(), 0);
    EXPECT_EQ(used(plant).toInt(), 1);
    EXPECT_EQ(used(closed).toInt(), 1);
    EXPECT_EQ(activeOf(id, packer), 0);
}

TEST_P(CategoryStoreTest, DeactivationRenamesSwitchesRowsOffAndKeepsLinks) {
    const qint32 id = AddCategory(db, standard(8), by());
    // Taken before the deactivation, to be compared with the same count after it.
    const int links = count("CategoriesDepartments WHERE CategoryID = ? AND IsUsed = 1", {id});
    ShownCategory shown = ReadCategory(db, id);
    ASSERT_EQ(DeactivateCategory(db, shown, {year, "BOSS", 46002}), WriteResult::Written);
    EXPECT_EQ(value("SELECT CategoryEnglishName FROM Categories WHERE RecordID = ?", {id}).toString(),
              "«DEACTIVATED»");
    EXPECT_EQ(value("SELECT CategoryFrenchName FROM Categories WHERE RecordID = ?", {id}).toString(),
              "«DEACTIVATED»");
    EXPECT_EQ(value("SELECT Active FROM Categories WHERE RecordID = ?", {id}).toInt(), 0);
    // Only the names are replaced; the code stays as it was.
    EXPECT_EQ(value("SELECT CategoryCode FROM Categories WHERE RecordID = ?", {id}).toString(), "tr");
    EXPECT_EQ(count("Entitlements WHERE CategoryID = ? AND Active = 1", {id}), 0);
    // The category was public, so seller, worker and floater all had rows that were on. Each is
    // signed by BOSS and leaves one history copy.
    EXPECT_EQ(count("Entitlements WHERE CategoryID = ? AND ModifiedBy = 'BOSS'", {id}), 3);
    EXPECT_EQ(snapshots(id), 3);
    EXPECT_EQ(count("CategoriesDepartments WHERE CategoryID = ? AND IsUsed = 1", {id}), links);
    // Deactivated meanwhile from a second connection: not written again.
    EXPECT_EQ(DeactivateCategory(db, ReadCategory(db, id), by()), WriteResult::ChangedMeanwhile);
    // The picture for the second attempt was read after the deactivation, so it was not stale; the
    // call is refused all the same and adds no copies to the three.
    EXPECT_EQ(snapshots(id), 3);
}

TEST_P(CategoryStoreTest, TypeAndColourRoundTrip) {
    struct Case {
        float standard;
        int monitoring;
        EntitlementType type;
    };
    // Positive hours mean standard whatever the monitoring flag says. With 0 hours the flag
    // decides between varying and none, and negative hours count as none even with the flag set.
    for (const Case& c : {Case{37.5f, 1, EntitlementType::Standard}, Case{37.5f, 0, EntitlementType::Standard},
                          Case{0, 1, EntitlementType::Varies}, Case{0, 0, EntitlementType::None},
                          Case{-2, 1, EntitlementType::None}})
        EXPECT_EQ(ClassifyEntitlement(c.standard, c.monitoring), c.type) << c.standard << " " << c.monitoring;
    EXPECT_EQ(StoredColourCode(kWhite), "65535");
    // Other colours are stored as their decimal digits, and ColourFromCode turns the same digits
    // back into the number.
    EXPECT_EQ(StoredColourCode(12632064), "12632064");
    bool ok = false;
    EXPECT_EQ(ColourFromCode(QVariant("12632064"), &ok), 12632064u);
    EXPECT_TRUE(ok);
    // ok is still true from the call above, so false shows that the call itself reports a null
    // code as unreadable.
    ColourFromCode(QVariant(), &ok);
    EXPECT_FALSE(ok);
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, so a new
// test class needs a line like this one.
TALLYRA_ON_BOTH_ENGINES(CategoryStoreTest);

} // namespace

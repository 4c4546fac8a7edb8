// The entitlement rows a new employee gets, with and without a department,
// and the reminder of the categories whose hours vary.
#include "employees/NewEmployeeEntitlements.h"

#include "core/modCommon.h"
#include "support/MainRows.h"

using namespace modCommon;

namespace {

// The year is written into the categories, the links and the employee alike. The first test also
// adds a category under kYear + 1, which is how it proves that other years stay out.
constexpr qint16 kYear = 3;
constexpr qint32 kDepartment = 7;

// One row of the table below: how a category is set up and what its entitlement row must then look
// like. With a department the link decides: "Not linked" gets no row and "Link unused" an inactive
// one. Without a department IsPublic decides instead, so "Not public" goes from 1 to 0 while "Not
// linked" goes from -1 to 1.
struct CategoryKind {
    const char* name;
    int monitored, active, isPublic, restricted, timeBank;
    // Zero means the hours vary, which is what can bring a category into the reminder; any other
    // value is copied to AnnualEntitlement of the row.
    double standard;
    int link;  // -1: not linked to the department, else its IsUsed
    // Active of the row written, -1 for no row.
    int withDepartment, withoutDepartment;
};

// clang-format off
const CategoryKind kKinds[] = {
    //  name            mon act pub res tb  std   link  dept none
    {"Standard",        1,  1,  1,  0,  0,  37.5, 1,    1,   1},
    {"Varying",         1,  1,  1,  0,  0,  0,    1,    1,   1},
    {"Hidden varying",  1,  1,  1,  1,  0,  0,    1,    1,   1},
    {"Not tracked",     0,  1,  1,  0,  0,  8,    1,    0,   0},
    {"Link unused",     1,  1,  1,  0,  0,  8,    0,    0,   1},
    {"Not linked",      1,  1,  1,  0,  0,  8,    -1,   -1,  1},
    {"Inactive",        1,  0,  1,  0,  0,  8,    1,    0,   0},
    {"Not public",      1,  1,  0,  0,  0,  8,    1,    1,   0},
    {"Time bank",       1,  1,  1,  0,  1,  0,    1,    -1,  -1},
};
// clang-format on

class NewEmployeeEntitlementsTest : public MainSessionTest {
protected:
    // A skip in the base SetUp only returns from that function, so it is asked for again here
    // before anything else is set. English is the default language of these tests; the reminder
    // test switches it off for itself.
    void SetUp() override {
        MainSessionTest::SetUp();
        if (IsSkipped()) return;
        gblnEnglish = -1;
    }
    // Returns the new category's id. The English name is stored with a trailing blank while the
    // tests expect it back without one, and the French name carries the prefix "fr ", so a test
    // can tell which column a reminder was taken from.
    qint32 addCategory(const QString& name, int monitored, int active, int isPublic, int restricted, int timeBank,
                       double standard, int carryOver = 0) {
        return qint32(insertRow(db, "Categories",
                                {{"FiscalYear", kYear}, {"CategoryEnglishName", name + " "},
                                 {"CategoryFrenchName", QStringLiteral("fr ") + name}, {"SystemName", ""},
                                 {"CanBeRemoved", 1}, {"ConstitutesAnAbsence", 1}, {"StandardEntitlement", standard},
                                 {"CarryOverAtYearEnd", carryOver}, {"TimeBankRelated", timeBank},
                                 {"Restricted", restricted}, {"PreviousID", 0}, {"CreatedBy", "ADMIN"},
                                 {"CreatedDate", 1}, {"ModifiedBy", ""}, {"ModifiedDate", 0},
                                 {"RequiresMonitoring", monitored}, {"Active", active}, {"IsPublic", isPublic}}));
    }
    // A link with `used` 0 is still a row, and is not the same as no link: with a department the
    // first gives an inactive entitlement, the second none.
    void link(qint32 category, int used) {
        insertRow(db, "CategoriesDepartments",
                  {{"FiscalYear", kYear}, {"CategoryID", category}, {"DepartmentID", kDepartment}, {"IsUsed", used}});
    }
    // The values are matched to the members of NewEmployee by position, so a change in their order
    // there must be followed here. CLERK and 45000 come back as EnteredBy and EnteredDate of each
    // row.
    employees::NewEmployee employee(qint32 department) const {
        return {42, department, kYear, QStringLiteral("CLERK"), 45000};
    }
};

// Adds every kind of the table once, creates the entitlements for two employees, one with the
// department and one without, and compares what was written in both directions: each row found
// belongs to a known category, and each kind has the row, or the lack of one, that the table asks
// for.
TEST_P(NewEmployeeEntitlementsTest, EachKindOfCategoryGetsItsRowWithAndWithoutADepartment) {
    std::map<qint32, const CategoryKind*> byId;
    for (const CategoryKind& k : kKinds) {
        const qint32 id = addCategory(k.name, k.monitored, k.active, k.isPublic, k.restricted, k.timeBank, k.standard, 1);
        if (k.link >= 0) link(id, k.link);
        // The map points into kKinds, which outlives the test, so the pointers stay valid.
        byId[id] = &k;
    }
    // Another year's category never reaches the rows.
    insertRow(db, "Categories", {{"FiscalYear", kYear + 1}, {"CategoryEnglishName", "Elsewhere"},
                                 {"RequiresMonitoring", 1}, {"Active", 1}, {"IsPublic", 1}, {"TimeBankRelated", 0}});

    for (const qint32 department : {kDepartment, 0}) {
        SCOPED_TRACE(department);
        auto e = employee(department);
        // The two passes use ids 49 and 42, so the rows of the first are not read as rows of the
        // second.
        e.recordId = 42 + department;
        const QStringList reminder = employees::CreateEntitlements(db, e);
        // Three kinds have a standard of 0, but only one is named: "Hidden varying" is restricted,
        // and "Time bank" gets no entitlement row at all.
        EXPECT_EQ(reminder, QStringList{"Varying"});

        std::map<qint32, int> written;
        auto rs = db.OpenRecordset(
            "SELECT CategoryID, Active, AnnualEntitlement, MayBeCarriedOver, CarriedOver, EnteredBy, EnteredDate, "
            "ModifiedBy, ModifiedDate, Comment, FiscalYear FROM Entitlements WHERE EmployeeID = ? ORDER BY CategoryID",
            {e.recordId});
        for (; !rs.isEOF(); rs.MoveNext()) {
            const qint32 category = rs.Fields("CategoryID").toInt();
            // It must be an ASSERT: going on with an unknown category would let byId[category]
            // below insert a null pointer and then read through it.
            ASSERT_TRUE(byId.count(category)) << "row for another year's category";
            written[category] = rs.Fields("Active").toInt();
            EXPECT_DOUBLE_EQ(rs.Fields("AnnualEntitlement").toDouble(), byId[category]->standard);
            EXPECT_EQ(rs.Fields("MayBeCarriedOver").toInt(), 1);
            EXPECT_EQ(rs.Fields("CarriedOver").toInt(), 0);
            EXPECT_EQ(rs.Fields("EnteredBy").toString(), "CLERK");
            EXPECT_EQ(rs.Fields("EnteredDate").toInt(), 45000);
            EXPECT_EQ(rs.Fields("ModifiedBy").toString(), "");
            EXPECT_EQ(rs.Fields("ModifiedDate").toInt(), 0);
            EXPECT_EQ(rs.Fields("Comment").toString(), "SYSTEM GENERATED");
            EXPECT_EQ(rs.Fields("FiscalYear").toInt(), kYear);
        }
        // Goes over the kinds, not the rows, so that a row which was never written is noticed too.
        for (const auto& [id, kind] : byId) {
            const int expected = department ? kind->withDepartment : kind->withoutDepartment;
            // No row and an inactive row are different results. A missing row counts as -1 in the
            // other branch, so it cannot pass for an expected 0.
            if (expected < 0)
                EXPECT_FALSE(written.count(id)) << kind->name;
            else
                EXPECT_EQ(written.count(id) ? written[id] : -1, expected) << kind->name;
        }
    }
}

// The limit of twenty-five holds for the reminder alone: thirty varying categories still give
// thirty active entitlements.
TEST_P(NewEmployeeEntitlementsTest, TheReminderNamesTheFirstTwentyFiveVaryingCategoriesInTheUsersLanguage) {
    // The number is padded to two digits, 01 to 30, so the order by name and the order of creation
    // are the same and the twenty-fifth is "Varying 25" by either.
    for (int i = 1; i <= 30; ++i) link(addCategory(QStringLiteral("Varying %1").arg(i, 2, 10, QLatin1Char('0')), 1, 1, 1, 0, 0, 0), 1);
    // Set before the entitlements are created, because the names in the list are already in the
    // user's language when CreateEntitlements returns them.
    gblnEnglish = 0;
    const QStringList reminder = employees::CreateEntitlements(db, employee(kDepartment));
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Entitlements WHERE EmployeeID = 42 AND Active = 1").toInt(), 30);
    ASSERT_EQ(reminder.size(), 25);
    EXPECT_EQ(reminder.front(), "fr Varying 01");
    EXPECT_EQ(reminder.back(), "fr Varying 25");

    employees::ShowEntitlementsReminder(reminder);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "RAPPEL:");
    EXPECT_TRUE(prompter.messages[0].text.contains(" - fr Varying 25\n"));
    EXPECT_FALSE(prompter.messages[0].text.contains("Varying 26"));

    employees::ShowEntitlementsReminder({});
    EXPECT_EQ(prompter.messages.size(), 1u);  // nothing varying: no message
}

TALLYRA_ON_BOTH_ENGINES(NewEmployeeEntitlementsTest);

} // namespace

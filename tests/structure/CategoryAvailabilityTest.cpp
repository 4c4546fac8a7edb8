// Which categories an employee or unit may use, for every list that offers
// them.
#include "CategoryFixture.h"

#include "structure/CategoryAvailability.h"

using namespace categories;

namespace {

// Two departments over six categories: sales uses every one but the private one, plant uses only
// two. The expected lists below follow from these links and flags.
class CategoryAvailabilityTest : public CategoryFixture {
protected:
    void SetUp() override {
        CategoryFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one must stop by
        // itself before it adds rows.
        if (IsSkipped()) return;
        sales = addDepartment("Sales");
        plant = addDepartment("Plant");
        // English and French names sort in different orders.
        vacation = addCategory("Vacation", {{"CategoryFrenchName", "Vacances"}});
        sick = addCategory("Sick", {{"CategoryFrenchName", "Maladie"}});
        // First in English and last in French, so sorting by the wrong name shows. It takes the
        // right to see it, even where it is linked.
        hidden = addCategory("Audit", {{"CategoryFrenchName", "Zaudit"}, {"Restricted", 1}});
        privateOne = addCategory("Training", {{"CategoryFrenchName", "Formation"}, {"IsPublic", 0}});
        // Linked to sales below and still in no expected list: being inactive outweighs the link.
        gone = addCategory("Gone", {{"Active", 0}});
        bank = addCategory("Banked", {{"CategoryFrenchName", "Banque"}, {"TimeBankRelated", 1},
                                      {"SystemName", "Time accumulated"}});
        for (qint32 c : {vacation, sick, hidden, bank, gone}) link(c, sales, 1);
        link(privateOne, plant, 1);
        link(vacation, plant, 1);
        link(sick, plant, 0);  // public, but this department does not use it
        // no link at all for `hidden` and `bank` in plant
    }
    // Keeps the order of the list, so each comparison checks the sorting as well.
    QStringList names(const std::vector<AvailableCategory>& list) {
        QStringList out;
        for (const auto& c : list) out << c.name;
        return out;
    }
    qint32 sales = 0, plant = 0, vacation = 0, sick = 0, hidden = 0, privateOne = 0, gone = 0, bank = 0;
};

// With a department its used links decide, without one the public flag does; restricted ones need
// the right in both cases. Plant with the right gives Training and Vacation: Sick is linked as
// unused, Audit and Banked have no link.
TEST_P(CategoryAvailabilityTest, TheRuleByDepartmentLinkPublicFlagAndRight) {
    struct Case {
        const char* what;
        bool department;  // sales / plant chosen below
        bool inPlant;
        bool seesHidden;
        bool english;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"department links, no right", true, false, false, true, {"Banked", "Sick", "Vacation"}},
        {"department links, right", true, false, true, true, {"Audit", "Banked", "Sick", "Vacation"}},
        {"unused and missing links left out", true, true, true, true, {"Training", "Vacation"}},
        {"french order and names", true, false, true, false, {"Banque", "Maladie", "Vacances", "Zaudit"}},
        {"no department: public ones", false, false, false, true, {"Banked", "Sick", "Vacation"}},
        {"no department, right", false, false, true, false, {"Banque", "Maladie", "Vacances", "Zaudit"}},
    };
    for (const Case& c : cases) {
        // Department 0 stands for none, and inPlant then has no effect.
        AvailabilityInput in{year, c.department ? (c.inPlant ? plant : sales) : 0, c.seesHidden, c.english};
        EXPECT_EQ(names(AvailableCategories(db, in)), c.expected) << c.what;
    }
}

TEST_P(CategoryAvailabilityTest, FilterListsStartWithAllCategoriesAndFollowTheRule) {
    modCommon::gblnEnglish = 0;
    AvailabilityInput in{year, plant, false, false};
    auto entries = CategoryFilterEntries(db, in);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().id, 0);
    EXPECT_EQ(entries.front().name, "(Toutes les catégories)");
    // Past the first entry the two lists must match in order too. Plant without the right gives
    // Formation and Vacances.
    EXPECT_EQ(names(entries).mid(1), names(AvailableCategories(db, in)));
}

TEST_P(CategoryAvailabilityTest, PickerByReadLevelNeverListsTimeBank) {
    AvailabilityInput in{year, plant, true, true};
    // The first flag lists everything active, whatever the links, and the second the public ones,
    // so Sick appears in both although plant does not use it. With neither flag, plant's used
    // links decide.
    EXPECT_EQ(names(PickerCategories(db, in, true, false)), QStringList({"Audit", "Sick", "Training", "Vacation"}));
    EXPECT_EQ(names(PickerCategories(db, in, false, true)), QStringList({"Audit", "Sick", "Vacation"}));
    EXPECT_EQ(names(PickerCategories(db, in, false, false)), QStringList({"Training", "Vacation"}));
    // No department and neither flag gives nothing, where AvailableCategories would fall back to
    // the public ones.
    in.department = 0;
    EXPECT_TRUE(PickerCategories(db, in, false, false).empty());
}

TEST_P(CategoryAvailabilityTest, ImportWizardKeepsTimeBankApart) {
    // Sales without the right may use Banked, Sick and Vacation; the wizard gets the first
    // separately from the other two.
    auto found = ImportWizardCategories(db, {year, sales, false, true});
    EXPECT_EQ(names(found.listed), QStringList({"Sick", "Vacation"}));
    ASSERT_EQ(found.timeBank.size(), 1u);
    EXPECT_EQ(found.timeBank[0].systemName, "Time accumulated");
    // Hidden from this user: no number for a hidden bank.
    db.Execute("UPDATE Categories SET Restricted = 1 WHERE RecordID = ?", {bank});
    EXPECT_TRUE(ImportWizardCategories(db, {year, sales, false, true}).timeBank.empty());
}

TEST_P(CategoryAvailabilityTest, AFailedReadIsAnErrorNotAnEmptyList) {
    // With the link table renamed the query fails. An empty list is also a valid answer, so the
    // error has to reach the caller.
    structureOnMain("ALTER TABLE CategoriesDepartments RENAME TO Links");
    EXPECT_THROW(AvailableCategories(db, {year, sales, false, true}), dao::DaoError);
}

TALLYRA_ON_BOTH_ENGINES(CategoryAvailabilityTest);

} // namespace

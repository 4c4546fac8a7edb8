// The category modes of the criteria picker on both engines: what each read
// level is offered, the hidden mark, the tick limits, Select all, and the
// answer in list order.
#include "reports/CategoryChoice.h"
#include "reports/PickerCallers.h"
#include "reports/frmSelectReportCriteria.h"
#include "support/EngineTest.h"
#include "support/MainRows.h"

#include "core/modCommon.h"
#include "ui/DataWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace modCommon;

namespace {

// Runs frmSelectReportCriteria in its category modes with no real caller window: a bare DataWindow
// takes that place, and the fixture registers it with pickers::callers(). Each test inserts rows
// in the main database, sets the global read levels and one mode flag, then builds a picker and
// calls Form_Load directly. Ticks and button handlers are driven by hand. Results are read from
// the list items, from the gsSelected and glSelected globals, and from the ReportMembers struct
// bound to the reports caller.
class StandInWindow : public DataWindow {
public:
    explicit StandInWindow(const char* name) : DataWindow(QString::fromLatin1(name)) {}
};

class CategoryPickerTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        // The base set-up can skip the test, and its own return does not leave this method, so the
        // skip state is checked before the window connects to a database.
        MainDatabaseTest::SetUp();
        if (IsSkipped()) return;
        gblnEnglish = -1;
        giFiscalYear = 1;
        window.ConnectToDatabase();
        pickers::callers().mainWindow = &window;
    }
    void TearDown() override {
        // The window is a member of this fixture while the caller registry is reached through a
        // global accessor, so the pointer is taken back before the window is destroyed.
        pickers::callers().mainWindow = nullptr;
        MainDatabaseTest::TearDown();
    }

    qint64 category(const char* name, std::map<QString, QVariant> more = {}) {
        // emplace keeps a key that is already there, so these four values are only defaults:
        // "Retired" passes Active 0 and stays inactive.
        more.emplace("FiscalYear", 1);
        more.emplace("CategoryEnglishName", name);
        more.emplace("CategoryFrenchName", name);
        more.emplace("Active", 1);
        return onMainRow("Categories", more);
    }
    // Opens and closes a workspace of its own for each row, so no connection of the fixture is
    // left open when a picker reads the tables.
    qint64 onMainRow(const QString& table, const std::map<QString, QVariant>& values) {
        auto ws = dao::DBEngine::CreateWorkspace();
        const qint64 id = insertRow(openMain(ws), table, values);
        ws.Close();
        return id;
    }

    // The usual set: public, department-linked, hidden, a name ending in
    // three asterisks, and the ones never offered.
    void usualCategories() {
        vacation = category("Vacation", {{"IsPublic", 1}});
        sick = category("Sick");
        secret = category("Secret", {{"IsPublic", 1}, {"Restricted", 1}});
        stars = category("Stars ***", {{"IsPublic", 1}});
        category("Time accumulated", {{"IsPublic", 1}, {"TimeBankRelated", 1}});
        category("Retired", {{"IsPublic", 1}, {"Active", 0}});
        onMainRow("Categories", {{"FiscalYear", 2}, {"CategoryEnglishName", "Later"}, {"Active", 1}});
        // The two links differ only in category and IsUsed. Sick is used by department 7 and
        // Vacation is not, so a link row alone must not be enough to offer a category at
        // department level.
        onMainRow("CategoriesDepartments", {{"FiscalYear", 1}, {"CategoryID", sick}, {"DepartmentID", 7}, {"IsUsed", 1}});
        onMainRow("CategoriesDepartments",
                  {{"FiscalYear", 1}, {"CategoryID", vacation}, {"DepartmentID", 7}, {"IsUsed", 0}});
    }

    // Returns the ids in row order, so comparing against a vector checks the sorting as well as
    // the content.
    static std::vector<qint64> ids(const QListWidget* list) {
        std::vector<qint64> out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->data(Qt::UserRole).toLongLong());
        return out;
    }
    // Changing the check state emits itemChanged at once, so the picker's reaction, including a
    // refused tick, is complete when this returns.
    static void tick(QListWidget* list, int row) { list->item(row)->setCheckState(Qt::Checked); }

    // Declaration order matters: the callers below take the addresses of window and answer, and
    // members are destroyed in reverse order, so both outlive them. Schedules and variance get no
    // members struct, so tests in those modes read the globals instead.
    StandInWindow window{"frmReports"};
    pickers::ReportMembers answer;
    pickers::OpenCaller<pickers::ReportMembers> openReports{pickers::callers().reports, &answer, &window};
    pickers::OpenCaller<pickers::ScheduleMembers> openSchedules{pickers::callers().schedules, nullptr, &window};
    pickers::OpenCaller<pickers::FluctuationMembers> openVariance{pickers::callers().variance, nullptr, &window};
    qint64 vacation = 0, sick = 0, secret = 0, stars = 0;
};

TEST_P(CategoryPickerTest, EachReadLevelIsOfferedItsCategoriesAndHiddenOnesOnlyWithTheRight) {
    usualCategories();
    glDepartment = 7;
    struct Case {
        int global, organization, restricted;
        std::vector<qint64> want;
    };
    // Wanted ids are in name order: Secret, Sick, Stars, Vacation. Organisation read loses Sick,
    // which is not marked public, and with no level set only the link to department 7 counts,
    // which leaves Sick alone. Secret needs the restricted right at either of the upper levels.
    const std::vector<Case> cases = {
        {1, 0, 1, {secret, sick, stars, vacation}},
        {1, 0, 0, {sick, stars, vacation}},
        {0, 1, 1, {secret, stars, vacation}},
        {0, 1, 0, {stars, vacation}},
        {0, 0, 0, {sick}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.global << c.organization << c.restricted);
        giGlobalLevelRead = qint16(c.global);
        giOrganizationLevelRead = qint16(c.organization);
        giAccessToRestrictedCategory = qint16(c.restricted);
        gblnSelectCategories = -1;
        frmSelectReportCriteria picker;
        picker.Form_Load();
        gblnSelectCategories = 0;
        EXPECT_EQ(ids(picker.lstMultipleSelection), c.want);
        EXPECT_EQ(picker.windowTitle(), "Selecting categories");
        // The picker is never shown, so isVisible would be false for every child; isHidden reports
        // the state set on the label itself.
        EXPECT_EQ(picker.lblHidden->isHidden(), c.restricted == 0);
    }
}

// The restricted right stays on throughout, so Secret is offered in each case and only the mark
// varies. Schedule mode and the weekly variance form of report mode show the plain name and hide
// the label.
TEST_P(CategoryPickerTest, TheHiddenMarkAndTheReportFlagsFollowTheRestrictedFlagByMode) {
    usualCategories();
    giGlobalLevelRead = 1;
    giAccessToRestrictedCategory = 1;
    struct Case {
        Flag* flag;
        bool weekly;
        bool marked;
    };
    const Case cases[] = {{&gblnSelectCategories, false, true},
                          {&gblnSelectRequestCategories, false, true},
                          {&gblnScheduleCategories, false, false},
                          {&gblnSelectCategories, true, false}};
    for (const Case& c : cases) {
        *c.flag = -1;
        gblnWeeklyVariance = c.weekly ? -1 : 0;
        // Both flags start true so that a false afterwards can only come from the picker. Report
        // mode has to clear mblnHiddenCatgFound, while the other modes must leave the struct as it
        // was.
        answer.mblnHiddenCatgFound = answer.mblnIncludeHiddenCatg = true;
        frmSelectReportCriteria picker;
        picker.Form_Load();
        EXPECT_EQ(picker.lstMultipleSelection->item(0)->text(), c.marked ? "Secret ***" : "Secret");
        EXPECT_EQ(picker.lblHidden->isHidden(), !c.marked);
        // Only "Stars ***", a category that is not hidden.
        tick(picker.lstMultipleSelection, 2);
        // The mode flag is still set here and is cleared only after the checks, so OK runs in the
        // same mode as the load.
        picker.cmdOK_Click();
        EXPECT_EQ(gsSelectedCategories, QStringLiteral("(%1)").arg(stars));
        const bool reportMode = c.flag == &gblnSelectCategories;
        EXPECT_EQ(answer.mblnHiddenCatgFound, !reportMode);
        *c.flag = 0;
    }
    // The last case left weekly variance on. Here row 0 is Secret, and since that case ended with
    // mblnHiddenCatgFound false, the true expected below must come from this OK.
    gblnWeeklyVariance = 0;
    gblnSelectCategories = -1;
    frmSelectReportCriteria picker;
    picker.Form_Load();
    tick(picker.lstMultipleSelection, 0);
    picker.cmdOK_Click();
    EXPECT_TRUE(answer.mblnHiddenCatgFound);
    EXPECT_TRUE(answer.mblnIncludeHiddenCatg);
}

TEST_P(CategoryPickerTest, TheAnswerFollowsListOrderAndCancelLeavesNone) {
    // Beta is inserted before Alpha so that insertion order and name order disagree; an answer
    // built in insertion order would fail the checks below.
    const qint64 b = category("Beta");
    const qint64 a = category("Alpha");
    giGlobalLevelRead = 1;
    gblnScheduleCategories = -1;
    {
        frmSelectReportCriteria picker;
        picker.Form_Load();
        EXPECT_FALSE(picker.cmdOK->isEnabled());
        tick(picker.lstMultipleSelection, 0);
        tick(picker.lstMultipleSelection, 1);
        EXPECT_TRUE(picker.cmdOK->isEnabled());
        picker.cmdOK_Click();
    }
    // The ids form a bracketed, comma-separated list, the names are joined with a caret, and the
    // id array holds a zero after the last entry.
    EXPECT_EQ(gsSelectedCategories, QStringLiteral("(%1, %2)").arg(a).arg(b));
    EXPECT_EQ(gsSelectedCategoryNames, "Alpha^Beta");
    EXPECT_EQ(glSelectedCategories[0], a);
    EXPECT_EQ(glSelectedCategories[1], b);
    EXPECT_EQ(glSelectedCategories[2], 0);

    // Only the string is cleared by hand. glSelectedCategories still holds Alpha's id from the
    // first picker, so the zero expected after Cancel shows that the picker itself emptied the
    // array.
    gsSelectedCategories.clear();
    frmSelectReportCriteria picker;
    picker.Form_Load();
    tick(picker.lstMultipleSelection, 1);
    picker.cmdCancel_Click();
    EXPECT_EQ(gsSelectedCategories, "");
    EXPECT_EQ(glSelectedCategories[0], 0);
    EXPECT_TRUE(pickers::SelectedCategoryIds().empty());
}

TEST_P(CategoryPickerTest, LimitsRefuseTheTickTooManyAndSelectAllStopsAtThem) {
    // The number is padded to two digits so that name order equals numeric order; unpadded,
    // "Category 10" would sort before "Category 2".
    for (int i = 0; i < 40; ++i) category(QStringLiteral("Category %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
    giGlobalLevelRead = 1;

    gblnSelectCategories = -1;
    gblnWeeklyVariance = -1;
    {
        frmSelectReportCriteria picker;
        picker.Form_Load();
        // isVisibleTo tells whether the frame would appear if the picker were shown, which works
        // on a window that never is.
        EXPECT_FALSE(picker.fraSelectDeselectAll->isVisibleTo(&picker));
        // Rows 0 to 4 use up the limit of five. The sixth tick, row 5, brings the single message
        // and is taken back, while the five earlier ticks keep OK enabled.
        for (int row = 0; row < 6; ++row) tick(picker.lstMultipleSelection, row);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "ERROR!");
        EXPECT_EQ(prompter.messages[0].text, "The weekly variance report only allows for cinq categories of attendance!");
        EXPECT_EQ(picker.lstMultipleSelection->item(5)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(picker.cmdOK->isEnabled());
    }
    gblnSelectCategories = gblnWeeklyVariance = 0;
    // Emptied so that the count below covers schedule mode only.
    prompter.messages.clear();

    gblnScheduleCategories = -1;
    frmSelectReportCriteria picker;
    picker.Form_Load();
    EXPECT_TRUE(picker.fraSelectDeselectAll->isVisibleTo(&picker));
    picker.optSelectAll_Click();
    // Select all tries every row instead of stopping at the first refusal: 40 rows less the limit
    // of 25 gives 15 messages, one for each refused row.
    EXPECT_EQ(prompter.messages.size(), 15u);
    for (int row = 0; row < 40; ++row)
        EXPECT_EQ(picker.lstMultipleSelection->item(row)->checkState(), row < 25 ? Qt::Checked : Qt::Unchecked) << row;
    picker.optDeselectAll_Click();
    EXPECT_FALSE(picker.cmdOK->isEnabled());
}

// TEST_P bodies run only for a suite that is instantiated with parameters, so a new fixture needs
// a line like this too.
TALLYRA_ON_BOTH_ENGINES(CategoryPickerTest);

} // namespace

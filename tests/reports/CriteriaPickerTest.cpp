// The criteria picker on both engines: the unit and employee lists bounded
// by the user's own read reach, the category lists by his read level, the
// tick limits and the answers each mode writes.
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

// A caller window: its data control connected to the main database.
class CriteriaStandInWindow : public DataWindow {
public:
    explicit CriteriaStandInWindow(const char* name) : DataWindow(QString::fromLatin1(name)) {}
};

// Holds two organisations, Zeta with Sales and Buying and Alpha with Study, plus rows that no list
// may offer. The signed-in user sits in Zeta, Sales, Counter, so each wider read level adds units
// he does not belong to.
class CriteriaPickerTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        if (IsSkipped()) return;
        auto ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = openMain(ws);
        // The defaults describe a row that should be listed, so a call that passes year or active
        // marks an exception. These lambdas hold db by reference and must not be used once the
        // workspace is closed.
        auto org = [&](const char* en, const char* fr, int year = 1, int active = 1) {
            return insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", en},
                                                   {"OrganizationFrenchName", fr}, {"Active", active}});
        };
        auto dept = [&](qint64 o, const char* en, const char* fr, int active = 1) {
            return insertRow(db, "Departments", {{"FiscalYear", 1}, {"OrganizationID", o},
                                                 {"DepartmentEnglishName", en}, {"DepartmentFrenchName", fr},
                                                 {"Active", active}});
        };
        auto group = [&](qint64 o, qint64 d, const char* en) {
            return insertRow(db, "Groups", {{"FiscalYear", 1}, {"OrganizationID", o}, {"DepartmentID", d},
                                            {"GroupEnglishName", en}, {"GroupFrenchName", en}, {"Active", 1}});
        };
        // A deactivated value of 0 stands for an employee who is still active; the wanted lists
        // leave out the one row with another value.
        auto employee = [&](qint64 o, qint64 d, qint64 g, const char* family, const char* first, int year = 1,
                            int deactivated = 0) {
            return insertRow(db, "Employees", {{"FiscalYear", year}, {"OrganizationID", o}, {"DepartmentID", d},
                                               {"GroupID", g}, {"FamilyName", family}, {"FirstName", first},
                                               {"DeactivatedDate", deactivated}});
        };
        // Zeta is created before Alpha, and Sales before Buying, so lists returned in insertion
        // order would not match the wanted name order.
        zeta = org("Zeta", "Zêta");
        alpha = org("Alpha", "Alpha");
        org("Closed", "Fermée", 1, 0);
        org("Next year", "Année suivante", 2);
        // The two languages sort differently: Buying, Sales, Study in English, but Achats, Étude,
        // Ventes in French, which swaps the last two departments.
        sales = dept(zeta, "Sales", "Ventes");
        buying = dept(zeta, "Buying", "Achats");
        study = dept(alpha, "Study", "Étude");
        dept(zeta, "Old", "Ancien", 0);
        g1 = group(zeta, sales, "Counter");
        g2 = group(zeta, buying, "Desk");
        g3 = group(alpha, study, "Lab");
        user = employee(zeta, sales, g1, "Roy", "Ann");
        // The blanks around both names are deliberate: the picker has to show "Lee, Bo" and place
        // the row between Cole and Roy, not ahead of them all.
        peer = employee(zeta, sales, g1, " Lee ", " Bo ");
        buyer = employee(zeta, buying, g2, "Cole", "Eve");
        scholar = employee(alpha, study, g3, "Aube", "Max");
        employee(zeta, sales, g1, "Gone", "Ian", 1, 38000);
        // Belongs to fiscal year 0 and to no unit, and must stay out even of the global employee
        // list.
        employee(0, 0, 0, "Administrator", "The", 0);
        ws.Close();

        gblnEnglish = -1;
        giFiscalYear = 1;
        // The user's own unit is kept in these globals, apart from giOrganization, glDepartment
        // and glGroup, which tests set separately for the calendar. The ids are narrowed to the
        // width of each global.
        glUserID = qint32(user);
        giUserOrganization = qint16(zeta);
        glUserDepartment = qint32(sales);
        glUserGroup = qint32(g1);
        giCanGenerateReports = 1;
        reports.ConnectToDatabase();
    }

    // Levels are cumulative: 2 grants group, department and organisation read and denies global.
    // All four globals are written on every call, so nothing lingers when a loop moves from one
    // level to the next.
    void setReadLevel(int level) {  // 0 group, 1 department, 2 organisation, 3 global
        giGroupLevelRead = 1;
        giDepartmentLevelRead = level >= 1;
        giOrganizationLevelRead = level >= 2;
        giGlobalLevelRead = level >= 3;
    }

    // Keeps row order, so the comparisons below also check how each list is sorted.
    static std::vector<qint64> ids(const QListWidget* list) {
        std::vector<qint64> out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->data(Qt::UserRole).toLongLong());
        return out;
    }

    CriteriaStandInWindow reports{"frmReports"};
    // Reports and schedules each get a struct of their own, so a test can tell which caller an OK
    // wrote to and that the other stayed untouched. The structs and the window are declared before
    // the callers that point at them, and so are destroyed after them.
    pickers::ReportMembers answer;
    pickers::ScheduleMembers scheduleAnswer;
    pickers::OpenCaller<pickers::ReportMembers> openReports{pickers::callers().reports, &answer, &reports};
    pickers::OpenCaller<pickers::ScheduleMembers> openSchedules{pickers::callers().schedules, &scheduleAnswer,
                                                                &reports};
    qint64 zeta = 0, alpha = 0, sales = 0, buying = 0, study = 0, g1 = 0, g2 = 0, g3 = 0;
    qint64 user = 0, peer = 0, buyer = 0, scholar = 0;
};

TEST_P(CriteriaPickerTest, ListsHoldWhatTheUsersOwnReadReachHolds) {
    Flag* flags[] = {&gblnSelectOrganization, &gblnSelectDepartment, &gblnSelectGroup, &gblnSelectEmployee};
    // Indexed by read level, then by list. A list of units wider than the user's level is empty:
    // with group read he gets no organisations or departments, only his own group and its two
    // active members.
    const std::vector<std::vector<std::vector<qint64>>> want = {
        // organisations, departments, groups, employees (by name)
        {{}, {}, {g1}, {peer, user}},                                             // group read
        {{}, {sales}, {g1}, {peer, user}},                                        // department read
        {{zeta}, {buying, sales}, {g1, g2}, {buyer, peer, user}},                 // organisation read
        {{alpha, zeta}, {buying, sales, study}, {g1, g2, g3}, {scholar, buyer, peer, user}},  // global read
    };
    for (int level = 0; level < 4; ++level) {
        // Pass 0 puts the calendar on the user's own unit, pass 1 on Alpha with no department or
        // group. Both expect the same ids, so a list bounded by the calendar globals instead of
        // the user's would fail in one of them.
        for (int calendar = 0; calendar < 2; ++calendar) {
            // The calendar showing another unit changes nothing.
            giOrganization = qint16(calendar ? alpha : zeta);
            glDepartment = qint32(calendar ? 0 : sales);
            glGroup = qint32(calendar ? 0 : g1);
            for (int list = 0; list < 4; ++list) {
                SCOPED_TRACE(testing::Message() << "level " << level << " list " << list << " calendar " << calendar);
                setReadLevel(level);
                *flags[list] = -1;
                // A new picker for each combination, loaded while its one flag is set; the flag is
                // cleared right after so that the next list does not start with two modes on.
                frmSelectReportCriteria picker;
                picker.Form_Load();
                *flags[list] = 0;
                EXPECT_EQ(ids(picker.lstSingleSelection), want[size_t(level)][size_t(list)]);
                // Nothing is selected yet after loading, even when the list has a single row, so
                // OK has to wait for a choice.
                EXPECT_FALSE(picker.cmdOK->isEnabled());
                EXPECT_FALSE(picker.fraSelectDeselectAll->isVisible());
                EXPECT_TRUE(picker.lstMultipleSelection->isHidden());
            }
        }
    }
}

TEST_P(CriteriaPickerTest, AUserWithoutTheUnitHisLevelNeedsGetsAnEmptyList) {
    setReadLevel(0);
    // With group read only, the group is what bounds the employee list. A zero here must give no
    // rows; treating it as "no limit" would show every employee to the user with the least reach.
    glUserGroup = 0;
    gblnSelectEmployee = -1;
    frmSelectReportCriteria picker;
    picker.Form_Load();
    EXPECT_EQ(picker.lstSingleSelection->count(), 0);
    EXPECT_FALSE(picker.cmdOK->isEnabled());
}

TEST_P(CriteriaPickerTest, FrenchNamesInFrenchOrderAndOkWritesOnlyItsModesMembers) {
    gblnEnglish = 0;
    setReadLevel(3);
    gblnSelectDepartment = -1;
    frmSelectReportCriteria picker;
    picker.Form_Load();
    EXPECT_EQ(picker.windowTitle(), "Sélection d'un département");
    // Étude belongs between Achats and Ventes. Plain code point order would put the accented
    // capital after V and so place it last.
    ASSERT_EQ(ids(picker.lstSingleSelection), (std::vector<qint64>{buying, study, sales}));
    EXPECT_EQ(picker.lstSingleSelection->item(1)->text(), "Étude");
    picker.lstSingleSelection->setCurrentRow(1);
    picker.cmdOK_Click();
    EXPECT_EQ(answer.mlDepartment, study);
    EXPECT_EQ(answer.msDepartment, "Étude");
    // Department mode belongs to the reports caller, so the schedules struct keeps its initial
    // zero.
    EXPECT_EQ(scheduleAnswer.mlDepartment, 0);
    // The mode flags are globals, so each is cleared before the next picker loads under another
    // one.
    gblnSelectDepartment = 0;

    gblnEnglish = -1;
    gblnScheduleGroup = -1;
    frmSelectReportCriteria schedulePicker;
    schedulePicker.Form_Load();
    // Row 0 is Counter, the first of Counter, Desk and Lab. This time the schedules struct is
    // filled and the reports one keeps a zero group.
    schedulePicker.lstSingleSelection->setCurrentRow(0);
    schedulePicker.cmdOK_Click();
    EXPECT_EQ(scheduleAnswer.mlGroup, g1);
    EXPECT_EQ(answer.mlGroup, 0);
    gblnScheduleGroup = 0;

    gblnSelectEmployee = -1;
    frmSelectReportCriteria employees;
    employees.Form_Load();
    // By family name the rows are Aube, Cole, Lee, Roy, so row 2 is the employee stored with
    // blanks around the names.
    employees.lstSingleSelection->setCurrentRow(2);
    EXPECT_EQ(employees.lstSingleSelection->currentItem()->text(), "Lee, Bo");
    // A row is selected at this point, so the empty members below show that Cancel discards a
    // choice already made.
    employees.cmdCancel_Click();
    EXPECT_EQ(answer.mlEmployee, 0);
    EXPECT_EQ(answer.msEmployee, "");
}

TEST_P(CriteriaPickerTest, AFailingListReadShowsItsErrorAndLeavesOnlyCancel) {
    setReadLevel(3);
    // Removing the table makes the group list's query fail on a real database error, after the
    // fixture has filled all the tables.
    structureOnMain("DROP TABLE Groups");
    gblnSelectGroup = -1;
    frmSelectReportCriteria picker;
    picker.Form_Load();
    // An ASSERT, because the next line indexes the first message and must not run on an empty
    // list.
    ASSERT_EQ(prompter.messages.size(), 1u);
    // Checks only for the separator in the message and prints the whole text on failure, so the
    // test does not depend on how an engine words its error.
    EXPECT_TRUE(prompter.messages[0].text.contains(QLatin1String(": "))) << prompter.messages[0].text.toStdString();
    EXPECT_FALSE(picker.cmdOK->isEnabled());
    // The list is disabled along with OK, so after a failed read no row can be picked and the user
    // can only cancel.
    EXPECT_FALSE(picker.lstSingleSelection->isEnabled());
    EXPECT_TRUE(picker.cmdCancel->isEnabled());
}

TALLYRA_ON_BOTH_ENGINES(CriteriaPickerTest);

} // namespace

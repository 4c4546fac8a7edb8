// Which menus and tools the rules give each profile, by open or closed year,
// by records or pending view, by employee or unit, and that every item
// follows its rule both ways when the rules run again.
#include "main/MainWindowFixture.h"
#include "reports/frmReports.h"

#include <QLabel>
#include <QPushButton>
#include <set>

using namespace modCommon;

namespace {

// Compares, name by name, the menu items and tools a login ends up with against the set its rights
// should give. A test logs a profile in, sets the globals for fiscal year, closing date, view and
// selected employee, and available() then runs the window's rules and gathers what is left on.
// Those globals are shared by the whole program, so a test that tries several situations has to
// reset them between two. SetUp registers empty methods for reports that have none and TearDown
// takes them out again.
class MainWindowRightsTest : public MainWindowTest {
protected:
    // The rules are about rights: every report family counts as built here
    // (an unbuilt family's items are disabled whatever the rights).
    void SetUp() override {
        MainWindowTest::SetUp();
        // A command that already has a method keeps it. Only the gaps get an empty method, and
        // each gap is noted so that TearDown removes those and nothing else.
        for (const QString& command : reports::reportCommands())
            if (!reports::reportMethods().has(command)) {
                reports::reportMethods().add(command, [](frmReports&) {});
                standIns_ << command;
            }
    }
    void TearDown() override {
        for (const QString& command : standIns_) reports::reportMethods().remove(command);
        MainWindowTest::TearDown();
    }
    QStringList standIns_;

    // The items and tools available after a polling tick's pair of calls.
    std::set<QString> available() {
        frmMain& m = window();
        // Everything goes off before the allowed controls come on. The result then shows what the
        // rules grant now, not what an earlier call left on.
        m.DeactivateAllControls();
        m.ActivateAllowedControls();
        std::set<QString> on;
        // An item has to be both enabled and visible to count; one that is shown but greyed is
        // left out, as is one that is enabled but hidden.
        for (const char* name : kItems)
            if (enabled(name) && visible(name)) on.insert(QLatin1String(name));
        // isHidden() tells whether the tool itself was hidden. isVisible() would also be false
        // whenever the window around it is not shown, and would lose every tool.
        for (QLabel* tool : {m.imgCreateSingle, m.imgCreateMultiple, m.imgCreateConsecutive, m.imgModify, m.imgRemove,
                             m.imgSubmit, m.imgApprove, m.imgUpdateSelection})
            if (!tool->isHidden()) on.insert(tool->objectName());
        return on;
    }
    // Only the names listed here are looked at. A menu item missing from the list can change its
    // rule without any expected set noticing.
    static constexpr const char* kItems[] = {
        "mnuFileOrganizations", "mnuFileDepartments", "mnuFileGroups", "mnuFileEmployees", "mnuFileCategories",
        "mnuFileEntitlements", "mnuFileHolidays", "mnuFileDatabaseLocation", "mnuFilePrintRequest",
        "mnuSpecialFiscalYearCreate", "mnuSpecialFiscalYearClose", "mnuSpecialFiscalYearRename",
        "mnuSpecialUpdateAdminInfo", "mnuReportsFluctuation", "mnuReportsYTD_Global",
        "mnuReportsYTD_Group", "mnuReportsYTD_Individual", "mnuReportsAbsenteeismCost",
        "mnuReportsAbsenteeismCost_Indiv", "mnuSchedule_Dept"};
};

struct Profile {
    const char* name;
    const char* login;
    QStringList rights;
    int organization, department, group;
};

const Profile kRequester{"requester", "REQ", {"SelfLevelRead"}, 1, 2, 3};
const Profile kSupervisor{"supervisor",
                          "SUP",
                          {"SelfLevelRead", "SelfLevelCreate", "SelfLevelModify", "GroupLevelRead",
                           "GroupLevelCreate", "GroupLevelModify", "DepartmentLevelRead", "IsAuthorizedToApprove",
                           "CanGenerateReports", "AccessToEmployeesModule"},
                          1, 2, 3};

// One situation and the exact set it must give: an extra name fails the case just as a missing one
// does.
struct Case {
    const Profile* profile;  // nullptr: the administrator
    bool closed;
    bool pending;
    bool unit;
    std::set<QString> expected;
};

TEST_P(MainWindowRightsTest, EachProfileGetsExactlyItsItemsAndTools) {
    // The rows are best read in pairs. For the requester, the pending view adds imgRemove and a
    // closed year takes imgSubmit away. For the supervisor, choosing a unit drops
    // mnuFilePrintRequest and imgCreateConsecutive, and the pending view of that unit also drops
    // the remaining create tools, imgModify and imgRemove.
    const Case cases[] = {
        {&kRequester, false, false, false, {"mnuFilePrintRequest", "mnuReportsYTD_Individual", "imgSubmit"}},
        {&kRequester, false, true, false, {"mnuFilePrintRequest", "mnuReportsYTD_Individual", "imgSubmit", "imgRemove"}},
        {&kRequester, true, false, false, {"mnuFilePrintRequest", "mnuReportsYTD_Individual"}},
        {&kSupervisor,
         false,
         false,
         false,
         {"mnuFileEmployees", "mnuFilePrintRequest", "mnuReportsYTD_Group",
          "mnuReportsYTD_Individual", "mnuReportsAbsenteeismCost", "mnuReportsAbsenteeismCost_Indiv",
          "mnuSchedule_Dept", "imgCreateSingle", "imgCreateMultiple", "imgCreateConsecutive", "imgModify",
          "imgRemove", "imgApprove", "imgUpdateSelection"}},
        {&kSupervisor,
         false,
         false,
         true,
         {"mnuFileEmployees", "mnuReportsYTD_Group", "mnuReportsYTD_Individual",
          "mnuReportsAbsenteeismCost", "mnuReportsAbsenteeismCost_Indiv", "mnuSchedule_Dept", "imgCreateSingle",
          "imgCreateMultiple", "imgModify", "imgRemove", "imgApprove", "imgUpdateSelection"}},
        {&kSupervisor,
         false,
         true,
         true,
         {"mnuFileEmployees", "mnuReportsYTD_Group", "mnuReportsYTD_Individual",
          "mnuReportsAbsenteeismCost", "mnuReportsAbsenteeismCost_Indiv", "mnuSchedule_Dept", "imgApprove",
          "imgUpdateSelection"}},
        {&kSupervisor,
         true,
         false,
         false,
         {"mnuFilePrintRequest", "mnuReportsYTD_Group", "mnuReportsYTD_Individual", "mnuReportsAbsenteeismCost",
          "mnuReportsAbsenteeismCost_Indiv", "mnuSchedule_Dept", "imgUpdateSelection"}},
        {nullptr, true, false, false, {"mnuFileDatabaseLocation", "mnuSpecialFiscalYearClose",
                                       "mnuSpecialFiscalYearRename", "mnuSpecialUpdateAdminInfo",
                                       "mnuReportsFluctuation", "mnuReportsYTD_Global", "mnuReportsYTD_Group",
                                       "mnuReportsYTD_Individual", "mnuReportsAbsenteeismCost",
                                       "mnuReportsAbsenteeismCost_Indiv", "mnuSchedule_Dept", "imgUpdateSelection"}},
    };
    const qint16 year = addYear("2026", 46022, 46386);
    // The administrator's row gets every column that Rights() lists, so a right added there is
    // granted here without a change to this test.
    QStringList every;
    for (const auto& r : Rights()) every << QLatin1String(r.column);
    for (const Case& c : cases) {
        // The old window goes first, then the globals it worked with are reset and the program is
        // pointed at the database again. Without this the rights and selection of one case would
        // leak into the next.
        main_.reset();
        ResetState();
        pointProgramAtMain();
        gblnEnglish = -1;
        const Profile admin{"administrator", "ADMIN", every, 0, 0, 0};
        const Profile& p = c.profile ? *c.profile : admin;
        // The administrator's row is stored under year 0, the other profiles' rows under the year
        // being tested.
        logIn(addEmployee(c.profile ? year : 0, p.login, p.rights, p.organization, p.department, p.group), p.login);
        giFiscalYear = year;
        // A closing date other than 0 makes the year closed; 46300 lies inside the year's 46022 to
        // 46386.
        glFiscalYearClosedDate = c.closed ? 46300 : 0;
        window();
        // View and selection are set once the window is loaded, so they hold whatever the loading
        // put there. Pending is 0 and approved is -1; employee 0 stands for a unit.
        gblnShowApproved = c.pending ? 0 : -1;
        if (c.unit) glEmployee = 0;
        const std::set<QString> got = available();
        EXPECT_EQ(got, c.expected) << p.name << (c.closed ? " closed" : " open") << (c.pending ? " pending" : "")
                                   << (c.unit ? " unit" : "");
    }
}

TEST_P(MainWindowRightsTest, RulesSwitchItemsOffAgainWhenTheRightsChange) {
    const qint16 year = addYear("2026", 46022, 46386);
    logIn(addEmployee(year, kSupervisor.login, kSupervisor.rights, 1, 2, 3), kSupervisor.login);
    // The right is raised in memory only, not in the employee's row. The assertion after it proves
    // the item was on, without which its absence later would prove nothing.
    giGlobalLevelRead = 1;
    ASSERT_EQ(available().count("mnuReportsYTD_Global"), 1u);
    giGlobalLevelRead = 0;  // a year where his row has fewer rights
    giAccessToEmployeesModule = 0;
    giIsAuthorizedToApprove = 0;
    // The window is the same one as before, so the items can only have gone off through this
    // second run of the rules.
    const std::set<QString> got = available();
    EXPECT_EQ(got.count("mnuReportsYTD_Global"), 0u);
    EXPECT_EQ(got.count("mnuFileEmployees"), 0u);
    // CanGenerateReports is still set here, so this report needs more than that right.
    EXPECT_EQ(got.count("mnuReportsAbsenteeismCost"), 0u);
    EXPECT_EQ(got.count("imgApprove"), 0u);
}

TEST_P(MainWindowRightsTest, PendingViewOffersRemoveByIdNotByName) {
    const qint16 year = addYear("2026", 46022, 46386);
    const qint32 me = addEmployee(year, "REQ", kRequester.rights);
    addEmployee(year, "REQ2", kRequester.rights);  // same display name
    logIn(me, "REQ");
    window();
    gblnShowApproved = 0;
    EXPECT_EQ(available().count("imgRemove"), 1u);
    // The second row was added right after the first, so its RecordID is taken to be one higher.
    glEmployee = me + 1;
    // The label still shows the user's own name, which leaves the id as the only thing that tells
    // the two employees apart.
    window().lblCurrentSelection_DISPLAY->setText(gsUserFullName);
    EXPECT_EQ(available().count("imgRemove"), 0u) << "another employee with the same name";
}

TEST_P(MainWindowRightsTest, WhileAMarkingToolWaitsOnlyTheMenusComeBack) {
    const qint16 year = addYear("2026", 46022, 46386);
    logIn(addEmployee(year, kSupervisor.login, kSupervisor.rights, 1, 2, 3), kSupervisor.login);
    frmMain& m = window();
    // The flag alone puts the window in the waiting state; no tool is clicked, so what follows
    // depends on the rules and not on the calendar.
    m.mblnMultipleDatesMode = true;
    m.DeactivateAllControls();
    m.ActivateAllowedControls();
    EXPECT_TRUE(enabled("mnuFile"));
    EXPECT_FALSE(m.imgCreateMultiple->isHidden()) << "the running tool stays in view";
    EXPECT_TRUE(m.imgModify->isHidden());
    EXPECT_FALSE(m.cmdQuit->isEnabled());
}

TALLYRA_ON_BOTH_ENGINES(MainWindowRightsTest);

} // namespace

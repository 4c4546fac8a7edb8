// The employee window's states, its return to idle and the unit lists that
// place a new employee, driven without the window.
#include "support/TallyraTest.h"

#include "core/modCommon.h"
#include "employees/EmployeeWindowState.h"

#include <map>
#include <stdexcept>

using namespace employees;
using Op = EmployeeWindowState::Operation;

namespace {

// Units of a small hierarchy: organisations 1 and 2, departments 10 (of 1)
// and 20 (of 2), groups 100 (of 10) and 200 (of 20).
class FakeUnits : public EmployeeWindowState {
public:
    // A click takes a row and the members hold ids, so the two differ: row 1 of each list is
    // organisation 2, department 20 or group 200, and row 0 is 1, 10 or 100.
    FakeUnits() {
        organizations.entries = {{1, "One"}, {2, "Two"}};
        departments.entries = {{10, "Ten"}, {20, "Twenty"}};
        groups.entries = {{100, "Hundred"}, {200, "Two hundred"}};
    }
    // Lets a test tell whether a click got as far as loading the approvers, by comparing the count
    // before and after.
    int approverLoads = 0;
    bool failApprovers = false;

protected:
    // A department missing from the map gives false and leaves the output untouched, as for a row
    // that is not in the database.
    bool ReadDepartmentOrganization(qint32 department, qint16& organization) override {
        if (!departmentOf.count(department)) return false;
        organization = departmentOf.at(department);
        return true;
    }
    // The organisation is found through the department: group 200 gives 20, and 20 gives 2. A
    // group naming a department absent from departmentOf makes at() throw, so the two maps must be
    // kept in step.
    bool ReadGroupUnits(qint32 group, qint16& organization, qint32& department) override {
        if (!groupOf.count(group)) return false;
        department = groupOf.at(group);
        organization = departmentOf.at(department);
        return true;
    }
    // Counts before it throws, so a failed load is counted too.
    void LoadApprovedBy() override {
        ++approverLoads;
        if (failApprovers) throw std::runtime_error("read failed");
    }

public:
    // Public so that a test can take a row away while its entry stays in the list.
    std::map<qint32, qint16> departmentOf{{10, 1}, {20, 2}};
    std::map<qint32, qint32> groupOf{{100, 10}, {200, 20}};
};

// What a click leaves behind: the ids held, 0 for none, and the selected rows, -1 for none.
struct Placed {
    qint16 organization;
    qint32 department, group;
    int orgRow, deptRow, groupRow;
};

Placed placed(const FakeUnits& s) {
    return {s.miOrganization, s.mlDepartment, s.mlGroup, s.organizations.selected, s.departments.selected,
            s.groups.selected};
}

// Compares field by field so that a failure names the unit or row that differs.
void expectPlaced(const FakeUnits& s, const Placed& want) {
    const Placed got = placed(s);
    EXPECT_EQ(got.organization, want.organization);
    EXPECT_EQ(got.department, want.department);
    EXPECT_EQ(got.group, want.group);
    EXPECT_EQ(got.orgRow, want.orgRow);
    EXPECT_EQ(got.deptRow, want.deptRow);
    EXPECT_EQ(got.groupRow, want.groupRow);
}

class EmployeeWindowStateTest : public TallyraTest {};

// The steps run in order on one object, so each expected placing also depends on the clicks before
// it; inserting or moving a step changes those that follow. A click sets the units above it and
// clears those below: department 20 brings organisation 2 and drops the group.
TEST_F(EmployeeWindowStateTest, UnitClicksPlaceTheEmployeeAndHighlightHisUnits) {
    FakeUnits s;
    s.BeginAdd();
    struct Step {
        const char* click;
        std::function<void(FakeUnits&)> act;
        Placed after;
    };
    const std::vector<Step> steps = {
        {"a group", [](FakeUnits& u) { u.lstGroups_Click(1); }, {2, 20, 200, 1, 1, 1}},
        {"an organisation", [](FakeUnits& u) { u.lstOrganizations_Click(0); }, {1, 0, 0, 0, -1, -1}},
        {"a department", [](FakeUnits& u) { u.lstDepartments_Click(1); }, {2, 20, 0, 1, 1, -1}},
        {"a group whose row is gone",
         [](FakeUnits& u) {
             // The list still shows group 100 but its units can no longer be read. The group and
             // its row are taken, while organisation 2 and department 20 stay from the step
             // before.
             u.groupOf.erase(100);
             u.lstGroups_Click(0);
         },
         {2, 20, 100, 1, 1, 0}},
        {"while code fills the lists",
         [](FakeUnits& u) {
             // While the guard lives the click must do nothing, so the placing expected is that of
             // the previous step. The guard ends with the lambda, before the flag is checked to be
             // 0.
             ExitSubGuard guard(u.mblnExitSub);
             u.lstOrganizations_Click(0);
         },
         {2, 20, 100, 1, 1, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click);
        // Any value but 0 would do: it lets a reset be told from approvers left alone.
        s.mlApprovalBy_FirstLevel = s.mlApprovalBy_SecondLevel = 5;
        const int loads = s.approverLoads;
        step.act(s);
        expectPlaced(s, step.after);
        // Taken from the load count, not from the table: a step that loads the approvers must also
        // have cleared both levels, and one that does not must leave both at 5.
        const bool ran = s.approverLoads > loads;
        EXPECT_EQ(s.mlApprovalBy_FirstLevel, ran ? 0 : 5);
        EXPECT_EQ(s.mlApprovalBy_SecondLevel, ran ? 0 : 5);
        EXPECT_EQ(s.mblnExitSub, 0);
    }
}

TEST_F(EmployeeWindowStateTest, TheGuardIsClearedWhenAHandlerFails) {
    FakeUnits s;
    s.failApprovers = true;
    // The exception starts in LoadApprovedBy and passes through the click handler, so the flag can
    // only be back at 0 if unwinding released it.
    EXPECT_THROW(s.lstOrganizations_Click(1), std::runtime_error);
    EXPECT_EQ(s.mblnExitSub, 0);
    s.failApprovers = false;
    // A flag left set would make this click do nothing, as in the guarded step above; organisation
    // 1 shows that the handler runs again.
    s.lstOrganizations_Click(0);
    EXPECT_EQ(s.miOrganization, 1);
}

TEST_F(EmployeeWindowStateTest, OnlyTheIdleStateLetsTheWindowCloseTransferOrList) {
    // The captions compared below are the English ones, so the language is set here and not left
    // to an earlier test.
    modCommon::gblnEnglish = -1;
    struct Case {
        const char* state;
        std::function<void(FakeUnits&)> enter;
        Op operation;
        bool add, modify, deactivate, pickers, inputs;
        const char *addCaption, *modifyCaption;
    };
    const std::vector<Case> cases = {
        {"idle", [](FakeUnits&) {}, Op::Idle, true, true, true, false, false, "Add", "Modify"},
        {"adding", [](FakeUnits& s) { s.BeginAdd(); }, Op::Adding, true, false, false, true, true, "SAVE", "Modify"},
        {"choosing whom to modify", [](FakeUnits& s) { s.BeginModify(); }, Op::Modifying, false, false, false, true,
         false, "Add", "Modify"},
        {"modifying",
         [](FakeUnits& s) {
             // Modifying has two stages. BeginModify alone leaves the inputs and the Add, Modify
             // and Deactivate commands off; only the loaded employee turns on the inputs and
             // Modify, whose caption becomes UPDATE.
             s.BeginModify();
             s.EmployeeLoadedForModify();
         },
         Op::Modifying, false, true, false, true, true, "Add", "UPDATE"},
        {"deactivating",
         [](FakeUnits& s) {
             s.BeginDeactivate();
             s.EmployeeLoadedForDeactivate();
         },
         Op::Deactivating, false, false, true, false, false, "Add", "Modify"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        FakeUnits s;
        c.enter(s);
        EXPECT_EQ(s.operation(), c.operation);
        // Quit, transfer and list are expected exactly when cancel is not, so one flag gives the
        // four values and the table needs no columns for them.
        const bool idle = c.operation == Op::Idle;
        EXPECT_EQ(s.commands.add, c.add);
        EXPECT_EQ(s.commands.modify, c.modify);
        EXPECT_EQ(s.commands.deactivate, c.deactivate);
        EXPECT_EQ(s.commands.approverPickers, c.pickers);
        EXPECT_EQ(s.inputsEnabled, c.inputs);
        EXPECT_EQ(s.commands.quit, idle);
        EXPECT_EQ(s.commands.transfer, idle);
        EXPECT_EQ(s.commands.listRecords, idle);
        EXPECT_EQ(s.commands.cancel, !idle);
        EXPECT_EQ(s.addCaption(), c.addCaption);
        EXPECT_EQ(s.modifyCaption(), c.modifyCaption);
        // Runs for the idle case too, where cancelling must leave the window idle.
        s.CancelOperation();
        EXPECT_EQ(s.operation(), Op::Idle);
        EXPECT_TRUE(s.commands.quit);
        EXPECT_EQ(s.addCaption(), "Add");
    }
}

TEST_F(EmployeeWindowStateTest, AddingEnablesTheListsTheUsersReachAllows) {
    struct Case {
        const char* user;
        employees::Reach reach;
        bool organizations, departments, groups;
    };
    // A reach holds organisation, department and group, 0 meaning no limit at that level. A list
    // is enabled only where the reach is 0: {1, 10, 0} fixes the first two and leaves the groups
    // open.
    for (const Case& c : {Case{"administrator", {}, true, true, true}, Case{"organisation", {1, 0, 0}, false, true, true},
                          Case{"department", {1, 10, 0}, false, false, true},
                          Case{"group", {1, 10, 100}, false, false, false}}) {
        SCOPED_TRACE(c.user);
        FakeUnits s;
        s.reach = c.reach;
        s.BeginAdd();
        EXPECT_EQ(s.organizations.enabled, c.organizations);
        EXPECT_EQ(s.departments.enabled, c.departments);
        EXPECT_EQ(s.groups.enabled, c.groups);
    }
}

TEST_F(EmployeeWindowStateTest, ReturnToIdleClearsTheWorkButKeepsSingleEntriesAndTheUsersUnits) {
    FakeUnits s;
    s.organizations.entries = {{1, "One"}};  // a single organisation
    s.reach = {0, 0, 0};
    // The 7 is the count of active employees, which must survive the return to idle.
    UnitLists lists{s.organizations.entries, s.departments.entries, s.groups.entries, 7};
    // A list with a single entry is selected without a click: row 0, organisation 1. The other two
    // lists have two entries each and stay unselected.
    s.TakeUnitLists(lists);
    EXPECT_EQ(s.miOrganization, 1);
    EXPECT_EQ(s.organizations.selected, 0);

    s.BeginAdd();
    // Places the employee in group 100 of department 10, so that the return has a department and a
    // group to clear.
    s.lstGroups_Click(0);
    s.mlRecordID = 9;
    s.mblnNoEMailAccepted = -1;
    s.mblnReloadEmployees = -1;
    // These are globals, outside the window's state, yet the return must clear them as well; they
    // are given values other than 0 so that clearing shows.
    modCommon::gsngFirstHalfStart[1] = 8;
    modCommon::gblnHoursTyped[3] = -1;
    modCommon::gsngHoursWorkedDaily = 7.5f;
    s.CancelOperation();

    expectPlaced(s, {1, 0, 0, 0, -1, -1});  // the single organisation keeps its member
    EXPECT_EQ(s.mlRecordID, 0);
    EXPECT_EQ(s.mblnNoEMailAccepted, 0);
    EXPECT_EQ(s.mblnReloadEmployees, -1);  // left for the Transfer button
    EXPECT_EQ(s.mlActiveEmployees, 7);
    EXPECT_EQ(modCommon::gsngFirstHalfStart[1], 0);
    EXPECT_EQ(modCommon::gblnHoursTyped[3], 0);
    EXPECT_EQ(modCommon::gsngHoursWorkedDaily, 0);
    EXPECT_FALSE(s.organizations.enabled || s.departments.enabled || s.groups.enabled);

    // A user limited to a group keeps his own units through the return.
    FakeUnits own;
    // The ids come from the reach and no list is clicked, so the rows stay at -1 although the
    // units are set.
    own.reach = {2, 20, 200};
    own.CancelOperation();
    expectPlaced(own, {2, 20, 200, -1, -1, -1});
}

TEST_F(EmployeeWindowStateTest, TheModulesNoticeIsForEveryUserButTheAdministrator) {
    FakeUnits s;
    // Both spellings are tried because the administrator's name is compared without regard to
    // case.
    for (const char* user : {"admin", "ADMIN"}) {
        modCommon::gsUserName = user;
        EXPECT_FALSE(s.ShowsModulesNotice(3)) << user;
    }
    modCommon::gsUserName = "JDOE";
    EXPECT_TRUE(s.ShowsModulesNotice(3));
    EXPECT_FALSE(s.ShowsModulesNotice(2));
    // 0 selects French; the notice takes the administrator's name from the global set next.
    modCommon::gblnEnglish = 0;
    modCommon::gsAdministratorName = "Ada Root";
    EXPECT_EQ(ModulesNotice().text,
              "L'administrateur du système (Ada Root) est le seul usager ayant le pouvoir d'accorder ces privilèges.");
}

} // namespace

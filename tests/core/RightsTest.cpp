// The one rights answer: which levels reach which employee or unit, the
// closed year, reports on oneself, and decisions on requests.
#include "support/TallyraTest.h"

#include "core/Rights.h"
#include "core/modCommon.h"

using namespace modCommon;
using rights::Operation;
using rights::Target;

namespace {

class RightsTest : public TallyraTest {
protected:
    // Makes the user employee 10 of organization 1, department 20, group 30. The targets below are
    // placed relative to these four numbers, so a change here changes what each of them means to
    // the tests.
    void SetUp() override {
        TallyraTest::SetUp();
        gsUserName = "JDOE";
        glUserID = 10;
        giUserOrganization = 1;
        glUserDepartment = 20;
        glUserGroup = 30;
    }
};

// The values stand in the order organization, department, group, employee. A 0 leaves a level
// open: {1, 20, 30, 0} is group 30 as a whole and {0, 0, 0, 0} is everything.
const Target kSelf{1, 20, 30, 10};
const Target kGroupMate{1, 20, 30, 11};
const Target kDepartmentMate{1, 20, 31, 12};
const Target kOrganizationMate{1, 21, 0, 13};
const Target kStranger{2, 40, 50, 14};
const Target kOwnGroup{1, 20, 30, 0};
const Target kOwnDepartment{1, 20, 0, 0};
const Target kOwnOrganization{1, 0, 0, 0};
const Target kEverything{0, 0, 0, 0};

// Holds the address of the global right, so one loop can switch on a different right for each
// case.
struct LevelCase {
    const char* level;
    Int16* read;
    std::vector<Target> reached;
    std::vector<Target> notReached;
};

TEST_F(RightsTest, EachLevelReachesItsOwnSpanOnly) {
    const std::vector<LevelCase> cases = {
        {"self", &giSelfLevelRead, {kSelf}, {kGroupMate, kOwnGroup, kEverything}},
        {"group", &giGroupLevelRead, {kSelf, kGroupMate, kOwnGroup}, {kDepartmentMate, kOwnDepartment}},
        {"department",
         &giDepartmentLevelRead,
         {kGroupMate, kDepartmentMate, kOwnGroup, kOwnDepartment},
         {kOrganizationMate, kOwnOrganization}},
        {"organization",
         &giOrganizationLevelRead,
         {kDepartmentMate, kOrganizationMate, kOwnOrganization},
         {kStranger, kEverything}},
        {"global", &giGlobalLevelRead, {kStranger, kEverything, kSelf}, {}},
    };
    for (const LevelCase& c : cases) {
        // Without this the right of the case before would stay on and hide a gap: the group right
        // would still reach kGroupMate when the department right is under test.
        for (const auto& r : Rights()) *r.value = 0;
        *c.read = 1;
        for (const Target& t : c.reached)
            EXPECT_TRUE(rights::May(Operation::Read, t)) << c.level << " should reach employee " << t.employee;
        for (const Target& t : c.notReached)
            EXPECT_FALSE(rights::May(Operation::Read, t)) << c.level << " reached employee " << t.employee;
        EXPECT_FALSE(rights::May(Operation::Create, c.reached.front())) << "a read right creates nothing";
    }
}

// The user's units and the target's are all 0 here. Equal zeros must not count as a shared unit,
// or these three rights would reach employee 99, who belongs to none.
TEST_F(RightsTest, UserWithoutUnitsReachesNothingBelowGlobal) {
    giUserOrganization = 0;
    glUserDepartment = 0;
    glUserGroup = 0;
    giGroupLevelRead = giDepartmentLevelRead = giOrganizationLevelRead = 1;
    EXPECT_FALSE(rights::May(Operation::Read, {0, 0, 0, 99}));
    EXPECT_FALSE(rights::May(Operation::Read, kEverything));
}

TEST_F(RightsTest, ClosedYearRefusesEveryChangeButNotReading) {
    giSelfLevelRead = giSelfLevelCreate = giSelfLevelModify = giIsAuthorizedToApprove = 1;
    // These two answers before the year is closed show that the refusals below come from the
    // closing date and not from a lacking right. The test sets no separate right to remove.
    EXPECT_TRUE(rights::May(Operation::Create, kSelf));
    EXPECT_TRUE(rights::May(Operation::Remove, kSelf));
    glFiscalYearClosedDate = 45000;
    EXPECT_TRUE(rights::May(Operation::Read, kSelf));
    EXPECT_FALSE(rights::May(Operation::Create, kSelf));
    EXPECT_FALSE(rights::May(Operation::Modify, kSelf));
    EXPECT_FALSE(rights::May(Operation::Remove, kSelf));
    EXPECT_FALSE(rights::MayDecideRequest(11, 10, 0));
    giAccessToEmployeesModule = 1;
    EXPECT_FALSE(rights::MayMaintain(rights::Module::Employees));
}

TEST_F(RightsTest, ReportsOnOthersNeedTheReportRightButNeverOnOneself) {
    giGlobalLevelRead = 1;
    EXPECT_TRUE(rights::May(Operation::Report, kSelf)) << "the individual report on oneself";
    EXPECT_FALSE(rights::May(Operation::Report, kGroupMate));
    EXPECT_FALSE(rights::May(Operation::Report, kEverything));
    giCanGenerateReports = 1;
    EXPECT_TRUE(rights::May(Operation::Report, kStranger));
    // The report right does not widen what the user may read: with department reading alone, a
    // report on department 20 is allowed and one on an employee of department 21 is not.
    giGlobalLevelRead = 0;
    giDepartmentLevelRead = 1;
    EXPECT_TRUE(rights::May(Operation::Report, kOwnDepartment));
    EXPECT_FALSE(rights::May(Operation::Report, kOrganizationMate));
}

// The arguments are the requester, the approver and the backup approver, with 0 for no backup. The
// user is employee 10, so (10, 10, 0) is refused although it is addressed to him.
TEST_F(RightsTest, RequestsAreDecidedOnlyByTheirApproversAndNeverByTheRequester) {
    giIsAuthorizedToApprove = 1;
    EXPECT_TRUE(rights::MayDecideRequest(11, 10, 0));
    EXPECT_TRUE(rights::MayDecideRequest(11, 5, 10)) << "the backup approver";
    EXPECT_FALSE(rights::MayDecideRequest(11, 5, 6)) << "addressed to others";
    EXPECT_FALSE(rights::MayDecideRequest(10, 10, 0)) << "his own request";
    giIsAuthorizedToApprove = 0;
    EXPECT_FALSE(rights::MayDecideRequest(11, 10, 0));
}

// Row 77 has the user's own organization, department and group, so only the employee number tells
// it from rights::Self().
TEST_F(RightsTest, IdentityIsTheRecordIdNotTheName) {
    giSelfLevelModify = 1;
    gsUserFullName = "John Doe";
    EXPECT_FALSE(rights::May(Operation::Modify, {1, 20, 30, 77})) << "another row with the same name";
    EXPECT_TRUE(rights::May(Operation::Modify, rights::Self()));
}

} // namespace

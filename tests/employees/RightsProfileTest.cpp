// The rights profile: the cascade, the grant rule, the flags a user may
// not give kept at their stored or add value, and the approver rules.
#include "support/TallyraTest.h"

#include "core/modCommon.h"
#include "employees/ApproverRules.h"
#include "employees/RightsProfile.h"

using namespace modCommon;
using namespace employees;

namespace {

class RightsProfileTest : public TallyraTest {};

// The grid as five rows of three marks, Global first: "RCM" ticked, "." clear.
std::string grid(const Profile& p) {
    std::string out;
    for (int l = 0; l < kLevels; ++l) {
        if (l) out += ' ';
        // The strength is used as an index into the literal, so its letters must stay in the order
        // of the Strength values.
        for (int s = 0; s < kStrengths; ++s) out += p.levels[size_t(l)][size_t(s)] ? "RCM"[s] : '.';
    }
    return out;
}

// The inverse of grid(). Each level takes four characters, three marks and a blank, so Global's
// create is at 1 and Self's modify at 18; a shorter text would be read past its end. Any mark but
// a full stop counts as ticked, and the privileges keep their defaults.
Profile fromGrid(const std::string& text) {
    Profile p;
    for (int l = 0; l < kLevels; ++l)
        for (int s = 0; s < kStrengths; ++s) p.levels[size_t(l)][size_t(s)] = text[size_t(l * 4 + s)] != '.';
    return p;
}

// Ticking spreads to the weaker strengths and the narrower levels down to Group: Organization
// create gives "RC." to Organization, Department and Group. Clearing goes the other way, to the
// stronger strengths and the broader levels: Department create leaves "R.." at Global,
// Organization and Department, and Group untouched. Self stands apart and neither sends nor
// receives a change across levels.
TEST_F(RightsProfileTest, TheCascadeKeepsEveryGridConsistent) {
    struct Case {
        Level level;
        Strength strength;
        bool ticked;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {Level::Global, Strength::Modify, true, "... ... ... ... ...", "RCM RCM RCM RCM ..."},
        {Level::Global, Strength::Modify, false, "RCM RCM RCM RCM ...", "RC. RCM RCM RCM ..."},
        {Level::Organization, Strength::Create, true, "... ... ... ... ...", "... RC. RC. RC. ..."},
        {Level::Organization, Strength::Read, false, "RCM RCM RCM RCM RCM", "... ... RCM RCM RCM"},
        {Level::Department, Strength::Create, false, "RCM RCM RCM RCM ...", "R.. R.. R.. RCM ..."},
        {Level::Group, Strength::Read, false, "RCM RCM RCM RCM RCM", "... ... ... ... RCM"},
        {Level::Group, Strength::Modify, true, "... ... ... ... ...", "... ... ... RCM ..."},
        {Level::Self, Strength::Modify, true, "... ... ... ... ...", "... ... ... ... RCM"},
        {Level::Self, Strength::Read, false, "RCM RCM RCM RCM RCM", "RCM RCM RCM RCM ..."},
        {Level::Self, Strength::Create, false, "... ... ... ... RCM", "... ... ... ... R.."},
    };
    for (const Case& c : cases) {
        Profile p = fromGrid(c.before);
        Cascade(p, c.level, c.strength, c.ticked);
        EXPECT_EQ(grid(p), c.after) << c.before << " -> " << int(c.level) << "/" << int(c.strength) << " " << c.ticked;
    }
}

// Holding a right opens just that mark: organisation modify opens neither its read nor the levels
// below. Create or modify held at some level also opens the same strength for Self. Self's read is
// closed even to the administrator, since it is not a matter of granting.
TEST_F(RightsProfileTest, TheGrantRuleOpensOnlyWhatTheUserHolds) {
    struct Case {
        const char* who;
        // Run inside the loop after the reset, not when the table is built, so the rights of one
        // case do not reach the next.
        std::function<void()> arrange;
        const char* grid;  // levels the user may give
        bool approve, hidden, modules;
    };
    const Case cases[] = {
        {"group view and create", [] { giGroupLevelRead = giGroupLevelCreate = 1; }, "... ... ... RC. .C.", false,
         false, false},
        {"organisation modify, approver, hidden categories",
         [] {
             giOrganizationLevelModify = giIsAuthorizedToApprove = giAccessToRestrictedCategory = 1;
             giGlobalLevelModify = giAccessToEmployeesModule = 1;  // never consulted
         },
         "... ..M ... ... ..M", true, true, false},
        {"the administrator", [] { gsUserName = "ADMIN"; }, "RCM RCM RCM RCM .CM", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // The rights and the user's name are globals, so they are cleared before the name is set
        // and the case arranged; GrantRule then reads them.
        ResetState();
        gsUserName = "JDOE";
        c.arrange();
        const GrantMask m = GrantRule();
        // The mask is copied into a profile only so that grid() can print it.
        Profile asFlags;
        asFlags.levels = {};
        for (size_t l = 0; l < size_t(kLevels); ++l)
            for (size_t s = 0; s < size_t(kStrengths); ++s) asFlags.levels[l][s] = m.levels[l][s];
        EXPECT_EQ(grid(asFlags), c.grid);
        EXPECT_EQ(m.at(Privilege::IsAuthorizedToApprove), c.approve);
        EXPECT_EQ(m.at(Privilege::AccessToRestrictedCategory), c.hidden);
        // One expectation serves both modules: holding the employees module, as the second case
        // does, does not let a user give it, and only the administrator may.
        EXPECT_EQ(m.at(Privilege::AccessToCategoriesModule), c.modules);
        EXPECT_EQ(m.at(Privilege::AccessToEmployeesModule), c.modules);
    }
}

// The user may give Group read and create and Self create, and everything in the edited profile is
// ticked. Each mark outside the mask must fall back to its value in the stored profile or, for a
// new employee, to the add value.
TEST_F(RightsProfileTest, FlagsTheUserMayNotGiveKeepTheirStoredOrAddValue) {
    gsUserName = "JDOE";
    giGroupLevelRead = giGroupLevelCreate = 1;
    const GrantMask mask = GrantRule();
    // Everything ticked, as a cascade, a template or the categories module may leave it.
    Profile edited = fromGrid("RCM RCM RCM RCM RCM");
    edited.privileges.fill(1);

    // A null stored profile stands for an employee being added. The ungranted flags then go to 0,
    // apart from Self's read.
    const Profile added = KeepUngranted(edited, mask, nullptr);
    EXPECT_EQ(grid(added), "... ... ... RC. RC.");  // own view always, own create granted
    EXPECT_EQ(added.at(Privilege::AccessToCategoriesModule), 0);
    EXPECT_EQ(added.at(Privilege::AccessToRestrictedCategory), 0);

    Profile stored = fromGrid("... R.. R.. R.. R..");
    stored.at(Privilege::AccessToCategoriesModule) = 1;
    edited.at(Privilege::AccessToRestrictedCategory) = 1;  // ticked by the module on load
    const Profile modified = KeepUngranted(edited, mask, &stored);
    // Organization and Department keep their stored read and lose the ticked create and modify.
    // Group and Self keep the read and gain the granted create, but not modify.
    EXPECT_EQ(grid(modified), "... R.. R.. RC. RC.");
    EXPECT_EQ(modified.at(Privilege::AccessToCategoriesModule), 1);
    EXPECT_EQ(modified.at(Privilege::AccessToRestrictedCategory), 0);
}

// The approvers are checked against the employee and against each other, whichever of the two is
// chosen last: 6 is refused as main approver when it is already the backup.
TEST_F(RightsProfileTest, NobodyApprovesHimselfAndTheBackupIsAnotherPerson) {
    gblnEnglish = -1;
    struct Case {
        ApproverLevel level;
        // 0 stands for nobody. A main approver of 0 can be chosen even with a backup set, as the
        // last case shows, but a backup cannot be chosen while the main one is 0.
        qint32 candidate, employee, main, backup;
        const char* refusal;  // "" when accepted
    };
    const Case cases[] = {
        {ApproverLevel::Main, 5, 0, 0, 0, ""},
        {ApproverLevel::Main, 5, 5, 0, 0, "cannot approve his or her own"},
        {ApproverLevel::Backup, 6, 9, 0, 0, "must specify a first level"},
        {ApproverLevel::Backup, 5, 9, 5, 0, "cannot be the same as the first"},
        {ApproverLevel::Backup, 9, 9, 5, 0, "cannot approve his or her own"},
        {ApproverLevel::Backup, 6, 9, 5, 0, ""},
        {ApproverLevel::Main, 6, 9, 5, 6, "cannot be the same as the first"},
        {ApproverLevel::Main, 0, 9, 5, 6, ""},
    };
    for (const Case& c : cases) {
        const auto refusal = RefuseApprover(c.level, c.candidate, c.employee, c.main, c.backup);
        EXPECT_EQ(refusal.has_value(), *c.refusal != '\0') << c.candidate;
        // The comparison above does not stop the test, so the refusal is read only when there is
        // one.
        if (refusal) {
            EXPECT_EQ(refusal->title, "ERROR:");
            EXPECT_TRUE(refusal->text.contains(c.refusal)) << refusal->text.toStdString();
        }
    }
}

} // namespace

/*
 * Decides which rights the logged-in user may hand out and keeps an edited profile within them.
 * GrantRule builds a mask from the user's own flags in modCommon; GrantsEveryRight compares a held
 * profile with that mask, and KeepUngranted uses it to undo edits the user may not make. Cascade
 * changes the grid one click at a time, and LevelNumber reduces a row to a single number. The enum
 * values serve as array indexes throughout, so their order and that of the tables here must agree.
 */
#include "employees/RightsProfile.h"

#include "core/Rights.h"
#include "core/modCommon.h"

using namespace modCommon;

namespace employees {

QString LevelColumn(Level level, Strength strength) {
    static const char* const rows[kLevels] = {"Global", "Organization", "Department", "Group", "Self"};
    static const char* const columns[kStrengths] = {"Read", "Create", "Modify"};
    // Row, "Level" and column are joined: Department with Create gives "DepartmentLevelCreate".
    return QLatin1String(rows[size_t(level)]) + QStringLiteral("Level") + QLatin1String(columns[size_t(strength)]);
}

QString PrivilegeColumn(Privilege privilege) {
    // The names stand in the order of the Privilege enum, whose value is the index.
    static const char* const names[kPrivileges] = {
        "IsAuthorizedToApprove",     "AccessToRestrictedCategory", "CanViewComments",
        "CanGenerateReports",        "AccessToDepartmentsModule",  "AccessToGroupsModule",
        "AccessToEmployeesModule",   "AccessToCategoriesModule",   "AccessToEntitlementsModule"};
    return QLatin1String(names[size_t(privilege)]);
}

GrantMask GrantRule() {
    const bool admin = rights::IsAdministrator();
    GrantMask m;
    // Rows 0 to 2 here are Organization, Department and Group, which are levels 1 to 3 of the
    // grid; hence the row + 1 below.
    const qint16 own[3][3] = {
        {giOrganizationLevelRead, giOrganizationLevelCreate, giOrganizationLevelModify},
        {giDepartmentLevelRead, giDepartmentLevelCreate, giDepartmentLevelModify},
        {giGroupLevelRead, giGroupLevelCreate, giGroupLevelModify}};
    for (int s = 0; s < kStrengths; ++s) {
        m.at(Level::Global, Strength(s)) = admin;
        for (int row = 0; row < 3; ++row) m.levels[size_t(row + 1)][size_t(s)] = admin || own[row][s] == 1;
    }
    m.at(Level::Self, Strength::Read) = false;
    // An own-records right may be given by whoever holds the same strength on at least one unit
    // level.
    m.at(Level::Self, Strength::Create) =
        admin || giOrganizationLevelCreate == 1 || giDepartmentLevelCreate == 1 || giGroupLevelCreate == 1;
    m.at(Level::Self, Strength::Modify) =
        admin || giOrganizationLevelModify == 1 || giDepartmentLevelModify == 1 || giGroupLevelModify == 1;
    // Unlike the flags below, this one is not opened by being administrator.
    m.at(Privilege::IsAuthorizedToApprove) = giIsAuthorizedToApprove == 1;
    m.at(Privilege::AccessToRestrictedCategory) = admin || giAccessToRestrictedCategory == 1;
    m.at(Privilege::CanViewComments) = admin || giCanViewComments == 1;
    m.at(Privilege::CanGenerateReports) = admin || giCanGenerateReports == 1;
    for (Privilege p : {Privilege::AccessToDepartmentsModule, Privilege::AccessToGroupsModule,
                        Privilege::AccessToEmployeesModule, Privilege::AccessToCategoriesModule,
                        Privilege::AccessToEntitlementsModule})
        m.at(p) = admin;
    return m;
}

bool GrantsEveryRight(const GrantMask& mask, const Profile& held) {
    for (size_t l = 0; l < size_t(kLevels); ++l)
        for (size_t s = 0; s < size_t(kStrengths); ++s) {
            // GrantRule leaves this flag false although every employee has it; without the skip, a
            // holder of it would fail the test.
            if (Level(l) == Level::Self && Strength(s) == Strength::Read) continue;
            if (held.levels[l][s] != 0 && !mask.levels[l][s]) return false;
        }
    for (size_t p = 0; p < size_t(kPrivileges); ++p)
        if (held.privileges[p] != 0 && !mask.privileges[p]) return false;
    return true;
}

Profile KeepUngranted(const Profile& edited, const GrantMask& mask, const Profile* stored) {
    // Stands in for the stored row when an employee is being added and `stored` is null.
    Profile added;
    added.at(Level::Self, Strength::Read) = 1;
    const Profile& fallback = stored ? *stored : added;
    Profile out = edited;
    for (size_t l = 0; l < size_t(kLevels); ++l)
        for (size_t s = 0; s < size_t(kStrengths); ++s)
            if (!mask.levels[l][s]) out.levels[l][s] = fallback.levels[l][s];
    for (size_t p = 0; p < size_t(kPrivileges); ++p)
        if (!mask.privileges[p]) out.privileges[p] = fallback.privileges[p];
    return out;
}

void Cascade(Profile& profile, Level level, Strength strength, bool ticked) {
    const int row = int(level), column = int(strength);
    // The clicked box is set here, and the loop below leaves it out. Ticking Department Modify
    // also ticks Department Read and Create and all three Group boxes; clearing Department Create
    // also clears Department Modify and the Create and Modify boxes of Organization and Global.
    profile.levels[size_t(row)][size_t(column)] = ticked ? 1 : 0;
    const bool self = level == Level::Self;
    for (int r = 0; r < kLevels; ++r) {
        if ((r == int(Level::Self)) != self) continue;
        for (int c = 0; c < kStrengths; ++c) {
            // Ticking reaches this row and narrower ones, weaker columns;
            // clearing reaches this row and wider ones, stronger columns.
            const bool reached = ticked ? (r >= row && c <= column && (r > row || c < column))
                                        : (r <= row && c >= column && (r < row || c > column));
            if (reached) profile.levels[size_t(r)][size_t(c)] = ticked ? 1 : 0;
        }
    }
}

int LevelNumber(const Profile& profile, Level level) {
    // Tested from the strongest down, so the strongest flag decides even when a weaker one is not
    // set.
    if (profile.at(level, Strength::Modify)) return 3;
    if (profile.at(level, Strength::Create)) return 2;
    if (level == Level::Self || profile.at(level, Strength::Read)) return 1;
    return 0;
}

} // namespace employees

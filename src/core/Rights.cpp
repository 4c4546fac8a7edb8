/*
 * Answers permission questions from the global rights values, without keeping any state of its
 * own. May picks the right an operation needs and tries it level by level, pairing RightsAt (is it
 * granted?) with Reaches (does the level cover the target?). The other checks read single flags,
 * and those that lead to a change also demand an open year.
 */
#include "core/Rights.h"

#include "core/modCommon.h"

using namespace modCommon;

namespace rights {

namespace {

enum Level { SelfLevel, GroupLevel, DepartmentLevel, OrganizationLevel, GlobalLevel };

// One level's row of rights; callers choose the column through a member pointer.
struct LevelRights {
    Int16 read, create, modify;
};

LevelRights RightsAt(Level level) {
    switch (level) {
    case SelfLevel: return {giSelfLevelRead, giSelfLevelCreate, giSelfLevelModify};
    case GroupLevel: return {giGroupLevelRead, giGroupLevelCreate, giGroupLevelModify};
    case DepartmentLevel: return {giDepartmentLevelRead, giDepartmentLevelCreate, giDepartmentLevelModify};
    case OrganizationLevel:
        return {giOrganizationLevelRead, giOrganizationLevelCreate, giOrganizationLevelModify};
    case GlobalLevel: return {giGlobalLevelRead, giGlobalLevelCreate, giGlobalLevelModify};
    }
    // Reached only by a value outside the enum, which is then granted nothing.
    return {0, 0, 0};
}

// Whether the level's span around the user holds the target. A unit target
// is held only when the whole unit lies inside the span: a department is not
// inside the user's group.
bool Reaches(Level level, const Target& t) {
    // The non-zero tests matter because 0 means "no unit" on both sides: without them a user with
    // no group would match each target whose group is 0. Likewise, employee > 0 keeps a unit
    // target from passing as the user himself.
    switch (level) {
    case SelfLevel: return t.employee > 0 && t.employee == glUserID;
    case GroupLevel: return glUserGroup != 0 && t.group == glUserGroup;
    case DepartmentLevel: return glUserDepartment != 0 && t.department == glUserDepartment;
    case OrganizationLevel: return giUserOrganization != 0 && t.organization == giUserOrganization;
    case GlobalLevel: return true;
    }
    return false;
}

// The same level must both grant and reach. With create held at group level only, a target in
// another group of the user's department is refused: the group level grants but does not reach,
// the department level reaches but does not grant.
bool AnyLevelGrants(const Target& target, Int16 LevelRights::*right) {
    for (Level level : {SelfLevel, GroupLevel, DepartmentLevel, OrganizationLevel, GlobalLevel})
        if (RightsAt(level).*right == 1 && Reaches(level, target)) return true;
    return false;
}

} // namespace

Target CalendarSelection() { return {giOrganization, glDepartment, glGroup, glEmployee}; }

Target Self() { return {giUserOrganization, glUserDepartment, glUserGroup, glUserID}; }

// The comparison is exact, so the case of gsUserName counts.
bool IsAdministrator() { return gsUserName == QLatin1String("ADMIN"); }

bool YearOpen() { return glFiscalYearClosedDate == 0; }

// Reading and reporting still work in a closed year; the operations that change records test the
// year first.
bool May(Operation operation, const Target& target) {
    switch (operation) {
    case Operation::Read: return AnyLevelGrants(target, &LevelRights::read);
    case Operation::Create: return YearOpen() && AnyLevelGrants(target, &LevelRights::create);
    case Operation::Modify:
    case Operation::Remove: return YearOpen() && AnyLevelGrants(target, &LevelRights::modify);
    case Operation::Report:
        // Everyone may report on himself; beyond that the report right and a
        // read level that reaches the target.
        if (target.employee > 0 && target.employee == glUserID) return true;
        return giCanGenerateReports == 1 && AnyLevelGrants(target, &LevelRights::read);
    }
    return false;
}

// A closed year refuses every module, whatever the user's module rights.
bool MayMaintain(Module module) {
    if (!YearOpen()) return false;
    switch (module) {
    case Module::Organizations: return giAccessToOrganizationsModule == 1;
    case Module::Departments: return giAccessToDepartmentsModule == 1;
    case Module::Groups: return giAccessToGroupsModule == 1;
    case Module::Categories: return giAccessToCategoriesModule == 1;
    case Module::Entitlements: return giAccessToEntitlementsModule == 1;
    case Module::Employees: return giAccessToEmployeesModule == 1;
    }
    return false;
}

bool MayDecideRequest(qint32 requesterId, qint32 submittedToFirst, qint32 submittedToSecond) {
    // An id of 0 must stop here, or it would match an approver field holding 0 in the last test.
    if (giIsAuthorizedToApprove != 1 || !YearOpen() || glUserID <= 0) return false;
    if (requesterId == glUserID) return false;  // nobody is his own approver
    return submittedToFirst == glUserID || submittedToSecond == glUserID;
}

bool MaySeeRestrictedCategories() { return giAccessToRestrictedCategory == 1; }

bool MayViewComments() { return giCanViewComments == 1; }

} // namespace rights

/*
 * Holds the fixed table of the four schedule scopes and the lookups on it: ScopeByWord finds a row
 * by its word, and UnitMember picks the unit id belonging to that scope.
 */
#include "schedules/ScheduleScopes.h"

using namespace modCommon;

namespace schedules {

namespace {

// The table is static, so pointers to its rows stay valid after the call. Global has no unit
// column, which the reads take as no unit filter.
const ScopeDefinition& Row(int i) {
    static const ScopeDefinition rows[] = {
        {Scope::Global, "GLOBAL", nullptr, pickers::UnitList::Organizations, nullptr, OrganizationLevel,
         &giGlobalLevelRead, "Schedule name:", "Horaire:", "Global schedule", "Horaire global"},
        {Scope::Organization, "ORGANIZATIONAL", &gblnScheduleOrganization, pickers::UnitList::Organizations, "OrgID",
         DepartmentLevel, &giOrganizationLevelRead, "Organizational schedule:", "Horaire d'une organisation:", nullptr,
         nullptr},
        {Scope::Department, "DEPARTMENTAL", &gblnScheduleDepartment, pickers::UnitList::Departments, "DeptID",
         GroupLevel, &giDepartmentLevelRead, "Departmental schedule:", "Horaire départemental:", nullptr, nullptr},
        {Scope::Group, "GROUP", &gblnScheduleGroup, pickers::UnitList::Groups, "GroupID", NoUnitLevel,
         &giGroupLevelRead, "Group schedule:", "Horaire de groupe:", nullptr, nullptr},
    };
    return rows[i];
}

} // namespace

// The word must match exactly, case included; otherwise the result is null. The bound of 4 must
// follow the table's row count.
const ScopeDefinition* ScopeByWord(const QString& word) {
    for (int i = 0; i < 4; ++i)
        if (word == QLatin1String(Row(i).word)) return &Row(i);
    return nullptr;
}

// Global has no unit and gives 0.
qint32 UnitMember(const ScopeDefinition& scope, const pickers::ScheduleMembers& members) {
    switch (scope.scope) {
    case Scope::Global: return 0;
    case Scope::Organization: return members.miOrganization;
    case Scope::Department: return members.mlDepartment;
    case Scope::Group: return members.mlGroup;
    }
    return 0;
}

} // namespace schedules

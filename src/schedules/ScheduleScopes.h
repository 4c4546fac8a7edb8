#pragma once
// The four scopes of a schedule as data: what each asks, reads and shows.
// The builder runs the same steps in every scope; everything a scope does
// differently is a field of its row.
#include "core/modCommon.h"
#include "reports/CriteriaLists.h"
#include "reports/PickerCallers.h"

#include <QString>

namespace schedules {

enum class Scope { Global, Organization, Department, Group };

// The unit levels of Employees_List, in sort order.
enum UnitLevel { OrganizationLevel = 0, DepartmentLevel = 1, GroupLevel = 2, NoUnitLevel = 3 };

struct ScopeDefinition {
    Scope scope;
    const char* word;                    // gsScheduleType
    modCommon::Flag* pickerMode;         // null: no unit step
    pickers::UnitList unitList;          // the picker's list, for the reach check
    const char* unitColumn;              // Employees_List column of the unit; null: every employee
    int firstSortLevel;                  // the employee order starts at this unit level
    modCommon::Int16* readRight;         // the read right of the scope's level
    const char* titleLabelEnglish;
    const char* titleLabelFrench;
    const char* titleEnglish;            // a fixed title; null: the unit's name of the first entry
    const char* titleFrench;
};

// The scope of an exact scope word; null for any other text.
const ScopeDefinition* ScopeByWord(const QString& word);

// The scope's unit member (0 for the global scope or not chosen).
qint32 UnitMember(const ScopeDefinition& scope, const pickers::ScheduleMembers& members);

} // namespace schedules

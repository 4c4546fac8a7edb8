/*
 * Resets the shared state and maps the rights columns to their variables. At program start a
 * static initialiser also hands the engine a callback that reads gblnEnglish when called, so a
 * later language change is followed without registering again.
 */
#include "core/modCommon.h"
#include "db/ErrorKinds.h"

namespace modCommon {

namespace {
// The engine's error descriptions follow the session's language.
const bool kFrenchErrors = (dao::setFrenchTexts([] { return gblnEnglish != -1; }), true);
} // namespace

void ResetState() {
// Expands to one assignment per entry of the value list, so a value added there is reset here with
// no further edit.
#define MODCOMMON_RESET(type, name) name = type{};
    MODCOMMON_VALUES(MODCOMMON_RESET)
#undef MODCOMMON_RESET
}

const std::array<RightValue, 25>& Rights() {
    // Holds addresses, not copies: a read through an entry gives the current value, also after
    // ResetState. The size has to follow the list, as a missing entry would leave null pointers at
    // the end.
    static const std::array<RightValue, 25> rights{{
        {"AccessToRestrictedCategory", &giAccessToRestrictedCategory},
        {"IsAuthorizedToApprove", &giIsAuthorizedToApprove},
        {"GroupLevelRead", &giGroupLevelRead},
        {"GroupLevelCreate", &giGroupLevelCreate},
        {"GroupLevelModify", &giGroupLevelModify},
        {"DepartmentLevelRead", &giDepartmentLevelRead},
        {"DepartmentLevelCreate", &giDepartmentLevelCreate},
        {"DepartmentLevelModify", &giDepartmentLevelModify},
        {"OrganizationLevelRead", &giOrganizationLevelRead},
        {"OrganizationLevelCreate", &giOrganizationLevelCreate},
        {"OrganizationLevelModify", &giOrganizationLevelModify},
        {"GlobalLevelRead", &giGlobalLevelRead},
        {"GlobalLevelCreate", &giGlobalLevelCreate},
        {"GlobalLevelModify", &giGlobalLevelModify},
        {"SelfLevelRead", &giSelfLevelRead},
        {"SelfLevelCreate", &giSelfLevelCreate},
        {"SelfLevelModify", &giSelfLevelModify},
        {"AccessToOrganizationsModule", &giAccessToOrganizationsModule},
        {"AccessToDepartmentsModule", &giAccessToDepartmentsModule},
        {"AccessToGroupsModule", &giAccessToGroupsModule},
        {"AccessToCategoriesModule", &giAccessToCategoriesModule},
        {"AccessToEntitlementsModule", &giAccessToEntitlementsModule},
        {"AccessToEmployeesModule", &giAccessToEmployeesModule},
        {"CanGenerateReports", &giCanGenerateReports},
        {"CanViewComments", &giCanViewComments},
    }};
    return rights;
}

} // namespace modCommon

/*
 * Copies the read levels and the user's units out of the global state, so later changes there do
 * not alter a value already taken.
 */
#include "core/ReadReach.h"

#include "core/modCommon.h"

namespace rights {

ReadReach ReadReach::FromState() {
    using namespace modCommon;
    ReadReach r;
    r.global = giGlobalLevelRead == 1;
    r.organization = giOrganizationLevelRead == 1;
    r.department = giDepartmentLevelRead == 1;
    r.group = giGroupLevelRead == 1;
    r.userOrganization = giUserOrganization;
    r.userDepartment = glUserDepartment;
    r.userGroup = glUserGroup;
    r.userId = glUserID;
    return r;
}

} // namespace rights

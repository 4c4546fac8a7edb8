#pragma once
// The logged-in user's read levels and his own units: what bounds the
// lists of units and employees a picker offers him.
#include <QtGlobal>

namespace rights {

struct ReadReach {
    bool global = false;
    bool organization = false;
    bool department = false;
    bool group = false;
    qint16 userOrganization = 0;
    qint32 userDepartment = 0;
    qint32 userGroup = 0;
    qint32 userId = 0;
    // The logged-in user's, from the run-time state.
    static ReadReach FromState();
};

} // namespace rights

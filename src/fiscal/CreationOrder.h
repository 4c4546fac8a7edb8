#pragma once
// What the wizard hands the creation run when FINISH is pressed: the name as
// typed, the new year's days, the ticked items of its five lists in list
// order, the entitlement work rows in grid order and the expected counts.
#include "db/Dao.h"
#include <QString>
#include <vector>

namespace fiscal {

// One entitlement to reproduce, as the wizard's work rows hold it. The ids
// are those of the displayed year.
struct EntitlementWorkRow {
    qint32 employeeId = 0;
    qint32 categoryId = 0;
    float entitlement = 0;  // the source row's annual hours
    qint16 carryOver = 0;   // the source row's MayBeCarriedOver
    qint16 active = 1;
    // A row edited in the grid (shown in red) gives its edited hours instead.
    bool edited = false;
    double editedHours = 0;

    float hours() const { return edited ? float(editedHours) : entitlement; }
};

struct CreationOrder {
    QString typedName;  // txtFiscalYearName, untrimmed
    qint32 startDate = 0;  // mlNewYearStartDate
    qint32 endDate = 0;    // mlNewYearEndDate
    std::vector<qint32> organizations;
    std::vector<qint32> departments;
    std::vector<qint32> groups;
    std::vector<qint32> employees;
    std::vector<qint32> categories;  // removable categories only
    std::vector<EntitlementWorkRow> entitlements;
    // The database's change mark taken just before the entitlements were
    // read: their read again under the lock is spared when no other
    // connection has written since.
    dao::ChangeMark entitlementsReadAt;
    // The counts the summary announced (ticked items of each list).
    qint16 expectedOrganizations = 0;
    qint32 expectedDepartments = 0;
    qint32 expectedGroups = 0;
    qint32 expectedEmployees = 0;
    qint32 expectedCategories = 0;
};

enum class CreationOutcome {
    Denied,     // not the administrator, or the displayed year is closed
    Declined,   // the confirmation was answered No
    Refused,    // the lock or a check under it refused; nothing written
    Failed,     // a step failed; everything undone
    Completed,  // committed
};

struct CreationResult {
    CreationOutcome outcome = CreationOutcome::Declined;
    qint16 newFiscalYear = 0;  // the committed year's id, else 0
};

} // namespace fiscal

#pragma once
// What the entitlement editor reads and writes: the employees the user may
// modify, an employee's active entitlement rows, and the save of the rows
// the user changed, as one transaction.
#include "db/Dao.h"

#include <QString>
#include <vector>

namespace entitlements {

struct EmployeeEntry {
    qint32 id = 0;
    QString text;
};
// The active employees of the displayed year whose records the logged-in
// user may modify, asked of the rights function for each; the user himself
// only with the right to modify his own record. Users whose rights reach
// the whole year see the organisation as location, those reaching their
// organisation the department; the others see names alone.
std::vector<EmployeeEntry> EditableEmployees(dao::Database db);
// "Location (20 chars) / Family, First" or "Family, First".
QString EmployeeEntryText(const QString& location, bool withLocation, const QString& family, const QString& first);

// A row as it was read; the save writes a row only while it still holds
// this, so a change saved meanwhile on another workstation is never
// overwritten.
struct StoredState {
    double carriedOver = 0;
    double annual = 0;
    int mayBeCarriedOver = 0;
    QString modifiedBy;
    qint32 modifiedDate = 0;
    bool operator==(const StoredState&) const = default;
};

struct EntitlementRow {
    qint32 recordId = 0;
    QString category;
    float carriedOver = 0;
    float annual = 0;
    int mayBeCarriedOver = 0;
    StoredState stored;
};
// The employee's active rows of the year, by category name.
std::vector<EntitlementRow> EmployeeEntitlements(dao::Database db, qint32 employeeId, qint16 fiscalYear,
                                                 bool seesHidden, bool english);

struct RowToSave {
    qint32 recordId = 0;
    float carriedOver = 0;
    float annual = 0;
    int mayBeCarriedOver = 0;
    StoredState loaded;  // the row as the editor read it
    bool operator==(const RowToSave&) const = default;
};
struct SaveResult {
    int written = 0;
    // A row no longer holds what was read (changed, or deactivated, on
    // another workstation): nothing was written.
    bool changedMeanwhile = false;
    // A row is of a hidden category, and the user's right to see them was
    // withdrawn at another workstation: nothing was written.
    bool hiddenWithdrawn = false;
};
// Copies and rewrites each row, in order, in one transaction; a row that
// is not the employee's row of that year is left alone. A lost commit
// answer is read back and thrown as lostanswer::Settled.
SaveResult SaveEntitlements(dao::Database db, qint32 employeeId, qint16 fiscalYear, const std::vector<RowToSave>& rows,
                            const QString& user, qint32 today);

} // namespace entitlements

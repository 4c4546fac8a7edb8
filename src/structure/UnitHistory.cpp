/*
 * Copies a unit's or an employee's row to the change history through the core history functions.
 * For a unit the column list comes from a table per kind; for an employee the core function is
 * called with its own outcome, which is turned into an exception here.
 */
#include "structure/UnitHistory.h"

#include "core/History.h"

#include <QStringList>

namespace structure {

namespace {

// Each unit table's history copy: every column of the row, by name.
struct UnitHistoryColumns {
    QString table;
    QStringList columns;
};

const UnitHistoryColumns& historyColumns(UnitKind kind) {
    // Built once, at the first call, and kept for the life of the program, so the reference
    // returned stays valid.
    static const UnitHistoryColumns organizations{
        QStringLiteral("Organizations"),
        QStringLiteral("RecordID FiscalYear OrganizationFrenchName OrganizationEnglishName AddressLine1 AddressLine2 "
                       "Suite City StateProvince Country ZipCode EnteredDate EnteredBy ModifiedDate ModifiedBy Active "
                       "PreviousID")
            .split(QLatin1Char(' '))};
    static const UnitHistoryColumns departments{
        QStringLiteral("Departments"),
        QStringLiteral("RecordID FiscalYear OrganizationID DepartmentFrenchName DepartmentEnglishName EnteredBy "
                       "EnteredDate ModifiedBy ModifiedDate Active PreviousID DepartmentHead")
            .split(QLatin1Char(' '))};
    static const UnitHistoryColumns groups{
        QStringLiteral("Groups"),
        QStringLiteral("RecordID FiscalYear OrganizationID DepartmentID GroupFrenchName GroupEnglishName EnteredBy "
                       "EnteredDate ModifiedBy ModifiedDate Active PreviousID")
            .split(QLatin1Char(' '))};
    switch (kind) {
    case UnitKind::Organization: return organizations;
    case UnitKind::Department: return departments;
    case UnitKind::Group: return groups;
    }
    return groups;
}

} // namespace

void SnapshotUnit(dao::Database db, UnitKind kind, qint32 id) {
    const UnitHistoryColumns& h = historyColumns(kind);
    // The row is copied as it stands at this moment, so the call has to come before the update
    // whose old values it keeps.
    history::AppendSnapshot(db, h.table, id, h.columns);
}

void SnapshotEmployee(dao::Database db, qint32 employeeId) {
    const history::SnapshotOutcome outcome =
        history::LogEmployeeModification(db, employeeId, history::EmployeeSnapshot::EmployeeWindow);
    // A failure arrives as an outcome, not as an exception. Throwing it stops the caller before
    // its commit, so no employee is changed without a history copy.
    if (!outcome.ok()) throw dao::DaoError(outcome.errorNumber, outcome.errorDescription);
}

} // namespace structure

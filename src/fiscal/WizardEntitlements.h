#pragma once
// The entitlement rows of the wizard's step 7 and its summary, without any
// window: the rows that will be reproduced, their hours and minutes, the
// arithmetic of the grid's editors, and the text of the summary. The rows
// live in memory and belong to the one wizard that built them.
#include "db/Dao.h"
#include "fiscal/CreationOrder.h"

#include <QString>
#include <vector>

namespace fiscal {

// The RecordIDs left out of each list of the wizard.
struct Exclusions {
    std::vector<qint32> mlExcludedOrganizations, mlExcludedDepartments, mlExcludedGroups, mlExcludedEmployees,
        mlExcludedCategories;
};

// One row of the grid: unit (department, else organisation), employee and
// category names, and the entitlement it reproduces.
struct GridRow {
    QString deptOrg;
    QString employee;
    QString category;
    EntitlementWorkRow work;
};

// Entitlement rows of the year outside the unticked employees and
// categories: 0 means there is nothing to show.
qint64 CountEntitlementsToProcess(dao::Database db, qint16 year, const Exclusions& excluded);
// The rows of the active employees of the year outside every exclusion,
// inactive ones included, by unit, employee and category.
std::vector<GridRow> LoadWorkRows(dao::Database db, qint16 year, const Exclusions& excluded);
// The one statement they are read with (parameter: the year).
QString WorkRowsStatement();

// Whole hours and minutes of decimal hours, as the grid shows them.
struct HoursMinutes {
    qint64 hours = 0;
    qint64 minutes = 0;
};
HoursMinutes SplitHours(double decimalHours);
// Decimal hours written with a point whatever the workstation's settings,
// read back as the same number.
QString DecimalText(double hours);
// The number an editor holds: its digits, an empty text reading 0.
qint64 EditorNumber(const QString& text);
// The minutes editor refuses more than 59: its text becomes "0".
QString MinutesEditorText(const QString& text);
// Hours plus minutes / 60, rounded to five decimals.
double RecalculateEntitlement(const QString& hoursText, const QString& minutesText);

// The five numbers of the displayed year that the summary reports.
struct YearCounts {
    qint64 organizations = 0, departments = 0, groups = 0, employees = 0, categories = 0;
};
YearCounts ReadYearCounts(dao::Database db, qint16 year);
// The summary's text: found and reproduced for each kind, then the number
// of entitlements changed in the grid.
QString SummaryText(const YearCounts& found, const CreationOrder& expected, qint64 modified,
                    const QString& displayedYear, const QString& typedName);

} // namespace fiscal

#pragma once
// The two absenteeism families: the report by date ("ABSENTEEISM REPORT …"),
// which lists the effective records of the chosen categories day by day
// without sections, and the cost report ("ABSENTEEISM COST …") on the list
// report frame, which values each record at the employee's hourly rate.
// Neither is mailed: the window never offers E-mail for "ABS" commands.
#include "reports/ListReport.h"

#include <QString>

namespace reports {

// How the report by date reads its records: one statement per day of the
// period, or the whole period at once (on the database file a month to a
// statement, so that no read holds the file for long). Both build the same
// grid; a year read day by day took twenty times its floor (no index serves
// a day alone). Rows are read as the report moves through them, so a year's
// rows are never all held.
enum class DayReading { PerDay, WholePeriod };

void RunAbsenteeismByDate(ListReportHost& host, ListScope scope, DayReading reading = DayReading::WholePeriod);

// The cost report of one scope (its own title) on the list report frame.
const ListFamily& AbsenteeismCostReport(ListScope scope);

// The hourly-rate check: counts the rated employees of the scope that the
// members name (employee, group, department, organisation, else the year)
// into mlRatedEmployees. None: the scope's refusal is shown and the report
// cancelled. A count that cannot be read shows its error and cancels.
bool LookForHourlyRate(ListReportHost& host);

// An amount as "0.00": two decimals, halves away from zero, the regional
// decimal separator.
QString AmountText(float amount);

// Registers the ten commands of the two families.
void RegisterAbsenteeismReports(ReportRegistry& registry);

}  // namespace reports

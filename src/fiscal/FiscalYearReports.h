#pragma once
// The two printed fiscal-year reports: what the creation wizard is about to
// carry into the new year (its five lists and its entitlement grid), and the
// balances the closing wizard carries over (its two lists). Both are drawn
// from plain data the wizards gather from their controls, so they can be
// drawn without the windows. A printer step that fails is passed over; a
// document that cannot be started or ended is reported.
#include "ui/PrintSurface.h"

#include <QString>
#include <vector>

class QListWidget;
class QWidget;

namespace fiscal {

// A list line as shown, and whether it is ticked (kept).
struct PrintedItem {
    QString text;
    bool ticked = false;
};
// The lines of a tick list, in its order.
std::vector<PrintedItem> PrintedItems(const QListWidget* list);

struct PrintedEntitlementRow {
    QString unit, employee, category, hours, minutes;
    bool hidden = false;  // hidden in the grid: not printed, but counted
};

struct PreparationReport {
    QString displayedYear;  // the year the lists come from
    QString newYear;        // the name typed for the new year
    std::vector<PrintedItem> organizations, departments, groups, categories, employees;
    std::vector<PrintedEntitlementRow> entitlements;
};

struct ClosingReport {
    QString fiscalYear;  // the year being closed
    // The closing lists' lines: the employee in characters 1 to 26, the
    // category or kind of balance in 27 to 52, the balance from 53.
    std::vector<PrintedItem> entitlements, timeBanks;
};

// Draws every page and ends the document; the number of pages. Raises only
// when the document cannot be ended.
int DrawPreparationReport(ui::PrintSurface& page, const PreparationReport& report, bool english);
int DrawClosingReport(ui::PrintSurface& page, const ClosingReport& report, bool english);

// A wizard's "Print report": the print dialog; then, under the hourglass
// and with `controls` disabled, the report; then the controls given back.
// A cancelled dialog changes nothing and shows nothing.
void PrintPreparationReport(const PreparationReport& report, const std::vector<QWidget*>& controls);
// The same for the closing wizard, which lets pending events run once after
// disabling its controls.
void PrintClosingReport(const ClosingReport& report, const std::vector<QWidget*>& controls);

} // namespace fiscal

// Step 8's "Print report": what the wizard is about to carry into the new
// year, as its lists and grid stand.
#include "fiscal/frmFiscalYearWizard.h"
#include "ui/FlexGrid.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

void frmFiscalYearWizard::cmdPrintReport_Click() {
    if (busy_ || miStep != 8) return;
    fiscal::PrintPreparationReport(PreparationReportOfChoices(),
                                   {cmdCancel, cmdNext, cmdPrevious, cmdPrintReport, fraStep[7]});
}

fiscal::PreparationReport frmFiscalYearWizard::PreparationReportOfChoices() const {
    fiscal::PreparationReport report;
    report.displayedYear = modCommon::gsFiscalYear;
    report.newYear = txtFiscalYearName->text();
    report.organizations = fiscal::PrintedItems(lstOrganizations);
    report.departments = fiscal::PrintedItems(lstDepartments);
    report.groups = fiscal::PrintedItems(lstGroups);
    report.categories = fiscal::PrintedItems(lstCategories);
    report.employees = fiscal::PrintedItems(lstEmployees);
    // Row 0 holds the titles and the last row stays empty.
    const ui::FlexGrid& g = *flxEntitlements;
    report.entitlements.reserve(size_t(std::max(g.rows() - 2, 0)));
    for (int r = 1; r < g.rows() - 1; ++r)
        report.entitlements.push_back({g.textMatrix(r, 0), g.textMatrix(r, 1), g.textMatrix(r, 2), g.textMatrix(r, 3),
                                       g.textMatrix(r, 4), g.rowHeight(r) < 2});
    return report;
}

// Step 4's "Print report": the balances about to be carried into the next
// year, as the two lists and their ticks stand.
#include "fiscal/FiscalYearReports.h"
#include "fiscal/frmCloseFiscalYear.h"

#include <QFrame>
#include <QPushButton>

void frmCloseFiscalYear::cmdPrintReport_Click() {
    if (busy_ || miStep != 4) return;
    fiscal::ClosingReport report;
    report.fiscalYear = msFiscalYear;
    report.entitlements = fiscal::PrintedItems(lstEntitlements);
    report.timeBanks = fiscal::PrintedItems(lstTimeBanks);
    fiscal::PrintClosingReport(report, {cmdCancel, cmdNext, cmdPrevious, cmdPrintReport, fraStep[3]});
}

// Step 4's "Print report": the balances about to be carried into the next
// year, as the two lists and their ticks stand.
#include "fiscal/ClosingTexts.h"
#include "fiscal/FiscalYearReports.h"
#include "fiscal/frmCloseFiscalYear.h"
#include "ui/MessageBox.h"

#include <QFrame>
#include <QPushButton>

void frmCloseFiscalYear::cmdPrintReport_Click() {
    if (busy_ || miStep != 4) return;
    // An empty list that failed to load is not a year without balances.
    if (!ListsReadWhole()) {
        const fiscal::CreationMessage m = fiscal::BalancesUnreadForPrintMessage();
        modCommon::ShowMessage(m.title, m.text, 0, 0);
        return;
    }
    fiscal::ClosingReport report;
    report.fiscalYear = msFiscalYear;
    report.entitlements = fiscal::PrintedItems(lstEntitlements);
    report.timeBanks = fiscal::PrintedItems(lstTimeBanks);
    fiscal::PrintClosingReport(report, {cmdCancel, cmdNext, cmdPrevious, cmdPrintReport, fraStep[3]});
}

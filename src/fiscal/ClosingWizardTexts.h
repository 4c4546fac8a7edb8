#pragma once
// The captions and the texts of the four steps of the closing wizard, in
// the language of gblnEnglish.
#include "fiscal/FiscalYearWizardTexts.h"

namespace fiscal {

// Step 1..4; `yearName` is the year being closed.
StepTexts ClosingStepTexts(int step, const QString& yearName);

struct ClosingWizardCaptions {
    QString window, cancel, next, finish, previous, printReport;
    QString selectAll, deselectAll, listHeading;
};
ClosingWizardCaptions ClosingWizardCaptionTexts();

} // namespace fiscal

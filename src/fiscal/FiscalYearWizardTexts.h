#pragma once
// The captions and the texts of the eight steps of the creation wizard, in
// the language of gblnEnglish.
#include <QString>

namespace fiscal {

struct StepTexts {
    QString title;
    QString description;
    QString details;
};

// Step 1..8; `displayedYear` is gsFiscalYear, `newName` the name as typed.
StepTexts WizardStepTexts(int step, const QString& displayedYear, const QString& newName);

struct WizardCaptions {
    QString window, cancel, next, finish, previous, printReport;
    QString fiscalYearName, startDate, endDate;
    QString gridColumns[5];
};
WizardCaptions WizardCaptionTexts();

} // namespace fiscal

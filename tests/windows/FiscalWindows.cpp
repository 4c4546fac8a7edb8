// The fiscal-year creation wizard at each of its eight steps, the closing
// date dialog and the renaming dialog.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "fiscal/frmFiscalYearWizard.h"
#include "fiscal/frmGetFYClosingDate.h"
#include "fiscal/frmRenameFiscalYear.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

// A year with one organisation, department, employee, category and
// entitlement, and the wizard brought to `step`.
std::unique_ptr<QWidget> wizardAt(WindowSetting& setting, int step) {
    const int org = setting.onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, "
                                   "OrganizationFrenchName, Active) VALUES (?, 'Head office', 'Siège social', 1)",
                                   {giFiscalYear})
                        .toInt();
    const int dept = setting.onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, "
                                    "DepartmentFrenchName, Active) VALUES (?, ?, 'Human resources', "
                                    "'Ressources humaines', 1)",
                                    {giFiscalYear, org})
                         .toInt();
    const int employee = setting.onMain("INSERT INTO Employees (FiscalYear, OrganizationID, DepartmentID, FamilyName, "
                                        "FirstName) VALUES (?, ?, ?, 'Tremblay', 'Marie')",
                                        {giFiscalYear, org, dept})
                             .toInt();
    const int category = setting.onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, "
                                        "CanBeRemoved, Active) VALUES (?, 'Training', 'Formation', 1, 1)",
                                        {giFiscalYear})
                             .toInt();
    setting.onMain("INSERT INTO Entitlements (FiscalYear, EmployeeID, CategoryID, AnnualEntitlement, Active) "
                   "VALUES (?, ?, ?, 37.5, 1)",
                   {giFiscalYear, employee, category});
    auto wizard = std::make_unique<frmFiscalYearWizard>();
    wizard->Form_Load();
    if (!wizard->Form_Activate()) return nullptr;
    wizard->txtFiscalYearName->setText(QStringLiteral("2027-2028"));
    for (int s = 1; s < step; ++s) wizard->cmdNext->click();
    if (wizard->miStep != step) return nullptr;  // the step was not reached
    return wizard;
}

} // namespace

TALLYRA_WINDOW(frmFiscalYearWizard step 1, [](WindowSetting& s) { return wizardAt(s, 1); });
TALLYRA_WINDOW(frmFiscalYearWizard step 2, [](WindowSetting& s) { return wizardAt(s, 2); });
TALLYRA_WINDOW(frmFiscalYearWizard step 3, [](WindowSetting& s) { return wizardAt(s, 3); });
TALLYRA_WINDOW(frmFiscalYearWizard step 4, [](WindowSetting& s) { return wizardAt(s, 4); });
TALLYRA_WINDOW(frmFiscalYearWizard step 5, [](WindowSetting& s) { return wizardAt(s, 5); });
TALLYRA_WINDOW(frmFiscalYearWizard step 6, [](WindowSetting& s) { return wizardAt(s, 6); });
TALLYRA_WINDOW(frmFiscalYearWizard step 7, [](WindowSetting& s) { return wizardAt(s, 7); });
TALLYRA_WINDOW(frmFiscalYearWizard step 8, [](WindowSetting& s) { return wizardAt(s, 8); });

namespace {
qint32 closingDateReply = 0;
}

TALLYRA_WINDOW(frmGetFYClosingDate, [](WindowSetting&) {
    auto dialog = std::make_unique<frmGetFYClosingDate>(closingDateReply);
    dialog->mlClosingDate = 46387;
    dialog->msFiscalYear = QStringLiteral("Exercice financier 2026-2027");
    dialog->Form_Load();
    return dialog;
});

TALLYRA_WINDOW(frmRenameFiscalYear, [](WindowSetting&) {
    auto dialog = std::make_unique<frmRenameFiscalYear>(nullptr);
    dialog->Form_Load();
    dialog->lstFiscalYear->setCurrentRow(0);
    return dialog;
});

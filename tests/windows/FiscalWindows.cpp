// The fiscal-year creation wizard at each of its eight steps, the closing
// wizard at each of its four, the closing date dialog and the renaming
// dialog.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "fiscal/frmCloseFiscalYear.h"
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
    // The keys chain: the unit keys go into the employee, then the employee's and the category's
    // keys go into the entitlement, so the inserts cannot be reordered.
    const auto [org, dept] = addHeadOffice(setting);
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
    // The name is filled in while the wizard is still on its first step, ahead of every Next.
    wizard->txtFiscalYearName->setText(QStringLiteral("2027-2028"));
    // Clicks Next step - 1 times: step 4 takes three clicks, step 1 none.
    for (int s = 1; s < step; ++s) wizard->cmdNext->click();
    // A click on a disabled button does nothing, and the wizard may stay where it is, so the count
    // of clicks proves nothing. The wizard's own step number is compared instead, and a mismatch
    // gives null rather than the wrong page.
    if (wizard->miStep != step) return nullptr;  // the step was not reached
    return wizard;
}

} // namespace

// These names hold no comma, so they can stand unquoted as the macro's first argument.
TALLYRA_WINDOW(frmFiscalYearWizard step 1, [](WindowSetting& s) { return wizardAt(s, 1); });
TALLYRA_WINDOW(frmFiscalYearWizard step 2, [](WindowSetting& s) { return wizardAt(s, 2); });
TALLYRA_WINDOW(frmFiscalYearWizard step 3, [](WindowSetting& s) { return wizardAt(s, 3); });
TALLYRA_WINDOW(frmFiscalYearWizard step 4, [](WindowSetting& s) { return wizardAt(s, 4); });
TALLYRA_WINDOW(frmFiscalYearWizard step 5, [](WindowSetting& s) { return wizardAt(s, 5); });
TALLYRA_WINDOW(frmFiscalYearWizard step 6, [](WindowSetting& s) { return wizardAt(s, 6); });
TALLYRA_WINDOW(frmFiscalYearWizard step 7, [](WindowSetting& s) { return wizardAt(s, 7); });
TALLYRA_WINDOW(frmFiscalYearWizard step 8, [](WindowSetting& s) { return wizardAt(s, 8); });

namespace {
// Kept at namespace scope because the dialog built with it is handed back to the caller. A local
// variable would be gone by then, should the dialog still refer to it.
qint32 closingDateReply = 0;
}

TALLYRA_WINDOW(frmGetFYClosingDate, [](WindowSetting&) {
    auto dialog = std::make_unique<frmGetFYClosingDate>(closingDateReply);
    // Both fields are set before Form_Load, so they are there when the dialog prepares its text.
    dialog->mlClosingDate = 46387;
    dialog->msFiscalYear = QStringLiteral("Exercice financier 2026-2027");
    dialog->Form_Load();
    return dialog;
});

TALLYRA_WINDOW(frmRenameFiscalYear, [](WindowSetting&) {
    auto dialog = std::make_unique<frmRenameFiscalYear>(nullptr);
    dialog->Form_Load();
    // Selected after Form_Load, since a row can be made current only once the list has been
    // filled.
    dialog->lstFiscalYear->setCurrentRow(0);
    return dialog;
});

// The closing wizard on a pair of years of its own, long closed, so the
// other windows keep seeing the setting's year alone as open: the earlier
// holds an employee, a category and their records, the later their copies,
// so both lists have a line.
namespace {

// Serves both as the earlier year's end date and as the mark by which writeClosingSetting finds
// its rows again. All the other dates of this setting are counted from it.
constexpr qint32 kClosingYearEnd = 40364;

// Carries the RecordID of the earlier year, the one to be closed. The later year's key is not
// passed on.
struct ClosingSetting {
    int year = 0;
};

// The rows are written once; every state and language shares them.
ClosingSetting writeClosingSetting(WindowSetting& setting) {
    // MIN over no matching rows still returns one row, holding NULL, hence the isNull test. When
    // the year is found the function returns before any insert, so repeated calls do not pile up
    // copies.
    const QVariant found = setting.onMain("SELECT MIN(RecordID) FROM FiscalYears WHERE EndingDate = ?",
                                          {kClosingYearEnd});
    if (!found.isNull() && found.toInt() > 0) return {found.toInt()};
    auto year = [&](const char* name, qint32 start, qint32 end) {
        return setting.onMain("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, ClosedDate) "
                              "VALUES (?, ?, ?, 1)",
                              {name, start, end})
            .toInt();
    };
    // The years run from 40000 to 40364 and from 40365 to 40729: 365 days each, with no gap or
    // overlap between them.
    const int closing = year("Exercice financier 2010-2011", kClosingYearEnd - 364, kClosingYearEnd);
    const int next = year("Exercice financier 2011-2012", kClosingYearEnd + 1, kClosingYearEnd + 365);
    // The argument previous is the key of the same category in the earlier year, stored as
    // PreviousID; 0 means there is none.
    auto category = [&](int fiscalYear, const char* english, const char* french, const char* systemName,
                        int timeBank, int previous) {
        return setting.onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, "
                              "SystemName, TimeBankRelated, PreviousID, Active) VALUES (?, ?, ?, ?, ?, ?, 1)",
                              {fiscalYear, english, QString::fromUtf8(french), systemName, timeBank, previous})
            .toInt();
    };
    // The earlier year's row goes first, because its key links the later copy to it.
    const int bank = category(closing, "Time accumulated", "Temps accumulé", "Time accumulated", 1, 0);
    category(next, "Time accumulated", "Temps accumulé", "Time accumulated", 1, bank);
    // Exists in the later year alone, so it has no earlier row to point to.
    category(next, "Time borrowed", "Temps emprunté", "Time borrowed", 1, 0);
    const int leave = category(closing, "Union representation leave", "Congé de représentation syndicale", "", 0, 0);
    category(next, "Union representation leave", "Congé de représentation syndicale", "", 0, leave);
    auto employee = [&](int fiscalYear, int previous) {
        return setting.onMain("INSERT INTO Employees (FiscalYear, FamilyName, FirstName, PreviousID) "
                              "VALUES (?, 'Tremblay-Bouchard', 'Marie-Geneviève', ?)",
                              {fiscalYear, previous})
            .toInt();
    };
    // Same pattern as the categories: the later year's Marie points back to the earlier one
    // through PreviousID.
    const int marie = employee(closing, 0);
    employee(next, marie);
    // Belongs to the closing year and to the leave, which is not time bank related. It is marked
    // as one that may be carried over.
    setting.onMain("INSERT INTO Entitlements (FiscalYear, EmployeeID, CategoryID, AnnualEntitlement, "
                   "MayBeCarriedOver, Active) VALUES (?, ?, ?, 137.5, 1, 1)",
                   {closing, marie, leave});
    // A negative duration on the time bank category. Its date, 40364 - 100 = 40264, falls inside
    // the closing year, which starts at 40000.
    setting.onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Duration, TotalDuration, "
                   "TimeMultiplicator) VALUES (?, ?, ?, ?, -127.5, -127.5, 1)",
                   {closing, marie, bank, kClosingYearEnd - 100});
    return {closing};
}

std::unique_ptr<QWidget> closingWizardAt(WindowSetting& setting, int step) {
    const ClosingSetting years = writeClosingSetting(setting);
    auto wizard = std::make_unique<frmCloseFiscalYear>();
    // The name, key and end date must describe the same FiscalYears row, so the name and date
    // repeat what writeClosingSetting stored.
    wizard->msFiscalYear = QStringLiteral("Exercice financier 2010-2011");
    // The cast narrows to 16 bits, so the key keeps its value up to 32767.
    wizard->miFiscalYear = qint16(years.year);
    wizard->mlFiscalYearEndDate = kClosingYearEnd;
    if (!wizard->Form_Load()) return nullptr;
    for (int s = 1; s < step; ++s) wizard->cmdNext->click();
    // The checks build up with the step: step 1 tests the step number alone, step 2 also wants
    // exactly one entitlement line, and steps 3 and 4 want one time bank line as well. An empty
    // list therefore gives null instead of a page with nothing on it.
    if (wizard->miStep != step || (step >= 2 && wizard->lstEntitlements->count() != 1) ||
        (step >= 3 && wizard->lstTimeBanks->count() != 1))
        return nullptr;  // the step or a list line is missing
    return wizard;
}

} // namespace

TALLYRA_WINDOW(frmCloseFiscalYear step 1, [](WindowSetting& s) { return closingWizardAt(s, 1); });
TALLYRA_WINDOW(frmCloseFiscalYear step 2, [](WindowSetting& s) { return closingWizardAt(s, 2); });
TALLYRA_WINDOW(frmCloseFiscalYear step 3, [](WindowSetting& s) { return closingWizardAt(s, 3); });
TALLYRA_WINDOW(frmCloseFiscalYear step 4, [](WindowSetting& s) { return closingWizardAt(s, 4); });

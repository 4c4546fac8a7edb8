// The report window as it opens, before its report is built, and its message dialog.
#include "WindowCatalogue.h"

#include "reports/frmReports.h"

// Builds the report window bare and with the headers of several finished reports, then the mail
// dialog and the weekly variance report. No report is run: after Form_Load the builders write the
// header texts straight into the labels and fields, in the language modCommon::Tr picks at that
// moment. The list report states are added to the catalogue by a loop, one for each scope word;
// the others are declared one by one.
TALLYRA_WINDOW(frmReports, [](WindowSetting&) {
    auto window = std::make_unique<frmReports>();
    window->Form_Load();
    return window;
});

#include "core/modCommon.h"
#include "reports/ListReport.h"
#include "reports/frmMail.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>

// The header of a finished list report, one state per scope label (and the
// submitted requests list's own organisation label).
namespace {
// Fills the three labels and leaves the title and scope fields alone; a caller that wants text in
// those sets it afterwards.
void listReportHeader(frmReports& window, const QString& scopeLabel) {
    window.lblReportTitle->setText(modCommon::Tr("Report name:", "Nom du rapport:"));
    window.lblReportSubtitle->setText(modCommon::Tr("Period covered:", "Période couverte:"));
    window.lblReportScope->setText(scopeLabel);
}
// The lambda is called on the spot to initialise this constant, so the entries are added during
// static initialisation. The bool exists to give that call a place to run.
const bool listReportStates = [] {
    for (const char* scope : {"GLOBAL", "ORGANIZATION", "DEPARTMENT", "GROUP", "EMPLOYEE"})
        windowCatalogue().push_back({QStringLiteral("frmReports, list report, ") + QLatin1String(scope),
                                     [scope](WindowSetting&) {
                                         // The lambda runs long after the loop has ended. It
                                         // captured the pointer by value, and a string literal
                                         // lives as long as the program, so the word is still
                                         // valid.
                                         auto window = std::make_unique<frmReports>();
                                         window->Form_Load();
                                         // Looks for the row whose command word equals the scope,
                                         // for instance "GROUP", and takes its label pair. With no
                                         // match the labels stay as Form_Load left them.
                                         for (const reports::ListScopeRow& row : reports::listScopes())
                                             if (qstrcmp(row.commandWord, scope) == 0)
                                                 listReportHeader(*window, modCommon::Tr(row.labelEnglish,
                                                                                         row.labelFrench));
                                         return std::unique_ptr<QWidget>(std::move(window));
                                     }});
    return true;
}();
}  // namespace

TALLYRA_WINDOW("frmReports, submitted requests list, ORGANIZATION", [](WindowSetting&) {
    auto window = std::make_unique<frmReports>();
    window->Form_Load();
    // The label is given here directly, not looked up in listScopes, because this list has its own
    // wording for the organisation.
    listReportHeader(*window, modCommon::Tr("Organization (Division):", "Organisation (Division):"));
    return window;
});

// The absenteeism reports' header with their longest title and scope text.
TALLYRA_WINDOW("frmReports, absenteeism cost report, ORGANIZATION", [](WindowSetting&) {
    auto window = std::make_unique<frmReports>();
    window->Form_Load();
    listReportHeader(*window, modCommon::Tr("Organization:", "Organisation:"));
    // Written after Form_Load, so loading cannot overwrite the long texts.
    window->txtReportTitle->setText(modCommon::Tr("Absenteeism cost report for a specific group",
                                                  "Rapport des coûts de l'absentéisme par ORGANISATION (division)"));
    window->txtReportScope->setText(modCommon::Tr("All organizations, departments, groups and employees",
                                                  "Toutes les organisations, tous les départements, groupes et employés"));
    return window;
});

namespace {
// Outlives the builder below, as the dialog constructed with it is returned to the caller.
QString mailMessage;
}

TALLYRA_WINDOW(frmMail, [](WindowSetting&) {
    // Both globals are set before Form_Load so the dialog can use them. The file name is cleared
    // again afterwards, while the user name stays.
    modCommon::gsReportFileName = QStringLiteral("Year-to-date statistical report.html");
    modCommon::gsUserName = QStringLiteral("ADMIN");
    auto window = std::make_unique<frmMail>(mailMessage);
    window->Form_Load();
    modCommon::gsReportFileName.clear();
    return window;
});

#include "core/Environment.h"
#include "reports/FluctuationReport.h"
#include "reports/frmFluctuationReport.h"

// The weekly variance report with its captions set for a week, as the
// report shows them once the pickers have answered.
TALLYRA_WINDOW(frmFluctuationReport, [](WindowSetting&) {
    auto window = std::make_unique<frmFluctuationReport>();
    window->Form_Load();
    // The flag counts as English at -1; any other value gives the French caption.
    const bool english = modCommon::gblnEnglish == -1;
    const fluctuation::Weeks week = fluctuation::WeeksFrom(dayNumber(QDate(2024, 12, 25)), 0);
    // The caption comes from the same function the report has for it, fed with a fixed date, so
    // the text does not change with the day of the run.
    window->lblDetails->setText(fluctuation::DetailsCaption(week, english));
    return window;
});

// The header of a finished year-to-date report: its fiscal-year line, its
// own scope labels and its longest title and scope text.
#include <QLineEdit>

namespace {
// Unlike listReportHeader, this also fills the title, subtitle and scope fields. The scope label
// comes as an English and French pair, and Tr chooses between them here.
void yearToDateHeader(frmReports& window, const char* scopeEnglish, const char* scopeFrench) {
    window.lblReportTitle->setText(modCommon::Tr("Report name:", "Nom du rapport:"));
    window.txtReportTitle->setText(
        modCommon::Tr("Year-to-date time bank statistics", "Statistiques annuelles des banques de temps"));
    window.lblReportSubtitle->setText(modCommon::Tr("Fiscal year:", "Année fiscale:"));
    window.txtReportSubtitle->setText(QStringLiteral("2026-2027"));
    window.lblReportScope->setText(modCommon::Tr(scopeEnglish, scopeFrench));
    window.txtReportScope->setText(
        modCommon::Tr("All organizations, departments, groups and employees",
                      "Toutes les organisations, tous les départements, groupes et employés"));
}
}  // namespace

TALLYRA_WINDOW("frmReports, year-to-date report, GLOBAL", [](WindowSetting&) {
    auto window = std::make_unique<frmReports>();
    window->Form_Load();
    yearToDateHeader(*window, "Scope of the report:", "Portée du rapport:");
    return window;
});

// Differs from the GLOBAL state in its scope label alone; the rest of the header is the same.
TALLYRA_WINDOW("frmReports, year-to-date statistics, ORGANIZATION", [](WindowSetting&) {
    auto window = std::make_unique<frmReports>();
    window->Form_Load();
    yearToDateHeader(*window, "Organization (division):", "Organisation (division):");
    return window;
});

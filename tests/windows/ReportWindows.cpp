// The report window as it opens, before its report is built, and its message dialog.
#include "WindowCatalogue.h"

#include "reports/frmReports.h"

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

// The header of a finished list report, one state per scope label (and the
// submitted requests list's own organisation label).
namespace {
void listReportHeader(frmReports& window, const QString& scopeLabel) {
    window.lblReportTitle->setText(modCommon::Tr("Report name:", "Nom du rapport:"));
    window.lblReportSubtitle->setText(modCommon::Tr("Period covered:", "Période couverte:"));
    window.lblReportScope->setText(scopeLabel);
}
const bool listReportStates = [] {
    for (const char* scope : {"GLOBAL", "ORGANIZATION", "DEPARTMENT", "GROUP", "EMPLOYEE"})
        windowCatalogue().push_back({QStringLiteral("frmReports, list report, ") + QLatin1String(scope),
                                     [scope](WindowSetting&) {
                                         auto window = std::make_unique<frmReports>();
                                         window->Form_Load();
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
    listReportHeader(*window, modCommon::Tr("Organization (Division):", "Organisation (Division):"));
    return window;
});

namespace {
QString mailMessage;
}

TALLYRA_WINDOW(frmMail, [](WindowSetting&) {
    modCommon::gsReportFileName = QStringLiteral("Year-to-date statistical report.html");
    modCommon::gsUserName = QStringLiteral("ADMIN");
    auto window = std::make_unique<frmMail>(mailMessage);
    window->Form_Load();
    modCommon::gsReportFileName.clear();
    return window;
});

// The header of a finished year-to-date report: its fiscal-year line, its
// own scope labels and its longest title and scope text.
#include <QLineEdit>

namespace {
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

TALLYRA_WINDOW("frmReports, year-to-date statistics, ORGANIZATION", [](WindowSetting&) {
    auto window = std::make_unique<frmReports>();
    window->Form_Load();
    yearToDateHeader(*window, "Organization (division):", "Organisation (division):");
    return window;
});

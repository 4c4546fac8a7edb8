// The report window as it opens, before its report is built, and its message dialog.
#include "WindowCatalogue.h"

#include "reports/frmReports.h"

TALLYRA_WINDOW(frmReports, [](WindowSetting&) {
    auto window = std::make_unique<frmReports>();
    window->Form_Load();
    return window;
});

#include "core/modCommon.h"
#include "reports/frmMail.h"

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

// The report window as it opens, before its report is built.
#include "WindowCatalogue.h"

#include "reports/frmReports.h"

TALLYRA_WINDOW(frmReports, [](WindowSetting&) {
    auto window = std::make_unique<frmReports>();
    window->Form_Load();
    return window;
});

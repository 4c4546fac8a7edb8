// The period and criteria pickers in their modes.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"

using namespace modCommon;

namespace {

// Builds the two pickers once for each mode. The mode is a global Flag passed by pointer: it is -1
// while Form_Load runs and 0 again before the window is returned, so the next picker does not
// inherit it. A null pointer, which period alone accepts, leaves the flags as they are.
std::unique_ptr<QWidget> period(Flag* mode) {
    // The year's bounds, both ends included, span 46387 - 46023 + 1 = 365 days.
    glFiscalYearStartDate = 46023;
    glFiscalYearEndDate = 46387;
    if (mode) *mode = -1;
    auto window = std::make_unique<frmSelectPeriod>();
    window->Form_Load();
    if (mode) *mode = 0;
    return window;
}

std::unique_ptr<QWidget> criteria(Flag* mode) {
    *mode = -1;
    auto window = std::make_unique<frmSelectReportCriteria>();
    window->Form_Load();
    *mode = 0;
    return window;
}

} // namespace

TALLYRA_WINDOW(frmSelectPeriod, [](WindowSetting&) { return period(nullptr); });
TALLYRA_WINDOW(frmSelectPeriod hourly rate, [](WindowSetting&) { return period(&gblnHourlyRateDate); });
TALLYRA_WINDOW(frmSelectPeriod schedule change, [](WindowSetting&) { return period(&gblnScheduleChangeDate); });
TALLYRA_WINDOW(frmSelectReportCriteria employees, [](WindowSetting&) { return criteria(&gblnSelectEmployee); });
TALLYRA_WINDOW(frmSelectReportCriteria categories, [](WindowSetting&) { return criteria(&gblnSelectCategories); });

// The schedule window as it opens, before its schedule is built, the
// weekday picker and the connection dialog's upload mode.
#include "WindowCatalogue.h"

#include "schedules/frmSchedules.h"
#include "schedules/frmSelectWeekdays.h"

TALLYRA_WINDOW(frmSchedules, [](WindowSetting&) {
    auto window = std::make_unique<frmSchedules>();
    window->Form_Load();
    return window;
});

TALLYRA_WINDOW(frmSelectWeekdays, [](WindowSetting&) {
    auto window = std::make_unique<frmSelectWeekdays>();
    window->Form_Load();
    return window;
});

#include "core/modCommon.h"
#include "schedules/frmConnect.h"

// The connection dialog in its upload mode, as the schedule window opens it.
TALLYRA_WINDOW(frmConnect upload, [](WindowSetting&) {
    modCommon::gsScheduleType = QStringLiteral("GLOBAL");
    auto window = std::make_unique<frmConnect>();
    modCommon::gsScheduleType.clear();
    return window;
});

// The attendance dialog, the approval window and the request picker.
#include "WindowCatalogue.h"

#include "attendance/frmApproval.h"
#include "attendance/frmAttendance.h"
#include "attendance/frmGetApprovedBy.h"
#include "core/modCommon.h"

using namespace modCommon;

namespace {

// mode points to the global flag that selects the dialog's kind. It is -1 while the dialog is
// built, loaded and activated, and goes back to 0 before the return, so that the next window does
// not start in this mode.
std::unique_ptr<QWidget> attendanceDialog(Flag* mode) {
    glSelectedDates.fill(0);
    // One date is selected; the other entries stay 0 from the fill.
    glSelectedDates[0] = 46030;
    giAccessToEmployeesModule = 1;
    *mode = -1;
    auto window = std::make_unique<frmAttendance>(AttendanceOpener{});
    window->Form_Load();
    window->Form_Activate();
    *mode = 0;
    return window;
}

} // namespace

TALLYRA_WINDOW(frmAttendance create, [](WindowSetting&) { return attendanceDialog(&gblnCreateMode); });
TALLYRA_WINDOW(frmAttendance submit, [](WindowSetting&) { return attendanceDialog(&gblnSubmitMode); });
TALLYRA_WINDOW(frmApproval, [](WindowSetting&) {
    auto window = std::make_unique<frmApproval>();
    window->Form_Load();
    return window;
});
TALLYRA_WINDOW(frmGetApprovedBy, [](WindowSetting&) {
    auto window = std::make_unique<frmGetApprovedBy>();
    window->Form_Load();
    return window;
});

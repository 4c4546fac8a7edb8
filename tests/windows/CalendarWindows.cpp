// The calendar's dialogs: the employee selector in its three modes, the
// consecutive-days dialog and the record picker.
#include "WindowCatalogue.h"

#include "attendance/frmSelectAttendanceRecord.h"
#include "attendance/frmSelectDates.h"
#include "core/modCommon.h"
#include "main/frmSelectEmployee.h"

namespace {

// The mode is held in two static flags of the window's class, so they are set before it is built
// and cleared after its captions are loaded. With both false the selector takes its third mode,
// the export one; a flag left set would carry this mode over to later selectors.
std::unique_ptr<QWidget> employeeSelector(bool calendar, bool modify) {
    frmSelectEmployee::mblnSelectingEmployeeRecord = calendar;
    frmSelectEmployee::mblnModifyingEmployeeRecord = modify;
    auto window = std::make_unique<frmSelectEmployee>();
    window->LoadCaptions();
    frmSelectEmployee::mblnSelectingEmployeeRecord = false;
    frmSelectEmployee::mblnModifyingEmployeeRecord = false;
    return window;
}

}  // namespace

TALLYRA_WINDOW(frmSelectEmployee calendar, [](WindowSetting&) { return employeeSelector(true, false); });
TALLYRA_WINDOW(frmSelectEmployee modify, [](WindowSetting&) { return employeeSelector(false, true); });
TALLYRA_WINDOW(frmSelectEmployee export, [](WindowSetting&) { return employeeSelector(false, false); });
TALLYRA_WINDOW(frmSelectDates, [](WindowSetting&) {
    // The year's bounds go in before Load; with both ends counted they span 46387 - 46023 + 1 =
    // 365 days.
    modCommon::glFiscalYearStartDate = 46023;
    modCommon::glFiscalYearEndDate = 46387;
    auto window = std::make_unique<frmSelectDates>();
    window->Load();
    return window;
});
TALLYRA_WINDOW(frmSelectAttendanceRecord, [](WindowSetting&) {
    // One record has start and end times and the other a duration alone, so the picker is given
    // both forms.
    return std::make_unique<frmSelectAttendanceRecord>(std::vector<attendance::DayRecord>{
        {1, QStringLiteral("From: 08:00  To: 12:00  Duration: 04:00"), {}}, {2, QStringLiteral("Duration: 07:30"), {}}});
});

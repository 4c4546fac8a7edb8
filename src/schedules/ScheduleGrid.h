#pragma once
// The shape of the schedule grid: one column for the employees and one for
// every day of the period whose weekday is ticked, the bold heading row, and
// the merged section heading rows that open each unit block. Layout only:
// the builder fills the rows, printing and the web page read them.
#include "core/modCommon.h"

#include <QString>
#include <vector>

class QFont;

namespace ui {
class GridWidget;
}

namespace schedules {

using Weekdays = modCommon::WeekInt16;  // 0 Sunday to 6 Saturday, 1 = shown

// The slot of giSelectedWeekdays that holds a day's weekday.
int WeekdaySlot(qint32 day);
// The days of the period, in date order, whose weekday is ticked.
std::vector<qint32> ShownDays(qint32 start, qint32 end, const Weekdays& weekdays);
// " Mo 3": the weekday's abbreviation between blanks, then the day of the
// month without a leading zero.
QString DayHeading(qint32 day, bool english);
QString EmployeeHeading(bool english);

struct ScheduleMessage {
    QString title;
    QString text;
};
// The refusal of a period that holds none of the ticked weekdays.
ScheduleMessage NoShownDayMessage(qint32 start, qint32 end, bool english);

// Widths in twips, from the width of "X" in the window's font.
struct ColumnWidths {
    int employee = 0;
    int day = 0;
};
ColumnWidths ScheduleColumnWidths(int dayColumns, double charWidthTwips);
double CharWidthTwips(const QFont& font);

// The grid as the window loads it: one empty row, 16 columns, nothing fixed.
void PrepareScheduleGrid(ui::GridWidget& grid);
// Lays the loaded grid out for the period; false (nothing changed) when no
// day of the period is shown.
bool SetGrid(ui::GridWidget& grid, qint32 start, qint32 end, const Weekdays& weekdays, bool english,
             double charWidthTwips);
// A bold, merged section heading row just before the grid's last row.
void AddMergedRow(ui::GridWidget& grid, const QString& heading, int heightTwips);
// The last organisation heading row (bold, beginning with "ORG"), searched
// from the last row up to row 1; 0 when there is none.
qint32 LastOrganizationRow(const ui::GridWidget& grid);

} // namespace schedules

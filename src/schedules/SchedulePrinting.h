#pragma once
// The schedule on paper: one section per unit block of the grid, each on a
// new page, with the page header, the ruled table of employees and days, and
// the footer with the legend and the page number. Reads the grid only.
#include <QFont>
#include <QString>
#include <array>

namespace ui {
class GridWidget;
class PrintSurface;
}

namespace schedules {

// The printed columns: grid column i has its left edge and width in twips;
// the first left edge after entry 0 that holds 0 ends the columns.
struct PrintColumns {
    std::array<qint32, 33> mlColumnLeft{};
    std::array<qint32, 33> miColumnWidth{};
    qint32 mlTableRight = 0;
};
PrintColumns SetColumnWidth(int dayColumns, bool landscape);

struct SchedulePrintInputs {
    QString titleLabel;   // lblScheduleTitle, with its colon
    QString scopeLabel;   // lblScheduleScope
    QString scope;        // txtScheduleScope, as the user left it
    qint32 startDate = 0;
    qint32 endDate = 0;
    qint32 lastOrganizationRow = 0;
    bool english = true;
    QFont windowFont;     // the headings are measured with the window's font
};

// Prints the schedule on the page, a step the printer refuses passed over;
// the caller ends the document. The number of pages printed.
int PrintSchedule(const ui::GridWidget& grid, const SchedulePrintInputs& in, ui::PrintSurface& page);

} // namespace schedules

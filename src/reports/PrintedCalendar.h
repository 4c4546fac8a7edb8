#pragma once
// The printed calendar and the request-for-leave form, drawn on the print
// surface from what the main window shows: its selection and filter texts,
// its 26 x 31 calendar grid with the raw colours of the days, its totals,
// and (for the form) the categories the user chose, read at print time.
#include "db/Dao.h"
#include "ui/PrintSurface.h"

#include <QString>
#include <functional>
#include <vector>

namespace ui {
class GridWidget;
}

namespace printing {

struct CalendarPage {
    QString selectionCaption, selection, category;  // the selection bar
    QString totalCaption, total, timeBank;          // the totals line
    quint32 timeBankColour = 0xF0F0F0;              // the legend's first two rows
    quint32 multipleColour = 0x80C0FF;
    const ui::GridWidget* grid = nullptr;
    // The main window's text measure (twips), for the month titles.
    std::function<double(const QString&)> measure;
    // Before each week row (the progress bar; events may run).
    std::function<void(int row)> progress;
};

// From the selection box to the totals box. The form prints the selection
// in 8 points and the day numbers in their cells' own colour and weight.
void DrawCalendarBlock(ui::PrintSurface& page, const CalendarPage& calendar, bool requestForm, bool english);
// The whole printed calendar: heading, block, legend; the document ended.
void PrintCalendar(ui::PrintSurface& page, const CalendarPage& calendar, bool english);

struct RequestCategory {
    QString name;
    bool monitored = false;
    float annual = 0, carriedOver = 0, used = 0;
};
// The chosen categories of the employee, ordered by name: entitlement of
// the monitored ones, and the time used (effective records). A failed read
// raises its error.
std::vector<RequestCategory> ReadRequestCategories(dao::Database db, qint32 employee,
                                                   const std::vector<qint32>& categoryIds, bool english);
// The three figures of a row: entitlement, used, balance.
QStringList RequestFigures(const RequestCategory& category, float hoursWorkedDaily);
// The whole form. A table too long for its two blocks goes on on a new page
// under its headings: no chosen category is left off a signed form.
void PrintRequestForm(ui::PrintSurface& page, const CalendarPage& calendar,
                      const std::vector<RequestCategory>& categories, float hoursWorkedDaily, bool english);

} // namespace printing

/*
 * Lays the schedule grid out and words its headings. ShownDays picks the days of the period, and
 * each day kept becomes a column headed by DayHeading. The calls build on one another:
 * PrepareScheduleGrid leaves one empty row, SetGrid puts the heading row above it, and
 * AddMergedRow inserts before it, so that the empty row stays last. Bold type in column 0 is what
 * tells heading rows from employees' rows, both for LastOrganizationRow and for the web page.
 */
#include "schedules/ScheduleGrid.h"

#include "core/Environment.h"
#include "ui/FlexGrid.h"
#include "ui/Twips.h"

#include <QFontMetricsF>
#include <QStringList>

namespace schedules {

namespace {

// Indexed by WeekdaySlot, Sunday first. SchedulePage cuts the abbreviation out by position, so
// each must stay two letters between single blanks.
const char* const kEnglishDays[] = {" Su ", " Mo ", " Tu ", " We ", " Th ", " Fr ", " Sa "};
const char* const kFrenchDays[] = {" Di ", " Lu ", " Ma ", " Me ", " Je ", " Ve ", " Sa "};

// Heading rows: "Arial" 8 pt bold in every cell.
constexpr double kHeadingPoints = 8;
// The fixed heading row: white text on dark blue.
constexpr quint32 kHeadingBack = 0x800000;
constexpr quint32 kHeadingFore = 0xFFFFFF;

QString ShortDate(qint32 day) {
    return environment().systemLocale().toString(dateFromDayNumber(day), QLocale::ShortFormat);
}

} // namespace

// Qt numbers Monday 1 to Sunday 7; the remainder by 7 turns Sunday into 0 and leaves the rest as
// they are.
int WeekdaySlot(qint32 day) { return dateFromDayNumber(day).dayOfWeek() % 7; }

std::vector<qint32> ShownDays(qint32 start, qint32 end, const Weekdays& weekdays) {
    std::vector<qint32> days;
    // Both ends count: from a Friday to the next Monday with slots 1 and 5 ticked gives two days.
    // A start after the end gives none.
    for (qint32 day = start; day <= end; ++day)
        if (weekdays[size_t(WeekdaySlot(day))] == 1) days.push_back(day);
    return days;
}

QString DayHeading(qint32 day, bool english) {
    const int slot = WeekdaySlot(day);
    return QString::fromLatin1(english ? kEnglishDays[slot] : kFrenchDays[slot]) +
           QString::number(dateFromDayNumber(day).day());
}

QString EmployeeHeading(bool english) {
    return english ? QStringLiteral("Employee") : QStringLiteral("Employé(e)");
}

ScheduleMessage NoShownDayMessage(qint32 start, qint32 end, bool english) {
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    if (english)
        return {QStringLiteral("UNABLE TO PROCEED:"),
                QStringLiteral("None of the weekdays you wish to include in the schedule are encompassed in the "
                               "specified range of dates (") +
                    ShortDate(start) + QStringLiteral(" to ") + ShortDate(end) + QStringLiteral(")!") + crlf2 +
                    QStringLiteral("Try generating the schedule with a different start date and end date. ")};
    return {QStringLiteral("IMPOSSIBLE DE PRODUIRE L'HORAIRE:"),
            QStringLiteral("Aucun des jours de la semaine que vous souhaitez inclure dans votre horaire n'est englobé "
                           "entre la date de début et la date de fin spécifiées (Du ") +
                ShortDate(start) + QStringLiteral(" à ") + ShortDate(end) + QStringLiteral(")!") + crlf2 +
                QStringLiteral("Veuillez re-générer l'horaire en spécifiant des dates différentes. ")};
}

ColumnWidths ScheduleColumnWidths(int dayColumns, double charWidthTwips) {
    ColumnWidths w;
    w.employee = int(roundHalfEven(20 * charWidthTwips));
    w.day = int(roundHalfEven(4 * charWidthTwips));
    // At 120 twips a character a day column gets 480 and the employee column 2400, or 4800 with
    // eight day columns or fewer.
    if (dayColumns <= 8) w.employee *= 2;
    return w;
}

double CharWidthTwips(const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(QLatin1Char('X')) * kTwipsPerPixel;
}

void PrepareScheduleGrid(ui::GridWidget& grid) {
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setRows(1);
    grid.setCols(16);
    grid.setGridFont(QStringLiteral("Small Fonts"), 6.75, false);
}

// Expects the grid as PrepareScheduleGrid leaves it; a second call would insert another heading
// row above the first.
bool SetGrid(ui::GridWidget& grid, qint32 start, qint32 end, const Weekdays& weekdays, bool english,
             double charWidthTwips) {
    const std::vector<qint32> days = ShownDays(start, end, weekdays);
    if (days.empty()) return false;
    QStringList cells{EmployeeHeading(english)};
    for (qint32 day : days) cells << DayHeading(day, english);
    const int columns = int(days.size()) + 1;
    grid.setCols(columns);
    grid.addRow(cells, 0);
    grid.setFixedRows(1);
    const ColumnWidths widths = ScheduleColumnWidths(int(days.size()), charWidthTwips);
    grid.setColWidth(0, widths.employee);
    grid.setRowHeight(0, grid.rowHeight(0) * 2);
    // For the names just the heading cell is aligned, while the day columns are aligned whole, so
    // that the marks sit under their headings.
    grid.setCellAlignment(0, 0, ui::AlignCenterBottom);
    for (int k = 0; k < columns; ++k) {
        if (k > 0) {
            grid.setColWidth(k, widths.day);
            grid.setColAlignment(k, ui::AlignCenterBottom);
        }
        grid.setCellFontBold(0, k, true);
        grid.setCellBackColor(0, k, kHeadingBack);
        grid.setCellForeColor(0, k, kHeadingFore);
    }
    return true;
}

void AddMergedRow(ui::GridWidget& grid, const QString& heading, int heightTwips) {
    // The last row's index becomes the new row's: with 6 rows the heading goes in as row 5 and the
    // empty row moves to 6.
    const int row = grid.rows() - 1;
    // Every cell holds the heading; merging shows it once.
    grid.addRow(QStringList(grid.cols(), heading), row);
    grid.setCellAlignment(row, 0, ui::AlignLeftCenter);
    grid.setRowFont(row, true, kHeadingPoints);
    grid.setRowHeight(row, heightTwips);
    grid.setMergeRow(row, true);
    grid.setMergeCells(ui::MergeRestrictRows);
}

// The bold test keeps out an employee whose name begins with ORG. Row 0 is the fixed heading,
// which leaves 0 free to mean none.
qint32 LastOrganizationRow(const ui::GridWidget& grid) {
    for (int row = grid.rows() - 1; row >= 1; --row)
        if (grid.textMatrix(row, 0).startsWith(QLatin1String("ORG")) && grid.cellFontBold(row, 0)) return row;
    return 0;
}

} // namespace schedules

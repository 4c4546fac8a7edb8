/*
 * Works out where the year calendar's days, the main window's controls and the legend's labels
 * stand. DayCells and WeekdayLine assume one grid of 26 rows and 31 columns, with twelve months in
 * three bands of four, and LayOut sizes those same rows and columns, so a change to the grid's
 * shape touches them all. LayOut starts from the places in DesignedPlace and stretches or shifts
 * them to fit the window. PlaceLegend must run before PageLegendForward or PageLegendBack, which
 * move the labels it left in the LegendLayout.
 */
#include "main/CalendarLayout.h"

#include "core/Environment.h"
#include "ui/Twips.h"

#include <algorithm>

namespace calendar {

namespace {

const char* const kEnglishMonths[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                      "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// The accented letters are held as UTF-8, so MonthTitles decodes the names with fromUtf8;
// fromLatin1 would garble them.
const char* const kFrenchMonths[] = {"JANVIER", "FÉVRIER", "MARS", "AVRIL", "MAI", "JUIN", "JUILLET",
                                     "AOÛT", "SEPTEMBRE", "OCTOBRE", "NOVEMBRE", "DÉCEMBRE"};
// Both day tables start on Sunday to agree with weekdayIndex, and they must keep the same length,
// because WeekdayLine chooses between the arrays themselves in one conditional expression.
const char* const kEnglishDays[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
const char* const kFrenchDays[] = {"Di", "Lu", "Ma", "Me", "Je", "Ve", "Sa"};

// Sunday = 0.
int weekdayIndex(const QDate& d) { return d.dayOfWeek() % 7; }

// A band takes nine rows: two heading rows, six week rows and a gap. Months 0, 4 and 8 start their
// weeks at rows 2, 11 and 20.
int firstWeekRow(int month) { return 2 + 9 * (month / 4); }
// Seven weekday columns and a gap make a block, so month 5 starts at column 8, and month 3 at
// column 24, ending at 30.
int blockColumn(int month) { return 8 * (month % 4); }

int rounded(double twips) { return int(roundHalfEven(twips)); }

// Left and width are rounded separately, so the right edge can differ by a twip from the rounded
// sum: 10.4 and 10.4 end at 20, not 21.
QRect place(double left, double top, double width, double height) {
    return QRect(rounded(left), rounded(top), rounded(width), rounded(height));
}

}  // namespace

// The first month's top week row begins with `start` itself, so a start on Wednesday the 15th
// stands at row 2, column 3, with no empty weeks above it.
std::vector<DayCell> DayCells(qint32 start) {
    std::vector<DayCell> cells;
    QDate day = dateFromDayNumber(start);
    // Months are counted from the 1st, since addMonths on a day such as the 31st would be clamped
    // in shorter months.
    const QDate firstMonth(day.year(), day.month(), 1);
    for (int k = 0; k < 12; ++k) {
        const QDate month = firstMonth.addMonths(k);
        if (k > 0) day = month;
        int row = firstWeekRow(k);
        const int block = blockColumn(k);
        for (; day.month() == month.month() && day.year() == month.year(); day = day.addDays(1)) {
            const int col = block + weekdayIndex(day);
            cells.push_back({dayNumber(day), row, col});
            // Saturday closes the week. A month of 31 days that begins on a Saturday fills six
            // rows, 2 to 7 in the first band, and so stays clear of the gap row.
            if (col == block + 6) ++row;
        }
    }
    return cells;
}

QStringList MonthTitles(qint32 start, bool english) {
    const QDate d = dateFromDayNumber(start);
    const QDate first(d.year(), d.month(), 1);
    QStringList titles;
    for (int k = 0; k < 12; ++k) {
        const QDate m = first.addMonths(k);
        const char* name = (english ? kEnglishMonths : kFrenchMonths)[m.month() - 1];
        titles << QString::fromUtf8(name) + QLatin1Char(' ') + QString::number(m.year());
    }
    return titles;
}

// Six TABs in each of four blocks and two at each of three joins make 30 TABs, hence 31 cells,
// which must match kCols.
QString WeekdayLine(bool english) {
    QStringList days;
    for (const char* d : english ? kEnglishDays : kFrenchDays) days << QString::fromLatin1(d);
    const QString block = days.join(QLatin1Char('\t'));
    return QStringList{block, block, block, block}.join(QStringLiteral("\t\t"));
}

bool CellShowsDay(const QString& text) {
    // A title such as "MAY 2024" also ends in digits, so its length rules it out before the last
    // two characters are read.
    if (text.size() > 5 && !text.startsWith(QStringLiteral(" X"))) return false;
    // Weekday names and empty cells convert to 0. A marked one-digit day needs a blank before the
    // digit: " X 5" gives 5, but " X5" gives 0.
    return text.right(2).trimmed().toInt() != 0;
}

// ---- Layout ----

QRect DesignedPlace(const QString& control) {
    // Built on the first call and constant afterwards. Controls inside a frame are placed from
    // that frame's corner, not the window's.
    static const QMap<QString, QRect> design = {
        {QStringLiteral("fraSelection"), QRect(0, 0, 9795, 375)},
        {QStringLiteral("lblCurrentSelection"), QRect(90, 60, 2955, 285)},
        {QStringLiteral("lblCurrentSelection_DISPLAY"), QRect(3030, 30, 2355, 315)},
        {QStringLiteral("imgUpdateSelection"), QRect(5430, 30, 315, 315)},
        {QStringLiteral("imgUpdateSelection_Disabled"), QRect(5430, 30, 315, 315)},
        {QStringLiteral("lblCategories"), QRect(5790, 60, 1395, 285)},
        {QStringLiteral("cboCategories"), QRect(7170, 30, 2055, 315)},
        {QStringLiteral("flxCalendar"), QRect(60, 600, 9555, 5355)},
        {QStringLiteral("fraFooter"), QRect(30, 6030, 9765, 375)},
        {QStringLiteral("cmdPreviousYear"), QRect(30, 15, 285, 360)},
        {QStringLiteral("lblFiscalYear"), QRect(360, 60, 1575, 315)},
        {QStringLiteral("cmdNextYear"), QRect(1980, 15, 285, 360)},
        {QStringLiteral("cmdPreviousCategories"), QRect(2340, 15, 285, 360)},
        {QStringLiteral("fraLegend"), QRect(2640, 0, 4725, 375)},
        {QStringLiteral("cmdNextCategories"), QRect(7380, 15, 285, 360)},
        {QStringLiteral("lblRequests"), QRect(3510, 15, 4155, 345)},
        {QStringLiteral("lblTotalForTheYear"), QRect(7680, 90, 645, 285)},
        {QStringLiteral("lblTotalForTheYear_DISPLAY"), QRect(8370, 60, 1245, 315)},
        {QStringLiteral("fraToolBox"), QRect(9810, 30, 870, 6675)},
        {QStringLiteral("imgCreateSingle"), QRect(120, 210, 615, 615)},
        {QStringLiteral("imgCreateMultiple"), QRect(120, 900, 615, 615)},
        {QStringLiteral("imgCreateConsecutive"), QRect(120, 1590, 615, 615)},
        {QStringLiteral("imgModify"), QRect(120, 2280, 615, 615)},
        {QStringLiteral("imgRemove"), QRect(120, 2970, 615, 615)},
        {QStringLiteral("imgSubmit"), QRect(120, 3660, 615, 615)},
        {QStringLiteral("imgApprove"), QRect(120, 4350, 615, 615)},
        {QStringLiteral("imgZoom"), QRect(120, 4980, 615, 135)},
        {QStringLiteral("imgTimeBank"), QRect(60, 5160, 750, 930)},
        {QStringLiteral("txtTimeBanked"), QRect(60, 5790, 750, 315)},
        {QStringLiteral("cmdQuit"), QRect(60, 6120, 765, 285)},
        {QStringLiteral("fraShowRecords"), QRect(0, 0, 4455, 3375)},
    };
    // An unknown name yields an empty QRect, so a misspelt name in LayOut shows up as zero sizes,
    // not as an error.
    return design.value(control);
}

// Later places build on earlier ones, so the order of the steps matters. Controls that keep their
// designed place, such as cmdPreviousYear, get no entry in `places`. The figures in the comments
// below take a window of 10880 by 7500.
WindowLayout LayOut(int width, int height, int screenWidth, int screenHeight, bool minimised, int timeBankHeight) {
    WindowLayout out;
    out.timeBankHeight = timeBankHeight;
    // Exactly half the screen still counts as large enough: on a screen 15000 high, 7500 goes on
    // and 7499 returns with only the time-bank height filled in.
    if (minimised || screenHeight / 2.0 > height || screenWidth / 2.0 > width) return out;
    out.applied = true;
    auto d = [](const char* name) { return DesignedPlace(QString::fromLatin1(name)); };
    auto& p = out.places;

    // Selection bar and its controls.
    const double barHeight = std::max(height / 20.0, 375.0);
    const double barWidth = width - 1100.0;
    p[QStringLiteral("fraSelection")] = place(0, d("fraSelection").top(), barWidth, barHeight);
    double quarter = d("lblCurrentSelection").width();
    QRect current = d("lblCurrentSelection"), shown = d("lblCurrentSelection_DISPLAY"),
          image = d("imgUpdateSelection"), label = d("lblCategories"), combo = d("cboCategories");
    if (barWidth > 600) {
        // With barWidth 9780, quarter is 2321.25 and q 2321. The chain runs from left to right:
        // shown at 90 + 2321 + 30 = 2441, image at 4792, label at 5137. It adds left() and width()
        // because QRect::right() is one less than their sum.
        quarter = (barWidth - 495) / 4;
        const int q = rounded(quarter);
        current.setWidth(q);
        shown = QRect(current.left() + q + 30, shown.top(), q, shown.height());
        image.moveLeft(shown.left() + q + 30);
        label = QRect(image.left() + image.width() + 30, label.top(), q, label.height());
        // Only the width is settled here; the left has to wait for the grid's right edge.
        combo.setWidth(q);
    }

    // Footer and tool box.
    const double footerHeight = barHeight;
    const double footerWidth = width - 1100.0;
    const QRect toolBox = place(width - 900, -30, 870, height);
    p[QStringLiteral("fraToolBox")] = toolBox;

    const QRect remove = d("imgRemove"), quit = d("cmdQuit"), bankText = d("txtTimeBanked");
    // The height left between imgRemove and cmdQuit, here 7500 - 4270 = 3230. A taller picture is
    // cut to it, but a room of 100 or less gives 300.
    const int room = rounded(toolBox.height() - (remove.top() + remove.height() + quit.height() + 400.0));
    if (timeBankHeight > room) out.timeBankHeight = room <= 100 ? 300 : room;
    const int quitTop = toolBox.height() - (quit.height() + 100);
    // Stacked upwards from the bottom: cmdQuit at 7115, then a picture cut to 3230 at 3785, which
    // is 200 below imgRemove's lower edge.
    const int bankTop = quitTop - (out.timeBankHeight + 100);
    p[QStringLiteral("cmdQuit")] = QRect(quit.left(), quitTop, quit.width(), quit.height());
    p[QStringLiteral("imgTimeBank")] = QRect(d("imgTimeBank").left(), bankTop, d("imgTimeBank").width(), out.timeBankHeight);
    p[QStringLiteral("txtTimeBanked")] =
        QRect(bankText.left(), bankTop + out.timeBankHeight - bankText.height(), bankText.width(), bankText.height());

    // The grid and its rows and columns.
    const double gridTop = d("fraSelection").top() + barHeight + 50;
    const double gridWidth = width - 1090.0;
    // Together with gridTop this ends the grid at height - footerHeight, so the footer closes on
    // the window's lower edge.
    const double gridHeight = height - (footerHeight + barHeight + 50);
    const QRect grid = place(d("flxCalendar").left(), gridTop, gridWidth, gridHeight);
    p[QStringLiteral("flxCalendar")] = grid;
    // The 28 day columns share what is left after 75 for the three gap columns and 110 to spare:
    // 9605 / 28 gives 343. Rounding up adds at most 14 twips in all, which the spare absorbs.
    const int dayWidth = int(roundHalfEven((gridWidth - 110 - 75) / 28));
    // The narrow rows set below use 650 of the 950 held back; 5750 / 21 gives 274 for the other 21
    // rows.
    const int dayHeight = int(roundHalfEven((gridHeight - 950) / 21));
    out.colWidths.assign(kCols, dayWidth);
    for (int c : {7, 15, 23}) out.colWidths[size_t(c)] = 25;
    out.rowHeights.assign(kRows, dayHeight);
    for (int r : {1, 10, 19}) out.rowHeights[size_t(r)] = 200;
    for (int r : {8, 17}) out.rowHeights[size_t(r)] = 25;

    // The footer reaches the grid's right edge, where its year total is
    // aligned, so the total is never cut off by the footer's own edge.
    p[QStringLiteral("fraFooter")] =
        place(0, gridTop + gridHeight, std::max(footerWidth, d("flxCalendar").left() + gridWidth), footerHeight);

    // Controls aligned on the grid's right edge.
    const double edge = d("flxCalendar").left() + gridWidth;
    combo.moveLeft(rounded(edge - combo.width()));
    const QRect totalShown = d("lblTotalForTheYear_DISPLAY"), totalLabel = d("lblTotalForTheYear");
    // Here edge is 9850, so the total stands at 8605, its label at 7910 and cmdNextCategories at
    // 7595.
    const int totalLeft = rounded(edge - totalShown.width());
    p[QStringLiteral("lblTotalForTheYear_DISPLAY")] = QRect(totalLeft, totalShown.top(), totalShown.width(), totalShown.height());
    const int totalLabelLeft = totalLeft - (totalLabel.width() + 50);
    p[QStringLiteral("lblTotalForTheYear")] = QRect(totalLabelLeft, totalLabel.top(), totalLabel.width(), totalLabel.height());
    p[QStringLiteral("lblCurrentSelection")] = current;
    p[QStringLiteral("lblCurrentSelection_DISPLAY")] = shown;
    p[QStringLiteral("imgUpdateSelection")] = image;
    p[QStringLiteral("imgUpdateSelection_Disabled")] = image;
    p[QStringLiteral("lblCategories")] = label;
    p[QStringLiteral("cboCategories")] = combo;

    // The legend row of the footer.
    const QRect nextYear = d("cmdNextYear"), previousCats = d("cmdPreviousCategories"), nextCats = d("cmdNextCategories");
    const int previousLeft = nextYear.left() + nextYear.width() + 30;
    p[QStringLiteral("cmdPreviousCategories")] = QRect(previousLeft, previousCats.top(), previousCats.width(), previousCats.height());
    p[QStringLiteral("cmdNextCategories")] =
        QRect(totalLabelLeft - (nextCats.width() + 30), nextCats.top(), nextCats.width(), nextCats.height());
    // The legend gets what the rest of its row leaves: 9780 - 4815 = 4965. Starting at 2610 it
    // ends at 7575, 20 short of cmdNextCategories.
    const int fixedWidths = d("cmdPreviousYear").width() + nextYear.width() + d("lblFiscalYear").width() +
                            totalLabel.width() + totalShown.width() + previousCats.width() + nextCats.width() + 210;
    p[QStringLiteral("fraLegend")] =
        place(previousLeft + previousCats.width() + 30, d("fraLegend").top(), footerWidth - fixedWidths, d("fraLegend").height());

    const QRect zoom = d("imgZoom");
    // Sized from imgRemove, not from its own designed 615 by 135.
    p[QStringLiteral("imgZoom")] = place(zoom.left(), zoom.top(), 1.5 * remove.width(), 1.5 * remove.height());
    return out;
}

QPoint DayPanelPlace(const QPoint& gridTopLeft, const QRect& cell, int panelWidth, int panelHeight, int windowWidth,
                     int windowHeight) {
    int left = gridTopLeft.x() + cell.left();
    int top = gridTopLeft.y() + cell.top();
    // With left 9060, a cell 343 wide and a panel of 3000, the sum 12403 passes a window of 10880,
    // so the panel opens at 6060. A panel that ends exactly on the edge is not flipped.
    left = panelWidth + cell.width() + left > windowWidth ? left - panelWidth : left + cell.width();
    top = panelHeight + cell.height() + top > windowHeight ? top - panelHeight : top + cell.height();
    return {left, top};
}

// ---- Legend ----

LegendLayout PlaceLegend(int frameWidth, int frameHeight, int count) {
    LegendLayout out;
    count = std::clamp(count, 0, kLegendLabels);
    const double w = frameWidth / 4.0 - 45;
    const double h = frameHeight / 2.0 - 30;
    out.labelWidth = rounded(w);
    out.labelHeight = rounded(h);
    std::vector<double> lefts;
    for (int i = 0; i < count; ++i) {
        // Labels fill columns of two, top then bottom, so label 2 opens the second column. The
        // unrounded lefts are carried on, which keeps rounding from adding up across columns.
        const double left = i < 2 ? 15.0 : lefts[size_t(i - 2)] + w + 15;
        lefts.push_back(left);
        out.labels.push_back(QPoint(rounded(left), i % 2 == 0 ? 15 : rounded(15 + h + 15)));
    }
    out.fixedLeft = count == 0 ? 0 : rounded(lefts.back() + w + 15);
    out.timeBankTop = 15;
    out.multipleTop = rounded(15 + h + 15);
    long needed = 0;
    for (int i = 0; i < count; ++i) {
        // Label 1 adds nothing, as it stands under label 0; each later label adds half a column.
        // In a frame 4965 wide, w is 1196.25, so 4 labels need 2438 and 6 need 3650.
        if (i == 0) needed = roundHalfEven(w + 30);
        else if (i >= 2) needed = roundHalfEven(needed + (w + 15) / 2);
    }
    // The fixed labels add 1470, so 4 labels fit at 3908, while 6 come to 5120 and switch paging
    // on.
    out.nextEnabled = frameWidth < needed + kFixedLabelWidth + 15;
    out.previousEnabled = false;
    return out;
}

// Moves the labels left by one column and measures again from those still in view. It does not
// test nextEnabled itself.
void PageLegendForward(LegendLayout& legend, int frameWidth) {
    long needed = 0;
    int x = 0;
    for (QPoint& label : legend.labels) {
        label.rx() -= legend.labelWidth + 15;
        // A label paged out has a left below 0. The step is a rounded width, so columns drift by
        // up to half a twip each; with at most 25 columns that stays under the 15 twip margin, and
        // the first column in view still passes.
        if (label.x() > 0) {
            needed = roundHalfEven(needed + (legend.labelWidth + 15) / 2.0);
            x = label.x() + legend.labelWidth + 15;
        }
    }
    legend.fixedLeft = x;
    legend.previousEnabled = true;
    legend.nextEnabled = frameWidth < needed + kFixedLabelWidth + 15;
}

// Uses the same whole-number step as PageLegendForward, so it undoes one forward page exactly.
void PageLegendBack(LegendLayout& legend) {
    int x = 0;
    for (QPoint& label : legend.labels) {
        label.rx() += legend.labelWidth + 15;
        if (label.x() > 0) x = label.x() + legend.labelWidth + 15;
    }
    legend.fixedLeft = x;
    legend.nextEnabled = true;
    // The first label is the leftmost, so its left alone tells whether a column is still hidden.
    legend.previousEnabled = !legend.labels.empty() && legend.labels.front().x() < 0;
}

}  // namespace calendar

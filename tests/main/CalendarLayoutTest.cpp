// Where days, titles, window areas and legend labels stand.
#include "main/CalendarLayout.h"

#include "core/Environment.h"

#include <QDate>
#include <gtest/gtest.h>
#include <set>

using namespace calendar;

namespace {

qint32 day(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

// The result points into the caller's vector and is valid only while that vector lives unchanged;
// null means the date is not drawn.
const DayCell* cellOf(const std::vector<DayCell>& cells, qint32 date) {
    for (const DayCell& c : cells)
        if (c.date == date) return &c;
    return nullptr;
}

// Months stand four to a band, eight columns and nine rows apart, with Sunday in column 0. 31
// December is a Friday in the twelfth month, so its column is 3 x 8 + 5 = 29; the month starts on
// a Wednesday, so its row is 20 + (30 + 3) / 7 = 24.
TEST(CalendarCells, LeapYear2004StandsWhereTheWeekdaysPutIt) {
    const std::vector<DayCell> cells = DayCells(day(2004, 1, 1));
    ASSERT_EQ(cells.size(), 366u);
    struct Case { QDate date; int row; int col; };
    for (const Case& c : {Case{QDate(2004, 1, 1), 2, 4}, Case{QDate(2004, 2, 1), 2, 8}, Case{QDate(2004, 12, 31), 24, 29},
                          Case{QDate(2004, 10, 1), 20, 13}, Case{QDate(2004, 10, 31), 25, 8},  // six week rows
                          Case{QDate(2004, 5, 1), 11, 6}}) {
        const DayCell* cell = cellOf(cells, dayNumber(c.date));
        ASSERT_NE(cell, nullptr) << c.date.toString().toStdString();
        EXPECT_EQ(cell->row, c.row) << c.date.toString().toStdString();
        EXPECT_EQ(cell->col, c.col) << c.date.toString().toStdString();
    }
    // insert reports false in second when the pair is already there, which catches two dates
    // sharing a cell.
    std::set<std::pair<int, int>> used;
    for (const DayCell& c : cells) {
        EXPECT_TRUE(used.insert({c.row, c.col}).second) << "two days in one cell";
        // A month takes seven day columns and one gap, so columns 7, 15 and 23 must stay free of
        // days.
        EXPECT_NE(c.col % 8, 7) << "a day in a gap column";
        // Each band has six week rows, enough for a month such as October 2004, and the three rows
        // between bands hold no day.
        EXPECT_TRUE((c.row >= 2 && c.row <= 7) || (c.row >= 11 && c.row <= 16) || (c.row >= 20 && c.row <= 25));
    }
    EXPECT_EQ(cells.front().date, day(2004, 1, 1));
    EXPECT_EQ(cells.back().date, day(2004, 12, 31));
}

TEST(CalendarCells, AYearFromTheFifteenthDrawsItsFirstMonthFromThatDay) {
    // 15 April 2005 is a Friday; the twelfth month (March 2006) is drawn whole.
    const std::vector<DayCell> cells = DayCells(day(2005, 4, 15));
    EXPECT_EQ(cells.front().date, day(2005, 4, 15));
    // Row 2 shows that weeks are counted from the first drawn day. Counted from 1 April, also a
    // Friday, the 15th would stand in row 4.
    EXPECT_EQ(cells.front().row, 2);
    EXPECT_EQ(cells.front().col, 5);
    EXPECT_EQ(cells.back().date, day(2006, 3, 31));
    // Both end dates are drawn, hence the added 1: 351 days, fourteen fewer than a full year.
    EXPECT_EQ(cells.size(), size_t(day(2006, 3, 31) - day(2005, 4, 15) + 1));
}

TEST(CalendarCells, TitlesAndWeekdaysInBothLanguages) {
    const QStringList en = MonthTitles(day(2004, 1, 1), true);
    ASSERT_EQ(en.size(), 12);
    EXPECT_EQ(en[0], "JANUARY 2004");
    EXPECT_EQ(en[11], "DECEMBER 2004");
    // A year starting in July crosses into the next one, so title 7 is February and must carry
    // 2005.
    const QStringList fr = MonthTitles(day(2004, 7, 1), false);
    EXPECT_EQ(fr[1], QStringLiteral("AOÛT 2004"));
    EXPECT_EQ(fr[7], QStringLiteral("FÉVRIER 2005"));

    // The line is one tab-separated text with an entry per grid column. Entry 7 is the empty gap,
    // and entry 30 is the fourth month's Saturday, 3 x 8 + 6.
    const QStringList line = WeekdayLine(true).split(QLatin1Char('\t'));
    ASSERT_EQ(line.size(), kCols);
    EXPECT_EQ(line[0], "Su");
    EXPECT_EQ(line[7], "");
    EXPECT_EQ(line[8], "Su");
    EXPECT_EQ(line[30], "Sa");
    EXPECT_EQ(WeekdayLine(false).split(QLatin1Char('\t'))[1], "Lu");
}

// A day may carry the " X" mark in front of its number. Digits alone are not enough: a month title
// contains its year, and 0 is no day.
TEST(CalendarCells, OnlyDayTextsShowADay) {
    struct Case { const char* text; bool day; };
    for (const Case& c : {Case{"1", true}, Case{"31", true}, Case{" X12", true}, Case{"JANUARY 2004", false},
                          Case{"Su", false}, Case{"", false}, Case{"0", false}}) {
        EXPECT_EQ(CellShowsDay(QString::fromLatin1(c.text)), c.day) << c.text;
    }
}

// A 1920 x 1080 screen, in twips.
constexpr int kScreenW = 28800, kScreenH = 16200;

TEST(WindowLayoutTest, AreasFollowTheWindowAndGapsKeepTheirSize) {
    // The arguments are the window's width and height, the screen's width and height, whether the
    // window is minimised, and the current height of the time bank picture.
    const WindowLayout l = LayOut(28800, 15000, kScreenW, kScreenH, false, 930);
    ASSERT_TRUE(l.applied);
    EXPECT_EQ(l.places["fraSelection"], QRect(0, 0, 27700, 750));
    EXPECT_EQ(l.places["flxCalendar"], QRect(60, 800, 27710, 13450));
    // The footer starts where the grid ends, 800 + 13450 = 14250, and its 750 reach the window's
    // bottom at 15000.
    EXPECT_EQ(l.places["fraFooter"], QRect(0, 14250, 27770, 750));  // to the grid's right edge
    EXPECT_EQ(l.places["fraToolBox"], QRect(27900, -30, 870, 15000));
    // Day columns (27710 - 185) / 28 = 983.04; rows (13450 - 950) / 21 = 595.2.
    EXPECT_EQ(l.colWidths[0], 983);
    EXPECT_EQ(l.colWidths[7], 25);
    EXPECT_EQ(l.colWidths[23], 25);
    EXPECT_EQ(l.rowHeights[1], 200);
    EXPECT_EQ(l.rowHeights[8], 25);
    EXPECT_EQ(l.rowHeights[2], 595);
    // Right-hand controls stand on the grid's right edge.
    const int edge = 60 + 27710;
    // QRect::right() is left + width - 1, so 1 is added to get the true edge.
    EXPECT_EQ(l.places["cboCategories"].right() + 1, edge);
    EXPECT_EQ(l.places["lblTotalForTheYear_DISPLAY"].right() + 1, edge);
    EXPECT_EQ(l.places["fraLegend"].width(), 27700 - 4815);
    EXPECT_EQ(l.places["fraLegend"].left(), 2610);
    // The four selection-bar controls share the bar's width.
    EXPECT_EQ(l.places["lblCurrentSelection_DISPLAY"].width(), (27700 - 495) / 4);
    EXPECT_EQ(l.places["imgZoom"].size(), QSize(922, 922));  // 922.5, halves to even
    EXPECT_EQ(l.places["cmdQuit"].top(), 15000 - 385);
    // Both sides use bottom(), so its offset of one cancels out and the two controls share a lower
    // edge.
    EXPECT_EQ(l.places["txtTimeBanked"].bottom(), l.places["imgTimeBank"].bottom());
}

// The limit is half the screen in each direction: 14000 is below 14400 and 8000 is below 8100,
// while a window of exactly half is still laid out.
TEST(WindowLayoutTest, SmallOrMinimisedWindowsKeepTheirLastLayout) {
    EXPECT_FALSE(LayOut(28800, 15000, kScreenW, kScreenH, true, 930).applied);
    EXPECT_FALSE(LayOut(14000, 15000, kScreenW, kScreenH, false, 930).applied);
    EXPECT_FALSE(LayOut(28800, 8000, kScreenW, kScreenH, false, 930).applied);
    EXPECT_TRUE(LayOut(14400, 8100, kScreenW, kScreenH, false, 930).applied);
}

TEST(WindowLayoutTest, TheTimeBankPictureShrinksToItsRoomAndNeverGrowsBack) {
    // Room = 4400 - (2970 + 615 + 285 + 400) = 130: the picture takes it.
    WindowLayout l = LayOut(10000, 4400, 16000, 8000, false, 930);
    // The window passes the size check because half of this 16000 x 8000 screen is 8000 x 4000.
    EXPECT_EQ(l.timeBankHeight, 130);
    // Room 100 or less: 300.
    l = LayOut(10000, 4370, 16000, 8000, false, 930);
    // Here the room is 4370 - 4270 = 100, which falls just on the side of the fixed height.
    EXPECT_EQ(l.timeBankHeight, 300);
    // A larger window keeps the reduced height.
    l = LayOut(28800, 15000, kScreenW, kScreenH, false, 300);
    // The height from the last layout goes back in as the final argument. There is room for far
    // more than 300 here, yet the result stays at 300.
    EXPECT_EQ(l.timeBankHeight, 300);
}

TEST(LegendLayoutTest, LabelsFillTwoRowsColumnByColumn) {
    // Frame 4725 x 375: labels 1136.25 x 157.5.
    const LegendLayout l = PlaceLegend(4725, 375, 5);
    // Label i stands in column i / 2 and row i % 2. Columns are 1136.25 + 15 apart, and positions
    // are rounded only at the end: 2317.5 becomes 2318 and 187.5 becomes 188.
    ASSERT_EQ(l.labels.size(), 5u);
    EXPECT_EQ(l.labels[0], QPoint(15, 15));
    EXPECT_EQ(l.labels[1], QPoint(15, 188));
    EXPECT_EQ(l.labels[2], QPoint(1166, 15));
    EXPECT_EQ(l.labels[4], QPoint(2318, 15));
    EXPECT_EQ(l.fixedLeft, 3469);  // 2317.5 + 1136.25 + 15
    EXPECT_EQ(l.timeBankTop, 15);
    // Needed: 1166 + 2 x 575.625 (rounded each time) + 1470 > 4725.
    EXPECT_FALSE(l.nextEnabled);
    // Nothing has been moved to the left yet, so there is nothing to page back to.
    EXPECT_FALSE(l.previousEnabled);
}

TEST(LegendLayoutTest, FixedLabelsAndPagingAtTheEdges) {
    // Without labels the fixed ones start at 0, with no margin. One label and two labels give the
    // same position, because the second stands below the first in the same column.
    EXPECT_EQ(PlaceLegend(4725, 375, 0).fixedLeft, 0);
    EXPECT_EQ(PlaceLegend(4725, 375, 1).fixedLeft, 15 + 1136 + 15);
    EXPECT_EQ(PlaceLegend(4725, 375, 2).fixedLeft, 15 + 1136 + 15);
    // The number of labels placed is capped at 50, so a caller must not index by its own count.
    EXPECT_EQ(PlaceLegend(4725, 375, 80).labels.size(), 50u);

    LegendLayout l = PlaceLegend(4725, 375, 12);
    // Twelve labels make six columns, and the last starts at about 5771, beyond the frame's 4725.
    EXPECT_TRUE(l.nextEnabled);
    PageLegendForward(l, 4725);
    EXPECT_TRUE(l.previousEnabled);
    EXPECT_LT(l.labels[0].x(), 0);
    // The fixed labels move with the others and stay one column after the last label.
    EXPECT_EQ(l.fixedLeft, l.labels[11].x() + l.labelWidth + 15);
    while (l.nextEnabled) PageLegendForward(l, 4725);
    // Paging stops when the fixed labels end no further than one label width past the frame. The
    // loops rely on each step bringing the flag closer to false.
    EXPECT_LE(l.fixedLeft + kFixedLabelWidth, 4725 + l.labelWidth);
    while (l.previousEnabled) PageLegendBack(l);
    // Paging back must end exactly at the starting margin of 15, so that repeated steps leave no
    // drift.
    EXPECT_EQ(l.labels[0].x(), 15);
    EXPECT_TRUE(l.nextEnabled);
}

}  // namespace

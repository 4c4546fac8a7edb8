#pragma once
// Where things stand on the year calendar and the main window: the cell of
// every drawn day, the month titles and weekday line, the window layout
// and the legend's places. All pure arithmetic (lengths in twips), so tests
// check it without a window.
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace calendar {

constexpr int kRows = 26;
constexpr int kCols = 31;
constexpr int kLegendLabels = 50;

// Colours of the calendar, red in the low byte.
constexpr quint32 kTitleBack = 0x800000;
constexpr quint32 kTitleFore = 0xFFFFFF;
constexpr quint32 kHolidayFore = 0xFF0000;
constexpr quint32 kTodayFore = 255;
constexpr quint32 kNoColour = 0xFFFF;        // a category without a usable colour
constexpr quint32 kSeveralColours = 0x80C0FF;  // a day of several categories
constexpr quint32 kRecordsWindow = 0xE0E0E0;
constexpr quint32 kRequestsWindow = 0xC0E0FF;

struct DayCell {
    qint32 date;  // day number
    int row;
    int col;
};

// Every day the calendar draws, in date order: the twelve months from the
// one holding `start`, the first from `start` on, the twelfth to its end.
std::vector<DayCell> DayCells(qint32 start);
// Title k names the k-th month after the one holding `start`, upper case,
// a blank and the year.
QStringList MonthTitles(qint32 start, bool english);
// The seven weekday abbreviations four times, TAB-separated, two TABs
// between blocks so the gap columns stay empty: 31 cells.
QString WeekdayLine(bool english);
// Whether a cell's text shows a day (the record tools mark a day " X12").
bool CellShowsDay(const QString& text);

// ---- The main window's layout ----

struct WindowLayout {
    bool applied = false;  // false: the window keeps its last layout
    QMap<QString, QRect> places;  // by control name
    std::vector<int> rowHeights;  // of the calendar grid
    std::vector<int> colWidths;
    int timeBankHeight = 0;  // the time-bank picture's height to keep
};

// The designed place of a control of the main window (empty for unknown).
QRect DesignedPlace(const QString& control);
// The layout for a window of inner size width x height on a screen of
// screenWidth x screenHeight, with the time-bank picture now
// `timeBankHeight` high.
WindowLayout LayOut(int width, int height, int screenWidth, int screenHeight, bool minimised, int timeBankHeight);

// ---- The legend ----

struct LegendLayout {
    int labelWidth = 0;
    int labelHeight = 0;
    std::vector<QPoint> labels;  // (left, top) of each shown label
    int fixedLeft = 0;           // left of the time-bank and multiple labels
    int timeBankTop = 0;
    int multipleTop = 0;
    bool nextEnabled = false;
    bool previousEnabled = false;
};

// Places `count` labels (at most 50) in a frame of the given size.
LegendLayout PlaceLegend(int frameWidth, int frameHeight, int count);
// One page forward or back; the labels' lefts move, the fixed labels follow.
void PageLegendForward(LegendLayout& legend, int frameWidth);
void PageLegendBack(LegendLayout& legend);

// Where the day panel opens beside the clicked cell: below and to the right,
// flipped to the left or above where it would pass the window's edge.
// `gridTopLeft` and `cell` (inside the grid) are in twips, as are the sizes.
QPoint DayPanelPlace(const QPoint& gridTopLeft, const QRect& cell, int panelWidth, int panelHeight, int windowWidth,
                     int windowHeight);

// The width of a fixed legend label.
constexpr int kFixedLabelWidth = 1455;
constexpr int kFixedLabelHeight = 165;

}  // namespace calendar

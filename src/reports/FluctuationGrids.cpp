#include "reports/FluctuationGrids.h"

#include "ui/FlexGrid.h"
#include "ui/Twips.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>
#include <cmath>

namespace fluctuation {

namespace {

constexpr quint32 kVarianceHeadingBack = 0x800000;  // dark blue
constexpr quint32 kVarianceHeadingFore = 0xFFFFFF;
constexpr int kFirstWeekColumn = 7;  // of the summary: the report week's total, then the three before

void SetHeadingRow(ui::GridWidget& grid, const QStringList& headings, const std::vector<int>& widths) {
    grid.addRow(headings, 0);
    grid.setFixedRows(1);
    grid.setRowHeight(0, grid.rowHeight(0) * 2);
    for (int c = 0; c < grid.cols(); ++c) {
        grid.setCellAlignment(0, c, ui::AlignCenterBottom);
        grid.setCellBackColor(0, c, kVarianceHeadingBack);
        grid.setCellForeColor(0, c, kVarianceHeadingFore);
        grid.setColWidth(c, widths[size_t(c)]);
    }
}

}  // namespace

void PrepareGrid(ui::GridWidget& grid) {
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setRows(1);
    grid.setCols(11);
    grid.setGridFont(QStringLiteral("Small Fonts"), 6.75, false);
}

double XWidthTwips(const QFont& windowFont) {
    return QFontMetricsF(windowFont).horizontalAdvance(QLatin1Char('X')) * kTwipsPerPixel;
}

void SetSummaryGrid(ui::GridWidget& grid, const QStringList& headings, const std::vector<int>& widths) {
    SetHeadingRow(grid, headings, widths);
    for (int c = 0; c < grid.cols(); ++c) grid.setColAlignment(c, c <= 1 ? ui::AlignLeftCenter : ui::AlignGeneral);
    // The designed width of a week column cuts its heading ("Total 23-Dec")
    // in the grid's font: each is widened until its date shows, in the
    // view that draws the heading row, its fractions of a pixel and the
    // grid line included.
    const QTableView* view = grid.drawingView(0, kFirstWeekColumn);
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
    for (int c = kFirstWeekColumn; c < grid.cols(); ++c) {
        const QVariant font = view->model()->index(0, c).data(Qt::FontRole);
        const QFontMetricsF metrics(font.isValid() ? font.value<QFont>() : view->font(), view);
        const int text = int(std::ceil(metrics.horizontalAdvance(grid.textMatrix(0, c))));
        const int needed = (text + margins) * kTwipsPerPixel;
        if (needed > grid.colWidth(c)) grid.setColWidth(c, needed);
    }
}

void SetDetailsGrid(ui::GridWidget& grid, const QStringList& headings, const std::vector<int>& widths) {
    SetHeadingRow(grid, headings, widths);
    for (int c = 0; c < grid.cols(); ++c) grid.setColAlignment(c, c <= 3 ? ui::AlignLeftCenter : ui::AlignLeftBottom);
}

void FillGrid(ui::GridWidget& grid, const std::vector<QStringList>& rows) {
    // In one step: a row put in alone makes the view and its panes lay out
    // anew, for each of thousands of employees.
    grid.addRows(rows, grid.rows() - 1);
    grid.removeItem(grid.rows() - 1);
}

}  // namespace fluctuation

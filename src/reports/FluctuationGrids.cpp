#include "reports/FluctuationGrids.h"

#include "ui/FlexGrid.h"
#include "ui/Twips.h"

#include <QFontMetricsF>

namespace fluctuation {

namespace {

constexpr quint32 kVarianceHeadingBack = 0x800000;  // dark blue
constexpr quint32 kVarianceHeadingFore = 0xFFFFFF;

void SetHeadingRow(ui::GridWidget& grid, const QStringList& headings, const std::vector<int>& widths) {
    grid.addItem(headings.join(QLatin1Char('\t')), 0);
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
}

void SetDetailsGrid(ui::GridWidget& grid, const QStringList& headings, const std::vector<int>& widths) {
    SetHeadingRow(grid, headings, widths);
    for (int c = 0; c < grid.cols(); ++c) grid.setColAlignment(c, c <= 3 ? ui::AlignLeftCenter : ui::AlignLeftBottom);
}

void FillGrid(ui::GridWidget& grid, const std::vector<QStringList>& rows) {
    for (const QStringList& cells : rows) grid.addItem(cells.join(QLatin1Char('\t')), grid.rows() - 1);
    grid.removeItem(grid.rows() - 1);
}

}  // namespace fluctuation

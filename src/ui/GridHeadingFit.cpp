/*
 * Shrinks the fixed-row headings that are too wide for their cells, measuring each one in the view
 * that draws it.
 */
#include "ui/GridHeadingFit.h"

#include "ui/FlexGrid.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>

namespace ui {

namespace {

constexpr double kSmallestHeadingPoints = 7;

// Whether a one-line heading fits the cell its view draws, within the
// item's margins.
bool headingFits(const QTableView* view, int row, int col) {
    const QModelIndex index = view->model()->index(row, col);
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetricsF metrics(font.isValid() ? font.value<QFont>() : view->font(), view);
    // The margin counts on both sides: a 60-pixel cell with a margin of 3 leaves 54 for the text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return metrics.horizontalAdvance(index.data().toString()) <= view->visualRect(index).width() - 2 * margin;
}

}  // namespace

void FitFixedRowHeadings(GridWidget& grid) {
    for (int row = 0; row < grid.fixedRows(); ++row)
        for (int col = 0; col < grid.cols(); ++col) {
            const QTableView* view = grid.drawingView(row, col);
            // A column without width could never fit its heading and would shrink it for nothing.
            if (grid.textMatrix(row, col).isEmpty() || view->columnWidth(col) <= 0) continue;
            if (grid.mergedArea(row, col).width() > 1) continue;  // merged headings have the room of several
            // Each new size is stored in the cell before measuring again. From 8 points the steps
            // are 7.75, 7.5, 7.25 and 7, where a heading stays even if still too wide.
            for (double points = grid.cellFontSize(row, col); !headingFits(view, row, col);) {
                points -= 0.25;
                if (points < kSmallestHeadingPoints) break;
                grid.setCellFontSize(row, col, points);
            }
        }
}

}  // namespace ui

#pragma once
// The two grids of the weekly variance report on the program's grid: their
// design values, the heading row and column layout, and the rows inserted
// above the empty last row, which is then removed.
#include <QFont>
#include <QStringList>
#include <vector>

namespace ui {
class GridWidget;
}

namespace fluctuation {

// One empty row, eleven columns, no fixed row, the design's font.
void PrepareGrid(ui::GridWidget& grid);
// The width of an "X" of the window's font, in twips.
double XWidthTwips(const QFont& windowFont);
// Heading row 0 (fixed, twice as high, centre-bottom), the column alignments
// and widths; the design's empty row becomes row 1.
void SetSummaryGrid(ui::GridWidget& grid, const QStringList& headings, const std::vector<int>& widths);
void SetDetailsGrid(ui::GridWidget& grid, const QStringList& headings, const std::vector<int>& widths);
// Inserts the rows before the empty last row, then removes it.
void FillGrid(ui::GridWidget& grid, const std::vector<QStringList>& rows);

}  // namespace fluctuation

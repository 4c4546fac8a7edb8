#pragma once
// Headings that keep to their cells: a heading wider than the cell that
// shows it is drawn smaller, a quarter point at a time, never below 7 pt.
// Merged headings are left as they are.
namespace ui {

class GridWidget;

void FitFixedRowHeadings(GridWidget& grid);

}  // namespace ui

#pragma once
// Text from the database or the user shown in one cell of a row: grids,
// report rows and TAB-separated files keep their cells apart by TABs and
// their rows by line breaks, so neither may ride inside a cell.
#include <QString>

class QLineEdit;

namespace ui {

// Whether the text holds a TAB, a line break or another control character.
bool HoldsControlCharacter(const QString& text);

// The text with each TAB, line break and other control character made a
// blank; a text without any comes back unchanged (shared, not copied).
QString OneLineText(const QString& text);

// The box's text made one line, written back so the user sees what is
// saved; a name pasted from a spreadsheet brings its TABs along.
void MakeOneLine(QLineEdit* box);

}  // namespace ui

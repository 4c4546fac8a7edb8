#pragma once
// The texts of a shown window that a user sees cut, each described with
// the control that cuts it: captions narrower than their text, controls
// that reach past their window, text boxes showing the end of a text too
// long for them, list entries wider than a list that cannot scroll to
// them, grid headings wider than the cell that draws them, and group
// titles wider than their group.
#include <QStringList>

class QWidget;

QStringList CutTexts(QWidget& window);

#pragma once
// Checks that no caption of a window is cut off: labels (wrapped or not),
// buttons, check boxes and option buttons, as the window stands now.
#include <QWidget>

void ExpectTextsFit(QWidget& window);

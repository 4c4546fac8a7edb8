#pragma once
// The title area of the report and schedule windows, as both were drawn:
// dark blue framing shapes, the right-aligned headings of the three title
// lines, and the progress notice that lies over the grid.
class QFrame;
class QLabel;
class QWidget;

// A heading at x = 150, 2625 x 315 twips, dark blue "MS Sans Serif" 9.75 bold.
QLabel* TitleHeading(QWidget* parent, const char* name, int top);
// A dark blue rectangle.
QFrame* OutlineShape(QWidget* parent, const char* name, int left, int top, int width, int height);
// "txtProgress": 8835 x 1035 twips, white centred text on dark blue, hidden.
QLabel* ProgressNotice(QWidget* parent, int left, int top);

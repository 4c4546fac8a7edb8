#pragma once
// A window's captions as data: each row names a child by objectName (an
// empty name stands for the window's own title) with its English and French
// text; the language flag picks the column.
#include <QString>
#include <initializer_list>

class QWidget;

struct Caption {
    const char* objectName;
    const char* english;
    const char* french;
};

// Sets the text of each named child (a button, label, check box, group box
// or action) in the current language; names not found are skipped.
void SetCaptions(QWidget* window, std::initializer_list<Caption> captions);

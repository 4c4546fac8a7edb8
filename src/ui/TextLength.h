#pragma once
// A multi-line box stops at its column's size, as a line box does with its
// maximum length: what is typed or pasted beyond it is dropped.
class QLineEdit;
class QPlainTextEdit;
class QString;

void LimitPlainTextLength(QPlainTextEdit* box, int maxLength);

// A line box whose limit acts on typing only: what the program puts in
// (a value read from the database or a file) is shown whole, and typing
// cannot make the box longer than the limit or than that value.
void LimitTypedLength(QLineEdit* box, int maxLength);
void SetTextWhole(QLineEdit* box, const QString& text);

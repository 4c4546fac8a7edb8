#pragma once
// A multi-line box stops at its column's size, as a line box does with its
// maximum length: what is typed or pasted beyond it is dropped.
class QPlainTextEdit;

void LimitPlainTextLength(QPlainTextEdit* box, int maxLength);

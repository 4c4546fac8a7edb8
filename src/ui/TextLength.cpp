#include "ui/TextLength.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

void LimitPlainTextLength(QPlainTextEdit* box, int maxLength) {
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        const QString text = box->toPlainText();
        if (text.size() <= maxLength) return;
        // Drop the surplus just before the cursor, where it was typed or
        // pasted; a text set whole loses its end.
        QTextCursor cursor = box->textCursor();
        const int surplus = int(text.size()) - maxLength;
        const int start = cursor.position() >= surplus ? cursor.position() - surplus : maxLength;
        cursor.setPosition(start);
        cursor.setPosition(start + surplus, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        box->setTextCursor(cursor);
    });
}

namespace {
const char* const kTypedLimit = "typedLengthLimit";
}

void LimitTypedLength(QLineEdit* box, int maxLength) {
    box->setProperty(kTypedLimit, maxLength);
    box->setMaxLength(maxLength);
}

void SetTextWhole(QLineEdit* box, const QString& text) {
    // A line box's maximum length also cuts text set into it.
    const QVariant limit = box->property(kTypedLimit);
    if (limit.isValid()) box->setMaxLength(qMax(limit.toInt(), int(text.size())));
    box->setText(text);
}

#include "ui/TextLength.h"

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

/*
 * Keeps text fit for a single-line box by turning control characters and Unicode line or paragraph
 * separators into spaces.
 */
#include "ui/OneLineText.h"

#include <QLineEdit>

namespace ui {

namespace {

bool breaksLine(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F) return true;
    if (u < 0x80) return false;
    return c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029;
}

}  // namespace

bool HoldsControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (breaksLine(c)) return true;
    return false;
}

QString OneLineText(const QString& text) {
    if (!HoldsControlCharacter(text)) return text;
    QString out = text;
    // Replaced one for one, so the length stays the same: CR LF becomes two spaces.
    for (QChar& c : out)
        if (breaksLine(c)) c = QLatin1Char(' ');
    return out;
}

void MakeOneLine(QLineEdit* box) {
    // setText moves the cursor, so clean text is left alone.
    if (HoldsControlCharacter(box->text())) box->setText(OneLineText(box->text()));
}

}  // namespace ui

/*
 * Turns design values into Qt settings: each setter copies the control's palette or font, changes
 * a few entries and sets it back, so the other entries keep their values.
 */
#include "ui/FormDesign.h"

#include <QFont>
#include <QPalette>

// Red sits in the low byte, so 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives blue.
QColor designColour(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

void setForeColour(QWidget* control, const QColor& colour) {
    QPalette p = control->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, colour);
    control->setPalette(p);
}

void setBackColour(QWidget* control, const QColor& colour) {
    QPalette p = control->palette();
    p.setColor(QPalette::Window, colour);
    // A window's colour must not reach the boxes on it.
    if (!control->isWindow()) p.setColor(QPalette::Base, colour);
    control->setPalette(p);
    // Without this, child widgets such as labels would not paint their Window colour.
    control->setAutoFillBackground(true);
}

void setDesignFont(QWidget* control, double points, bool bold, bool italic, const QString& family) {
    QFont f = control->font();
    if (!family.isEmpty()) f.setFamily(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    control->setFont(f);
}

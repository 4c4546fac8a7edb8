#pragma once
// Controls placed as the windows were drawn: places and sizes in twips,
// colours as the design's &H...& numbers (blue, green, red from the high
// byte down), fonts by the names the design gives them.
#include "ui/Twips.h"

#include <QColor>
#include <QString>
#include <QWidget>

// A new child control named `name` at its place (in pixels, as twipsRect
// gives it).
template <class W>
W* placedControl(QWidget* parent, const char* name, const QRect& place) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(place);
    return w;
}

// A new child control named `name` at its designed place in twips.
template <class W>
W* placedControl(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return placedControl<W>(parent, name, twipsRect(left, top, width, height));
}

QColor designColour(quint32 bgr);
// The colour of a control's text (labels, boxes and buttons alike).
void setForeColour(QWidget* control, const QColor& colour);
// The colour a window or box is filled with.
void setBackColour(QWidget* control, const QColor& colour);
// An empty family keeps the control's own face and changes only the size
// and style.
void setDesignFont(QWidget* control, double points, bool bold = false, bool italic = false,
                   const QString& family = {});

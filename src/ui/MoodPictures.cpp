#include "ui/MoodPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws in a 100 x 100 box; the painter is scaled to the picture's size.
void face(QPainter& p, QColor skin = QColor(255, 220, 180)) {
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(skin);
    p.drawEllipse(QRectF(30, 12, 40, 46));
}

void eyes(QPainter& p, bool winkRight = false) {
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(42, 30), 2.5, 3.5);
    if (winkRight) p.drawLine(QPointF(54, 30), QPointF(61, 30));
    else p.drawEllipse(QPointF(58, 30), 2.5, 3.5);
}

void mouth(QPainter& p, double curve) {  // > 0 smiles, < 0 frowns
    QPainterPath path(QPointF(41, 44));
    path.quadTo(QPointF(50, 44 + curve), QPointF(59, 44));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void body(QPainter& p) {
    p.setBrush(QColor(70, 110, 190));
    p.drawRoundedRect(QRectF(28, 60, 44, 36), 8, 8);
}

void hand(QPainter& p, QPointF at) {
    p.setBrush(QColor(255, 220, 180));
    p.drawEllipse(at, 7, 7);
}

void questionMark(QPainter& p, QPointF at) {
    QFont f = p.font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(at, QStringLiteral("?"));
}

} // namespace

QPixmap PaintMood(int picture, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    if (picture == 6) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 100.0, size.height() / 100.0);
    body(p);
    switch (picture) {
    case 1:  // Presenting: a grin and open hands
        face(p); eyes(p); mouth(p, 10);
        hand(p, {16, 66}); hand(p, {84, 66});
        break;
    case 2:  // Informing: a fortune-teller over a crystal ball
        face(p); eyes(p); mouth(p, 3);
        p.setBrush(QColor(170, 210, 255));
        p.drawEllipse(QPointF(50, 80), 14, 14);
        questionMark(p, {8, 20}); questionMark(p, {82, 14}); questionMark(p, {86, 48});
        break;
    case 3:  // Congratulating: a wink and a thumb up
        face(p); eyes(p, true); mouth(p, 10);
        hand(p, {84, 58});
        p.drawRoundedRect(QRectF(81, 40, 6, 14), 3, 3);
        break;
    case 4:  // Paniquing: clutching his head, mouth open
        face(p); eyes(p);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(50, 47), 5, 6);
        hand(p, {28, 22}); hand(p, {72, 22});
        break;
    case 5:  // Ashamed: a paper bag over the head
        p.setBrush(QColor(200, 170, 120));
        p.drawRect(QRectF(28, 8, 44, 54));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(42, 30), 3, 3);
        p.drawEllipse(QPointF(58, 30), 3, 3);
        break;
    case 7:  // Sad: a long face
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(255, 220, 180));
        p.drawEllipse(QRectF(34, 4, 32, 56));
        eyes(p); mouth(p, -8);
        break;
    default:  // Warning: a hand raised to stop
        face(p); eyes(p); mouth(p, -2);
        hand(p, {84, 30});
        p.drawLine(QPointF(72, 64), QPointF(84, 38));
        break;
    }
    return pixmap;
}

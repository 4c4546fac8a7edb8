/*
 * Builds the fixed parts of a title area: each function places one control in twips through
 * placedControl, styles it and returns it for the caller to fill or show.
 */
#include "ui/TitleArea.h"

#include "ui/FormDesign.h"

#include <QFrame>
#include <QLabel>

namespace {
// Blue sits in the high byte here, so 0x800000 is dark blue, not dark red.
const QColor kNavy = designColour(0x800000);
}

QLabel* TitleHeading(QWidget* parent, const char* name, int top) {
    auto* label = placedControl<QLabel>(parent, name, 150, top, 2625, 315);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setForeColour(label, kNavy);
    setDesignFont(label, 9.75, true, false, QStringLiteral("MS Sans Serif"));
    return label;
}

QFrame* OutlineShape(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* frame = placedControl<QFrame>(parent, name, left, top, width, height);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(frame, kNavy);
    return frame;
}

QLabel* ProgressNotice(QWidget* parent, int left, int top) {
    auto* notice = placedControl<QLabel>(parent, "txtProgress", left, top, 8835, 1035);
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    // A label paints no background by default; without this the grid would show through.
    notice->setAutoFillBackground(true);
    setBackColour(notice, kNavy);
    setForeColour(notice, Qt::white);
    setDesignFont(notice, 13.5, false, false, QStringLiteral("MS Sans Serif"));
    notice->setVisible(false);
    return notice;
}

/*
 * Places the common parts of the wizard windows: the window's size, a step's frame with picture
 * and title, a progress box and the row of buttons. Positions are in twips, and the frames, the
 * progress box and the print button start hidden, so the caller has to show them.
 */
#include "fiscal/WizardFrames.h"

#include "ui/FormDesign.h"
#include "ui/MoodPictures.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

namespace fiscal {

void ShapeWizardWindow(QWidget* window, int width) {
    window->setFixedSize(twipsSize(width, 6345));
    setBackColour(window, Qt::white);
}

WizardStep PlaceWizardStep(QWidget* window, int step, int mood) {
    WizardStep s{};
    // Ends at 5865 (-90 + 5955), above the buttons at 5940.
    s.frame = placedControl<QFrame>(window, "", 0, -90, 8145, 5955);
    s.frame->setObjectName(QStringLiteral("fraStep%1").arg(step));
    setBackColour(s.frame, Qt::white);
    s.frame->hide();
    s.picture = placedControl<QLabel>(s.frame, "", 60, 150, 1935, 1935);
    s.picture->setFrameShape(QFrame::Box);
    s.picture->setScaledContents(true);
    // Painted at the label's own size, so scaling has nothing to stretch.
    s.picture->setPixmap(PaintMood(mood, twipsSize(1935, 1935)));
    s.title = placedControl<QLabel>(s.frame, "lblTitle", 2085, 150, 5985, 315);
    s.title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setForeColour(s.title, designColour(0x800000));
    setDesignFont(s.title, 12, true);
    return s;
}

QPlainTextEdit* PlaceProgressBox(QWidget* parent, int left, int top, int width, int height, const QColor& back) {
    auto* box = placedControl<QPlainTextEdit>(parent, "txtProgress", left, top, width, height);
    box->setReadOnly(true);
    // Keeps the Tab key and clicks from moving the focus into this output box.
    box->setFocusPolicy(Qt::NoFocus);
    setBackColour(box, back);
    setForeColour(box, Qt::white);
    setDesignFont(box, 12, true);
    box->hide();
    return box;
}

WizardButtons PlaceWizardButtons(QWidget* window) {
    WizardButtons b{};
    b.printReport = placedControl<QPushButton>(window, "cmdPrintReport", 60, 5940, 2295, 345);
    b.previous = placedControl<QPushButton>(window, "cmdPrevious", 2430, 5940, 1935, 345);
    b.next = placedControl<QPushButton>(window, "cmdNext", 4410, 5940, 1905, 345);
    b.cancel = placedControl<QPushButton>(window, "cmdCancel", 6630, 5940, 1455, 345);
    b.printReport->hide();
    for (QPushButton* button : {b.previous, b.next, b.cancel}) {
        button->setEnabled(false);
        // In a dialog, Enter would otherwise press an auto-default button. The buttons also start
        // disabled until the caller enables them.
        button->setAutoDefault(false);
    }
    return b;
}

} // namespace fiscal

#pragma once
// What the two fiscal-year wizards place alike: the window, a step's frame
// with its mood picture and its title, and the four buttons along the
// bottom.
#include <QObject>
#include <QPushButton>

class QFrame;
class QColor;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace fiscal {

// The wizard window itself: fixed at this width (in twips), white.
void ShapeWizardWindow(QWidget* window, int width);

struct WizardStep {
    QFrame* frame;
    QLabel* picture;
    QLabel* title;
};

// Step `step` (from 1), hidden until shown; its picture in the given mood.
WizardStep PlaceWizardStep(QWidget* window, int step, int mood);

// The box in which a long run tells its progress: white bold text on
// `back`, read-only, never focused, hidden until the run starts. Its place
// in twips.
QPlainTextEdit* PlaceProgressBox(QWidget* parent, int left, int top, int width, int height, const QColor& back);

struct WizardButtons {
    QPushButton *printReport, *previous, *next, *cancel;
};

// The buttons, off until the window's load turns them on; "Print report"
// hidden until the last step.
WizardButtons PlaceWizardButtons(QWidget* window);

// The same, each button wired to the window's handler of its name.
template <class Window>
WizardButtons PlaceWizardButtons(Window* window) {
    const WizardButtons b = PlaceWizardButtons(static_cast<QWidget*>(window));
    QObject::connect(b.next, &QPushButton::clicked, window, &Window::cmdNext_Click);
    QObject::connect(b.previous, &QPushButton::clicked, window, &Window::cmdPrevious_Click);
    QObject::connect(b.cancel, &QPushButton::clicked, window, &Window::cmdCancel_Click);
    QObject::connect(b.printReport, &QPushButton::clicked, window, &Window::cmdPrintReport_Click);
    return b;
}

} // namespace fiscal

#pragma once
// An option (radio) button whose caption wraps onto several lines within
// its height, as the designed options with long captions need.
#include <QRadioButton>

namespace ui {

class WrappingOption : public QRadioButton {
    Q_OBJECT
    // Read by the caption fitting, as a label's is.
    Q_PROPERTY(bool wordWrap READ wordWrap CONSTANT)
public:
    explicit WrappingOption(QWidget* parent = nullptr) : QRadioButton(parent) {}
    bool wordWrap() const { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace ui

#include "ui/WrappingOption.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace ui {

void WrappingOption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the indicator and the focus; the caption is drawn
    // here, wrapped.
    option.text.clear();
    style()->drawControl(QStyle::CE_RadioButton, &option, &painter, this);
    option.text = caption;
    const QRect room = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    style()->drawItemText(&painter, room, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic),
                          palette(), isEnabled(), caption, QPalette::WindowText);
}

bool WrappingOption::hitButton(const QPoint& pos) const { return rect().contains(pos); }

} // namespace ui

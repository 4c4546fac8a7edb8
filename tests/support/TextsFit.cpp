/*
 * Compares each caption with the room its widget has and reports misfits as non-fatal
 * expectations, so one run lists them all. Sizes are read from the widgets as they are, so the
 * window must be laid out before the call.
 */
#include "support/TextsFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

void ExpectTextsFit(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QSize room = label->contentsRect().size();
        // A wrapped label must fit in height at its present width, and its first word must fit in
        // width because wrapping at spaces cannot shorten a word. A label of one line is judged by
        // width alone.
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(room.width()) <= room.height() &&
                                    label->fontMetrics().horizontalAdvance(label->text().section(' ', 0, 0)) <=
                                        room.width()
                              : label->sizeHint().width() <= room.width();
        EXPECT_TRUE(fits) << window.objectName().toStdString() << "." << label->objectName().toStdString() << ": "
                          << label->text().toStdString() << " needs " << label->fontMetrics().horizontalAdvance(label->text())
                          << " px in " << room.width() << " x " << room.height();
    }
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text().isEmpty()) continue;
        // Keeps 8 px beside the text: a caption 60 px wide needs a button of at least 68.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
            << window.objectName().toStdString() << "." << button->objectName().toStdString();
    }
    // A check box or option button has one line: its indicator and text.
    for (QAbstractButton* box : window.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QCheckBox*>(box) && !qobject_cast<QRadioButton*>(box)) continue;
        if (box->text().isEmpty()) continue;
        EXPECT_LE(box->sizeHint().width(), box->width())
            << window.objectName().toStdString() << "." << box->objectName().toStdString() << ": "
            << box->text().toStdString();
    }
}

/*
 * Finds each row's child by object name, trying group boxes first because they hold their caption
 * as a title, then actions, then other objects.
 */
#include "ui/Captions.h"

#include "ui/MessageBox.h"

#include <QAction>
#include <QGroupBox>
#include <QWidget>

void SetCaptions(QWidget* window, std::initializer_list<Caption> captions) {
    for (const Caption& c : captions) {
        const QString text = modCommon::Tr(c.english, c.french);
        const QString name = QString::fromUtf8(c.objectName);
        if (name.isEmpty()) {
            window->setWindowTitle(text);
        } else if (auto* box = window->findChild<QGroupBox*>(name)) {
            box->setTitle(text);
        } else if (auto* action = window->findChild<QAction*>(name)) {
            action->setText(text);
        } else if (QObject* child = window->findChild<QObject*>(name)) {
            // Setting the property by name lets one branch serve buttons, labels and check boxes
            // alike.
            child->setProperty("text", text);
        }
    }
}

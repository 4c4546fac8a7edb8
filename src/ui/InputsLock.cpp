/*
 * Disables a window's direct children, whose descendants follow by inheritance, and restores each
 * recorded state on release or destruction.
 */
#include "ui/InputsLock.h"

namespace ui {

InputsLock::InputsLock(QWidget* window, QWidget* notice) {
    if (window && window != notice) lock(window, notice);
}

InputsLock::~InputsLock() { release(); }

void InputsLock::lock(QWidget* parent, QWidget* notice) {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == notice || child->isWindow()) continue;
        // Disabling an ancestor of the notice would disable the notice too, so its children are
        // locked singly.
        if (notice && child->isAncestorOf(notice)) {
            lock(child, notice);
            continue;
        }
        // This attribute marks a widget disabled by itself, not through its parent.
        locked_.emplace_back(child, child->testAttribute(Qt::WA_ForceDisabled));
        child->setEnabled(false);
    }
}

void InputsLock::release() {
    for (auto it = locked_.rbegin(); it != locked_.rend(); ++it)
        if (it->first) it->first->setEnabled(!it->second);
    locked_.clear();
}

} // namespace ui

#pragma once
// Keeps a window's inputs disabled while a save runs, so that a click or a
// key queued while the save lets events run (a wait notice, a progress
// line) waits until the save is over instead of running inside it. Every
// control but `notice` (and the widgets holding it) is disabled; each gets
// its own state back when the lock ends.
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace ui {

class InputsLock {
public:
    explicit InputsLock(QWidget* window, QWidget* notice = nullptr);
    ~InputsLock();
    // Ends the lock before the scope does (the state is given back once).
    void release();
    InputsLock(const InputsLock&) = delete;
    InputsLock& operator=(const InputsLock&) = delete;

private:
    void lock(QWidget* parent, QWidget* notice);
    std::vector<std::pair<QPointer<QWidget>, bool>> locked_;  // widget, was disabled by itself
};

} // namespace ui

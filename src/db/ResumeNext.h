#pragma once
// Runs steps whose errors are passed over ("a failing statement is skipped
// and the procedure goes on"), keeping the last error's number and
// description for the caller to test, like the engine's error register.
//
// The one exception is the rule every read of the program keeps: what
// another workstation or the network causes (a hold on the database past
// the busy timeout, a lost connection, a change the server timed out) is
// never passed over in a step whose result a window shows or a save relies
// on. Step() lets such an error go on to the caller, so the read stops and
// is told with the program's busy or unreachable wording (the window's own
// handling, or the event guard's) instead of showing as an empty result.
// PassOver() is for the steps whose failure, whatever it is, the procedure
// passes over on purpose: a log line, a disconnection, an optional write, a
// poll the next tick repeats.
#include "db/DaoError.h"
#include "db/ErrorKinds.h"

#include <QString>
#include <utility>

class ResumeNext {
public:
    // Runs one step; true when it succeeded. A failure is recorded, not
    // thrown, unless another workstation or the network caused it.
    template <class F>
    bool Step(F&& step) {
        return run(std::forward<F>(step), true);
    }
    // Runs one step whose every failure is recorded, never thrown.
    template <class F>
    bool PassOver(F&& step) {
        return run(std::forward<F>(step), false);
    }
    long Number() const { return number_; }
    const QString& Description() const { return description_; }
    QString Text() const { return QString::number(number_) + QStringLiteral(": ") + description_; }
    void Clear() {
        number_ = 0;
        description_.clear();
    }

private:
    template <class F>
    bool run(F&& step, bool stopOnRetryable) {
        try {
            std::forward<F>(step)();
            return true;
        } catch (const dao::DaoError& e) {
            if (stopOnRetryable && dao::isRetryable(e.number())) throw;
            number_ = e.number();
            description_ = e.description();
            return false;
        }
    }

    long number_ = 0;
    QString description_;
};

#pragma once
// Runs steps whose errors are passed over ("a failing statement is skipped
// and the procedure goes on"), keeping the last error's number and
// description for the caller to test, like the engine's error register.
#include "db/DaoError.h"

#include <QString>
#include <utility>

class ResumeNext {
public:
    // Runs one step; true when it succeeded. A failure is recorded, not thrown.
    template <class F>
    bool Step(F&& step) {
        try {
            std::forward<F>(step)();
            return true;
        } catch (const dao::DaoError& e) {
            number_ = e.number();
            description_ = e.description();
            return false;
        }
    }
    long Number() const { return number_; }
    const QString& Description() const { return description_; }
    QString Text() const { return QString::number(number_) + QStringLiteral(": ") + description_; }
    void Clear() {
        number_ = 0;
        description_.clear();
    }

private:
    long number_ = 0;
    QString description_;
};

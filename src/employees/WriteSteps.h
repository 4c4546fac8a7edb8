#pragma once
// The named steps of an employee write, where tests make one fail: the
// hook runs before each step and may throw dao::DaoError.
#include <QString>
#include <functional>

namespace employees {

using StepHook = std::function<void(const QString& step)>;

class WriteSteps {
public:
    void setHook(StepHook hook) { hook_ = std::move(hook); }
    void operator()(const char* step) const {
        if (hook_) hook_(QString::fromLatin1(step));
    }
    // Whether a test watches the steps (else a writer may merge them).
    bool hooked() const { return bool(hook_); }

private:
    StepHook hook_;
};

} // namespace employees

/*
 * Keeps the callback that tells whether timer work is suspended; without one, the answer is false.
 */
#include "core/MainWindowLink.h"

namespace {
std::function<bool()>& source() {
    static std::function<bool()> s;
    return s;
}
} // namespace

bool MainWindowSuspended() { return source() ? source()() : false; }

void setMainWindowSuspendedSource(std::function<bool()> s) { source() = std::move(s); }

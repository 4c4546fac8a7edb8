#pragma once
// The last line of defence: an error that no window handled is shown and
// logged, and the program ends with a non-zero exit status instead of
// aborting or going on in an unknown state.
#include <QApplication>
#include <exception>
#include <functional>

// Logs the error to "Errors.log" (when it can be written), shows it in the
// current language and ends the program as after a fatal error.
[[noreturn]] void ReportEscapedError(const std::exception& error);

// Runs one event's handling under the guard: a lost connection is shown
// and the program goes on (false); any other escaped error is reported as
// above.
bool RunGuarded(const std::function<bool()>& action);

// The program's application object: every event a window handles runs
// under the guard above.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

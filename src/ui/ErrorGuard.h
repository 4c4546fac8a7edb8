#pragma once
// The last line of defence: an error that no window handled is shown and
// logged, and the program ends with a non-zero exit status instead of
// aborting or going on in an unknown state.
#include "db/DaoError.h"
#include "db/ResumeNext.h"

#include <QApplication>
#include <exception>
#include <functional>

// Logs the error to "Errors.log" (when it can be written), shows it in the
// current language and ends the program as after a fatal error.
[[noreturn]] void ReportEscapedError(const std::exception& error);

// Shows (and logs) an error after which the program goes on: a lost
// connection as such, a database another workstation holds with the busy
// notice, any other with its number and description.
void ShowRecoverableError(const dao::DaoError& error);

// A read whose every failure its caller tells itself (its steps run with
// ResumeNext::PassOver) and of which nothing is shown: the failure's
// "number: description" with the busy or unreachable paragraph of a read.
QString FailedReadText(const ResumeNext& err);
// The same told as the event guard tells it (see ShowRecoverableError).
void ShowFailedRead(const ResumeNext& err);

// Runs a read whose failures are passed over (ResumeNext::Step), except the
// one that another workstation or the network caused: that one is told as
// the event guard tells it and the result is false, so that the window
// stays on what it had instead of showing what was not read.
bool ReadOrTell(const std::function<void()>& read);

// Runs one event's handling under the guard: a lost connection, a busy
// database, a change the server timed out and a commit whose answer was
// lost are shown and the program goes on (false); any other escaped error
// is reported as above.
bool RunGuarded(const std::function<bool()>& action);

// The program's application object: every event a window handles runs
// under the guard above.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

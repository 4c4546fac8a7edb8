#pragma once
// A test may need another workstation that runs at the same moment as its
// own: the test program started again, playing a named role instead of
// running tests. The role reads what it needs from the environment, writes
// what it saw to its standard output and gives an exit status.
#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <optional>

using ChildRole = std::function<int()>;

// Registers a role at static initialisation; the value only lets the call
// stand at namespace scope.
bool registerChildRole(const char* name, ChildRole role);

// In a program started as a role: runs it and gives its status. Otherwise
// nothing (the tests run).
std::optional<int> runChildRole();

struct ChildResult {
    int status = -1;  // exit status; -1 when it did not end normally
    QString output;
};
// Runs this test program in `role` with `environment` added, and waits.
ChildResult runAsChild(const char* role, const QProcessEnvironment& environment);

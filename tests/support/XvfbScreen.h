#pragma once
// A real X screen of a given size for one test: Xvfb started on a display
// number it chooses itself (tests run in parallel), stopped at the end.
// Windows reach it through the xcb platform in a child program
// (ChildRole.h), since a program's platform is fixed at its start.
#include <QProcess>
#include <QSize>
#include <QString>

class XvfbScreen {
public:
    explicit XvfbScreen(QSize size);
    ~XvfbScreen();
    XvfbScreen(const XvfbScreen&) = delete;
    XvfbScreen& operator=(const XvfbScreen&) = delete;

    // Empty when the server could not start.
    QString display() const { return display_; }
    // Why it did not start.
    QString failure() const { return failure_; }
    // The environment that puts a child program on this screen.
    QProcessEnvironment environment() const;

private:
    QProcess server_;
    QString display_;
    QString failure_;
};

#pragma once
// A real X screen of a given size for one test: Xvfb started on a display
// number it chooses itself (tests run in parallel), stopped at the end.
// Windows reach it through the xcb platform in a child program
// (ChildRole.h), since a program's platform is fixed at its start.
#include "support/EngineTest.h"

#include <QProcess>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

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

// The screens windows are tried on: a large one and the smallest in common use.
inline constexpr QSize kTriedScreenSizes[] = {QSize(1920, 1080), QSize(1366, 768)};

// Ends the calling test when `screen` did not start: a failure where the
// run must have every part, a skip elsewhere.
#define TALLYRA_REQUIRE_SCREEN(screen)                                                        \
    do {                                                                                      \
        if ((screen).display().isEmpty()) {                                                   \
            if (TestServer::required()) FAIL() << (screen).failure().toStdString();           \
            GTEST_SKIP() << (screen).failure().toStdString();                                 \
        }                                                                                     \
    } while (0)

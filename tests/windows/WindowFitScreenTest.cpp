// The window-fit walk on real X screens of both sizes the program meets,
// with the xcb platform and the fonts as installed: what the offscreen
// walk measures is what a user's screen shows.
#include "support/ChildRole.h"
#include "support/EngineTest.h"
#include "support/XvfbScreen.h"

#include <QSize>
#include <gtest/gtest.h>

namespace {

// The walk itself, in a child program on the screen.
int windowFitWalkOnScreen() {
    int argc = 2;
    char program[] = "test_windows";
    char filter[] = "--gtest_filter=WindowFitTest.*";
    char* argv[] = {program, filter, nullptr};
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
const bool windowFitScreenRole = registerChildRole("window-fit-walk-on-screen", windowFitWalkOnScreen);

TEST(WindowFitScreenTest, EveryWindowFitsOnBothScreenSizes) {
    ASSERT_TRUE(windowFitScreenRole);
    for (const QSize size : kTriedScreenSizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        XvfbScreen screen(size);
        TALLYRA_REQUIRE_SCREEN(screen);
        const ChildResult walk = runAsChild("window-fit-walk-on-screen", screen.environment());
        EXPECT_EQ(walk.status, 0) << walk.output.toStdString();
    }
}

}  // namespace

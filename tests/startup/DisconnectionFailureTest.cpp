// A disconnection whose log line cannot be written: every caller passes it
// over or shows it as its procedure says, and nothing leaves a window's
// handler; the server mode passes it over itself, so nothing is shown there.
// Errors that do escape end the program with a non-zero status.
#include "StartupDatabases.h"
#include "support/FailingDisconnection.h"
#include "support/TestCosts.h"

#include "core/EndProgram.h"
#include "main/frmMain.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLogin.h"
#include "startup/frmSplashScreen.h"
#include "startup/frmUpdateAdminInfo.h"
#include "ui/ErrorGuard.h"

#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

namespace {

// Takes the login, the password change, the administrator's profile and the splash screen through
// a disconnection that fails, and checks what the user sees, how each window ends and that nothing
// is thrown out of its handler. The messages gathered by the prompter are the evidence, and their
// order matters because the helpers look them up by index. What is expected depends on the engine,
// which failureReachesCaller() decides for all helpers. The last two tests follow an error that
// does escape, up to the exit status of the process.
class DisconnectionFailureTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        year = addYear("2026", 46023, 46387);
        admin = addEmployee("ADMIN", FixtureDigest("boss"), 0, {{"FirstName", "Ada"}, {"FamilyName", "Root"}});
        user = addEmployee("JDOE", FixtureDigest("old"), year);
        gblnEnglish = -1;
    }
    void TearDown() override {
        // The main window goes before the base class takes its databases down; where no window was
        // opened, deleting a null pointer does nothing.
        delete frmMain::instance();
        StartupTest::TearDown();
    }
    void expectFailureShown(size_t index) {
        // Stops this helper before the lines below read past the end of the list.
        ASSERT_GT(prompter.messages.size(), index);
        EXPECT_EQ(prompter.messages[index].title, "AN ERROR HAS OCCURRED:");
        EXPECT_TRUE(prompter.messages[index].text.startsWith("75: ")) << prompter.messages[index].text.toStdString();
    }
    // The file mode hands the failure to the caller; the server mode keeps
    // its connection and passes over a log line that cannot be written.
    bool failureReachesCaller() const { return engine() == Engine::File; }
    template <class Window>
    void expectOneDisconnection(const FailingDisconnection<Window>& window) const {
        // The disconnection is attempted once on either engine; only whether it counts as failed
        // differs.
        EXPECT_EQ(window.disconnections, 1);
        EXPECT_EQ(window.failedDisconnections, failureReachesCaller() ? 1 : 0);
    }
    // The failure's message at index, where the caller is to show it.
    void expectFailureShownAt(size_t index) {
        // The count is exact, so a surplus message fails as well: for index 1 the file mode must
        // have 2 messages and the server mode 1.
        EXPECT_EQ(prompter.messages.size(), index + (failureReachesCaller() ? 1 : 0));
        if (failureReachesCaller()) expectFailureShown(index);
    }

    int year = 0, admin = 0, user = 0;
};

TEST_P(DisconnectionFailureTest, TheLoginPassesItOverInBothOutcomes) {
    // The refused password comes first, so the user id checked after the loop is the one the
    // accepted login set.
    for (const char* password : {"wrong", "old"}) {
        SCOPED_TRACE(password);
        prompter.messages.clear();
        FailingDisconnection<frmLogin> login;
        login.miFiscalYear = qint16(year);
        login.Load();
        login.txtUserName->setText("jdoe");
        login.txtPassword->setText(password);
        EXPECT_NO_THROW(login.cmdOK_Click());
        expectOneDisconnection(login);
        // Wrapped to compare the characters; a plain == on the two pointers would compare
        // addresses.
        const bool right = QLatin1String(password) == QLatin1String("old");
        EXPECT_EQ(login.result(), right ? QDialog::Accepted : QDialog::Rejected);
        // The refusal alone, or nothing at all.
        EXPECT_EQ(prompter.messages.size(), right ? 0u : 1u);
    }
    EXPECT_EQ(glUserID, user);
}

TEST_P(DisconnectionFailureTest, ThePasswordChangeShowsTheErrorAndStillCloses) {
    // No login runs in this test, so the user it would have set is put in place by hand.
    gsUserName = "JDOE";
    glUserID = user;
    {
        FailingDisconnection<frmChangePassword> dialog;
        dialog.Load();
        dialog.txtOldPassword->setText("old");
        dialog.txtNewPassword->setText("new");
        dialog.txtVerifyPassword->setText("new");
        EXPECT_NO_THROW(dialog.cmdAccept_Click());
        expectOneDisconnection(dialog);
        ASSERT_GE(prompter.messages.size(), 1u);
        // The dialog's own message comes first, which puts the failure at index 1.
        EXPECT_EQ(prompter.messages[0].picture, 3);
        expectFailureShownAt(1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The new password was stored although the disconnection after it failed.
    EXPECT_EQ(find("jdoe", "new", year), user);
    // The messages are not cleared between the dialogs, so the second failure is expected after
    // those already shown: at index 2 in the file mode.
    const size_t shown = prompter.messages.size();
    FailingDisconnection<frmChangePassword> cancelled;
    cancelled.Load();
    EXPECT_NO_THROW(cancelled.cmdCancel->click());
    expectOneDisconnection(cancelled);
    expectFailureShownAt(shown);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST_P(DisconnectionFailureTest, TheAdministratorProfileShowsTheErrorAndCloses) {
    glUserID = admin;
    FailingDisconnection<frmUpdateAdminInfo> dialog;
    dialog.Load();
    EXPECT_NO_THROW(dialog.cmdClose->click());
    expectOneDisconnection(dialog);
    // Closing has no message of its own, so the failure is the first.
    expectFailureShownAt(0);
}

TEST_P(DisconnectionFailureTest, TheStartupRoadPassesItOverAndReachesTheMainWindow) {
    writeConfiguration();
    // The answer is queued beforehand because the road shows the login modally and waits for its
    // result. The cast to a reference throws if another dialog appears instead.
    prompter.answerModal([](QDialog& d) {
        auto& login = dynamic_cast<frmLogin&>(d);
        login.txtUserName->setText("admin");
        login.txtPassword->setText("boss");
        login.cmdOK_Click();
        return login.result();
    });
    FailingDisconnection<frmSplashScreen> splash;
    EXPECT_NO_THROW(splash.RunStartupRoad());
    expectOneDisconnection(splash);
    // Unlike the dialogs above, this holds on both engines: the failure is swallowed even where it
    // reaches the caller.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_NE(frmMain::instance(), nullptr);
}

TEST_P(DisconnectionFailureTest, AnEscapedErrorIsShownLoggedAndEndsWithAFailureStatus) {
    try {
        ReportEscapedError(dao::DaoError(75, "Path/File access error"));
        // Reached only if the report returns, which it must not do; here the program's end arrives
        // as an exception.
        FAIL() << "the program went on";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.status, kFatalEnd);
    }
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("75: Path/File access error"));
    // Errors.log, or the server's error table.
    EXPECT_TRUE(errorLogLines().join('\n').contains("Path/File access error"));
}

TEST(EndProgramStatus, ANormalEndExitsZeroAndAFatalOneNonZero) {
    // This style starts the test program afresh for the child instead of carrying on from a bare
    // fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The switch to a real exit happens in the child process only, so the other tests keep the
    // exception.
    EXPECT_EXIT(
        {
            setEndProgramThrows(false);
            EndProgram();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            setEndProgramThrows(false);
            EndProgramAfterError();
        },
        ::testing::ExitedWithCode(kFatalEnd), "");
}

TALLYRA_ON_BOTH_ENGINES(DisconnectionFailureTest);

} // namespace

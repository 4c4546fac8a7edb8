// The password change: checked against the user's row, written to that row
// alone.
#include "StartupDatabases.h"

#include "core/PasswordDigest.h"
#include "db/StatementWatch.h"
#include "startup/UserLogin.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLogin.h"
#include "support/CommitRelay.h"
#include "support/TestCosts.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <thread>

using namespace modCommon;

namespace {

class PasswordChangeTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        if (IsSkipped()) return;
        year1 = addYear("2025", 45658, 46022);
        year2 = addYear("2026", 46023, 46387);
        admin = addEmployee("ADMIN", FixtureDigest("boss"), 0);
        user1 = addEmployee("JDOE", FixtureDigest("old"), year1);
        // Another person who holds the same login name in the next year.
        user2 = addEmployee("JDOE", FixtureDigest("theirs"), year2);
        other = addEmployee("OTHER", FixtureDigest("old"), year1);
    }

    // Fills the three boxes and presses Accept.
    void change(frmChangePassword& dialog, const QString& current, const QString& fresh, const QString& again) {
        dialog.txtOldPassword->setText(current);
        dialog.txtNewPassword->setText(fresh);
        dialog.txtVerifyPassword->setText(again);
        ASSERT_TRUE(dialog.cmdAccept->isEnabled());
        dialog.cmdAccept_Click();
    }

    int year1 = 0, year2 = 0, admin = 0, user1 = 0, user2 = 0, other = 0;
};

TEST_P(PasswordChangeTest, OnlyTheUsersOwnRowTakesTheNewPassword) {
    gsUserName = "JDOE";
    glUserID = user1;
    frmChangePassword dialog;
    dialog.Load();
    EXPECT_EQ(dialog.txtUserID->text(), "JDOE");
    EXPECT_FALSE(dialog.cmdAccept->isEnabled());
    change(dialog, "old", "Fresh1", "Fresh1");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].picture, 3);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(find("jdoe", "fresh1", year1), user1);
    EXPECT_EQ(find("jdoe", "old", year1), 0);
    // The namesake of the other year keeps his own password.
    EXPECT_EQ(find("jdoe", "theirs", year2), user2);
    EXPECT_EQ(find("jdoe", "fresh1", year2), 0);
    EXPECT_EQ(find("other", "old", year1), other);
    EXPECT_EQ(find("admin", "boss", year1), admin);
}

TEST_P(PasswordChangeTest, TheAdministratorChangesOnlyHisOwnRow) {
    const int namesake = addEmployee("ADMIN", FixtureDigest("boss"), year1);
    gsUserName = "ADMIN";
    glUserID = admin;
    frmChangePassword dialog;
    dialog.Load();
    change(dialog, "BOSS", "new", "new");
    EXPECT_EQ(find("admin", "new", year1), admin);
    const QString namesakePassword = onMain("SELECT Password FROM Employees WHERE RecordID = ?", {namesake}).toString();
    EXPECT_TRUE(passwords::Matches(namesakePassword, "boss"));
}

TEST_P(PasswordChangeTest, WrongCurrentOrDifferentRepetitionChangesNothing) {
    gsUserName = "JDOE";
    glUserID = user1;
    gblnEnglish = -1;
    frmChangePassword dialog;
    dialog.Load();
    change(dialog, "wrong", "a", "a");
    change(dialog, "old", "abc", "ABC");  // differs by case only
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("The password you specified under «Enter your current password» is wrong!"));
    EXPECT_TRUE(prompter.messages[1].text.startsWith("The password entered under «Specify your new password»"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(find("jdoe", "old", year1), user1);
}

TEST_P(PasswordChangeTest, AFailedWriteSaysSoAndKeepsTheDialogOpen) {
    gsUserName = "JDOE";
    glUserID = user1;
    gblnEnglish = -1;
    frmChangePassword dialog;
    dialog.Load();
    // Another workstation is writing the same row: the current password can
    // still be read and checked, but the new one cannot be written.
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = openMain(ws);
    db.BeginTrans();
    db.Execute("UPDATE Employees SET LoginID = LoginID WHERE RecordID = ?", {user1});
    change(dialog, "old", "new", "new");
    db.Rollback();
    ws.Close();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        "The following error has occurred as your new password was being written to the database:\r\n\r\n"))
        << prompter.messages[0].text.toStdString();
    EXPECT_TRUE(prompter.messages[0].text.endsWith(
        "\r\n\r\nPlease try again.\r\n\r\nThe database is busy: another workstation is updating it (an upgrade, "
        "for instance). What you typed is kept; please try again in a moment."))
        << prompter.messages[0].text.toStdString();
    EXPECT_EQ(dialog.txtNewPassword->text(), "new");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(find("jdoe", "old", year1), user1);
    // The dialog is still connected: a second try succeeds.
    dialog.cmdAccept_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(find("jdoe", "new", year1), user1);
}

// The same login at another workstation changes the password after this
// window checked the current one and before it writes: the other change
// stays, and this one is refused as a wrong current password.
TEST_P(PasswordChangeTest, APasswordChangedElsewhereAfterTheCheckIsNotWrittenOver) {
    gsUserName = "JDOE";
    glUserID = user1;
    gblnEnglish = -1;
    frmChangePassword dialog;
    dialog.Load();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto elsewhere = openMain(ws);
    std::thread committing;
    dao::SetStatementWatch([&](const QString& sql) {
        if (committing.joinable() || !sql.startsWith("SELECT Password FROM Employees")) return;
        // Written before the check reads, committed only once it has read.
        elsewhere.BeginTrans();
        elsewhere.Execute("UPDATE Employees SET Password = ? WHERE RecordID = ?",
                          {FixtureDigest("elsewhere"), user1});
        committing = std::thread([&elsewhere] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            elsewhere.CommitTrans();
        });
    });
    change(dialog, "old", "fresh", "fresh");
    dao::SetStatementWatch({});
    ASSERT_TRUE(committing.joinable());
    committing.join();
    ws.Close();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        "The password you specified under «Enter your current password» is wrong!"))
        << prompter.messages[0].text.toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(find("jdoe", "elsewhere", year1), user1);
    EXPECT_EQ(find("jdoe", "fresh", year1), 0);
}

// The session's row deactivated, or its login name given elsewhere to the
// row, while the dialog is open: the session is no longer his whose
// password it knew, and the row keeps its password.
TEST_P(PasswordChangeTest, ARowWithdrawnElsewhereWhileTheDialogIsOpenKeepsItsPassword) {
    struct WithdrawnCase {
        const char* why;
        const char* elsewhere;  // what another workstation writes to the row
    };
    const WithdrawnCase withdrawnCases[] = {
        {"deactivated", "UPDATE Employees SET DeactivatedDate = 45700 WHERE RecordID = ?"},
        {"login renamed", "UPDATE Employees SET LoginID = 'JSMITH' WHERE RecordID = ?"},
    };
    for (const WithdrawnCase& c : withdrawnCases) {
        SCOPED_TRACE(c.why);
        onMain("UPDATE Employees SET DeactivatedDate = 0, LoginID = 'JDOE', Password = ? WHERE RecordID = ?",
               {FixtureDigest("old"), user1});
        prompter.messages.clear();
        gsUserName = "JDOE";
        glUserID = user1;
        gblnEnglish = -1;
        frmChangePassword dialog;
        dialog.Load();
        onMain(c.elsewhere, {user1});
        change(dialog, "old", "fresh", "fresh");
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED!");
        EXPECT_TRUE(prompter.messages[0].text.startsWith("You are no longer authorized to make this change"))
            << prompter.messages[0].text.toStdString();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(passwords::Matches(onMain("SELECT Password FROM Employees WHERE RecordID = ?", {user1}).toString(),
                                       "OLD"));
    }
}

TEST_P(PasswordChangeTest, EveryPasswordThatCanBeSetCanBeTyped) {
    // Hyphens, full stops, commas and back-quotes pass where passwords are
    // set, so they pass here too; spaces and other signs do not.
    frmChangePassword dialog;
    for (QLineEdit* box : {dialog.txtOldPassword, dialog.txtNewPassword, dialog.txtVerifyPassword}) {
        QTest::keyClicks(box, "a-b.c,d`e f!g");
        EXPECT_EQ(box->text(), "a-b.c,d`efg") << box->objectName().toStdString();
    }
}

// A new password pasted whole is taken only when the login can take it
// typed; the one taken opens the login by typing, and the current password
// is taken as the login takes it.
TEST_P(PasswordChangeTest, APastedNewPasswordIsTakenOnlyWhenItCanBeTypedAtTheLogin) {
    gsUserName = "JDOE";
    glUserID = user1;
    gblnEnglish = -1;
    frmChangePassword dialog;
    dialog.Load();
    const auto paste = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(box->text(), text) << "pasted whole";
    };
    QTest::keyClicks(dialog.txtOldPassword, "old");
    for (const QChar c : QStringLiteral(" !\"#$%&'()*+/:;<=>?@[\\]^_{|}~\t")) {
        SCOPED_TRACE(QString(c).toStdString());
        const QString fresh = QStringLiteral("p") + c + QStringLiteral("ss1");
        paste(dialog.txtNewPassword, fresh);
        paste(dialog.txtVerifyPassword, fresh);
        prompter.messages.clear();
        dialog.cmdAccept_Click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED!");
        EXPECT_EQ(prompter.messages[0].text, "This password cannot be typed at the login: it may hold letters, "
                                             "digits, the comma, the full stop, the hyphen and the back-quote (`) only.");
        EXPECT_EQ(find("jdoe", "old", year1), user1) << "nothing written";
    }
    paste(dialog.txtNewPassword, "new`pw");
    paste(dialog.txtVerifyPassword, "new`pw");
    dialog.cmdAccept_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Typed at the login, the apostrophe arrives as the back-quote.
    frmLogin login;
    login.miFiscalYear = qint16(year1);
    login.Load();
    QTest::keyClicks(login.txtUserName, "jdoe");
    QTest::keyClicks(login.txtPassword, "new'pw");
    EXPECT_EQ(login.txtPassword->text(), "new`pw");
    login.cmdOK_Click();
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(glUserID, user1);
    frmChangePassword again;
    QTest::keyClicks(again.txtOldPassword, "new'pw");
    EXPECT_EQ(again.txtOldPassword->text(), "new`pw") << "as the login takes it";
}

// The answer to the change's COMMIT is lost (a relay on 127.0.0.1): the
// row is read back and the user told what it holds, never to try again
// (which, after a saved change, would fail as a wrong current password);
// not read back, the next Accept looks for the change first.
TEST_P(PasswordChangeTest, ALostAnswerIsReadBackAndNeverToldAsARetry) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    gsUserName = "JDOE";
    glUserID = user1;
    struct Case {
        const char* name;
        CommitRelay::Cut cut;
        bool away;
        bool english;
        const char* text;
        const char* holds;  // the password of the row after the first Accept
    };
    const Case cases[] = {
        {"answer lost", CommitRelay::Cut::AfterCommit, false, true, "the database shows that the change was saved",
         "fresh"},
        {"commit lost", CommitRelay::Cut::BeforeCommit, false, true,
         "the database shows that the change was not saved", "old"},
        {"answer lost, server away, in French", CommitRelay::Cut::AfterCommit, true, false,
         "la modification a peut-être été enregistrée. Vérifiez les données", "fresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("UPDATE Employees SET Password = ? WHERE RecordID = ?", {FixtureDigest("old"), user1});
        gblnEnglish = c.english ? -1 : 0;
        prompter.messages.clear();
        frmChangePassword dialog;
        dialog.Load();
        if (c.cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer(c.away);
        else relay.dropNextCommit(c.away);
        change(dialog, "old", "fresh", "fresh");
        relay.refuseNewConnections(false);
        ASSERT_EQ(prompter.messages.size(), 1u);
        const QString told = prompter.messages[0].text;
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.text))) << told.toStdString();
        for (const char* retry : {"try again", "essayer à nouveau"})
            EXPECT_FALSE(told.contains(QString::fromUtf8(retry))) << told.toStdString();
        EXPECT_EQ(find("jdoe", c.holds, year1), user1);
        const bool saved = c.holds == std::string("fresh") && !c.away;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, saved);
        if (!saved) {
            // Accept again, the server back: the change is looked for first
            // (never a wrong current password) or made once.
            dialog.cmdAccept_Click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(prompter.messages.back().picture, 3) << prompter.messages.back().text.toStdString();
            EXPECT_EQ(find("jdoe", "fresh", year1), user1);
        }
        dialog.cmdCancel_Click();
    }
    gblnEnglish = -1;
    EXPECT_EQ(relay.cuts(), 3);
}

// "old" changed to "first", the answer lost and not read back (the server
// away a moment); the user then types another new password. The next
// Accept reads the earlier change back first: found saved, it is told and
// what was typed since is not written; pressed again, that goes through
// every check against the password now current. Found not saved, what the
// boxes hold is checked and written at once.
TEST_P(PasswordChangeTest, AKeptChangeIsSettledBeforeThePasswordTypedNowIsChecked) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    gsUserName = "JDOE";
    glUserID = user1;
    gblnEnglish = -1;
    struct Case {
        const char* name;
        CommitRelay::Cut cut;
        const char* current;  // typed with "second" twice at the next Accept
        QStringList titles;   // of that Accept's messages
        const char* holds;
    };
    const Case cases[] = {
        {"saved, the old one typed as current", CommitRelay::Cut::AfterCommit, "old", {"OPERATION COMPLETED:"},
         "first"},
        {"saved, the saved one typed as current", CommitRelay::Cut::AfterCommit, "first", {"OPERATION COMPLETED:"},
         "first"},
        {"not saved", CommitRelay::Cut::BeforeCommit, "old", {"OPERATION SUCCESSFUL:"}, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("UPDATE Employees SET Password = ? WHERE RecordID = ?", {FixtureDigest("old"), user1});
        frmChangePassword dialog;
        dialog.Load();
        if (c.cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer(true);
        else relay.dropNextCommit(true);
        change(dialog, "old", "first", "first");
        relay.refuseNewConnections(false);
        ASSERT_NE(dialog.result(), QDialog::Accepted);
        prompter.messages.clear();
        change(dialog, c.current, "second", "second");
        QStringList titles;
        for (const auto& m : prompter.messages) titles << m.title;
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(find("jdoe", c.holds, year1), user1);
        if (c.holds == std::string("first")) {
            EXPECT_TRUE(prompter.messages.back().text.contains("What was changed in the window since was not written"))
                << prompter.messages.back().text.toStdString();
            EXPECT_TRUE(prompter.messages.back().text.endsWith(
                "The new password of that change is now your current password."))
                << prompter.messages.back().text.toStdString();
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            // Pressed again: checked against the password now current.
            prompter.messages.clear();
            change(dialog, c.current, "second", "second");
            const bool passes = c.current == std::string("first");
            EXPECT_EQ(prompter.messages.back().title, passes ? "OPERATION SUCCESSFUL:" : "UNABLE TO PROCEED!");
            EXPECT_FALSE(prompter.messages.back().text.contains("the change was saved")) << "told once";
            EXPECT_EQ(find("jdoe", passes ? "second" : "first", year1), user1);
        }
        EXPECT_EQ(dialog.result() == QDialog::Accepted, find("jdoe", "second", year1) == user1);
        dialog.cmdCancel_Click();
    }
    EXPECT_EQ(relay.cuts(), 3);
}

// A change kept after a lost answer, the dialog cancelled: read back first,
// found saved it is accepted as any change is.
TEST_P(PasswordChangeTest, AKeptChangeIsReadBackWhenTheDialogIsCancelled) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    gsUserName = "JDOE";
    glUserID = user1;
    gblnEnglish = -1;
    onMain("UPDATE Employees SET Password = ? WHERE RecordID = ?", {FixtureDigest("old"), user1});
    frmChangePassword dialog;
    dialog.Load();
    relay.loseNextCommitAnswer(true);
    change(dialog, "old", "first", "first");
    relay.refuseNewConnections(false);
    prompter.messages.clear();
    dialog.cmdCancel_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "OPERATION SUCCESSFUL:");
    EXPECT_TRUE(prompter.messages[0].text.contains("the database shows that the change was saved"))
        << prompter.messages[0].text.toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(relay.cuts(), 1);
}

TALLYRA_ON_BOTH_ENGINES(PasswordChangeTest);

} // namespace

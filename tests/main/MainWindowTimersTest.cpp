// The idle count with its banner and end, the polling tick's order and its
// once-per-run steps, and the quit that clears LoggedIn.
#include "main/MainWindowFixture.h"

#include "core/EndProgram.h"
#include "support/LostDatabase.h"
#include "ui/ErrorGuard.h"

#include <QComboBox>
#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QCoreApplication>
#include <QLabel>

using namespace modCommon;

namespace {

// Calls the main window's two timer handlers directly, so minutes of idling and polling pass
// without any waiting. timTimeOut_Timer advances the idle count and its banner; timAbsence_Timer
// runs the polling steps through the hooks, which either note their name in `ran` or are swapped
// for the real ones. Questions go to the prompter, which keeps each message and gives the answers
// queued beforehand, so an answer has to be queued before the tick that asks. The end of the
// program shows up as a ProgramEnded exception. A test logs in first and then asks for the window.
class MainWindowTimersTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the rows below
        // would be written with no database ready.
        if (IsSkipped()) return;
        year = addYear("2026", 46022, 46386);
        // No year is chosen through the program here, so the globals are filled by hand and have
        // to agree with the row just added.
        giFiscalYear = year;
        gsFiscalYear = "2026";
        glFiscalYearStartDate = 46022;
        glFiscalYearEndDate = 46386;
    }
    // Runs idle ticks until `seconds` are counted; false if the program ended.
    bool idleUntil(int seconds) {
        // Each tick counts one second, so the loop ends quickly. It must not be entered with the
        // timer suspended: the count would be held at 0 and the loop would never finish.
        try {
            while (window().idleSeconds() < seconds) window().timTimeOut_Timer();
        } catch (const ProgramEnded&) {
            return false;
        }
        return true;
    }
    void moveOver(QWidget* widget) {
        // The event carries the same point in the widget's and in screen coordinates, with no
        // button down, so it is a plain move and not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the idle count can be checked on the next line without
        // running an event loop.
        QCoreApplication::sendEvent(widget, &move);
    }
    qint16 year = 0;
};

TEST_P(MainWindowTimersTest, IdleBannerCountsDownAndTheProgramEndsAtTheLimit) {
    struct Case {
        const char* login;
        int banner;
    };
    // The banner comes 60 seconds before the end, so the limits are 840 + 60 = 900 seconds for a
    // user and 3540 + 60 = 3600 for ADMIN.
    for (const Case c : {Case{"JDOE", 840}, Case{"ADMIN", 3540}}) {
        // A new window starts its idle count at 0; the one from the previous round has already
        // reached its limit.
        main_.reset();
        logIn(addEmployee(year, c.login), c.login);
        frmMain& m = window();
        // Both sides of the edge are checked: for JDOE no banner at 839, then 60 seconds left at
        // 840 and 1 second left at 899.
        ASSERT_TRUE(idleUntil(c.banner - 1));
        EXPECT_TRUE(m.txtTimeOut->isHidden());
        ASSERT_TRUE(idleUntil(c.banner));
        EXPECT_FALSE(m.txtTimeOut->isHidden());
        EXPECT_EQ(m.txtTimeOut->text(), "TALLYRA will be shut down in 60 seconds...");
        ASSERT_TRUE(idleUntil(c.banner + 59));
        EXPECT_EQ(m.txtTimeOut->text(), "TALLYRA will be shut down in 1 seconds...");
        EXPECT_FALSE(idleUntil(c.banner + 60)) << c.login << ": the program ends at " << c.banner + 60;
        EXPECT_EQ(m.idleSeconds(), c.banner + 60) << "nothing of the tick runs after the end";
    }
}

TEST_P(MainWindowTimersTest, ActivityResetsTheIdleCountButMovesOverTheGridDoNot) {
    logIn(addEmployee(year, "JDOE"), "JDOE");
    frmMain& m = window();
    gblnEnglish = 0;
    // JDOE's limit is 900, so at 845 the banner has 55 seconds left, here in French because
    // gblnEnglish is 0.
    ASSERT_TRUE(idleUntil(845));
    EXPECT_EQ(m.txtTimeOut->text(), "TALLYRA sera interrompu dans 55 secondes...");

    moveOver(m.flxCalendar);
    moveOver(m.fraToolBox);
    moveOver(m.imgModify);
    EXPECT_EQ(m.idleSeconds(), 845) << "the grid, frames and tools are not the background";

    // A move over the bare background counts as activity and zeroes the count immediately. The
    // banner goes only with the next tick, which is why one is run before it is checked.
    moveOver(m.centralWidget());
    EXPECT_EQ(m.idleSeconds(), 0);
    m.timTimeOut_Timer();
    EXPECT_TRUE(m.txtTimeOut->isHidden());

    ASSERT_TRUE(idleUntil(500));
    m.cboCategories->setFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // The key goes to the combo box and not to the window, so the window has to notice keys meant
    // for its controls.
    QCoreApplication::sendEvent(m.cboCategories, &key);
    EXPECT_EQ(m.idleSeconds(), 0) << "a key in a control of the window";
    m.timTimeOut_Timer();
    EXPECT_EQ(m.idleSeconds(), 1) << "focus parked in the category list does not stop the count";

    ASSERT_TRUE(idleUntil(300));
    m.mblnSuspendTimer = true;
    // Suspension does more than pause the count: the tick takes it from 300 back to 0, so a user
    // returning from a dialog starts with the full time.
    m.timTimeOut_Timer();
    EXPECT_EQ(m.idleSeconds(), 0) << "suspended: the count is held at 0";
}

TEST_P(MainWindowTimersTest, PollingTickRunsItsStepsInOrderAndTheOncePerRunStepsOnce) {
    logIn(addEmployee(year, "JDOE", {"IsAuthorizedToApprove", "GroupLevelCreate"}), "JDOE");
    // Nothing for the first-use guidance to say.
    onMain("INSERT INTO Organizations (FiscalYear) VALUES (?)", {year});
    onMain("INSERT INTO Departments (FiscalYear) VALUES (?)", {year});
    onMain("INSERT INTO Attendance (EnteredBy) VALUES ('JDOE')");
    giMailerSetupState = 0;
    mainwin::hooks().downloadRedemption = [this](frmMain&) {
        ran << "downloadRedemption";
        giMailerSetupState = 333;
    };
    mainwin::hooks().specifyMailerComponent = [this](frmMain&) {
        ran << "specifyMailerComponent";
        giMailerSetupState = 666;
    };
    int polls = 0;
    mainwin::hooks().areThereRequestsToApprove = [&](frmMain& m) {
        ran << "areThereRequestsToApprove";
        // Only the first poll writes a request. The second tick's poll adds nothing new, which
        // lets the test show that a request already offered is not offered again.
        if (++polls == 1) m.requestsToApprove() = "01-Jan-2026\tDoe\tJohn\tVacation";
    };
    // Button 1 accepts, and that is what brings "approval" to the end of the expected list.
    prompter.answerButton(1);  // Yes to the approval question
    frmMain& m = window();
    m.timAbsence_Timer();
    EXPECT_TRUE(m.calendarLoaded());
    // After the first tick the timer polls once a minute, 60000 ms.
    EXPECT_EQ(m.timAbsence->interval(), 60000);
    // The comparison covers order as well as content: the mailer steps come before the request
    // steps, and the approval comes last.
    EXPECT_EQ(ran, QStringList({"downloadRedemption", "upgradeMailerDLL", "specifyMailerComponent",
                                "wereRequestsApproved", "isFYClosingScheduled", "areThereRequestsToApprove",
                                "approval"}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "REQUEST(S) FOR LEAVE RECEIVED:");
    EXPECT_TRUE(prompter.messages[0].text.endsWith("\r\n\r\n01-Jan-2026\tDoe\tJohn\tVacation"));
    // Both flags have to be down again after the question; a suspend flag left up would silence
    // every later tick.
    EXPECT_FALSE(m.mblnSuspendTimer);
    EXPECT_FALSE(m.mblnExitSub);

    ran.clear();
    m.timAbsence_Timer();
    EXPECT_EQ(ran, QStringList({"areThereRequestsToApprove"})) << "the once-per-run steps ran once";
    EXPECT_EQ(prompter.messages.size(), 1u) << "the same requests are not offered again";

    ran.clear();
    m.mblnSuspendTimer = true;
    m.timAbsence_Timer();
    EXPECT_TRUE(ran.isEmpty()) << "a suspended tick does nothing";
}

// The tick's own request steps, not stand-ins: the requester's status
// report at the first tick, marked reported once shown; and the approver's
// poll, which marks exactly the requests it announced.
TEST_P(MainWindowTimersTest, TheTickReportsDecisionsAndAnnouncesRequestsThroughTheRealSteps) {
    // The recorders are saved before resetHooks() replaces them, the real steps are copied, and
    // the recorders are put back. Only the two request steps are then swapped for real ones, so
    // the rest of the tick still just records.
    const mainwin::Hooks recorders = mainwin::hooks();
    mainwin::resetHooks();
    const mainwin::Hooks real = mainwin::hooks();
    mainwin::hooks() = recorders;
    mainwin::hooks().wereRequestsApproved = real.wereRequestsApproved;
    mainwin::hooks().areThereRequestsToApprove = real.areThereRequestsToApprove;

    const qint32 approver = addEmployee(year, "JDOE", {"IsAuthorizedToApprove"});
    const qint32 requester = addEmployee(year, "ANN");
    const qint64 sick = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName) "
                               "VALUES (?, 'Sick', 'Maladie')", {year}).toLongLong();
    // Returns the new row's id. An approver's name is stored only for status 2, the decided
    // request; the waiting ones have it empty.
    const auto request = [&](int day, int status, int submitted) {
        return onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Submitted, SubmittedBy, "
                      "SubmittedTo_First, RequestStatus, ApprovedBy, EnteredDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "46090)",
                      {year, requester, sick, day, submitted, requester, approver, status,
                       status == 2 ? "JDOE" : ""}).toLongLong();
    };
    // Nothing for the first-use guidance to say.
    onMain("INSERT INTO Organizations (FiscalYear) VALUES (?)", {year});
    onMain("INSERT INTO Departments (FiscalYear) VALUES (?)", {year});
    const qint64 approved = request(46100, 2, 0);
    const qint64 waiting = request(46101, 0, 1);
    // The status is read from the database at each call, so it shows what the tick wrote and not
    // what the window remembers.
    const auto status = [&](qint64 id) {
        return onMain("SELECT RequestStatus FROM Attendance WHERE RecordID = ?", {id}).toInt();
    };

    logIn(requester, "ANN");
    window().timAbsence_Timer();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "REQUEST(S) FOR LEAVE STATUS REPORT:");
    EXPECT_TRUE(prompter.messages[0].text.contains("Request approved")) << prompter.messages[0].text.toStdString();
    // Showing the decision moves it from 2 to 4, the mark that it has been reported.
    EXPECT_EQ(status(approved), 4);
    EXPECT_EQ(status(waiting), 0) << "a request still waiting is not the requester's news";

    // The approver needs a window of his own. With the requester's messages cleared, whatever is
    // found below comes from his ticks.
    main_.reset();
    prompter.messages.clear();
    logIn(approver, "JDOE");
    prompter.answerButton(2);  // not now
    window().timAbsence_Timer();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "REQUEST(S) FOR LEAVE RECEIVED:");
    // The request goes from 0 to 1 although the question was declined: being announced is what
    // marks it, not being approved.
    EXPECT_EQ(status(waiting), 1);
    // A request that arrives after the poll was shown is announced by the
    // next tick, not marked unseen.
    const qint64 later = request(46102, 0, 1);
    // Still 0, because no poll has run since the row was added.
    EXPECT_EQ(status(later), 0);
    prompter.messages.clear();
    prompter.answerButton(2);
    // This is the second tick of the same window, so the new request is found by ordinary polling
    // and not by a first-tick step.
    window().timAbsence_Timer();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains("Tester")) << prompter.messages.back().text.toStdString();
    EXPECT_EQ(status(later), 1);
}

TEST_P(MainWindowTimersTest, TheMailerQuestionComesOnceAtTheFirstTickWhileUnsettledAndFromTheMenuAtAnyTime) {
    logIn(addEmployee(year, "JDOE"), "JDOE");
    onMain("INSERT INTO Organizations (FiscalYear) VALUES (?)", {year});
    onMain("INSERT INTO Departments (FiscalYear) VALUES (?)", {year});
    onMain("INSERT INTO Attendance (EnteredBy) VALUES ('JDOE')");
    // As in the test before, the recorders are kept and only some steps made real, here the two
    // that concern the mailer.
    const mainwin::Hooks recorded = mainwin::hooks();
    mainwin::resetHooks();
    const mainwin::Hooks::Step question = mainwin::hooks().specifyMailerComponent;
    const mainwin::Hooks::Step downloadOffer = mainwin::hooks().downloadRedemption;
    mainwin::hooks() = recorded;
    mainwin::hooks().downloadRedemption = downloadOffer;
    mainwin::hooks().specifyMailerComponent = question;
    // Messages are counted by title, so others in the same list do not disturb the result.
    auto asked = [this] {
        return std::count_if(prompter.messages.begin(), prompter.messages.end(),
                             [](const ui::MessageBoxRequest& r) { return r.title == "SENDING E-MAIL USING TALLYRA:"; });
    };
    giMailerSetupState = 0;
    prompter.answerButton(3);  // "Do not specify at this time"
    frmMain& m = window();
    m.timAbsence_Timer();
    // The second tick is where a repeated question would show. The answer has already moved the
    // state from 0 to 666.
    m.timAbsence_Timer();
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(giMailerSetupState, 666);

    prompter.answerButton(3);
    // The menu asks again although the state is settled at 666, so that state only quiets the
    // tick.
    m.RunMenuCommand("mnuSpecialSpecifyMailerProgram");
    EXPECT_EQ(asked(), 2);
    EXPECT_FALSE(m.mblnSuspendTimer);
}

TEST_P(MainWindowTimersTest, AQuestionOfTheTickKeepsAnotherTickOut) {
    logIn(addEmployee(year, "JDOE", {"IsAuthorizedToApprove"}), "JDOE");
    frmMain& m = window();
    // The once-per-run steps are used up here, with the recorders still in place, before the poll
    // is replaced.
    m.timAbsence_Timer();
    int nested = 0;
    mainwin::hooks().areThereRequestsToApprove = [&](frmMain& w) {
        ++nested;
        // If the inner tick were let in, it would run this hook again, which would start another
        // tick, and so on without end. A count of 1 shows that it returned before polling.
        w.timAbsence_Timer();  // a tick delivered while this one waits
    };
    m.timAbsence_Timer();
    EXPECT_EQ(nested, 1);
}

TEST_P(MainWindowTimersTest, QuitClearsLoggedInOnTheRowTheLoginStamped) {
    const qint32 stamped = addEmployee(year, "JDOE");
    // The same login has a second row in the following year, the one a quit could clear by
    // mistake.
    const qint32 nextYearRow = addEmployee(addYear("2027", 46387, 46751), "JDOE");
    logIn(stamped, "JDOE");
    ASSERT_GT(onMain("SELECT LoggedIn FROM Employees WHERE RecordID = ?", {stamped}).toDouble(), 0);
    // 5 is only a value that is easy to recognise; it must still be there after the quit.
    onMain("UPDATE Employees SET LoggedIn = 5 WHERE RecordID = ?", {nextYearRow});
    frmMain& m = window();
    glUserID = nextYearRow;  // a move to the next year changed the user's row
    // The quit ends the program, which a test sees as this exception; the rows can be read
    // afterwards.
    EXPECT_THROW(m.cmdQuit_Click(), ProgramEnded);
    EXPECT_EQ(onMain("SELECT LoggedIn FROM Employees WHERE RecordID = ?", {stamped}).toDouble(), 0);
    EXPECT_EQ(onMain("SELECT LoggedIn FROM Employees WHERE RecordID = ?", {nextYearRow}).toDouble(), 5);
}

// The same login at another workstation: the quit here clears only the
// stamp this run made; a later login's stays while that session lives.
TEST_P(MainWindowTimersTest, QuitLeavesTheStampOfTheSameLoginAtAnotherWorkstation) {
    const qint32 stamped = addEmployee(year, "JDOE");
    logIn(stamped, "JDOE");
    const double ours = onMain("SELECT LoggedIn FROM Employees WHERE RecordID = ?", {stamped}).toDouble();
    ASSERT_GT(ours, 0);
    // The stamp counts in days, so 1/1440 is one minute.
    const double theirs = ours + 1.0 / 1440;  // logged in there a minute later
    onMain("UPDATE Employees SET LoggedIn = ? WHERE RecordID = ?", {theirs, stamped});
    frmMain& m = window();
    // The row is the right one but its stamp is no longer this run's, so the quit has to compare
    // the value and not just the RecordID.
    EXPECT_THROW(m.cmdQuit_Click(), ProgramEnded);
    EXPECT_EQ(onMain("SELECT LoggedIn FROM Employees WHERE RecordID = ?", {stamped}).toDouble(), theirs);
}

TALLYRA_ON_BOTH_ENGINES(MainWindowTimersTest);

// The database goes away while the main window polls: its ticks pass over
// the lost connection (no message every minute, no end), leave the window
// usable, and the first tick after the database is back finds the new
// request again.
class MainTimersLostConnectionTest : public MainWindowTimersTest {
protected:
    void SetUp() override {
        // The preparation for the engine comes before the base SetUp, which already works with the
        // database.
        LostDatabase::prepare(GetParam());
        MainWindowTimersTest::SetUp();
    }
};

TEST_P(MainTimersLostConnectionTest, TicksWhileTheDatabaseIsGoneGoOnAndTheFirstAfterItFindsRequests) {
    const qint32 approver = addEmployee(year, "JDOE", {"IsAuthorizedToApprove"});
    const qint32 requester = addEmployee(year, "ANN");
    logIn(approver, "JDOE");
    const qint64 sick = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName) "
                               "VALUES (?, 'Sick', 'Maladie')",
                               {year})
                            .toLongLong();
    frmMain& m = window();
    // This tick runs with the recorders, so the once-per-run steps are over before the real hooks
    // come in.
    m.timAbsence_Timer();
    mainwin::resetHooks();  // the real polls from here on
    // At 666 the mailer counts as settled, so its question cannot appear among the messages
    // checked below.
    giMailerSetupState = 666;
    prompter.messages.clear();

    LostDatabase database(engine(), path("Data"));
    database.goAway();
    // Two ticks are run because the first could pass and still leave the timer suspended or the
    // window unusable. RunGuarded treats each as the program treats an event.
    for (int tick = 0; tick < 2; ++tick)
        EXPECT_NO_THROW(RunGuarded([&] {
            m.timAbsence_Timer();
            return true;
        }));
    database.comeBack();
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // message, so front() is never called on an empty list.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
    EXPECT_FALSE(m.mblnExitSub);

    onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Submitted, SubmittedBy, "
           "SubmittedTo_First, RequestStatus, EnteredDate) VALUES (?, ?, ?, 46100, 1, ?, ?, 0, 46090)",
           {year, requester, sick, requester, approver});
    prompter.answerButton(2);  // not now
    // The same window goes on polling; neither a new login nor a new window is needed for it to
    // find the request.
    m.timAbsence_Timer();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "REQUEST(S) FOR LEAVE RECEIVED:");
}

// The tests of the parent fixture belong to that fixture and are not run again for this one; only
// the test above is.
TALLYRA_ON_BOTH_ENGINES(MainTimersLostConnectionTest);


} // namespace

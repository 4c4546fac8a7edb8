// Two workstations pressing FINISH together, and a workstation that dies in
// the middle of a run.
#include "CreationFixture.h"

#include "core/AdministratorAtWork.h"
#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "ui/BusyReason.h"
#include "ui/MessageBox.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using fiscal::CreationOutcome;

class CreationConcurrencyTest : public CreationTest {
protected:
    void SetUp() override {
        CreationTest::SetUp();
        busyTimeout = dao::DBEngine::busyTimeout();
        dao::DBEngine::setBusyTimeout(200);
    }
    void TearDown() override {
        dao::DBEngine::setBusyTimeout(busyTimeout);
        CreationTest::TearDown();
    }
    // A workstation's process killed while its run copies the employees,
    // its half-made year uncommitted.
    void killCreationAmidEmployees();
    int busyTimeout = 0;
};

TEST_P(CreationConcurrencyTest, OfTwoWorkstationsPressingFinishOneCreatesTheYear) {
    auto secondWs = dao::DBEngine::CreateWorkspace();
    fiscal::FiscalYearCreation second(openMain(secondWs));
    CreationOutcome secondOutcome = CreationOutcome::Completed;
    const auto first = create(keepEverything(), [&](fiscal::FiscalYearCreation& run) {
        run.onProgress = [&](const QString& text) {
            // While the first run holds the lock, the second one presses FINISH.
            if (text.contains("employees")) secondOutcome = second.GenerateNewFiscalYear(keepEverything()).outcome;
        };
    });
    EXPECT_EQ(first.outcome, CreationOutcome::Completed);
    EXPECT_EQ(secondOutcome, CreationOutcome::Refused);
    // The first run's confirmation, the second's confirmation and lock
    // message, the first run's completion.
    ASSERT_EQ(prompter.messages.size(), 4u);
    EXPECT_EQ(prompter.messages[2].title, "UNABLE TO PROCEED:");
    EXPECT_TRUE(prompter.messages[2].text.contains("3260: ") || prompter.messages[2].text.contains("3211: "))
        << prompter.messages[2].text.toStdString();
    // The lock is the first run's: the message names its creation, as any
    // other workstation's busy save is told.
    EXPECT_TRUE(prompter.messages[2].text.contains("The administrator is creating a new fiscal year"))
        << prompter.messages[2].text.toStdString();
    EXPECT_TRUE(prompter.messages[2].text.contains("What you typed is kept")) << "the wizard keeps every choice";

    // Pressed again afterwards, it is told that the year exists now.
    prompter.messages.clear();
    EXPECT_EQ(second.GenerateNewFiscalYear(keepEverything()).outcome, CreationOutcome::Refused);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[1].text.contains("was created in the meantime"));
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears").toInt(), 2);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Employees WHERE FiscalYear = ?", {first.newFiscalYear}).toInt(), 4);
    secondWs.Close();
}

// Another workstation's save finds the database busy between the run's
// announcement and its lock, and asks who holds it: the run is told live
// then, and still told for the rest of its work.
TEST_P(CreationConcurrencyTest, ABusySaveBeforeTheRunTakesItsLockLeavesTheNoticeLive) {
    const QString creating = "The administrator is creating a new fiscal year";
    QString beforeLock, duringRun;
    const auto result = create(keepEverything(), [&](fiscal::FiscalYearCreation& run) {
        run.statementProbe = [&](const QString& sql) {
            if (sql == "BEGIN") {
                EXPECT_EQ(sacStatus(), QString::fromLatin1(atwork::kCreatingYear)) << "announced before the lock";
                beforeLock = modCommon::WithBusyNotice("3260: locked", dao::errRecordLocked);
            }
        };
        run.onProgress = [&](const QString& text) {
            if (text.contains("employees")) duringRun = modCommon::WithBusyNotice("3260: locked", dao::errRecordLocked);
        };
    });
    EXPECT_EQ(result.outcome, CreationOutcome::Completed);
    EXPECT_TRUE(beforeLock.contains(creating)) << beforeLock.toStdString();
    EXPECT_TRUE(duringRun.contains(creating)) << duringRun.toStdString();
    EXPECT_EQ(sacStatus(), "U-NR-NOCP");
    // Over: a busy save is no longer told of it.
    EXPECT_FALSE(modCommon::WithBusyNotice("3260: locked", dao::errRecordLocked).contains(creating));
}

// The workstation's process is killed while it copies the employees: the
// database is as it was before FINISH, and the next run succeeds.
TEST_P(CreationConcurrencyTest, AWorkstationKilledInTheMiddleOfARunLeavesNothing) {
    const QString sacBefore = sacStatus();
    ASSERT_NO_FATAL_FAILURE(killCreationAmidEmployees());

    EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
    // Only the run's announcement to the other workstations (committed before
    // it took the lock, so that they can be told who holds it) outlives the
    // process; the next run takes the row back to rest.
    EXPECT_EQ(create(keepEverything()).outcome, CreationOutcome::Completed);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears").toInt(), 2);
    EXPECT_EQ(sacStatus(), sacBefore);
}

// The announcement a killed run left behind is not told as the
// administrator's work at another workstation whose save finds the
// database busy; the first such workstation puts it back to rest.
TEST_P(CreationConcurrencyTest, AKilledRunsAnnouncementIsNotToldAsLiveWork) {
    const QString sacBefore = sacStatus();
    ASSERT_NO_FATAL_FAILURE(killCreationAmidEmployees());
    ASSERT_EQ(sacStatus(), QString::fromLatin1(atwork::kCreatingYear)) << "the killed run's announcement";

    auto otherWs = dao::DBEngine::CreateWorkspace();
    dao::Database other = openMain(otherWs);
    if (GetParam() == Engine::Server) {
        // A save of a third workstation holds the writers' lock meanwhile:
        // on the server the killed run's row is free all the same.
        other.BeginTrans(false);
        other.Execute("UPDATE FiscalYears SET FiscalYearName = FiscalYearName");
        const QString busy = modCommon::WithBusyNotice("3260: locked", dao::errRecordLocked);
        EXPECT_FALSE(busy.contains("The administrator is creating")) << busy.toStdString();
        EXPECT_TRUE(busy.contains("The database is busy")) << busy.toStdString();
        other.Rollback();
        EXPECT_EQ(sacStatus(), sacBefore);
    }
    const QString busy = modCommon::WithBusyNotice("3260: locked", dao::errRecordLocked);
    EXPECT_FALSE(busy.contains("The administrator is creating")) << busy.toStdString();
    EXPECT_TRUE(busy.contains("The database is busy")) << busy.toStdString();
    EXPECT_EQ(sacStatus(), sacBefore);

    // A live run's announcement is still told, at the same workstation.
    QString duringRun;
    fiscal::FiscalYearCreation run(openMain(otherWs));
    run.onProgress = [&](const QString& text) {
        if (text.contains("employees")) duringRun = AdministratorAtWorkNow();
    };
    EXPECT_EQ(run.GenerateNewFiscalYear(keepEverything()).outcome, CreationOutcome::Completed);
    EXPECT_TRUE(duringRun.contains("The administrator is creating a new fiscal year")) << duringRun.toStdString();
    EXPECT_EQ(sacStatus(), sacBefore);
    otherWs.Close();
}

namespace {

// The forked workstation and its pipe's read end: the process is killed and
// waited for, the end closed, on every way out of the test, a failure too.
struct KilledCreationChild {
    pid_t pid = -1;
    int ready = -1;
    KilledCreationChild() = default;
    KilledCreationChild(const KilledCreationChild&) = delete;
    KilledCreationChild& operator=(const KilledCreationChild&) = delete;
    ~KilledCreationChild() {
        kill();
        if (ready >= 0) close(ready);
    }
    int kill() {
        int status = 0;
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = -1;
        }
        return status;
    }
};

} // namespace

void CreationConcurrencyTest::killCreationAmidEmployees() {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    KilledCreationChild child;
    child.ready = ends[0];
    child.pid = fork();
    if (child.pid == 0) {
        // Whatever happens, the child never returns into the test program.
        close(ends[0]);
        try {
            auto ws = dao::DBEngine::CreateWorkspace();
            fiscal::FiscalYearCreation run(openMain(ws));
            run.onProgress = [&](const QString& text) {
                if (!text.contains("employees")) return;
                (void)!write(ends[1], "x", 1);
                for (;;) pause();
            };
            run.GenerateNewFiscalYear(keepEverything());
        } catch (...) {
        }
        _exit(1);
    }
    close(ends[1]);
    ASSERT_GE(child.pid, 0);
    pollfd wait = {child.ready, POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 20000), 1) << "the child never reached the employees";
    // The half-made year is there, uncommitted, when the process dies.
    const int status = child.kill();
    EXPECT_TRUE(WIFSIGNALED(status));
}

TALLYRA_ON_BOTH_ENGINES(CreationConcurrencyTest);

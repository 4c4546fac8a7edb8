// Rights and identity taken from the user's row at each write, not from his
// login: the administrator withdraws them on another workstation, and the
// user's next save, his next decision and the next polling tick see it.
#include "main/MainWindowFixture.h"

#include "attendance/LeaveRequests.h"
#include "core/EndProgram.h"
#include "employees/EmployeeModify.h"

using namespace modCommon;

namespace {

// Each case gives a fresh user wide rights, shows that he can save a colleague and approve a
// request, changes his row behind his back, and tries both again. The globals filled at login are
// deliberately left stale in between, so a refusal can only come from reading the row at the
// moment of the write. The window's timer tick runs last, because it is what brings the globals up
// to date or ends the session.
class RightsOfNowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        year = addYear("2026", 46022, 46386);
        giFiscalYear = year;
        gsFiscalYear = "2026";
        glFiscalYearStartDate = 46022;
        glFiscalYearEndDate = 46386;
    }

    // The user's save of a colleague on his own workstation.
    employees::ModifyOutcome saveColleague(qint32 colleague) {
        // The row is read as it stands and only City is set, so the save carries no other change.
        // On the second call City already holds "Changed"; the refusal expected then does not
        // depend on there being a difference to write.
        connectProgram();
        dao::Recordset row = gdbDatabase.OpenRecordset("SELECT * FROM Employees WHERE RecordID = ?", {colleague});
        employees::Modification m;
        m.record = employees::RecordFromRow(row);
        row.Close();
        m.record.City = "Changed";
        m.fiscalYear = year;
        return employees::ModifyEmployee(gdbDatabase, m).outcome;
    }
    // The user's approval of a request addressed to him, in his open window.
    bool approve(qint32 request) {
        connectProgram();
        // The id and name passed are those of the login, which the withdrawal does not touch.
        const auto outcome = attendance::ApplyDecisions(gdbDatabase, {{request, true, "", ""}}, glUserID, gsUserName,
                                                        "", 46100.5);
        if (outcome.decided.empty()) {
            // Pins the reason, so that a request left undecided for some other cause does not pass
            // for a refusal.
            EXPECT_TRUE(attendance::LeftAsTheyAreList(outcome, true).contains("no longer authorized to approve"));
        }
        return !outcome.decided.empty();
    }

    qint16 year = 0;
};

TEST_P(RightsOfNowTest, WithdrawnUserIsRefusedAtHisNextSaveAndDecisionAndTheTickEndsHisSession) {
    const QStringList wide = {"GlobalLevelRead", "GlobalLevelCreate", "GlobalLevelModify", "AccessToEmployeesModule",
                              "IsAuthorizedToApprove"};
    struct Case {
        const char* name;
        const char* withdrawal;  // run by the administrator's workstation
        bool sessionEnds;
        const char* told;  // part of the message that ends the session
    };
    // Each statement takes the user's id as its one parameter. Deactivation alone and the changed
    // username leave every right in the row set, so checking the rights columns would not be
    // enough to refuse them. The combined case expects the deactivation to decide: the session
    // ends, though lost rights alone would let it go on.
    const Case cases[] = {
        {"stripped of every right", "UPDATE Employees SET GlobalLevelRead = 0, GlobalLevelCreate = 0, "
                                    "GlobalLevelModify = 0, AccessToEmployeesModule = 0, IsAuthorizedToApprove = 0 "
                                    "WHERE RecordID = ?", false, ""},
        {"deactivated", "UPDATE Employees SET DeactivatedDate = 46100 WHERE RecordID = ?", true, "deactivated or removed"},
        {"deactivated and stripped", "UPDATE Employees SET DeactivatedDate = 46100, GlobalLevelModify = 0, "
                                     "IsAuthorizedToApprove = 0 WHERE RecordID = ?", true, "deactivated or removed"},
        {"removed", "DELETE FROM Employees WHERE RecordID = ?", true, "deactivated or removed"},
        {"login name given to another", "UPDATE Employees SET LoginID = 'OTHER' WHERE RecordID = ?", true,
         "its username was changed"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets go of the previous case's window, whose session may have ended, before the next
        // user logs in.
        main_.reset();
        prompter.messages.clear();
        // Rows of earlier cases stay in the table, so the number keeps the names apart: BOSS1 with
        // STAFF1, up to BOSS5 with STAFF5.
        const QString login = QStringLiteral("BOSS%1").arg(++n);
        const qint32 boss = addEmployee(year, login, wide);
        const qint32 colleague = addEmployee(year, QStringLiteral("STAFF%1").arg(n));
        // Makes a new pending request at each call, since the one approved before the withdrawal
        // is already decided and could not show a refusal.
        const auto request = [&] {
            return onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Submitted, "
                          "SubmittedBy, SubmittedTo_First, SubmittedTo_Second, CancelledDate) "
                          "VALUES (?, ?, 1, 46100, 1, ?, ?, 0, 0)",
                          {year, colleague, colleague, boss})
                .toInt();
        };
        logIn(boss, login);
        frmMain& m = window();
        // Without these two successes, a refusal further down could come from a faulty setup
        // instead of the withdrawal.
        ASSERT_EQ(saveColleague(colleague), employees::ModifyOutcome::Modified) << "allowed before the withdrawal";
        ASSERT_TRUE(approve(request()));

        onMain(QString::fromLatin1(c.withdrawal), {boss});

        // Must run before the tick: once the tick has refreshed the globals, a check against them
        // would refuse too, and the test would no longer prove that the row is read.
        EXPECT_EQ(saveColleague(colleague), employees::ModifyOutcome::NotAuthorized);
        const qint32 pending = request();
        EXPECT_FALSE(approve(pending));
        EXPECT_EQ(onMain("SELECT Submitted FROM Attendance WHERE RecordID = ?", {pending}).toInt(), 1)
            << "the request still awaits a decision";
        // Ending the program surfaces as an exception, so the test can go on to read the last
        // message shown. `told` is left empty in the one case that does not come here.
        if (c.sessionEnds) {
            EXPECT_THROW(m.timAbsence_Timer(), ProgramEnded);
            ASSERT_FALSE(prompter.messages.empty());
            EXPECT_EQ(prompter.messages.back().title, "ACCESS WITHDRAWN:");
            EXPECT_TRUE(prompter.messages.back().text.contains(c.told)) << prompter.messages.back().text.toStdString();
        } else {
            EXPECT_NO_THROW(m.timAbsence_Timer());
            EXPECT_EQ(giGlobalLevelModify, 0) << "the tick takes the rights of now";
            EXPECT_FALSE(enabled("mnuFileEmployees"));
        }
    }
}

TALLYRA_ON_BOTH_ENGINES(RightsOfNowTest);

} // namespace

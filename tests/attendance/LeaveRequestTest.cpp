// The road of a request after it was submitted, with two workstations as
// two program states on one database: the approver's poll, the approval
// window's decisions, the requester's mail and status report, the backup
// approver, a stranger, and the withdrawal notice.
#include "AttendanceFixture.h"

#include "attendance/LeaveRequests.h"
#include "attendance/RecordRemoval.h"
#include "attendance/frmApproval.h"
#include "main/MainWindowHooks.h"
#include "main/frmMain.h"
#include "support/CommitRelay.h"
#include "support/LostDatabase.h"
#include "support/MailFixture.h"
#include "ui/ErrorGuard.h"
#include "ui/FlexGrid.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace modCommon;
using namespace attendance;

namespace {

class LeaveRequestTest : public WithRelaySink<AttendanceTest> {
protected:
    void SetUp() override {
        WithRelaySink::SetUp();
        if (SetUpStopped()) return;
        for (int d = 1; d <= 2; ++d)
            days.push_back(insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"DepartmentID", dept},
                                                 {"CategoryID", sick}, {"RecordDate", day(2004, 3, d)}, {"Duration", 4.0},
                                                 {"TotalDuration", 4.0}, {"Submitted", 1}, {"SubmittedBy", ann},
                                                 {"SubmittedDateTime", day(2004, 2, 20)}, {"EnteredDate", day(2004, 2, 20)},
                                                 {"SubmittedTo_First", approver}, {"SubmittedTo_Second", backup}}));
    }
    // The program state of another workstation's user.
    void logInAs(qint64 id, const char* login) {
        glUserID = qint32(id);
        gsUserName = QString::fromLatin1(login);
        giIsAuthorizedToApprove = 1;
        glFiscalYearClosedDate = 0;
        auto ws = dao::DBEngine::CreateWorkspace();
        storeSessionUser(openMain(ws));
        ws.Close();
    }
    QVariantMap row(qint64 id) {
        return rows("Attendance", {"Submitted", "RequestStatus", "ApprovedBy", "DeniedBy", "CancelledDate",
                                   "ApprovalRefusalMessage"},
                    "WHERE RecordID = " + QString::number(id))
            .value(0);
    }
    std::unique_ptr<frmApproval> openEntry() {
        auto window = std::make_unique<frmApproval>();
        window->Form_Load();
        if (window->cboRecords->count() > 0) {
            window->cboRecords->setCurrentIndex(0);
            window->cboRecords_Click();
        }
        return window;
    }
    std::vector<qint64> days;
};

TEST_P(LeaveRequestTest, TheApproverIsToldDecidesAndTheRequesterLearnsTheOutcomeOnce) {
    logInAs(approver, "BO");
    auto db = openMain(dao::DBEngine::CreateWorkspace());
    const NewRequests found = PollNewRequests(db, glUserID, true);
    EXPECT_TRUE(found.text.contains("20-Feb-2004\tRoy, Ann\tSick")) << found.text.toStdString();
    EXPECT_EQ(found.recordIds.size(), 2u);
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 1);
    EXPECT_TRUE(PollNewRequests(db, glUserID, true).text.isEmpty());

    auto window = openEntry();
    ASSERT_EQ(window->flxRecordsToApprove->rows(), 3);
    window->flxRecordsToApprove_Click(1, 0);
    window->flxRecordsToApprove_Click(2, 1);
    window->txtReasonForRefusal->setPlainText("Short-staffed");
    window->cmdProcess_Click();
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 2);
    EXPECT_EQ(row(days[0])["Submitted"].toInt(), 0);
    EXPECT_EQ(row(days[0])["ApprovedBy"].toString(), "BO");
    EXPECT_EQ(row(days[1])["RequestStatus"].toInt(), 3);
    EXPECT_EQ(row(days[1])["DeniedBy"].toString(), "BO");
    EXPECT_EQ(row(days[1])["CancelledDate"].toInt(), day(2004, 3, 1));
    EXPECT_EQ(row(days[1])["ApprovalRefusalMessage"].toString(), "Short-staffed");
    const auto mails = sink->received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].to, "ann@tallyra.test");
    EXPECT_EQ(mails[0].subject, "TALLYRA  -  Your request for leave");
    EXPECT_TRUE(mails[0].body.contains("Approved     \t01-Mar\tSick"));
    EXPECT_TRUE(mails[0].body.contains("REASON FOR REFUSAL:\nShort-staffed"));
    EXPECT_EQ(window->cboRecords->count(), 0);

    // The requester's next login: the approved day once, then both marked.
    logInAs(ann, "ANN");
    StatusReport report = RequestStatusReport(db, glUserID, true);
    EXPECT_EQ(report.rows, 1);
    EXPECT_TRUE(report.text.contains("01-Mar\tRequest approved    \tSick"));
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 4);
    EXPECT_EQ(row(days[1])["RequestStatus"].toInt(), 4);
    EXPECT_EQ(RequestStatusReport(db, glUserID, true).rows, 0);
}

// The approver and the requester are each logged in at two workstations:
// the poll tells each new request at one of them only, and the status
// report tells each approval once; what is still awaited is told at both.
TEST_P(LeaveRequestTest, TheSameUserAtTwoWorkstationsIsToldEachRequestAndEachApprovalOnce) {
    logInAs(approver, "BO");
    auto first = openMain(dao::DBEngine::CreateWorkspace());
    auto second = openMain(dao::DBEngine::CreateWorkspace());
    const NewRequests told = PollNewRequests(first, glUserID, true);
    EXPECT_EQ(told.recordIds, (std::vector<qint32>{qint32(days[0]), qint32(days[1])}));
    EXPECT_TRUE(told.text.contains("20-Feb-2004\tRoy, Ann\tSick"));
    const NewRequests again = PollNewRequests(second, glUserID, true);
    EXPECT_TRUE(again.text.isEmpty()) << again.text.toStdString();
    EXPECT_TRUE(again.recordIds.empty());

    onMain("UPDATE Attendance SET Submitted = 0, RequestStatus = 2, ApprovedBy = 'BO' WHERE RecordID = ?", {days[0]});
    logInAs(ann, "ANN");
    const StatusReport shown = RequestStatusReport(first, glUserID, true);
    EXPECT_EQ(shown.rows, 2);
    EXPECT_TRUE(shown.text.contains("01-Mar\tRequest approved    \tSick"));
    const StatusReport elsewhere = RequestStatusReport(second, glUserID, true);
    EXPECT_EQ(elsewhere.rows, 1);
    EXPECT_FALSE(elsewhere.text.contains("approved")) << elsewhere.text.toStdString();
    EXPECT_TRUE(elsewhere.text.contains("02-Mar\tResponsible notified\tSick"));
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 4);
}

// Another workstation holds the database (an upgrade's exclusive
// transaction) when the approver processes: nothing is decided, the marks
// and the reason stay, the database is said to be busy, and processing
// again once it is free decides the days.
TEST_P(LeaveRequestTest, DecisionsMadeWhileAnotherWorkstationHoldsTheDatabaseStayForAnotherTry) {
    logInAs(approver, "BO");
    auto window = openEntry();
    ASSERT_EQ(window->flxRecordsToApprove->rows(), 3);
    window->flxRecordsToApprove_Click(1, 0);
    window->flxRecordsToApprove_Click(2, 1);
    window->txtReasonForRefusal->setPlainText("Short-staffed");
    const int busyTimeout = dao::DBEngine::busyTimeout();
    dao::DBEngine::setBusyTimeout(50);
    {
        auto other = dao::DBEngine::CreateWorkspace();
        auto held = openMain(other);
        held.BeginTrans(true);
        window->cmdProcess_Click();
        held.Rollback();
        other.Close();
    }
    dao::DBEngine::setBusyTimeout(busyTimeout);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages.back().text.contains("The database is busy"))
        << prompter.messages.back().text.toStdString();
    EXPECT_EQ(row(days[0])["Submitted"].toInt(), 1);
    EXPECT_EQ(row(days[1])["Submitted"].toInt(), 1);
    EXPECT_EQ(window->txtReasonForRefusal->toPlainText(), "Short-staffed");
    EXPECT_TRUE(window->cmdProcess->isEnabled());
    EXPECT_TRUE(sink->received().isEmpty());

    window->cmdProcess_Click();
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 2);
    EXPECT_EQ(row(days[1])["RequestStatus"].toInt(), 3);
    EXPECT_EQ(row(days[1])["ApprovalRefusalMessage"].toString(), "Short-staffed");
    EXPECT_EQ(sink->received().size(), 1);
}

TEST_P(LeaveRequestTest, TheBackupDecidesAStrangerSeesNothingAndAClosedBoxCarriesNothingOut) {
    logInAs(user, "ULA");
    auto db = openMain(dao::DBEngine::CreateWorkspace());
    EXPECT_TRUE(ApprovalList(db, glUserID, true).empty());
    EXPECT_TRUE(PollNewRequests(db, glUserID, true).text.isEmpty());

    logInAs(backup, "CY");
    auto window = openEntry();
    ASSERT_EQ(window->flxRecordsToApprove->rows(), 3);
    window->optAll_Click(true);
    prompter.answerClose();
    window->cmdProcess_Click();
    EXPECT_EQ(row(days[0])["Submitted"].toInt(), 1);

    // One day withdrawn on the requester's workstation meanwhile.
    onMain("UPDATE Attendance SET Submitted = 0, CancelledDate = 38000, CancelledBy = 'ANN' WHERE RecordID = ?", {days[1]});
    window->cmdProcess_Click();
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 2);
    EXPECT_EQ(row(days[1])["RequestStatus"].toInt(), 0);
    EXPECT_TRUE(prompter.messages.back().text.contains("withdrawn, changed or decided on another workstation"));
    EXPECT_TRUE(prompter.messages.back().text.contains("\tSick\twithdrawn by the requester\r\n"))
        << prompter.messages.back().text.toStdString();
    EXPECT_FALSE(prompter.messages.back().text.contains("Approved ")) << "the line reads as no decision of his";
}

// A list line: the day entered as "yy-mm-dd", the name under the
// employee's title and the category under its own.
TEST_P(LeaveRequestTest, TheListLineStandsUnderItsColumnTitles) {
    logInAs(approver, "BO");
    const struct {
        int english;
        const char *line, *category;
    } cases[] = {{-1, "04-02-20  Roy, Ann", "Sick"}, {0, "04-02-20  Roy, Ann", "Maladie"}};
    for (const auto& c : cases) {
        gblnEnglish = c.english;
        auto window = std::make_unique<frmApproval>();
        window->Form_Load();
        ASSERT_EQ(window->cboRecords->count(), 1);
        const QString line = window->cboRecords->itemText(0);
        EXPECT_EQ(line, QString::fromUtf8(c.line) + QString(34, QLatin1Char(' ')) + QString::fromUtf8(c.category) +
                            QString(22 - int(qstrlen(c.category)), QLatin1Char(' ')));
        const QString titles = window->lblColumnTitles->text();
        EXPECT_EQ(titles.indexOf(c.english ? QStringLiteral("Category") : QString::fromUtf8("Catégorie")),
                  line.indexOf(QString::fromUtf8(c.category)));
    }
}

// Each day left as it is says what happened to it, in both languages.
// The approval grid names who else of the department is away on each day,
// and none of its headings, dates or times is cut, in either language.
TEST_P(LeaveRequestTest, TheGridNamesColleaguesAwayThatDayAndCutsNoText) {
    onMain("UPDATE Categories SET ConstitutesAnAbsence = 1 WHERE RecordID = ?", {sick});
    onMain("UPDATE Attendance SET StartTime = 13, EndTime = 17 WHERE RecordID = ?", {days[0]});
    const auto away = [&](qint64 who, qint32 cancelled) {
        insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", who}, {"DepartmentID", dept}, {"CategoryID", sick},
                              {"RecordDate", day(2004, 3, 1)}, {"Duration", 8.0}, {"TotalDuration", 8.0},
                              {"CancelledDate", cancelled}});
    };
    away(user, 0);
    away(backup, day(2004, 2, 25));  // cancelled: not away
    logInAs(approver, "BO");
    for (const int english : {-1, 0}) {
        gblnEnglish = english;
        auto window = openEntry();
        const ui::GridWidget& g = *window->flxRecordsToApprove;
        ASSERT_EQ(g.rows(), 3);
        EXPECT_EQ(g.textMatrix(1, 7), "Ula Boss");
        EXPECT_EQ(g.textMatrix(2, 7), "");
        EXPECT_EQ(g.textMatrix(1, 3), "13:00");
        EXPECT_EQ(g.textMatrix(1, 4), "17:00");
        const QFontMetrics metrics(g.gridFont());
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < 8; ++c) {
                const QString text = g.textMatrix(r, c);
                // The cell's margins take a few pixels of its width.
                EXPECT_LE(metrics.horizontalAdvance(text) + 6, twipsToPixels(g.colWidth(c)))
                    << "row " << r << " column " << c << ": " << text.toStdString();
            }
    }
}

// A category or a colleague named with a TAB or a line break moves no
// cell: the record id each row decides stays in its hidden column, so the
// decision goes to the day the approver clicked.
TEST_P(LeaveRequestTest, ATabOrLineBreakInANameDecidesTheRightRecord) {
    onMain("UPDATE Categories SET ConstitutesAnAbsence = 1 WHERE RecordID = ?", {sick});
    insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", user}, {"DepartmentID", dept}, {"CategoryID", sick},
                          {"RecordDate", day(2004, 3, 1)}, {"Duration", 8.0}, {"TotalDuration", 8.0}});
    struct Case {
        const char *category, *firstName, *shownCategory, *shownColleague;
    };
    const Case cases[] = {{"Sick\tday", "Ula\tMay", "Sick day", "Ula May Boss"},
                          {"Sick\r\nday", "Ula\nMay", "Sick  day", "Ula May Boss"}};
    logInAs(approver, "BO");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.shownCategory);
        onMain("UPDATE Categories SET CategoryEnglishName = ? WHERE RecordID = ?", {c.category, sick});
        onMain("UPDATE Employees SET FirstName = ? WHERE RecordID = ?", {c.firstName, user});
        auto window = openEntry();
        const ui::GridWidget& g = *window->flxRecordsToApprove;
        ASSERT_EQ(g.rows(), int(3 - i));
        EXPECT_EQ(g.textMatrix(1, 6), c.shownCategory);
        for (int r = 1; r < g.rows(); ++r) EXPECT_EQ(g.textMatrix(r, 8).toLongLong(), days[size_t(r) - 1]);
        if (i == 0) {
            EXPECT_EQ(g.textMatrix(1, 7), c.shownColleague);
            EXPECT_EQ(g.textMatrix(2, 7), "");
        }
        // The last row shown: the second day first, then the first day.
        window->flxRecordsToApprove_Click(g.rows() - 1, 0);
        window->cmdProcess_Click();
        const qint64 decided = days[1 - i];
        EXPECT_EQ(row(decided)["ApprovedBy"].toString(), "BO");
        EXPECT_EQ(row(decided)["Submitted"].toInt(), 0);
        if (i == 0) {
            EXPECT_EQ(row(days[0])["Submitted"].toInt(), 1);  // left as it was
        }
    }
}

// The administrator's batch update re-times a day at another workstation
// while the approver has it on screen: he never saw what it now holds, so
// it is left for him to see again, and the requester is mailed only what
// was decided.
TEST_P(LeaveRequestTest, ADayChangedSinceTheApproverOpenedItIsLeftForHimToSeeAgain) {
    logInAs(approver, "BO");
    auto window = openEntry();
    ASSERT_EQ(window->flxRecordsToApprove->rows(), 3);
    window->flxRecordsToApprove_Click(1, 0);
    window->flxRecordsToApprove_Click(2, 0);
    onMain("UPDATE Attendance SET StartTime = 8, EndTime = 16, Duration = 7.5, TotalDuration = 7.5, ModifiedBy = "
           "'BATCH UPDATES' WHERE RecordID = ?",
           {days[0]});
    window->cmdProcess_Click();
    EXPECT_EQ(row(days[0])["Submitted"].toInt(), 1);
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 0);
    EXPECT_EQ(row(days[1])["RequestStatus"].toInt(), 2);
    const QString told = prompter.messages.back().text;
    EXPECT_TRUE(told.contains("01-Mar\tSick\tchanged on another workstation since you opened it\r\n"))
        << told.toStdString();
    const auto mails = sink->received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].body.contains("Approved     \t02-Mar\tSick"));
    EXPECT_FALSE(mails[0].body.contains("\t01-Mar\t")) << mails[0].body.toStdString();
    // Opened again, it shows what it holds now and is decided.
    ASSERT_EQ(window->cboRecords->count(), 1);
    window->cboRecords->setCurrentIndex(0);
    window->cboRecords_Click();
    ASSERT_EQ(window->flxRecordsToApprove->rows(), 2);
    EXPECT_EQ(window->flxRecordsToApprove->textMatrix(1, 5), "07:30");
    window->flxRecordsToApprove_Click(1, 0);
    window->cmdProcess_Click();
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 2);

    DecisionOutcome changed;
    changed.skipped = {{qint32(days[0]), true, "01-Mar", "Sick"}};
    changed.why = {{LeftBecause::Changed, {}}};
    EXPECT_EQ(LeftAsTheyAreList(changed, false), "01-Mar\tSick\tmodifiée à un autre poste depuis son affichage\r\n");
}

// The list was read, then every day of an entry was decided at another
// workstation before the approver chose it: he is told so, and the list is
// read again, rather than left with an empty grid.
TEST_P(LeaveRequestTest, AnEntryDecidedElsewhereAfterTheListWasReadIsToldAndTheListReadAgain) {
    logInAs(approver, "BO");
    auto window = std::make_unique<frmApproval>();
    window->Form_Load();
    ASSERT_EQ(window->cboRecords->count(), 1);
    onMain("UPDATE Attendance SET Submitted = 0, RequestStatus = 2, ApprovedBy = 'CY' WHERE EmployeeID = ?", {ann});
    window->cboRecords->setCurrentIndex(0);
    window->cboRecords_Click();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains("decided or withdrawn on another workstation"))
        << prompter.messages.back().text.toStdString();
    EXPECT_EQ(window->cboRecords->count(), 0);
    EXPECT_TRUE(window->cboRecords->isEnabled());
    EXPECT_FALSE(window->cmdProcess->isEnabled());
    EXPECT_TRUE(window->cmdQuit->isEnabled());
}

// The main and the backup approver have the same request open at once:
// the backup approves a day that the main one denies. The day keeps the
// first decision, the main approver is told whose it is, and his mail to
// the requester carries no refusal that was never written.
TEST_P(LeaveRequestTest, TwoApproversAtOnceTheFirstDecisionStandsAndEachMailSaysWhatItWrote) {
    logInAs(approver, "BO");
    auto mainDesk = openEntry();
    ASSERT_EQ(mainDesk->flxRecordsToApprove->rows(), 3);
    mainDesk->flxRecordsToApprove_Click(1, 1);
    mainDesk->flxRecordsToApprove_Click(2, 0);
    mainDesk->txtReasonForRefusal->setPlainText("Short-staffed");

    logInAs(backup, "CY");
    auto backupDesk = openEntry();
    ASSERT_EQ(backupDesk->flxRecordsToApprove->rows(), 3);
    backupDesk->flxRecordsToApprove_Click(1, 0);
    backupDesk->cmdProcess_Click();
    EXPECT_EQ(row(days[0])["ApprovedBy"].toString(), "CY");

    logInAs(approver, "BO");
    mainDesk->cmdProcess_Click();
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 2);
    EXPECT_EQ(row(days[0])["DeniedBy"].toString(), "");
    EXPECT_EQ(row(days[0])["ApprovalRefusalMessage"].toString(), "");
    EXPECT_EQ(row(days[1])["ApprovedBy"].toString(), "BO");
    EXPECT_TRUE(prompter.messages.back().text.contains("01-Mar\tSick\talready approved by CY\r\n"))
        << prompter.messages.back().text.toStdString();
    const auto mails = sink->received();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_TRUE(mails[0].body.contains("processed by CY"));
    EXPECT_TRUE(mails[0].body.contains("Approved     \t01-Mar\tSick"));
    EXPECT_TRUE(mails[1].body.contains("processed by BO"));
    EXPECT_TRUE(mails[1].body.contains("Approved     \t02-Mar\tSick"));
    EXPECT_FALSE(mails[1].body.contains("\t01-Mar\t")) << mails[1].body.toStdString();
    EXPECT_FALSE(mails[1].body.contains("REASON FOR REFUSAL")) << mails[1].body.toStdString();
}

TEST_P(LeaveRequestTest, EachDayLeftAsItIsSaysWhatHappenedToIt) {
    logInAs(approver, "BO");
    onMain("UPDATE Attendance SET Submitted = 0, RequestStatus = 2, ApprovedBy = 'CY' WHERE RecordID = ?", {days[0]});
    onMain("UPDATE Attendance SET Submitted = 0, CancelledDate = 38000, CancelledBy = 'ANN' WHERE RecordID = ?", {days[1]});
    auto db = openMain(dao::DBEngine::CreateWorkspace());
    const DecisionOutcome outcome = ApplyDecisions(
        db, {{qint32(days[0]), true, "01-Mar", "Sick"}, {qint32(days[1]), false, "02-Mar", "Sick"}}, qint32(approver),
        "BO", {}, 38000.5);
    EXPECT_TRUE(outcome.decided.empty());
    EXPECT_EQ(LeftAsTheyAreList(outcome, true),
              "01-Mar\tSick\talready approved by CY\r\n02-Mar\tSick\twithdrawn by the requester\r\n");
    EXPECT_EQ(LeftAsTheyAreList(outcome, false),
              "01-Mar\tSick\tdéjà approuvée par CY\r\n02-Mar\tSick\tretirée par le demandeur\r\n");
}

TEST_P(LeaveRequestTest, NobodyDecidesHisOwnRequestOrInAClosedYear) {
    logInAs(ann, "ANN");
    onMain("UPDATE Attendance SET SubmittedTo_Second = ? WHERE RecordID = ?", {ann, days[0]});
    auto db = openMain(dao::DBEngine::CreateWorkspace());
    EXPECT_TRUE(ApprovalList(db, glUserID, true).empty());
    const DecisionOutcome own = ApplyDecisions(db, {{qint32(days[0]), true, "01-Mar", "Sick"}}, glUserID, "ANN", {}, 38000.5);
    EXPECT_TRUE(own.decided.empty());

    logInAs(approver, "BO");
    glFiscalYearClosedDate = day(2004, 12, 31);
    auto window = openEntry();
    window->optAll_Click(true);
    window->cmdProcess_Click();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION DENIED!");
    EXPECT_EQ(row(days[0])["Submitted"].toInt(), 1);
}

// The year is closed on another workstation after the requests were read:
// neither the approver's decision nor the requester's withdrawal reaches it.
TEST_P(LeaveRequestTest, AYearClosedOnAnotherWorkstationTakesNoDecisionOrWithdrawal) {
    logInAs(approver, "BO");
    onMain("UPDATE FiscalYears SET ClosedDate = ?, ClosedBy = 'ADMIN' WHERE RecordID = 1", {day(2005, 1, 20)});
    auto db = openMain(dao::DBEngine::CreateWorkspace());
    const DecisionOutcome decided =
        ApplyDecisions(db, {{qint32(days[0]), true, "01-Mar", "Sick"}}, qint32(approver), "BO", {}, 38000.5);
    EXPECT_TRUE(decided.decided.empty());
    ASSERT_EQ(decided.skipped.size(), 1u);
    ASSERT_EQ(decided.why.size(), 1u);
    EXPECT_EQ(decided.why[0].because, LeftBecause::YearClosed);
    logInAs(ann, "ANN");
    const RemovalResult withdrawn =
        CancelRecords(db, {qint32(days[1])}, qint32(ann), true, qint32(ann), "ANN", day(2005, 1, 21));
    EXPECT_TRUE(withdrawn.cancelled.empty());
    EXPECT_TRUE(withdrawn.datesByApprover.empty());
    for (qint64 id : days) {
        EXPECT_EQ(row(id)["Submitted"].toInt(), 1);
        EXPECT_EQ(row(id)["CancelledDate"].toInt(), 0);
    }
}

TEST_P(LeaveRequestTest, AWithdrawalMailsEachMainApproverOnce) {
    const QString dates = QStringLiteral("Mon 01-03-2004\r\nTue 02-03-2004\r\n");
    const int sent = EMailRequestCancellation(openMain(dao::DBEngine::CreateWorkspace()),
                                              {{qint32(approver), dates}, {qint32(backup), QStringLiteral("Wed 03-03-2004\r\n")}},
                                              QStringLiteral("Ann Roy"), QStringLiteral("Sick"), true);
    EXPECT_EQ(sent, 2);
    const auto mails = sink->received();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0].to, "bo@tallyra.test");
    EXPECT_EQ(mails[0].subject, "TALLYRA  -  Cancellation of a request for leave");
    EXPECT_TRUE(mails[0].body.startsWith("Ann Roy has just cancelled the following request for leave"));
    EXPECT_TRUE(mails[0].body.contains("Category: Sick\nRecord date(s):\n\nMon 01-03-2004\nTue 02-03-2004"));
}

TALLYRA_ON_BOTH_ENGINES(LeaveRequestTest);

// The database goes away while the approver decides: nothing is decided,
// the marks and the reason stay, the message says the database cannot be
// reached and where, and processing again once it is back decides.
class ApprovalLostConnectionTest : public LeaveRequestTest {
protected:
    void SetUp() override {
        LostDatabase::prepare(GetParam());
        LeaveRequestTest::SetUp();
    }
};

TEST_P(ApprovalLostConnectionTest, DecisionsMadeWhileTheDatabaseIsGoneStayForAnotherTry) {
    logInAs(approver, "BO");
    auto window = openEntry();
    ASSERT_EQ(window->flxRecordsToApprove->rows(), 3);
    window->flxRecordsToApprove_Click(1, 0);
    window->flxRecordsToApprove_Click(2, 1);
    window->txtReasonForRefusal->setPlainText("Short-staffed");
    LostDatabase database(engine(), path("Data"));
    database.goAway();
    EXPECT_NO_THROW(RunGuarded([&] {
        window->cmdProcess_Click();
        return true;
    }));
    database.comeBack();
    ASSERT_FALSE(prompter.messages.empty());
    const QString shown = prompter.messages.back().text;
    EXPECT_TRUE(shown.contains("the database cannot be reached") && shown.contains(database.address()))
        << shown.toStdString();
    EXPECT_EQ(row(days[0])["Submitted"].toInt(), 1);
    EXPECT_EQ(window->txtReasonForRefusal->toPlainText(), "Short-staffed");
    EXPECT_TRUE(window->cmdProcess->isEnabled());

    window->cmdProcess_Click();
    EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 2);
    EXPECT_EQ(row(days[1])["RequestStatus"].toInt(), 3);
}

TALLYRA_ON_BOTH_ENGINES(ApprovalLostConnectionTest);

// The answer to the decisions' COMMIT is lost (a relay on 127.0.0.1): the
// window reads the days back and, when they are decided, mails the
// requester as after any save; never "try again". Not read back, the next
// Process reads them back first: the requester is mailed all the same.
class ApprovalLostAnswerTest : public LeaveRequestTest {};

TEST_P(ApprovalLostAnswerTest, DecidedDaysAreReadBackAndTheRequesterIsMailed) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    logInAs(approver, "BO");
    struct Case {
        const char* name;
        CommitRelay::Cut cut;
        bool away;
        const char* title;
        const char* text;
        int status;  // of the approved day after the first try
    };
    const Case cases[] = {
        {"answer lost", CommitRelay::Cut::AfterCommit, false, "OPERATION COMPLETED:",
         "the database shows that the change was saved", 2},
        {"commit lost", CommitRelay::Cut::BeforeCommit, false, "AN ERROR HAS OCCURRED:",
         "the database shows that the change was not saved", 0},
        {"answer lost, server away", CommitRelay::Cut::AfterCommit, true, "AN ERROR HAS OCCURRED:",
         "the change may have been saved. Look at the data before making the change again.", 2},
    };
    int mailed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("UPDATE Attendance SET Submitted = 1, RequestStatus = 0, ApprovedBy = '', DeniedBy = '', "
               "CancelledDate = 0");
        auto window = openEntry();
        ASSERT_EQ(window->flxRecordsToApprove->rows(), 3);
        window->flxRecordsToApprove_Click(1, 0);
        window->flxRecordsToApprove_Click(2, 1);
        window->txtReasonForRefusal->setPlainText("Short-staffed");
        if (c.cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer(c.away);
        else relay.dropNextCommit(c.away);
        window->cmdProcess_Click();
        relay.refuseNewConnections(false);
        const QString told = prompter.messages.back().text;
        EXPECT_EQ(prompter.messages.back().title, c.title);
        EXPECT_TRUE(told.contains(c.text)) << told.toStdString();
        EXPECT_FALSE(told.contains("try again")) << told.toStdString();
        EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), c.status);
        const bool readBackDecided = c.status == 2 && !c.away;
        const auto mails = sink->received();
        EXPECT_EQ(mails.size(), mailed + (readBackDecided ? 1 : 0));
        if (readBackDecided && mails.size() > mailed) {
            const ReceivedMail& mail = mails.back();
            EXPECT_EQ(mail.to, "ann@tallyra.test");
            EXPECT_TRUE(mail.body.contains("Approved     \t01-Mar\tSick")) << mail.body.toStdString();
            EXPECT_TRUE(mail.body.contains("REASON FOR REFUSAL:\nShort-staffed")) << mail.body.toStdString();
        }
        // Read back undecided or not known, the marks stay: processing
        // again (the server back) reads back first, decides what is not
        // decided yet and mails the requester once.
        EXPECT_EQ(window->cmdProcess->isEnabled(), !readBackDecided);
        if (!readBackDecided) {
            window->cmdProcess_Click();
            EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
            EXPECT_FALSE(prompter.messages.back().text.contains("changed or decided on another workstation"))
                << "no day written twice: " << prompter.messages.back().text.toStdString();
            EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 2);
            EXPECT_EQ(row(days[1])["RequestStatus"].toInt(), 3);
            EXPECT_EQ(sink->received().size(), mailed + 1);
        }
        mailed = int(sink->received().size());
    }
    EXPECT_EQ(relay.cuts(), 3);
}

// The approver's own road: the main window's Approve tool opens the
// approval window (the program's own wiring); `drive` works it, then
// closes it as a user would.
void ApprovalThroughMainWindow(ui::ScriptedPrompter& prompter, const std::function<void(frmApproval&)>& drive) {
    mainwin::resetHooks();
    frmMain main;
    main.msEmployee = QStringLiteral("Bo Lee");
    main.Load();
    main.timAbsence->stop();
    main.timTimeOut->stop();
    main.show();
    prompter.answerModal([&](QDialog& dialog) {
        auto& window = dynamic_cast<frmApproval&>(dialog);
        drive(window);
        window.cmdQuit->click();
        return window.result();
    });
    const size_t shownBefore = prompter.modalForms.size();
    QTest::mouseClick(main.imgApprove, Qt::LeftButton);
    ASSERT_EQ(prompter.modalForms.size(), shownBefore + 1);
    EXPECT_EQ(prompter.modalForms.back(), "frmApproval");
}

void ChooseRequestOf(frmApproval& w, const char* requester) {
    w.cboRecords->setCurrentIndex(w.cboRecords->findText(QLatin1String(requester), Qt::MatchContains));
    w.cboRecords_Click();
}

// Ann's first day approved, the answer lost and not read back (the server
// away a moment); then her second day marked too, and Process again. Found
// saved, the earlier decision ends as any save does (Ann is mailed that
// day, the list is read again) and the mark made since is told as not
// written: the next Process goes through every check, and the day, still
// awaiting, is decided once picked again. Found not saved, what the window
// holds is decided. Either way no day is written twice.
TEST_P(ApprovalLostAnswerTest, DecisionsEditedAfterALostAnswerAreNotWrittenOverTheSavedOnes) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    logInAs(approver, "BO");
    struct Case {
        const char* name;
        CommitRelay::Cut cut;
        QStringList titles;  // after Process with the second day marked too
        int secondDay;       // its RequestStatus then
        QStringList mailedDays;
    };
    const Case cases[] = {
        {"earlier saved", CommitRelay::Cut::AfterCommit, {"OPERATION COMPLETED:"}, 0, {"01-Mar", "02-Mar"}},
        {"earlier not saved", CommitRelay::Cut::BeforeCommit, {"CONFIRM:", "OPERATION COMPLETED:"}, 2,
         {"01-Mar 02-Mar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("UPDATE Attendance SET Submitted = 1, RequestStatus = 0, ApprovedBy = '', DeniedBy = '', "
               "CancelledDate = 0");
        const qsizetype mailedBefore = sink->received().size();
        QStringList titles;
        QString told;
        ApprovalThroughMainWindow(prompter, [&](frmApproval& w) {
            ChooseRequestOf(w, "Roy, Ann");
            ASSERT_EQ(w.flxRecordsToApprove->rows(), 3);
            w.flxRecordsToApprove_Click(1, 0);
            if (c.cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer(true);
            else relay.dropNextCommit(true);
            w.cmdProcess->click();
            relay.refuseNewConnections(false);
            ASSERT_TRUE(prompter.messages.back().text.contains("may have been saved"))
                << prompter.messages.back().text.toStdString();

            w.flxRecordsToApprove_Click(2, 0);
            prompter.messages.clear();
            w.cmdProcess_Click();
            for (const auto& m : prompter.messages) titles << m.title;
            told = prompter.messages.back().text;
            if (c.secondDay != 0) return;
            // The window idle with the list read again: Process asks for a
            // decision, and the day left awaiting is decided once picked.
            EXPECT_FALSE(w.cmdProcess->isEnabled());
            prompter.messages.clear();
            w.cmdProcess_Click();
            EXPECT_EQ(prompter.messages.back().title, "ERROR:");
            ChooseRequestOf(w, "Roy, Ann");
            ASSERT_EQ(w.flxRecordsToApprove->rows(), 2);
            EXPECT_EQ(w.flxRecordsToApprove->textMatrix(1, 2), "02-Mar");
            w.flxRecordsToApprove_Click(1, 0);
            w.cmdProcess_Click();
            EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
        });
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(told.contains("What was changed in the window since was not written"), c.secondDay == 0)
            << told.toStdString();
        EXPECT_FALSE(told.contains("changed or decided on another workstation")) << "no day written twice: " << told.toStdString();
        EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 2);
        EXPECT_EQ(row(days[1])["RequestStatus"].toInt(), 2);
        QStringList mailedDays;
        for (const ReceivedMail& mail : sink->received().mid(mailedBefore)) {
            EXPECT_EQ(mail.to, "ann@tallyra.test");
            QStringList inMail;
            for (const char* d : {"01-Mar", "02-Mar"})
                if (mail.body.contains(QStringLiteral("\t%1\t").arg(QLatin1String(d)))) inMail << QLatin1String(d);
            mailedDays << inMail.join(' ');
        }
        // Saved earlier: that day's mail, then the second day's own.
        EXPECT_EQ(mailedDays, c.mailedDays);
    }
    EXPECT_EQ(relay.cuts(), 2);
}

// Ann's two days, one approved and one denied, the answer lost and not
// read back; then ↺ (the only way out of a loaded request: Close waits for
// it). The decisions are read back before the window lets them go: found
// saved they end as decisions do (Ann is mailed the approval and the
// denial with its reason, once) and another request is decided as usual;
// still not known, the approver is told to look before deciding again.
// Close then has nothing left to tell.
TEST_P(ApprovalLostAnswerTest, DecisionsKeptAtCancelOperationAreReadBackAndMailed) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    const qint64 cyDay = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", backup}, {"DepartmentID", dept},
                                               {"CategoryID", sick}, {"RecordDate", day(2004, 3, 5)},
                                               {"Duration", 4.0}, {"TotalDuration", 4.0}, {"Submitted", 1},
                                               {"SubmittedBy", backup}, {"SubmittedDateTime", day(2004, 2, 21)},
                                               {"EnteredDate", day(2004, 2, 21)}, {"SubmittedTo_First", approver}});
    logInAs(approver, "BO");
    const struct {
        const char* name;
        bool serverBack;  // at ↺
        const char *title, *told;
        QStringList mailedTo;
    } cases[] = {
        {"server back", true, "OPERATION COMPLETED:", "the database shows that the change was saved",
         {"ann@tallyra.test", "cy@tallyra.test"}},
        {"server still away", false, "AN ERROR HAS OCCURRED:",
         "It still cannot be read back, and the window no longer holds it", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("UPDATE Attendance SET Submitted = 1, RequestStatus = 0, ApprovedBy = '', DeniedBy = '', "
               "CancelledDate = 0, ApprovalRefusalMessage = ''");
        const qsizetype mailedBefore = sink->received().size();
        size_t toldAtClose = 0;
        ApprovalThroughMainWindow(prompter, [&](frmApproval& w) {
            ChooseRequestOf(w, "Roy, Ann");
            ASSERT_EQ(w.flxRecordsToApprove->rows(), 3);
            w.flxRecordsToApprove_Click(1, 0);
            w.flxRecordsToApprove_Click(2, 1);
            w.txtReasonForRefusal->setPlainText("Short-staffed");
            relay.loseNextCommitAnswer(true);
            w.cmdProcess->click();
            ASSERT_TRUE(prompter.messages.back().text.contains("may have been saved"))
                << prompter.messages.back().text.toStdString();
            EXPECT_TRUE(w.cmdProcess->isEnabled()) << "the marks kept for another Process";
            EXPECT_FALSE(w.cmdQuit->isEnabled());
            relay.refuseNewConnections(!c.serverBack);
            prompter.messages.clear();
            w.cmdCancelOperation->click();
            relay.refuseNewConnections(false);
            ASSERT_FALSE(prompter.messages.empty());
            EXPECT_EQ(prompter.messages[0].title, c.title);
            EXPECT_TRUE(prompter.messages[0].text.contains(c.told)) << prompter.messages[0].text.toStdString();
            EXPECT_TRUE(w.cmdQuit->isEnabled());
            if (c.serverBack) {
                ChooseRequestOf(w, "Dan, Cy");
                ASSERT_EQ(w.flxRecordsToApprove->rows(), 2);
                w.flxRecordsToApprove_Click(1, 0);
                w.cmdProcess_Click();
            }
            toldAtClose = prompter.messages.size();
        });
        EXPECT_EQ(prompter.messages.size(), toldAtClose) << "nothing kept past ↺";
        EXPECT_EQ(row(days[0])["RequestStatus"].toInt(), 2);
        EXPECT_EQ(row(days[1])["RequestStatus"].toInt(), 3);
        EXPECT_EQ(row(cyDay)["RequestStatus"].toInt(), c.serverBack ? 2 : 0);
        const auto mails = sink->received().mid(mailedBefore);
        QStringList mailedTo;
        for (const ReceivedMail& mail : mails) mailedTo << mail.to;
        EXPECT_EQ(mailedTo, c.mailedTo);
        if (!c.serverBack || mails.isEmpty()) continue;
        EXPECT_TRUE(mails[0].body.contains("Approved     \t01-Mar\tSick")) << mails[0].body.toStdString();
        EXPECT_TRUE(mails[0].body.contains("Denied        \t02-Mar\tSick")) << mails[0].body.toStdString();
        EXPECT_TRUE(mails[0].body.contains("REASON FOR REFUSAL:\nShort-staffed")) << mails[0].body.toStdString();
    }
    EXPECT_EQ(relay.cuts(), 2);
}

TALLYRA_ON_BOTH_ENGINES(ApprovalLostAnswerTest);

} // namespace

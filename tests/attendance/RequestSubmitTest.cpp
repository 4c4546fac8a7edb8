// A request for leave on both engines: the pending rows with both
// approvers, the notice to the main approver and the copy to the backup
// approver at a real SMTP server, in the requester's language.
#include "AttendanceFixture.h"

#include "support/CommitRelay.h"
#include "support/MailFixture.h"

#include <QListWidget>
#include <algorithm>
#include <QPlainTextEdit>

using namespace modCommon;

namespace {

// Adds a mail sink to the attendance fixture, so a test can submit through the dialog and then
// compare three results: the rows written, the mails received and the last message shown to the
// user. The requester is the session user `ann`, who here keeps her main and backup approver, so
// no picker answer is prepared. The two tests about a lost answer also put a CommitRelay between
// the program and the server.
class RequestSubmitTest : public WithRelaySink<AttendanceTest> {
protected:
    void SetUp() override {
        WithRelaySink::SetUp();
        // The base SetUp may have stopped early, and its return does not end this function.
        if (SetUpStopped()) return;
        grant("Self");
        // Employee and user are the same person: `ann` asks for her own leave, under the Self
        // right granted above.
        glEmployee = qint32(ann);
        glUserID = qint32(ann);
        gsUserName = QStringLiteral("ANNROY");
        // This workspace serves just to store the session user and is closed again before a test
        // opens its dialog.
        auto ws = dao::DBEngine::CreateWorkspace();
        storeSessionUser(openMain(ws));
        ws.Close();
    }
};

TEST_P(RequestSubmitTest, PendingRowsAndTheNoticeWithItsCopyInEachLanguage) {
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "French");
        gblnEnglish = english ? -1 : 0;
        // The sink keeps the mails of the earlier pass, so the count is taken first and
        // mid(before) later yields those of this pass alone.
        const int before = sink->received().size();
        frmAttendance::members().msEmployee = QStringLiteral("Ann Roy");
        // The French pass uses later dates so that the filter RecordDate >= first leaves out the
        // English rows: from 5 April on there are 2 rows, not 4.
        const qint32 first = english ? day(2004, 3, 1) : day(2004, 4, 5);
        // Two consecutive days in one request, which must give one row per day.
        auto dialog = open("submit", {first, first + 1});
        choose(dialog->cboCategories, english ? "Sick" : "Maladie");
        typeDuration(*dialog, "7", "30");
        dialog->cmdAddOrUpdate_Click();
        ASSERT_TRUE(dialog->recordsSaved());

        const auto written = rows("Attendance", {"Submitted", "RequestStatus", "SubmittedTo_First", "SubmittedTo_Second",
                                                 "SubmittedBy", "SubmittedDateTime", "EnteredDate"},
                                  "WHERE RecordDate >= " + QString::number(first));
        ASSERT_EQ(written.size(), 2);
        for (const auto& r : written) {
            EXPECT_EQ(r["Submitted"].toInt(), 1);
            EXPECT_EQ(r["RequestStatus"].toInt(), 0);
            EXPECT_EQ(r["SubmittedTo_First"].toLongLong(), approver);
            EXPECT_EQ(r["SubmittedTo_Second"].toLongLong(), backup);
            EXPECT_EQ(r["SubmittedBy"].toLongLong(), ann);
            // Both stamps must be the same moment, not two readings of the clock taken one after
            // the other.
            EXPECT_EQ(r["SubmittedDateTime"], r["EnteredDate"]);
        }
        const QList<ReceivedMail> mails = sink->received().mid(before);
        // One notice and one copy for the whole request, although it covers two days. The main
        // approver's comes first.
        ASSERT_EQ(mails.size(), 2);
        EXPECT_EQ(mails[0].to, "bo@tallyra.test");
        EXPECT_EQ(mails[1].to, "cy@tallyra.test");
        EXPECT_EQ(mails[0].subject, english ? "TALLYRA  -  Request for leave" : "TALLYRA  -  Demande de congé");
        EXPECT_TRUE(mails[0].body.startsWith(english ? "Ann Roy is submitting the following request for leave"
                                                     : "Ann Roy viens de soumettre la demande de congé"));
        // The 7 and 30 typed above appear in the mail as two digits each.
        EXPECT_TRUE(mails[0].body.contains("07:30"));
        EXPECT_TRUE(mails[1].body.startsWith(english ? "The following request for leave has been submitted to Bo Lee"
                                                     : "La demande de congé suivante a été soumise à Bo Lee"));
        EXPECT_EQ(clock.sleptMs, 0) << "the relay takes the copy at once";
        EXPECT_TRUE(prompter.messages.back().text.contains(english ? "a notification has been sent to Bo Lee and copied to Cy Dan"
                                                                   : "acheminée à Bo Lee copie conforme à Cy Dan"));
    }
}

// A missing address does not hold up the request: it is saved, the backup still gets the copy, and
// the failure is both shown to the user and logged.
TEST_P(RequestSubmitTest, AnApproverWithoutAnAddressIsNotMailedAndTheUserIsToldSo) {
    onMain("UPDATE Employees SET EMailAddress = '' WHERE RecordID = ?", {approver});
    auto dialog = open("submit", {day(2004, 3, 1)});
    choose(dialog->cboCategories, "Sick");
    typeDuration(*dialog, "4", "00");
    dialog->cmdAddOrUpdate_Click();
    ASSERT_TRUE(dialog->recordsSaved());
    // ASSERT rather than EXPECT, because the next line indexes the first mail.
    ASSERT_EQ(sink->received().size(), 1);
    EXPECT_EQ(sink->received()[0].to, "cy@tallyra.test");
    EXPECT_TRUE(prompter.messages.back().text.contains("no notification could be sent to Bo Lee"));
    EXPECT_TRUE(QString::fromUtf8(fileBytes("EMailErrors.log")).contains("no e-mail address for Bo Lee"));
}

// On the server, the request's commit answer lost and read back: the
// request is there, so its notice goes out as after any save.
TEST_P(RequestSubmitTest, ARequestReadBackAfterALostAnswerIsStillMailed) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    // The program has to be pointed at the relay before the dialog opens, or its commit would not
    // pass through it.
    pointProgramAtServer(relay.app(serverDatabase()));
    gdbDatabase = dao::Database();  // the dialog connects through the relay
    frmAttendance::members().msEmployee = QStringLiteral("Ann Roy");
    const int before = sink->received().size();
    const qint32 first = day(2004, 3, 1);
    auto dialog = open("submit", {first});
    choose(dialog->cboCategories, "Sick");
    typeDuration(*dialog, "7", "30");
    // Armed after the dialog is open and filled in, right before the click, so that the commit hit
    // is the one of the request.
    relay.loseNextCommitAnswer();
    dialog->cmdAddOrUpdate_Click();
    ASSERT_TRUE(dialog->recordsSaved());
    EXPECT_EQ(prompter.messages.back().title, "REQUEST SUBMITTED SUCCESSFULLY:");
    EXPECT_TRUE(prompter.messages.back().text.contains("the database shows that the change was saved"));
    // Exactly one row: the lost answer must not lead to the request being written a second time.
    EXPECT_EQ(rows("Attendance", {"RecordID"}, "WHERE RecordDate = " + QString::number(first)).size(), 1);
    EXPECT_EQ(sink->received().size() - before, 2);
    // Confirms that the relay really cut an answer, so the test cannot pass on an ordinary save.
    EXPECT_EQ(relay.cuts(), 1);
}

// The answer lost and not read back (the server away a moment): the
// request kept by the dialog ends as a request does once it is found
// saved, whether the comment was edited and OK pressed again or the dialog
// closed: both approvers are mailed the request as written, and the
// requester is told whom.
TEST_P(RequestSubmitTest, ARequestKeptAfterALostAnswerIsMailedWhenFoundSaved) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    const qint32 first = day(2004, 3, 1);
    // Both endings run against the same relay and the same date: first the edited request with OK
    // pressed again, then the closed dialog.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "edited, OK again");
        gdbDatabase = dao::Database();  // the dialog connects through the relay
        frmAttendance::members().msEmployee = QStringLiteral("Ann Roy");
        const int before = sink->received().size();
        auto dialog = open("submit", {first});
        choose(dialog->cboCategories, "Sick");
        typeDuration(*dialog, "7", "30");
        dialog->txtComment->setPlainText("Flu");
        // With true the relay also turns new connections away, so the dialog cannot read back
        // whether the commit went through and has to keep the request as undecided.
        relay.loseNextCommitAnswer(true);
        dialog->cmdAddOrUpdate_Click();
        // Connections are let in again before the next step, because both OK and Quit have to
        // reach the server to settle the kept request.
        relay.refuseNewConnections(false);
        ASSERT_FALSE(dialog->recordsSaved());
        ASSERT_TRUE(prompter.messages.back().text.contains("may have been saved"))
            << prompter.messages.back().text.toStdString();
        if (closed) {
            dialog->cmdQuit_Click();
        } else {
            // The edit comes after the commit whose answer was lost, so it must show up neither in
            // the saved request nor in the mails.
            dialog->txtComment->setPlainText("Flu, with a note");
            dialog->cmdAddOrUpdate_Click();
        }
        EXPECT_TRUE(dialog->recordsSaved());
        const ui::MessageBoxRequest& told = prompter.messages.back();
        EXPECT_EQ(told.title, "REQUEST SUBMITTED SUCCESSFULLY:");
        EXPECT_TRUE(told.text.contains("Bo Lee")) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains("the database shows that the change was saved")) << told.text.toStdString();
        // The two sides must agree: the hint about unwritten changes is due after the edit and
        // must be absent when the dialog was closed untouched.
        EXPECT_EQ(told.text.contains("What was changed in the window since was not written"), !closed)
            << told.text.toStdString();
        // Pressing OK again must find the row already there instead of adding a second one.
        EXPECT_EQ(rows("Attendance", {"RecordID"}, "WHERE RecordDate = " + QString::number(first)).size(), 1);
        const QList<ReceivedMail> mails = sink->received().mid(before);
        ASSERT_EQ(mails.size(), 2);
        // The approver's notice carries the comment as written; its copy
        // names the approver.
        const auto anyMail = [&](const char* text) {
            // Looks through both mails, so these checks do not depend on which one arrived first.
            return std::any_of(mails.begin(), mails.end(), [&](const ReceivedMail& m) { return m.body.contains(text); });
        };
        // The line break after Flu matters: it rules out a match on the edited text, which goes on
        // with a comma.
        EXPECT_TRUE(anyMail("COMMENT: \nFlu\n"));
        EXPECT_TRUE(anyMail("submitted to Bo Lee"));
        for (const ReceivedMail& m : mails) EXPECT_FALSE(m.body.contains("with a note")) << "the request as written";
        // The next pass submits the same date, so a row left over would make its count 2 instead
        // of 1.
        onMain("DELETE FROM Attendance");
    }
    // One cut for each pass; the relay is created before the loop and counts across both.
    EXPECT_EQ(relay.cuts(), 2);
}

// The two lost-answer tests skip themselves on the file engine, so of the four tests here two run
// in full on both engines.
TALLYRA_ON_BOTH_ENGINES(RequestSubmitTest);

} // namespace

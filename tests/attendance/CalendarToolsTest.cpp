// The calendar tools: the (state, event) table, the click guards, marking
// and unmarking days, the consecutive run and the removal with its mails.
#include "../main/CalendarFixture.h"

#include "attendance/CalendarTools.h"
#include "attendance/ConsecutiveDays.h"
#include "attendance/frmSelectAttendanceRecord.h"
#include "attendance/frmSelectDates.h"
#include "main/EmployeeProfile.h"
#include "main/MainCalendar.h"
#include "support/CommitRelay.h"
#include "support/HeldBetweenReads.h"
#include "support/MailFixture.h"
#include "ui/DataWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using namespace attendance;
using namespace modCommon;

namespace {

class CalendarToolsTest : public CalendarWindowFixture {
protected:
    void SetUp() override {
        CalendarWindowFixture::SetUp();
        if (IsSkipped()) return;
        makeCalendar();
        for (const auto& r : Rights()) *r.value = 1;
        gsUserName = "ANN";
        logInAs(ann, dept, group);
        glUserApprover = bob;
        showEmployee(ann, dept, group);
        glCategory = vacation;
        ToolHost h;
        h.suspendTimer = &host->suspendTimer;
        h.exitSub = &host->exitSub;
        h.reloadCalendar = &host->reload;
        h.singleDateMode = &host->single;
        h.multipleDatesMode = &host->multiple;
        h.promptFollowsMouse = &host->prompt;
        h.shownEmployee = [] { return QStringLiteral("Ann Smith"); };
        h.selectionCaption = [] { return QStringLiteral("Ann Smith"); };
        h.yearTotal = [this] { return cal->mdblYearTotal; };
        h.deactivateAllControls = [this] { ran << "deactivate"; };
        h.activateAllowedControls = [this] { ran << "activate"; };
        h.showPrompt = [this](const QString&) { promptShown = true; };
        h.hidePrompt = [this] { promptShown = false; };
        h.promptVisible = [this] { return promptShown; };
        h.covered = [](const std::function<void()>& work) { work(); };
        h.rebuildCalendar = [this] { ran << "rebuild"; cal->LoadDates(); };
        h.displayPending = [this] { ran << "pending"; };
        h.attendanceDialog = [this] { ran << "attendance"; };
        h.approvalWindow = [this] { ran << "approval"; };
        h.consecutiveDays = [this] { ran << "consecutive"; };
        h.pickRecord = [this](const std::vector<DayRecord>& r) { ran << QStringLiteral("pick %1").arg(r.size()); return pick; };
        h.withDatabase = [this](const std::function<void(dao::Database)>& work) {
            host->ConnectToDatabase();
            work(host->datAbsence.database());
            host->DisconnectFromDatabase();
        };
        h.categoryText = [] { return QStringLiteral("Vacation"); };
        tools = std::make_unique<CalendarTools>(*cal->flxCalendar, *cal->flxStoreDates, h);
    }
    void TearDown() override {
        tools.reset();
        CalendarWindowFixture::TearDown();
    }
    bool clickDay(qint32 date) {
        const QPoint p = cellOf(date);
        return tools->CalendarClick(p.y(), p.x());
    }
    QString textOf(qint32 date) const {
        const QPoint p = cellOf(date);
        return cal->flxCalendar->textMatrix(p.y(), p.x());
    }

    std::unique_ptr<CalendarTools> tools;
    QStringList ran;
    bool promptShown = false;
    qint32 pick = 0;
};

TEST_P(CalendarToolsTest, EveryEventFromEveryState) {
    record(ann, vacation, day(2004, 3, 1), 8);
    cal->LoadDates();
    using S = ToolState;
    struct Arm { Tool tool; S state; };
    const std::vector<Arm> arms = {{Tool::CreateSingle, S::CreateSingleArmed}, {Tool::CreateMultiple, S::CreateMultipleArmed},
                                   {Tool::Submit, S::SubmitArmed}, {Tool::Remove, S::RemoveArmed},
                                   {Tool::Modify, S::ModifyArmed}};
    const std::vector<Tool> all = {Tool::CreateSingle, Tool::CreateMultiple, Tool::CreateConsecutive, Tool::Modify,
                                   Tool::Remove, Tool::Submit, Tool::Approve};
    for (const Arm& a : arms) {
        SCOPED_TRACE(int(a.tool));
        tools->FirstClick(a.tool);
        ASSERT_EQ(tools->state(), a.state);
        EXPECT_TRUE(host->suspendTimer);
        EXPECT_TRUE(promptShown);
        // Another first click, and a second click of another tool, change nothing.
        for (Tool t : all) tools->FirstClick(t);
        for (Tool t : all)
            if (t != a.tool) tools->SecondClick(t);
        EXPECT_EQ(tools->state(), a.state);
        // The own second click of a multiple-date tool with nothing marked keeps it armed.
        const size_t before = prompter.messages.size();
        if (a.state == S::CreateMultipleArmed || a.state == S::SubmitArmed || a.state == S::RemoveArmed) {
            tools->SecondClick(a.tool);
            EXPECT_EQ(tools->state(), a.state);
            ASSERT_EQ(prompter.messages.size(), before + 1);
        }
        tools->Escape();
        EXPECT_EQ(tools->state(), S::Idle);
        EXPECT_FALSE(host->suspendTimer);
        EXPECT_FALSE(promptShown);
        EXPECT_EQ(gblnModifyMode | gblnSubmitMode | gblnRemoveMode, 0);
        EXPECT_EQ(ran.last(), "activate");
    }
    // Immediate tools and Escape when idle.
    tools->Escape();
    tools->FirstClick(Tool::CreateConsecutive);
    tools->FirstClick(Tool::Approve);
    EXPECT_EQ(tools->state(), S::Idle);
    EXPECT_TRUE(ran.contains("consecutive"));
    EXPECT_TRUE(ran.contains("approval"));
    EXPECT_FALSE(ran.contains("attendance"));  // the consecutive dialog was cancelled
    EXPECT_FALSE(host->suspendTimer);
    EXPECT_FALSE(clickDay(day(2004, 3, 1)));  // idle: the window moves the current day
}

TEST_P(CalendarToolsTest, FirstClicksRefuseWithoutWhatTheToolNeeds) {
    struct Case { const char* what; Tool tool; std::function<void()> setUp; const char* title; };
    const std::vector<Case> cases = {
        {"no employee", Tool::CreateMultiple, [] { glEmployee = 0; }, "ERROR:"},
        {"no approver", Tool::Submit, [] { glUserApprover = 0; }, "OPERATION DENIED:"},
        {"no category", Tool::Remove, [] { glCategory = 0; }, "UNABLE TO PROCEED:"},
        {"nothing to modify", Tool::Modify, [] {}, "UNABLE TO PROCEED:"},
    };
    cal->LoadDates();  // no record: a year total of 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glEmployee = ann;
        glCategory = vacation;
        glUserApprover = bob;
        c.setUp();
        const size_t before = prompter.messages.size();
        tools->FirstClick(c.tool);
        EXPECT_EQ(tools->state(), ToolState::Idle);
        ASSERT_EQ(prompter.messages.size(), before + 1);
        EXPECT_EQ(prompter.messages.back().title, c.title);
        EXPECT_FALSE(host->suspendTimer);
    }
}

// Two workstations: the user had no approver at his login; the other one
// has given him one since. The submit tool asks his row of now and arms.
TEST_P(CalendarToolsTest, AnApproverGivenElsewhereSinceTheLoginLetsTheUserSubmit) {
    glUserApprover = 0;
    onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {bob, ann});
    const size_t before = prompter.messages.size();
    tools->FirstClick(Tool::Submit);
    EXPECT_NE(tools->state(), ToolState::Idle);
    EXPECT_EQ(prompter.messages.size(), before) << "no refusal";
    EXPECT_EQ(glUserApprover, bob);
}

TEST_P(CalendarToolsTest, ClickGuardsAndAMarkedHolidayClearedBackToItsLook) {
    insertRow(db, "Holidays", {{"HolidayDate", day(2004, 1, 1)}, {"HolidayName", "New Year"}, {"CancelledDate", 0}});
    cal->LoadDates();
    tools->FirstClick(Tool::CreateMultiple);
    // Headings, weekday letters, gaps and blank cells do nothing.
    for (QPoint p : {QPoint(3, 0), QPoint(3, 1), QPoint(7, 3), QPoint(0, 2)}) tools->CalendarClick(p.y(), p.x());
    EXPECT_TRUE(std::all_of(glMarkedDates.begin(), glMarkedDates.end(), [](qint32 d) { return d == 0; }));
    // A holiday asks first; No leaves it unmarked, Yes marks it.
    prompter.answerButton(2);
    clickDay(day(2004, 1, 1));
    EXPECT_EQ(glMarkedDates[0], 0);
    prompter.answerButton(1);
    clickDay(day(2004, 1, 1));
    EXPECT_EQ(glMarkedDates[0], day(2004, 1, 1));
    EXPECT_EQ(textOf(day(2004, 1, 1)), " X 1");
    clickDay(day(2004, 1, 2));
    EXPECT_EQ(glMarkedDates[1], day(2004, 1, 2));
    // Unmarking by a second click, and Escape, give the holiday its own look back.
    prompter.answerButton(1);
    clickDay(day(2004, 1, 1));
    EXPECT_EQ(glMarkedDates[0], 0);
    const QPoint jan1 = cellOf(day(2004, 1, 1));
    EXPECT_EQ(textOf(day(2004, 1, 1)), "1");
    EXPECT_EQ(cal->flxCalendar->cellForeColor(jan1.y(), jan1.x()), calendar::kHolidayFore);
    EXPECT_TRUE(cal->flxCalendar->cellFontBold(jan1.y(), jan1.x()));
    EXPECT_EQ(cal->flxCalendar->cellFontSize(jan1.y(), jan1.x()), 7.0);
    tools->Escape();
    EXPECT_EQ(textOf(day(2004, 1, 2)), "2");
    // In the remove tool a day without records is not clickable.
    record(ann, vacation, day(2004, 3, 1), 8);
    cal->LoadDates();
    tools->FirstClick(Tool::Remove);
    clickDay(day(2004, 3, 2));
    EXPECT_EQ(textOf(day(2004, 3, 2)), "2");
    clickDay(day(2004, 3, 1));
    EXPECT_EQ(textOf(day(2004, 3, 1)), " X 1");
}

TEST_P(CalendarToolsTest, SubmitChecksTheRequesterAndForgetsAcceptedConflictsOfAnotherEmployee) {
    // Bob's calendar is shown; the request is Ann's own: her Monday-only
    // schedule asks about a Tuesday, and her records are the conflicts.
    db.Execute("UPDATE Employees SET HoursWorkedMonday = 8 WHERE RecordID = ?", {ann});
    glEmployee = bob;
    gblnShownHasSchedule = 0;
    record(ann, sick, day(2004, 3, 1), 8);  // a Monday
    cal->LoadDates();
    tools->FirstClick(Tool::Submit);
    prompter.answerButton(1);  // yes to the other records
    clickDay(day(2004, 3, 1));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.back().text.contains("Sick"));
    EXPECT_TRUE(tools->mblnIgnoreConflictingRecords);
    prompter.answerButton(2);  // no to working on a Tuesday
    clickDay(day(2004, 3, 2));
    EXPECT_TRUE(prompter.messages.back().text.contains("Ann Smith doesn't work on Tuesdays!"));
    EXPECT_EQ(glMarkedDates[size_t(day(2004, 3, 2) - glFiscalYearStartDate)], 0);
    tools->Escape();
    // Another employee's day: the earlier answer does not carry over.
    glEmployee = cid;
    tools->FirstClick(Tool::CreateMultiple);
    record(cid, vacation, day(2004, 3, 8), 8);
    prompter.answerButton(1);
    clickDay(day(2004, 3, 8));
    EXPECT_EQ(tools->mlIgnoreConflictsEmployee, cid);
    tools->SecondClick(Tool::CreateMultiple);
    EXPECT_EQ(glSelectedDates[0], day(2004, 3, 8));
    EXPECT_EQ(glSelectedDates[1], 0);
    EXPECT_TRUE(ran.contains("attendance"));
    EXPECT_EQ(tools->state(), ToolState::Idle);
}

// The shown employee's schedule could not be read (another workstation
// held the database as the calendar turned to her): a day she does not
// work still asks before a record is made on it, never taken as a day of a
// schedule-less employee.
TEST_P(CalendarToolsTest, ADayOffOfAnEmployeeWhoseScheduleWasNotReadStillAsks) {
    db.Execute("UPDATE Employees SET HoursWorkedMonday = 8 WHERE RecordID = ?", {ann});
    cal->LoadDates();
    for (const Tool tool : {Tool::CreateSingle, Tool::CreateMultiple}) {
        SCOPED_TRACE(int(tool));
        auto ws = dao::DBEngine::CreateWorkspace();
        {
            HeldBetweenReads hold(openMain(ws), engine() == Engine::Server);
            hold.now(QStringLiteral("Employees"));
            const auto turnToHer = [this] {
                host->ConnectToDatabase();
                mainwin::LoadShownEmployee(host->datAbsence.database(), ann);
            };
            EXPECT_THROW(turnToHer(), dao::DaoError);
        }
        DisconnectPassingOver(*host);
        ws.Close();
        ran.clear();
        prompter.messages.clear();
        tools->FirstClick(tool);
        prompter.answerButton(2);  // no to working on a Tuesday
        clickDay(day(2004, 3, 2));
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_TRUE(prompter.messages.back().text.contains("Ann Smith doesn't work on Tuesdays!"))
            << prompter.messages.back().text.toStdString();
        EXPECT_FALSE(ran.contains("attendance"));
        EXPECT_EQ(glMarkedDates[size_t(day(2004, 3, 2) - glFiscalYearStartDate)], 0);
        tools->Escape();
    }
}

TEST(ConsecutiveDaysTest, LeapYearWeekdaysHolidaysAndDaysOff) {
    const qint32 start = dayNumber(QDate(2004, 1, 1));
    std::array<qint32, 367> holidays{};
    holidays[0] = start;                    // 1 January, a Thursday
    holidays[359] = start + 359;            // 25 December, a Saturday
    std::array<float, 8> hours{0, 8, 8, 8, 8, 8, 0, 0};
    ConsecutiveRun run{start, start + 365, {true, true, true, true, true, true, true}, false, false};
    std::vector<qint32> days = ConsecutiveDates(run, start, holidays, hours, true);
    ASSERT_EQ(days.size(), 366u);
    EXPECT_TRUE(std::is_sorted(days.begin(), days.end()));
    run.ignoreHolidays = true;
    EXPECT_EQ(ConsecutiveDates(run, start, holidays, hours, true).size(), 364u);
    run.ignoreDaysOff = true;  // weekends have no hours
    days = ConsecutiveDates(run, start, holidays, hours, true);
    EXPECT_EQ(days.size(), 261u);  // 262 weekdays in 2004 less New Year's Day
    for (qint32 d : days) EXPECT_LE(dateFromDayNumber(d).dayOfWeek(), 5);
    // Without a schedule the days-off box has no bearing.
    EXPECT_EQ(ConsecutiveDates(run, start, holidays, hours, false).size(), 364u);
    // A Monday to the next Sunday with Monday to Friday ticked.
    const qint32 monday = dayNumber(QDate(2004, 3, 1));
    ConsecutiveRun week{monday, monday + 6, {false, true, true, true, true, true, false}, true, true};
    days = ConsecutiveDates(week, start, holidays, hours, true);
    EXPECT_EQ(days, (std::vector<qint32>{monday, monday + 1, monday + 2, monday + 3, monday + 4}));
}

TEST_P(CalendarToolsTest, TheConsecutiveDialogFillsEverySlotOfALeapYear) {
    gblnShownHasSchedule = -1;
    gsngShownHoursWorked = {0, 8, 8, 8, 8, 8, 0, 0};
    frmSelectDates dlg;
    dlg.Load();
    EXPECT_EQ(dlg.cboFrom->currentData().toInt(), day(2004, 3, 3));  // today
    for (int d = 0; d < 7; ++d) EXPECT_EQ(dlg.chkWeekday[size_t(d)]->isChecked(), d >= 1 && d <= 5);
    dlg.cboFrom_Click(0);
    dlg.cboTo_Click(dlg.cboTo->count() - 1);
    for (QCheckBox* box : dlg.chkWeekday) box->setChecked(true);
    dlg.chkIgnoreDaysOff->setChecked(false);
    prompter.answerButton(1);
    dlg.chkIgnoreDaysOff_Click();
    EXPECT_FALSE(dlg.chkIgnoreDaysOff->isChecked());
    dlg.chkIgnoreHolidays->setChecked(false);
    prompter.answerButton(2);  // No: ticked again
    dlg.chkIgnoreHolidays_Click();
    EXPECT_TRUE(dlg.chkIgnoreHolidays->isChecked());
    dlg.cmdOK_Click();
    EXPECT_EQ(glSelectedDates[0], day(2004, 1, 1));
    EXPECT_EQ(glSelectedDates[365], day(2004, 12, 31));
    EXPECT_EQ(glSelectedDates[366], 0);
}

TEST_P(CalendarToolsTest, RemovalCancelsInOneGoAndLeavesRowsChangedElsewhere) {
    const qint64 a = record(ann, vacation, day(2004, 3, 1), 8);
    const qint64 b = record(ann, vacation, day(2004, 3, 2), 8);
    const qint64 c1 = record(ann, vacation, day(2004, 3, 3), 4);
    const qint64 c2 = record(ann, vacation, day(2004, 3, 3), 4);
    cal->LoadDates();
    tools->FirstClick(Tool::Remove);
    clickDay(day(2004, 3, 1));
    clickDay(day(2004, 3, 2));
    pick = qint32(c2);
    clickDay(day(2004, 3, 3));
    EXPECT_TRUE(ran.contains("pick 2"));
    // Another workstation cancels one of them meanwhile.
    onMain("UPDATE Attendance SET CancelledDate = ?, CancelledBy = 'OTHER' WHERE RecordID = ?", {day(2004, 3, 2), b});
    prompter.answerButton(1);  // confirm
    tools->SecondClick(Tool::Remove);
    EXPECT_EQ(onMain("SELECT CancelledBy FROM Attendance WHERE RecordID = ?", {a}).toString(), "ANN");
    EXPECT_EQ(onMain("SELECT CancelledDate FROM Attendance WHERE RecordID = ?", {a}).toInt(), day(2004, 3, 3));
    EXPECT_EQ(onMain("SELECT CancelledBy FROM Attendance WHERE RecordID = ?", {b}).toString(), "OTHER");
    EXPECT_EQ(onMain("SELECT CancelledDate FROM Attendance WHERE RecordID = ?", {c1}).toInt(), 0);
    EXPECT_EQ(onMain("SELECT CancelledBy FROM Attendance WHERE RecordID = ?", {c2}).toString(), "ANN");
    EXPECT_TRUE(prompter.messages.back().text.contains("another workstation"));
    EXPECT_TRUE(ran.contains("rebuild"));
    EXPECT_EQ(tools->state(), ToolState::Idle);
}

// A record changed at another workstation after it was marked is not the
// one the user chose to remove: it is left as the other workstation saved
// it, whatever column changed.
TEST_P(CalendarToolsTest, RemovalLeavesARecordModifiedElsewhereSinceItWasMarked) {
    struct Change {
        const char* what;
        const char* sql;
    };
    const std::vector<Change> changes = {
        {"hours", "UPDATE Attendance SET Duration = 2, TotalDuration = 2, ModifiedBy = 'OTHER' WHERE RecordID = ?"},
        {"category", "UPDATE Attendance SET CategoryID = ? WHERE RecordID = ?"},
        {"comment only", "UPDATE Attendance SET Comment = 'Medical note received' WHERE RecordID = ?"},
    };
    qint32 date = day(2004, 4, 5);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        ran.clear();
        const qint64 kept = record(ann, vacation, date, 8);
        const qint64 gone = record(ann, vacation, date + 1, 8);
        cal->LoadDates();
        tools->FirstClick(Tool::Remove);
        clickDay(date);
        clickDay(date + 1);
        onMain(c.sql, QString(c.sql).count('?') == 2 ? QVariantList{sick, kept} : QVariantList{kept});
        prompter.answerButton(1);  // confirm
        tools->SecondClick(Tool::Remove);
        EXPECT_EQ(onMain("SELECT CancelledDate FROM Attendance WHERE RecordID = ?", {kept}).toInt(), 0);
        EXPECT_EQ(onMain("SELECT CancelledBy FROM Attendance WHERE RecordID = ?", {gone}).toString(), "ANN");
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_TRUE(prompter.messages.back().text.contains("changed at another workstation meanwhile"));
        EXPECT_TRUE(prompter.messages.back().text.endsWith(": 1"));
        EXPECT_EQ(tools->state(), ToolState::Idle);
        date += 7;
    }
}

TEST_P(CalendarToolsTest, RemovalIsRefusedForAnotherUnitsEmployeeWithoutRights) {
    record(cid, vacation, day(2004, 3, 1), 8);
    for (const auto& r : Rights()) *r.value = 0;
    giGroupLevelRead = giGroupLevelModify = 1;  // Ann's own group only
    glEmployee = cid;
    glDepartment = qint32(otherDept);
    glGroup = 0;
    cal->LoadDates();
    tools->FirstClick(Tool::Remove);
    ASSERT_EQ(tools->state(), ToolState::RemoveArmed);
    clickDay(day(2004, 3, 1));
    EXPECT_EQ(prompter.messages.back().title, "OPERATION DENIED!");
    EXPECT_EQ(tools->mlRecordsToCancel[size_t(day(2004, 3, 1) - glFiscalYearStartDate)], 0);
    EXPECT_EQ(textOf(day(2004, 3, 1)), "1");
}

// Withdrawn requests reach each main approver once, at a real SMTP sink.
class WithdrawalMailTest : public WithRelaySink<CalendarToolsTest> {
protected:
    qint64 request(qint32 date, qint32 approver) {
        const qint64 id = record(ann, vacation, date, 8, 1);
        db.Execute("UPDATE Attendance SET SubmittedBy = ?, SubmittedTo_First = ?, SubmittedTo_Second = ? WHERE RecordID = ?",
                   {ann, approver, cid, id});
        return id;
    }
};

TEST_P(WithdrawalMailTest, OneMailPerMainApproverOfTheWithdrawnRequests) {
    db.Execute("UPDATE Employees SET EMailAddress = ? WHERE RecordID = ?", {"bob@tallyra.test", bob});
    db.Execute("UPDATE Employees SET EMailAddress = ? WHERE RecordID = ?", {"cid@tallyra.test", cid});
    const qint32 dora = employee("Adams", "Dora", dept, group, 8);
    db.Execute("UPDATE Employees SET EMailAddress = ? WHERE RecordID = ?", {"dora@tallyra.test", dora});
    request(day(2004, 3, 4), bob);
    request(day(2004, 3, 5), dora);
    request(day(2004, 3, 6), bob);
    gsUserFullName = "Ann Smith";
    gblnShowApproved = 0;
    cal->LoadDates();
    tools->FirstClick(Tool::Remove);
    for (int d : {4, 5, 6}) clickDay(day(2004, 3, d));
    prompter.answerButton(1);
    tools->SecondClick(Tool::Remove);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE Submitted = 0 AND CancelledBy = 'ANN'").toInt(), 3);
    const QList<ReceivedMail> mails = sink->received();
    ASSERT_EQ(mails.size(), 2);
    QMap<QString, ReceivedMail> byAddress;
    for (const ReceivedMail& m : mails) byAddress[m.recipients.join(",")] = m;
    ASSERT_TRUE(byAddress.contains("bob@tallyra.test"));
    ASSERT_TRUE(byAddress.contains("dora@tallyra.test"));
    const ReceivedMail& toBob = byAddress["bob@tallyra.test"];
    EXPECT_EQ(toBob.subject, "TALLYRA  -  Cancellation of a request for leave");
    EXPECT_TRUE(toBob.body.startsWith("Ann Smith has just cancelled"));
    // The dates as "ddd dd-mm-yyyy", the day's name from the regional settings.
    EXPECT_TRUE(toBob.body.contains("Record date(s):\n\nThu 04-03-2004\nSat 06-03-2004")) << toBob.body.toStdString();
    EXPECT_FALSE(toBob.body.contains("05-03-2004"));
    EXPECT_TRUE(byAddress["dora@tallyra.test"].body.contains("\n\nFri 05-03-2004")) << byAddress["dora@tallyra.test"].body.toStdString();
}

TEST_P(WithdrawalMailTest, OnlyTheUserHimselfWithdrawsAndOnlyLiveRequestsOfHis) {
    const qint64 approved = request(day(2004, 3, 4), bob);
    const qint64 seen = request(day(2004, 3, 5), bob);
    gblnShowApproved = 0;
    cal->LoadDates();
    tools->FirstClick(Tool::Remove);
    clickDay(day(2004, 3, 4));
    clickDay(day(2004, 3, 5));
    // Approved at another workstation after it was marked; the other one
    // only seen by its approver there, which changes nothing of it.
    onMain("UPDATE Attendance SET Submitted = 0, ApprovedBy = 'BOB' WHERE RecordID = ?", {approved});
    onMain("UPDATE Attendance SET RequestStatus = 1 WHERE RecordID = ?", {seen});
    prompter.answerButton(1);
    tools->SecondClick(Tool::Remove);
    EXPECT_EQ(onMain("SELECT CancelledDate FROM Attendance WHERE RecordID = ?", {approved}).toInt(), 0);
    EXPECT_EQ(onMain("SELECT CancelledBy FROM Attendance WHERE RecordID = ?", {seen}).toString(), "ANN");
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE CancelledBy = 'ANN'").toInt(), 1);
    // Bob's calendar in the pending view: Ann may not withdraw his requests.
    glEmployee = bob;
    record(bob, vacation, day(2004, 3, 8), 8, 1);
    cal->LoadDates();
    tools->FirstClick(Tool::Remove);
    clickDay(day(2004, 3, 8));
    EXPECT_EQ(prompter.messages.back().title, "ERROR!");
    tools->Escape();
}

// Another workstation begins to hold the database once the withdrawal is
// written, as the calendar is drawn again: the withdrawal still reaches
// its approver, whose address was read with the rows it withdrew.
TEST_P(WithdrawalMailTest, TheApproverIsMailedWhenTheDatabaseIsHeldOnceTheWithdrawalIsWritten) {
    db.Execute("UPDATE Employees SET EMailAddress = ? WHERE RecordID = ?", {"bob@tallyra.test", bob});
    for (int d : {4, 5}) request(day(2004, 3, d), bob);
    gsUserFullName = "Ann Smith";
    gblnShowApproved = 0;
    cal->LoadDates();
    tools->FirstClick(Tool::Remove);
    for (int d : {4, 5}) clickDay(day(2004, 3, d));
    prompter.answerButton(1);
    auto ws = dao::DBEngine::CreateWorkspace();
    {
        HeldBetweenReads hold(openMain(ws), engine() == Engine::Server);
        hold.at(QStringLiteral("Holidays"), QStringLiteral("Employees"));  // the redraw that follows the write
        tools->SecondClick(Tool::Remove);
        EXPECT_TRUE(hold.holding());
    }
    ws.Close();
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE CancelledBy = 'ANN'").toInt(), 2);
    const QList<ReceivedMail> mails = sink->received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients.join(","), "bob@tallyra.test");
    EXPECT_TRUE(mails[0].body.contains(CancelledDateText(day(2004, 3, 4)) + "\n" + CancelledDateText(day(2004, 3, 5))))
        << mails[0].body.toStdString();
    EXPECT_EQ(tools->state(), ToolState::Idle);
}

// The answer to the withdrawal's COMMIT is lost (a relay on 127.0.0.1):
// the rows are read back and, cancelled, the calendar is redrawn and the
// approver mailed as after any removal; never "no record was cancelled"
// for rows that were, nor "try again".
TEST_P(WithdrawalMailTest, AWithdrawalWhoseAnswerWasLostIsReadBackAndMailed) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    db.Execute("UPDATE Employees SET EMailAddress = ? WHERE RecordID = ?", {"bob@tallyra.test", bob});
    struct Case {
        const char* name;
        CommitRelay::Cut cut;
        bool away;
        const char* title;
        const char* text;
        int cancelled;
    };
    const Case cases[] = {
        {"answer lost", CommitRelay::Cut::AfterCommit, false, "OPERATION COMPLETED:",
         "the database shows that the change was saved", 2},
        {"commit lost", CommitRelay::Cut::BeforeCommit, false, "AN ERROR HAS OCCURRED:",
         "No record was cancelled:", 0},
        {"answer lost, server away", CommitRelay::Cut::AfterCommit, true, "AN ERROR HAS OCCURRED:",
         "the change may have been saved. Look at the data before making the change again.", 2},
    };
    gblnShowApproved = 0;
    int mailed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("DELETE FROM Attendance");
        for (int d : {4, 5}) request(day(2004, 3, d), bob);
        cal->LoadDates();
        ran.clear();
        tools->FirstClick(Tool::Remove);
        for (int d : {4, 5}) clickDay(day(2004, 3, d));
        prompter.answerButton(1);
        if (c.cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer(c.away);
        else relay.dropNextCommit(c.away);
        tools->SecondClick(Tool::Remove);
        relay.refuseNewConnections(false);
        const QString told = prompter.messages.back().text;
        EXPECT_EQ(prompter.messages.back().title, c.title);
        EXPECT_TRUE(told.contains(c.text)) << told.toStdString();
        EXPECT_FALSE(told.contains("try again")) << told.toStdString();
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE CancelledBy = 'ANN'").toInt(), c.cancelled);
        const bool readBackCancelled = c.cancelled > 0 && !c.away;
        EXPECT_EQ(ran.contains("rebuild"), readBackCancelled);
        const QList<ReceivedMail> mails = sink->received();
        EXPECT_EQ(mails.size(), mailed + (readBackCancelled ? 1 : 0));
        if (readBackCancelled && mails.size() > mailed) {
            EXPECT_TRUE(mails.back().body.contains(CancelledDateText(day(2004, 3, 4)) + "\n" +
                                                   CancelledDateText(day(2004, 3, 5))));
        }
        mailed = int(mails.size());
        EXPECT_EQ(tools->state(), ToolState::Idle);
    }
    EXPECT_EQ(relay.cuts(), 3);
}

// Not known after the lost answer (the server away a moment): the
// withdrawal is kept and read back at the next tool's first click, or, when
// that still could not tell, before the next removal writes, or as the
// program quits. Found saved, the approver is mailed once and the calendar
// redrawn as after any removal (records marked since are not removed; no
// redraw at the quit); found not saved, that is told and the requests can
// be withdrawn again, with one mail.
TEST_P(WithdrawalMailTest, AWithdrawalNotKnownIsReadBackLaterAndItsApproverMailedOnce) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    db.Execute("UPDATE Employees SET EMailAddress = ? WHERE RecordID = ?", {"bob@tallyra.test", bob});
    gsUserFullName = "Ann Smith";
    gblnShowApproved = 0;
    enum class ReadBackAt { FirstClick, BeforeRemoval, Quit };
    using enum ReadBackAt;
    const struct {
        const char* name;
        CommitRelay::Cut cut;
        ReadBackAt when;
        const char* title;
        const char* text;
    } laterCases[] = {
        {"saved, read back at the next first click", CommitRelay::Cut::AfterCommit, FirstClick,
         "OPERATION COMPLETED:", "the database shows that the change was saved"},
        {"saved, read back before the next removal", CommitRelay::Cut::AfterCommit, BeforeRemoval,
         "OPERATION COMPLETED:", "What was changed in the window since was not written"},
        {"saved, read back as the program quits", CommitRelay::Cut::AfterCommit, Quit, "OPERATION COMPLETED:",
         "the database shows that the change was saved"},
        {"not saved, read back at the next first click", CommitRelay::Cut::BeforeCommit, FirstClick,
         "AN ERROR HAS OCCURRED:", "the database shows that the change was not saved"},
    };
    int mailed = 0;
    for (const auto& c : laterCases) {
        SCOPED_TRACE(c.name);
        onMain("DELETE FROM Attendance");
        for (int d : {4, 5}) request(day(2004, 3, d), bob);
        const qint64 sixth = request(day(2004, 3, 6), bob);
        cal->LoadDates();
        tools->FirstClick(Tool::Remove);
        for (int d : {4, 5}) clickDay(day(2004, 3, d));
        prompter.answerButton(1);
        if (c.cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer(true);
        else relay.dropNextCommit(true);
        tools->SecondClick(Tool::Remove);
        EXPECT_TRUE(prompter.messages.back().text.contains("the change may have been saved"));
        EXPECT_EQ(tools->state(), ToolState::Idle);
        EXPECT_EQ(int(sink->received().size()), mailed) << "not mailed while not known";
        const bool saved = c.cut == CommitRelay::Cut::AfterCommit;
        prompter.messages.clear();
        ran.clear();
        // Another person logs in at the year move before it is read back:
        // the mail still names who withdrew.
        gsUserFullName = "Bob Other";
        if (c.when == BeforeRemoval) {
            tools->FirstClick(Tool::Remove);
            EXPECT_TRUE(prompter.messages.empty()) << "still not known: nothing more to tell yet";
            relay.refuseNewConnections(false);
            clickDay(day(2004, 3, 6));
            prompter.answerButton(1);
            tools->SecondClick(Tool::Remove);
        } else {
            relay.refuseNewConnections(false);
            if (c.when == Quit) tools->SettleKeptRemoval(false);
            else tools->FirstClick(Tool::Remove);
        }
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.front().title, c.title);
        EXPECT_TRUE(prompter.messages.front().text.contains(c.text)) << prompter.messages.front().text.toStdString();
        EXPECT_EQ(ran.contains("rebuild"), saved && c.when != Quit);
        EXPECT_EQ(int(sink->received().size()), mailed + (saved ? 1 : 0));
        if (saved && int(sink->received().size()) > mailed) {
            EXPECT_TRUE(sink->received().back().body.contains(CancelledDateText(day(2004, 3, 4)) + "\n" +
                                                             CancelledDateText(day(2004, 3, 5))));
            EXPECT_TRUE(sink->received().back().body.startsWith("Ann Smith has just cancelled"))
                << sink->received().back().body.toStdString();
        }
        gsUserFullName = "Ann Smith";
        mailed = int(sink->received().size());
        EXPECT_EQ(onMain("SELECT CancelledDate FROM Attendance WHERE RecordID = ?", {sixth}).toInt(), 0);
        if (!saved) {
            // Withdrawn again, now that it is known not to be: once, with its mail.
            ASSERT_EQ(tools->state(), ToolState::RemoveArmed);
            for (int d : {4, 5}) clickDay(day(2004, 3, d));
            prompter.answerButton(1);
            tools->SecondClick(Tool::Remove);
            EXPECT_EQ(int(sink->received().size()), mailed + 1);
            mailed = int(sink->received().size());
        }
        if (tools->state() != ToolState::Idle) tools->Escape();
        EXPECT_EQ(tools->state(), ToolState::Idle);
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE CancelledBy = 'ANN'").toInt(), 2);
        // Nothing is kept any more: the next tool run tells nothing.
        prompter.messages.clear();
        tools->FirstClick(Tool::Remove);
        EXPECT_TRUE(prompter.messages.empty());
        tools->Escape();
    }
    EXPECT_EQ(relay.cuts(), 4);
}

TALLYRA_ON_BOTH_ENGINES(CalendarToolsTest);
TALLYRA_ON_BOTH_ENGINES(WithdrawalMailTest);

}  // namespace

namespace {

TEST(frmSelectAttendanceRecordTest, OkHandsBackTheLineClickedLastAndCancelHandsBackNothing) {
    const std::vector<DayRecord> records = {{11, "Duration: 01:00", {}}, {12, "From: 08:00  To: 09:00  Duration: 01:00", {}}, {13, "x", {}}};
    frmSelectAttendanceRecord dlg(records);
    EXPECT_EQ(dlg.lstRecords->count(), 3);
    EXPECT_FALSE(dlg.cmdSelect->isEnabled());
    dlg.lstRecords->setCurrentRow(2);
    dlg.lstRecords_Click();
    dlg.lstRecords->setCurrentRow(1);
    dlg.lstRecords_Click();
    EXPECT_TRUE(dlg.cmdSelect->isEnabled());
    dlg.cmdSelect_Click();
    EXPECT_EQ(dlg.mlSelectedRecord, 12);
    frmSelectAttendanceRecord other(records);
    other.cmdCancel_Click();
    EXPECT_EQ(other.mlSelectedRecord, 0);
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

}  // namespace

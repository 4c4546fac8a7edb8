// The calendar tools through the real main window where runs meet: an
// answer given in one run, the record picker's way out, a failed read while
// a day is marked, whom the attendance dialog offers, and a request whose
// approver left meanwhile.
#include "main/MainWindowFixture.h"

#include "attendance/CalendarTools.h"
#include "attendance/WhoList.h"
#include "attendance/frmAttendance.h"
#include "attendance/frmSelectAttendanceRecord.h"
#include "main/CalendarCommands.h"
#include "main/MainCalendar.h"
#include "support/MailFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QDialog>
#include <QTest>
#include <array>

using namespace modCommon;
using attendance::Tool;
using attendance::ToolState;

namespace {

class CalendarToolFaultsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        year = addYear("2004", 38000, 38350);
        user = addEmployee(year, "BOSS", {"SelfLevelRead", "SelfLevelCreate", "SelfLevelModify"});
        category = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, Active, IsPublic) "
                          "VALUES (?, 'Training', 'Formation', 1, 1)",
                          {year})
                       .toInt();
        logIn(user, "BOSS");
        giFiscalYear = year;
        glFiscalYearStartDate = 38000;
        glFiscalYearEndDate = 38350;
    }
    // The main window with its calendar drawn, and the cell of `day`.
    frmMain& drawn(qint32 day = kDay) {
        frmMain& m = window();
        m.timAbsence_Timer();
        const auto& dates = *m.calendar->flxStoreDates;
        for (int r = 2; r < dates.rows(); ++r)
            for (int c = 0; c < dates.cols(); ++c)
                if (dates.textMatrix(r, c).toInt() == day) cell = {r, c};
        prompter.messages.clear();  // the first tick's guidance
        return m;
    }
    qint32 record(double hours, qint32 employee = 0, qint32 day = kDay) {
        return onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Duration, "
                      "TotalDuration, TimeMultiplicator, EnteredBy) VALUES (?, ?, ?, ?, ?, ?, 1, 'BOSS')",
                      {year, employee ? employee : user, category, day, hours, hours})
            .toInt();
    }
    // Mail goes through the relay to `sink`; the user approves, with an address.
    void mailThrough(SmtpSink& sink) {
        ASSERT_TRUE(sink.start());
        writeSettings(RelaySettings(sink));
        gblnUseMailComponent = -1;
        onMain("UPDATE Employees SET IsAuthorizedToApprove = 1, EMailAddress = 'boss@tallyra.test' "
               "WHERE RecordID = ?",
               {user});
    }
    void clickDay(frmMain& m) { emit m.calendar->flxCalendar->cellClicked(cell.first, cell.second); }
    // Answers the next attendance dialog, noting whether it was told to let
    // the day's other records pass.
    void answerAttendance(std::vector<int>& ignoring) {
        prompter.answerModal([&ignoring](QDialog&) {
            ignoring.push_back(frmAttendance::members().mblnIgnoreConflictingRecords);
            return int(QDialog::Rejected);
        });
    }
    static constexpr qint32 kDay = 38015;
    qint16 year = 0;
    qint32 user = 0, category = 0;
    std::pair<int, int> cell{-1, -1};
};

// A Yes to the other records of a day lets that run's dialog pass them; the
// next run, here the consecutive days, asks its dialog to warn again.
TEST_P(CalendarToolFaultsTest, AYesToOtherRecordsHoldsForItsOwnRunOnly) {
    record(7.5);
    frmMain& m = drawn();
    ASSERT_GE(cell.first, 0);
    std::vector<int> ignoring;

    mainwin::ToolClicked(m, int(Tool::CreateSingle));
    prompter.answerButton(1);  // Yes: proceed anyway
    answerAttendance(ignoring);
    clickDay(m);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "WARNING:");

    prompter.answerModal([](QDialog&) {
        glSelectedDates[0] = kDay;
        glSelectedDates[1] = 0;
        return int(QDialog::Accepted);
    });
    answerAttendance(ignoring);
    mainwin::ToolClicked(m, int(Tool::CreateConsecutive));
    EXPECT_EQ(ignoring, (std::vector<int>{-1, 0}));
    EXPECT_EQ(m.tools->mblnIgnoreConflictingRecords, false);
    EXPECT_EQ(m.tools->state(), ToolState::Idle);
}

// Escape in the record picker does nothing; a picker left any way but OK
// chooses nothing, so the Remove tool cancels no record.
TEST_P(CalendarToolFaultsTest, LeavingTheRecordPickerWithoutOkChoosesNoRecord) {
    const qint32 first = record(2), second = record(3);
    frmMain& m = drawn();
    glCategory = category;  // the filter the user chose
    mainwin::ToolClicked(m, int(Tool::Remove));
    ASSERT_EQ(m.tools->state(), ToolState::RemoveArmed);
    bool openAfterEscape = false;
    prompter.answerModal([&](QDialog& d) {
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        openAfterEscape = d.isVisible();
        d.hide();
        return int(QDialog::Rejected);  // closed without OK
    });
    clickDay(m);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(prompter.modalForms, std::vector<QString>{"frmSelectAttendanceRecord"});
    EXPECT_EQ(m.tools->mlRecordsToCancel[size_t(kDay - 38000)], 0);
    EXPECT_EQ(m.tools->state(), ToolState::Idle);
    for (qint32 id : {first, second})
        EXPECT_EQ(onMain("SELECT CancelledDate FROM Attendance WHERE RecordID = ?", {id}).toInt(), 0);
}

// The read of the day's other records fails: nothing is asked, the day is
// taken and the program goes on.
TEST_P(CalendarToolFaultsTest, AFailedOtherRecordsReadTakesTheDayWithoutAQuestion) {
    record(7.5);
    frmMain& m = drawn();
    structureOnMain("ALTER TABLE Categories RENAME TO CategoriesGone");
    std::vector<int> ignoring;
    mainwin::ToolClicked(m, int(Tool::CreateSingle));
    answerAttendance(ignoring);
    EXPECT_NO_THROW(clickDay(m));
    for (const auto& message : prompter.messages) EXPECT_NE(message.title, "WARNING:") << "no question was asked";
    EXPECT_EQ(m.tools->state(), ToolState::Idle) << "the day was taken and its dialog run";
}

// Below the global level the dialog offers the employees whose approver the
// user is, and their records may be written.
TEST_P(CalendarToolFaultsTest, TheWhoListOffersTheEmployeesTheUserApproves) {
    const qint32 lead = addEmployee(year, "LEAD", {"GroupLevelCreate", "GroupLevelRead"}, 1, 2, 3);
    const qint32 mate = addEmployee(year, "MATE", {}, 1, 2, 3);
    const qint32 approvee = addEmployee(year, "FAR", {}, 1, 5, 6);
    const qint32 stranger = addEmployee(year, "NEAR", {}, 1, 5, 6);
    onMain("UPDATE Employees SET AttendanceApprovedBy_Backup = ? WHERE RecordID = ?", {lead, approvee});
    logIn(lead, "LEAD");
    connectProgram();
    std::vector<qint32> offered;
    for (const auto& e : attendance::WhoListFor(gdbDatabase, attendance::DialogMode::Create, true))
        offered.push_back(e.id);
    EXPECT_EQ(offered, (std::vector<qint32>{approvee, mate}));
    EXPECT_TRUE(attendance::MayWriteFor(gdbDatabase, approvee, attendance::DialogMode::Create));
    EXPECT_FALSE(attendance::MayWriteFor(gdbDatabase, stranger, attendance::DialogMode::Create));
    gwsWorkspace.Close();
}

// A user who may modify an employee's records but create records for
// himself alone modifies that employee's record: the Who? list holds the
// user only, and the dialog still loads the record's employee, whose
// schedule for that Tuesday sets the whole-day and half-day boxes.
TEST_P(CalendarToolFaultsTest, AModifiedRecordsEmployeeIsLoadedWhateverTheWhoListHolds) {
    const qint32 lead = addEmployee(year, "LEAD", {"GroupLevelRead", "GroupLevelModify", "SelfLevelCreate"}, 1, 2, 3);
    const qint32 ann = addEmployee(year, "ANN", {}, 1, 2, 3);
    constexpr qint32 kTuesday = 38013;
    record(4, ann, kTuesday);
    logIn(lead, "LEAD");
    glEmployee = ann;
    frmMain& m = drawn(kTuesday);
    ASSERT_GE(cell.first, 0);
    glCategory = category;
    struct Case {
        const char* schedule;
        bool first, second, whole;
    };
    const Case cases[] = {
        {"TUESDAY_FirstHalfStart = 8, TUESDAY_FirstHalfEnd = 12, TUESDAY_SecondHalfStart = 13, "
         "TUESDAY_SecondHalfEnd = 17, HoursWorkedTuesday = 8",
         true, true, true},
        {"TUESDAY_SecondHalfStart = 0, TUESDAY_SecondHalfEnd = 0, HoursWorkedTuesday = 4", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schedule);
        onMain(QStringLiteral("UPDATE Employees SET %1 WHERE RecordID = ?").arg(QLatin1String(c.schedule)), {ann});
        std::vector<qint32> offered;
        std::array<bool, 3> boxes{};
        prompter.answerModal([&](QDialog& d) {
            auto& dialog = dynamic_cast<frmAttendance&>(d);
            for (int i = 0; i < dialog.lstWho->count(); ++i)
                offered.push_back(dialog.lstWho->item(i)->data(Qt::UserRole).toInt());
            boxes = {dialog.chkFirstHalf->isEnabled(), dialog.chkSecondHalf->isEnabled(),
                     dialog.chkWholeDay->isEnabled()};
            return int(QDialog::Rejected);
        });
        mainwin::ToolClicked(m, int(Tool::Modify));
        ASSERT_EQ(m.tools->state(), ToolState::ModifyArmed);
        clickDay(m);
        ASSERT_EQ(prompter.modalForms.back(), "frmAttendance");
        EXPECT_EQ(offered, std::vector<qint32>{lead});
        EXPECT_EQ(boxes, (std::array<bool, 3>{c.first, c.second, c.whole}));
        EXPECT_EQ(m.tools->state(), ToolState::Idle);
    }
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
}

// The tool under the pointer shows enlarged; a click on the enlarged
// picture is the tool's click; a move over the background closes it.
TEST_P(CalendarToolFaultsTest, TheHoveredToolShowsEnlargedAndItsClickArmsTheTool) {
    frmMain& m = drawn();
    m.show();
    ASSERT_TRUE(m.imgCreateSingle->isVisible());
    QTest::mouseMove(m.imgCreateSingle, m.imgCreateSingle->rect().center());
    EXPECT_EQ(m.msHoveredTool, "imgCreateSingle");
    ASSERT_TRUE(m.imgZoom->isVisible());
    EXPECT_GT(m.imgZoom->width(), m.imgCreateSingle->width());
    EXPECT_EQ(m.imgZoom->toolTip(), m.imgCreateSingle->toolTip());
    QTest::mouseClick(m.imgZoom, Qt::LeftButton);
    EXPECT_EQ(m.tools->state(), ToolState::CreateSingleArmed);
    EXPECT_FALSE(m.imgZoom->isVisible());
    QTest::keyClick(&m, Qt::Key_Escape);

    QTest::mouseMove(m.imgModify, m.imgModify->rect().center());
    ASSERT_TRUE(m.imgZoom->isVisible());
    m.fraShowRecords->show();
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m.centralWidget(), &move);
    EXPECT_TRUE(m.msHoveredTool.isEmpty());
    EXPECT_FALSE(m.imgZoom->isVisible());
    EXPECT_FALSE(m.fraShowRecords->isVisible());
}

// Two workstations: while a requester fills in his request, an administrator
// deactivates his main approver. The submission refuses it naming him,
// writes no record and mails no one, and the dialog keeps what was entered.
TEST_P(CalendarToolFaultsTest, ARequestToAnApproverDeactivatedElsewhereIsRefusedByName) {
    SmtpSink sink(path(QStringLiteral("sink")));
    ASSERT_NO_FATAL_FAILURE(mailThrough(sink));
    const qint32 ann = addEmployee(year, "ANN", {"SelfLevelRead"});
    onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ?, EMailAddress = 'ann@tallyra.test' WHERE RecordID = ?",
           {user, ann});
    logIn(ann, "ANN");
    frmMain& m = drawn();
    ASSERT_GE(cell.first, 0);
    mainwin::ToolClicked(m, int(Tool::Submit));
    ASSERT_EQ(m.tools->state(), ToolState::SubmitArmed);
    clickDay(m);

    bool saved = true, closed = true;
    QString category, hours;
    prompter.answerModal([&](QDialog& d) {
        auto& dialog = dynamic_cast<frmAttendance&>(d);
        const int training = dialog.cboCategories->findText("Training");
        EXPECT_GT(training, 0);
        dialog.cboCategories->setCurrentIndex(training);
        emit dialog.cboCategories->activated(training);
        dialog.txtDurationInHours->setText("7");
        dialog.txtDurationInMinutes->setText("30");
        dialog.txtDuration_Change();
        dialog.txtDuration_LostFocus(dialog.txtDurationInMinutes);
        onMain("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = 'ELSEWHERE' WHERE RecordID = ?",
               {kDay - 1, user});
        dialog.cmdAddOrUpdate_Click();
        saved = dialog.recordsSaved();
        closed = dialog.isClosed();
        category = dialog.cboCategories->currentText();
        hours = dialog.txtDurationInHours->text() + ":" + dialog.txtDurationInMinutes->text();
        EXPECT_TRUE(dialog.cmdAddOrUpdate->isEnabled());
        return int(QDialog::Rejected);
    });
    mainwin::ToolClicked(m, int(Tool::Submit));

    ASSERT_EQ(prompter.modalForms, std::vector<QString>{"frmAttendance"});
    EXPECT_FALSE(saved);
    EXPECT_FALSE(closed);
    EXPECT_EQ(category, "Training");
    EXPECT_EQ(hours, "7:30");
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "OPERATION DENIED:");
    EXPECT_TRUE(prompter.messages.back().text.startsWith(
        "Your request for leave cannot be sent to Boss Tester, who is no longer an active employee"))
        << prompter.messages.back().text.toStdString();
    EXPECT_TRUE(prompter.messages.back().text.endsWith("ask your system administrator to give you another approver."));
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ?", {ann}).toInt(), 0);
    EXPECT_TRUE(sink.received().isEmpty());
}

// A request whose backup approver (or main approver) has left goes to the
// one still active, who decides it alone, and the confirmation says so;
// only a request with no active approver at all is refused.
TEST_P(CalendarToolFaultsTest, ARequestGoesToTheApproverStillActive) {
    SmtpSink sink(path(QStringLiteral("sink")));
    ASSERT_NO_FATAL_FAILURE(mailThrough(sink));
    const qint32 deputy = addEmployee(year, "DEPUTY", {"SelfLevelRead"});
    onMain("UPDATE Employees SET IsAuthorizedToApprove = 1, EMailAddress = 'deputy@tallyra.test' WHERE RecordID = ?",
           {deputy});
    const qint32 ann = addEmployee(year, "ANN", {"SelfLevelRead"});
    onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ?, AttendanceApprovedBy_Backup = ?, "
           "EMailAddress = 'ann@tallyra.test' WHERE RecordID = ?",
           {user, deputy, ann});
    struct Case {
        const char* name;
        std::vector<qint32> left;  // deactivated before the request
        bool english;
        qint32 first, second;      // the rows' approvers; 0, 0: refused
        QStringList mailed;
        QString note;              // the confirmation's last paragraph
    };
    const Case cases[] = {
        {"both active", {}, true, user, deputy, {"boss@tallyra.test", "deputy@tallyra.test"}, ""},
        {"backup left", {deputy}, true, user, 0, {"boss@tallyra.test"},
         "Deputy Tester, your backup approver, is no longer an active employee of this fiscal year: your request "
         "was sent to Boss Tester alone."},
        {"main left", {user}, false, deputy, 0, {"deputy@tallyra.test"},
         QString::fromUtf8("Boss Tester, votre approbateur principal, n'est plus un(e) employé(e) actif(ve) de "
                           "cette année fiscale: votre demande a été acheminée à Deputy Tester, votre approbateur "
                           "substitut, seulement.")},
        {"both left", {user, deputy}, true, 0, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("UPDATE Employees SET DeactivatedDate = 0, DeactivatedBy = '' WHERE RecordID IN (?, ?)", {user, deputy});
        for (const qint32 gone : c.left)
            onMain("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = 'ADMIN' WHERE RecordID = ?",
                   {kDay - 30, gone});
        onMain("DELETE FROM Attendance");
        main_.reset();
        logIn(ann, "ANN");
        gblnEnglish = c.english ? -1 : 0;
        frmMain& m = drawn();
        ASSERT_GE(cell.first, 0);
        const qsizetype mailsBefore = sink.received().size();
        mainwin::ToolClicked(m, int(Tool::Submit));
        clickDay(m);
        prompter.answerModal([&](QDialog& d) {
            auto& dialog = dynamic_cast<frmAttendance&>(d);
            const int training = dialog.cboCategories->findText(c.english ? "Training" : "Formation");
            EXPECT_GT(training, 0);
            dialog.cboCategories->setCurrentIndex(training);
            emit dialog.cboCategories->activated(training);
            dialog.txtDurationInHours->setText("7");
            dialog.txtDuration_Change();
            dialog.txtDuration_LostFocus(dialog.txtDurationInHours);
            dialog.cmdAddOrUpdate_Click();
            return int(dialog.recordsSaved() ? QDialog::Accepted : QDialog::Rejected);
        });
        mainwin::ToolClicked(m, int(Tool::Submit));
        ASSERT_FALSE(prompter.messages.empty());
        const ui::MessageBoxRequest& told = prompter.messages.back();
        QStringList mailed;
        const QList<ReceivedMail> mails = sink.received();
        for (qsizetype i = mailsBefore; i < mails.size(); ++i) mailed << mails[i].recipients;
        EXPECT_EQ(mailed, c.mailed);
        if (c.first == 0) {
            EXPECT_EQ(told.title, "OPERATION DENIED:");
            EXPECT_TRUE(told.text.startsWith("Your request for leave cannot be sent to Boss Tester")) << told.text.toStdString();
            EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ?", {ann}).toInt(), 0);
            continue;
        }
        EXPECT_EQ(told.title, c.english ? QString("REQUEST SUBMITTED SUCCESSFULLY:")
                                        : QString::fromUtf8("DEMANDE DE CONGÉ ENREGISTRÉE:"));
        if (c.note.isEmpty()) EXPECT_FALSE(told.text.contains("\r\n\r\n")) << told.text.toStdString();
        else EXPECT_TRUE(told.text.endsWith("\r\n\r\n" + c.note)) << told.text.toStdString();
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ? AND Submitted = 1 AND "
                         "SubmittedTo_First = ? AND SubmittedTo_Second = ?",
                         {ann, c.first, c.second})
                      .toInt(),
                  1);
    }
}

TALLYRA_ON_BOTH_ENGINES(CalendarToolFaultsTest);

}  // namespace

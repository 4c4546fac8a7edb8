// The attendance dialog on both engines: the rows it writes in each mode,
// the checks before a save in their order, the all-or-nothing save, and a
// record changed on another workstation.
#include "AttendanceFixture.h"

#include "attendance/AttendanceWriter.h"
#include "support/CommitRelay.h"
#include "support/LostDatabase.h"
#include "ui/ErrorGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace modCommon;

namespace {

const QStringList kColumns = {"FiscalYear",        "EmployeeID",      "GroupID",          "DepartmentID",
                              "OrganizationID",    "CategoryID",      "RecordDate",       "Duration",
                              "StartTime",         "EndTime",         "TimeMultiplicator", "TotalDuration",
                              "WholeDay",          "Comment",         "Justified",        "Submitted",
                              "SubmittedDateTime", "SubmittedBy",     "SubmittedTo_First", "SubmittedTo_Second",
                              "RequestStatus",     "EnteredBy",       "EnteredDate",      "ModifiedBy",
                              "ModifiedDate",      "CancelledDate",   "HourlyRate",       "UnitCost",
                              "ExtendedCost"};

class AttendanceDialogTest : public AttendanceTest {};

TEST_P(AttendanceDialogTest, ANewRecordIsWrittenColumnByColumn) {
    auto dialog = open("create", {day(2004, 3, 1)});
    ASSERT_EQ(dialog->lstWho->currentItem()->data(Qt::UserRole).toLongLong(), ann);
    EXPECT_EQ(shownSelection, "Ann Roy");
    EXPECT_TRUE(dialog->chkWholeDay->isEnabled());
    choose(dialog->cboCategories, "Sick");
    choose(dialog->cboStartTime, "22:00");
    choose(dialog->cboEndTime, "02:00");
    dialog->lstMultiplicator->setCurrentRow(3);
    QTest::keyClicks(dialog->txtComment, QStringLiteral("  It's fine #"));
    QTest::keyClick(dialog->txtComment, Qt::Key_Return);
    dialog->cmdAddOrUpdate_Click();
    ASSERT_TRUE(dialog->recordsSaved());

    const auto written = rows("Attendance", kColumns);
    ASSERT_EQ(written.size(), 1);
    const QVariantMap& r = written[0];
    const QVariantMap want{{"FiscalYear", 1}, {"EmployeeID", ann}, {"GroupID", group}, {"DepartmentID", dept},
                           {"OrganizationID", org}, {"CategoryID", sick}, {"RecordDate", day(2004, 3, 1)},
                           {"Submitted", 0}, {"SubmittedBy", 0}, {"SubmittedTo_First", 0}, {"RequestStatus", 0},
                           {"EnteredBy", "ULA"}, {"EnteredDate", day(2004, 3, 1)}, {"ModifiedBy", ""},
                           {"ModifiedDate", 0}, {"CancelledDate", 0}, {"WholeDay", 0}, {"Justified", 1},
                           {"HourlyRate", "12.5"}, {"UnitCost", 1250}, {"ExtendedCost", 7500}};
    for (auto it = want.begin(); it != want.end(); ++it)
        EXPECT_EQ(r[it.key()].toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_FLOAT_EQ(r["StartTime"].toFloat(), 22.0f);
    EXPECT_FLOAT_EQ(r["EndTime"].toFloat(), 26.0f);
    EXPECT_FLOAT_EQ(r["Duration"].toFloat(), 4.0f);
    EXPECT_FLOAT_EQ(r["TimeMultiplicator"].toFloat(), 1.5f);
    EXPECT_FLOAT_EQ(r["TotalDuration"].toFloat(), 6.0f);
    EXPECT_EQ(r["Comment"].toString(), "It`s fine");
    EXPECT_TRUE(reload);
}

// A new record takes the employee's rate as his row holds it at the save:
// one changed at another workstation while the dialog was open is not set
// back to the rate the dialog read. A rate the user typed stands.
TEST_P(AttendanceDialogTest, ANewRecordTakesTheRateStoredAtTheSaveUnlessOneWasTyped) {
    const struct {
        const char* what;
        int employeesModule;
        const char* typed;  // nullptr: the box as loaded
        const char* rate;
        int unitCost, extendedCost;
    } cases[] = {
        {"box hidden", 0, nullptr, "20", 2000, 6000},
        {"box shown, left as loaded", 1, nullptr, "20", 2000, 6000},
        {"box shown, rate typed", 1, "15", "15", 1500, 4500},
    };
    for (const auto& c : cases) {
        onMain("DELETE FROM Attendance");
        onMain("UPDATE Employees SET HourlyRate = 12.5 WHERE RecordID = ?", {ann});
        giAccessToEmployeesModule = c.employeesModule;
        auto dialog = open("create", {day(2004, 3, 1)});
        choose(dialog->cboCategories, "Sick");
        typeDuration(*dialog, "3", "00");
        if (c.typed) {
            dialog->txtHourlyRate->setText(QString::fromLatin1(c.typed));
            dialog->txtHourlyRate_LostFocus();
        }
        onMain("UPDATE Employees SET HourlyRate = 20 WHERE RecordID = ?", {ann});
        dialog->cmdAddOrUpdate_Click();
        ASSERT_TRUE(dialog->recordsSaved()) << c.what;
        const auto written = rows("Attendance", {"HourlyRate", "UnitCost", "ExtendedCost"});
        ASSERT_EQ(written.size(), 1) << c.what;
        EXPECT_EQ(written[0]["HourlyRate"].toString(), QString::fromLatin1(c.rate)) << c.what;
        EXPECT_EQ(written[0]["UnitCost"].toInt(), c.unitCost) << c.what;
        EXPECT_EQ(written[0]["ExtendedCost"].toInt(), c.extendedCost) << c.what;
    }
}

// The Tab key leaves the comment box as it leaves every other box; a TAB
// or line break pasted into the comment is a blank once the record passes
// its first check, so that the lists show the comment in its own cell.
TEST_P(AttendanceDialogTest, ACommentKeepsToOneLineAndTabMovesOn) {
    auto dialog = open("create", {day(2004, 3, 1)});
    dialog->show();
    QTabWidget* pages = dialog->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(dialog->txtComment)) pages->setCurrentIndex(i);
    QApplication::setActiveWindow(dialog.get());
    dialog->txtComment->setFocus();
    ASSERT_TRUE(dialog->txtComment->hasFocus());
    QTest::keyClicks(dialog->txtComment, QStringLiteral("Seen"));
    QTest::keyClick(dialog->txtComment, Qt::Key_Tab);
    EXPECT_EQ(dialog->txtComment->toPlainText(), "Seen");
    EXPECT_FALSE(dialog->txtComment->hasFocus());

    typeDuration(*dialog, "3", "00");
    choose(dialog->cboCategories, "Sick");
    dialog->txtComment->setPlainText(QStringLiteral("Seen\tby the\r\ndoctor\x0b!"));
    dialog->cmdAddOrUpdate_Click();
    ASSERT_TRUE(dialog->recordsSaved()) << (prompter.messages.empty() ? "" : prompter.messages.back().text.toStdString());
    const auto written = rows("Attendance", {"Comment"});
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0]["Comment"].toString(), "Seen by the doctor !");
}

TEST_P(AttendanceDialogTest, ChecksComeInTheirOrderWithTheirFigures) {
    auto dialog = open("create", {day(2004, 3, 1)});
    dialog->cmdAddOrUpdate_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages.back().text, "You must select a category of attendance from the list!");

    typeDuration(*dialog, "3", "00");
    choose(dialog->cboCategories, "Vacation");
    insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", vacation}, {"RecordDate", day(2004, 2, 2)},
                          {"TotalDuration", 6.0}, {"Duration", 6.0}});
    insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", vacation}, {"RecordDate", day(2004, 2, 3)},
                          {"TotalDuration", 2.0}, {"Duration", 2.0}, {"Submitted", 1}});
    prompter.messages.clear();
    prompter.answerButton(2);  // No to the entitlement warning
    dialog->cmdAddOrUpdate_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "WARNING:");
    for (const char* figure : {"10:00", "06:00", "02:00", "03:00", "-(01:00)"})
        EXPECT_TRUE(prompter.messages[0].text.contains(QLatin1String(figure))) << figure;
    EXPECT_FALSE(dialog->recordsSaved());
    EXPECT_EQ(rows("Attendance", {"RecordID"}).size(), 2);

    // Borrowing that the bank could cover offers a claim instead.
    insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", accumulated}, {"RecordDate", day(2004, 2, 4)},
                          {"TotalDuration", 12.0}, {"Duration", 12.0}});
    choose(dialog->cboCategories, "Time borrowed");
    typeDuration(*dialog, "8", "00");
    prompter.messages.clear();
    dialog->cmdAddOrUpdate_Click();
    ASSERT_GE(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "CONFIRM:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("Ann Roy has accumulated enough time (12:00) to cover this attendance record (08:00)!"));
    ASSERT_TRUE(dialog->recordsSaved());
    const auto claim = rows("Attendance", {"CategoryID", "TotalDuration"}, "WHERE RecordDate = " + QString::number(day(2004, 3, 1)));
    ASSERT_EQ(claim.size(), 1);
    EXPECT_EQ(claim[0]["CategoryID"].toLongLong(), claimed);
    EXPECT_FLOAT_EQ(claim[0]["TotalDuration"].toFloat(), -8.0f);
}

TEST_P(AttendanceDialogTest, AFailureAtTheThirdOfFiveDaysLeavesNoRowAndSavingAgainWritesEachOnce) {
    std::vector<qint32> dates;
    for (int d = 1; d <= 5; ++d) dates.push_back(day(2004, 3, d));
    auto dialog = open("create", dates);
    choose(dialog->cboCategories, "Sick");
    typeDuration(*dialog, "7", "30");
    attendance::setRowWriteHook([](int row) {
        if (row == 2) throw dao::DaoError(3022, QStringLiteral("Injected failure"));
    });
    dialog->cmdAddOrUpdate_Click();
    EXPECT_FALSE(dialog->recordsSaved());
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(rows("Attendance", {"RecordID"}).isEmpty());
    EXPECT_TRUE(dialog->cmdAddOrUpdate->isEnabled());

    attendance::setRowWriteHook(nullptr);
    dialog->cmdAddOrUpdate_Click();
    EXPECT_TRUE(dialog->recordsSaved());
    EXPECT_EQ(rows("Attendance", {"RecordID"}).size(), 5);
}

// On the server, the commit's answer lost: the dialog reads back its rows.
// OK pressed again after an answer that could not be read back writes
// nothing twice and finishes the save as written.
TEST_P(AttendanceDialogTest, ASavePressedAgainAfterALostAnswerWritesEachRecordOnce) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    gdbDatabase = dao::Database();  // the dialog connects through the relay
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "server away" : "read back at once");
        std::vector<qint32> dates;
        for (int d = 1; d <= 3; ++d) dates.push_back(day(2004, 3, d));
        auto dialog = open("create", dates);
        choose(dialog->cboCategories, "Sick");
        typeDuration(*dialog, "7", "30");
        relay.loseNextCommitAnswer(away);
        dialog->cmdAddOrUpdate_Click();
        relay.refuseNewConnections(false);
        if (away) {
            EXPECT_FALSE(dialog->recordsSaved());
            EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
            EXPECT_TRUE(prompter.messages.back().text.contains("may have been saved"));
            EXPECT_TRUE(dialog->cmdAddOrUpdate->isEnabled());
            dialog->cmdAddOrUpdate_Click();
        }
        EXPECT_TRUE(dialog->recordsSaved());
        EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
        EXPECT_TRUE(prompter.messages.back().text.contains("the database shows that the change was saved"));
        for (const auto& m : prompter.messages) EXPECT_FALSE(m.text.contains("other attendance records"));
        EXPECT_EQ(rows("Attendance", {"RecordID"}).size(), 3);
        auto ws = dao::DBEngine::CreateWorkspace();
        openMain(ws).Execute("DELETE FROM Attendance");
        ws.Close();
        prompter.messages.clear();
    }

    // A modification, its answer not read back: pressed again, its own
    // change is found, never "changed on another workstation".
    const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"GroupID", group},
                                                {"DepartmentID", dept}, {"OrganizationID", org}, {"CategoryID", sick},
                                                {"RecordDate", day(2004, 3, 2)}, {"Duration", 4.0},
                                                {"TotalDuration", 4.0}, {"TimeMultiplicator", 1.0},
                                                {"EnteredBy", "OTHER"}, {"EnteredDate", day(2004, 2, 20)},
                                                {"HourlyRate", "10"}});
    frmAttendance::members().mlRecordID = qint32(record);
    glCategory = qint32(sick);
    auto dialog = open("modify", {day(2004, 3, 2)});
    typeDuration(*dialog, "5", "00");
    relay.loseNextCommitAnswer(true);
    dialog->cmdAddOrUpdate_Click();
    relay.refuseNewConnections(false);
    EXPECT_FALSE(dialog->recordsSaved());
    EXPECT_TRUE(dialog->cmdAddOrUpdate->isEnabled()) << "kept open to be saved again";
    dialog->cmdAddOrUpdate_Click();
    EXPECT_TRUE(dialog->recordsSaved());
    EXPECT_TRUE(prompter.messages.back().text.startsWith("The selected attendance record has been modified."));
    EXPECT_TRUE(prompter.messages.back().text.contains("the database shows that the change was saved"));
    EXPECT_FLOAT_EQ(rows("Attendance", {"Duration"})[0]["Duration"].toFloat(), 5.0f);
    EXPECT_EQ(rows("Attendance_Modifications", {"RecordID"}).size(), 1);
    EXPECT_EQ(relay.cuts(), 3);
}

TEST_P(AttendanceDialogTest, AModificationKeepsItsColumnsAndLeavesAHistoryCopy) {
    const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"GroupID", group}, {"DepartmentID", dept},
                                                {"OrganizationID", org}, {"CategoryID", sick}, {"RecordDate", day(2004, 3, 2)},
                                                {"Duration", 4.0}, {"TotalDuration", 4.0}, {"TimeMultiplicator", 1.0},
                                                {"SubmittedDateTime", day(2004, 2, 20)}, {"SubmittedTo_First", approver},
                                                {"RequestStatus", 4}, {"EnteredBy", "OTHER"}, {"EnteredDate", day(2004, 2, 20)},
                                                {"HourlyRate", "10"}});
    frmAttendance::members().mlRecordID = qint32(record);
    glCategory = qint32(sick);
    auto dialog = open("modify", {day(2004, 3, 2)});
    EXPECT_EQ(dialog->txtDurationInHours->text(), "04");
    EXPECT_FALSE(dialog->lstWho->isEnabled());
    typeDuration(*dialog, "5", "00");
    dialog->cmdAddOrUpdate_Click();
    ASSERT_TRUE(dialog->recordsSaved());
    const auto r = rows("Attendance", kColumns)[0];
    EXPECT_FLOAT_EQ(r["Duration"].toFloat(), 5.0f);
    EXPECT_EQ(r["SubmittedTo_First"].toLongLong(), approver);
    EXPECT_EQ(r["RequestStatus"].toInt(), 4);
    EXPECT_EQ(r["EnteredBy"].toString(), "OTHER");
    EXPECT_EQ(r["ModifiedBy"].toString(), "ULA");
    EXPECT_EQ(r["HourlyRate"].toString(), "10");
    const auto copy = rows("Attendance_Modifications", {"RecordID", "Duration", "ModifiedBy"});
    ASSERT_EQ(copy.size(), 1);
    EXPECT_EQ(copy[0]["RecordID"].toLongLong(), record);
    EXPECT_FLOAT_EQ(copy[0]["Duration"].toFloat(), 4.0f);
}

// A stored span keeps its end when only the start is changed: 08:00-12:00
// moved to 09:00 lasts three hours, and so does a night span moved later.
TEST_P(AttendanceDialogTest, AModifiedStartIsWeighedAgainstTheStoredEnd) {
    struct Case {
        double start, end;
        const char* newStart;
        float duration;
    };
    for (const Case& c : {Case{8, 12, "09:00", 3}, Case{22, 26, "23:00", 3}, Case{8, 12, "07:30", 4.5f}}) {
        const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                                    {"RecordDate", day(2004, 3, 2)}, {"StartTime", c.start},
                                                    {"EndTime", c.end}, {"Duration", c.end - c.start},
                                                    {"TotalDuration", c.end - c.start}, {"TimeMultiplicator", 1.0}});
        frmAttendance::members().mlRecordID = qint32(record);
        glCategory = qint32(sick);
        auto dialog = open("modify", {day(2004, 3, 2)});
        frmAttendance::members().mblnIgnoreConflictingRecords = -1;
        choose(dialog->cboStartTime, c.newStart);
        dialog->cmdAddOrUpdate_Click();
        ASSERT_TRUE(dialog->recordsSaved()) << c.newStart;
        const auto r = rows("Attendance", {"StartTime", "EndTime", "Duration"}, "WHERE RecordID = " + QString::number(record))[0];
        EXPECT_FLOAT_EQ(r["EndTime"].toFloat(), float(c.end)) << c.newStart;
        EXPECT_FLOAT_EQ(r["Duration"].toFloat(), c.duration) << c.newStart;
    }
}

// Between the dialog's read and its save another workstation cancels the
// record or saves its own change: nothing is written over it, the user is
// told, and the other's change stays whole.
TEST_P(AttendanceDialogTest, ARecordCancelledOrSavedOnAnotherWorkstationIsNotWrittenInto) {
    struct Case {
        const char* meanwhile;
        const char* kept;  // a column the other workstation wrote, and its value
        const char* value;
    };
    const Case cases[] = {
        {"UPDATE Attendance SET CancelledDate = 38000, CancelledBy = 'BO' WHERE RecordID = ?", "CancelledBy", "BO"},
        {"UPDATE Attendance SET Comment = 'Seen by the doctor', ModifiedBy = 'BO' WHERE RecordID = ?", "Comment",
         "Seen by the doctor"},
        {"UPDATE Attendance SET Justified = 1 WHERE RecordID = ?", "Justified", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                                    {"RecordDate", day(2004, 3, 2)}, {"Duration", 4.0},
                                                    {"TotalDuration", 4.0}, {"TimeMultiplicator", 1.0}});
        frmAttendance::members().mlRecordID = qint32(record);
        glCategory = qint32(sick);
        auto dialog = open("modify", {day(2004, 3, 2)});
        onMain(c.meanwhile, {record});
        typeDuration(*dialog, "6", "00");
        dialog->cmdAddOrUpdate_Click();
        EXPECT_FALSE(dialog->recordsSaved());
        EXPECT_TRUE(prompter.messages.back().text.contains("changed on another workstation"));
        const QString where = QStringLiteral("WHERE RecordID = %1").arg(record);
        const auto row = rows("Attendance", {"Duration", c.kept}, where)[0];
        EXPECT_FLOAT_EQ(row["Duration"].toFloat(), 4.0f);
        EXPECT_EQ(row[c.kept].toString(), c.value);
        EXPECT_TRUE(rows("Attendance_Modifications", {"RecordID"}, where).isEmpty());
    }
}

// The requester's status report marks an approved day as told, at another
// workstation, while the dialog has it open: a notice's mark, which changes
// nothing of the record, does not stop the modification.
TEST_P(AttendanceDialogTest, ANoticeMarkElsewhereDoesNotStopAModification) {
    const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                                {"RecordDate", day(2004, 3, 2)}, {"Duration", 4.0},
                                                {"TotalDuration", 4.0}, {"TimeMultiplicator", 1.0},
                                                {"RequestStatus", 2}, {"ApprovedBy", "BOB"}});
    frmAttendance::members().mlRecordID = qint32(record);
    glCategory = qint32(sick);
    auto dialog = open("modify", {day(2004, 3, 2)});
    onMain("UPDATE Attendance SET RequestStatus = 4 WHERE RecordID = ?", {record});
    typeDuration(*dialog, "5", "00");
    dialog->cmdAddOrUpdate_Click();
    ASSERT_TRUE(dialog->recordsSaved());
    const auto row = rows("Attendance", {"Duration", "RequestStatus"}, QStringLiteral("WHERE RecordID = %1").arg(record))[0];
    EXPECT_FLOAT_EQ(row["Duration"].toFloat(), 5.0f);
    EXPECT_EQ(row["RequestStatus"].toInt(), 4);
}

// Between the calendar's pick of the record (of the calendar's category,
// live) and the dialog's own read of it, another workstation moves it to
// another category, cancels it or turns it into something else: the
// dialog, which shows and writes the calendar's category, is not opened
// on it, and the other's change stays whole.
TEST_P(AttendanceDialogTest, ARecordChangedElsewhereSinceThePickIsNotOpenedForModification) {
    struct Case {
        const char* meanwhile;
        const char* kept;
    };
    const Case cases[] = {
        {"UPDATE Attendance SET CategoryID = ? WHERE RecordID = ?", "CategoryID"},
        {"UPDATE Attendance SET CancelledDate = 38000 WHERE RecordID = ?", "CancelledDate"},
        {"UPDATE Attendance SET Submitted = 1 WHERE RecordID = ?", "Submitted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                                    {"RecordDate", day(2004, 3, 2)}, {"Duration", 4.0},
                                                    {"TotalDuration", 4.0}, {"TimeMultiplicator", 1.0}});
        const bool category = QString(c.meanwhile).count('?') == 2;
        onMain(c.meanwhile, category ? QVariantList{vacation, record} : QVariantList{record});
        const QString where = QStringLiteral("WHERE RecordID = %1").arg(record);
        const QString before = rows("Attendance", {c.kept}, where)[0][c.kept].toString();
        frmAttendance::members().mlRecordID = qint32(record);
        glCategory = qint32(sick);
        prompter.messages.clear();
        auto dialog = open("modify", {day(2004, 3, 2)});
        const bool told =
            !prompter.messages.empty() && prompter.messages.back().text.contains("changed on another workstation");
        EXPECT_TRUE(told);
        if (!told) {  // opened on it: what its save would do
            typeDuration(*dialog, "6", "00");
            dialog->cmdAddOrUpdate_Click();
        }
        EXPECT_FALSE(dialog->recordsSaved());
        const auto row = rows("Attendance", {"Duration", c.kept}, where)[0];
        EXPECT_FLOAT_EQ(row["Duration"].toFloat(), 4.0f);
        EXPECT_EQ(row[c.kept].toString(), before);
        EXPECT_TRUE(rows("Attendance_Modifications", {"RecordID"}, where).isEmpty());
    }
}

// Another workstation writes a record of the employee on the day while
// this one's confirmation is open: the save does not pass over it; the
// user is shown it as the check shows other records, and No keeps the
// entry on screen, Yes confirms and saves.
class RecordElsewhereOnConfirm : public ui::ScriptedPrompter {
public:
    std::function<void()> elsewhere;
    ui::MessageBoxAnswer messageBox(const ui::MessageBoxRequest& request) override {
        if (elsewhere && (request.text.startsWith(QLatin1String("Add the following attendance record(s)")) ||
                          request.text.startsWith(QLatin1String("Modify the selected attendance record")))) {
            elsewhere();
            elsewhere = nullptr;
        }
        return ScriptedPrompter::messageBox(request);
    }
    // The first line of each message asked, in order.
    QStringList firstLines() const {
        QStringList lines;
        for (const auto& m : messages) lines << m.text.section(QLatin1Char('\r'), 0, 0);
        return lines;
    }
};

// Saves with Yes to the confirmation and `answer` to the other-records
// warning it leads to, which must name the vacation written elsewhere;
// then gives the tests' prompter back. Returns the first lines asked.
QStringList SaveAnsweringTheWarning(frmAttendance& dialog, RecordElsewhereOnConfirm& asked,
                                    ui::ScriptedPrompter& restore, int answer) {
    asked.answerButton(1).answerButton(answer);
    dialog.cmdAddOrUpdate_Click();
    ui::setPrompter(&restore);
    const QStringList texts = asked.firstLines();
    if (texts.size() >= 2) {
        EXPECT_EQ(texts[1], "The following attendance records have been found for this employee:") << answer;
        EXPECT_TRUE(asked.messages[1].text.contains("Vacation")) << answer;
    }
    return texts;
}

TEST_P(AttendanceDialogTest, ARecordWrittenElsewhereDuringTheConfirmationIsShownBeforeTheSave) {
    for (const int answer : {2, 1}) {
        onMain("DELETE FROM Attendance");
        RecordElsewhereOnConfirm asked;
        ui::setPrompter(&asked);
        auto dialog = open("create", {day(2004, 3, 1)});
        typeDuration(*dialog, "3", "00");
        choose(dialog->cboCategories, "Sick");
        asked.elsewhere = [&] {
            insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", vacation},
                                  {"RecordDate", day(2004, 3, 1)}, {"TotalDuration", 8.0}, {"Duration", 8.0}});
        };
        const QStringList texts = SaveAnsweringTheWarning(*dialog, asked, prompter, answer);
        ASSERT_GE(texts.size(), 2) << answer;
        const auto written = rows("Attendance", {"CategoryID"});
        if (answer == 2) {
            EXPECT_FALSE(dialog->recordsSaved());
            EXPECT_EQ(texts.size(), 2);
            ASSERT_EQ(written.size(), 1);
            EXPECT_EQ(written[0]["CategoryID"].toLongLong(), vacation);
            EXPECT_TRUE(dialog->cmdAddOrUpdate->isEnabled());
        } else {
            EXPECT_TRUE(dialog->recordsSaved());
            ASSERT_EQ(texts.size(), 3);
            EXPECT_EQ(texts[2], "Add the following attendance record(s) to your database?");
            ASSERT_EQ(written.size(), 2);
            EXPECT_EQ(written[1]["CategoryID"].toLongLong(), sick);
        }
    }
}

// The same while a modification's confirmation is open: the record being
// modified is not among the others, the one written elsewhere is.
TEST_P(AttendanceDialogTest, ARecordWrittenElsewhereDuringAModificationsConfirmationIsShownBeforeTheSave) {
    for (const int answer : {2, 1}) {
        onMain("DELETE FROM Attendance");
        const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                                    {"RecordDate", day(2004, 3, 2)}, {"Duration", 4.0},
                                                    {"TotalDuration", 4.0}, {"TimeMultiplicator", 1.0}});
        frmAttendance::members().mlRecordID = qint32(record);
        glCategory = qint32(sick);
        RecordElsewhereOnConfirm asked;
        ui::setPrompter(&asked);
        auto dialog = open("modify", {day(2004, 3, 2)});
        typeDuration(*dialog, "5", "00");
        asked.elsewhere = [&] {
            insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", vacation},
                                  {"RecordDate", day(2004, 3, 2)}, {"TotalDuration", 2.0}, {"Duration", 2.0}});
        };
        const QStringList texts = SaveAnsweringTheWarning(*dialog, asked, prompter, answer);
        ASSERT_GE(texts.size(), 2) << answer;
        EXPECT_FALSE(asked.messages[1].text.contains("Sick")) << answer;
        const auto stored = rows("Attendance", {"Duration"}, "WHERE RecordID = " + QString::number(record));
        ASSERT_EQ(stored.size(), 1);
        if (answer == 2) {
            EXPECT_FALSE(dialog->recordsSaved());
            EXPECT_EQ(texts.size(), 2);
            EXPECT_FLOAT_EQ(stored[0]["Duration"].toFloat(), 4.0f);
        } else {
            EXPECT_TRUE(dialog->recordsSaved());
            ASSERT_EQ(texts.size(), 4);
            EXPECT_EQ(texts[2], "Modify the selected attendance record as follows?");
            EXPECT_FLOAT_EQ(stored[0]["Duration"].toFloat(), 5.0f);
        }
    }
}

// Another workstation's record, saved while the confirmation is open,
// takes the employee past his entitlement: the save that was within it at
// the click shows the warning with the figures of now; No keeps the entry,
// Yes confirms again and saves. Both for a new record and a modification.
TEST_P(AttendanceDialogTest, AnEntitlementExceededElsewhereDuringTheConfirmationIsWarnedBeforeTheSave) {
    for (const bool modify : {false, true}) {
        for (const int answer : {2, 1}) {
            SCOPED_TRACE(std::string(modify ? "modify " : "create ") + std::to_string(answer));
            onMain("DELETE FROM Attendance");
            qint64 record = 0;
            if (modify)
                record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", vacation},
                                               {"RecordDate", day(2004, 3, 1)}, {"Duration", 1.0},
                                               {"TotalDuration", 1.0}, {"TimeMultiplicator", 1.0}});
            frmAttendance::members().mlRecordID = qint32(record);
            glCategory = modify ? qint32(vacation) : 0;
            RecordElsewhereOnConfirm asked;
            ui::setPrompter(&asked);
            auto dialog = open(modify ? "modify" : "create", {day(2004, 3, 1)});
            if (!modify) choose(dialog->cboCategories, "Vacation");
            typeDuration(*dialog, "3", "00");
            asked.elsewhere = [&] {
                insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", vacation},
                                      {"RecordDate", day(2004, 2, 2)}, {"TotalDuration", 8.0}, {"Duration", 8.0}});
            };
            asked.answerButton(1).answerButton(answer);
            dialog->cmdAddOrUpdate_Click();
            ui::setPrompter(&prompter);
            ASSERT_GE(asked.messages.size(), 2u);
            EXPECT_EQ(asked.messages[1].title, "WARNING:");
            for (const char* figure : {"10:00", "08:00", "03:00", "-(01:00)"})
                EXPECT_TRUE(asked.messages[1].text.contains(QLatin1String(figure))) << figure;
            const auto written = rows("Attendance", {"TotalDuration"}, "WHERE RecordDate = " + QString::number(day(2004, 3, 1)));
            if (answer == 2) {
                EXPECT_FALSE(dialog->recordsSaved());
                EXPECT_EQ(asked.messages.size(), 2u);
                ASSERT_EQ(written.size(), modify ? 1 : 0);
                if (modify) {
                    EXPECT_FLOAT_EQ(written[0]["TotalDuration"].toFloat(), 1.0f);
                }
            } else {
                EXPECT_TRUE(dialog->recordsSaved());
                ASSERT_EQ(written.size(), 1);
                EXPECT_FLOAT_EQ(written[0]["TotalDuration"].toFloat(), 3.0f);
            }
        }
    }
}

// A claim the time bank covered at the click, when a claim saved elsewhere
// during the confirmation has drawn the bank below it, is refused with the
// balance of now.
TEST_P(AttendanceDialogTest, ATimeBankDrawnElsewhereDuringTheConfirmationRefusesTheClaim) {
    insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", accumulated},
                          {"RecordDate", day(2004, 2, 4)}, {"TotalDuration", 12.0}, {"Duration", 12.0}});
    RecordElsewhereOnConfirm asked;
    ui::setPrompter(&asked);
    auto dialog = open("create", {day(2004, 3, 1)});
    choose(dialog->cboCategories, "Time claimed");
    typeDuration(*dialog, "8", "00");
    asked.elsewhere = [&] {
        insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", claimed},
                              {"RecordDate", day(2004, 2, 5)}, {"TotalDuration", -6.0}, {"Duration", -6.0}});
    };
    asked.answerButton(1);
    dialog->cmdAddOrUpdate_Click();
    ui::setPrompter(&prompter);
    ASSERT_EQ(asked.messages.size(), 2u);
    EXPECT_EQ(asked.messages[1].title, "OPERATION DENIED!");
    EXPECT_EQ(asked.messages[1].text,
              "The total time required for these attendance records (08:00) exceeds the employee's time banked (06:00)!");
    EXPECT_FALSE(dialog->recordsSaved());
    EXPECT_TRUE(dialog->cmdAddOrUpdate->isEnabled());
    EXPECT_EQ(rows("Attendance", {"RecordID"}, "WHERE RecordDate = " + QString::number(day(2004, 3, 1))).size(), 0);
}

// The administrator closes the year on another workstation while the
// dialog is open: neither new records nor a modification reach it.
TEST_P(AttendanceDialogTest, AYearClosedOnAnotherWorkstationTakesNoRecord) {
    const qint64 record = insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                                {"RecordDate", day(2004, 3, 2)}, {"Duration", 4.0}, {"TotalDuration", 4.0},
                                                {"TimeMultiplicator", 1.0}});
    for (const char* mode : {"create", "modify"}) {
        const bool modify = QLatin1String(mode) == QLatin1String("modify");
        onMain("UPDATE FiscalYears SET ClosedDate = 0 WHERE RecordID = 1");
        frmAttendance::members().mlRecordID = modify ? qint32(record) : 0;
        glCategory = modify ? qint32(sick) : 0;
        auto dialog = open(mode, {day(2004, 3, modify ? 2 : 1)});
        if (!modify) choose(dialog->cboCategories, "Sick");
        typeDuration(*dialog, "6", "00");
        onMain("UPDATE FiscalYears SET ClosedDate = ?, ClosedBy = 'ADMIN' WHERE RecordID = 1", {day(2005, 1, 20)});
        dialog->cmdAddOrUpdate_Click();
        EXPECT_FALSE(dialog->recordsSaved()) << mode;
        EXPECT_TRUE(prompter.messages.back().text.contains("closed on another workstation")) << mode;
        const auto left = rows("Attendance", {"Duration"});
        ASSERT_EQ(left.size(), 1) << mode;
        EXPECT_FLOAT_EQ(left[0]["Duration"].toFloat(), 4.0f) << mode;
        EXPECT_TRUE(rows("Attendance_Modifications", {"RecordID"}).isEmpty()) << mode;
    }
}

// Another workstation holds the database (an upgrade's exclusive
// transaction, or a writer's pending change) past the busy timeout: the
// save says the database is busy, the dialog stays open with what was
// typed, and saving again once the database is free writes it.
TEST_P(AttendanceDialogTest, ASaveWhileAnotherWorkstationHoldsTheDatabaseKeepsTheEntry) {
    dao::DBEngine::setBusyTimeout(50);
    int date = 2;
    for (bool modify : {false, true}) {
        for (bool exclusive : {true, false}) {
            SCOPED_TRACE(std::string(modify ? "modify" : "create") + (exclusive ? ", exclusive" : ", writing"));
            const qint32 when = day(2004, 3, ++date);
            if (modify) {
                frmAttendance::members().mlRecordID = qint32(
                    insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                          {"RecordDate", when}, {"Duration", 4.0}, {"TotalDuration", 4.0},
                                          {"TimeMultiplicator", 1.0}}));
                glCategory = qint32(sick);
            }
            auto dialog = open(modify ? "modify" : "create", {when});
            if (!modify) choose(dialog->cboCategories, "Sick");
            typeDuration(*dialog, "5", "00");
            auto other = dao::DBEngine::CreateWorkspace();
            auto db = openMain(other);
            db.BeginTrans(exclusive);
            if (!exclusive) db.Execute("UPDATE Employees SET Comment = Comment WHERE RecordID = ?", {backup});
            dialog->cmdAddOrUpdate_Click();
            db.Rollback();
            other.Close();

            EXPECT_FALSE(dialog->recordsSaved());
            EXPECT_TRUE(prompter.messages.back().text.contains("The database is busy"))
                << prompter.messages.back().text.toStdString();
            EXPECT_FALSE(dialog->isClosed());
            EXPECT_EQ(dialog->txtDurationInHours->text(), "5");
            EXPECT_TRUE(dialog->cmdAddOrUpdate->isEnabled() && dialog->cboCategories->isEnabled());
            dialog->cmdAddOrUpdate_Click();
            EXPECT_TRUE(dialog->recordsSaved());
            EXPECT_FLOAT_EQ(rows("Attendance", {"Duration"}, QStringLiteral("WHERE RecordDate = %1").arg(when))[0]["Duration"]
                                .toFloat(),
                            5.0f);
        }
    }
    dao::DBEngine::setBusyTimeout(5000);
}

// A schedule given as daily totals, without start or end times: the whole
// day takes the day's hours and a half takes half of them, when every
// chosen day has the same total.
TEST_P(AttendanceDialogTest, DailyTotalsWithoutTimesFillTheWholeAndHalfDayBoxes) {
    QStringList noTimes;
    for (const char* d : {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"})
        for (const char* half : {"_FirstHalfStart", "_FirstHalfEnd", "_SecondHalfStart", "_SecondHalfEnd"})
            noTimes << QString::fromLatin1(d) + QLatin1String(half) + QStringLiteral(" = 0");
    onMain("UPDATE Employees SET " + noTimes.join(", ") + ", HoursWorkedMonday = 7.5, HoursWorkedTuesday = 7.5, "
           "HoursWorkedFriday = 6 WHERE RecordID = ?", {ann});
    struct Case {
        const char* what;
        std::vector<qint32> dates;
        bool enabled;
    };
    const Case cases[] = {{"one Monday", {day(2004, 3, 1)}, true},
                          {"Monday and Tuesday, same total", {day(2004, 3, 1), day(2004, 3, 2)}, true},
                          {"Monday and Friday, other totals", {day(2004, 3, 1), day(2004, 3, 5)}, false},
                          {"a Saturday without hours", {day(2004, 3, 6)}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = open("create", c.dates);
        EXPECT_EQ(dialog->chkWholeDay->isEnabled(), c.enabled);
        EXPECT_EQ(dialog->chkFirstHalf->isEnabled(), c.enabled);
        EXPECT_EQ(dialog->chkSecondHalf->isEnabled(), c.enabled);
    }

    auto dialog = open("create", {day(2004, 3, 1)});
    choose(dialog->cboCategories, "Sick");
    dialog->chkSecondHalf->click();
    EXPECT_EQ(dialog->txtDurationInHours->text() + ":" + dialog->txtDurationInMinutes->text(), "03:45");
    dialog->chkWholeDay->click();
    EXPECT_EQ(dialog->txtDurationInHours->text() + ":" + dialog->txtDurationInMinutes->text(), "07:30");
    dialog->cmdAddOrUpdate_Click();
    ASSERT_TRUE(dialog->recordsSaved());
    const auto written = rows("Attendance", {"Duration", "TotalDuration", "StartTime", "EndTime"});
    ASSERT_EQ(written.size(), 1);
    EXPECT_FLOAT_EQ(written[0]["Duration"].toFloat(), 7.5f);
    EXPECT_FLOAT_EQ(written[0]["TotalDuration"].toFloat(), 7.5f);
    EXPECT_FLOAT_EQ(written[0]["StartTime"].toFloat(), 0.0f);
    EXPECT_FLOAT_EQ(written[0]["EndTime"].toFloat(), 0.0f);
}

TEST_P(AttendanceDialogTest, TheWhoListFollowsTheCreateRightsOfTheUsersOwnUnit) {
    grant("Group");
    const qint64 other = insert("Employees", {{"FiscalYear", 1}, {"OrganizationID", org}, {"DepartmentID", dept},
                                              {"GroupID", 0}, {"FirstName", "Zed"}, {"FamilyName", "Out"}});
    Q_UNUSED(other);
    auto dialog = open("create", {day(2004, 3, 1)});
    QStringList names;
    for (int i = 0; i < dialog->lstWho->count(); ++i) names << dialog->lstWho->item(i)->text();
    EXPECT_EQ(names, (QStringList{"Dan, Cy", "Lee, Bo", "Roy, Ann"}));

    grant("Self");
    gblnSubmitMode = 0;
    auto submit = open("submit", {day(2004, 3, 1)});
    ASSERT_EQ(submit->lstWho->count(), 1);
    EXPECT_EQ(submit->lstWho->item(0)->data(Qt::UserRole).toLongLong(), user);
}

// A mouse click on the employee already chosen runs his choice again: the
// time span is emptied, the category kept and its entitlement read again
// (here gone since, so the warning shows). A click on another employee
// runs the choice once.
TEST_P(AttendanceDialogTest, AClickOnTheChosenEmployeeChoosesHimAgain) {
    auto dialog = open("create", {day(2004, 3, 1)});
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    choose(dialog->cboCategories, "Vacation");
    typeDuration(*dialog, "3", "00");
    ASSERT_TRUE(prompter.messages.empty());
    onMain("DELETE FROM Entitlements");
    const auto clickRow = [&](int row) {
        QListWidget* list = dialog->lstWho;
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
    const int chosen = dialog->lstWho->currentRow();
    ASSERT_EQ(dialog->lstWho->item(chosen)->data(Qt::UserRole).toLongLong(), ann);
    clickRow(chosen);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("annual entitlement")) << prompter.messages[0].text.toStdString();
    EXPECT_EQ(dialog->txtDurationInHours->text(), "");
    EXPECT_EQ(dialog->cboCategories->currentText(), "Vacation");

    prompter.messages.clear();
    reload = false;
    int choices = 0;
    const QString before = shownSelection;
    QObject::connect(dialog->lstWho, &QListWidget::currentRowChanged, [&] { ++choices; });
    clickRow(chosen == 0 ? 1 : 0);
    EXPECT_EQ(choices, 1);
    EXPECT_NE(shownSelection, before);
    EXPECT_TRUE(prompter.messages.empty());  // the category was reset: no warning
}

// A category list that cannot be read says so instead of passing for a
// department without categories.
TEST_P(AttendanceDialogTest, AFailedCategoryReadIsShownNotAnEmptyList) {
    onMain("ALTER TABLE CategoriesDepartments RENAME TO Links");
    auto dialog = open("create", {day(2004, 3, 1)});
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    EXPECT_EQ(dialog->cboCategories->count(), 1);
}

// The hourly rate and the two duration boxes take no number their columns
// cannot hold: a pasted rate too large is refused with a message, the
// duration boxes stop at two digits.
TEST_P(AttendanceDialogTest, NumberBoxesTakeOnlyWhatTheirColumnsHold) {
    auto dialog = open("create", {day(2004, 3, 1)});
    choose(dialog->cboCategories, "Sick");
    choose(dialog->cboStartTime, "08:00");
    choose(dialog->cboEndTime, "10:00");
    const QString tooLarge[] = {"100000", "12345678901234567890", "1" + QString(60, '0'), QString(401, '9')};
    for (const QString& pasted : tooLarge) {
        dialog->txtHourlyRate->setText("12.50");
        prompter.messages.clear();
        dialog->txtHourlyRate->selectAll();
        dialog->txtHourlyRate->insert(pasted);
        EXPECT_EQ(dialog->txtHourlyRate->text(), "12.50") << pasted.size() << " digits";
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, "This number is too large: the largest accepted here is 99999.99.");
    }
    for (QLineEdit* box : {dialog->txtDurationInHours, dialog->txtDurationInMinutes}) {
        box->setText(QString(20, '9'));
        EXPECT_EQ(box->text(), "99") << box->objectName().toStdString();
    }
    dialog->txtHourlyRate->setText("99999.99");
    EXPECT_EQ(dialog->txtHourlyRate->text(), "99999.99");
}

TALLYRA_ON_BOTH_ENGINES(AttendanceDialogTest);

// The database goes away (the server stopped, the data folder gone) while
// the dialog is open: the save says it cannot be reached and where, the
// dialog stays open with what was typed, and once the database is back
// the same save writes it.
class AttendanceLostConnectionTest : public AttendanceTest {
protected:
    void SetUp() override {
        LostDatabase::prepare(GetParam());
        AttendanceTest::SetUp();
    }
};

TEST_P(AttendanceLostConnectionTest, ASaveWhileTheDatabaseIsGoneKeepsTheEntry) {
    LostDatabase database(engine(), path("Data"));
    int date = 2;
    for (const char* mode : {"create", "modify", "submit"}) {
        SCOPED_TRACE(mode);
        const bool modify = QLatin1String(mode) == QLatin1String("modify");
        if (QLatin1String(mode) == QLatin1String("submit")) {
            // Ann's own request for leave.
            glEmployee = qint32(ann);
            glUserID = qint32(ann);
            gsUserName = QStringLiteral("ANNROY");
            grant("Self");
        }
        const qint32 when = day(2004, 3, ++date);
        if (modify) {
            frmAttendance::members().mlRecordID =
                qint32(insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"CategoryID", sick},
                                             {"RecordDate", when}, {"Duration", 4.0}, {"TotalDuration", 4.0},
                                             {"TimeMultiplicator", 1.0}}));
            glCategory = qint32(sick);
        }
        auto dialog = open(mode, {when});
        if (!modify) choose(dialog->cboCategories, "Sick");
        typeDuration(*dialog, "5", "00");
        const auto loggedLines = [this] {
            return QString::fromUtf8(fileBytes(QStringLiteral("Errors.log"))).split("\r\n", Qt::SkipEmptyParts);
        };
        const qsizetype loggedBefore = loggedLines().size();
        database.goAway();
        EXPECT_NO_THROW(RunGuarded([&] {
            dialog->cmdAddOrUpdate_Click();
            return true;
        }));
        database.comeBack();
        EXPECT_FALSE(dialog->recordsSaved());
        const QString shown = prompter.messages.back().text;
        EXPECT_TRUE(shown.contains("the database cannot be reached") && shown.contains(database.address()))
            << shown.toStdString();
        EXPECT_FALSE(dialog->isClosed());
        // The error shown is kept: in the program folder's Errors.log, the
        // server's error table being out of reach with it.
        const QStringList logged = loggedLines();
        ASSERT_GT(logged.size(), loggedBefore);
        EXPECT_TRUE(logged.last().contains(database.address())) << logged.last().toStdString();
        EXPECT_EQ(dialog->txtDurationInHours->text(), "5");
        dialog->cmdAddOrUpdate_Click();
        EXPECT_TRUE(dialog->recordsSaved());
        EXPECT_FLOAT_EQ(
            rows("Attendance", {"Duration"}, QStringLiteral("WHERE RecordDate = %1").arg(when))[0]["Duration"].toFloat(),
            5.0f);
    }
}

TALLYRA_ON_BOTH_ENGINES(AttendanceLostConnectionTest);

} // namespace

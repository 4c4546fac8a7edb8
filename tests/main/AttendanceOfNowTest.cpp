// Two workstations, through the real main window and its calendar tools:
// while the user's attendance dialog is open (or his removal marked), the
// administrator withdraws his right to hidden categories, takes the right
// to approve from his approver, or gives him other approvers. Each write
// reads them as they stand at the write: no hidden category's record or
// request is written, modified or removed, and a request goes only to an
// approver who can decide it, named and mailed as the rows hold him.
#include "main/MainWindowFixture.h"

#include "attendance/CalendarTools.h"
#include "attendance/frmAttendance.h"
#include "main/CalendarCommands.h"
#include "main/MainCalendar.h"
#include "support/MailFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

namespace {

// Gives each test three employees with fixed roles: boss and deputy may approve, ann may not and
// has them as main and backup approver. The tests change rows with onMain while a dialog or a
// removal is under way, then compare what was stored, mailed and told.
class AttendanceOfNowTest : public MainWindowTest {
protected:
    // Counted from the fiscal year's start at 38000 this is day 15, so it lies inside the year and
    // has index 15 in an array kept by day.
    static constexpr qint32 kOnDay = 38015;

    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        year = addYear("2004", 38000, 38350);
        boss = addEmployee(year, "BOSS", {"SelfLevelRead", "SelfLevelCreate", "SelfLevelModify",
                                          "AccessToRestrictedCategory", "IsAuthorizedToApprove"});
        deputy = addEmployee(year, "DEPUTY", {"SelfLevelRead", "IsAuthorizedToApprove"});
        ann = addEmployee(year, "ANN", {"SelfLevelRead", "AccessToRestrictedCategory"});
        onMain("UPDATE Employees SET EMailAddress = LOWER(LoginID) || '@tallyra.test'");
        onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ?, AttendanceApprovedBy_Backup = ? WHERE RecordID = ?",
               {boss, deputy, ann});
        training = addCategory("Training", "Formation", 0);
        hidden = addCategory("Counselling", "Accompagnement", 1);
        giFiscalYear = year;
        glFiscalYearStartDate = 38000;
        glFiscalYearEndDate = 38350;
    }
    qint32 addCategory(const char* english, const char* french, int restricted) {
        return onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, Active, IsPublic, "
                      "Restricted) VALUES (?, ?, ?, 1, 1, ?)",
                      {year, english, french, restricted})
            .toInt();
    }
    // Mail goes through the relay to `sink`.
    void mailThrough(SmtpSink& sink) {
        // An ASSERT leaves only this helper, not the test that called it, which is why the callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(sink.start());
        writeSettings(RelaySettings(sink));
        gblnUseMailComponent = -1;
    }
    // A fresh main window for `login`, its calendar drawn; finds the day's cell.
    frmMain& drawnFor(qint32 employee, const QString& login, bool english) {
        main_.reset();
        logIn(employee, login);
        gblnEnglish = english ? -1 : 0;
        frmMain& m = window();
        m.timAbsence_Timer();
        const auto& dates = *m.calendar->flxStoreDates;
        // flxStoreDates holds the day number at the same row and column as the visible calendar,
        // so the position found here is the one clickDay uses. The search starts at row 2, and
        // cell is left as it was when the day is not found.
        for (int r = 2; r < dates.rows(); ++r)
            for (int c = 0; c < dates.cols(); ++c)
                if (dates.textMatrix(r, c).toInt() == kOnDay) cell = {r, c};
        prompter.messages.clear();
        return m;
    }
    void clickDay(frmMain& m) { emit m.calendar->flxCalendar->cellClicked(cell.first, cell.second); }
    qint32 record(qint32 employee, qint32 category, bool request) {
        // A request is addressed to boss alone, without a backup; a plain record has 0 in the
        // three submission fields set here. The 4 hours differ from the 3 typed later, so an
        // overwritten duration shows in attendanceState.
        return onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Duration, TotalDuration, "
                      "TimeMultiplicator, EnteredBy, Submitted, SubmittedBy, SubmittedTo_First) "
                      "VALUES (?, ?, ?, ?, 4, 4, 1, 'X', ?, ?, ?)",
                      {year, employee, category, kOnDay, request ? 1 : 0, request ? employee : 0, request ? boss : 0})
            .toInt();
    }
    // In the open dialog: the category (by id), hours typed.
    static void fill(frmAttendance& dialog, qint32 category, const QString& hours) {
        const int index = dialog.cboCategories->findData(category);
        // findData gives -1 for a category that is not in the list; index 0 is refused as well.
        // The failure ends fill only, so the caller goes on with the dialog unfilled.
        ASSERT_GT(index, 0);
        dialog.cboCategories->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand. Likewise no focus really moves below, so the handler for
        // leaving the field is called directly.
        emit dialog.cboCategories->activated(index);
        dialog.txtDurationInHours->setText(hours);
        dialog.txtDurationInMinutes->setText("00");
        dialog.txtDuration_Change();
        dialog.txtDuration_LostFocus(dialog.txtDurationInMinutes);
    }
    // Everything an attendance write could touch.
    QString attendanceState() {
        QString state;
        // The fixed order makes two snapshots comparable as plain strings. CancelledDate and
        // ModifiedBy are included because a removal or a change may keep the row and its category.
        const QString sql = QStringLiteral("SELECT RecordID, CategoryID, TotalDuration, Submitted, CancelledDate, "
                                           "ModifiedBy FROM Attendance ORDER BY RecordID");
        onHelperSession([&](dao::Database db) {
            // Starts from empty each time the lambda runs, so a second run would not append the
            // rows twice.
            state.clear();
            for (dao::Recordset rs = db.OpenRecordset(sql); !rs.isEOF(); rs.MoveNext())
                for (const char* f : {"RecordID", "CategoryID", "TotalDuration", "Submitted", "CancelledDate", "ModifiedBy"})
                    state += rs.Fields(QLatin1String(f)).toString() + QLatin1Char('|');
            // A row added to Attendance_Modifications changes the snapshot even if the record
            // itself looks the same.
            state += db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance_Modifications")).toString();
        });
        return state;
    }
    QStringList mailedSince(const SmtpSink& sink, qsizetype from) const {
        QStringList to;
        const QList<ReceivedMail> mails = sink.received();
        // Gives one entry per recipient, in the order of the received list: a mail to two people
        // gives two entries, and two mails to one person give that address twice. Callers pass as
        // from the number received before their action.
        for (qsizetype i = from; i < mails.size(); ++i) to << mails[i].recipients;
        return to;
    }

    qint16 year = 0;
    qint32 boss = 0, deputy = 0, ann = 0, training = 0, hidden = 0;
    std::pair<int, int> cell{-1, -1};
};

// The right to hidden categories withdrawn at another workstation between
// the choice and the write: every write of a hidden category's record or
// request is refused with the reason, in the user's language, and nothing
// of it is written or mailed.
TEST_P(AttendanceOfNowTest, AHiddenCategoryIsNeverWrittenOnceItsRightIsWithdrawnElsewhere) {
    SmtpSink sink(path(QStringLiteral("sink")));
    ASSERT_NO_FATAL_FAILURE(mailThrough(sink));
    enum class Road { Create, Submit, Modify, Remove, Withdraw };
    struct Case {
        const char* name;
        Road road;
        qint32 stored;   // category of the record there before, 0: none
        qint32 chosen;   // category chosen in the dialog
        bool english;
    };
    const Case cases[] = {
        {"create", Road::Create, 0, hidden, true},
        {"submit", Road::Submit, 0, hidden, false},
        {"modify a hidden record", Road::Modify, hidden, hidden, true},
        {"modify a record into the hidden category", Road::Modify, training, hidden, false},
        {"remove", Road::Remove, hidden, 0, true},
        {"withdraw a request", Road::Withdraw, hidden, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("DELETE FROM Attendance");
        onMain("DELETE FROM Attendance_Modifications");
        // Gives back the right that the previous pass withdrew; both users are covered because the
        // cases use both.
        onMain("UPDATE Employees SET AccessToRestrictedCategory = 1 WHERE RecordID IN (?, ?)", {boss, ann});
        // Requests are made and withdrawn by ann; creating, modifying and removing directly is
        // done by boss, who holds the create and modify rights.
        const bool asAnn = c.road == Road::Submit || c.road == Road::Withdraw;
        const qint32 user = asAnn ? ann : boss;
        if (c.stored != 0) record(user, c.stored, c.road == Road::Withdraw);
        frmMain& m = drawnFor(user, asAnn ? "ANN" : "BOSS", c.english);
        ASSERT_GE(cell.first, 0);
        // Taken after the stored record is in place and before the right is withdrawn. The
        // withdrawal touches only Employees, so any difference later comes from an attendance
        // write.
        const QString before = attendanceState();
        const qsizetype mailsBefore = sink.received().size();
        const auto withdraw = [&] {
            onMain("UPDATE Employees SET AccessToRestrictedCategory = 0 WHERE RecordID = ?", {user});
        };
        QString told;
        bool stillOpen = false;
        if (c.road == Road::Remove || c.road == Road::Withdraw) {
            if (c.road == Road::Withdraw) mainwin::DisplayPendingRequests(m);
            glCategory = hidden;  // the category filter the user chose
            // Removal takes three steps: the first click arms the tool, the click on the day marks
            // its records, the second click on the tool carries the removal out. The right is
            // withdrawn between the marking and the last step, when the user has already chosen.
            mainwin::ToolClicked(m, int(attendance::Tool::Remove));
            ASSERT_EQ(m.tools->state(), attendance::ToolState::RemoveArmed);
            clickDay(m);
            ASSERT_EQ(m.tools->mlRecordsToCancel[size_t(kOnDay - 38000)] != 0, true);
            withdraw();
            mainwin::ToolClicked(m, int(attendance::Tool::Remove));  // Yes to the confirmation
            ASSERT_FALSE(prompter.messages.empty());
            told = prompter.messages.back().title + "\n" + prompter.messages.back().text;
        } else {
            // The filter must be the category the record has now, not the one it would be changed
            // to: in the fourth case it is training, while hidden is chosen in the dialog.
            if (c.road == Road::Modify) glCategory = c.stored;
            prompter.answerModal([&](QDialog& d) {
                auto& dialog = dynamic_cast<frmAttendance&>(d);
                fill(dialog, c.chosen, "3");
                // The moment under test: the dialog was opened and filled while the right still
                // stood, and the save comes after it is gone.
                withdraw();
                dialog.cmdAddOrUpdate_Click();
                // A lambda that returns int cannot use ASSERT, hence the if. Without a message
                // told stays empty, and the comparison with the expected text fails.
                if (!prompter.messages.empty())
                    told = prompter.messages.back().title + "\n" + prompter.messages.back().text;
                stillOpen = !dialog.isClosed();
                return int(QDialog::Rejected);
            });
            const attendance::Tool tool = c.road == Road::Create   ? attendance::Tool::CreateSingle
                                          : c.road == Road::Submit ? attendance::Tool::Submit
                                                                   : attendance::Tool::Modify;
            mainwin::ToolClicked(m, int(tool));
            clickDay(m);
            // Submitting needs the tool a second time: first click, choice of the day, then the
            // click that opens the dialog. The other two tools open it from the click on the day.
            if (c.road == Road::Submit) mainwin::ToolClicked(m, int(tool));
            ASSERT_EQ(prompter.modalForms.back(), "frmAttendance");
            EXPECT_TRUE(stillOpen) << "the dialog stays open with what was entered";
        }
        const QString expected =
            c.english ? QStringLiteral("OPERATION DENIED:\nYour right to see the hidden categories has been withdrawn "
                                       "at another workstation, and «Counselling» is a hidden category. Nothing has "
                                       "been recorded.")
                      : QStringLiteral("OPÉRATION REFUSÉE:\nVotre droit de voir les catégories dissimulées a été "
                                       "retiré sur un autre poste, et «Accompagnement» est une catégorie dissimulée. "
                                       "Rien n'a été enregistré.");
        // The same text is expected in all six cases, title and message joined by a line break;
        // only the language, and with it the category's name, changes.
        EXPECT_EQ(told, expected);
        EXPECT_EQ(attendanceState(), before);
        EXPECT_EQ(mailedSince(sink, mailsBefore), QStringList());
    }
}

// While the requester's dialog is open, the administrator takes the right
// to approve from one of his approvers or gives him others: the request
// goes to those of now who can decide it, they alone are mailed and named,
// and one that nobody could decide is not written.
TEST_P(AttendanceOfNowTest, ARequestGoesToTheApproversOfNowWhoCanDecideIt) {
    SmtpSink sink(path(QStringLiteral("sink")));
    ASSERT_NO_FATAL_FAILURE(mailThrough(sink));
    const qint32 eve = addEmployee(year, "EVE", {"IsAuthorizedToApprove"});
    onMain("UPDATE Employees SET EMailAddress = 'eve@tallyra.test' WHERE RecordID = ?", {eve});
    struct Case {
        const char* name;
        QString meanwhile;  // the administrator's change; %1 boss, %2 deputy, %3 eve, %4 ann
        bool english;
        qint32 first, second;  // the rows' approvers; first 0: refused
        QStringList mailed;
        QString told;  // the start of the confirmation or refusal
        QString note;  // the confirmation's last paragraph
    };
    const QString sent = QStringLiteral("Your request for leave has been recorded and a notification has been sent to ");
    // In the third case boss loses the right and deputy keeps it but has a deactivation date of
    // 38010, five days before the day asked for, so neither can decide. When only the main
    // approver is barred, deputy moves up into first and second is 0.
    const Case cases[] = {
        {"main may no longer approve", "UPDATE Employees SET IsAuthorizedToApprove = 0 WHERE RecordID = %1", true,
         deputy, 0, {"deputy@tallyra.test"}, sent + "Deputy Tester.",
         "Boss Tester, your main approver, is no longer authorized to approve requests for leave: your request was "
         "sent to Deputy Tester, your backup approver, alone."},
        {"backup may no longer approve", "UPDATE Employees SET IsAuthorizedToApprove = 0 WHERE RecordID = %2", false,
         boss, 0, {"boss@tallyra.test"}, QString::fromUtf8("Votre demande de congé a été reçue et acheminée à Boss Tester."),
         QString::fromUtf8("Deputy Tester, votre approbateur substitut, n'est plus autorisé(e) à approuver les demandes "
                           "de congé: votre demande a été acheminée à Boss Tester seulement.")},
        {"neither can decide",
         "UPDATE Employees SET IsAuthorizedToApprove = CASE WHEN RecordID = %1 THEN 0 ELSE 1 END, "
         "DeactivatedDate = CASE WHEN RecordID = %2 THEN 38010 ELSE 0 END WHERE RecordID IN (%1, %2)",
         true, 0, 0, {},
         "Your request for leave cannot be sent to Boss Tester, who is no longer authorized to approve requests for "
         "leave. Nothing has been recorded: please ask your system administrator to give you another approver.",
         ""},
        {"approvers changed", "UPDATE Employees SET AttendanceApprovedBy_Main = %3, AttendanceApprovedBy_Backup = 0 "
                              "WHERE RecordID = %4",
         true, eve, 0, {"eve@tallyra.test"}, sent + "Eve Tester.", ""},
        {"main approver taken away", "UPDATE Employees SET AttendanceApprovedBy_Main = 0 WHERE RecordID = %4", true, 0,
         0, {},
         "Your approvers were changed at another workstation and you no longer have a main approver. Nothing has been "
         "recorded: please submit it again and choose the employee who will approve it.",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("DELETE FROM Attendance");
        // Undoes what earlier cases did to the approvers before the window is drawn: rights,
        // deactivation and, in the next statement, who ann's approvers are. The order of the cases
        // therefore does not matter.
        onMain("UPDATE Employees SET IsAuthorizedToApprove = 1, DeactivatedDate = 0 WHERE RecordID IN (?, ?)",
               {boss, deputy});
        onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ?, AttendanceApprovedBy_Backup = ? WHERE RecordID = ?",
               {boss, deputy, ann});
        frmMain& m = drawnFor(ann, "ANN", c.english);
        ASSERT_GE(cell.first, 0);
        const qsizetype mailsBefore = sink.received().size();
        QString told;
        int pickerShown = 0;
        prompter.answerModal([&](QDialog& d) {
            auto& dialog = dynamic_cast<frmAttendance&>(d);
            fill(dialog, training, "7");
            QString change = c.meanwhile;
            // Replaced marker by marker instead of with QString::arg, which fills the lowest
            // number present: in a statement that has only %3 and %4, the first value, boss, would
            // land in %3.
            for (const auto& [mark, id] :
                 {std::pair{"%1", boss}, std::pair{"%2", deputy}, std::pair{"%3", eve}, std::pair{"%4", ann}})
                change.replace(QLatin1String(mark), QString::number(id));
            onMain(change);
            dialog.cmdAddOrUpdate_Click();
            told = prompter.messages.back().text;
            if (!dialog.recordsSaved()) {
                // Saved again: one who has no main approver now chooses one.
                const size_t forms = prompter.modalForms.size();
                dialog.cmdAddOrUpdate_Click();
                // The list also holds forms opened earlier, the attendance dialog among them, so
                // counting starts at the size noted before this save.
                for (size_t i = forms; i < prompter.modalForms.size(); ++i)
                    pickerShown += prompter.modalForms[i] == "frmGetApprovedBy";
            }
            return int(dialog.recordsSaved() ? QDialog::Accepted : QDialog::Rejected);
        });
        mainwin::ToolClicked(m, int(attendance::Tool::Submit));
        clickDay(m);
        mainwin::ToolClicked(m, int(attendance::Tool::Submit));
        EXPECT_EQ(mailedSince(sink, mailsBefore), c.mailed);
        EXPECT_TRUE(told.startsWith(c.told)) << told.toStdString();
        if (c.first == 0) {
            EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance").toInt(), 0);
            // While an approver is still named who cannot decide, no picker is expected; it is
            // shown, once, only when the main approver is gone.
            EXPECT_EQ(pickerShown, QString(c.name) == "main approver taken away" ? 1 : 0);
            continue;
        }
        // A paragraph set off by a blank line is expected only when an approver was left out;
        // after a plain change of approvers the confirmation has none.
        if (c.note.isEmpty()) EXPECT_FALSE(told.contains("\r\n\r\n")) << told.toStdString();
        else EXPECT_TRUE(told.endsWith("\r\n\r\n" + c.note)) << told.toStdString();
        // Both approver columns are compared, so a request sent to the right person but with the
        // barred one still in second place is not counted.
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ? AND Submitted = 1 AND "
                         "SubmittedTo_First = ? AND SubmittedTo_Second = ?",
                         {ann, c.first, c.second})
                      .toInt(),
                  1);
        for (const ReceivedMail& mail : sink.received().mid(mailsBefore))
            EXPECT_TRUE(mail.body.contains(c.english ? "Ann Tester is submitting" : "Ann Tester viens de soumettre"))
                << mail.body.toStdString();
    }
}

// While the user's dialog is open on an employee of his group, another
// workstation moves her to another group: the record is checked against
// her units of now and written with them. A user whose right reaches only
// his own group is refused (nothing written); one whose right reaches
// every unit writes it under her new group, as her other records now are.
TEST_P(AttendanceOfNowTest, AnEmployeeMovedMeanwhileIsWrittenWithTheUnitsOfNow) {
    const qint32 sales = onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, "
                                "DepartmentFrenchName, Active) VALUES (?, 1, 'Sales', 'Ventes', 1)",
                                {year})
                             .toInt();
    const auto addGroup = [&](const char* name) {
        return onMain("INSERT INTO Groups (FiscalYear, OrganizationID, DepartmentID, GroupEnglishName, "
                      "GroupFrenchName, Active) VALUES (?, 1, ?, ?, ?, 1)",
                      {year, sales, QString::fromLatin1(name), QString::fromLatin1(name)})
            .toInt();
    };
    const qint32 counter = addGroup("Counter"), stock = addGroup("Stock");
    // Marks training as used in the new department, where both employees are placed; fill fails if
    // the category is not offered.
    onMain("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) VALUES (?, ?, ?, 1)",
           {year, training, sales});
    struct Case {
        const char* name;
        const char* level;  // the user's rights: read, create and modify at this level
        bool modify;        // a record of hers there before, modified
        bool written;
    };
    const Case cases[] = {
        {"create, group rights", "Group", false, false},
        {"create, global rights", "Global", false, true},
        {"modify, group rights", "Group", true, false},
        {"modify, global rights", "Global", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("DELETE FROM Attendance");
        onMain("DELETE FROM Attendance_Modifications");
        // Puts ann back into counter after an earlier case moved her, beside boss, so that a group
        // right reaches her when the dialog opens. The group and global rights are cleared so that
        // the loop below grants one level only.
        onMain("UPDATE Employees SET DepartmentID = ?, GroupID = ?, GroupLevelRead = 0, GroupLevelCreate = 0, "
               "GroupLevelModify = 0, GlobalLevelRead = 0, GlobalLevelCreate = 0, GlobalLevelModify = 0 "
               "WHERE RecordID IN (?, ?)",
               {sales, counter, boss, ann});
        // Not her approver: his right alone decides.
        onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ?, AttendanceApprovedBy_Backup = 0 WHERE RecordID = ?",
               {deputy, ann});
        // Level Group gives the columns GroupLevelRead, GroupLevelCreate and GroupLevelModify.
        // Column names cannot be bound as parameters, so they are put into the text.
        for (const char* r : {"Read", "Create", "Modify"})
            onMain(QStringLiteral("UPDATE Employees SET %1Level%2 = 1 WHERE RecordID = ?")
                       .arg(QLatin1String(c.level), QLatin1String(r)),
                   {boss});
        if (c.modify) {
            onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, OrganizationID, DepartmentID, GroupID, CategoryID, "
                   "RecordDate, Duration, TotalDuration, TimeMultiplicator, EnteredBy) "
                   "VALUES (?, ?, 1, ?, ?, ?, ?, 4, 4, 1, 'X')",
                   {year, ann, sales, counter, training, kOnDay});
        }
        frmMain& m = drawnFor(boss, "BOSS", true);
        ASSERT_GE(cell.first, 0);
        // Her calendar, as the selection window would show it.
        glEmployee = ann;
        // These must name the same units as ann's row and be set before the two loads below, which
        // follow the change from boss to her.
        giOrganization = 1;
        glDepartment = sales;
        glGroup = counter;
        m.LoadEmployeeInfo_ACCESS();
        m.LoadDates();
        const QString before = attendanceState();
        bool saved = false;
        prompter.answerModal([&](QDialog& d) {
            auto& dialog = dynamic_cast<frmAttendance&>(d);
            fill(dialog, training, "3");
            // The move falls between filling the dialog and saving: glGroup was set to counter for
            // this window, while her row now says stock.
            onMain("UPDATE Employees SET GroupID = ? WHERE RecordID = ?", {stock, ann});
            dialog.cmdAddOrUpdate_Click();
            saved = dialog.recordsSaved();
            return int(saved ? QDialog::Accepted : QDialog::Rejected);
        });
        if (c.modify) glCategory = training;  // the category filter the user chose
        const size_t forms = prompter.modalForms.size();
        mainwin::ToolClicked(m, int(c.modify ? attendance::Tool::Modify : attendance::Tool::CreateSingle));
        clickDay(m);
        ASSERT_EQ(prompter.modalForms.size(), forms + 1);
        ASSERT_EQ(prompter.modalForms.back(), "frmAttendance");
        EXPECT_EQ(saved, c.written);
        if (!c.written) {
            EXPECT_EQ(attendanceState(), before) << "written for a unit the user's right does not reach";
            continue;
        }
        // Three hours typed against four stored: when modifying, the count is 1 only if the record
        // now in force has the new duration.
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ? AND TotalDuration = 3 AND "
                         "CancelledDate = 0",
                         {ann})
                      .toInt(),
                  1);
        // The group is checked for a new record only. Stock is where she is at the write, counter
        // where she was when the dialog opened.
        if (!c.modify) {
            EXPECT_EQ(onMain("SELECT GroupID FROM Attendance WHERE EmployeeID = ?", {ann}).toInt(), stock)
                << "a new record under the group she has left";
        }
    }
}

TALLYRA_ON_BOTH_ENGINES(AttendanceOfNowTest);

} // namespace

// The checks before an employee is saved, on the real window: one table of
// inputs and the message, tab, focus and verdict each gives, in order.
#include "EmployeeWindowFixture.h"

#include "support/TestCosts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace modCommon;
using employees::HalfBox;

namespace {

// One employee of each kind the checks must tell apart is stored once per test: an approver, a
// namesake in another department, a deactivated login, a login in small letters and a login in
// another year. fill() then types a new employee that passes, and a case spoils one thing before
// ValidateRecord() runs.
class ValidateRecordTest : public EmployeeWindowTest {
public:
    using EmployeeWindowTest::prompter;  // the cases arrange through it
    void SetUp() override {
        EmployeeWindowTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the database.
        if (IsSkipped()) return;
        acme = organization("Acme");
        sales = department("Sales", acme);
        payroll = department("Payroll", acme);
        // The boss is marked as authorized to approve, and fill() then finds him by id in the
        // first-level approver box. If he were missing there, the cases expected to pass would
        // have no approver.
        boss = employee("Boss", "Ann", "BOSS", sales, 0, 1);
        employee("Lee", "Kim", "KLEE", payroll);
        // Any deactivation date other than 0 makes him a former employee; his login must still
        // count as used.
        employee("Gone", "Al", "GONE", sales, 46000);
        employee("Roy", "Josée", "josée", payroll);  // stored in small letters by an older version
        // A second fiscal year with a login of its own, to show that the search for a used login
        // stays within the current year.
        const qint64 other = insertRow(db, "FiscalYears", {{"FiscalYearName", "2025-2026"}});
        insertRow(db, "Employees", {{"FiscalYear", other}, {"OrganizationID", acme}, {"LoginID", "ELSEWHERE"}});
    }
    // Adds an employee of the current fiscal year to Acme and returns the id of the row. Left at
    // their defaults, the last two arguments give an active employee who may not approve.
    qint64 employee(const QString& family, const QString& first, const QString& login, qint64 dept,
                    qint32 deactivated = 0, int approver = 0) {
        return insertRow(db, "Employees", {{"FiscalYear", giFiscalYear}, {"OrganizationID", acme}, {"DepartmentID", dept},
                                           {"FamilyName", family}, {"FirstName", first}, {"LoginID", login},
                                           {"Password", FixtureDigest("pw")}, {"SelfLevelRead", 1},
                                           {"DeactivatedDate", deactivated}, {"IsAuthorizedToApprove", approver},
                                           {"EMailAddress", "boss@example.com"}});
    }
    // Takes the table away, so that every read of it fails.
    void hideEmployees() const {
        // The rename goes through a workspace of its own, opened as owner and closed before the
        // checks run. The table is not renamed back, so a case that calls this has to be the last
        // one: a later one could not read Employees.
        auto owner = dao::DBEngine::CreateWorkspace();
        openMainAsOwner(owner).Execute("ALTER TABLE Employees RENAME TO EmployeesAway");
        owner.Close();
    }
    // Picks a time as a user would. In Qt, setCurrentIndex() does not emit activated(), so the
    // signal is sent by hand; without it the window's handler would not hear of the choice.
    static void choose(QComboBox* box, const QString& time) {
        box->setCurrentIndex(box->findText(time));
        emit box->activated(box->currentIndex());
    }
    // Finds a line by the record id kept in its user data, or gives -1 when no line has it.
    static int row(QListWidget* list, qint64 id) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toLongLong() == id) return i;
        return -1;
    }
    // A new employee that passes every check: Sales, Monday 08:00-12:00,
    // the boss as main approver.
    void fill(frmEmployees& w) {
        // The add comes first, since the fields below belong to the new record it starts.
        w.cmdAdd->click();
        w.lstDepartments_Click(row(w.lstDepartments, sales));
        w.txtName->setText("Doe");
        w.txtFirstName->setText("Jane");
        w.txtUserName->setText("jdoe");
        w.txtPassword->setText("pw");
        w.txtEMail->setText("jane@example.com");
        choose(w.cboFirstHalfStartTime[1], "08:00");
        choose(w.cboFirstHalfEndTime[1], "12:00");
        // Same two steps as choose(), but the entry is found by the boss's id and not by its text.
        const int bossEntry = w.cboApprovedBy_FirstLevel->findData(boss);
        w.cboApprovedBy_FirstLevel->setCurrentIndex(bossEntry);
        emit w.cboApprovedBy_FirstLevel->activated(bossEntry);
    }
    qint64 acme = 0, sales = 0, payroll = 0, boss = 0;
};

// Each turn opens a window, fills in a valid employee, lets the case spoil it and compares four
// results: the verdict, the last message, the current tab and the control that asked for the
// focus.
TEST_P(ValidateRecordTest, ChecksInOrderWithTheirMessageTabAndFocus) {
    using W = frmEmployees;
    struct Case {
        const char* why;
        // Receives the window and the test, because some cases change the form while others queue
        // an answer or touch the database.
        std::function<void(W&, ValidateRecordTest&)> arrange;
        const char* message;  // part of the last message; "" when none is shown
        int tab;              // -1: not looked at
        const char* focus;    // "" when none is asked
        bool valid;
    };
    // The login cases pin down the comparison: "gone " meets GONE and "JOSÉE" meets "josée", so
    // case and outer blanks do not count, accented letters included. Length is measured in
    // capitals, where one ß becomes SS: 26 of them make 52 letters and are refused, 25 make 50 and
    // pass.
    const Case cases[] = {
        {"everything given", [](W&, ValidateRecordTest&) {}, "", -1, "", true},
        {"no organisation", [](W& w, ValidateRecordTest&) { w.miOrganization = 0; },
         "You must associate the employee to an organization!", 0, "lstOrganizations", false},
        {"no family name", [](W& w, ValidateRecordTest&) { w.txtName->clear(); },
         "You must specify the employee's family name!", 0, "txtName", false},
        {"29 February 1990",
         [](W& w, ValidateRecordTest&) {
             // 1990 is not a leap year, so its February ends on the 28th; the three parts are
             // plausible one by one and wrong only together.
             w.cboBirthYear->setEditText("1990");
             w.cboBirthMonth->setEditText("2");
             w.cboBirthDay->setEditText("29");
         },
         "The date of birth you specified is invalid!", 0, "cboBirthYear", false},
        {"Sunday's afternoon before Monday's morning",
         [](W& w, ValidateRecordTest&) {
             // Two halves are left incomplete: Sunday's second, with a start and no end, and
             // Monday's first, which loses its end. The message must name Sunday, which shows that
             // the days are checked one after the other, not all first halves before the second
             // ones.
             choose(w.cboSecondHalfStartTime[0], "13:00");
             w.schedule.EraseTime(1, HalfBox::FirstHalfEnd);
         },
         "Sunday's schedule (second half of the day) is incomplete!", 1, "cboSecondHalfEndTime(0)", false},
        {"a half that ends as it starts",
         [](W&, ValidateRecordTest&) {
             // Written straight into the global hours, because the schedule editor refuses an end
             // equal to its start when it is picked. Index 3 is Wednesday, as Sunday is 0.
             gsngFirstHalfStart[3] = 10;
             gsngFirstHalfEnd[3] = 10;
         },
         "Wednesday's schedule (first half of the day) must end after it starts!", 1, "cboFirstHalfEndTime(3)", false},
        {"no schedule",
         [](W& w, ValidateRecordTest&) {
             w.schedule.EraseTime(1, HalfBox::FirstHalfStart);
             w.schedule.EraseTime(1, HalfBox::FirstHalfEnd);
             // Monday's 4 hours from fill() go as well, so that neither times nor a total remain
             // in the week.
             gsngHoursWorked[1] = 0;
         },
         "You must specify the employee's weekly schedule!", 1, "", false},
        {"a login of blanks, pasted", [](W& w, ValidateRecordTest&) { w.txtUserName->setText("   "); },
         "You must specify a username and a password for this employee!", 2, "txtUserName", false},
        {"admin in lower case", [](W& w, ValidateRecordTest&) { w.txtUserName->setText("admin"); },
         "The specified username has already been used!", 2, "txtUserName", false},
        {"the login of a deactivated employee", [](W& w, ValidateRecordTest&) { w.txtUserName->setText("gone "); },
         "The specified username has already been used!", 2, "txtUserName", false},
        {"a login held in small letters, typed in capitals",
         [](W& w, ValidateRecordTest&) { w.txtUserName->setText("JOSÉE"); },
         "The specified username has already been used!", 2, "txtUserName", false},
        {"a login used in another year only", [](W& w, ValidateRecordTest&) { w.txtUserName->setText("elsewhere"); },
         "", -1, "", true},
        {"a login of 26 «ß», 52 letters in capitals",
         [](W& w, ValidateRecordTest&) { w.txtUserName->setText(QString(26, QChar(0x00DF))); },
         "The specified username is too long once written in capital letters", 2, "txtUserName", false},
        {"a login of 25 «ß», 50 letters in capitals",
         [](W& w, ValidateRecordTest&) { w.txtUserName->setText(QString(25, QChar(0x00DF))); }, "", -1, "", true},
        {"no password", [](W& w, ValidateRecordTest&) { w.txtPassword->clear(); },
         "You must specify a password for this employee!", 2, "txtPassword", false},
        {"a namesake in another department", [](W& w, ValidateRecordTest&) {
             // The same name as the stored Kim Lee, who is in Payroll. fill() chose Sales, so no
             // question may come up.
             w.txtName->setText("Lee");
             w.txtFirstName->setText("Kim");
         }, "", -1, "", true},
        {"a namesake in the organisation, answered No",
         [](W& w, ValidateRecordTest& t) {
             // Choosing the organization again leaves the employee without a department. The
             // namesake is then looked for in the whole organization, and Kim Lee of Payroll is
             // found.
             w.lstOrganizations_Click(0);
             w.txtName->setText("LEE");
             w.txtFirstName->setText("kim");
             // Answers are queued before ValidateRecord() asks; button 2 is No.
             t.prompter.answerButton(2);
         },
         "You already have a kim LEE in the same department! Proceed anyway?", 0, "txtName", false},
        {"no department, the question closed without an answer",
         [](W& w, ValidateRecordTest& t) {
             w.lstOrganizations_Click(0);
             // A question closed without an answer must count as a No: the record stays refused.
             t.prompter.answerClose();
         },
         "You did not associate Jane Doe to any department! Proceed anyway?", 0, "lstDepartments", false},
        {"an approver without an e-mail address",
         [](W& w, ValidateRecordTest&) {
             w.txtEMail->clear();
             w.chkApprovalAuthority->setChecked(true);
         },
         "An e-mail address must be specified for any employee who will be authorized", 0, "txtEMail", false},
        {"two e-mail addresses", [](W& w, ValidateRecordTest&) { w.txtEMail->setText("a@example.com,b@example.com"); },
         "The e-mail address you specified is invalid!", 0, "txtEMail", false},
        {"no approver, answered No",
         [](W& w, ValidateRecordTest& t) {
             // The change handler, called without a new choice, drops the boss whom fill() had
             // chosen.
             w.cboApprovedBy_Change(employees::ApproverLevel::Main);
             t.prompter.answerButton(2);
         },
         "You did not specify the name of the employee who will be authorized to approve Jane Doe's", 2,
         "cboApprovedBy_FirstLevel", false},
        {"a backup approver equal to the main one",
         [](W& w, ValidateRecordTest& t) { w.mlApprovalBy_SecondLevel = qint32(t.boss); },
         "The second level of approval cannot be the same as the first one!", 2, "cboApprovedBy_SecondLevel", false},
        {"a failing query",
         [](W&, ValidateRecordTest& t) { t.hideEmployees(); },
         "3078: ", 2, "txtUserName", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The window is new in each turn, while the database and the global schedule arrays are
        // shared by all the cases.
        frmEmployees w;
        ASSERT_TRUE(open(w));
        fill(w);
        // Cleared after fill() and before the case's own change, so that a message raised by
        // either that change or the checks is seen below.
        prompter.messages.clear();
        w.mFocusRequest = nullptr;  // the add's own focus on the family name
        c.arrange(w, *this);
        w.ValidateRecord();
        // The verdict is a number, -1 for accepted and 0 for refused, so it is compared with these
        // values and not as a bool.
        EXPECT_EQ(w.mblnRecordValidated, c.valid ? -1 : 0);
        if (*c.message) {
            ASSERT_FALSE(prompter.messages.empty());
            EXPECT_TRUE(prompter.messages.back().text.contains(c.message)) << prompter.messages.back().text.toStdString();
        } else {
            EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        }
        if (c.tab >= 0) {
            EXPECT_EQ(w.sstEmployees->currentIndex(), c.tab);
        }
        // No request is a null pointer and is turned into an empty name, which equals the "" of
        // the table.
        EXPECT_EQ(w.mFocusRequest ? w.mFocusRequest->objectName() : QString(), QString(c.focus));
        w.cmdCancelOperation->click();
    }
}

// Texts pasted whole from a spreadsheet bring TABs and line breaks: the
// checks take them as blanks, and the boxes show what will be saved.
TEST_P(ValidateRecordTest, PastedTabsAndLineBreaksBecomeBlanksBeforeTheChecks) {
    frmEmployees w;
    ASSERT_TRUE(open(w));
    fill(w);
    w.txtName->setText("Doe\tSmith");
    // Each control character becomes one blank, so CR LF leaves two, and the blanks at the end
    // stay in the box.
    w.txtFirstName->setText("Jane\r\n");
    w.txtCity->setText("Ottawa\tON");
    // The literal is cut in two because the 7 would otherwise be read as a third digit of the
    // hexadecimal escape.
    w.txtEmployeeID->setText("A\x1f" "7");
    prompter.messages.clear();
    w.ValidateRecord();
    EXPECT_EQ(w.mblnRecordValidated, -1);
    EXPECT_EQ(w.txtName->text(), "Doe Smith");
    EXPECT_EQ(w.txtFirstName->text(), "Jane  ");
    EXPECT_EQ(w.txtCity->text(), "Ottawa ON");
    EXPECT_EQ(w.txtEmployeeID->text(), "A 7");
}

// Follows one stored employee through a modification: first unchanged, then with a typed total
// that contradicts the times, and last through the final summary.
TEST_P(ValidateRecordTest, AModifiedEmployeeIsNotHisOwnNamesakeAndKeepsHisPassword) {
    const qint64 doe = employee("Doe", "Jane", "JDOE", sales);
    // Gives him what the checks ask for: a schedule of one 8-hour day, an e-mail address and a
    // main approver. Without these a message would come up before the typed total is even tried.
    db.Execute("UPDATE Employees SET MONDAY_FirstHalfStart = 8, MONDAY_FirstHalfEnd = 16, HoursWorkedMonday = 8, "
               "EMailAddress = 'jane@example.com', AttendanceApprovedBy_Main = ? WHERE RecordID = ?",
               {boss, doe});
    // Stands in for the selection window and returns his id. The hook is global, so it is taken
    // out again once cmdModify has used it.
    employees::EmployeePicker() = [doe](QWidget*) { return qint32(doe); };
    frmEmployees w;
    ASSERT_TRUE(open(w));
    w.cmdModify->click();
    employees::EmployeePicker() = nullptr;
    ASSERT_EQ(w.mlRecordID, doe);
    // The stored password is not shown. An empty box is accepted here, while the same empty box on
    // a new employee is an error.
    EXPECT_EQ(w.txtPassword->text(), "");
    w.ValidateRecord();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
    EXPECT_EQ(w.mblnRecordValidated, -1);
    EXPECT_EQ(gsngHoursWorkedDaily, 8.0f);

    // A typed total that disagrees with the times: asked once, listed.
    w.mblnRecordValidated = 0;
    // 7 hours and 30 minutes typed against times that run from 8 to 16, which make 8. The handlers
    // are called by hand in the order a user would cause them.
    w.txtTotalHours[1]->setText("7");
    w.txtTotal_Change(1);
    w.txtTotalMinutes[1]->setText("30");
    w.txtTotal_Change(1);
    w.txtTotal_LostFocus(1, false);
    prompter.answerButton(2);
    w.ValidateRecord();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "WARNING:");
    EXPECT_TRUE(prompter.messages[0].text.contains("Monday\t\t07:30\t\t08:00\r\n"));
    EXPECT_EQ(w.mblnRecordValidated, 0);
    w.ValidateRecord();  // Yes this time (the first button)
    EXPECT_EQ(w.mblnRecordValidated, -1);
    // The Yes is remembered by the window: a further check passes with the disagreement still
    // there and adds no third message.
    w.ValidateRecord();
    EXPECT_EQ(prompter.messages.size(), 2u);  // not asked again

    // The summary: only Yes lets the caller write.
    w.mblnRecordValidated = 0;
    // ApproveRecord() writes the same verdict field as the checks, so the field is set to 0 first
    // and its answer can be read from it.
    prompter.answerButton(2);
    w.ApproveRecord();
    EXPECT_EQ(w.mblnRecordValidated, 0);
    EXPECT_TRUE(prompter.messages.back().text.startsWith("Modify the selected employee record as follows?"));
    prompter.answerButton(1);
    w.ApproveRecord();
    EXPECT_EQ(w.mblnRecordValidated, -1);
}

TALLYRA_ON_BOTH_ENGINES(ValidateRecordTest);

} // namespace

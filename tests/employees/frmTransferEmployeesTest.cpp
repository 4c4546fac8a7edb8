// The transfer window: what each band offers by the user's rights, the
// clicks that choose, the checks and the confirmation, and what a completed
// move leaves behind.
#include "EmployeeYearFixture.h"

#include "employees/EmployeeTransfer.h"
#include "employees/frmEmployees.h"
#include "employees/frmTransferEmployees.h"
#include "support/CommitRelay.h"

#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

// Works the transfer window through its lists and its Transfer button, then compares three things:
// the window's own members, the messages caught by the prompter and the units stored in the
// employee's row. A test logs a user in first and opens the window after that, because loading
// fills the lists according to the user's rights. Choices are then made by the text of a list
// entry, an answer to the confirmation is queued, and the button is pressed. The small list
// readers here serve the fixture and the tests alike.
QStringList texts(const QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    return t;
}

// Gives an empty string when nothing is selected, so a cleared choice is tested by comparing with
// "". It asks for the selected items and not for the current row, since a Qt list can have a
// current row that is not selected.
QString selected(const QListWidget* list) {
    const QList<QListWidgetItem*> s = list->selectedItems();
    return s.isEmpty() ? QString() : s.front()->text();
}

// Matches the whole text and gives the first row that has it, or -1 when there is none; click()
// relies on the -1 to report a missing entry.
int rowOf(const QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return i;
    return -1;
}

// Adds to the fixture's units a small staff: Ash and Birch in two groups of Sales, Cedar in
// Payroll's Clerks, Dale in the other organisation without a group, and Elm, who is deactivated.
// The expected lists in the tests name these people, so a change to the staff changes many of
// them.
class frmTransferEmployeesTest : public EmployeeYearFixture {
protected:
    void SetUp() override {
        EmployeeYearFixture::SetUp();
        // A skip raised in the base SetUp returns from that function only. Without this check the
        // employees would be inserted although the base had given up its own preparation.
        if (IsSkipped()) return;
        ash = employee("Ash", "Ann", acme, sales, north);
        birch = employee("Birch", "Bob", acme, sales, south);
        cedar = employee("Cedar", "Cy", acme, payroll, clerks);
        dale = employee("Dale", "Dee", other, field, 0);
        // Deactivated ten days ago but placed in Sales and North like Ash, so Elm would appear in
        // the lists if they did not leave deactivated employees out.
        employee("Elm", "Old", acme, sales, north, {{"DeactivatedDate", today - 10}});
    }
    void TearDown() override {
        // The step hook is not part of the window and outlives it. Clearing it here, which happens
        // even after a fatal assertion, keeps a hook that throws from reaching the next test.
        transfer::setStepHook({});
        EmployeeYearFixture::TearDown();
    }
    // The first string gives the levels the user may read, the second those the user may modify:
    // here all four for reading and the global one for modifying. The user's own units are Acme,
    // Sales and North.
    void logInGlobal() { logIn(acme, sales, north, "GODg", "G"); }
    // Takes the handler as a member pointer, so one helper serves all the lists of the window. An
    // entry that is not there fails the test, but ASSERT_GE leaves only this function: the caller
    // goes on with its next line.
    void click(QListWidget* list, void (frmTransferEmployees::*handler)(int), const QString& text) {
        const int row = rowOf(list, text);
        ASSERT_GE(row, 0) << text.toStdString();
        list->setCurrentRow(row);  // as the mouse does
        ((*w).*handler)(row);
    }
    // Replaces the window of an earlier round by a new one, so a loop over cases starts without
    // old choices. Form_Load is called by hand because the window is not shown. Rights have to be
    // set before this call, as the lists are filled here.
    void open() {
        w = std::make_unique<frmTransferEmployees>();
        w->Form_Load();
    }
    // Chooses Ann and the Payroll / Clerks destination.
    void chooseAnnToClerks() {
        // Only the group is clicked on the destination side; the window derives Payroll and Acme
        // from Clerks by itself.
        click(w->lstFromEmployee, &frmTransferEmployees::lstFromEmployee_Click, "Ash, Ann");
        click(w->lstToGroup, &frmTransferEmployees::lstToGroup_Click, "Clerks");
    }
    // Reads the row afresh from the database, so it tells what was written and not what the window
    // believes. The order is organisation, department, group, and 0 stands for no unit at that
    // level.
    std::array<int, 3> unitsOf(qint64 emp) {
        dao::Recordset r = db.OpenRecordset("SELECT OrganizationID, DepartmentID, GroupID FROM Employees WHERE RecordID = ?", {emp});
        return {r.Fields("OrganizationID").toInt(), r.Fields("DepartmentID").toInt(), r.Fields("GroupID").toInt()};
    }

    std::unique_ptr<frmTransferEmployees> w;
    qint64 ash = 0, birch = 0, cedar = 0, dale = 0;
};

TEST_P(frmTransferEmployeesTest, TheListsFollowTheUsersRightsAndUnits) {
    struct Case {
        const char* who;
        const char* reads;
        const char* modifies;
        QStringList organizations, departments, groups, employees;
        std::array<bool, 3> enabled;  // organisation, department, group lists
    };
    // The unit lists follow what the user may read, the employee list what the user may modify. In
    // the fifth case Payroll and Clerks are therefore listed, but Cedar, who works there, is not.
    // The logged-in user is in North too and is not offered: the group case expects Ash alone.
    const std::vector<Case> cases = {
        {"global", "GODg", "G", {"Acme", "Other"}, {"Field", "Payroll", "Sales"}, {"Clerks", "North", "South"},
         {"Ash, Ann", "Birch, Bob", "Cedar, Cy", "Dale, Dee"}, {true, true, true}},
        {"organisation", "ODg", "O", {"Acme"}, {"Payroll", "Sales"}, {"Clerks", "North", "South"},
         {"Ash, Ann", "Birch, Bob", "Cedar, Cy"}, {false, true, true}},
        {"department", "Dg", "D", {"Acme"}, {"Sales"}, {"North", "South"}, {"Ash, Ann", "Birch, Bob"}, {false, false, true}},
        {"group", "g", "g", {"Acme"}, {"Sales"}, {"North"}, {"Ash, Ann"}, {false, false, false}},
        {"reads the organisation, modifies the department", "ODg", "D", {"Acme"}, {"Payroll", "Sales"},
         {"Clerks", "North", "South"}, {"Ash, Ann", "Birch, Bob"}, {false, true, true}},
        {"views only", "ODg", "", {"Acme"}, {"Payroll", "Sales"}, {"Clerks", "North", "South"}, {}, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        logIn(acme, sales, north, c.reads, c.modifies);
        open();
        EXPECT_EQ(texts(w->lstFromOrganization), c.organizations);
        EXPECT_EQ(texts(w->lstToOrganization), c.organizations);
        EXPECT_EQ(texts(w->lstFromDepartment), c.departments);
        EXPECT_EQ(texts(w->lstToDepartment), c.departments);
        EXPECT_EQ(texts(w->lstFromGroup), c.groups);
        EXPECT_EQ(texts(w->lstToGroup), c.groups);
        EXPECT_EQ(texts(w->lstFromEmployee), c.employees);
        // A list is locked when the user can read no more than one unit at its level by right.
        // Reading the organisation, for example, locks the organisation list at Acme but leaves
        // departments and groups open.
        EXPECT_EQ(w->lstFromOrganization->isEnabled(), c.enabled[0]);
        EXPECT_EQ(w->lstToOrganization->isEnabled(), c.enabled[0]);
        EXPECT_EQ(w->lstFromDepartment->isEnabled(), c.enabled[1]);
        EXPECT_EQ(w->lstToDepartment->isEnabled(), c.enabled[1]);
        EXPECT_EQ(w->lstFromGroup->isEnabled(), c.enabled[2]);
        EXPECT_EQ(w->lstToGroup->isEnabled(), c.enabled[2]);
        // These stay enabled even for the user who only views and is offered nobody, so a refusal
        // is left to the checks made when Transfer is pressed.
        EXPECT_TRUE(w->lstFromEmployee->isEnabled());
        EXPECT_TRUE(w->cmdProcess->isEnabled());
        EXPECT_TRUE(prompter.messages.empty());
    }
}

TEST_P(frmTransferEmployeesTest, EmployeesWithAccentsSortIntoPlace) {
    employee("Émond", "Zoé", acme, sales, north);
    employee("Zed", "Al", acme, sales, north);
    logInGlobal();
    open();
    // By plain character code É (U+00C9) comes after Z (U+005A), which would put Émond last. The
    // list has to place the name between Dale and Zed.
    EXPECT_EQ(texts(w->lstFromEmployee),
              QStringList({"Ash, Ann", "Birch, Bob", "Cedar, Cy", "Dale, Dee", "Émond, Zoé", "Zed, Al"}));
    click(w->lstFromGroup, &frmTransferEmployees::lstFromGroup_Click, "North");
    // mid(1) drops the reload entry at the top. The narrowed list is checked as well, so that the
    // order holds there and not only after loading.
    EXPECT_EQ(texts(w->lstFromEmployee).mid(1), QStringList({"Ash, Ann", "Émond, Zoé", "Zed, Al"}));
}

TEST_P(frmTransferEmployeesTest, UnitClicksNarrowTheEmployeesAndChooseASingleOne) {
    logInGlobal();
    open();
    // Acme holds the user and three others: the reload entry, then them.
    click(w->lstFromOrganization, &frmTransferEmployees::lstFromOrganization_Click, "Acme");
    EXPECT_EQ(texts(w->lstFromEmployee), (QStringList{"(Reload all employees)", "Ash, Ann", "Birch, Bob", "Cedar, Cy"}));
    // With three employees left the window chooses nobody; it is a single match that gets chosen.
    EXPECT_EQ(w->mlEmployee, 0);
    // South holds Bob alone: he is chosen at once, his units follow.
    click(w->lstFromGroup, &frmTransferEmployees::lstFromGroup_Click, "South");
    EXPECT_EQ(w->mlEmployee, birch);
    // The list shows the family name first, while the name kept for the messages has the first
    // name in front.
    EXPECT_EQ(w->msEmployeeName, "Bob Birch");
    EXPECT_EQ(selected(w->lstFromEmployee), "Birch, Bob");
    EXPECT_EQ(selected(w->lstFromDepartment), "Sales");
    EXPECT_EQ(selected(w->lstFromOrganization), "Acme");
    // Dale has no group: choosing him clears the group list's choice.
    click(w->lstFromOrganization, &frmTransferEmployees::lstFromOrganization_Click, "Other");
    EXPECT_EQ(w->mlEmployee, dale);
    EXPECT_EQ(selected(w->lstFromDepartment), "Field");
    EXPECT_EQ(selected(w->lstFromGroup), "");
    // A unit without employees leaves the reload entry alone.
    click(w->lstFromDepartment, &frmTransferEmployees::lstFromDepartment_Click, "Field");
    // Dale is still the only employee of Field, so clicking his department keeps him chosen.
    EXPECT_EQ(w->mlEmployee, dale);
    // Moves Dale away behind the window's back while his organisation stays the same. The next
    // click on Field finds nobody, so the list has to be read from the database again, and the
    // earlier choice must not survive it.
    db.Execute("UPDATE Employees SET DepartmentID = ? WHERE RecordID = ?", {payroll, dale});
    click(w->lstFromDepartment, &frmTransferEmployees::lstFromDepartment_Click, "Field");
    EXPECT_EQ(texts(w->lstFromEmployee), QStringList{"(Reload all employees)"});
    EXPECT_EQ(w->mlEmployee, 0);
}

TEST_P(frmTransferEmployeesTest, DestinationClicksDeriveTheLevelsAboveAndTheReloadEntryClearsTheLowerOnes) {
    logInGlobal();
    open();
    click(w->lstToDepartment, &frmTransferEmployees::lstToDepartment_Click, "Field");
    EXPECT_EQ(w->miToOrganization, other);
    EXPECT_EQ(selected(w->lstToOrganization), "Other");
    // Clerks can be clicked although the destination is Other and Field by now: the group's own
    // parents replace both of them.
    click(w->lstToGroup, &frmTransferEmployees::lstToGroup_Click, "Clerks");
    EXPECT_EQ(w->miToOrganization, acme);
    EXPECT_EQ(w->mlToDepartment, payroll);
    EXPECT_EQ(selected(w->lstToDepartment), "Payroll");
    // A click on an organisation goes the other way and clears the levels below it, even though
    // Payroll and Clerks do belong to Acme.
    click(w->lstToOrganization, &frmTransferEmployees::lstToOrganization_Click, "Acme");
    EXPECT_EQ(w->mlToDepartment, 0);
    EXPECT_EQ(w->mlToGroup, 0);
    EXPECT_EQ(selected(w->lstToDepartment), "");
    EXPECT_EQ(selected(w->lstToGroup), "");

    click(w->lstToGroup, &frmTransferEmployees::lstToGroup_Click, "Clerks");
    click(w->lstFromOrganization, &frmTransferEmployees::lstFromOrganization_Click, "Acme");
    // The reload entry empties the lower destination levels but keeps both organisations. The
    // employee list is whole again and includes Dale, who is not in Acme, and the reload entry
    // itself is gone from it.
    click(w->lstFromEmployee, &frmTransferEmployees::lstFromEmployee_Click, "(Reload all employees)");
    EXPECT_EQ(w->mlToDepartment, 0);
    EXPECT_EQ(w->mlToGroup, 0);
    EXPECT_EQ(w->miToOrganization, acme);
    EXPECT_EQ(selected(w->lstToOrganization), "Acme");
    EXPECT_EQ(selected(w->lstFromOrganization), "Acme");
    EXPECT_EQ(selected(w->lstToGroup), "");
    EXPECT_EQ(w->mlEmployee, 0);
    EXPECT_EQ(texts(w->lstFromEmployee), (QStringList{"Ash, Ann", "Birch, Bob", "Cedar, Cy", "Dale, Dee"}));
    EXPECT_EQ(texts(w->lstToDepartment), (QStringList{"Field", "Payroll", "Sales"}));
}

TEST_P(frmTransferEmployeesTest, TransferRefusesIncompleteChoicesInOrder) {
    logInGlobal();
    open();
    // First press with nothing chosen, second with an employee but no destination. The missing
    // employee is told first, and neither press gets as far as the confirmation, since two
    // messages are all there is.
    w->cmdProcess->click();
    click(w->lstFromEmployee, &frmTransferEmployees::lstFromEmployee_Click, "Ash, Ann");
    w->cmdProcess->click();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "ERROR:");
    EXPECT_EQ(prompter.messages[0].text, "You must select the name of the employee you wish to transfer!");
    EXPECT_EQ(prompter.messages[1].text, "You must specify where the employee is being transferred to!");
    EXPECT_EQ(w->mblnTransferValidated, 0);
}

TEST_P(frmTransferEmployeesTest, TheQuestionSpellsOutBothLocationsAndNoWritesNothing) {
    logInGlobal();
    open();
    chooseAnnToClerks();
    prompter.answerButton(2);  // No
    w->cmdProcess->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "CONFIRM:");
    EXPECT_EQ(prompter.messages[0].buttonSet, 4);
    // Compared in full, with its line ends, tabs and padding spaces, because the text lines up the
    // unit names by them. A change of wording or spacing in the window has to be made here too.
    EXPECT_EQ(prompter.messages[0].text,
              "Do you wish to transfer Ann Ash from:\r\n\r\n"
              "Organization:\tAcme\r\nDepartment:  \tSales\r\nGroup:\t\tNorth\r\n\r\nTO:\r\n\r\n"
              "Organization:\tAcme\r\nDepartment:  \tPayroll\r\nGroup:\t\tClerks\r\n");
    EXPECT_EQ(unitsOf(ash), (std::array<int, 3>{int(acme), int(sales), int(north)}));
    // No leaves the choices in place, and the second press below relies on that: it asks again
    // without anything being chosen anew.
    EXPECT_EQ(w->mlEmployee, ash);
    EXPECT_EQ(w->mlToGroup, clerks);
    EXPECT_EQ(selected(w->lstToGroup), "Clerks");
    EXPECT_FALSE(w->mblnEmployeesMoved);

    // A box closed without an answer is no Yes either; in French the
    // question names the levels in French.
    gblnEnglish = 0;
    // The language was switched while the window was open, so the text has to be chosen when the
    // button is pressed. Messages are not cleared in between, which is why the French question is
    // messages[1].
    prompter.answerClose();
    w->cmdProcess->click();
    EXPECT_EQ(prompter.messages[1].title, "VEUILLEZ CONFIRMER:");
    EXPECT_EQ(prompter.messages[1].buttonSet, 9);
    EXPECT_TRUE(prompter.messages[1].text.startsWith("Souhaitez-vous transférer Ann Ash de:\r\n\r\nOrganisation:\tAcme\r\n"
                                                     "Département: \tSales\r\nGroupe:\t\tNorth\r\n\r\nÀ:"));
    EXPECT_EQ(unitsOf(ash), (std::array<int, 3>{int(acme), int(sales), int(north)}));
}

TEST_P(frmTransferEmployeesTest, ACompletedMoveRefillsTheWindowAndCarriesTheCalendarOnlyWhenItShowsHim) {
    struct Case {
        const char* shows;
        qint32 calendarEmployee;
        bool follows;
    };
    logInGlobal();
    // Only a calendar that shows the moved employee follows the move. With glEmployee at 0 or at
    // Birch, the calendar's department stays Sales and its group 0.
    const std::vector<Case> cases = {{"him", qint32(ash), true}, {"his department", 0, false}, {"another", qint32(birch), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // The round before has moved Ash to Payroll, so she is put back where the confirmation and
        // the checks expect her to start.
        db.Execute("UPDATE Employees SET OrganizationID = ?, DepartmentID = ?, GroupID = ? WHERE RecordID = ?",
                   {acme, sales, north, ash});
        glEmployee = c.calendarEmployee;
        // Set anew in each round, because the case that follows the move leaves Payroll and Clerks
        // in these globals.
        giOrganization = qint16(acme), glDepartment = qint32(sales), glGroup = 0;
        prompter.messages.clear();
        open();
        chooseAnnToClerks();
        prompter.answerButton(1);  // Yes
        w->cmdProcess->click();
        // The question and the completion; a third message would mean that something else was
        // reported on the way.
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[1].title, "OPERATION COMPLETED:");
        EXPECT_EQ(prompter.messages[1].text, "The selected employee has been transferred.");
        EXPECT_EQ(unitsOf(ash), (std::array<int, 3>{int(acme), int(payroll), int(clerks)}));
        EXPECT_EQ(w->mblnReloadCalendar, c.follows);
        EXPECT_EQ(glDepartment, c.follows ? qint32(payroll) : qint32(sales));
        EXPECT_EQ(glGroup, c.follows ? qint32(clerks) : 0);
        EXPECT_TRUE(w->mblnEmployeesMoved);
        // A completed move forgets the employee, the units left and the units chosen, so that
        // pressing Transfer again cannot repeat it by accident. The casts bring the narrower
        // organisation members to the type of the others.
        for (qint32 member : {w->mlEmployee, qint32(w->miFromOrganization), w->mlFromDepartment, w->mlFromGroup,
                              qint32(w->miToOrganization), w->mlToDepartment, w->mlToGroup})
            EXPECT_EQ(member, 0);
        EXPECT_EQ(texts(w->lstFromEmployee), (QStringList{"Ash, Ann", "Birch, Bob", "Cedar, Cy", "Dale, Dee"}));
        EXPECT_EQ(selected(w->lstToGroup), "");
        EXPECT_TRUE(w->cmdQuit->isEnabled());
    }
}

TEST_P(frmTransferEmployeesTest, TheEmployeeWindowResetsAfterAMoveAndPassesTheCalendarOn) {
    logInGlobal();
    // Points the calendar at Ash, which is the condition for the reload flag that the employee
    // window must take over at the end.
    glEmployee = qint32(ash);
    frmEmployees employees;
    ASSERT_TRUE(employees.Open());
    employees.Form_Load();
    ASSERT_TRUE(employees.Form_Activate());
    prompter.answerButton(1);  // Yes to the question
    // Stands in for the user while the transfer window is modal. Both the answer and this function
    // are queued before the click, because cmdTransfer does not return until the dialog is done.
    // The cast to a reference throws if another dialog turns up.
    prompter.answerModal([this](QDialog& dialog) {
        auto& transfer = dynamic_cast<frmTransferEmployees&>(dialog);
        transfer.lstFromEmployee->setCurrentRow(rowOf(transfer.lstFromEmployee, "Ash, Ann"));
        transfer.lstFromEmployee_Click(transfer.lstFromEmployee->currentRow());
        // Only an organisation is chosen, so Ash ends up in Other with department and group at 0,
        // and the Sales and North she had are not carried along.
        transfer.lstToOrganization->setCurrentRow(rowOf(transfer.lstToOrganization, "Other"));
        transfer.lstToOrganization_Click(transfer.lstToOrganization->currentRow());
        transfer.cmdProcess_Click();
        transfer.cmdQuit_Click();
        return int(QDialog::Accepted);
    });
    employees.cmdTransfer->click();
    ASSERT_EQ(prompter.modalForms.size(), 1u);
    EXPECT_EQ(prompter.modalForms[0], "frmTransferEmployees");
    EXPECT_EQ(unitsOf(ash), (std::array<int, 3>{int(other), 0, 0}));
    EXPECT_EQ(employees.mblnReloadEmployees, -1);
    EXPECT_TRUE(employees.mblnReloadCalendar);
    EXPECT_TRUE(employees.cmdAdd->isEnabled());
}

TEST_P(frmTransferEmployeesTest, TransferAsksAgainWhetherTheEmployeeMayBeMoved) {
    struct Case {
        const char* why;
        std::function<void()> arrange;
        const char* title;
        const char* text;
    };
    // Being able to see an employee, or to approve the attendance, is not enough to move one. In
    // the last case the user may still modify Acme, where Ash works, so the employee passes and it
    // is the destination in Other that is refused.
    const std::vector<Case> cases = {
        {"deactivated meanwhile",
         [this] { db.Execute("UPDATE Employees SET DeactivatedDate = ? WHERE RecordID = ?", {today, ash}); },
         "UNABLE TO PROCEED:", "Ann Ash has been deactivated and cannot be transferred!"},
        {"views him only", [] { giGlobalLevelModify = 0; }, "OPERATION DENIED:",
         "You are not authorized to transfer Ann Ash!"},
        {"only approves him",
         [this] {
             giGlobalLevelModify = 0;
             giIsAuthorizedToApprove = 1;
             db.Execute("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {glUserID, ash});
         },
         "OPERATION DENIED:", "You are not authorized to transfer Ann Ash!"},
        {"employees module withdrawn", [] { giAccessToEmployeesModule = 0; },
         "OPERATION DENIED:", "You are not authorized to transfer Ann Ash!"},
        {"destination out of reach",
         [] { giGlobalLevelRead = 0, giGlobalLevelModify = 0, giOrganizationLevelModify = 1; },
         "OPERATION DENIED:", "You are not authorized to transfer an employee to the location you specified!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The arrange steps take rights away and alter Ash's row, so a round logs in again and
        // resets both columns before it opens the window.
        logInGlobal();
        db.Execute("UPDATE Employees SET DeactivatedDate = 0, AttendanceApprovedBy_Main = 0 WHERE RecordID = ?", {ash});
        open();
        // The window driven directly: Ann to Other's Field department.
        w->mlEmployee = qint32(ash);
        w->msEmployeeName = "Ann Ash";
        w->miToOrganization = qint16(other);
        w->mlToDepartment = qint32(field);
        // Comes after open() on purpose: the window has loaded under full rights, and the change
        // must be noticed when Transfer is pressed.
        c.arrange();
        prompter.messages.clear();
        w->cmdProcess_Click();
        // One message only, so the refusal comes before the confirmation is asked; no answer is
        // queued for it either.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, c.title);
        EXPECT_EQ(prompter.messages[0].text, c.text);
        EXPECT_EQ(unitsOf(ash), (std::array<int, 3>{int(acme), int(sales), int(north)}));
    }
}

TEST_P(frmTransferEmployeesTest, AFailedMoveIsShownAndLoggedAndKeepsEveryChoice) {
    logInGlobal();
    open();
    chooseAnnToClerks();
    // Makes the move fail partway, at the step named Attendance, as a locked record would. The
    // number 3260 given here has to come back in the message shown to the user.
    transfer::setStepHook([](const QString& step) {
        if (step == "Attendance") throw dao::DaoError(3260, "Couldn't update; currently locked.");
    });
    prompter.answerButton(1);
    w->cmdProcess->click();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[1].text.startsWith(
        "The following error has occurred as the requested transfer was being processed:\r\n\r\n3260: "));
    const QStringList log = errorLogLines();
    // One line in the log, with the window and the method as fields between tabs.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("\tfrmTransferEmployees\tcmdProcess_Click\t")) << log[0].toStdString();
    EXPECT_EQ(unitsOf(ash), (std::array<int, 3>{int(acme), int(sales), int(north)}));
    // Unlike a completed move, a failed one keeps the employee and the destination, so the user
    // can press Transfer again.
    EXPECT_EQ(w->mlEmployee, ash);
    EXPECT_EQ(w->mlToGroup, clerks);
    EXPECT_FALSE(w->mblnEmployeesMoved);
}

// Two workstations: the other one deactivates the destination's
// organisation, department or group, or places the group under another
// department, after this window listed it. The move is refused naming the
// unit, nothing is written, and the lists are read again.
TEST_P(frmTransferEmployeesTest, ADestinationChangedElsewhereAfterTheListsIsRefusedByName) {
    struct Case {
        const char* name;
        const char* meanwhile;  // run at the other workstation, %1 the unit
        qint64 unit;
        const char* told;
    };
    const Case cases[] = {
        {"organisation deactivated", "UPDATE Organizations SET Active = 0 WHERE RecordID = ?", acme,
         "The organization «Acme» was deactivated"},
        {"department deactivated", "UPDATE Departments SET Active = 0 WHERE RecordID = ?", payroll,
         "The department «Payroll» was deactivated"},
        {"group deactivated", "UPDATE Groups SET Active = 0 WHERE RecordID = ?", clerks,
         "The group «Clerks» was deactivated"},
        {"group placed under another department", "UPDATE Groups SET DepartmentID = ? WHERE RecordID = ?", clerks,
         "The group «Clerks» was deactivated, or placed under another unit"},
    };
    logInGlobal();
    // A workspace and connection of its own, so the changes reach the database without passing
    // through the window's connection.
    auto otherWs = dao::DBEngine::CreateWorkspace();
    dao::Database elsewhere = openMain(otherWs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        chooseAnnToClerks();
        const QString meanwhile = QString::fromLatin1(c.meanwhile);
        // Only the statement that moves the group has two placeholders: the new department, Sales,
        // comes first and the unit second. The others take the unit alone.
        elsewhere.Execute(meanwhile, meanwhile.count('?') == 2 ? QVariantList{sales, c.unit} : QVariantList{c.unit});
        // Counted before the press and compared afterwards, so that a refused move is seen to
        // leave no row in Employees_Modifications either.
        const int copies = value("SELECT COUNT(*) FROM Employees_Modifications").toInt();
        prompter.messages.clear();
        prompter.answerButton(1);  // Yes
        w->cmdProcess->click();
        // The question comes first and the refusal second, so the destination is tested again
        // after the Yes, when the time spent on the question has passed too.
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[1].title, "UNABLE TO PROCEED:");
        EXPECT_TRUE(prompter.messages[1].text.startsWith(QString::fromUtf8(c.told)))
            << prompter.messages[1].text.toStdString();
        EXPECT_TRUE(prompter.messages[1].text.contains("nothing was transferred"));
        EXPECT_EQ(unitsOf(ash), (std::array<int, 3>{int(acme), int(sales), int(north)}));
        EXPECT_EQ(value("SELECT COUNT(*) FROM Employees_Modifications").toInt(), copies);
        EXPECT_EQ(w->mlToGroup, 0) << "the lists read again";
        EXPECT_FALSE(w->mblnEmployeesMoved);
        // Makes all units active and puts Clerks back under Payroll, so that the next round finds
        // the destination in the lists again.
        elsewhere.Execute("UPDATE Organizations SET Active = 1");
        elsewhere.Execute("UPDATE Departments SET Active = 1");
        elsewhere.Execute("UPDATE Groups SET Active = 1, DepartmentID = ? WHERE RecordID = ?", {payroll, clerks});
    }
    // In French, by the French name.
    gblnEnglish = 0;
    open();
    chooseAnnToClerks();
    elsewhere.Execute("UPDATE Departments SET Active = 0 WHERE RecordID = ?", {payroll});
    prompter.answerButton(1);
    w->cmdProcess->click();
    // Takes the last message, since those of the round before have not been cleared here.
    EXPECT_TRUE(prompter.messages.back().text.startsWith(QString::fromUtf8("Le département «Payroll» a été désactivé(e)")))
        << prompter.messages.back().text.toStdString();
    otherWs.Close();
}

// On the server, the move's commit answer lost and not read back: Transfer
// pressed again finds this workstation's own move, never "changed by
// another user".
TEST_P(frmTransferEmployeesTest, ATransferPressedAgainAfterALostAnswerFindsItsOwnMove) {
    // Only the server engine has a commit answer travelling over a connection, so the file engine
    // has nothing to lose here.
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    // The program has to connect through the relay before anything else happens, or its commits
    // would not pass where an answer can be dropped.
    pointProgramAtServer(relay.app(serverDatabase()));
    logInGlobal();
    // In the first round the program can ask the database at once whether the move was saved. In
    // the second it cannot, so it reports an error and the user presses Transfer again.
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "server away" : "read back at once");
        db.Execute("UPDATE Employees SET OrganizationID = ?, DepartmentID = ?, GroupID = ? WHERE RecordID = ?",
                   {acme, sales, north, ash});
        open();
        chooseAnnToClerks();
        prompter.messages.clear();
        prompter.answerButton(1);  // Yes
        // Armed right before the press, so that the commit which loses its answer is the move's
        // and not that of the reset above.
        relay.loseNextCommitAnswer(away);
        w->cmdProcess->click();
        // Lets connections through again, which the second press needs to look up what became of
        // the first.
        relay.refuseNewConnections(false);
        if (away) {
            EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
            EXPECT_TRUE(prompter.messages.back().text.contains("may have been saved"));
            EXPECT_EQ(w->mlToGroup, clerks) << "the choices kept";
            w->cmdProcess->click();
        }
        EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
        EXPECT_TRUE(prompter.messages.back().text.startsWith("The selected employee has been transferred."));
        // The message goes on after its usual sentence, which is why the line above compares only
        // the beginning. The addition tells the user that the outcome was looked up and not simply
        // confirmed.
        EXPECT_TRUE(prompter.messages.back().text.contains("the database shows that the change was saved"));
        for (const auto& m : prompter.messages) EXPECT_FALSE(m.text.contains("nothing was transferred"));
        EXPECT_EQ(unitsOf(ash), (std::array<int, 3>{int(acme), int(payroll), int(clerks)}));
        EXPECT_TRUE(w->mblnEmployeesMoved);
    }
    // Two rounds, two moves, two rows: the second press in the round with the server away must
    // recognise the move already made and not record it twice. The resets between rounds are plain
    // updates and add none.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Employees_Modifications").toInt(), 2);
}

// Supplies the parameters the TEST_P bodies need to run; engine() tells a test which of the two it
// is on.
TALLYRA_ON_BOTH_ENGINES(frmTransferEmployeesTest);

} // namespace

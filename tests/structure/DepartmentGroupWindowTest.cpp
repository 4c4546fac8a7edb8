// The department and group windows against a real main database: their
// lists, what each operation writes and carries along, and what a refusal
// or a failure leaves behind.
#include "StructureFixture.h"

#include "structure/frmDepartments.h"
#include "structure/frmGroups.h"
#include "structure/UnitStore.h"
#include "ui/ErrorGuard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace modCommon;
using namespace structure;

namespace {

// Drives frmDepartments and frmGroups through their click handlers, then reads the database and
// the messages to see what each operation did. SetUp lays down two organisations, a department in
// each and one group; a test adjusts these rows, opens a window and works its buttons. The first
// click on Add, Modify or Deactivate starts the operation and a later click on the same button
// carries it out. The prompter hands out queued answers and keeps the messages shown. Rights,
// language and failures are set through globals and fixture helpers before the step they should
// affect.
const QStringList kDepartmentColumns = {"RecordID", "FiscalYear", "OrganizationID", "DepartmentFrenchName",
                                        "DepartmentEnglishName", "EnteredBy", "EnteredDate", "ModifiedBy",
                                        "ModifiedDate", "Active", "PreviousID", "DepartmentHead"};
// The order counts here and in the department list: expected rows are written as a QVariantList
// and compared position by position. Groups carry a DepartmentID after the OrganizationID and have
// no DepartmentHead.
const QStringList kGroupColumns = {"RecordID", "FiscalYear", "OrganizationID", "DepartmentID", "GroupFrenchName",
                                   "GroupEnglishName", "EnteredBy", "EnteredDate", "ModifiedBy", "ModifiedDate",
                                   "Active", "PreviousID"};

// Keeps the order shown, so comparing with an expected list checks the sorting as well as which
// names are offered.
QStringList listed(const QComboBox* box) {
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
    return names;
}

// Same rule for list widgets: the texts come back in row order, whether or not a row is selected.
QStringList listed(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

// Adds to StructureTest the starting rows, the two ways of picking an entry and short readers for
// the results. The ids of the starting rows stay in members, so a test can name a unit in SQL
// without looking it up.
class DepartmentGroupWindowTest : public StructureTest {
protected:
    // Two organisations with a department each, and a group in the first.
    void SetUp() override {
        StructureTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it is tested here before
        // any row is added.
        if (IsSkipped()) return;
        sales = addOrganization("Sales", "Ventes");
        works = addOrganization("Works", "Travaux");
        payroll = addDepartment(sales, "Payroll", "Paie");
        audit = addDepartment(works, "Audit", "Vérification");
        team = addGroup(sales, payroll, "Team", "Équipe");
    }

    // Picks an entry of the record list by its displayed text, which depends on the language in
    // force. Setting the index from code does not emit the combo box's activated signal, so the
    // click handler is called directly afterwards.
    void choose(structure::UnitWindow& w, const QString& name) {
        const int index = w.cboRecords->findText(name);
        // A failing ASSERT leaves this helper only; the calling test carries on with its next
        // line.
        ASSERT_GE(index, 0) << name.toStdString();
        w.cboRecords->setCurrentIndex(index);
        w.cboRecords_Click(index);
    }
    // Picks an organisation or department in a parent list. The name must match exactly one row,
    // so two parents with the same name would fail here. Unlike a row that merely becomes current
    // through focus, an item set this way is also selected.
    void pickParent(QListWidget* list, const QString& name) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found[0]);
    }
    // The titles in the order shown. Comparing the whole vector also proves that no further
    // message appeared, while front() and back() look at one end only. Tests that need a clean
    // start empty prompter.messages first.
    std::vector<QString> titles() const {
        std::vector<QString> t;
        for (const auto& m : prompter.messages) t.push_back(m.title);
        return t;
    }
    int active(const QString& table, int id) const { return value(table, id, "Active").toInt(); }
    // Where an employee stands: organisation, department, group.
    QVariantList place(int employee) const {
        return rowValues("Employees", {"OrganizationID", "DepartmentID", "GroupID"}, "RecordID = ?", {employee});
    }

    // Filled by SetUp. Payroll stands under Sales and holds Team; Audit stands under Works and
    // starts without a group.
    int sales = 0, works = 0, payroll = 0, audit = 0, team = 0;
};

// The two states of the record list follow different rules. On opening, a unit is listed when its
// parent is active, whatever its own Active flag: Legal is in, Audit under the inactive Works is
// out. In the deactivate state the unit's own flag decides, so Audit comes in and Legal drops out.
TEST_P(DepartmentGroupWindowTest, ListsFollowTheOperation) {
    onMain("UPDATE Organizations SET Active = 0 WHERE RecordID = ?", {works});  // Audit stays active
    addDepartment(sales, "Legal", "Juridique", 0);
    addGroup(works, audit, "Crew", "Brigade");
    addGroup(sales, payroll, "Night", "Nuit", 0);
    frmDepartments departments;
    ASSERT_TRUE(departments.Open());
    EXPECT_EQ(listed(departments.cboRecords), (QStringList{"Legal", "Payroll"})) << "under active organisations";
    EXPECT_EQ(listed(departments.lstOrganizations), QStringList{"Sales"});
    EXPECT_EQ(departments.miOrganizationID, sales) << "the only organisation is chosen";
    EXPECT_EQ(departments.msOrganization, "Sales");
    departments.cmdDeactivate_Click();
    EXPECT_EQ(listed(departments.cboRecords), (QStringList{"Audit", "Payroll"})) << "active departments";
    EXPECT_FALSE(departments.cmdDeactivate->isEnabled()) << "nothing chosen yet";

    frmGroups groups;
    ASSERT_TRUE(groups.Open());
    // Only the direct parent counts. Audit is active although its organisation is not, so Audit
    // can be chosen as a parent and its group Crew is listed.
    EXPECT_EQ(listed(groups.lstDepartments), (QStringList{"Audit", "Payroll"}));
    EXPECT_EQ(listed(groups.cboRecords), (QStringList{"Crew", "Night", "Team"}));
    groups.cmdDeactivate_Click();
    EXPECT_EQ(listed(groups.cboRecords), (QStringList{"Crew", "Team"}));
}

// With Audit inactive, Payroll is the one active department. Opening the window chooses it and
// sets the organisation from it, so the new group is saved without a call to pickParent.
TEST_P(DepartmentGroupWindowTest, TheOnlyActiveDepartmentIsChosenForANewGroup) {
    onMain("UPDATE Departments SET Active = 0 WHERE RecordID = ?", {audit});
    frmGroups w;
    ASSERT_TRUE(w.Open());
    EXPECT_EQ(w.miDepartmentID, payroll);
    EXPECT_EQ(w.miOrganizationID, sales);
    w.cmdAdd_Click();
    w.txtEnglishName->setText(" Team ");  // names may repeat
    // One answer for the confirmation and one for the closing message.
    prompter.answerButton(1).answerButton(1);
    w.cmdAdd_Click();
    ASSERT_EQ(titles().back(), "OPERATION COMPLETED:");
    EXPECT_TRUE(prompter.messages[0].text.contains("Department:\t\tPayroll\r\nGroup English name: \tTeam\r\n"));
    // The name cannot identify the new row, because the group from SetUp is also called Team; the
    // highest RecordID does.
    const int id = count("SELECT MAX(RecordID) FROM Groups");
    // The stored names have lost the spaces typed around them, and the French name left blank has
    // taken the English one. The organisation is Sales, the one to which the chosen department
    // belongs.
    EXPECT_EQ(rowValues("Groups", kGroupColumns, "RecordID = ?", {id}),
              (QVariantList{id, year, sales, payroll, "Team", "Team", "CLERK", kToday, "", 0, 1, 0}));
    EXPECT_EQ(staleFlag(), 1);
}

// Each window needs an active parent of its own kind. The groups window is refused for want of a
// department while both organisations are still active; the departments window is refused only
// after the organisations are inactive too.
TEST_P(DepartmentGroupWindowTest, AYearWithoutParentsRefusesTheWindow) {
    onMain("UPDATE Departments SET Active = 0");
    frmGroups groups;
    EXPECT_FALSE(groups.Open());
    ASSERT_EQ(titles(), std::vector<QString>{"OPERATION DENIED:"});
    EXPECT_EQ(prompter.messages[0].text,
              "Before you can update your list of groups you must first set up at least one department in fiscal "
              "year 2026!");
    onMain("UPDATE Organizations SET Active = 0");
    frmDepartments departments;
    EXPECT_FALSE(departments.Open());
    EXPECT_TRUE(prompter.messages.back().text.startsWith("Before you can update your list of departments"));
}

// Saving a department also writes one CategoriesDepartments row for each category of the year.
// IsUsed follows the second argument given to addCategory: 1 for Vacation, 0 for Hidden, and 1 for
// Old in spite of its third argument 0.
TEST_P(DepartmentGroupWindowTest, ANewDepartmentIsLinkedToEveryCategoryOfTheYear) {
    const int vacation = addCategory("Vacation", 1);
    const int hidden = addCategory("Hidden", 0);
    const int old = addCategory("Old", 1, 0);
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdAdd_Click();
    pickParent(w.lstOrganizations, "Works");
    w.txtFrenchName->setText("Achats");
    prompter.answerButton(1).answerButton(1);
    w.cmdAdd_Click();
    ASSERT_EQ(titles().back(), "OPERATION COMPLETED:");
    EXPECT_TRUE(prompter.messages[0].text.contains("Organization:\t\tWorks\r\n"));
    // Only the French name was typed. Finding the row by its English name shows that the empty one
    // was filled from the other.
    const int id = count("SELECT RecordID FROM Departments WHERE DepartmentEnglishName = 'Achats'");
    EXPECT_EQ(rowValues("Departments", kDepartmentColumns, "RecordID = ?", {id}),
              (QVariantList{id, year, works, "Achats", "Achats", "CLERK", kToday, "", 0, 1, 0, 0}));
    for (const auto& [category, used] : std::vector<std::pair<int, int>>{{vacation, 1}, {hidden, 0}, {old, 1}})
        EXPECT_EQ(count("SELECT IsUsed FROM CategoriesDepartments WHERE DepartmentID = ? AND CategoryID = ? AND "
                        "FiscalYear = ?",
                        {id, category, year}),
                  used);
    // Three links for three categories: saving the new department adds none for Payroll or Audit,
    // which the fixture wrote directly.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CategoriesDepartments"), 3);
    EXPECT_EQ(staleFlag(), 1);
}

// The department and its links are saved together or not at all. With the third of four links
// refused, neither the department nor the links to A and B may remain.
TEST_P(DepartmentGroupWindowTest, AFailedLinkLeavesNoDepartmentAndSavingAgainMakesOne) {
    std::vector<int> categories;
    for (const char* name : {"A", "B", "C", "D"}) categories.push_back(addCategory(name, 1));
    // The link to the third category fails, after the department's row.
    failWrites("CategoriesDepartments", "INSERT", QStringLiteral("NEW.CategoryID = %1").arg(categories[2]));
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdAdd_Click();
    pickParent(w.lstOrganizations, "Sales");
    w.txtEnglishName->setText("Legal");
    // No answer is queued, yet the click gets past the confirmation and reaches the write: the
    // prompter's default counts as agreement. Many tests below rely on this.
    w.cmdAdd_Click();
    ASSERT_EQ(titles().back(), "AN ERROR HAS OCCURRED:");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Departments WHERE DepartmentEnglishName = 'Legal'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CategoriesDepartments"), 0);
    // A failed save leaves the stale flag at 0, whereas a completed one sets it to 1.
    EXPECT_EQ(staleFlag(), 0);
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");
    // The log line holds the window and the handler as separate fields between tabs, so both names
    // have to match exactly.
    EXPECT_TRUE(errorLogLines().last().contains("\tfrmDepartments\tcmdAdd_Click\t"));

    stopFailingWrites("CategoriesDepartments", "INSERT");
    // Nothing is typed or picked again. The window has kept the name and the organisation and
    // still shows SAVE, so one more click completes the same operation, with one department and
    // four links.
    w.cmdAdd_Click();
    EXPECT_EQ(titles().back(), "OPERATION COMPLETED:");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Departments WHERE DepartmentEnglishName = 'Legal'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CategoriesDepartments"), 4);
}

// Moving a department rewrites the organisation of its groups and employees, active or not. The
// rows cover an employee in a group, one who has left and has no group, an inactive group, and an
// employee of the same organisation outside the department, who must stay where he is.
TEST_P(DepartmentGroupWindowTest, ADepartmentMovesWithItsGroupsAndEmployees) {
    const int inactiveGroup = addGroup(sales, payroll, "Night", "Nuit", 0);
    const int inGroup = addEmployee(sales, payroll, team);
    const int left = addEmployee(sales, payroll, 0, 46000);
    const int elsewhere = addEmployee(sales, 0, 0);
    // Read before the move, because Departments_Modifications must receive the row exactly as it
    // stood, including its old organisation and its old modification fields.
    const QVariantList before = rowValues("Departments", kDepartmentColumns, "RecordID = ?", {payroll});
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    choose(w, "Payroll");
    EXPECT_EQ(w.miLoadedOrganizationID, sales);
    pickParent(w.lstOrganizations, "Works");
    prompter.answerButton(2);  // No to the warning
    w.cmdModify_Click();
    ASSERT_EQ(titles(), std::vector<QString>{"WARNING:"});
    EXPECT_TRUE(prompter.messages[0].text.startsWith("You are moving «Payroll» under a new organization!"));
    EXPECT_TRUE(prompter.messages[0].text.contains("will be assigned to «Works» as well."));
    EXPECT_EQ(value("Departments", payroll, "OrganizationID"), sales);
    // After a No the window still holds the record and the new organisation. The next click
    // therefore asks again and can go through without another choice.
    EXPECT_EQ(w.cmdModify->text(), "UPDATE");

    w.cmdModify_Click();  // Yes
    ASSERT_EQ(titles().back(), "OPERATION COMPLETED:");
    EXPECT_EQ(rowValues("Departments_Modifications", kDepartmentColumns, "RecordID = ?", {payroll}), before);
    EXPECT_EQ(value("Departments", payroll, "OrganizationID"), works);
    EXPECT_EQ(value("Groups", team, "OrganizationID"), works);
    EXPECT_EQ(value("Groups", inactiveGroup, "OrganizationID"), works);
    // Only the organisation changes for the people who move: (Sales, Payroll, Team) becomes
    // (Works, Payroll, Team).
    EXPECT_EQ(place(inGroup), (QVariantList{works, payroll, team}));
    EXPECT_EQ(place(left), (QVariantList{works, payroll, 0}));
    EXPECT_EQ(place(elsewhere), (QVariantList{sales, 0, 0}));
    EXPECT_EQ(staleFlag(), 1);
}

// Whether an update is a move depends on the organisation chosen when UPDATE is clicked, not on
// the list having been touched. Here the choice goes to Works and back to Sales, so the ordinary
// confirmation appears in place of the warning.
TEST_P(DepartmentGroupWindowTest, RenamingAsksTheConfirmationAndMovesNothing) {
    const int employee = addEmployee(sales, payroll, team);
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    choose(w, "Payroll");
    pickParent(w.lstOrganizations, "Works");
    pickParent(w.lstOrganizations, "Sales");  // back to its own: no move
    w.txtFrenchName->setText("Salaires");     // the other language only
    w.cmdModify_Click();
    ASSERT_EQ(titles(), (std::vector<QString>{"CONFIRM:", "OPERATION COMPLETED:"}));
    EXPECT_TRUE(prompter.messages[0].text.contains("Organization (Division): \tSales\r\n"));
    EXPECT_EQ(value("Departments", payroll, "DepartmentFrenchName"), "Salaires");
    EXPECT_EQ(place(employee), (QVariantList{sales, payroll, team}));
}

// Employees refuses updates, so the move cannot be completed. The department, its group and the
// history table must then show no trace of it, and the window stays on UPDATE with the record
// still open.
TEST_P(DepartmentGroupWindowTest, AFailureInTheMiddleOfAMoveLeavesEveryRowWhereItWas) {
    const int employee = addEmployee(sales, payroll, team);
    failWrites("Employees", "UPDATE");
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    choose(w, "Payroll");
    pickParent(w.lstOrganizations, "Works");
    w.cmdModify_Click();
    ASSERT_EQ(titles().back(), "AN ERROR HAS OCCURRED:");
    EXPECT_EQ(value("Departments", payroll, "OrganizationID"), sales);
    EXPECT_EQ(value("Groups", team, "OrganizationID"), sales);
    EXPECT_EQ(place(employee), (QVariantList{sales, payroll, team}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Departments_Modifications"), 0);
    EXPECT_EQ(w.cmdModify->text(), "UPDATE");
}

// Moving a group changes two levels for its employees, the organisation and the department, while
// their GroupID stays. (Sales, Payroll, Team) becomes (Works, Audit, Team), also for the one who
// has left. The employee of Payroll without a group does not follow.
TEST_P(DepartmentGroupWindowTest, AGroupMovesWithEveryOneOfItsEmployees) {
    const int working = addEmployee(sales, payroll, team);
    const int left = addEmployee(sales, payroll, team, 46000);
    const int other = addEmployee(sales, payroll, 0);
    const QVariantList before = rowValues("Groups", kGroupColumns, "RecordID = ?", {team});
    frmGroups w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    choose(w, "Team");
    EXPECT_EQ(w.msDepartment, "Payroll");
    pickParent(w.lstDepartments, "Audit");
    w.cmdModify_Click();
    // The warning takes the place of the confirmation: a move asks one question, not two.
    ASSERT_EQ(titles(), (std::vector<QString>{"WARNING:", "OPERATION COMPLETED:"}));
    EXPECT_TRUE(prompter.messages[0].text.startsWith("You are moving «Team» under a new department!"));
    EXPECT_EQ(rowValues("Groups_Modifications", kGroupColumns, "RecordID = ?", {team}), before);
    EXPECT_EQ(rowValues("Groups", {"OrganizationID", "DepartmentID", "ModifiedBy"}, "RecordID = ?", {team}),
              (QVariantList{works, audit, "CLERK"}));
    EXPECT_EQ(place(working), (QVariantList{works, audit, team}));
    EXPECT_EQ(place(left), (QVariantList{works, audit, team}));
    EXPECT_EQ(place(other), (QVariantList{sales, payroll, 0}));
}

// A unit cannot be deactivated while an active employee belongs to it, and a department also
// counts those who sit in its groups. So Payroll is refused because of the one employee in Team,
// while the empty group Night goes through.
TEST_P(DepartmentGroupWindowTest, DeactivationCountsTheUnitsActiveEmployees) {
    const int night = addGroup(sales, payroll, "Night", "Nuit");
    addEmployee(sales, payroll, team);  // active, in a group of the department
    frmDepartments departments;
    ASSERT_TRUE(departments.Open());
    departments.cmdDeactivate_Click();
    choose(departments, "Payroll");
    departments.cmdDeactivate_Click();
    ASSERT_EQ(titles(), std::vector<QString>{"OPERATION NOT ALLOWED:"});
    EXPECT_TRUE(prompter.messages[0].text.contains("To deactivate Payroll, you must first"));
    EXPECT_EQ(active("Departments", payroll), 1);
    // A refusal ends the operation. That is why the second attempt on this same window, further
    // down, begins again with a first click and a new choice.
    EXPECT_TRUE(departments.buttons().idle());

    frmGroups groups;
    ASSERT_TRUE(groups.Open());
    groups.cmdDeactivate_Click();
    choose(groups, "Night");
    groups.cmdDeactivate_Click();
    EXPECT_EQ(titles().back(), "OPERATION COMPLETED:");
    EXPECT_EQ(active("Groups", night), 0);
    EXPECT_EQ(active("Groups", team), 1) << "a group takes only itself";
    EXPECT_EQ(active("Departments", payroll), 1);

    // A non-zero DeactivatedDate takes an employee out of the count, so Payroll can now be
    // deactivated.
    onMain("UPDATE Employees SET DeactivatedDate = 46000 WHERE FiscalYear = ?", {year});
    departments.cmdDeactivate_Click();
    choose(departments, "Payroll");
    departments.cmdDeactivate_Click();
    EXPECT_EQ(titles().back(), "OPERATION COMPLETED:");
    EXPECT_EQ(active("Departments", payroll), 0);
    // A department takes its groups with it, in contrast to the group above, which took only
    // itself. Audit, under another organisation, is not touched.
    EXPECT_EQ(active("Groups", team), 0);
    EXPECT_EQ(active("Departments", audit), 1);
    EXPECT_EQ(staleFlag(), 1);
}

// While its list is empty, the window reads its lists again each time it
// is the active window again: a department another workstation added
// meanwhile is listed; a year left without organisations closes it.
TEST_P(DepartmentGroupWindowTest, AnEmptyListIsReadAgainWhenTheWindowIsActiveAgain) {
    // Groups go before departments, so that no group is left pointing at a deleted department.
    onMain("DELETE FROM Groups");
    onMain("DELETE FROM Departments");
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.show();
    w.activateWindow();
    // Activation comes from the window system some time after it is asked for. The window must
    // really be active before another can take its place, or returning to it would not count as a
    // new activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.cboRecords->count(), 0);
    // Lets a second window become active, hides it and returns to w, which gives w one new
    // activation. The last wait also ends when w is no longer visible, because a reload that finds
    // no organisation closes it and it would then never become active.
    const auto coverAndReturn = [&] {
        QWidget other;
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        other.hide();
        w.activateWindow();
        (void)QTest::qWaitFor([&] { return w.isActiveWindow() || !w.isVisible(); });
    };
    // Written straight to the database, past the window, as another workstation would do it.
    addDepartment(works, "Audit", "Vérification");
    coverAndReturn();
    EXPECT_EQ(listed(w.cboRecords), QStringList{"Audit"});
    EXPECT_EQ(listed(w.lstOrganizations), (QStringList{"Sales", "Works"}));

    // Listed: another activation reads nothing more.
    addDepartment(sales, "Payroll", "Paie");
    coverAndReturn();
    EXPECT_EQ(listed(w.cboRecords), QStringList{"Audit"});

    onMain("DELETE FROM Departments");
    w.cmdCancelOperation_Click();  // reads the lists: none
    ASSERT_EQ(w.cboRecords->count(), 0);
    onMain("UPDATE Organizations SET Active = 0");
    // Emptied so that the check below sees only what this last activation shows: one message,
    // after which the window is gone.
    prompter.messages.clear();
    coverAndReturn();
    EXPECT_EQ(titles(), std::vector<QString>{"OPERATION DENIED:"});
    EXPECT_FALSE(w.isVisible());
}

// With the table renamed, the count of the group's employees fails. That must not pass for a count
// of zero, which would allow the deactivation; the group stays active and the error is shown.
TEST_P(DepartmentGroupWindowTest, AFailingCountRefusesTheDeactivation) {
    onMain("ALTER TABLE Employees RENAME TO EmployeesElsewhere");
    frmGroups w;
    ASSERT_TRUE(w.Open());
    w.cmdDeactivate_Click();
    choose(w, "Team");
    w.cmdDeactivate_Click();
    EXPECT_EQ(titles().back(), "AN ERROR HAS OCCURRED:");
    EXPECT_EQ(active("Groups", team), 1);
}

// The same failures while no error line can be written (the log on a full
// device; on the server no right to add to its error table as well): the
// failure's own message, and the window goes on.
TEST_P(DepartmentGroupWindowTest, AFailureWhoseLogCannotBeWrittenIsShownAndTheWindowGoesOn) {
    makeErrorLogFail();
    frmGroups w;
    ASSERT_TRUE(w.Open());
    // The handlers return nothing, so the wrapper supplies the true that EXPECT_TRUE looks for
    // once a handler has run to its end.
    const auto run = [](const std::function<void()>& handler) {
        return RunGuarded([&] {
            handler();
            return true;
        });
    };
    structureOnMain("ALTER TABLE Employees RENAME TO EmployeesElsewhere");
    EXPECT_TRUE(run([&] {
        w.cmdDeactivate_Click();
        choose(w, "Team");
        w.cmdDeactivate_Click();  // the count of its employees fails
    }));
    EXPECT_EQ(titles().back(), "AN ERROR HAS OCCURRED:");
    // The text must be that of an ordinary failure, not one that speaks of shutting down: the
    // window is used again below.
    EXPECT_FALSE(prompter.messages.back().text.contains("shut down"));
    // The table is put back before the operation is cancelled, so the second half starts with a
    // new operation and meets one failure only, that of the Groups table.
    structureOnMain("ALTER TABLE EmployeesElsewhere RENAME TO Employees");
    w.cmdCancelOperation_Click();

    structureOnMain("ALTER TABLE Groups RENAME TO GroupsAway");
    prompter.messages.clear();
    EXPECT_TRUE(run([&] {
        w.cmdModify_Click();
        choose(w, "Team");  // the group's read fails
    }));
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(titles().back(), "AN ERROR HAS OCCURRED:");
    EXPECT_FALSE(prompter.messages.back().text.contains("shut down"));
    structureOnMain("ALTER TABLE GroupsAway RENAME TO Groups");
}

// Choosing an inactive department under Modify asks whether to reactivate it. A Yes brings back
// its groups and employees too, which requires the employees right. Without that right nothing
// changes, neither the department nor an employee's date.
TEST_P(DepartmentGroupWindowTest, ReactivationNeedsTheEmployeesRightAndKeepsEachEmployeesHistory) {
    onMain("UPDATE Departments SET Active = 0 WHERE RecordID = ?", {payroll});
    onMain("UPDATE Groups SET Active = 0 WHERE RecordID = ?", {team});
    const int inGroup = addEmployee(sales, payroll, team, 46000);
    const int noGroup = addEmployee(sales, payroll, 0, 46100);
    giAccessToEmployeesModule = 0;
    {
        frmDepartments w;
        ASSERT_TRUE(w.Open());
        w.cmdModify_Click();
        prompter.answerButton(1);
        choose(w, "Payroll");
        EXPECT_EQ(titles(), (std::vector<QString>{"DEPARTMENT INACTIVE:", "OPERATION DENIED:"}));
        EXPECT_EQ(active("Departments", payroll), 0);
        EXPECT_EQ(value("Employees", inGroup, "DeactivatedDate"), 46000);
        // The refusal leaves no record chosen, so there is nothing for Modify to work on.
        EXPECT_FALSE(w.cmdModify->isEnabled());
    }
    // The first window was destroyed at the end of its block. The right is granted before a new
    // one is opened.
    giAccessToEmployeesModule = 1;
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    prompter.answerButton(1);
    choose(w, "Payroll");
    EXPECT_EQ(active("Departments", payroll), 1);
    EXPECT_EQ(active("Groups", team), 1);
    // The live row gets a date of 0, while the history row keeps each employee's own: 46000 for
    // one and 46100 for the other. BOSS is not the current user, CLERK, so the row must be a copy
    // of the earlier state.
    for (const auto& [employee, deactivated] : std::vector<std::pair<int, int>>{{inGroup, 46000}, {noGroup, 46100}}) {
        EXPECT_EQ(value("Employees", employee, "DeactivatedDate"), 0);
        EXPECT_EQ(rowValues("Employees_Modifications", {"DeactivatedDate", "DeactivatedBy", "ReasonForDeactivation"},
                            "RecordID = ?", {employee}),
                  (QVariantList{deactivated, "BOSS", "Left"}));
    }
    EXPECT_EQ(staleFlag(), 1);
    // After the reactivation the window goes straight on to editing the department, with its
    // organisation open to change.
    EXPECT_EQ(w.cmdModify->text(), "UPDATE");
    EXPECT_TRUE(w.lstOrganizations->isEnabled());
}

// Both employees belong to Payroll, but only one to Team. The other keeps his date of 46100 and
// gets no history row, hence the single row in Employees_Modifications.
TEST_P(DepartmentGroupWindowTest, AReactivatedGroupBringsBackItsEmployeesOnly) {
    onMain("UPDATE Groups SET Active = 0 WHERE RecordID = ?", {team});
    const int inGroup = addEmployee(sales, payroll, team, 46000);
    const int noGroup = addEmployee(sales, payroll, 0, 46100);
    frmGroups w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    prompter.answerButton(1);
    choose(w, "Team");
    EXPECT_EQ(titles().front(), "GROUP INACTIVE:");
    EXPECT_EQ(active("Groups", team), 1);
    EXPECT_EQ(value("Employees", inGroup, "DeactivatedDate"), 0);
    EXPECT_EQ(value("Employees", noGroup, "DeactivatedDate"), 46100);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Employees_Modifications"), 1);
}

// The list was read while the parent was active; another workstation then
// deactivated the parent (and with it the unit below). A Yes to the
// reactivation must not bring back a unit under an inactive parent.
TEST_P(DepartmentGroupWindowTest, NoUnitIsReactivatedUnderAParentDeactivatedElsewhere) {
    struct Case {
        UnitKind kind;
        bool deactivating;  // chosen in the deactivate state's list
        bool french;
    };
    // Both kinds of unit are covered, each chosen once from the modify list and once from the
    // deactivate list. The second case runs in French, so its names and titles are compared in
    // that language.
    const Case cases[] = {{UnitKind::Department, false, false}, {UnitKind::Department, true, true},
                          {UnitKind::Group, false, false}, {UnitKind::Group, true, false}};
    int n = 0;
    for (const Case& c : cases) {
        // The increment also numbers the units of the case, for example Unit 2 and Unité 2 in the
        // second. Units of earlier cases stay in the database, so choosing by name needs a
        // different name each time.
        SCOPED_TRACE(++n);
        const bool department = c.kind == UnitKind::Department;
        const QString table = department ? "Departments" : "Groups";
        const QString english = QStringLiteral("Unit %1").arg(n), french = QStringLiteral("Unité %1").arg(n);
        const QString shown = c.french ? french : english;
        const int unit = department ? addDepartment(sales, english, french) : addGroup(sales, payroll, english, french);
        // The deactivate list offers active units only, so in those cases the unit starts active
        // and becomes inactive through its parent. In the others it is inactive from the start.
        if (!c.deactivating) onMain(QStringLiteral("UPDATE %1 SET Active = 0 WHERE RecordID = ?").arg(table), {unit});
        // Already deactivated, so he does not stand in the way of the parent's deactivation; he is
        // also the one a reactivation would wrongly bring back. For a department he has no group,
        // for a group he stands in Payroll.
        const int employee = addEmployee(sales, department ? unit : payroll, department ? 0 : unit, 46000);
        gblnEnglish = c.french ? 0 : -1;
        prompter.messages.clear();
        std::unique_ptr<UnitWindow> w;
        if (department) w = std::make_unique<frmDepartments>();
        else w = std::make_unique<frmGroups>();
        ASSERT_TRUE(w->Open());
        if (c.deactivating) w->cmdDeactivate_Click();
        else w->cmdModify_Click();
        ASSERT_GE(w->cboRecords->findText(shown), 0);
        // Another workstation deactivates the parent, with everything below it.
        onHelperSession([&](dao::Database db) {
            // The parent is the organisation for a department and the department for a group. The
            // window has already filled its list and still offers the unit.
            EXPECT_EQ(DeactivateUnit(db, department ? UnitKind::Organization : UnitKind::Department,
                                     department ? sales : payroll, WriteContext::current()),
                      0);
        });
        prompter.answerButton(1);
        choose(*w, shown);
        const QString question = department ? (c.french ? "DÉPARTEMENT INACTIF:" : "DEPARTMENT INACTIVE:")
                                            : "GROUP INACTIVE:";
        // The question is still asked, because the unit was listed. After the Yes the parent's
        // present state decides, and nothing is written for the unit or its employee.
        EXPECT_EQ(titles(), (std::vector<QString>{question, c.french ? "OPÉRATION REFUSÉE:" : "OPERATION DENIED:"}));
        EXPECT_EQ(active(table, unit), 0);
        EXPECT_EQ(value("Employees", employee, "DeactivatedDate"), 46000);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Employees_Modifications WHERE RecordID = ?", {employee}), 0);
        // The list read again: the unit under an inactive parent is no
        // longer offered, and nothing stays chosen.
        EXPECT_LT(w->cboRecords->findText(shown), 0);
        EXPECT_FALSE(w->cboRecords->isHidden());
        EXPECT_EQ(w->miRecordID, 0);
        EXPECT_FALSE(w->cmdModify->isEnabled());
        EXPECT_FALSE(w->cmdDeactivate->isEnabled());
        EXPECT_TRUE(w->cmdCancelOperation->isEnabled());
        w->cmdCancelOperation_Click();
        // The window is destroyed before the rows and the language are reset, so it does not live
        // on into the next case.
        w.reset();
        // Every unit active again for the next case.
        for (const char* units : {"Organizations", "Departments", "Groups"})
            onMain(QStringLiteral("UPDATE %1 SET Active = 1").arg(QLatin1String(units)));
        gblnEnglish = -1;
    }
}

// Each window has its own right: without the groups right only the groups window is refused, and
// departments still opens. A closed year then refuses departments too. It takes a new window to
// show this, since Open does the checking.
TEST_P(DepartmentGroupWindowTest, BothWindowsAreRefusedWithoutTheirRightOrInAClosedYear) {
    giAccessToGroupsModule = 0;
    frmGroups groups;
    EXPECT_FALSE(groups.Open());
    frmDepartments departments;
    EXPECT_TRUE(departments.Open());
    onMain("UPDATE FiscalYears SET ClosedDate = 46380 WHERE RecordID = ?", {year});
    frmDepartments closed;
    EXPECT_FALSE(closed.Open());
    EXPECT_EQ(titles(), (std::vector<QString>{"OPERATION DENIED:", "OPERATION DENIED:"}));
    EXPECT_TRUE(prompter.messages.back().text.contains("is closed"));
}

TEST_P(DepartmentGroupWindowTest, InFrenchBothWindowsPutTheFrenchNameFirst) {
    gblnEnglish = 0;
    frmDepartments departments;
    ASSERT_TRUE(departments.Open());
    frmGroups groups;
    ASSERT_TRUE(groups.Open());
    for (structure::UnitWindow* w : std::initializer_list<structure::UnitWindow*>{&departments, &groups}) {
        // The record list and the first name field share one place. In French that place belongs
        // to the French name, which must then also come first in the order of the labels and of
        // the Tab key, with the English name marked as optional.
        EXPECT_EQ(w->txtFrenchName->geometry(), w->cboRecords->geometry());
        EXPECT_LT(w->lblFrenchName->y(), w->lblEnglishName->y());
        EXPECT_EQ(w->txtFrenchName->nextInFocusChain(), w->txtEnglishName);
        EXPECT_TRUE(w->lblEnglishName->text().endsWith("(facultatif)"));
        EXPECT_EQ(w->cmdQuit->text(), "Fermer");
    }
    // The parents follow the language as well: Payroll and Audit are listed under their French
    // names.
    EXPECT_EQ(listed(groups.lstDepartments), (QStringList{"Paie", "Vérification"}));
}

// Tabbing into the organisation list makes Qt set its current row without
// a choice: the check still asks for the organisation, and nothing goes
// under the first entry.
TEST_P(DepartmentGroupWindowTest, TabbingIntoTheParentListChoosesNothing) {
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdAdd_Click();
    w.txtEnglishName->setText("Legal");
    // Sent straight to the list, so the test needs neither a visible window nor a real key press.
    QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w.lstOrganizations, &tabbedIn);
    // Qt keeps the current row and the selection apart. Row 0 is current here while nothing is
    // selected, so a check that went by the current row would file the department under Sales.
    EXPECT_EQ(w.lstOrganizations->currentRow(), 0);
    EXPECT_TRUE(w.lstOrganizations->selectedItems().isEmpty());
    w.cmdAdd_Click();
    ASSERT_EQ(titles().front(), "ERROR:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("You must specify the organization"))
        << prompter.messages[0].text.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Departments WHERE DepartmentEnglishName = 'Legal'"), 0);
}

// A reload that finds no parent any more (deactivated elsewhere) shows its
// message once and closes the window, as at the opening, on every road that
// reads the lists again: the first click of Modify, Cancel, and the end of a
// completed operation.
TEST_P(DepartmentGroupWindowTest, AReloadWithoutParentsClosesTheWindowOnEveryRoad) {
    enum class Road { Modify, Cancel, Completed };
    struct Case {
        const char* what;
        bool groups;
        Road road;
    };
    const Case cases[] = {
        {"departments, modify", false, Road::Modify},   {"departments, cancel", false, Road::Cancel},
        {"departments, completed", false, Road::Completed}, {"groups, modify", true, Road::Modify},
        {"groups, cancel", true, Road::Cancel},         {"groups, completed", true, Road::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave the parents inactive, and the completed road leaves a unit inactive
        // as well. All three tables are reset so that each case opens on full lists.
        onMain("UPDATE Organizations SET Active = 1");
        onMain("UPDATE Departments SET Active = 1");
        onMain("UPDATE Groups SET Active = 1");
        prompter.messages.clear();
        std::unique_ptr<UnitWindow> w;
        if (c.groups) w = std::make_unique<frmGroups>();
        else w = std::make_unique<frmDepartments>();
        ASSERT_TRUE(w->Open());
        // Without this the check on isVisible at the end would hold even if nothing had closed the
        // window.
        w->show();
        const char* lastParent = c.groups ? "UPDATE Departments SET Active = 0" : "UPDATE Organizations SET Active = 0";
        std::vector<QString> expected{"OPERATION DENIED:"};
        switch (c.road) {
        case Road::Modify:
            // The parents disappear before the first click, which reads the lists again on its
            // own.
            onMain(lastParent);
            w->cmdModify_Click();
            break;
        case Road::Cancel:
            // Cancel needs an operation to end, so Add is started while the parents are still
            // active.
            w->cmdAdd_Click();
            onMain(lastParent);
            w->cmdCancelOperation_Click();
            break;
        case Road::Completed:
            w->cmdDeactivate_Click();
            // Neither unit has an employee here, so no active employee stands in the way of its
            // deactivation.
            choose(*w, c.groups ? "Team" : "Audit");
            // The parents go after the choice is made. The deactivation itself still completes,
            // and only the reload that follows it finds nothing, which gives two messages in this
            // order.
            onMain(lastParent);
            w->cmdDeactivate_Click();
            expected = {"OPERATION COMPLETED:", "OPERATION DENIED:"};
            break;
        }
        ASSERT_EQ(titles(), expected);
        EXPECT_TRUE(prompter.messages.back().text.startsWith(c.groups ? "Before you can update your list of groups"
                                                                      : "Before you can update your list of departments"));
        EXPECT_FALSE(w->isVisible());
    }
}

// Without the employees right a unit may come back as long as no employee
// comes back with it.
TEST_P(DepartmentGroupWindowTest, AReactivationThatBringsBackNoEmployeeNeedsNoEmployeesRight) {
    onMain("UPDATE Departments SET Active = 0 WHERE RecordID = ?", {payroll});
    addEmployee(sales, payroll, team);  // active: stays as he is
    giAccessToEmployeesModule = 0;
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    prompter.answerButton(1);
    choose(w, "Payroll");
    // Kept in a variable because titles() builds a new vector on each call, and std::count needs
    // both iterators from the same one.
    const std::vector<QString> shown = titles();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "DEPARTMENT INACTIVE:");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), QString("OPERATION DENIED:")), 0);
    EXPECT_EQ(active("Departments", payroll), 1);
}

// TEST_P only defines the tests; they run once the suite is instantiated, which happens here.
TALLYRA_ON_BOTH_ENGINES(DepartmentGroupWindowTest);

} // namespace

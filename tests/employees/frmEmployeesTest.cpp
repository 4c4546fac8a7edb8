// The employee window: its refusals, what it shows when it opens, the
// return to idle after typing, and the list button over the cache.
#include "EmployeeWindowFixture.h"

#include "core/modCommon.h"
#include "employees/frmEmployees.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace modCommon;

namespace {

// Drives an employee window over a test database and reads back its widgets, the program's global
// state and the messages the prompter has caught. The rows a window needs are written before it is
// opened, since opening fills the lists from them. Refusals go through ShowEmployeesWindow
// instead, which has to return before a modal form is shown. Once a window is open, buttons are
// clicked or handlers called directly, and the answer to a question is queued before the click
// that asks it.
class frmEmployeesTest : public EmployeeWindowTest {};

TEST_P(frmEmployeesTest, TheWindowRefusesToOpenWithTheReason) {
    struct Case {
        const char* why;
        std::function<void(frmEmployeesTest&)> arrange;
        const char* textPart;
    };
    // The cases build on one another: what one arranges is still in place for the next, so their
    // order matters. In the fourth the module right is still 0 from the third, yet the closed year
    // is the reason expected, so that check has to come before the one on the right.
    const std::vector<Case> cases = {
        {"no organisation", [](frmEmployeesTest&) {}, "set up at least one organization in fiscal year 2026-2027!"},
        {"no department", [](frmEmployeesTest& t) { t.organization("Acme"); },
         "set up at least one department in fiscal year 2026-2027!"},
        {"module right missing",
         [](frmEmployeesTest& t) {
             t.department("Sales", t.organization("Acme"));
             giAccessToEmployeesModule = 0;
         },
         "not authorized to update the list of employees"},
        {"closed year", [](frmEmployeesTest&) { glFiscalYearClosedDate = 46000; }, "fiscal year is closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both records are emptied for each case, so that the counts below belong to this attempt
        // alone.
        prompter.messages.clear();
        prompter.modalForms.clear();
        c.arrange(*this);
        EXPECT_EQ(employees::ShowEmployeesWindow(nullptr), 0);
        EXPECT_TRUE(prompter.modalForms.empty());
        // Fatal, because the next lines index messages[0]. Exactly one message also means that the
        // refusal stops at the first reason found.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED:");
        EXPECT_TRUE(prompter.messages[0].text.contains(c.textPart)) << prompter.messages[0].text.toStdString();
    }
}

TEST_P(frmEmployeesTest, OpeningSelectsSingleUnitsAndFillsTheFixedLists) {
    const qint64 acme = organization("Acme");
    const qint64 sales = department("Sales", acme);
    // Boss is the one active employee and may approve, which gives the 1 in mlActiveEmployees and
    // in the first-level approver list. The second row has a DeactivatedDate other than 0 and must
    // add to neither.
    insertRow(db, "Employees", {{"FiscalYear", giFiscalYear}, {"OrganizationID", acme}, {"DepartmentID", sales},
                                {"FamilyName", "Boss"}, {"FirstName", "Ann"}, {"IsAuthorizedToApprove", 1}});
    insertRow(db, "Employees", {{"FiscalYear", giFiscalYear}, {"OrganizationID", acme}, {"DeactivatedDate", 46000}});
    frmEmployees w;
    ASSERT_TRUE(open(w));
    EXPECT_EQ(w.windowTitle(), "Employees");
    EXPECT_EQ(w.txtFiscalYear->text(), "2026-2027");
    EXPECT_EQ(w.lstOrganizations->currentRow(), 0);
    EXPECT_EQ(w.lstDepartments->currentRow(), 0);
    EXPECT_EQ(w.miOrganization, acme);
    EXPECT_EQ(w.mlDepartment, sales);
    EXPECT_EQ(w.mlActiveEmployees, 1);
    EXPECT_EQ(w.cboApprovedBy_FirstLevel->count(), 1);
    // The list entry carries the employee's RecordID as its item data, which ties the name shown
    // to a row.
    EXPECT_EQ(w.cboApprovedBy_SecondLevel->itemData(0).toLongLong(),
              db.Scalar("SELECT RecordID FROM Employees WHERE FamilyName = 'Boss'").toLongLong());
    // Selected yet disabled: opening makes the choice, but the list stays locked until Add is
    // pressed.
    EXPECT_FALSE(w.lstOrganizations->isEnabled());
    EXPECT_FALSE(w.cmdCancelOperation->isEnabled());

    for (QComboBox* c : w.cboSecondHalfEndTime) {
        // One entry for every five minutes of a day: 24 * 12 = 288, so index 287 is 287 * 5 = 1435
        // minutes, or 23:55.
        ASSERT_EQ(c->count(), 288);
        EXPECT_EQ(c->itemText(0), "00:00");
        EXPECT_EQ(c->itemText(287), "23:55");
    }
    EXPECT_EQ(w.cboBirthYear->itemText(0), "1990");
    EXPECT_EQ(w.cboBirthYear->itemText(w.cboBirthYear->count() - 1), "1901");
    EXPECT_EQ(w.cboHireYear->itemText(0), "2026");  // from the fixed clock
    EXPECT_EQ(w.cboHireYear->itemText(w.cboHireYear->count() - 1), "1931");
    EXPECT_EQ(w.cboBirthDay->count(), 31);
    EXPECT_EQ(w.lstGroups->toolTip(), "Select the group under which the employee works");
}

TEST_P(frmEmployeesTest, CancelAfterTypingEmptiesTheFormAndReturnsToIdle) {
    // Two organisations with a department apiece leave opening no single unit to select, so the
    // empty selection expected at the end cannot be confused with one made on opening.
    department("Sales", organization("Acme"));
    department("Payroll", organization("Other"));
    frmEmployees w;
    ASSERT_TRUE(open(w));
    w.cmdAdd->click();
    EXPECT_EQ(w.cmdAdd->text(), "SAVE");
    for (QPushButton* b : {w.cmdQuit, w.cmdTransfer, w.cmdListRecords, w.cmdModify}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w.lstOrganizations->isEnabled());
    w.lstDepartments_Click(1);
    w.txtName->setText("Doe");
    w.txtComment->setPlainText("Night shift");
    w.txtPassword->setText("secret");
    w.cboBirthYear->setCurrentIndex(3);
    w.cboFirstHalfStartTime[2]->setCurrentIndex(100);
    w.txtTotalHours[4]->setText("8");
    // All the boxes are ticked, so that one the cancel passes over shows up in the loop below.
    for (QCheckBox* c : w.ProfileCheckBoxes()) c->setChecked(true);
    w.sstEmployees->setCurrentIndex(2);

    w.cmdCancelOperation->click();
    for (QWidget* box : w.TextBoxes()) {
        // TextBoxes mixes line edits with the multi-line comment box. The cast gives null for the
        // latter and its text is then read through txtComment, so that branch holds for that one
        // box only.
        const auto* line = qobject_cast<QLineEdit*>(box);
        EXPECT_TRUE(line ? line->text().isEmpty() : w.txtComment->toPlainText().isEmpty()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_EQ(w.cboBirthYear->currentText(), "");
    EXPECT_EQ(w.cboFirstHalfStartTime[2]->currentIndex(), -1);
    EXPECT_EQ(w.txtTotalHours[4]->text(), "");
    // Idle does not mean that all boxes are clear: chkIndividual_ReadOnly must end up ticked, and
    // it alone.
    for (QCheckBox* c : w.ProfileCheckBoxes())
        EXPECT_EQ(c->isChecked(), c == w.chkIndividual_ReadOnly) << c->objectName().toStdString();
    EXPECT_EQ(w.cmdAdd->text(), "Add");
    EXPECT_EQ(w.cmdModify->text(), "Modify");
    EXPECT_EQ(w.sstEmployees->currentIndex(), 0);
    for (QPushButton* b : {w.cmdQuit, w.cmdTransfer, w.cmdListRecords, w.cmdModify, w.cmdAdd}) EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(w.cmdCancelOperation->isEnabled());
    EXPECT_EQ(w.lstDepartments->selectedItems().size(), 0);
    EXPECT_EQ(w.mlDepartment, 0);
}

TEST_P(frmEmployeesTest, TheListButtonRebuildsOnlyAStaleCache) {
    const qint64 acme = organization("Acme");
    department("Sales", acme);
    insertRow(db, "Employees", {{"FiscalYear", giFiscalYear}, {"OrganizationID", acme}, {"FamilyName", "Doe"}});
    // This cached row matches no employee, which makes it a marker: it is there only as long as
    // the cache has not been rebuilt.
    insertRow(db, "Employees_List", {{"FiscalYear", giFiscalYear}, {"EmplID", 999}, {"FamilyName", "Cached"}});
    frmEmployees w;
    ASSERT_TRUE(open(w));
    auto cachedNames = [this] {
        return db.Scalar("SELECT COUNT(*) FROM Employees_List WHERE FamilyName = 'Cached'").toInt();
    };

    w.cmdListRecords->click();
    EXPECT_EQ(cachedNames(), 1);  // flag 0: the cache as it stands
    ASSERT_EQ(prompter.modalForms.size(), 1u);
    EXPECT_EQ(prompter.modalForms[0], "frmLists");
    EXPECT_EQ(gsListToShow, "");

    // The flag is raised after the window has opened, so the click itself has to notice it. The
    // rebuild replaces the marker by Doe and puts the flag back to 0, so that a later click can
    // use the cache again.
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {giFiscalYear});
    w.cmdListRecords->click();
    EXPECT_EQ(cachedNames(), 0);
    EXPECT_EQ(db.Scalar("SELECT FamilyName FROM Employees_List WHERE FiscalYear = ?", {giFiscalYear}).toString(), "Doe");
    EXPECT_EQ(db.Scalar("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {giFiscalYear}).toInt(), 0);
    EXPECT_EQ(prompter.modalForms.size(), 2u);
}

TEST_P(frmEmployeesTest, TheModulesTabTellsEveryoneButTheAdministratorWhoGrantsThem) {
    department("Sales", organization("Acme"));
    gsAdministratorName = "Ada Root";
    frmEmployees w;
    ASSERT_TRUE(open(w));
    w.sstEmployees_Click(3);
    EXPECT_TRUE(prompter.messages.empty());
    // Only the user name changes between the two calls, so it is gsUserName that decides whether
    // the message appears.
    gsUserName = "JDOE";
    w.sstEmployees_Click(3);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "FOR YOUR INFORMATION:");
    EXPECT_TRUE(prompter.messages[0].text.contains("(Ada Root)"));

    // However the tab is reached: Ctrl+Tab from the one before it.
    prompter.messages.clear();
    w.sstEmployees->setCurrentIndex(2);
    EXPECT_TRUE(prompter.messages.empty());
    // Tabs count from 0, so Ctrl+Tab leads from index 2 to 3. The key goes to the tab widget and
    // not to the handler, which shows that the change of tab is enough to bring the message.
    QTest::keyClick(w.sstEmployees, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(w.sstEmployees->currentIndex(), 3);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "FOR YOUR INFORMATION:");
}

TEST_P(frmEmployeesTest, TheScheduleTabFeedsItsEditor) {
    department("Sales", organization("Acme"));
    frmEmployees w;
    ASSERT_TRUE(open(w));
    w.cmdAdd->click();
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
    // sent by hand; without it a handler connected to activated would not run.
    auto choose = [](QComboBox* box, const QString& time) {
        box->setCurrentIndex(box->findText(time));
        emit box->activated(box->currentIndex());
    };
    choose(w.cboFirstHalfStartTime[1], "08:00");
    choose(w.cboFirstHalfEndTime[1], "12:00");
    EXPECT_EQ(w.txtTotalHours[1]->text(), "4");
    EXPECT_EQ(w.txtTotalMinutes[1]->text(), "0");
    // The second half would begin at 11:55, five minutes before the first ends at 12:00. The entry
    // is taken back and the total emptied, while the first half's start stays, as the 08:00
    // checked further down shows.
    choose(w.cboSecondHalfStartTime[1], "11:55");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "ERROR:");
    EXPECT_EQ(w.cboSecondHalfStartTime[1]->currentIndex(), -1);
    EXPECT_EQ(w.txtTotalHours[1]->text(), "");

    // No takes the tick off again and leaves the times alone. Yes keeps the tick and clears both
    // the list and the gsngFirstHalfStart value behind it.
    prompter.answerButton(2);  // No
    w.chkIrregularHours->click();
    EXPECT_FALSE(w.chkIrregularHours->isChecked());
    EXPECT_EQ(w.cboFirstHalfStartTime[1]->currentText(), "08:00");
    prompter.answerButton(1);  // Yes
    w.chkIrregularHours->click();
    EXPECT_TRUE(w.chkIrregularHours->isChecked());
    EXPECT_EQ(w.cboFirstHalfStartTime[1]->currentIndex(), -1);
    EXPECT_EQ(gsngFirstHalfStart[1], 0);
}

// GoogleTest runs a TEST_P body only when its suite is instantiated with parameters, so without
// this line none of the tests above would run.
TALLYRA_ON_BOTH_ENGINES(frmEmployeesTest);

} // namespace

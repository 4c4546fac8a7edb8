// The employee selector: what each read level lets the lists hold, and what
// each mode hands back.
#include "CalendarFixture.h"

#include "main/frmSelectEmployee.h"

#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

// Reads the entries in display order, so a comparison with an expected list checks the sorting as
// well as the content.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// An empty result means that nothing is selected; the null string returned then compares equal to
// the \"\" used in the expectations.
QString marked(const QListWidget* list) {
    const auto chosen = list->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.front()->text();
}

// Only makes the entry current; the tests call the matching _Click handler themselves afterwards.
// The assertion leaves this helper alone, so after a missing entry the calling test still goes on.
void click(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.front());
}

class frmSelectEmployeeTest : public CalendarFixture {
protected:
    // The order matters: the base set-up creates the year, units and employees used here, and a
    // skipped test must stop before touching the database. The second group must exist before
    // dora, who is placed in it.
    void SetUp() override {
        CalendarFixture::SetUp();
        if (IsSkipped()) return;
        otherGroup = insertRow(db, "Groups", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentID", dept},
                                              {"GroupEnglishName", "Budget"}, {"GroupFrenchName", "Budget"}, {"Active", 1}});
        insertRow(db, "Groups", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentID", otherDept},
                                 {"GroupEnglishName", "Review"}, {"GroupFrenchName", "Révision"}, {"Active", 1}});
        // An inactive department, which must not turn up in any of the expected department lists.
        insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentEnglishName", "Closed"},
                                      {"DepartmentFrenchName", "Fermé"}, {"Active", 0}});
        dora = employee("Adams", "Dora", dept, otherGroup, 8);
        // Makes dora the backup approver of cid, who works in another department. That is why
        // \"Young, Cid\" stays listed for her at the group level, and even when she has no group.
        db.Execute("UPDATE Employees SET AttendanceApprovedBy_Backup = ? WHERE RecordID = ?", {dora, cid});
        logInAs(dora, dept, otherGroup);
        showEmployee(dora, dept, otherGroup);  // the calendar shows the user himself
        // Both mode flags are static and outlive a dialog, so they are cleared before and after
        // each test to keep one test's mode out of the next.
        frmSelectEmployee::mblnSelectingEmployeeRecord = false;
        frmSelectEmployee::mblnModifyingEmployeeRecord = false;
    }
    void TearDown() override {
        frmSelectEmployee::mblnSelectingEmployeeRecord = false;
        frmSelectEmployee::mblnModifyingEmployeeRecord = false;
        CalendarFixture::TearDown();
    }
    // Sets the four global read levels together, so that no case inherits a level from the one
    // before it.
    void reads(int global, int organization, int department, int group) {
        giGlobalLevelRead = qint16(global);
        giOrganizationLevelRead = qint16(organization);
        giDepartmentLevelRead = qint16(department);
        giGroupLevelRead = qint16(group);
    }
    qint64 otherGroup = 0;
    qint32 dora = 0;
};

TEST_P(frmSelectEmployeeTest, EveryReadLevelBoundsTheLists) {
    // The four levels and the user's group are the input; the rest is what the dialog must show
    // after Load: the contents of the lists, which unit lists are enabled, and which unit is
    // marked. An empty mark means no selection.
    struct Case {
        const char* what;
        int global, organization, department, group;
        qint64 userGroup;
        QStringList organizations, departments, groups, employees;
        bool orgsEnabled, deptsEnabled, groupsEnabled;
        QString orgMark, deptMark, groupMark;
    };
    // Each case takes away more rights. Without the organization level, Review disappears because
    // it belongs to the other department. At the group level only Budget is left, with dora as its
    // member and cid through the backup approval. With group 0 the group list is empty and cid
    // alone remains.
    const std::vector<Case> cases = {
        {"every right", 1, 1, 1, 1, otherGroup,
         {"Branch", "Head office"}, {"Audit", "Finance"}, {"Budget", "Payroll", "Review"},
         {"Adams, Dora", "Brown, Bob", "Smith, Ann", "Young, Cid"}, true, true, true, "Head office", "Finance", "Budget"},
        {"department level", 0, 0, 1, 1, otherGroup,
         {"Head office"}, {"Finance"}, {"Budget", "Payroll"},
         {"Adams, Dora", "Brown, Bob", "Smith, Ann", "Young, Cid"}, false, true, true, "", "", "Budget"},
        {"group level", 0, 0, 0, 1, otherGroup,
         {"Head office"}, {"Finance"}, {"Budget"}, {"Adams, Dora", "Young, Cid"}, false, false, true, "", "", ""},
        {"group level without a group", 0, 0, 0, 1, 0,
         {"Head office"}, {"Finance"}, {}, {"Young, Cid"}, false, false, true, "", "", ""},
    };
    // Set once for all four dialogs, as none of them is answered with Select or Quit.
    frmSelectEmployee::mblnModifyingEmployeeRecord = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reads(c.global, c.organization, c.department, c.group);
        glUserGroup = qint32(c.userGroup);
        frmSelectEmployee dlg;
        dlg.Load();
        EXPECT_EQ(texts(dlg.lstOrganizations), c.organizations);
        EXPECT_EQ(texts(dlg.lstDepartments), c.departments);
        EXPECT_EQ(texts(dlg.lstGroups), c.groups);
        EXPECT_EQ(texts(dlg.lstEmployees), c.employees);
        EXPECT_EQ(dlg.lstOrganizations->isEnabled(), c.orgsEnabled);
        EXPECT_EQ(dlg.lstDepartments->isEnabled(), c.deptsEnabled);
        EXPECT_EQ(dlg.lstGroups->isEnabled(), c.groupsEnabled);
        EXPECT_EQ(marked(dlg.lstOrganizations), c.orgMark);
        EXPECT_EQ(marked(dlg.lstDepartments), c.deptMark);
        EXPECT_EQ(marked(dlg.lstGroups), c.groupMark);
        EXPECT_TRUE(dlg.lstEmployees->isEnabled());
        // Outside the calendar mode the shown employee is marked, when listed.
        EXPECT_EQ(marked(dlg.lstEmployees), c.employees.contains("Adams, Dora") ? "Adams, Dora" : "");
        EXPECT_FALSE(dlg.cmdSelect->isEnabled());
    }
}

// In calendar mode the choice goes into the globals behind the calendar as well as into the
// dialog. A unit that holds a single employee stands for that employee, while a unit with several
// is handed back as a unit.
TEST_P(frmSelectEmployeeTest, CalendarModeHandsBackTheChosenEmployeeOrUnit) {
    reads(1, 1, 1, 1);
    frmSelectEmployee::mblnSelectingEmployeeRecord = true;
    {
        frmSelectEmployee dlg;
        dlg.Load();
        EXPECT_EQ(marked(dlg.lstEmployees), "");  // no employee preset in this mode
        EXPECT_EQ(dlg.windowTitle(), "Reloading attendance displayed on calendar");
        // Audit has one employee: choosing the department chooses him.
        click(dlg.lstDepartments, "Audit");
        // The department narrows the employee list to one name beside the reload entry, which is
        // enough to enable Select without a click on the employee.
        dlg.lstDepartments_Click();
        EXPECT_EQ(texts(dlg.lstEmployees), QStringList({"(Reload all employees)", "Young, Cid"}));
        ASSERT_TRUE(dlg.cmdSelect->isEnabled());
        dlg.cmdSelect_Click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(dlg.mblnReloadCalendar);
        EXPECT_EQ(dlg.msSelectionCaption, "Cid Young");
        EXPECT_EQ(glEmployee, cid);
        EXPECT_EQ(glDepartment, qint32(otherDept));
        EXPECT_EQ(glGroup, 0);
        EXPECT_EQ(giOrganization, org);
    }
    // Raised again so that the second dialog opens in calendar mode whatever the first one left
    // behind.
    frmSelectEmployee::mblnSelectingEmployeeRecord = true;
    {
        frmSelectEmployee dlg;
        dlg.Load();
        // An employee is chosen first so that the group click has something to replace: afterwards
        // the chosen name is empty and glEmployee is 0, with the group and department in its
        // place.
        click(dlg.lstEmployees, "Smith, Ann");
        dlg.lstEmployees_Click();
        EXPECT_EQ(marked(dlg.lstGroups), "Payroll");
        // Then a group of several: the unit is chosen.
        click(dlg.lstGroups, "Payroll");
        dlg.lstGroups_Click();
        EXPECT_EQ(marked(dlg.lstDepartments), "Finance");
        dlg.cmdSelect_Click();
        EXPECT_EQ(dlg.msSelectionCaption, "Payroll");
        EXPECT_EQ(dlg.msChosenEmployee, "");
        EXPECT_EQ(glEmployee, 0);
        EXPECT_EQ(glGroup, qint32(group));
        EXPECT_EQ(glDepartment, qint32(dept));
    }
}

// Three dialogs in turn: modifying a record, exporting an employee, and calendar mode ended with
// Quit. The first two report through mlChosenEmployee; the last must leave everything as it was.
TEST_P(frmSelectEmployeeTest, OtherModesHandBackAnEmployeeAndCloseHandsBackNothing) {
    reads(1, 1, 1, 1);
    frmSelectEmployee::mblnModifyingEmployeeRecord = true;
    {
        frmSelectEmployee dlg;
        dlg.Load();
        EXPECT_EQ(dlg.cmdSelect->text(), "Retrieve selected employee record");
        click(dlg.lstEmployees, "Brown, Bob");
        dlg.lstEmployees_Click();
        dlg.cmdSelect_Click();
        EXPECT_EQ(dlg.mlChosenEmployee, bob);
        EXPECT_EQ(dlg.msChosenEmployee, "Bob Brown");
        EXPECT_EQ(glEmployee, dora);  // the calendar is left alone
        EXPECT_FALSE(frmSelectEmployee::mblnModifyingEmployeeRecord);
    }
    // This mode is chosen by a global variable, which this fixture's own set-up and tear-down do
    // not clear, so the test sets it back to 0 itself before the next dialog.
    gblnSelectEmployeeToExport = -1;
    {
        frmSelectEmployee dlg;
        dlg.Load();
        EXPECT_EQ(dlg.windowTitle(), "Exporting an employee");
        // A unit with several employees chooses none; Select still answers 0.
        click(dlg.lstGroups, "Payroll");
        dlg.lstGroups_Click();
        EXPECT_TRUE(dlg.cmdSelect->isEnabled());
        dlg.cmdSelect_Click();
        EXPECT_EQ(dlg.mlChosenEmployee, 0);
        // The reload entry returns to the opening state.
    }
    gblnSelectEmployeeToExport = 0;
    frmSelectEmployee::mblnSelectingEmployeeRecord = true;
    frmSelectEmployee dlg;
    dlg.Load();
    click(dlg.lstOrganizations, "Head office");
    dlg.lstOrganizations_Click();
    // The reload entry exists only once a unit has narrowed the list. Choosing it drops that
    // entry, marks the user's group Budget again, and brings back the four employees with nothing
    // to select.
    click(dlg.lstEmployees, "(Reload all employees)");
    dlg.lstEmployees_Click();
    EXPECT_FALSE(dlg.cmdSelect->isEnabled());
    EXPECT_EQ(marked(dlg.lstGroups), "Budget");
    EXPECT_EQ(texts(dlg.lstEmployees).size(), 4);
    // Quit has to clear the mode flag just as Select does, and glEmployee still names dora.
    dlg.cmdQuit_Click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.mblnReloadCalendar);
    EXPECT_EQ(glEmployee, dora);
    EXPECT_FALSE(frmSelectEmployee::mblnSelectingEmployeeRecord);
}

// Names with accents take their place in the alphabet, as in the employee
// window's own lists, not after Z.
TEST_P(frmSelectEmployeeTest, AccentedNamesAreListedInAlphabeticalOrder) {
    reads(1, 1, 1, 1);
    // Zoé is written before Ève, and Zed between them, so the order of insertion cannot produce
    // the expected list. By plain character code É comes after Z, which would put both Émonds
    // below Zed.
    employee("Émond", "Zoé", dept, group, 8);
    employee("Zed", "Al", dept, group, 8);
    employee("Émond", "Ève", dept, group, 8);
    insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentEnglishName", "Études"},
                                  {"DepartmentFrenchName", "Études"}, {"Active", 1}});
    frmSelectEmployee::mblnModifyingEmployeeRecord = true;
    frmSelectEmployee dlg;
    dlg.Load();
    EXPECT_EQ(texts(dlg.lstDepartments), QStringList({"Audit", "Études", "Finance"}));
    EXPECT_EQ(texts(dlg.lstEmployees), QStringList({"Adams, Dora", "Brown, Bob", "Émond, Ève", "Émond, Zoé",
                                                    "Smith, Ann", "Young, Cid", "Zed, Al"}));
    // The narrowed list has to be sorted in the same way, with the reload entry kept on top. Dora
    // and cid drop out because neither is in Payroll.
    click(dlg.lstGroups, "Payroll");
    dlg.lstGroups_Click();
    EXPECT_EQ(texts(dlg.lstEmployees), QStringList({"(Reload all employees)", "Brown, Bob", "Émond, Ève",
                                                    "Émond, Zoé", "Smith, Ann", "Zed, Al"}));
}

TALLYRA_ON_BOTH_ENGINES(frmSelectEmployeeTest);

}  // namespace

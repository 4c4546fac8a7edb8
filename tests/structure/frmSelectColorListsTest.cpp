// The colour palette and the read-only list window.
#include "CategoryFixture.h"

#include "structure/frmLists.h"
#include "structure/frmSelectColor.h"
#include "ui/FlexGrid.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QLabel>

using namespace modCommon;

namespace {

QPoint outlineCorner(const frmSelectColor& p) { return p.shpOuline->geometry().topLeft(); }
// Gives the corner the outline must have around a swatch: 30 twips above and to the left of it,
// converted by twipsRect. The size of 1 by 1 does not matter, since only the corner is used. An
// index absent from the palette gives (0, 0).
QPoint swatchOutline(int index) {
    for (const Swatch& s : PaletteSwatches())
        if (s.index == index) return twipsRect(s.left - 30, s.top - 30, 1, 1).topLeft();
    return {};
}

TEST(frmSelectColorTest, TheOutlineMarksTheColourAndOkReturnsTheLastClicked) {
    struct Case {
        quint32 colour;
        int swatch;
    };
    // 4242 puts the outline on swatch 5, as 16777215 does, yet OK without a click hands back 4242:
    // the outline is only a marker and does not change the colour. The colour is set before
    // Load(), which places the outline.
    for (const Case& c : {Case{65535, 16}, Case{12632064, 0}, Case{16777215, 5}, Case{4242, 5}}) {
        frmSelectColor p;
        p.mlColorCode = c.colour;
        p.Load();
        EXPECT_EQ(outlineCorner(p), swatchOutline(c.swatch)) << c.colour;
        p.cmdOK_Click();
        EXPECT_EQ(p.chosenColour(), c.colour);
    }
    frmSelectColor p;
    p.mlColorCode = 16777215;
    p.msCategory = "";
    p.Load();
    EXPECT_NE(p.lblInstructions->text().indexOf("«»"), -1);
    // The last click wins: OK returns 192, the colour of swatch 8, and neither that of swatch 10
    // nor the one given at the start.
    p.lblColor_Click(10);
    p.lblColor_Click(8);
    EXPECT_EQ(outlineCorner(p), swatchOutline(8));
    p.cmdOK_Click();
    EXPECT_EQ(p.chosenColour(), 192u);
}

class frmListsTest : public CategoryFixture {
protected:
    // Starts at row 1 because row 0 holds the headings. Empty cells are returned too, and some
    // tests remove them before comparing.
    QStringList column(frmLists& w, int col) {
        QStringList out;
        for (int r = 1; r < w.flxRecords->rows(); ++r) out << w.flxRecords->textMatrix(r, col);
        return out;
    }
    // Adds the employee, then an Employees_List row under the same id. The first name is fixed, so
    // Ann is listed as "Ann, Al". A dept or group of 0 means none and gets an empty name.
    void addListed(const QString& family, qint16 org, qint32 dept, qint32 group) {
        const qint32 id = addEmployee(family, dept, 0, org, group);
        db.Execute("INSERT INTO Employees_List (FiscalYear, OrgID, DeptID, GroupID, EmplID, OrgEnglishName, "
                   "DeptEnglishName, GroupEnglishName, FamilyName, FirstName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Al')",
                   {year, org, dept, group, id, QStringLiteral("Org%1").arg(org), dept ? "Dept" : "",
                    group ? "Group" : "", family});
    }
};

TEST_P(frmListsTest, CategoriesWithTheirEntitlementAndHiddenOnesOnlyWithTheRight) {
    addCategory("Alpha", {{"StandardEntitlement", 40}, {"RequiresMonitoring", 1}});
    addCategory("Beta", {{"StandardEntitlement", 0.5}, {"RequiresMonitoring", 1}, {"CarryOverAtYearEnd", 1}});
    addCategory("Gamma", {{"RequiresMonitoring", 1}});
    // Delta is restricted, so it appears only in the second window, third in name order, where its
    // -1 reads as no time allotted. Gone is inactive and appears in neither.
    addCategory("Delta", {{"StandardEntitlement", -1}, {"RequiresMonitoring", 1}, {"Restricted", 1}});
    addCategory("Gone", {{"Active", 0}});
    gsListToShow = "Categories";
    frmLists w;
    w.Form_Activate();
    EXPECT_EQ(w.windowTitle(), "Categories list:");
    EXPECT_EQ(column(w, 0), QStringList({"Alpha", "Beta", "Gamma"}));
    // Entitlements are hours shown as hh:mm, so 0.5 gives 00:30. Gamma was added without one and
    // gets the text instead.
    EXPECT_EQ(column(w, 1), QStringList({"40:00", "00:30", "Varies between employees"}));
    EXPECT_EQ(column(w, 2), QStringList({"NO", "YES", "NO"}));
    giAccessToRestrictedCategory = 1;
    gblnEnglish = 0;
    frmLists fr;
    fr.Form_Activate();
    EXPECT_EQ(fr.flxRecords->textMatrix(0, 0), "Catégorie");
    EXPECT_EQ(column(fr, 1), QStringList({"40:00", "00:30", "Aucun temps alloué", "Varie entre employés"}));
}

// Names stored with a TAB or a line break (imported, or saved before)
// show whole in their own cell; the figures after them keep theirs.
TEST_P(frmListsTest, ANameHoldingATabOrLineBreakStaysInItsCell) {
    // A TAB taken as a cell separator would push 40:00 out of column 1, which is why the columns
    // after the name are checked as well.
    addCategory("Sick\tLeave", {{"StandardEntitlement", 40}, {"RequiresMonitoring", 1}});
    addCategory("Long\nIllness", {{"StandardEntitlement", 0.5}, {"RequiresMonitoring", 1}, {"CarryOverAtYearEnd", 1}});
    gsListToShow = "Categories";
    frmLists w;
    w.Form_Activate();
    EXPECT_EQ(column(w, 0), QStringList({"Long Illness", "Sick Leave"}));
    EXPECT_EQ(column(w, 1), QStringList({"00:30", "40:00"}));
    EXPECT_EQ(column(w, 2), QStringList({"YES", "NO"}));

    giGlobalLevelRead = 1;
    addListed("Tab\tby", 1, 0, 0);
    addListed("Line\r\nby", 1, 0, 0);
    gsListToShow = "Employees";
    frmLists employees;
    employees.Form_Activate();
    QStringList names = column(employees, 3);
    names.removeAll(QString());
    // CR and LF each become one blank, hence the two blanks in "Line  by".
    EXPECT_EQ(names, QStringList({"Line  by, Al", "Tab by, Al"}));
    QStringList logins = column(employees, 4);
    logins.removeAll(QString());
    EXPECT_EQ(logins, QStringList({"LINE  BY", "TAB BY"}));
}

TEST_P(frmListsTest, CategoriesAndEmployeesWithAccentsSortIntoPlace) {
    // By character code É comes after Z, which would put École behind Zoo; the expected order
    // treats it as an E.
    for (const char* name : {"Zoo", "École", "Absence"}) addCategory(QString::fromUtf8(name));
    gsListToShow = "Categories";
    frmLists categories;
    categories.Form_Activate();
    EXPECT_EQ(column(categories, 0), QStringList({"Absence", "École", "Zoo"}));
    giGlobalLevelRead = 1;
    for (const char* family : {"Zed", "Émond", "Dubé"}) addListed(QString::fromUtf8(family), 1, 0, 0);
    gsListToShow = "Employees";
    frmLists employees;
    employees.Form_Activate();
    QStringList names = column(employees, 3);
    names.removeAll(QString());
    EXPECT_EQ(names.filter(", Al"), QStringList({"Dubé, Al", "Émond, Al", "Zed, Al"}));
}

TEST_P(frmListsTest, EmployeesByReadLevelAndNeverBeyondTheUsersOwnUnit) {
    addListed("Ann", 1, 10, 100);
    addListed("Bob", 1, 11, 0);
    addListed("Cid", 2, 0, 0);
    addListed("Dan", 0, 0, 0);  // no unit at all
    gsListToShow = "Employees";
    struct Case {
        const char* who;
        int global, org, dept;
        qint16 selectedOrg;
        qint32 selectedDept, selectedGroup;
        qint16 ownOrg;
        qint32 ownDept, ownGroup;
        QStringList expected;
    };
    // A chosen unit counts before the user's own: with organisation 2 selected and 1 as own, Cid
    // is listed. With 0 selected the own unit is used, so department 11 gives Bob. If both are 0
    // the list is empty and does not widen to the department, where Ann would appear. Global rows
    // come by unit, not by family name: Dan without a unit first, Bob without a group before Ann,
    // Cid of Org2 last.
    const std::vector<Case> cases = {
        {"global read", 1, 0, 0, 0, 0, 0, 0, 0, 0, {"Dan, Al", "Bob, Al", "Ann, Al", "Cid, Al"}},
        {"organisation of the selection", 0, 1, 0, 2, 0, 0, 1, 0, 0, {"Cid, Al"}},
        {"organisation, selection without one", 0, 1, 0, 0, 0, 0, 1, 0, 0, {"Bob, Al", "Ann, Al"}},
        {"department, selection without one", 0, 0, 1, 1, 0, 0, 1, 11, 0, {"Bob, Al"}},
        {"group, neither selection nor own", 0, 0, 0, 1, 10, 0, 1, 10, 0, {}},
        {"group of the selection", 0, 0, 0, 1, 10, 100, 1, 10, 0, {"Ann, Al"}},
    };
    for (const Case& c : cases) {
        // All three flags are set for each case, so none carries over from the one before; with
        // all of them 0, reading is at group level.
        giGlobalLevelRead = qint16(c.global);
        giOrganizationLevelRead = qint16(c.org);
        giDepartmentLevelRead = qint16(c.dept);
        giOrganization = c.selectedOrg;
        glDepartment = c.selectedDept;
        glGroup = c.selectedGroup;
        giUserOrganization = c.ownOrg;
        glUserDepartment = c.ownDept;
        glUserGroup = c.ownGroup;
        frmLists w;
        w.Form_Activate();
        EXPECT_EQ(column(w, 3), c.expected) << c.who;
        // front() needs a non-empty list, so the case that expects nobody skips the login check.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(column(w, 4).front(), c.expected.front().section(',', 0, 0).toUpper());
        }
    }
}

// Covers the list tests only; the palette test is a plain TEST and runs without an engine.
TALLYRA_ON_BOTH_ENGINES(frmListsTest);

} // namespace

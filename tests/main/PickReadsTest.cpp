// A record a window reads in several steps (its row, then its links, then
// its figures) while another workstation begins to hold the database
// between two of them, through the main window's own wiring: the window is
// told, holds nothing of the record it could not read whole, and its save
// writes nothing of it; once the database answers, the same pick shows the
// record as the database holds it.
#include "main/MainWindowFixture.h"

#include "main/MainCalendar.h"
#include "structure/frmCategories.h"
#include "structure/frmGroups.h"
#include "support/HeldBetweenReads.h"
#include "ui/FlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <utility>

using namespace modCommon;

namespace {

// Each test queues its work as a modal answer, then opens the window with menu(); the answer
// drives the window while it is open, and what it noted is checked afterwards. The helpers below
// insert the rows a window will read, all in the fixture's year, and hand back the new row's id
// where a later row must refer to it.
class PickReadsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this line the
        // inserts below would run for a skipped test.
        if (IsSkipped()) return;
        // The menu must open the program's own windows, because the modal answers cast the dialog
        // they get to frmCategories or frmGroups without checking it.
        mainwin::resetHooks();
        year = addYear("2026", 46022, 46386);
        onMain("INSERT INTO Identification (Company) VALUES ('Acme Ltd')");
        onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, Active) "
               "VALUES (?, 'Head office', 'Siège', 1)",
               {year});
        QStringList every;
        for (const auto& r : Rights()) every << QLatin1String(r.column);
        // The administrator is entered under year 0, unlike the ordinary employees, who are
        // entered under the fixture's year.
        admin = addEmployee(0, "ADMIN", every);
        logIn(admin, "ADMIN");
        giFiscalYear = year;
        gsFiscalYear = "2026";
        glFiscalYearStartDate = 46022;
        glFiscalYearEndDate = 46386;
        gsAdministratorName = "Ada Admin";
    }
    void TearDown() override {
        // The hold works on a database opened through otherWs_, so it goes first, then its
        // workspace, and both before the base fixture's own teardown.
        hold_.reset();
        otherWs_ = {};
        MainWindowTest::TearDown();
    }

    // The second workstation whose hold begins between two reads.
    HeldBetweenReads& hold() {
        // Made at the first call and kept until TearDown, so the cases of one test share a single
        // second connection and a test that never asks for it opens none.
        if (!hold_) {
            otherWs_ = dao::DBEngine::CreateWorkspace();
            hold_ = std::make_unique<HeldBetweenReads>(openMain(otherWs_), engine() == Engine::Server);
        }
        return *hold_;
    }
    // True when at least one message contains "busy" in any case; an empty list gives false, so
    // silence does not count as being told.
    bool toldAsHeld(const QStringList& told) const {
        return !told.filter(QLatin1String("busy"), Qt::CaseInsensitive).isEmpty();
    }
    // The modal answer must be queued before this call, since triggering the item opens the window
    // at once.
    void menu(const char* item) { window().menuItem(QLatin1String(item))->trigger(); }
    // OrganizationID 1 is the head office that SetUp inserted, the first row of its table.
    qint32 department(const QString& name) {
        return onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, "
                      "DepartmentFrenchName, Active) VALUES (?, 1, ?, ?, 1)",
                      {year, name, name})
            .toInt();
    }
    // The values are bound in column order, not parameter order: monitoring goes in before
    // isPublic. The name serves both languages and its first letter is the code, so "Training"
    // gets T and "Courses" gets C.
    qint32 category(const QString& name, double hours, int isPublic, int monitoring = 0) {
        return onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, SystemName, "
                      "CanBeRemoved, ConstitutesAnAbsence, StandardEntitlement, CarryOverAtYearEnd, TimeBankRelated, "
                      "Restricted, PreviousID, CreatedBy, CreatedDate, ModifiedBy, ModifiedDate, RequiresMonitoring, "
                      "Active, IsPublic, CategoryCode, CategoryColorCode) VALUES (?, ?, ?, '', 1, 1, ?, 0, 0, 0, 0, "
                      "'ADMIN', 46022, '', 0, ?, 1, ?, ?, '255')",
                      {year, name, name, hours, monitoring, isPublic, name.left(1)})
            .toInt();
    }
    // A department that is not ticked still has its row, with IsUsed 0, as West has for Training.
    void link(qint32 category, qint32 department, int used) {
        onMain("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) VALUES (?, ?, ?, ?)",
               {year, category, department, used});
    }
    void entitlement(qint32 category, qint32 employee, double hours) {
        onMain("INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, CarriedOver, AnnualEntitlement, "
               "MayBeCarriedOver, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, Active, Comment) VALUES "
               "(?, ?, ?, 0, ?, 0, 'SYSTEM', 46022, '', 0, 1, 'SYSTEM GENERATED')",
               {year, category, employee, hours});
    }

    qint16 year = 0;
    qint32 admin = 0;

private:
    // Declared before hold_ so that it is destroyed after it, the same order TearDown keeps.
    dao::Workspace otherWs_;
    std::unique_ptr<HeldBetweenReads> hold_;
};

// A missing name fails the test, but the ASSERT leaves only this helper; the calling answer
// carries on and still closes the window.
void pickCategory(frmCategories& w, const QString& name) {
    const int index = w.cboRecords->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    w.cboRecords->setCurrentIndex(index);
    w.cboRecords_Click(index);
}

// "Training" (80 h, two departments of three) picked, then "Courses" (40 h,
// every department) while the hold begins at its first read or at its
// department ticks: told, nothing of either is left to save, a press of
// the save writes nothing, and the employees' entitlements of Courses stay
// 40 h. Picked again once the database answers, Courses shows as it is.
TEST_P(PickReadsTest, ACategoryNotReadWholeCannotBeSaved) {
    // deactivating chooses the button and handler under test; atOnce chooses between a hold that
    // begins immediately and one that waits for the read of heldTable.
    struct PickCase {
        const char* name;
        bool deactivating;
        const char* heldTable;
        bool atOnce;
    };
    for (const PickCase& c : {PickCase{"modify, its ticks held", false, "CategoriesDepartments", false},
                              PickCase{"modify, held at once", false, "Categories", true},
                              PickCase{"deactivate, its ticks held", true, "CategoriesDepartments", false},
                              PickCase{"deactivate, held at once", true, "Categories", true}}) {
        SCOPED_TRACE(c.name);
        // The cases run in one test on one database, so each clears what the last one left, the
        // linking rows before the categories and departments they refer to.
        onMain("DELETE FROM CategoriesDepartments");
        onMain("DELETE FROM Entitlements");
        onMain("DELETE FROM Categories");
        onMain("DELETE FROM Departments");
        const qint32 north = department("North"), south = department("South"), west = department("West");
        // The two categories differ in hours, public flag and ticks, so anything of Training left
        // in the window would show: 80 instead of 40, or West unticked, which would make two used
        // departments for Courses instead of three.
        const qint32 training = category("Training", 80, 0);
        const qint32 courses = category("Courses", 40, 1);
        link(training, north, 1);
        link(training, south, 1);
        link(training, west, 0);
        for (qint32 d : {north, south, west}) link(courses, d, 1);
        // Employees stay from one case to the next, unlike the rows deleted above; the login is
        // built from the id Training received in this case.
        const qint32 ann = addEmployee(year, "ANN" + QString::number(training));
        entitlement(courses, ann, 40);

        // The starting values are the failing ones: if the answer below never ran, no message, an
        // enabled save and nothing shown would each fail its check.
        QStringList told;
        bool saveOn = true;
        bool shownAfter = false;
        prompter.answerModal([&](QDialog& d) {
            auto& w = static_cast<frmCategories&>(d);
            // The same button begins the operation and later saves it, so whether it is enabled
            // after a pick tells whether there is something to save.
            QPushButton* save = c.deactivating ? w.cmdDeactivate : w.cmdModify;
            (c.deactivating ? w.cmdDeactivate_Click() : w.cmdModify_Click());
            pickCategory(w, "Training");
            // Counted after Training is read, so only messages caused by picking Courses are kept.
            const size_t messages = prompter.messages.size();
            if (c.atOnce) hold().now(QLatin1String(c.heldTable));
            else hold().at(QLatin1String(c.heldTable));
            pickCategory(w, "Courses");
            // Released before the save is tried: a database still held could refuse the write and
            // hide that the window was willing to make it.
            hold().release();
            told = messagesSince(messages);
            saveOn = save->isEnabled();
            // Expected to be skipped. If the button is enabled the save is carried through, so the
            // checks of the tables below show what it would have damaged.
            if (saveOn) {
                // As a user would: a new name, the save, Yes.
                w.txtEnglishName->setText("Courses 2026");
                prompter.answerButton(1);
                save->click();
            }
            // The operation is cancelled and begun afresh, so the second pick starts from an empty
            // window and not from the remains of the refused one.
            w.cmdCancelOperation_Click();
            (c.deactivating ? w.cmdDeactivate_Click() : w.cmdModify_Click());
            pickCategory(w, "Courses");
            shownAfter = w.txtEnglishName->text() == "Courses" && save->isEnabled();
            // Hours and ticks are compared only when modifying; for a deactivation the name and
            // the enabled button are enough.
            if (!c.deactivating) {
                shownAfter = shownAfter && w.txtAnnualEntitlement_Hours->text() == "40";
                for (int i = 0; i < w.lstUserDepartments->count(); ++i)
                    shownAfter = shownAfter && w.lstUserDepartments->item(i)->checkState() == Qt::Checked;
            }
            w.cmdQuit_Click();
            return int(QDialog::Accepted);
        });
        // The answer has run to its end when this returns, so the variables it captured by
        // reference are set. A false result stops the test here, before they are judged.
        ASSERT_TRUE(asEvent([&] { menu("mnuFileCategories"); }));
        EXPECT_TRUE(toldAsHeld(told)) << told.join("\n").toStdString();
        EXPECT_FALSE(saveOn) << "a save of a category not read whole";
        EXPECT_TRUE(shownAfter) << "picked again, Courses shows as the database holds it";
        // Both must still be active, which shows that the two deactivating cases wrote nothing to
        // either category.
        for (qint32 id : {training, courses})
            EXPECT_EQ(onMain("SELECT Active FROM Categories WHERE RecordID = ?", {id}).toInt(), 1);
        EXPECT_EQ(onMain("SELECT CategoryEnglishName FROM Categories WHERE RecordID = ?", {courses}).toString(),
                  "Courses");
        EXPECT_EQ(onMain("SELECT CategoryEnglishName FROM Categories WHERE RecordID = ?", {training}).toString(),
                  "Training");
        EXPECT_EQ(onMain("SELECT StandardEntitlement FROM Categories WHERE RecordID = ?", {courses}).toDouble(), 40);
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM CategoriesDepartments WHERE CategoryID = ? AND IsUsed = 1", {courses})
                      .toInt(),
                  3);
        // Ann's own entitlement is read as well as the category's standard one, since a save of
        // the category could reach the employees' rows: with Training's figures it would be 80.
        EXPECT_EQ(onMain("SELECT AnnualEntitlement FROM Entitlements WHERE CategoryID = ? AND EmployeeID = ? AND "
                         "Active = 1",
                         {courses, ann})
                      .toDouble(),
                  40);
    }
}

// A group picked while another workstation holds the database from the
// first step of its read (the connection itself): told, the window holds
// nothing of it nor of the group shown before, so no save can write the
// earlier group's names into it; picked again once the database answers,
// it shows as the database holds it.
TEST_P(PickReadsTest, AUnitPickedWhileTheDatabaseIsHeldLeavesNothingToSave) {
    const qint32 north = department("North");
    for (const char* name : {"Day", "Night"})
        onMain("INSERT INTO Groups (FiscalYear, OrganizationID, DepartmentID, GroupEnglishName, GroupFrenchName, "
               "Active) VALUES (?, 1, ?, ?, ?, 1)",
               {year, north, QString::fromLatin1(name), QString::fromLatin1(name)});
    QStringList told;
    bool saveOn = true;
    QString shownAfter;
    prompter.answerModal([&](QDialog& d) {
        auto& w = static_cast<frmGroups&>(d);
        // Records a missing name as a failure and leaves only the pick, so the answer still goes
        // on to close the window.
        const auto pick = [&w](const QString& name) {
            const int index = w.cboRecords->findText(name);
            if (index < 0) {
                ADD_FAILURE() << name.toStdString();
                return;
            }
            w.cboRecords->setCurrentIndex(index);
            w.cboRecords_Click(index);
        };
        w.cmdModify_Click();
        pick("Day");
        const size_t messages = prompter.messages.size();
        hold().now(QStringLiteral("Groups"));
        // Run as an event of its own inside the menu's event, so a pick that ended the program is
        // reported here and the release below is still reached.
        EXPECT_TRUE(asEvent([&] { pick("Night"); })) << "the program ended";
        hold().release();
        told = messagesSince(messages);
        saveOn = w.cmdModify->isEnabled();
        if (saveOn) {
            // With Day's data left behind, this save would put "Day shift" on one of the two
            // groups, and the count at the end would be 1 instead of 2.
            w.txtEnglishName->setText("Day shift");
            prompter.answerButton(1);
            w.cmdModify->click();
        }
        w.cmdCancelOperation_Click();
        w.cmdModify_Click();
        pick("Night");
        // A name that is shown but cannot be saved counts as not shown: the text stays empty and
        // the comparison with "Night" fails.
        shownAfter = w.cmdModify->isEnabled() ? w.txtEnglishName->text() : QString();
        w.cmdCancelOperation_Click();
        w.cmdQuit_Click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(asEvent([&] { menu("mnuFileGroups"); }));
    EXPECT_TRUE(toldAsHeld(told)) << told.join("\n").toStdString();
    EXPECT_FALSE(saveOn) << "a save of a group not read";
    EXPECT_EQ(shownAfter, "Night");
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Groups WHERE GroupEnglishName IN ('Day', 'Night')").toInt(), 2);
}

TALLYRA_ON_BOTH_ENGINES(PickReadsTest);

// The main window's calendar over one employee's year, drawn.
class PickReadsCalendarTest : public MainWindowTest {
protected:
    // An ordinary employee with rights over the own calendar only, and a single record of 7.5
    // hours in a category of colour 255: one coloured day and one total to compare.
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        year = addYear("2004", 38000, 38350);
        user = addEmployee(year, "BOSS", {"SelfLevelRead", "SelfLevelCreate", "SelfLevelModify"});
        category = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, Active, "
                          "IsPublic, CategoryColorCode) VALUES (?, 'Training', 'Formation', 1, 1, '255')",
                          {year})
                       .toInt();
        onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Duration, TotalDuration, "
               "TimeMultiplicator, EnteredBy) VALUES (?, ?, ?, ?, 7.5, 7.5, 1, 'BOSS')",
               {year, user, category, kDay});
        logIn(user, "BOSS");
        giFiscalYear = year;
        glFiscalYearStartDate = 38000;
        glFiscalYearEndDate = 38350;
    }
    void TearDown() override {
        hold_.reset();
        otherWs_ = {};
        MainWindowTest::TearDown();
    }
    HeldBetweenReads& hold() {
        if (!hold_) {
            otherWs_ = dao::DBEngine::CreateWorkspace();
            hold_ = std::make_unique<HeldBetweenReads>(openMain(otherWs_), engine() == Engine::Server);
        }
        return *hold_;
    }
    // The colour of the record's day and the year's total, as drawn.
    std::pair<quint32, QString> shown(frmMain& m) {
        // flxStoreDates holds each day's number in the same row and column as the drawn grid, so
        // the cell is found there and its colour read from flxCalendar. If the day is not found
        // the result is 0 and an empty text, which the first checks of the test refuse.
        const auto& dates = *m.calendar->flxStoreDates;
        for (int r = 2; r < dates.rows(); ++r)
            for (int c = 0; c < dates.cols(); ++c)
                if (dates.textMatrix(r, c).toInt() == kDay)
                    return {m.calendar->flxCalendar->cellBackColor(r, c), m.calendar->lblTotalForTheYear_DISPLAY->text()};
        return {0, QString()};
    }
    // Must lie within the fiscal year set above, 38000 to 38350, or the calendar has no cell for
    // it.
    static constexpr qint32 kDay = 38015;
    qint16 year = 0;
    qint32 user = 0, category = 0;

private:
    dao::Workspace otherWs_;
    std::unique_ptr<HeldBetweenReads> hold_;
};

// Drawn again (the filter chosen again: the balance, the dates and the
// legend) while another workstation holds the database: told once, and the
// year still shows the employee's record and total.
TEST_P(PickReadsCalendarTest, ACalendarThatCannotReadAgainKeepsWhatItShowed) {
    frmMain& m = window();
    // The first tick draws the calendar; calling it directly spares the test the wait.
    m.timAbsence_Timer();
    const auto before = shown(m);
    // The drawing is checked before the hold, so the later comparisons cannot pass on two blank
    // calendars. The colour is the category's 255, and 7.5 hours reads "07:30".
    ASSERT_EQ(before.first, 255u);
    ASSERT_EQ(before.second, "07:30");
    const QString balance = m.calendar->txtTimeBanked->text();
    prompter.messages.clear();
    hold().now(QStringLiteral("Attendance"));
    ASSERT_TRUE(asEvent([&] { m.calendar->cboCategories_Click(0); }));
    hold().release();
    // Exactly one message, though the redraw makes several reads that the hold could refuse.
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(prompter.messages.size(), 1u) << messagesSince(0).join("\n").toStdString();
    EXPECT_TRUE(prompter.messages[0].text.contains("busy", Qt::CaseInsensitive)) << prompter.messages[0].text.toStdString();
    EXPECT_EQ(shown(m), before);
    EXPECT_EQ(m.calendar->txtTimeBanked->text(), balance);

    // The same choice with the database free again: no message and the same picture, so the
    // refused redraw left nothing behind that hinders the next one.
    prompter.messages.clear();
    ASSERT_TRUE(asEvent([&] { m.calendar->cboCategories_Click(0); }));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(shown(m), before);
}

TALLYRA_ON_BOTH_ENGINES(PickReadsCalendarTest);



} // namespace

// What the main window's calendar shows is what its tools act on, through
// the real window and its own wiring: the category filter after the
// attendance dialog moved the calendar to an employee of another
// department, the legend while a tool waits for its second click, and the
// selector of a group-level reader who showed an employee he approves.
#include "main/MainWindowFixture.h"

#include "attendance/CalendarTools.h"
#include "attendance/frmAttendance.h"
#include "main/CalendarCommands.h"
#include "main/MainCalendar.h"
#include "main/frmSelectEmployee.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace modCommon;
using attendance::Tool;
using attendance::ToolState;

namespace {

QStringList itemTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

class CalendarFilterAndReachTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        mainwin::resetHooks();  // the program's own tools and windows
        year = addYear("2004", 38000, 38350);
        giFiscalYear = year;
        glFiscalYearStartDate = 38000;
        glFiscalYearEndDate = 38350;
        org = onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, Active) "
                     "VALUES (?, 'Acme', 'Acme', 1)",
                     {year})
                  .toInt();
        own = unit("Departments", "Sales");
        other = unit("Departments", "Works");
        vacation = category("Vacation", {own, other});
        training = category("Training", {other});
    }
    qint32 unit(const char* table, const char* name, qint32 department = 0) {
        const QString kind = QLatin1String(table) == QLatin1String("Groups") ? "Group" : "Department";
        QString columns = QStringLiteral("FiscalYear, OrganizationID, %1EnglishName, %1FrenchName, Active").arg(kind);
        QVariantList values{year, org, name, name};
        if (department) {
            columns += ", DepartmentID";
            values << department;
        }
        const QString quoted = kind == "Group" ? QStringLiteral("\"Groups\"") : QString::fromLatin1(table);
        return onMain(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, 1%3)")
                          .arg(quoted, columns, department ? QStringLiteral(", ?") : QString()),
                      values)
            .toInt();
    }
    qint32 category(const char* name, std::initializer_list<qint32> departments) {
        const qint32 id = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, "
                                 "CategoryCode, Active, IsPublic) VALUES (?, ?, ?, ?, 1, 0)",
                                 {year, name, name, QString::fromLatin1(name).left(3)})
                              .toInt();
        for (qint32 d : departments)
            onMain("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) VALUES (?, ?, ?, 1)",
                   {year, id, d});
        return id;
    }
    void record(qint32 employee, qint32 categoryId, qint32 day, double hours) {
        onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Duration, TotalDuration, "
               "TimeMultiplicator, EnteredBy) VALUES (?, ?, ?, ?, ?, ?, 1, 'BOSS')",
               {year, employee, categoryId, day, hours, hours});
    }
    // The main window shown at a size that lays it out, first tick run.
    frmMain& shown() {
        frmMain& m = window();
        m.resize(1400, 900);
        m.show();
        m.timAbsence_Timer();
        prompter.messages.clear();  // the first tick's guidance
        return m;
    }
    std::pair<int, int> cellOf(frmMain& m, qint32 day) const {
        const auto& dates = *m.calendar->flxStoreDates;
        for (int r = 2; r < dates.rows(); ++r)
            for (int c = 0; c < dates.cols(); ++c)
                if (dates.textMatrix(r, c).toInt() == day) return {r, c};
        return {-1, -1};
    }
    bool coloured(frmMain& m, qint32 day) const {
        const auto [r, c] = cellOf(m, day);
        return r >= 0 && m.calendar->flxCalendar->cellBackColor(r, c) != 0;
    }
    void clickDay(frmMain& m, qint32 day) {
        const auto [r, c] = cellOf(m, day);
        ASSERT_GE(r, 0);
        emit m.calendar->flxCalendar->cellClicked(r, c);
    }
    QLabel* legendLabel(frmMain& m, qint32 categoryId) const {
        for (QLabel* label : m.calendar->lblLegend)
            if (label->isVisible() && label->property("Tag").toString().toInt() == categoryId) return label;
        return nullptr;
    }
    void chooseInCombo(frmMain& m, qint32 categoryId) {
        const int index = m.cboCategories->findData(categoryId);
        ASSERT_GT(index, 0);
        m.cboCategories->setCurrentIndex(index);
        emit m.cboCategories->activated(index);
    }

    static constexpr qint32 kTrainingDay = 38015, kVacationDay = 38020, kOwnDay = 38030;
    qint16 year = 0;
    qint32 org = 0, own = 0, other = 0, vacation = 0, training = 0;
};

// From his own calendar the user picks, in the dialog's Who? list, an
// employee of another department and a category only that department uses.
// Saved or not, the combo then names the category the grid is drawn with,
// and the year total and the colours are that category's.
TEST_P(CalendarFilterAndReachTest, TheFilterNamesTheCategoryTheGridIsDrawnWithAfterTheDialog) {
    const qint32 boss = addEmployee(year, "BOSS", {"SelfLevelRead", "SelfLevelCreate", "OrganizationLevelRead",
                                                   "OrganizationLevelCreate"},
                                    org, own);
    const qint32 far = addEmployee(year, "FAR", {}, org, other);
    record(far, training, kTrainingDay, 2);
    record(far, vacation, kVacationDay, 7.5);
    record(boss, vacation, kOwnDay, 7.5);
    struct Case {
        const char* what;
        bool thenAllCategories;  // the dialog's last choice
        const char* comboText;
        qint32 filter;           // 0: all, 1: training
        double yearTotal;
        bool vacationDrawn;
    };
    const Case cases[] = {
        {"training chosen last", false, "Training", 1, 2, false},
        {"all categories chosen last", true, "(All categories)", 0, 9.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main_.reset();
        logIn(boss, "BOSS");
        frmMain& m = shown();
        ASSERT_EQ(glEmployee, boss);
        ASSERT_EQ(m.cboCategories->findData(training), -1) << "his own department does not use training";
        prompter.answerModal([&](QDialog& d) {
            auto& dialog = dynamic_cast<frmAttendance&>(d);
            for (int i = 0; i < dialog.lstWho->count(); ++i)
                if (dialog.lstWho->item(i)->data(Qt::UserRole).toInt() == far) dialog.lstWho->setCurrentRow(i);
            EXPECT_EQ(glEmployee, far);
            auto choose = [&](qint32 id) {
                const int index = dialog.cboCategories->findData(id);
                EXPECT_GE(index, 0);
                dialog.cboCategories->setCurrentIndex(index);
                emit dialog.cboCategories->activated(index);
            };
            choose(training);
            if (c.thenAllCategories) choose(0);
            return int(QDialog::Rejected);  // closed without saving
        });
        QTest::mouseClick(m.imgCreateSingle, Qt::LeftButton);
        ASSERT_EQ(m.tools->state(), ToolState::CreateSingleArmed);
        clickDay(m, kOwnDay + 1);
        ASSERT_EQ(prompter.modalForms.back(), "frmAttendance");
        EXPECT_EQ(m.tools->state(), ToolState::Idle);

        EXPECT_EQ(glEmployee, far);
        EXPECT_EQ(glCategory, c.filter ? training : 0);
        EXPECT_EQ(m.cboCategories->currentText(), c.comboText);
        EXPECT_EQ(m.cboCategories->currentData().toInt(), glCategory);
        EXPECT_DOUBLE_EQ(m.calendar->mdblYearTotal, c.yearTotal);
        EXPECT_TRUE(coloured(m, kTrainingDay));
        EXPECT_EQ(coloured(m, kVacationDay), c.vacationDrawn);
        EXPECT_FALSE(coloured(m, kOwnDay)) << "the calendar shows him, not the user";
        EXPECT_TRUE(m.cboCategories->isEnabled());
        EXPECT_TRUE(m.calendar->fraLegend->isEnabled());
    }
}

// While a tool waits for its second click the legend is out of reach as
// the combo is: a click on a label neither redraws the grid nor changes the
// filter, the marks stay on the days the tool will hand on, and once the
// tool ends the legend filters again.
TEST_P(CalendarFilterAndReachTest, TheLegendWaitsWhileAToolWaitsForItsSecondClick) {
    const qint32 boss = addEmployee(year, "BOSS", {"SelfLevelRead", "SelfLevelCreate", "SelfLevelModify"}, org, own);
    const qint32 approver = addEmployee(year, "APPR", {"IsAuthorizedToApprove"}, org, own);
    onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {approver, boss});
    record(boss, vacation, kVacationDay, 7.5);
    struct Case {
        const char* what;
        Tool tool;
        ToolState armed;
        qint32 day;
    };
    const Case cases[] = {
        {"create multiple", Tool::CreateMultiple, ToolState::CreateMultipleArmed, kOwnDay},
        {"submit", Tool::Submit, ToolState::SubmitArmed, kOwnDay},
        {"remove", Tool::Remove, ToolState::RemoveArmed, kVacationDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main_.reset();
        logIn(boss, "BOSS");
        glUserApprover = approver;
        frmMain& m = shown();
        QLabel* trainingLabel = legendLabel(m, training);
        ASSERT_NE(trainingLabel, nullptr);
        chooseInCombo(m, vacation);  // Remove works on a chosen category
        ASSERT_EQ(glCategory, vacation);

        mainwin::ToolClicked(m, int(c.tool));
        ASSERT_EQ(m.tools->state(), c.armed);
        clickDay(m, c.day);
        const auto [row, col] = cellOf(m, c.day);
        ASSERT_TRUE(m.calendar->flxCalendar->textMatrix(row, col).startsWith(" X")) << "the day is marked";

        QTest::mouseClick(trainingLabel, Qt::LeftButton);
        EXPECT_FALSE(m.calendar->fraLegend->isEnabled());
        EXPECT_EQ(glCategory, vacation) << "the filter stays";
        EXPECT_EQ(m.cboCategories->currentText(), "Vacation");
        EXPECT_TRUE(m.calendar->flxCalendar->textMatrix(row, col).startsWith(" X")) << "the mark stays";
        EXPECT_EQ(m.tools->state(), c.armed);

        QTest::keyClick(&m, Qt::Key_Escape);
        ASSERT_EQ(m.tools->state(), ToolState::Idle);
        EXPECT_TRUE(m.calendar->fraLegend->isEnabled());
        QTest::mouseClick(trainingLabel, Qt::LeftButton);
        EXPECT_EQ(glCategory, training) << "an idle legend filters";
    }
}

// A reader whose reach stops at his group shows an employee he approves
// who belongs to no group; the selector still offers his own group and
// himself, and his own calendar comes back, whether he has a group or not.
TEST_P(CalendarFilterAndReachTest, AGroupReaderReachesHisGroupAndHimselfAfterShowingAnApprovee) {
    const qint32 team = unit("Groups", "Team", own);
    struct Case {
        const char* what;
        qint32 group;
        QStringList groups, employees;  // what the selector lists on the approvee's calendar
    };
    const Case cases[] = {
        {"in a group", team, {"Team"}, {"Tester, Far", "Tester, Lead", "Tester, Mate"}},
        {"in no group", 0, {}, {"Tester, Far", "Tester, Lead"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++run;
        const QString suffix = QString::number(run);
        const qint32 lead = addEmployee(year, "LEAD" + suffix, {"SelfLevelRead", "GroupLevelRead"}, org, own, c.group);
        const qint32 mate = addEmployee(year, "MATE" + suffix, {}, org, own, c.group);
        const qint32 far = addEmployee(year, "FAR" + suffix, {}, org, other, 0);
        onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {lead, far});
        // Earlier runs' employees leave the year.
        onMain("UPDATE Employees SET DeactivatedDate = 1 WHERE RecordID NOT IN (?, ?, ?)", {lead, mate, far});
        for (qint32 id : {lead, mate, far})
            onMain("UPDATE Employees SET FirstName = ? WHERE RecordID = ?",
                   {id == lead ? "Lead" : id == mate ? "Mate" : "Far", id});
        main_.reset();
        logIn(lead, "LEAD" + suffix);
        frmMain& m = shown();
        ASSERT_TRUE(m.imgUpdateSelection->isVisible());
        QStringList groupsSeen, employeesSeen;
        auto choose = [&](const QString& name, bool record) {
            prompter.answerModal([&, name, record](QDialog& d) {
                auto& selector = dynamic_cast<frmSelectEmployee&>(d);
                if (record) {
                    groupsSeen = itemTexts(selector.lstGroups);
                    employeesSeen = itemTexts(selector.lstEmployees);
                }
                const auto found = selector.lstEmployees->findItems(name, Qt::MatchExactly);
                if (found.isEmpty()) return int(QDialog::Rejected);
                selector.lstEmployees->setCurrentItem(found.front());
                selector.lstEmployees_Click();
                selector.cmdSelect_Click();
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(m.imgUpdateSelection, Qt::LeftButton);
        };
        choose("Tester, Far", false);
        ASSERT_EQ(glEmployee, far);
        ASSERT_EQ(glGroup, 0);
        choose("Tester, Lead", true);
        EXPECT_EQ(groupsSeen, c.groups);
        EXPECT_EQ(employeesSeen, c.employees);
        EXPECT_EQ(glEmployee, lead) << "his own calendar is back";
        EXPECT_EQ(glGroup, c.group);
        EXPECT_EQ(m.lblCurrentSelection_DISPLAY->text(), "Lead Tester");
    }
}

TALLYRA_ON_BOTH_ENGINES(CalendarFilterAndReachTest);

}  // namespace

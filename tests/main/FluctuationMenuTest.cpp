// The weekly variance report as the administrator reaches it: the real main
// window's Reports item with the program's own window hooks, on both
// engines. The week and category pickers are answered, the grids filled,
// the report saved and printed; cancelling a picker closes the window
// without a word, a later activation builds nothing again, and a user named
// "ADMIN" who is not the administrator's own row is refused.
#include "main/MainWindowFixture.h"

#include "core/Environment.h"
#include "reports/frmFluctuationReport.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"
#include "support/ChildRole.h"
#include "support/PdfWords.h"
#include "support/XvfbScreen.h"
#include "ui/CompactFlexGrid.h"
#include "ui/Fonts.h"

#include <QScreen>
#include <QtTest/QTest>
#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

using namespace modCommon;

namespace {

// Drives the weekly variance report from its menu item to the saved and printed result, then
// checks the window's layout. The fixture seeds fiscal year 2024, two categories and one employee
// with a single 7.5 hour record. A menu test logs in, then openReport queues the answer for the
// report window, followed by those for the pickers, so that one RunMenuCommand call plays the
// whole exchange. The last two tests build the window directly, one of them in a child process on
// a virtual X screen.
qint32 menuVarianceDay(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

// The headings of a grid that the view drawing them (the frozen pane over
// the heading row) shows cut: wider, with the cell's margins, than the
// cell.
QStringList cutHeadings(ui::GridWidget& grid) {
    QStringList cut;
    for (int c = 0; c < grid.cols(); ++c) {
        const QTableView* view = grid.drawingView(0, c);
        // Qt's item delegates pad the text by this style metric plus one pixel on each side, hence
        // the doubled margin in the width test below.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QModelIndex cell = view->model()->index(0, c);
        const QVariant font = cell.data(Qt::FontRole);
        // A font set on the cell itself wins over the view's, so a bold heading, say, is measured
        // at the width it is drawn.
        const QFontMetricsF metrics(font.isValid() ? font.value<QFont>() : view->font(), view);
        const QString text = grid.textMatrix(0, c);
        if (metrics.horizontalAdvance(text) + 2 * margin > view->visualRect(cell).width()) cut << text;
    }
    return cut;
}

// year, vacation and sick are filled by SetUp; start is set at construction, so SetUp can already
// use it for the seeded record.
class FluctuationMenuTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // for here before anything is inserted.
        if (IsSkipped()) return;
        year = addYear("2024", menuVarianceDay(2024, 1, 1), menuVarianceDay(2024, 12, 31));
        giFiscalYear = year;
        glFiscalYearStartDate = menuVarianceDay(2024, 1, 1);
        glFiscalYearEndDate = menuVarianceDay(2024, 12, 31);
        gsAdministratorName = "Ada Admin";
        const int org = onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, "
                               "Active) VALUES (?, 'Head office', 'Siège', 1)",
                               {year})
                            .toInt();
        const int dept = onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, "
                                "DepartmentFrenchName, Active) VALUES (?, ?, 'Sales', 'Ventes', 1)",
                                {year, org})
                             .toInt();
        vacation = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, CategoryCode, "
                          "Active, IsPublic) VALUES (?, 'Vacation', 'Vacances', 'VAC', 1, 1)",
                          {year})
                       .toInt();
        // The empty code leads to the notice that the first test expects; the summary then heads
        // this column with the name Sick, where Vacation shows VAC.
        sick = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, CategoryCode, "
                      "Active, IsPublic) VALUES (?, 'Sick', 'Maladie', '', 1, 1)",
                      {year})
                   .toInt();
        const int ann = onMain("INSERT INTO Employees (FiscalYear, OrganizationID, DepartmentID, FamilyName, FirstName, "
                               "EmployeeID) VALUES (?, ?, ?, 'Ames', 'Ann', 'S-1')",
                               {year, org, dept})
                            .toInt();
        // The list row repeats the employee inserted above. AStaleEmployeeListIsRebuiltFirst
        // deletes it and expects the program to restore it from Employees.
        onMain("INSERT INTO Employees_List (FiscalYear, OrgID, DeptID, GroupID, EmplID, DeptEnglishName, DeptFrenchName, "
               "FamilyName, FirstName) VALUES (?, ?, ?, 0, ?, 'Sales', 'Ventes', 'Ames', 'Ann')",
               {year, org, dept, ann});
        // 7.5 hours on the first day of the chosen week, neither submitted nor cancelled; the
        // summary shows them as 07:30.
        onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, DepartmentID, GroupID, CategoryID, RecordDate, "
               "TotalDuration, Duration, Submitted, CancelledDate) VALUES (?, ?, ?, 0, ?, ?, 7.5, 7.5, 0, 0)",
               {year, ann, dept, vacation, start});
    }

    void logInAdministrator() {
        // The row is added with year 0, unlike the namesake in the refusal test, whose row belongs
        // to the fiscal year.
        logIn(addEmployee(0, "ADMIN", {"GlobalLevelRead", "OrganizationLevelRead", "CanGenerateReports"}), "ADMIN");
        giFiscalYear = year;
    }
    // Only queues an answer; the lambda runs later, when the picker opens, so it holds its own
    // copy of the date. The cast to a reference throws if another dialog comes up in the picker's
    // place, which makes a wrong order of windows fail.
    void choosePeriod(qint32 from) {
        prompter.answerModal([from](QDialog& d) {
            auto& p = dynamic_cast<frmSelectPeriod&>(d);
            p.cboFrom->setCurrentIndex(p.cboFrom->findData(from));
            p.cboFrom_Click();
            p.cmdOK_Click();
            return p.result();
        });
    }
    // Goes through the list by the category id stored under Qt::UserRole, not by position, and
    // calls the click handler after each tick as a user's click would. An id that is not in the
    // list is passed over without a failure.
    void tickCategories(std::vector<qint32> ids) {
        prompter.answerModal([ids](QDialog& d) {
            auto& p = dynamic_cast<frmSelectReportCriteria&>(d);
            for (int i = 0; i < p.lstMultipleSelection->count(); ++i) {
                QListWidgetItem* item = p.lstMultipleSelection->item(i);
                if (std::find(ids.begin(), ids.end(), item->data(Qt::UserRole).toInt()) != ids.end()) {
                    item->setCheckState(Qt::Checked);
                    p.lstMultipleSelection_Click(item);
                }
            }
            p.cmdOK_Click();
            return p.result();
        });
    }
    void cancelPicker() {
        prompter.answerModal([](QDialog& d) {
            d.reject();
            return int(QDialog::Rejected);
        });
    }
    // Chooses the item; `answers` queues the pickers' answers, `inside` runs
    // in the open window after its activation.
    void openReport(const std::function<void()>& answers, const std::function<void(frmFluctuationReport&)>& inside) {
        frmMain& m = window();
        mainwin::resetHooks();  // the program's own windows
        ASSERT_TRUE(enabled("mnuReportsFluctuation"));
        prompter.answerModal([&](QDialog& d) {
            auto& w = dynamic_cast<frmFluctuationReport&>(d);
            EXPECT_EQ(gblnWeeklyVariance, -1);
            EXPECT_TRUE(m.mblnSuspendTimer);
            // The activation is called by hand, and it is what asks for the period and categories
            // and builds the report.
            w.Form_Activate();
            inside(w);
            // A window that was cancelled or refused has already unloaded itself, so Close is
            // clicked only on one still open.
            if (!w.unloaded()) w.cmdClose->click();
            return int(QDialog::Rejected);
        });
        answers();
        m.RunMenuCommand("mnuReportsFluctuation");
        EXPECT_EQ(gblnWeeklyVariance, 0);
        EXPECT_FALSE(m.mblnSuspendTimer);
    }

    qint16 year = 0;
    int vacation = 0, sick = 0;
    // Day one of the week 2024-01-14 to 2024-01-20 that the first test reads in lblDetails.
    const qint32 start = menuVarianceDay(2024, 1, 14);
};

// Works through one open window: the built grids, a second activation, saving, then printing. A
// failed ASSERT inside the lambda leaves only the lambda, so openReport still closes the window
// and the remaining answers show up in allAnswered at the end.
TEST_P(FluctuationMenuTest, TheAdministratorBuildsSavesAndPrintsTheReport) {
    logInAdministrator();
    const QString file = path("Week.txt");
    const QString pdf = path("Week.pdf");
    openReport(
        [&] {
            choosePeriod(start);
            tickCategories({vacation, sick});
        },
        [&](frmFluctuationReport& w) {
        ASSERT_FALSE(w.unloaded());
        EXPECT_EQ(w.windowTitle(), "WEEKLY VARIANCE REPORT BY CATEGORIES OF ATTENDANCE");
        EXPECT_EQ(w.lblDetails->text(), "List of attendance records for the for the period of 2024-01-14 to 2024-01-20");
        // Sick has no code: the notice in the long form names it.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.messages[0].text.contains("categories:\r\n\r\nSick\r\n"));
        EXPECT_TRUE(prompter.messages[0].outline);
        // One heading row and one row for Ann.
        ASSERT_EQ(w.flxSummary->rows(), 2);
        EXPECT_EQ(w.flxSummary->textMatrix(0, 2), "Sick");
        EXPECT_EQ(w.flxSummary->textMatrix(0, 3), "VAC");
        EXPECT_EQ(w.flxSummary->textMatrix(1, 3), "07:30");
        // Column 7 holds the chosen week's total, equal here to the single Vacation record; the
        // columns after it hold earlier weeks.
        EXPECT_EQ(w.flxSummary->textMatrix(1, 7), "07:30");
        // Two weeks before 14 January is 31 December 2023, one day ahead of the year's start, so
        // the heading stays empty.
        EXPECT_EQ(w.flxSummary->textMatrix(0, 9), "");  // the second week before lies before the year
        EXPECT_EQ(cutHeadings(*w.flxSummary), QStringList{});
        EXPECT_EQ(cutHeadings(*w.flxDetails), QStringList{});
        ASSERT_EQ(w.flxDetails->rows(), 2);
        EXPECT_EQ(w.flxDetails->textMatrix(1, 4), "VAC");
        EXPECT_TRUE(w.cmdPrint->isEnabled() && w.cmdSave->isEnabled() && w.cmdClose->isEnabled());
        // Coming back to the window builds nothing again.
        const size_t forms = prompter.modalForms.size();
        // An unchanged count of modal forms proves that the pickers were not opened a second time.
        w.Form_Activate();
        EXPECT_EQ(prompter.modalForms.size(), forms);

        prompter.answerFile(file);
        w.cmdSave->click();
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(prompter.fileDialogs.back().filter, "txt(*.txt)");
        EXPECT_TRUE(prompter.fileDialogs.back().folder.endsWith("/Reports/Comparative report  -  14-Jan to 20-Jan.txt"));
        // The saved report gives way to a file with known bytes, so that the three attempts below
        // can be checked against "old".
        QFile::remove(file);
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // No to the replace question, a cancelled dialog, and a failed write keep the old file.
        prompter.answerFile(file).answerButton(2);
        w.cmdSave->click();
        EXPECT_TRUE(prompter.messages.back().text.endsWith("Replace existing file?"));
        // An empty name stands for the cancelled file dialog.
        prompter.answerFile(QString());
        w.cmdSave->click();
        // The first save went through with the original text; with these letters in the cell the
        // write fails, after the user has already agreed to replace the file.
        w.flxDetails->setTextMatrix(1, 2, QStringLiteral("Łódź"));
        prompter.answerFile(file).answerButton(1);
        w.cmdSave->click();
        EXPECT_EQ(prompter.messages.back().title, "UNABLE TO PROCEED:");
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old");
        // The button must come back after a failed save, or the user could not try again.
        EXPECT_TRUE(w.cmdSave->isEnabled());

        prompter.answerPrintToPdf(QString());
        w.cmdPrint->click();
        EXPECT_FALSE(QFile::exists(pdf));
        prompter.answerPrintDialogWithPdf(pdf);
        w.cmdPrint->click();
        const auto printed = PdfWords(pdf);
        // Guards the index below: without a page, printed[0] would read past the end.
        ASSERT_FALSE(printed.empty());
        EXPECT_TRUE(Find(printed[0], "20-Jan"));
        EXPECT_TRUE(Find(printed[0], "VAC"));
        EXPECT_TRUE(w.cmdPrint->isEnabled());
    });
    EXPECT_TRUE(prompter.allAnswered());
}

// A week late in January has three earlier weeks in the year: the summary
// shows four week totals, each heading whole where the user sees it.
TEST_P(FluctuationMenuTest, EveryWeekHeadingShowsWholeInBothLanguages) {
    InstallProgramFonts();  // as the program's start does
    logInAdministrator();
    // The flag counts -1 as English and 0 as French.
    for (const qint16 english : {qint16(-1), qint16(0)}) {
        gblnEnglish = english;
        SCOPED_TRACE(english);
        openReport(
            [&] {
                choosePeriod(menuVarianceDay(2024, 1, 28));
                tickCategories({vacation, sick});
            },
            [&](frmFluctuationReport& w) {
                ASSERT_FALSE(w.unloaded());
                // The window is really shown and its events handled first, so that the column
                // widths cutHeadings measures are those of the finished layout.
                w.show();
                QApplication::processEvents();
                // Columns 7 to 10 stand for the weeks from 28, 21, 14 and 7 January, all inside
                // 2024, so each heading carries a date with a hyphen.
                for (int c = 7; c <= 10; ++c) EXPECT_TRUE(w.flxSummary->textMatrix(0, c).contains("-")) << c;
                EXPECT_FALSE(w.flxSummary->textMatrix(0, 10).isEmpty());
                EXPECT_EQ(cutHeadings(*w.flxSummary), QStringList{});
                EXPECT_EQ(cutHeadings(*w.flxDetails), QStringList{});
            });
        prompter.messages.clear();
    }
    // The language flag is global and would otherwise stay French for the tests that follow.
    gblnEnglish = -1;
}

TEST_P(FluctuationMenuTest, AStaleEmployeeListIsRebuiltFirst) {
    logInAdministrator();
    onMain("DELETE FROM Employees_List WHERE FiscalYear = ?", {year});
    // The flag marks the list as out of date; together with the deletion above, the report can
    // find Ann only if the list is rebuilt before it is read.
    onMain("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
    openReport(
        [&] {
            choosePeriod(start);
            tickCategories({vacation});
        },
        [&](frmFluctuationReport& w) {
            ASSERT_FALSE(w.unloaded());
            ASSERT_EQ(w.flxDetails->rows(), 2);
            EXPECT_EQ(w.flxDetails->textMatrix(1, 2), "Ames, Ann");
            EXPECT_EQ(w.flxDetails->textMatrix(1, 4), "VAC");
            EXPECT_EQ(w.mlListSize, 1);
        });
    // The rebuild must also clear the flag.
    EXPECT_EQ(onMain("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 0);
}

TEST_P(FluctuationMenuTest, CancellingEitherPickerClosesWithoutAWord) {
    logInAdministrator();
    for (bool atCategories : {false, true}) {
        SCOPED_TRACE(atCategories);
        openReport(
            [&] {
                // In the first pass the period picker is cancelled; in the second the period is
                // accepted and the category picker cancelled.
                if (atCategories) choosePeriod(start);
                cancelPicker();
            },
            [&](frmFluctuationReport& w) {
            EXPECT_TRUE(w.unloaded());
            // Holds in the second pass too, although a period had been chosen by then.
            EXPECT_EQ(w.mlStartDate, 0);
        });
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_TRUE(prompter.allAnswered());
    }
}

TEST_P(FluctuationMenuTest, ANamesakeOfTheAdministratorIsRefused) {
    // Same login name, but a row of the fiscal year and no rights given.
    logIn(addEmployee(year, "ADMIN"), "ADMIN");
    giFiscalYear = year;
    // The menu item is enabled even for this user, so the refusal comes from the window's
    // activation; no picker answer is queued because none may open.
    openReport([] {}, [](frmFluctuationReport& w) { EXPECT_TRUE(w.unloaded()); });
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED!");
    EXPECT_EQ(std::count(prompter.modalForms.begin(), prompter.modalForms.end(), "frmSelectPeriod"), 0);
}

TEST_P(FluctuationMenuTest, TheWindowFitsASmallScreen) {
    frmFluctuationReport w;
    EXPECT_LE(w.width(), 1366);
    // Leaves 688 pixels for the window's height.
    EXPECT_LE(w.height(), 768 - 80);  // room for the title bar and a panel
    for (QWidget* child : w.findChildren<QWidget*>()) {
        // geometry() is relative to the parent, so the comparison with the window's rectangle
        // holds for direct children alone.
        if (child->parentWidget() == &w) {
            EXPECT_TRUE(w.rect().contains(child->geometry())) << child->objectName().toStdString();
        }
    }
}

TALLYRA_ON_BOTH_ENGINES(FluctuationMenuTest);

// The report window on a real X screen: whether it fits and every control
// of it is seen whole.
int varianceWindowOnScreen() {
    frmFluctuationReport w;
    w.mblnReportStarted = true;  // as it stands once its report is built
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return 3;
    QTest::qWait(100);
    const QRect available = w.screen()->availableGeometry();
    std::printf("fits %s\n", available.contains(w.frameGeometry()) ? "yes" : "no");
    for (QWidget* control : w.findChildren<QWidget*>()) {
        if (control->parentWidget() != &w || control == w.txtProgress) continue;
        // A control with an empty visible region is wholly covered or clipped, even though
        // isVisible() is true.
        const bool whole = control->isVisible() && w.rect().contains(control->geometry()) &&
                           !control->visibleRegion().isEmpty();
        if (!whole) std::printf("%s hidden\n", qPrintable(control->objectName()));
    }
    return 0;
}
// Registered during static initialisation, so the child process knows the role by name before main
// begins.
const bool varianceScreenRole = registerChildRole("variance-window-on-screen", varianceWindowOnScreen);

TEST(FluctuationScreenTest, TheWindowShowsWholeOnBothScreens) {
    ASSERT_TRUE(varianceScreenRole);
    for (const QSize size : kTriedScreenSizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        XvfbScreen screen(size);
        TALLYRA_REQUIRE_SCREEN(screen);
        // A process of its own is needed because a running QApplication stays bound to the display
        // it started on.
        const ChildResult seen = runAsChild("variance-window-on-screen", screen.environment());
        ASSERT_EQ(seen.status, 0) << seen.output.toStdString();
        // The exact match also fails on any "hidden" line after the first.
        EXPECT_EQ(seen.output.trimmed(), "fits yes");
    }
}

}  // namespace

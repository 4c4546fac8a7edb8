// The main window's selection tool and display modes, with the selector
// driven as the user would.
#include "main/MainWindowFixture.h"

#include "main/CalendarCommands.h"
#include "main/MainCalendar.h"
#include "main/frmSelectEmployee.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>

using namespace modCommon;

namespace {

// Runs the employee selector command and the switch between approved records and pending requests
// on a real main window. SetUp stores a fiscal year and two employees, logs the first one in and
// sets the global year that the commands rely on. A test that opens the selector must queue its
// answer with answerSelector before calling the command, because the dialog is modal and the
// command returns only after it closes. Results are then read from the window's widgets and from
// the modCommon globals.
class CalendarCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // inserts below would still run.
        if (IsSkipped()) return;
        year = addYear("2004", 38000, 38350);
        user = addEmployee(year, "BOSS", {"GlobalLevelRead", "OrganizationLevelRead", "DepartmentLevelRead", "GroupLevelRead"});
        other = addEmployee(year, "ZED");
        logIn(user, "BOSS");
        giFiscalYear = year;
        glFiscalYearStartDate = 38000;
        glFiscalYearEndDate = 38350;
    }
    // Answers the selector by clicking the employee entry `text`, then Select
    // (or Close when `text` is empty).
    void answerSelector(const QString& text) {
        // The text is captured by value because the handler runs later, when the command opens the
        // dialog and answerSelector has already returned.
        prompter.answerModal([text](QDialog& d) {
            auto& dlg = static_cast<frmSelectEmployee&>(d);
            if (text.isEmpty()) {
                dlg.cmdQuit_Click();
                return int(QDialog::Rejected);
            }
            // An empty result must be caught here, since front() on an empty list is undefined.
            // ADD_FAILURE is used because a fatal ASSERT cannot stand in a lambda that returns
            // int.
            const auto found = dlg.lstEmployees->findItems(text, Qt::MatchExactly);
            if (found.isEmpty()) {
                ADD_FAILURE() << "not listed: " << text.toStdString();
                return int(QDialog::Rejected);
            }
            dlg.lstEmployees->setCurrentItem(found.front());
            dlg.lstEmployees_Click();
            dlg.cmdSelect_Click();
            return int(QDialog::Accepted);
        });
    }
    qint16 year = 0;
    qint32 user = 0, other = 0;
};

TEST_P(CalendarCommandsTest, ChoosingAnEmployeeRebuildsTheCalendarForHim) {
    frmMain& main = window();
    // A filter value other than 0 is planted so that the later check for 0 proves the command
    // reset it.
    glCategory = 99;
    answerSelector("Tester, Zed");
    mainwin::ChangeCalendarSelection(main);
    EXPECT_EQ(glEmployee, other);
    EXPECT_EQ(main.msEmployee, "Zed Tester");
    EXPECT_EQ(main.lblCurrentSelection_DISPLAY->text(), "Zed Tester");
    EXPECT_EQ(glCategory, 0);
    EXPECT_EQ(main.cboCategories->currentText(), "(All categories)");
    EXPECT_EQ(main.calendar->flxCalendar->rows(), 26);
    EXPECT_FALSE(main.mblnReloadCalendar);
    EXPECT_FALSE(main.mblnSuspendTimer);
    EXPECT_EQ(prompter.modalForms, std::vector<QString>{"frmSelectEmployee"});
}

TEST_P(CalendarCommandsTest, ClosingTheSelectorChangesNothing) {
    frmMain& main = window();
    // The label is given a known text first, so an unwanted rewrite by the command would show.
    main.lblCurrentSelection_DISPLAY->setText("Boss Tester");
    const int rowsBefore = main.calendar->flxCalendar->rows();
    answerSelector({});
    mainwin::ChangeCalendarSelection(main);
    EXPECT_EQ(glEmployee, user);
    EXPECT_EQ(main.lblCurrentSelection_DISPLAY->text(), "Boss Tester");
    EXPECT_EQ(main.calendar->flxCalendar->rows(), rowsBefore);
    EXPECT_FALSE(main.mblnSuspendTimer);
}

// The colour a user sees on the window's background.
QColor backgroundSeen(frmMain& main) {
    QWidget* area = main.centralWidget();
    const QImage shot = area->grab().toImage();
    // Probes a grid of points 7 pixels apart and takes the first one that no child widget covers.
    // If children cover them all, the invalid colour returned below matches no expected tint and
    // the test fails.
    for (int y = 2; y < area->height(); y += 7)
        for (int x = 2; x < area->width(); x += 7)
            if (!area->childAt(x, y)) return shot.pixelColor(x, y);
    return {};
}

TEST_P(CalendarCommandsTest, PendingRequestsModeTintsTheWindowAndShowsTheBanner) {
    frmMain& main = window();
    main.show();
    main.timAbsence_Timer();
    EXPECT_EQ(backgroundSeen(main), QColor(0xE0, 0xE0, 0xE0));
    mainwin::DisplayPendingRequests(main);
    EXPECT_EQ(backgroundSeen(main), QColor(0xFF, 0xE0, 0xC0)) << "the requests' tint (BGR C0E0FF)";
    EXPECT_EQ(main.fraFooter->grab().toImage().pixelColor(1, 1), QColor(0xFF, 0xE0, 0xC0));
    // The flag follows the Basic convention: 0 is false and -1 is true, so compare with -1 and not
    // with 1.
    EXPECT_EQ(gblnShowApproved, 0);
    EXPECT_TRUE(main.menuItem("mnuSpecialDisplayApproved")->isEnabled());
    EXPECT_FALSE(main.menuItem("mnuSpecialDisplayPending")->isEnabled());
    EXPECT_TRUE(main.lblRequests->isVisibleTo(&main));
    mainwin::DisplayApprovedRecords(main);
    EXPECT_EQ(gblnShowApproved, -1);
    EXPECT_FALSE(main.menuItem("mnuSpecialDisplayApproved")->isEnabled());
    EXPECT_FALSE(main.lblRequests->isVisibleTo(&main));
    EXPECT_EQ(backgroundSeen(main), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_FALSE(main.mblnSuspendTimer);
}


}  // namespace

namespace {

// The real main window after its first tick, drawn for a reviewer.
TEST_P(CalendarCommandsTest, TheFirstTickDrawsTheCalendarOfTheMainWindow) {
    frmMain& main = window();
    main.resize(1400, 900);
    main.show();
    main.timAbsence_Timer();
    EXPECT_EQ(main.calendar->flxCalendar->rows(), 26);
    EXPECT_TRUE(main.calendar->flxCalendar->isVisible());
    EXPECT_EQ(main.calendar->flxCalendar->textMatrix(0, 0), main.calendar->flxCalendar->textMatrix(0, 6));
    // The picture goes under the current working directory. A failed save fails the test, so that
    // directory must be writable.
    const QString folder = QDir::current().filePath(QStringLiteral("test-output"));
    QDir().mkpath(folder);
    EXPECT_TRUE(main.grab().save(QDir(folder).filePath(QStringLiteral("frmMain.png"))));
}

}  // namespace

namespace {
TALLYRA_ON_BOTH_ENGINES(CalendarCommandsTest);
}  // namespace

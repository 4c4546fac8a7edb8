// The calendar tools as the user reaches them: a click on a tool picture of
// the real main window arms the tool, a click on a day opens its dialog, and
// Escape disarms it.
#include "main/MainWindowFixture.h"

#include "attendance/CalendarTools.h"
#include "main/MainCalendar.h"

#include <QDialog>
#include <QLabel>
#include <QTest>

using namespace modCommon;
using attendance::ToolState;

namespace {

class CalendarToolsWiringTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        year = addYear("2004", 38000, 38350);
        user = addEmployee(year, "BOSS", {"SelfLevelRead", "SelfLevelCreate", "SelfLevelModify"});
        logIn(user, "BOSS");
        giFiscalYear = year;
        glFiscalYearStartDate = 38000;
        glFiscalYearEndDate = 38350;
    }
    // The first cell of the calendar showing a day of the month.
    static std::pair<int, int> dayCell(ui::GridWidget& grid, const QString& day = QStringLiteral("15")) {
        for (int r = 2; r < grid.rows(); ++r)
            for (int c = 1; c < grid.cols(); ++c)
                if (grid.textMatrix(r, c).trimmed() == day) return {r, c};
        return {-1, -1};
    }
    qint16 year = 0;
    qint32 user = 0;
};

TEST_P(CalendarToolsWiringTest, ToolPictureArmsTheToolAndADayOpensTheRecordDialog) {
    frmMain& main = window();
    main.resize(1400, 900);
    main.show();
    main.timAbsence_Timer();
    ASSERT_EQ(glEmployee, user);
    ASSERT_TRUE(main.imgCreateSingle->isVisible());

    QTest::mouseClick(main.imgCreateSingle, Qt::LeftButton);
    EXPECT_EQ(main.tools->state(), ToolState::CreateSingleArmed);
    QTest::keyClick(&main, Qt::Key_Escape);
    EXPECT_EQ(main.tools->state(), ToolState::Idle);

    QTest::mouseClick(main.imgCreateSingle, Qt::LeftButton);
    auto& grid = *main.calendar->flxCalendar;
    const auto [row, col] = dayCell(grid);
    ASSERT_GE(row, 0);
    prompter.answerModal([](QDialog&) { return int(QDialog::Rejected); });
    emit grid.cellClicked(row, col);
    EXPECT_EQ(prompter.modalForms, (std::vector<QString>{QStringLiteral("frmAttendance")}));
    EXPECT_EQ(main.tools->state(), ToolState::Idle);
}

// In the second between the window's showing and its first tick: a tool
// that waits for days suspends the timer, so the tick never comes while it
// waits. Each tool picture clicked then finds its calendar drawn, with a day
// to click (Modify and Remove find the day's record), and Escape gives the
// window back.
TEST_P(CalendarToolsWiringTest, EachToolChosenBeforeTheFirstTickFindsItsCalendar) {
    const qint32 category = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, "
                                   "Active, IsPublic) VALUES (?, 'Training', 'Formation', 1, 1)",
                                   {year})
                                .toInt();
    const qint32 ann = addEmployee(year, "ANN", {"SelfLevelRead"});
    onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {user, ann});
    // The record Modify and Remove find, on 16 January; the others click
    // the day before, which holds none.
    onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Duration, TotalDuration, "
           "TimeMultiplicator, EnteredBy) VALUES (?, ?, ?, 38002, 2, 2, 1, 'BOSS')",
           {year, user, category});
    struct Case {
        const char* name;
        QLabel* frmMain::*picture;
        ToolState armed;
        bool requester;
    };
    const Case cases[] = {{"create single", &frmMain::imgCreateSingle, ToolState::CreateSingleArmed, false},
                          {"create multiple", &frmMain::imgCreateMultiple, ToolState::CreateMultipleArmed, false},
                          {"modify", &frmMain::imgModify, ToolState::ModifyArmed, false},
                          {"remove", &frmMain::imgRemove, ToolState::RemoveArmed, false},
                          {"submit", &frmMain::imgSubmit, ToolState::SubmitArmed, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main_.reset();
        logIn(c.requester ? ann : user, c.requester ? "ANN" : "BOSS");
        giFiscalYear = year;
        glFiscalYearStartDate = 38000;
        glFiscalYearEndDate = 38350;
        frmMain& main = window();
        main.resize(1400, 900);
        main.show();
        glCategory = category;  // the filter the user chose
        ASSERT_FALSE(main.calendarLoaded());
        QLabel* picture = main.*c.picture;
        ASSERT_FALSE(picture->isHidden()) << "the tool is offered";
        prompter.messages.clear();
        QTest::mouseClick(picture, Qt::LeftButton);
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        ASSERT_EQ(main.tools->state(), c.armed);
        auto& grid = *main.calendar->flxCalendar;
        const bool onRecord = c.armed == ToolState::ModifyArmed || c.armed == ToolState::RemoveArmed;
        const auto [row, col] = dayCell(grid, onRecord ? QStringLiteral("16") : QStringLiteral("15"));
        ASSERT_GE(row, 0) << "no day to click";
        prompter.answerModal([](QDialog&) { return int(QDialog::Rejected); });
        emit grid.cellClicked(row, col);
        if (c.armed == ToolState::CreateSingleArmed || c.armed == ToolState::ModifyArmed) {
            EXPECT_EQ(prompter.modalForms.back(), QStringLiteral("frmAttendance"));
        } else {
            EXPECT_TRUE(grid.textMatrix(row, col).startsWith(QStringLiteral(" X"))) << grid.textMatrix(row, col).toStdString();
            QTest::keyClick(&main, Qt::Key_Escape);
        }
        EXPECT_EQ(main.tools->state(), ToolState::Idle);
        EXPECT_FALSE(main.mblnSuspendTimer);
        prompter.modalForms.clear();
    }
}

TALLYRA_ON_BOTH_ENGINES(CalendarToolsWiringTest);

}  // namespace

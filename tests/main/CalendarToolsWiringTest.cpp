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
    static std::pair<int, int> dayCell(ui::GridWidget& grid) {
        for (int r = 2; r < grid.rows(); ++r)
            for (int c = 1; c < grid.cols(); ++c)
                if (grid.textMatrix(r, c).trimmed() == QLatin1String("15")) return {r, c};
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

TALLYRA_ON_BOTH_ENGINES(CalendarToolsWiringTest);

}  // namespace

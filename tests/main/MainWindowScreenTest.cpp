// The main window as the start-up loads it, on real screens: it opens
// maximised and its calendar, selection bar, footer, tool box and Exit are
// in view without the user touching the window.
#include "main/MainWindowFixture.h"
#include "support/WorkstationOnScreen.h"

#include "main/MainCalendar.h"
#include "support/ChildRole.h"
#include "support/XvfbScreen.h"
#include "attendance/CalendarTools.h"
#include "core/Environment.h"
#include "ui/FlexGrid.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>
#include <cstdio>

using namespace modCommon;

namespace {

// A two-digit day marked by the multiple-date tool, in the mark's type,
// within its column.
QString markedDay(frmMain& main) {
    ui::GridWidget& g = *main.calendar->flxCalendar;
    // The first click arms the tool; the click on a day further down is what places the mark.
    main.tools->FirstClick(attendance::Tool::CreateMultiple);
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) {
            const qint32 date = main.calendar->CellDate(r, c);
            // Cells without a date give 0 and are passed over. Days below 20 are skipped too, so
            // the text measured has two digits.
            if (date == 0 || dateFromDayNumber(date).day() < 20) continue;
            main.tools->CalendarClick(r, c);
            const QString text = g.textMatrix(r, c);
            // The font is put together after the click, from the cell's own weight and size,
            // because the mark is drawn in its own type and the grid's plain font would give the
            // wrong width.
            QFont font = g.gridFont();
            font.setBold(g.cellFontBold(r, c));
            font.setPointSizeF(g.cellFontSize(r, c));
            // Text of 40 pixels needs 46 with the margins: a column of 46 passes, one of 45 is
            // reported as cut.
            const int needed = QFontMetrics(font).horizontalAdvance(text) + 6;  // the cell's margins
            const int room = twipsToPixels(g.colWidth(c));
            // The marking is undone before either return, and the first suitable day decides the
            // result; no other day is tried.
            main.tools->Escape();
            if (text.startsWith(QStringLiteral(" X")) && needed <= room) return QStringLiteral("readable");
            return QStringLiteral("cut ('%1' needs %2 of %3 px)").arg(text).arg(needed).arg(room);
        }
    return QStringLiteral("not marked");
}

// The workstation on the X screen. Prints what the user sees.
int workstationOnScreen() {
    // This runs in a child process, where questions go to a scripted prompter instead of waiting
    // for a user. The exit status tells the failures apart: 2 for no window, 4 for a calendar not
    // loaded within 20 seconds.
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    frmMain* main = LoadMainWindowOnScreen(QStringLiteral("BOSS"), 38000, 38350);
    if (!main) return 2;
    // The calendar is drawn by the window's first tick.
    if (!QTest::qWaitFor([main] { return main->calendarLoaded(); }, 20000)) return 4;
    // Events go on being handled for 200 ms, so pending layout and painting can finish before
    // anything is measured.
    QTest::qWait(200);
    const QSize screen = main->screen()->size();
    std::printf("screen %dx%d\n", screen.width(), screen.height());
    std::printf("maximised %s\n", main->isMaximized() ? "yes" : "no");
    // One pixel of slack is allowed: on an available width of 1024 a frame of 1023 still covers.
    // Height is not compared.
    std::printf("covers %s\n", main->frameGeometry().size().width() >= main->screen()->availableSize().width() - 1
                                   ? "yes" : "no");
    // The casts give the list one element type. Its order is also the order of the lines the
    // parent test expects.
    for (QWidget* control : {static_cast<QWidget*>(main->calendar->flxCalendar),
                             static_cast<QWidget*>(main->fraSelection), static_cast<QWidget*>(main->fraFooter),
                             static_cast<QWidget*>(main->fraToolBox), static_cast<QWidget*>(main->imgCreateSingle),
                             static_cast<QWidget*>(main->cmdQuit)})
        std::printf("%s\n", qPrintable(SightOf(*main, control)));
    std::printf("marked day %s\n", qPrintable(markedDay(*main)));
    CloseWorkstationOnScreen(main);
    // The prompter is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    ui::setPrompter(nullptr);
    return 0;
}
// The role is registered while globals are initialised, so a child process finds it under the same
// name that the test passes to runAsChild.
const bool registered = registerChildRole("workstation-on-screen", workstationOnScreen);

class MainWindowScreenTest : public MainWindowTest {};

TEST_P(MainWindowScreenTest, OpensMaximisedWithCalendarToolBoxAndExitInView) {
    ASSERT_TRUE(registered);
    const qint16 year = addYear("2004", 38000, 38350);
    const qint32 boss = addEmployee(year, "BOSS", {"GlobalLevelRead", "GlobalLevelCreate", "GlobalLevelModify"});
    addEmployee(year, "ZED");
    // The test lets go of its own connection before the child process opens the same database.
    dao::DBEngine::Workspaces(0).Close();
    for (const QSize size : kTriedScreenSizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        XvfbScreen screen(size);
        TALLYRA_REQUIRE_SCREEN(screen);
        QProcessEnvironment env = WorkstationEnvironment(screen, dir.path(), serverDatabase(), year, boss);
        const ChildResult seen = runAsChild("workstation-on-screen", env);
        ASSERT_EQ(seen.status, 0) << seen.output.toStdString();
        // The whole output is compared, so a missing, extra or reordered line fails as well as a
        // wrong one.
        EXPECT_EQ(seen.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  (QStringList{QStringLiteral("screen %1x%2").arg(size.width()).arg(size.height()),
                               "maximised yes", "covers yes", "flxCalendar seen", "fraSelection seen",
                               "fraFooter seen", "fraToolBox seen", "imgCreateSingle seen", "cmdQuit seen",
                               "marked day readable"}));
    }
}

TALLYRA_ON_BOTH_ENGINES(MainWindowScreenTest);

} // namespace

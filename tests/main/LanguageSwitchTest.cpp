// The language switch of the Special menu translates the whole main window
// at once, the calendar's own texts included.
#include "main/MainWindowFixture.h"

#include "main/CalendarLayout.h"
#include "main/MainCalendar.h"
#include "ui/FlexGrid.h"

#include <QComboBox>
#include <QPushButton>

using namespace modCommon;

namespace {

// Draws the calendar in English, triggers the switch and checks that the menu, a button, the
// category list and the calendar changed within that one call, with no further timer tick. The
// expected calendar texts come from the same layout functions the test calls with the language
// flag false.
class LanguageSwitchTest : public MainWindowTest {};

TEST_P(LanguageSwitchTest, TheWholeWindowChangesLanguageAtOnce) {
    const qint16 year = addYear("2004", 38000, 38350);
    const qint32 user = addEmployee(year, "BOSS", {"GlobalLevelRead"});
    logIn(user, "BOSS");
    giFiscalYear = year;
    glFiscalYearStartDate = 38000;
    glFiscalYearEndDate = 38350;
    frmMain& m = window();
    m.timAbsence_Timer();  // the first tick draws the calendar
    ui::FlexGrid& grid = *m.calendar->flxCalendar;
    // Reads the grid afresh at each call; row 1 of the first seven columns is one month's weekday
    // letters.
    auto weekdays = [&grid] {
        QStringList letters;
        for (int c = 0; c < 7; ++c) letters << grid.textMatrix(1, c);
        return letters.join(QLatin1Char('\t'));
    };
    ASSERT_EQ(grid.textMatrix(0, 0), calendar::MonthTitles(38000, true)[0]);

    m.menuItem("mnuSpecialSwitchLanguage")->trigger();
    EXPECT_EQ(m.menuItem("mnuFile")->text(), "&Fichier");
    EXPECT_EQ(m.cmdQuit->text(), "Fermer");
    EXPECT_EQ(m.cboCategories->itemText(0), "(Toutes les catégories)");
    EXPECT_EQ(grid.textMatrix(0, 0), calendar::MonthTitles(38000, false)[0]);
    EXPECT_EQ(weekdays(), calendar::WeekdayLine(false).section(QLatin1Char('\t'), 0, 6));
    // Without a difference between the two titles, the check above could pass on an untranslated
    // calendar.
    EXPECT_NE(calendar::MonthTitles(38000, false)[0], calendar::MonthTitles(38000, true)[0]);
    EXPECT_FALSE(m.mblnSuspendTimer);
}

TALLYRA_ON_BOTH_ENGINES(LanguageSwitchTest);

} // namespace

// The calendar of the main window drawn from the database: cells, marks,
// colours, total, balance, legend, day panel, display modes and layout.
#include "CalendarFixture.h"

#include "attendance/AttendanceChecks.h"
#include "main/CalendarData.h"
#include "main/MainCalendar.h"
#include "ui/DataWindow.h"
#include "ui/FormDesign.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace calendar;
using namespace modCommon;

namespace {

// The base fixture supplies the database, the host window, the employee Ann and the clock; this
// class adds a sized window and a calendar already set to Ann. The tests put their rows in first
// and then call LoadDates, since the grid shows what the last load read.
class MainCalendarTest : public CalendarWindowFixture {
protected:
    void SetUp() override {
        CalendarWindowFixture::SetUp();
        // A skip raised in the base SetUp ends that function alone, so it is asked for here before
        // the window is touched.
        if (IsSkipped()) return;
        host->resize(1400, 860);
        makeCalendar();
        showEmployee(ann, dept, group);
    }
    // A CancelledDate of 0 leaves the holiday in force; a date there makes the calendar treat the
    // day as a plain one.
    void holiday(qint32 date, qint32 cancelled = 0) {
        insertRow(db, "Holidays", {{"HolidayDate", date}, {"HolidayName", "Holiday"}, {"CancelledDate", cancelled}});
    }
};

TEST_P(MainCalendarTest, ABuildDrawsTheYearWithItsMarksAndColours) {
    holiday(day(2004, 1, 1));
    holiday(day(2004, 3, 3));                   // today
    holiday(day(2004, 7, 1), day(2004, 6, 1));  // cancelled
    record(ann, vacation, day(2004, 1, 1), 7.5);
    record(ann, sick, day(2004, 2, 10), 8);
    record(ann, training, day(2004, 2, 10), 4);
    cal->LoadDates();
    ui::FlexGrid& g = *cal->flxCalendar;
    ASSERT_EQ(g.rows(), kRows);
    ASSERT_EQ(g.cols(), kCols);
    EXPECT_EQ(g.textMatrix(0, 3), "JANUARY 2004");
    // QRect takes x, y, width and height, so the January title covers columns 0 to 6 of row 0. A
    // month block is seven day columns and a separator; the second block across therefore starts
    // in column 8.
    EXPECT_EQ(g.mergedArea(0, 3), QRect(0, 0, 7, 1));
    // The second row of months starts at row 9 with its titles, which puts the weekday headings in
    // row 10.
    EXPECT_EQ(g.textMatrix(10, 8), "Su");
    EXPECT_EQ(g.cellBackColor(10, 8), kTitleBack);
    EXPECT_EQ(g.textMatrix(8, 3), "");

    // 1 January: a holiday with a record.
    EXPECT_EQ(g.textMatrix(2, 4), "1");
    // The hidden grid keeps the date number in the same row and column as the day drawn. 1 January
    // 2004 is a Thursday, hence column 4 in a week that starts on Sunday, and row 2 under title
    // and headings.
    EXPECT_EQ(cal->flxStoreDates->textMatrix(2, 4).toInt(), day(2004, 1, 1));
    EXPECT_EQ(g.cellForeColor(2, 4), kHolidayFore);
    EXPECT_TRUE(g.cellFontBold(2, 4));
    // Both marks must survive on one cell: the holiday decides text colour and bold, the vacation
    // record decides the background.
    EXPECT_EQ(g.cellBackColor(2, 4), 12632256u);
    EXPECT_EQ(cal->CellDate(2, 4), day(2004, 1, 1));
    // Two categories on 10 February.
    const QPoint feb10 = cellOf(day(2004, 2, 10));
    EXPECT_EQ(g.cellBackColor(feb10.y(), feb10.x()), kSeveralColours);
    EXPECT_FALSE(g.cellFontBold(feb10.y(), feb10.x()));
    // Today is a holiday: red, bold, 11 points.
    const QPoint today = cellOf(day(2004, 3, 3));
    EXPECT_EQ(cal->miCurrentDayRow, today.y());
    EXPECT_EQ(cal->miCurrentDayCol, today.x());
    EXPECT_EQ(g.cellForeColor(today.y(), today.x()), kTodayFore);
    EXPECT_TRUE(g.cellFontBold(today.y(), today.x()));
    EXPECT_EQ(g.cellFontSize(today.y(), today.x()), 11.0);
    EXPECT_EQ(glCurrentDate, day(2004, 3, 3));
    // The cancelled holiday is a plain day.
    const QPoint july1 = cellOf(day(2004, 7, 1));
    EXPECT_EQ(g.cellForeColor(july1.y(), july1.x()), 0u);
    // Total of 19.5 hours in Ann's 8-hour days.
    EXPECT_EQ(cal->lblTotalForTheYear_DISPLAY->text(), "2 days 03:30");
    EXPECT_DOUBLE_EQ(cal->mdblYearTotal, 19.5);
}

// A calendar read that fails while no error line can be written (the log
// on a full device; on the server no right to add to its error table as
// well): the read's message is shown and the window goes on.
TEST_P(MainCalendarTest, AFailedReadWhoseLogCannotBeWrittenIsShownAndTheProgramGoesOn) {
    makeErrorLogFail();
    struct Case {
        const char* table;
        std::function<void()> read;
    };
    const Case cases[] = {{"Attendance", [&] { cal->LoadDates(); }},
                          {"Categories", [&] { cal->LoadCategories(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Renaming the table makes the read fail in the database itself. The name is put back at
        // the end of the pass, so the next case meets one missing table and the name Away is free
        // again.
        structureOnMain(QStringLiteral("ALTER TABLE %1 RENAME TO Away").arg(c.table));
        prompter.messages.clear();
        EXPECT_NO_THROW(c.read());
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
        // A message announcing a shutdown would mean the failure was taken as fatal, whereas a
        // failed calendar read has to leave the window usable.
        EXPECT_FALSE(prompter.messages.back().text.contains("shut down"));
        structureOnMain(QStringLiteral("ALTER TABLE Away RENAME TO %1").arg(c.table));
    }
}

TEST_P(MainCalendarTest, TodayOutsideTheYearMarksNothingAndLanguageChangesOnlyTexts) {
    clock.moment = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
    cal->LoadDates();
    // Row 0 and column 0 belong to a month title, so the pair 0, 0 can stand for "no current day"
    // without being mistaken for a real one.
    EXPECT_EQ(cal->miCurrentDayRow, 0);
    EXPECT_EQ(cal->miCurrentDayCol, 0);
    // With no hours at all the text has no days part, unlike a short total such as "0 days 04:00".
    EXPECT_EQ(cal->lblTotalForTheYear_DISPLAY->text(), "00:00");
    gblnEnglish = 0;
    cal->LoadDates();
    EXPECT_EQ(cal->flxCalendar->textMatrix(18, 30), QStringLiteral("DÉCEMBRE 2004"));
    // December is the fourth block of the third row, columns 24 to 30 from row 18. The 31st is a
    // Friday in the fifth week: column 24 + 5 = 29, row 20 + 4 = 24. The language must not move
    // it.
    EXPECT_EQ(cal->flxCalendar->textMatrix(24, 29), "31");
    EXPECT_EQ(cal->flxCalendar->textMatrix(1, 1), "Lu");
}

TEST_P(MainCalendarTest, AClickMovesTheMarkAndOpensTheDayPanelOnAColouredDay) {
    holiday(day(2004, 1, 1));
    record(ann, sick, day(2004, 1, 2), 8);
    cal->LoadDates();
    ui::FlexGrid& g = *cal->flxCalendar;
    host->show();
    // The arguments are row, then column. The click moves the current day even where there is no
    // record, but the panel needs a coloured day to open.
    cal->flxCalendar_ClickOutsideTools(2, 4);  // 1 January: holiday, no record
    EXPECT_EQ(glCurrentDate, day(2004, 1, 1));
    EXPECT_EQ(g.cellForeColor(2, 4), kTodayFore);
    EXPECT_FALSE(cal->fraShowRecords->isVisible());
    cal->flxCalendar_ClickOutsideTools(2, 5);  // 2 January: coloured
    EXPECT_EQ(g.cellForeColor(2, 4), kHolidayFore);  // back to its holiday look
    EXPECT_EQ(g.cellFontSize(2, 4), 7.0);
    EXPECT_TRUE(cal->fraShowRecords->isVisible());
    EXPECT_EQ(cal->txtAttendanceRecords->toPlainText(), "Smith, Ann\nSick\nDuration: 08:00\n\n");
    // The month name is taken from the system locale, as in the label, so the check holds on
    // machines set to other languages; endsWith leaves the text before the date unchecked.
    EXPECT_TRUE(cal->lblRecordsDate->text().endsWith(QStringLiteral("02-") + QLocale::system().monthName(1, QLocale::ShortFormat) + QStringLiteral("-2004")));
    // Headings, gaps and a busy window are not days.
    for (QPoint p : {QPoint(3, 0), QPoint(3, 1), QPoint(7, 2), QPoint(0, 2)}) {
        // QPoint holds column then row, so the pair is turned round for the call. The four points
        // are the title, a weekday heading, the separator column 7 and the empty Sunday before 1
        // January.
        cal->flxCalendar_ClickOutsideTools(p.y(), p.x());
        EXPECT_EQ(glCurrentDate, day(2004, 1, 2));
    }
    // Cell 2, 6 is 3 January, a real day, so it is the busy flag alone that stops this click.
    host->exitSub = true;
    cal->flxCalendar_ClickOutsideTools(2, 6);
    EXPECT_EQ(glCurrentDate, day(2004, 1, 2));
}

TEST_P(MainCalendarTest, FilterLegendAndPendingViewRebuildTheCalendar) {
    record(ann, sick, day(2004, 1, 5), 8);
    record(ann, vacation, day(2004, 1, 6), 8);
    record(ann, vacation, day(2004, 1, 7), 4, 1);
    record(ann, accumulated, day(2004, 1, 8), 3);
    for (qint32 c : {vacation, sick, accumulated})
        insertRow(db, "CategoriesDepartments", {{"FiscalYear", year}, {"CategoryID", c}, {"DepartmentID", dept}, {"IsUsed", 1}});
    const QPoint jan5 = cellOf(day(2004, 1, 5)), jan6 = cellOf(day(2004, 1, 6)), jan7 = cellOf(day(2004, 1, 7));
    cal->LoadCategories();
    EXPECT_EQ(cal->cboCategories->itemText(0), "(All categories)");
    EXPECT_GT(cal->cboCategories->count(), 1);
    cal->ResizeScreen();
    cal->LoadDates();
    ui::FlexGrid& g = *cal->flxCalendar;
    ASSERT_EQ(cal->lblLegend[0]->text(), "VAC");
    // isVisibleTo asks whether the label would show once the host does, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(cal->lblLegend[0]->isVisibleTo(host.get()));

    // A legend click does the work of a choice in the list: it sets the category, moves the list
    // to it and redraws the grid, where days of other categories lose their colour.
    cal->lblLegend_Click(1);  // Sick
    EXPECT_EQ(glCategory, sick);
    EXPECT_EQ(cal->cboCategories->currentText(), "Sick");
    EXPECT_EQ(g.cellBackColor(jan5.y(), jan5.x()), 255u);
    EXPECT_EQ(g.cellBackColor(jan6.y(), jan6.x()), 0u);  // vacation
    EXPECT_FALSE(host->suspendTimer);

    int hints = 0;
    cal->onTimeBankCategoryChosen = [&] { ++hints; };
    // findData looks the entry up by category number, so the test does not depend on the order of
    // the list. The hint is raised for a time bank category and not for entry 0, which lifts the
    // filter.
    cal->cboCategories_Click(cal->cboCategories->findData(accumulated));
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(giTimeBankRelated, 1);
    EXPECT_EQ(cal->txtTimeBanked->text(), "03:00");
    cal->cboCategories_Click(0);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(glCategory, 0);

    cal->ShowRecordsOrRequests(false);
    EXPECT_EQ(g.cellBackColor(jan7.y(), jan7.x()), 12632256u);  // the pending request
    EXPECT_EQ(g.cellBackColor(jan5.y(), jan5.x()), 0u);
    // The requests view counts pending hours alone: the single 4-hour request is less than one
    // day, hence 0 days 04:00.
    EXPECT_EQ(cal->lblTotalForTheYear_DISPLAY->text(), "0 days 04:00");
    EXPECT_EQ(host->palette().color(QPalette::Window), designColour(kRequestsWindow));
    cal->ShowRecordsOrRequests(true);
    EXPECT_EQ(g.cellBackColor(jan5.y(), jan5.x()), 255u);
}

// An employee who may not see hidden categories is shown, beside his
// calendar, the balance his claims are checked against.
TEST_P(MainCalendarTest, TheBalanceShownIsTheOneAClaimIsCheckedAgainst) {
    const qint32 secretBank = category("Overtime", "Surtemps", "", "65280", "", 1, 1);
    record(ann, accumulated, day(2004, 1, 8), 4);
    record(ann, secretBank, day(2004, 1, 9), 3);
    giAccessToRestrictedCategory = 0;
    cal->RecalculateTimeBank();
    cal->LoadDates();
    // The balance adds both banks, 4 + 3 = 7 hours, though the calendar beside it may show the
    // first alone.
    EXPECT_EQ(cal->txtTimeBanked->text(), "07:00");
    EXPECT_EQ(cal->txtTimeBanked->text(), HoursText(attendance::TimeBankOf(db, ann), 0, false));
    // The hidden category's day and hours stay out of his calendar.
    const QPoint jan9 = cellOf(day(2004, 1, 9));
    EXPECT_EQ(cal->flxCalendar->cellBackColor(jan9.y(), jan9.x()), 0u);
    EXPECT_EQ(cal->lblTotalForTheYear_DISPLAY->text(), "0 days 04:00");
}

TEST_P(MainCalendarTest, TheWindowDrawnForAReviewer) {
    holiday(day(2004, 1, 1));
    holiday(day(2004, 12, 25));
    // Records fall 11 days apart from 5 January to 19 November; ten are sick and twenty vacation.
    // The training record added below shares 5 January with the first sick one, so the picture
    // also has a day with two categories.
    for (int i = 0; i < 30; ++i) record(ann, i % 3 == 0 ? sick : vacation, day(2004, 1, 5) + i * 11, 8);
    record(ann, training, day(2004, 1, 5), 2);
    cal->lblCurrentSelection_DISPLAY->setText(QStringLiteral("Ann Smith"));
    cal->LoadCategories();
    cal->RecalculateTimeBank();
    cal->LoadDates();
    host->show();
    cal->ResizeScreen();
    cal->flxCalendar_ClickOutsideTools(2, 1);
    const QString folder = QDir::current().filePath(QStringLiteral("test-output"));
    // QPixmap::save does not create folders, so the folder has to exist before the picture is
    // written.
    QDir().mkpath(folder);
    EXPECT_TRUE(host->grab().save(QDir(folder).filePath(QStringLiteral("main-calendar.png"))));
    // The layout gave the grid its separators.
    EXPECT_EQ(cal->flxCalendar->colWidth(7), 30);  // 25 twips: 2 pixels
    EXPECT_EQ(cal->flxCalendar->rowHeight(1), 195);
}

// TEST_P bodies run once their suite is given parameters; without this line the tests above would
// not be run on any engine.
TALLYRA_ON_BOTH_ENGINES(MainCalendarTest);

}  // namespace

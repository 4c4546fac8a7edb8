// The schedule grid's shape: the day columns of a period and its ticked
// weekdays, their headings and widths, the refusal of a period without a
// shown day, and the merged section heading rows.
#include "support/TallyraTest.h"

#include "core/Environment.h"
#include "schedules/ScheduleGrid.h"
#include "ui/CompactFlexGrid.h"
#include "ui/Twips.h"

using namespace schedules;

namespace {

qint32 day(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

// The braces clear all seven slots before the picked ones are set. Slot 0 is Sunday, so
// ticked({6}) leaves Saturday alone; a slot outside 0 to 6 would write past the array.
Weekdays ticked(std::initializer_list<int> picked) {
    Weekdays w{};
    for (int s : picked) w[size_t(s)] = 1;
    return w;
}
const Weekdays kMondayToFriday = ticked({1, 2, 3, 4, 5});
const Weekdays kEveryDay = ticked({0, 1, 2, 3, 4, 5, 6});

// The width the grid keeps for a width in twips (whole pixels).
int kept(int twips) { return pixelsToTwips(twipsToPixels(twips)); }

class ScheduleGridTest : public TallyraTest {
protected:
    // One row and 16 columns, the shape that a refused period must leave untouched.
    ui::CompactFlexGrid grid{nullptr, 1, 16};  // the window's grid
    void SetUp() override {
        TallyraTest::SetUp();
        PrepareScheduleGrid(grid);
    }
    QStringList headings() const {
        QStringList h;
        for (int c = 0; c < grid.cols(); ++c) h << grid.textMatrix(0, c);
        return h;
    }
};

// Each case gives a period and the ticked weekdays, and the grid must show one column for each day
// that satisfies both, after the employee column. The day columns stay four X wide throughout,
// while the employee column halves once there are more than eight days.
TEST_F(ScheduleGridTest, ColumnsFollowTheTickedWeekdaysOfThePeriodInDateOrder) {
    const double x = 120;  // the width of "X", in twips
    struct Case {
        const char* what;
        qint32 start, end;
        Weekdays weekdays;
        QStringList headings;  // empty: only the count is checked
        // Counts the employee column as well: five shown days make 6.
        int columns;
        int employeeWidth;
    };
    // 3 March 2027 is a Wednesday, so the first period runs to Tuesday the 9th and loses Saturday
    // the 6th and Sunday the 7th, leaving five days. Cases three and four sit on both sides of the
    // width limit: eight days keep 40 * 120 = 4800 twips for the employee, nine drop it to 20 *
    // 120 = 2400.
    const Case cases[] = {
        {"seven days from a Wednesday, Monday to Friday", day(2027, 3, 3), day(2027, 3, 9), kMondayToFriday,
         {"Employee", " We 3", " Th 4", " Fr 5", " Mo 8", " Tu 9"}, 6, 40 * 120},
        {"seven days from a Saturday", day(2027, 3, 6), day(2027, 3, 12), kMondayToFriday,
         {"Employee", " Mo 8", " Tu 9", " We 10", " Th 11", " Fr 12"}, 6, 40 * 120},
        {"eight day columns", day(2027, 3, 1), day(2027, 3, 8), kEveryDay, {}, 9, 40 * 120},
        {"nine day columns", day(2027, 3, 1), day(2027, 3, 9), kEveryDay, {}, 10, 20 * 120},
        {"31 days, every weekday", day(2027, 3, 1), day(2027, 3, 31), kEveryDay, {}, 32, 20 * 120},
        {"one day", day(2027, 3, 3), day(2027, 3, 3), kMondayToFriday, {"Employee", " We 3"}, 2, 40 * 120},
        {"a Saturday ticked alone", day(2027, 4, 1), day(2027, 4, 7), ticked({6}), {"Employee", " Sa 3"}, 2,
         40 * 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the fixture's grid on purpose, so that columns and rows from one case cannot carry
        // over into the next.
        ui::CompactFlexGrid grid(nullptr, 1, 16);  // as each opening of the window has it
        PrepareScheduleGrid(grid);
        // Hides the fixture's headings() as well, which would read the other grid.
        auto headings = [&grid] {
            QStringList h;
            for (int col = 0; col < grid.cols(); ++col) h << grid.textMatrix(0, col);
            return h;
        };
        // An assertion, not an expectation: after a refusal the grid has no schedule shape, and
        // the checks below would only report follow-on errors.
        ASSERT_TRUE(SetGrid(grid, c.start, c.end, c.weekdays, true, x));
        EXPECT_EQ(grid.cols(), c.columns);
        if (!c.headings.isEmpty()) {
            EXPECT_EQ(headings(), c.headings);
        }
        EXPECT_EQ(grid.rows(), 2);  // the headings and the empty last row
        EXPECT_EQ(grid.fixedRows(), 1);
        EXPECT_EQ(grid.fixedCols(), 0);
        // The grid stores whole pixels, so the expected twips take the same way there and back
        // before they are compared.
        EXPECT_EQ(grid.colWidth(0), kept(c.employeeWidth));
        for (int col = 1; col < grid.cols(); ++col) {
            EXPECT_EQ(grid.colWidth(col), kept(4 * 120));
            EXPECT_EQ(grid.colAlignment(col), ui::AlignCenterBottom);
        }
        for (int col = 0; col < grid.cols(); ++col) EXPECT_TRUE(grid.cellFontBold(0, col));
        EXPECT_EQ(grid.cellAlignment(0, 0), ui::AlignCenterBottom);
        // The bold type must stop at the heading row and not reach the empty last row.
        EXPECT_FALSE(grid.cellFontBold(1, 0));
    }
}

TEST_F(ScheduleGridTest, HeadingsHaveNoLeadingZeroAndFollowTheLanguage) {
    struct Case {
        qint32 day;
        bool english;
        const char* heading;
    };
    // 3 April 2027 is a Saturday, abbreviated Sa in both languages, so the dates in December and
    // on 1 March are the ones that tell French from English. Each heading starts with a blank.
    const Case cases[] = {
        {day(2027, 3, 9), true, " Tu 9"},   {day(2027, 4, 3), true, " Sa 3"},   {day(2027, 4, 3), false, " Sa 3"},
        {day(2027, 12, 5), false, " Di 5"}, {day(2027, 3, 1), false, " Lu 1"}, {day(2027, 3, 31), true, " We 31"},
    };
    for (const Case& c : cases) EXPECT_EQ(DayHeading(c.day, c.english), c.heading);
    // 5 December 2027 is a Sunday; with Monday to Friday ticked its column would be missing.
    ASSERT_TRUE(SetGrid(grid, day(2027, 12, 5), day(2027, 12, 6), kEveryDay, false, 120));
    EXPECT_EQ(headings(), (QStringList{"Employé(e)", " Di 5", " Lu 6"}));
}

TEST_F(ScheduleGridTest, AWeekendWithMondayToFridayIsRefusedAndAddsNoRow) {
    // These two days use slots 6 and 0, and kMondayToFriday ticks only 1 to 5, so no day is left
    // to show.
    const qint32 saturday = day(2027, 4, 3), sunday = day(2027, 4, 4);
    EXPECT_FALSE(SetGrid(grid, saturday, sunday, kMondayToFriday, true, 120));
    // SetGrid must refuse before it changes the shape: the grid still has the row and the 16
    // columns it was built with.
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.cols(), 16);
    // The dates are written month first without leading zeros, so 3 April 2027 reads 4/3/27, in
    // the French text too.
    const ScheduleMessage en = NoShownDayMessage(saturday, sunday, true);
    EXPECT_EQ(en.title, "UNABLE TO PROCEED:");
    EXPECT_EQ(en.text, "None of the weekdays you wish to include in the schedule are encompassed in the specified "
                       "range of dates (4/3/27 to 4/4/27)!\r\n\r\nTry generating the schedule with a different start "
                       "date and end date. ");
    const ScheduleMessage fr = NoShownDayMessage(saturday, sunday, false);
    EXPECT_EQ(fr.title, "IMPOSSIBLE DE PRODUIRE L'HORAIRE:");
    EXPECT_TRUE(fr.text.contains("spécifiées (Du 4/3/27 à 4/4/27)!\r\n\r\nVeuillez re-générer"));
}

TEST_F(ScheduleGridTest, HeadingRowsAreBoldMergedAndLandAboveTheLastRow) {
    // Five days give six columns and two rows, the headings and the empty last row.
    ASSERT_TRUE(SetGrid(grid, day(2027, 3, 1), day(2027, 3, 5), kEveryDay, true, 120));
    // A unit's name may hold a TAB: it stays whole in every cell, never
    // splits, and shows as a blank on the cell's one line.
    const QString headings[] = {"ORGANIZATION (DIVISION):  Acme", "DEPARTMENT:  Sales\tEast", "GROUP:  Desk"};
    const QString shown[] = {"ORGANIZATION (DIVISION):  Acme", "DEPARTMENT:  Sales East", "GROUP:  Desk"};
    // Each call inserts above the empty last row, so the headings read in the order of the calls:
    // they take rows 1 to 3, and the empty row moves from 1 to 4.
    for (const QString& heading : headings) AddMergedRow(grid, heading, 250);
    ASSERT_EQ(grid.rows(), 5);
    // The text is repeated across the row because cells merge with neighbours of equal text. A TAB
    // passed on to addItem would be taken as a cell separator, which is why the second heading
    // contains one.
    for (int row = 1; row <= 3; ++row)
        for (int col = 0; col < grid.cols(); ++col) EXPECT_EQ(grid.textMatrix(row, col), shown[row - 1]);
    EXPECT_EQ(grid.textMatrix(4, 0), "");
    for (int col = 0; col < grid.cols(); ++col) {
        EXPECT_TRUE(grid.cellFontBold(2, col));
        EXPECT_EQ(grid.cellFontSize(2, col), 8);
    }
    EXPECT_EQ(grid.cellAlignment(1, 0), ui::AlignLeftCenter);
    EXPECT_EQ(grid.rowHeight(1), kept(250));
    EXPECT_EQ(grid.mergeCells(), ui::MergeRestrictRows);
    // Asked from a cell in the middle of the row, the area must still be the whole row. The
    // rectangle counts columns as x and rows as y: from column 0, row 1, all columns wide and one
    // row high.
    EXPECT_EQ(grid.mergedArea(1, 3), QRect(0, 1, grid.cols(), 1));
}

TEST_F(ScheduleGridTest, WidthsComeFromTheWidthOfX) {
    // Plain twips, before any rounding to pixels: 40 * 112.5 = 4500 up to eight days, 20 * 112.5 =
    // 2250 from nine, and 4 * 112.5 = 450 for a day. The last line has an X of fractional width:
    // 20 * 100.3 = 2006.
    EXPECT_EQ(ScheduleColumnWidths(8, 112.5).employee, 4500);
    EXPECT_EQ(ScheduleColumnWidths(9, 112.5).employee, 2250);
    EXPECT_EQ(ScheduleColumnWidths(9, 112.5).day, 450);
    EXPECT_EQ(ScheduleColumnWidths(31, 100.3).employee, 2006);
}

} // namespace

// The print surface and the two documents of the main window, printed to
// PDF and read back with pdftotext: places in twips become points (20 to 1).
#include "reports/PrintedCalendar.h"
#include "support/PdfWords.h"
#include "support/TallyraTest.h"
#include "ui/FlexGrid.h"
#include "ui/PrintSurface.h"

#include "core/modCommon.h"

#include <QFile>
#include <cmath>
#include <cstdlib>

using namespace printing;

namespace {

// Fixture that prints a hand-filled grid to a PDF in the test's own folder and reads the words and
// colours back. A test opens the surface with open(), hands it to a print function together with
// calendar, and then reads pdf(). Places read back are in points, so expected values are worked
// out in twips and divided by 20.
class PrintedFormsTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        // The page prints the clock's date; 2 July 2004 was a Friday, hence "Fri" and
        // "02-Jul-2004" in the first test.
        clock.moment = QDateTime(QDate(2004, 7, 2), QTime(10, 0));
        grid.setRows(26);
        grid.setCols(31);
        // Three bands of four months. A month's title stands at row 9 * band, column 8 * m, with
        // seven weekday headings in the row below: band 1, m 2 gives row 9, column 16, "Month7".
        for (int band = 0; band < 3; ++band)
            for (int m = 0; m < 4; ++m) {
                grid.setTextMatrix(9 * band, 8 * m, QStringLiteral("Month%1").arg(4 * band + m + 1));
                for (int k = 0; k < 7; ++k) grid.setTextMatrix(9 * band + 1, 8 * m + k, QStringLiteral("Wd"));
            }
        grid.setTextMatrix(2, 3, QStringLiteral("1"));
        grid.setCellBackColor(2, 3, 0x00FFFF);
        // The page holds the grid's address, so cells that a test changes after SetUp still reach
        // the printout.
        calendar = {"Attendance on calendar:", "Ann Roy", "(All categories)", "TOTAL:", "16:00", "04:00",
                    0xF0F0F0, 0x80C0FF, &grid, {}, {}};
    }
    QString pdf() const { return path(QStringLiteral("out.pdf")); }
    std::unique_ptr<ui::PrintSurface> open() {
        // The answer must be queued before Open, which takes the file name from the prompter.
        prompter.answerPrintToPdf(pdf());
        return ui::PrintSurface::Open();
    }
    ui::FlexGrid grid{nullptr, 26, 31};
    CalendarPage calendar;
};

TEST_F(PrintedFormsTest, TheCalendarPrintsOnOnePageFromTheGridAndItsLabels) {
    auto page = open();
    ASSERT_TRUE(page);
    PrintCalendar(*page, calendar, true);
    // The file is read while page still exists, so the print call itself must have finished the
    // document.
    const auto pages = PdfWords(pdf());
    ASSERT_EQ(pages.size(), 1u);
    const Word* version = Find(pages[0], QStringLiteral("TALLYRA"));
    ASSERT_TRUE(version);
    EXPECT_NEAR(version->x, 40.0, 1.0);
    EXPECT_NEAR(version->y, 40.0, 2.0);
    EXPECT_TRUE(Find(pages[0], QStringLiteral("Fri")));
    EXPECT_TRUE(Find(pages[0], QStringLiteral("02-Jul-2004")));
    const Word* title = Find(pages[0], QStringLiteral("calendar"));
    ASSERT_TRUE(title);
    const Word* day = Find(pages[0], QStringLiteral("1"));
    ASSERT_TRUE(day);
    // Column 3 of the first month: 900 + 3 * 350 + 50 = 2000 twips, which is 100 points.
    EXPECT_NEAR(day->x, (900 + 350 * 3 + 50) / 20.0, 1.5);
    for (const char* w : {"Month1", "Month12", "Ann", "16:00", "04:00", "Other", "Different"})
        EXPECT_TRUE(Find(pages[0], QString::fromLatin1(w))) << w;
}

// Each day box is filled with its grid cell's raw back colour, sampled at
// the box's free right part (the day number stands at its left).
TEST_F(PrintedFormsTest, DayBoxesTakeTheGridsColours) {
    struct Cell {
        int row, col;
        // The grid's value and the colour expected on paper; they differ for 0, which prints as
        // white and not as black.
        quint32 back, printed;
    } cells[] = {
        {2, 3, 0xC0FFC0, 0xC0FFC0},  // a category's colour
        {2, 4, 0x80C0FF, 0x80C0FF},  // a day of several categories
        {2, 5, 0x00FFFF, 0x00FFFF},  // a category without a colour: yellow
        {2, 6, 0, 0xFFFFFF},         // a day without records
        {3, 13, 0xC0FFC0, 0xC0FFC0},
        {3, 14, 0xC0FFC0, 0xC0FFC0},  // a narrower column
    };
    for (const Cell& c : cells) grid.setCellBackColor(c.row, c.col, c.back);
    grid.setTextMatrix(2, 3, QStringLiteral("17"));
    auto page = open();
    ASSERT_TRUE(page);
    PrintCalendar(*page, calendar, true);
    const auto pages = PdfWords(pdf());
    ASSERT_EQ(pages.size(), 1u);
    const Word* seventeen = Find(pages[0], QStringLiteral("17"));
    ASSERT_TRUE(seventeen);
    const double top = seventeen->y * 20 - 25;  // the number stands 25 below the box's top
    // Compares the three colour bytes one by one and allows a difference of 6 in each, so 0xC0
    // matches 0xBC but not 0xB9.
    auto near = [](quint32 a, quint32 b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
        return true;
    };
    // Left edge in twips, for the first two months: column 13 starts at 3450 + 350 * 5 = 5200.
    auto left = [](int col) { return (col < 8 ? 900 : 3450) + 350 * (col % 8); };
    for (const Cell& c : cells) {
        const quint32 sampled = PdfColourAt(pdf(), 1, left(c.col) + 250, top + 300 * (c.row - 2) + 150);
        EXPECT_TRUE(near(sampled, c.printed)) << c.row << "," << c.col << ": " << std::hex << sampled;
    }
    // Column 14 is 300 wide: beyond it the paper stays white; column 13 is 350.
    EXPECT_TRUE(near(PdfColourAt(pdf(), 1, left(13) + 325, top + 450), 0xC0FFC0));
    // Column 14 ends at 5550 + 300 = 5850, and the sample is taken at 5875.
    EXPECT_TRUE(near(PdfColourAt(pdf(), 1, left(14) + 325, top + 450), 0xFFFFFF));
}

TEST_F(PrintedFormsTest, CancelPrintsNothingAndAFailureMidwayLeavesNoFile) {
    prompter.answerPrintToPdf(QString());
    EXPECT_FALSE(ui::PrintSurface::Open());
    auto page = open();
    ASSERT_TRUE(page);
    // The failure point is static, not tied to this surface, so it is put back to 0 as soon as the
    // print has thrown.
    ui::PrintSurface::FailAtOperation(200);
    EXPECT_THROW(PrintCalendar(*page, calendar, false), dao::DaoError);
    ui::PrintSurface::FailAtOperation(0);
    // Destroy the surface first, so that whatever it does on closing is over before the file is
    // looked for.
    page.reset();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintedFormsTest, RequestFiguresInDaysAndInHours) {
    modCommon::gblnEnglish = -1;
    const RequestCategory monitored{"Vacation", true, 80.0f, 7.5f, 22.5f};
    // Entitlement 80 + 7.5 = 87.5 hours, at 7.5 a day 11 days and 5 hours; used 22.5, 3 days;
    // balance 65, 8 days and 5 hours. Zero daily hours, as below, gives plain hours and minutes.
    EXPECT_EQ(RequestFigures(monitored, 7.5f), (QStringList{"11 days 05:00", "3 days 00:00", "8 days 05:00"}));
    EXPECT_EQ(RequestFigures(monitored, 0.0f), (QStringList{"87:30", "22:30", "65:00"}));
    // A category that is not monitored keeps a zero balance whatever was used, while a monitored
    // one goes negative: 4 - 6 = -2.
    EXPECT_EQ(RequestFigures({"Sick", false, 0, 0, 6.0f}, 0.0f), (QStringList{"00:00", "06:00", "00:00"}));
    EXPECT_EQ(RequestFigures({"Over", true, 4.0f, 0, 6.0f}, 0.0f)[2], "-(02:00)");
}

TEST_F(PrintedFormsTest, ALongTableKeepsEveryCategoryAndTheSignaturesFollowIt) {
    std::vector<RequestCategory> many;
    // Two-digit numbers keep one name from being the beginning of another, as "Cat1" would be of
    // "Cat10".
    for (int i = 0; i < 60; ++i) many.push_back({QStringLiteral("Cat%1").arg(i, 2, 10, QLatin1Char('0')), false, 0, 0, 1.0f});
    auto page = open();
    ASSERT_TRUE(page);
    PrintRequestForm(*page, calendar, many, 0.0f, true);
    const auto pages = PdfWords(pdf());
    ASSERT_GE(pages.size(), 2u);
    int found = 0;
    // Counted over all pages, so a row repeated on the next page would push the sum above 60.
    for (const auto& words : pages)
        for (int i = 0; i < 60; ++i)
            if (Find(words, QStringLiteral("Cat%1").arg(i, 2, 10, QLatin1Char('0')))) ++found;
    EXPECT_EQ(found, 60);
    const Word* requestor = Find(pages.back(), QStringLiteral("Requestor:"));
    ASSERT_TRUE(requestor);
    EXPECT_TRUE(Find(pages.back(), QStringLiteral("Approved")));
    EXPECT_TRUE(Find(pages[0], QStringLiteral("REQUEST")));
}

} // namespace

// The schedule on paper, printed to PDF and read back: the column table,
// the page header with the block's unit lines, one or two heading lines, the
// cut of a long name, a new page per block with the page numbers running
// on, a block longer than a page, and no nearly empty page.
#include "support/PdfWords.h"
#include "support/TallyraTest.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "schedules/ScheduleBuilder.h"
#include "schedules/ScheduleGrid.h"
#include "schedules/SchedulePrinting.h"
#include "ui/CompactFlexGrid.h"
#include "ui/PrintSurface.h"

#include <QApplication>
#include <QFontMetricsF>

using namespace schedules;

namespace {

qint32 printedDay(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

struct Block {
    QString org, dept, group;
    QStringList names;
};

// A schedule grid as a built and finished window holds it.
void build(ui::GridWidget& grid, const std::vector<Block>& blocks, qint32 start, qint32 end, bool english = true) {
    PrepareScheduleGrid(grid);
    Weekdays every{};
    every.fill(1);
    ASSERT_TRUE(SetGrid(grid, start, end, every, english, 120));
    for (const Block& b : blocks) {
        grid.addItem(QString(), grid.rows() - 1);
        AddMergedRow(grid, OrganizationHeading(b.org, english), 250);
        if (!b.dept.isEmpty()) AddMergedRow(grid, DepartmentHeading(b.dept, english), 250);
        if (!b.group.isEmpty()) AddMergedRow(grid, GroupHeading(b.group, english), 250);
        for (const QString& name : b.names) {
            QString line = name;
            for (int c = 1; c < grid.cols(); ++c) line += c % 3 == 0 ? QStringLiteral("\tX") : QStringLiteral("\t");
            grid.addItem(line, grid.rows() - 1);
            grid.addItem(QStringLiteral("mail@example.org"), grid.rows() - 1);
            grid.setRowHeight(grid.rows() - 2, 0);
        }
    }
}

QStringList names(const QString& prefix, int count) {
    QStringList n;
    for (int i = 1; i <= count; ++i) n << QStringLiteral("%1%2, Jo").arg(prefix).arg(i, 2, 10, QLatin1Char('0'));
    return n;
}

// The page number: the lowest word of the page.
QString pageNumber(const PdfPage& page) {
    const Word* lowest = nullptr;
    for (const Word& w : page)
        if (!lowest || w.y > lowest->y) lowest = &w;
    return lowest ? lowest->text : QString();
}

// The employee names of a page ("Emp03," ...).
QStringList employeesOn(const PdfPage& page, const QString& prefix) {
    QStringList found;
    for (const Word& w : page)
        if (w.text.startsWith(prefix) && w.text.endsWith(',')) found << w.text;
    return found;
}

class SchedulePrintingTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        modCommon::gblnEnglish = -1;
    }
    ui::CompactFlexGrid grid{nullptr, 1, 16};  // the window's grid

    std::vector<PdfPage> print(bool english = true, QSizeF paper = {}, const QString& scope = "Vacation") {
        const QString pdf = path("schedule.pdf");
        QFile::remove(pdf);
        prompter.answerPrintToPdf(pdf, paper);
        auto page = ui::PrintSurface::Open();
        SchedulePrintInputs in;
        in.titleLabel = english ? "Schedule name:" : "Horaire:";
        in.scopeLabel = english ? "Categories:" : "Catégorie(s):";
        in.scope = scope;
        in.startDate = start;
        in.endDate = end;
        const qint32 last = LastOrganizationRow(grid);
        if (grid.rows() > 2) grid.removeItem(1);
        in.lastOrganizationRow = last;
        in.english = english;
        in.windowFont = QApplication::font();
        pages = PrintSchedule(grid, in, *page);
        page->EndDoc();
        return PdfWords(pdf);
    }
    qint32 start = printedDay(2027, 3, 1);
    qint32 end = printedDay(2027, 3, 5);
    int pages = 0;
};

TEST_F(SchedulePrintingTest, TheDaysShareTheTableWidthOfTheOrientation) {
    struct Case {
        int days;
        bool landscape;
        int dayWidth;
    };
    const Case cases[] = {{5, false, 1600}, {22, false, 364}, {31, false, 258}, {31, true, 355}, {1, false, 8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const PrintColumns cols = SetColumnWidth(c.days, c.landscape);
        EXPECT_EQ(cols.mlColumnLeft[0], 1000);
        EXPECT_EQ(cols.miColumnWidth[0], 2000);
        EXPECT_EQ(cols.mlColumnLeft[1], 3000);
        for (int i = 1; i <= c.days; ++i) EXPECT_EQ(cols.miColumnWidth[size_t(i)], c.dayWidth);
        EXPECT_EQ(cols.mlColumnLeft[size_t(c.days + 1)], 0);  // the end mark
        EXPECT_EQ(cols.mlTableRight, 3000 + c.days * c.dayWidth);
    }
}

TEST_F(SchedulePrintingTest, OneBlockPrintsItsHeaderTableAndFooterOnOnePage) {
    build(grid, {{"Acme", "Sales", "", {"Doe, Ann", "Roe, Bo"}}}, start, end);
    const auto doc = print();
    ASSERT_EQ(doc.size(), 1u);
    const PdfPage& p = doc[0];
    for (const char* word : {"TALLYRA", "VERSION", "Schedule", "name", "Categories:", "Vacation", "Organization",
                             "(Division):", "Acme", "Department:", "Sales", "Period", "covered", "Schedule", "date",
                             "Doe,", "Roe,", "Employee", "=", "Whole", "Part"})
        EXPECT_NE(Find(p, word), nullptr) << word;
    EXPECT_EQ(Find(p, "Group:"), nullptr);
    EXPECT_EQ(Find(p, "name:"), nullptr);  // the title without its colon
    EXPECT_NE(Find(p, "01-Mar-2027"), nullptr);
    EXPECT_NE(Find(p, "16-Dec-2026"), nullptr);  // the day of printing
    // The unit's name stands at x = 4000 twips.
    EXPECT_NEAR(Find(p, "Sales")->x, 4000 / 20.0, 1);
    // Five days fit on one heading line: the weekday and the day side by side.
    ASSERT_NE(Find(p, "Mo"), nullptr);
    EXPECT_NEAR(Find(p, "Mo")->y, Find(p, "Employee")->y, 1);
    EXPECT_EQ(pageNumber(p), "1");
    EXPECT_EQ(pages, 1);
}

TEST_F(SchedulePrintingTest, ThirtyOneDaysTakeTwoHeadingLines) {
    end = printedDay(2027, 3, 31);
    build(grid, {{"Acme", "", "", {"Doe, Ann"}}}, start, end);
    const auto doc = print();
    ASSERT_EQ(doc.size(), 1u);
    const Word* weekday = Find(doc[0], "We");
    const Word* employee = Find(doc[0], "Employee");
    const Word* thirtyOne = Find(doc[0], "31");
    ASSERT_TRUE(weekday && employee && thirtyOne);
    EXPECT_LT(weekday->y + 3, employee->y);
    EXPECT_NEAR(thirtyOne->y, employee->y, 1);
    // The day of the month centred in its column of 258 twips.
    const PrintColumns cols = SetColumnWidth(31, false);
    const double centre = (cols.mlColumnLeft[31] + cols.miColumnWidth[31] / 2.0) / 20.0;
    EXPECT_NEAR((thirtyOne->x + thirtyOne->right) / 2, centre, 4);
}

TEST_F(SchedulePrintingTest, ALongNameIsCutAfterTheCharacterThatCrossesTheFirstDayColumn) {
    const QString longName = "Abcdefghijklmnopqrstuvwxyzabcdefghijklmnop, Jo";
    build(grid, {{"Acme", "", "", {longName}}}, start, end);
    const auto doc = print();
    ASSERT_EQ(doc.size(), 1u);
    const Word* name = nullptr;
    for (const Word& w : doc[0])
        if (w.text.startsWith("Abcdef")) name = &w;
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(longName.startsWith(name->text));
    EXPECT_LT(name->text.size(), longName.size());
    // Its last character began before 3000 - 75 twips and ends past it.
    EXPECT_GT(name->right * 20, 3000 - 75);
    EXPECT_LT(name->right * 20, 3000 - 75 + 200);
}

TEST_F(SchedulePrintingTest, EveryBlockBeginsANewPageAndThePageNumbersRunOn) {
    build(grid,
          {{"Acme", "", "", {"Aa01, Jo"}}, {"Acme", "Sales", "", {"Bb01, Jo"}}, {"Beta", "Far", "Desk", {"Cc01, Jo"}}},
          start, end);
    const auto doc = print();
    ASSERT_EQ(doc.size(), 3u);
    const char* who[] = {"Aa01,", "Bb01,", "Cc01,"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pageNumber(doc[i]), QString::number(i + 1));
        EXPECT_NE(Find(doc[i], who[i]), nullptr);
        EXPECT_NE(Find(doc[i], "TALLYRA"), nullptr);
    }
    EXPECT_EQ(Find(doc[0], "Department:"), nullptr);
    EXPECT_NE(Find(doc[1], "Sales"), nullptr);
    EXPECT_EQ(Find(doc[1], "Group:"), nullptr);
    EXPECT_NE(Find(doc[2], "Beta"), nullptr);
    EXPECT_NE(Find(doc[2], "Far"), nullptr);
    EXPECT_NE(Find(doc[2], "Desk"), nullptr);
}

TEST_F(SchedulePrintingTest, ALongBlockContinuesWithItsHeaderAndNeverLeavesOneEmployeeAloneOrAPageEmpty) {
    // A short paper: about a dozen employees a page. Every block size
    // around the page's room, each followed by a second block.
    const QSizeF paper(612, 500);
    for (int size = 8; size <= 30; ++size) {
        SCOPED_TRACE(size);
        build(grid, {{"Acme", "Sales", "", names("Emp", size)}, {"Beta", "", "", names("Nxt", 2)}}, start, end);
        const auto doc = print(true, paper);
        ASSERT_GE(doc.size(), 2u);
        int printed = 0;
        for (size_t i = 0; i < doc.size(); ++i) {
            const QStringList first = employeesOn(doc[i], "Emp");
            const QStringList second = employeesOn(doc[i], "Nxt");
            EXPECT_EQ(pageNumber(doc[i]), QString::number(i + 1));
            // No page without an employee, none of one block and the next.
            EXPECT_TRUE(first.isEmpty() != second.isEmpty());
            // A block's page carries its full header.
            EXPECT_NE(Find(doc[i], "TALLYRA"), nullptr);
            if (!first.isEmpty()) {
                EXPECT_NE(Find(doc[i], "Sales"), nullptr);
                EXPECT_GE(first.size(), std::min<qsizetype>(2, size));
            }
            printed += int(first.size());
        }
        EXPECT_EQ(printed, size);
        EXPECT_EQ(int(doc.size()), pages);
    }
}

TEST_F(SchedulePrintingTest, FrenchTexts) {
    modCommon::gblnEnglish = 0;
    build(grid, {{"Acmé", "Ventes", "Comptoir", {"Doe, Ann"}}}, start, end, false);
    const auto doc = print(false);
    ASSERT_EQ(doc.size(), 1u);
    for (const char* word : {"Horaire", "Catégorie(s):", "Organisation", "(division):", "Acmé", "Département:",
                             "Ventes", "Groupe:", "Comptoir", "Période", "couverte", "au", "Date", "l'horaire",
                             "Journée", "entière", "Une", "partie", "journée", "Employé(e)", "Lu"})
        EXPECT_NE(Find(doc[0], QString::fromUtf8(word)), nullptr) << word;
}

} // namespace

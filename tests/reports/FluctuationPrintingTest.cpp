// The weekly variance report on paper, printed to PDF and read back: the
// column starts and cuts, "TOTAL" over the weeks that have a heading, the
// details' page break that needs three rows left, the details on a new page
// only when the summary ends low, a summary longer than a page going on
// under its headings, and a number on every page.
#include "support/PdfWords.h"
#include "support/TallyraTest.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "reports/FluctuationGrids.h"
#include "reports/FluctuationPrinting.h"
#include "reports/FluctuationReport.h"
#include "ui/FlexGrid.h"
#include "ui/PrintSurface.h"

#include <QFile>

namespace fluctuation {
namespace {

const QSizeF kVarianceLetter(612, 792);  // points: a page 15840 twips high

class FluctuationPrintingTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        modCommon::gblnEnglish = -1;
        PrepareGrid(summary);
        PrepareGrid(details);
        Categories chosenSlots;
        chosenSlots.miCategoryIDs = {3, 4, 0, 0, 0, 0};
        chosenSlots.msCategoryLabels = {"VAC", "Sick", "", "", "", ""};
        // One week before lies in the year, two do not.
        weeks = WeeksFrom(dayNumber(QDate(2024, 1, 14)), dayNumber(QDate(2024, 1, 1)));
        SetSummaryGrid(summary, SummaryHeadings(chosenSlots, weeks, true), SummaryWidths(100));
        SetDetailsGrid(details, DetailHeadings(weeks.mlStartDate, true), DetailWidths(100));
    }
    void fill(int summaryRows, int detailRows, const QString& longName = {}) {
        std::vector<QStringList> s, d;
        for (int i = 1; i <= summaryRows; ++i)
            s.push_back({QStringLiteral("Dep%1").arg(i, 3, 10, QLatin1Char('0')), longName, "07:30", "", "", "", "",
                         "07:30", "01:00", "", ""});
        for (int i = 1; i <= detailRows; ++i)
            d.push_back({"Sales", longName, QStringLiteral("Per%1,").arg(i, 3, 10, QLatin1Char('0')), "S-1", "VAC",
                         "", "", "", "", "", "SICK"});
        FillGrid(summary, s);
        FillGrid(details, d);
    }
    std::vector<PdfPage> print() {
        const QString pdf = path("variance.pdf");
        QFile::remove(pdf);
        prompter.answerPrintToPdf(pdf, kVarianceLetter);
        auto page = ui::PrintSurface::Open();
        PrintInputs in;
        in.caption = WindowCaption(true);
        in.summaryCaption = SummaryCaption(true);
        in.detailsCaption = DetailsCaption(weeks, true);
        in.mlEndDate = weeks.mlEndDate;
        in.previousEnds = weeks.previousEnds;
        in.today = dayNumber(QDate(2024, 1, 22));
        pages = PrintReport(summary, details, in, *page);
        page->EndDoc();
        return PdfWords(pdf);
    }
    static int count(const PdfPage& page, const QString& prefix) {
        int n = 0;
        for (const Word& w : page) n += w.text.startsWith(prefix) ? 1 : 0;
        return n;
    }
    static QString lowest(const PdfPage& page) {
        const Word* low = nullptr;
        for (const Word& w : page)
            if (!low || w.y > low->y) low = &w;
        return low ? low->text : QString();
    }
    ui::FlexGrid summary, details;
    Weeks weeks;
    int pages = 0;
};

TEST_F(FluctuationPrintingTest, CellsStartAtTheirColumnsAndAreCutAtTheirLimits) {
    const QString longName = QStringLiteral("Administrationandfinanceandeverythingelse");
    fill(1, 1, longName);
    const auto doc = print();
    ASSERT_EQ(doc.size(), 1u);
    const PdfPage& p = doc[0];
    for (const char* word : {"WEEKLY", "Week", "ending", "Sat-", "20-Jan-2024", "Report", "date:", "Mon-",
                             "22-Jan-2024", "REPORT", "DEPARTMENT", "GROUP", "VAC", "Sick", "20-Jan", "13-Jan",
                             "List", "2024-01-14", "2024-01-20", "Per001,", "SUN", "SAT"})
        EXPECT_NE(Find(p, word), nullptr) << word;
    // "TOTAL" over the report week and the one week before, not the empty ones.
    EXPECT_EQ(FindAll(p, "TOTAL").size(), 2u);
    EXPECT_NEAR(Find(p, "Dep001")->x, 1000 / 20.0, 0.5);
    EXPECT_NEAR(Find(p, "Per001,")->x, 4800 / 20.0, 0.5);
    EXPECT_NEAR(FindAll(p, "07:30").at(1).x, 8350 / 20.0, 0.5);
    // The long group name: cut after the character that reaches 3450 in the
    // summary and 4650 in the details, that character printed whole.
    std::vector<Word> cut;
    for (const Word& w : p)
        if (w.text.startsWith("Administration")) cut.push_back(w);
    ASSERT_EQ(cut.size(), 2u);
    for (const Word& w : cut) {
        EXPECT_TRUE(longName.startsWith(w.text));
        EXPECT_LT(w.text.size(), longName.size());
        const double limit = w.x < 2600 / 20.0 ? 3450 / 20.0 : 4650 / 20.0;
        EXPECT_GE(w.right, limit - 0.5);
        EXPECT_LT(w.right, limit + 8);  // less than one more character
    }
    EXPECT_EQ(lowest(p), "1");
}

TEST_F(FluctuationPrintingTest, DetailsBreakThePageOnlyWithThreeRowsLeft) {
    fill(2, 150);
    const auto many = print();
    ASSERT_GT(many.size(), 1u);
    const int perPage = count(many[0], "Per");
    ASSERT_GT(perPage, 10);
    for (size_t i = 0; i < many.size(); ++i) {
        EXPECT_EQ(lowest(many[i]), QString::number(i + 1));
        EXPECT_NE(Find(many[i], "WEEKLY"), nullptr);  // the header on every page
        EXPECT_NE(Find(many[i], "Employee"), nullptr);
    }
    // One or two rows past the foot stay on the page; three go on a new one.
    for (int extra : {1, 2, 3}) {
        SCOPED_TRACE(extra);
        summary.setRows(1);
        details.setRows(1);
        summary.setRows(2);
        details.setRows(2);
        fill(2, perPage + extra);
        const auto doc = print();
        if (extra < 3) {
            ASSERT_EQ(doc.size(), 1u);
            EXPECT_EQ(count(doc[0], "Per"), perPage + extra);
        } else {
            ASSERT_EQ(doc.size(), 2u);
            EXPECT_EQ(count(doc[0], "Per"), perPage);
            EXPECT_EQ(count(doc[1], "Per"), 3);
            EXPECT_EQ(Find(doc[1], "List"), nullptr);  // the details title is not repeated
        }
    }
}

TEST_F(FluctuationPrintingTest, DetailsStartANewPageOnlyBelowTheSummarysLimit) {
    fill(3, 2);
    const auto shortSummary = print();
    ASSERT_EQ(shortSummary.size(), 1u);
    EXPECT_NE(Find(shortSummary[0], "List"), nullptr);
    summary.setRows(1);
    details.setRows(1);
    summary.setRows(2);
    details.setRows(2);
    fill(62, 2);
    const auto low = print();
    ASSERT_EQ(low.size(), 2u);
    EXPECT_EQ(count(low[0], "Dep"), 62);
    EXPECT_GT(FindAll(low[0], "07:30").back().y * 20, 15840 - 4000 - 2 * 200);
    EXPECT_EQ(Find(low[0], "List"), nullptr);
    EXPECT_NE(Find(low[1], "List"), nullptr);
    EXPECT_NE(Find(low[1], "WEEKLY"), nullptr);
    EXPECT_EQ(lowest(low[0]), "1");
    EXPECT_EQ(lowest(low[1]), "2");
}

TEST_F(FluctuationPrintingTest, ASummaryLongerThanAPageGoesOnUnderItsHeadings) {
    fill(120, 2);
    const auto doc = print();
    ASSERT_GE(doc.size(), 2u);
    int printed = 0;
    for (size_t i = 0; i < doc.size(); ++i) {
        printed += count(doc[i], "Dep");
        EXPECT_EQ(lowest(doc[i]), QString::number(i + 1));
        // Nothing below the page number's line.
        for (const Word& w : doc[i]) EXPECT_LE(w.y * 20, 15840 - 1300 + 1) << w.text.toStdString();
    }
    EXPECT_EQ(printed, 120);
    EXPECT_NE(Find(doc[1], "WEEKLY"), nullptr);
    EXPECT_NE(Find(doc[1], "DEPARTMENT"), nullptr);
    EXPECT_EQ(FindAll(doc[1], "TOTAL").size(), 2u);
}

}  // namespace
}  // namespace fluctuation

// The two printed fiscal-year reports, printed to PDF and read back: places
// in twips become points (20 to 1). Short papers bring the page breaks.
#include "core/modCommon.h"
#include "fiscal/FiscalYearReports.h"
#include "support/PdfWords.h"
#include "support/TallyraTest.h"
#include "ui/PrintSurface.h"

#include <QFile>
#include <QPushButton>
#include <cmath>
#include <cstdlib>

using namespace fiscal;

namespace {

constexpr double kA4Width = 595;  // points

// A closing list line: the employee in 1 to 26, the category in 27 to 52,
// the balance from 53, then fields the report does not read.
PrintedItem closingLine(const QString& name, const QString& category, const QString& balance, bool ticked) {
    return {name.left(25).leftJustified(26) + category.left(25).leftJustified(26) + balance +
                QStringLiteral("      // 12 // 34"),
            ticked};
}

std::vector<PrintedItem> items(const QString& stem, int count, bool ticked = true) {
    std::vector<PrintedItem> out;
    for (int i = 1; i <= count; ++i) out.push_back({stem + QString::number(i), ticked});
    return out;
}

std::vector<PrintedItem> closingLines(int count) {
    std::vector<PrintedItem> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(closingLine(QStringLiteral("Item%1").arg(i), QStringLiteral("Vacation"), QStringLiteral("07:30"), true));
    return out;
}

// The page (from 1) a word is on; 0 when it is nowhere.
int pageOf(const std::vector<PdfPage>& pages, const QString& word) {
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (Find(pages[p], word)) return int(p) + 1;
    return 0;
}

double topOf(const PdfPage& page, const QString& word) {
    const Word* w = Find(page, word);
    return w ? w->y * 20 : -1;
}

// A text of W's wider than its column stops after the character that
// reaches the limit.
void expectCutAt(const PdfPage& page, double limit, qsizetype fullLength) {
    const Word* cut = nullptr;
    for (const Word& w : page)
        if (w.text.startsWith(QLatin1Char('W')) && std::abs(w.right * 20 - limit) < 300) cut = &w;
    ASSERT_TRUE(cut) << limit;
    EXPECT_LT(cut->text.size(), fullLength);
    EXPECT_GE(cut->right * 20, limit - 10);
    EXPECT_LT(cut->right * 20, limit + 200);
}

class FiscalYearReportsTest : public TallyraTest {
protected:
    QString pdf() const { return path(QStringLiteral("report.pdf")); }

    // Prints on A4-wide paper of this height (twips).
    template <class Draw>
    std::vector<PdfPage> print(double heightTwips, Draw draw) {
        QFile::remove(pdf());
        prompter.answerPrintToPdf(pdf(), QSizeF(kA4Width, heightTwips / 20));
        auto page = ui::PrintSurface::Open();
        if (!page) return {};
        draw(*page);
        return PdfWords(pdf());
    }
    std::vector<PdfPage> printClosing(const ClosingReport& report, double heightTwips, bool english = true) {
        return print(heightTwips, [&](ui::PrintSurface& s) { DrawClosingReport(s, report, english); });
    }
    std::vector<PdfPage> printPreparation(const PreparationReport& report, double heightTwips, bool english = true) {
        return print(heightTwips, [&](ui::PrintSurface& s) { DrawPreparationReport(s, report, english); });
    }
    // Every page carries its number from the middle of the page, 1300
    // above its bottom.
    static void expectPageNumbers(const std::vector<PdfPage>& pages, double heightTwips) {
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const Word* number = nullptr;
            for (const Word& w : pages[p])
                if (w.text == QString::number(p + 1) && std::abs(w.y * 20 - (heightTwips - 1300)) < 40) number = &w;
            ASSERT_TRUE(number) << "page " << p + 1;
            EXPECT_GT(number->x, kA4Width / 2);
            EXPECT_LT(number->x, kA4Width / 2 + 8);
        }
    }
};

constexpr double kTall = 40000;

TEST_F(FiscalYearReportsTest, TableAndSectionBreaksFollowTheirLimits) {
    // Where the rows of the first closing table end on a tall page.
    ClosingReport probe{QStringLiteral("2004"), closingLines(8), {}};
    const auto tall = printClosing(probe, kTall);
    ASSERT_EQ(tall.size(), 1u);
    std::vector<double> ends;
    const double line = topOf(tall[0], "Item2") - topOf(tall[0], "Item1");
    ASSERT_GT(line, 150);
    for (int i = 1; i <= 8; ++i) ends.push_back(topOf(tall[0], QStringLiteral("Item%1").arg(i)) + line);

    struct Case {
        int items;
        int crossingRow;       // the row (from 0) whose end is set against the limit
        double overLimit;      // how far it ends beyond page height - 1700
        int firstOnNextPage;   // the item starting page 2 (0: none)
    } cases[] = {
        {6, 1, 40, 3},   // just beyond, four left: break after it
        {6, 1, -40, 4},  // just short: the next row breaks
        {3, 0, 40, 0},   // two left: they stay on the page
        {4, 0, 40, 2},   // three left: break
        {5, 2, 40, 0},   // two left after the crossing row, then one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, row " << c.crossingRow << " " << c.overLimit);
        const double height = ends[size_t(c.crossingRow)] + 1700 - c.overLimit;
        const auto pages = printClosing({QStringLiteral("2004"), closingLines(c.items), {}}, height);
        ASSERT_GE(pages.size(), 2u);  // the time banks start after page height - 2300
        int first = 0;
        for (int i = 1; i <= c.items && !first; ++i)
            if (pageOf(pages, QStringLiteral("Item%1").arg(i)) == 2) first = i;
        EXPECT_EQ(first, c.firstOnNextPage);
        if (first) {
            // The header again at the top, without the section's title.
            EXPECT_NEAR(topOf(pages[1], "Name"), 1000, 40);
            EXPECT_FALSE(Find(pages[1], "Entitlement"));
        }
        expectPageNumbers(pages, height);
    }

    // Between the sections: beyond page height - 2300 the time banks start a
    // page, with a blank line first; short of it they follow on the page.
    const double last = ends[2];
    for (double over : {40.0, -40.0}) {
        const double height = last + 2300 - over;
        const auto pages = printClosing({QStringLiteral("2004"), closingLines(3), {}}, height);
        const int page = pageOf(pages, "Time");
        EXPECT_EQ(page, over > 0 ? 2 : 1) << over;
        if (page == 2) {
            EXPECT_NEAR(topOf(pages[1], "Time"), 1000 + line, 40);
            EXPECT_EQ(pages.size(), 2u);  // the document ends on the time banks' page
        }
    }
}

TEST_F(FiscalYearReportsTest, PreparationSectionsAfterABreakAndTheirRows) {
    PreparationReport report;
    report.displayedYear = QStringLiteral("2004");
    report.newYear = QStringLiteral("2005");
    report.organizations = items(QStringLiteral("Org"), 3);
    report.employees = items(QStringLiteral("Emp"), 4);
    report.entitlements = {{QStringLiteral("Sales"), QStringLiteral("Roy, Ann"), QStringLiteral("Vacation"),
                            QStringLiteral("7"), QStringLiteral("30"), false}};
    const auto tall = printPreparation(report, kTall);
    ASSERT_EQ(tall.size(), 1u);
    const double line = topOf(tall[0], "Org2") - topOf(tall[0], "Org1");

    // A list after a page break starts with a blank line.
    const double afterOrganizations = topOf(tall[0], "Org3") + line;
    auto pages = printPreparation(report, afterOrganizations + 2300 - 40);
    ASSERT_EQ(pageOf(pages, "departments"), 2);
    EXPECT_NEAR(topOf(pages[1], "departments"), 1000 + line, 40);

    // The entitlements after a page break start at the top, no blank line.
    const double afterEmployees = topOf(tall[0], "Emp4") + line;
    pages = printPreparation(report, afterEmployees + 2300 - 40);
    ASSERT_EQ(pageOf(pages, "Annual"), pages.size());
    EXPECT_NEAR(topOf(pages.back(), "Annual"), 1000, 40);
    expectPageNumbers(pages, afterEmployees + 2300 - 40);

    // Without a break, the empty lists are a header and a box of no
    // height: the next title comes one blank line below the header.
    const double departments = topOf(tall[0], "departments");
    const auto headers = FindAll(tall[0], "Name");
    ASSERT_GE(headers.size(), 3u);
    EXPECT_NEAR(topOf(tall[0], "groups") - headers[1].y * 20, 2 * line, 40);
    EXPECT_NEAR(departments - (topOf(tall[0], "Org3") + line), line, 40);
}

TEST_F(FiscalYearReportsTest, PreparationRowsAndTheirCuts) {
    PreparationReport report;
    report.displayedYear = QStringLiteral("2004");
    report.newYear = QStringLiteral("2005");
    report.organizations = {{QStringLiteral("Kept organization"), true}, {QStringLiteral("Dropped"), false}};
    report.categories = items(QStringLiteral("Cat"), 1);
    const QString wide(30, QLatin1Char('W'));
    report.entitlements = {
        {wide, QStringLiteral("Roy, Ann"), QStringLiteral("Vacation"), QStringLiteral("8"), QStringLiteral("45"), false},
        {QStringLiteral("Hidden"), QStringLiteral("Hidden"), QStringLiteral("Hidden"), QStringLiteral("1"), QStringLiteral("0"), true},
        {QStringLiteral("Sales"), wide, wide, QStringLiteral("7"), QStringLiteral("30"), false},
    };
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "French");
        const auto pages = printPreparation(report, kTall, english);
        ASSERT_EQ(pages.size(), 1u);
        const PdfPage& p = pages[0];
        const Word* version = Find(p, "TALLYRA");
        ASSERT_TRUE(version);
        EXPECT_NEAR(version->x * 20, 1000, 20);
        EXPECT_NEAR(version->y * 20, 1000, 20);
        const auto yes = FindAll(p, english ? "YES" : "OUI");
        const auto no = FindAll(p, english ? "NO" : "NON");
        ASSERT_EQ(yes.size(), 2u);  // the kept organisation and the category
        ASSERT_EQ(no.size(), 1u);
        EXPECT_NEAR(no[0].x * 20, 9800, 20);
        EXPECT_NEAR(no[0].y, Find(p, "Dropped")->y, 1);
        EXPECT_TRUE(Find(p, english ? "preparation" : "préparation"));
        EXPECT_TRUE(Find(p, english ? "Re-create?" : "Re-créer?"));
        EXPECT_TRUE(Find(p, "Hrs"));
        EXPECT_TRUE(Find(p, "Min"));
        // Hidden rows are not printed; wide texts stop after the character
        // that reaches their limit.
        EXPECT_FALSE(Find(p, "Hidden"));
        for (double limit : {3800.0, 6800.0, 9800.0}) expectCutAt(p, limit, wide.size());
        EXPECT_NEAR(Find(p, "45")->x * 20, 10600, 20);
        expectPageNumbers(pages, kTall);
    }
}

TEST_F(FiscalYearReportsTest, ClosingRowsCutsAndBalances) {
    const QString wide(25, QLatin1Char('W'));
    ClosingReport report{QStringLiteral("2004"),
                         {closingLine(wide, QStringLiteral("Vacation"), QStringLiteral("-(1000:00)"), true),
                          closingLine(QStringLiteral("Roy, Ann"), wide, QStringLiteral("07:30"), false)},
                         {closingLine(QStringLiteral("Lee, Bob"), QStringLiteral("Time accumulated"), QStringLiteral("12:00"), true)}};
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "French");
        const auto pages = printClosing(report, kTall, english);
        ASSERT_EQ(pages.size(), 1u);
        const PdfPage& p = pages[0];
        // Balances end at 9900, the long one whole.
        for (const char* balance : {"-(1000:00)", "07:30", "12:00"}) {
            const Word* b = Find(p, balance);
            ASSERT_TRUE(b) << balance;
            EXPECT_NEAR(b->right * 20, 9900, 30) << balance;
        }
        EXPECT_EQ(FindAll(p, english ? "YES" : "OUI").size(), 2u);
        ASSERT_EQ(FindAll(p, english ? "NO" : "NON").size(), 1u);
        EXPECT_NEAR(Find(p, english ? "NO" : "NON")->x * 20, 10100, 20);
        EXPECT_TRUE(Find(p, "Transf.?"));
        EXPECT_TRUE(Find(p, english ? "Balance" : "Solde"));
        EXPECT_TRUE(Find(p, english ? "Yearend" : "fermeture"));
        for (double limit : {4250.0, 7750.0}) expectCutAt(p, limit, wide.size());
        expectPageNumbers(pages, kTall);
    }
}

TEST_F(FiscalYearReportsTest, TheWizardsControlsComeBackOnEveryPath) {
    modCommon::gblnEnglish = -1;
    QPushButton next, print;
    const std::vector<QWidget*> controls{&next, &print};
    const ClosingReport report{QStringLiteral("2004"), closingLines(2), closingLines(1)};
    struct Case {
        const char* name;
        QString answer;   // the print dialog's file; empty cancels
        int failAt;       // a printer step that fails (0: none)
        bool printed;
        bool message;
    } cases[] = {
        {"cancelled", QString(), 0, false, false},
        {"printed", pdf(), 0, true, false},
        {"a failing step passed over", pdf(), 6, true, false},
        {"cannot be started", path(QStringLiteral("missing/folder/report.pdf")), 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdf());
        prompter.messages.clear();
        prompter.answerPrintToPdf(c.answer);
        ui::PrintSurface::FailAtOperation(c.failAt);
        PrintClosingReport(report, controls);
        ui::PrintSurface::FailAtOperation(0);
        EXPECT_EQ(QFile::exists(pdf()), c.printed);
        if (c.printed) {
            EXPECT_EQ(pageOf(PdfWords(pdf()), "Time"), 1);
        }
        ASSERT_EQ(prompter.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED:");
        }
        EXPECT_TRUE(next.isEnabled());
        EXPECT_TRUE(print.isEnabled());
    }
}

} // namespace

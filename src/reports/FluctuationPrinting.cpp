/*
 * Lays out the two report grids on a print surface, page by page. PrintReport builds a
 * VariancePrinter and calls Run, which prints the header, the summary table and the details table,
 * and breaks pages by comparing the cursor with the page height. The page's cursor and font are
 * shared state: each helper starts where the one before it stopped and leaves the font the next
 * one needs. A table's frame is drawn after its rows, because its bottom is known only then.
 */
#include "reports/FluctuationPrinting.h"

#include "reports/FluctuationReport.h"
#include "ui/FlexGrid.h"
#include "ui/PrintSurface.h"

namespace fluctuation {

namespace {

// Positions in twips from the left: text begins at start, stops once the cursor reaches limit, and
// separator is the vertical line to the right. In the first summary column, 1000, 2150 and 2250
// leave 100 twips for the last character to overrun.
struct PrintedColumn {
    int start, limit, separator;
};

constexpr int kVarianceFrameLeft = 900;
constexpr int kVarianceFrameRight = 11000;

// Each column starts 50 twips after the separator before it, as 2300 follows 2250. The last
// separator is the frame's right edge, so a changed width has to be carried through the columns
// that follow.
constexpr std::array<PrintedColumn, 11> kSummaryColumns{{{1000, 2150, 2250},
                                                          {2300, 3450, 3550},
                                                          {3600, 4400, 4500},
                                                          {4550, 5350, 5450},
                                                          {5500, 6300, 6400},
                                                          {6450, 7250, 7350},
                                                          {7400, 8200, 8300},
                                                          {8350, 8825, 8925},
                                                          {8975, 9450, 9550},
                                                          {9600, 10075, 10175},
                                                          {10225, 10700, kVarianceFrameRight}}};
constexpr std::array<PrintedColumn, 11> kDetailColumns{{{1000, 2850, 2850},
                                                         {2900, 4650, 4750},
                                                         {4800, 6550, 6650},
                                                         {6700, 7350, 7450},
                                                         {7500, 7850, 7950},
                                                         {8000, 8350, 8450},
                                                         {8500, 8850, 8950},
                                                         {9000, 9350, 9450},
                                                         {9500, 9850, 9950},
                                                         {10000, 10350, 10450},
                                                         {10500, 10850, kVarianceFrameRight}}};

const QString kSmallFonts = QStringLiteral("Small Fonts");
const QString kArial = QStringLiteral("Arial");

// Holds references only, so the grids, inputs and page must outlive it; PrintReport builds and
// runs it within one expression.
class VariancePrinter {
public:
    VariancePrinter(const ui::GridWidget& summary, const ui::GridWidget& details, const PrintInputs& in,
                    ui::PrintSurface& page)
        : summary_(summary), details_(details), in_(in), page_(page) {}

    int Run();

private:
    // A cell outside the grid reads as empty text, so the fixed loops over eleven columns also
    // work on a smaller grid.
    QString Cell(const ui::GridWidget& grid, int row, int col) const {
        return row < grid.rows() && col < grid.cols() ? grid.textMatrix(row, col) : QString();
    }
    void PrintCell(const QString& text, const PrintedColumn& column);
    void PrintRow(const ui::GridWidget& grid, int row, const std::array<PrintedColumn, 11>& columns);
    void Rule(double y) { page_.Line(kVarianceFrameLeft, y, kVarianceFrameRight, y); }
    void EmptyLines(int count) {
        for (int i = 0; i < count; ++i) page_.EndLine();
    }
    void TableTitle(const QString& caption);
    void PrintReportHeader();
    void PrintColumnHeaders_Summary();
    void PrintColumnHeaders_Details();
    void Outline(const std::array<PrintedColumn, 11>& columns);
    void StartNewPage();
    void PageNumber();

    const ui::GridWidget& summary_;
    const ui::GridWidget& details_;
    const PrintInputs& in_;
    ui::PrintSurface& page_;
    int miPageNumber = 1;
    // The frame's edges on the current page. Run sets the top 75 twips above the headings and
    // moves the bottom down after each row; Outline reads both.
    double mlTableTop = 0;
    double mlTableBottom = 0;
};

// The limit is tested after printing, so a character that begins at 2149 in a column limited to
// 2150 still appears whole, and a text that is not empty shows at least one character.
void VariancePrinter::PrintCell(const QString& text, const PrintedColumn& column) {
    page_.CurrentX = column.start;
    for (const QChar c : text) {
        page_.Print(QString(c));
        if (page_.CurrentX >= column.limit) break;
    }
}

void VariancePrinter::PrintRow(const ui::GridWidget& grid, int row, const std::array<PrintedColumn, 11>& columns) {
    for (int c = 0; c < 11; ++c) PrintCell(Cell(grid, row, c), columns[size_t(c)]);
    page_.EndLine();
}

// The small font is restored before the empty line, so that line has the height of a table row and
// the headings below inherit the font.
void VariancePrinter::TableTitle(const QString& caption) {
    page_.SetFont(kArial, 12, true);
    page_.CurrentX = kVarianceFrameLeft;
    page_.Print(caption, true);
    page_.SetFont(kSmallFonts, 7, false);
    EmptyLines(1);
}

// Sets its own height of 900 twips, so it belongs at the start of a page. It ends in the small
// plain font, which the rows of a continued table rely on.
void VariancePrinter::PrintReportHeader() {
    page_.SetFont(kArial, 12, true);
    page_.CurrentX = kVarianceFrameLeft;
    page_.CurrentY = 900;
    page_.Print(in_.caption, true);
    page_.SetFontSize(10);
    page_.CurrentX = kVarianceFrameLeft;
    page_.Print(WeekEndingLine(in_.mlEndDate, in_.english), true);
    page_.CurrentX = kVarianceFrameLeft;
    page_.Print(ReportDateLine(in_.today, in_.english), true);
    page_.SetFont(kSmallFonts, 7, false);
}

// Prints the headings on two lines: "TOTAL" above, then the names and dates. The week columns take
// their dates from the inputs; the grid's own heading only tells whether a previous week exists.
void VariancePrinter::PrintColumnHeaders_Summary() {
    page_.SetBold(true);
    page_.CurrentX = kSummaryColumns[7].start;
    page_.Print(QStringLiteral("TOTAL"));
    for (int c = 8; c <= 10; ++c) {
        // A week dropped from the report has an empty heading and gets neither "TOTAL" here nor a
        // date below.
        if (Cell(summary_, 0, c).isEmpty()) continue;
        page_.CurrentX = kSummaryColumns[size_t(c)].start;
        page_.Print(QStringLiteral("TOTAL"));
    }
    page_.EndLine();
    for (int c = 0; c <= 6; ++c) {
        const QString heading = Cell(summary_, 0, c);
        PrintCell(c <= 1 ? heading.toUpper() : heading, kSummaryColumns[size_t(c)]);
    }
    // The week ends as the regional settings write them ("20-Jan"), not upper-cased.
    PrintCell(DayMonthText(in_.mlEndDate), kSummaryColumns[7]);
    for (int c = 8; c <= 10; ++c)
        if (!Cell(summary_, 0, c).isEmpty())
            PrintCell(DayMonthText(in_.previousEnds[size_t(c - 8)]), kSummaryColumns[size_t(c)]);
    page_.EndLine();
    page_.CurrentY += 50;
    Rule(page_.CurrentY);
    page_.CurrentY += 50;
    page_.SetBold(false);
}

void VariancePrinter::PrintColumnHeaders_Details() {
    for (int c = 0; c <= 10; ++c) {
        const QString heading = Cell(details_, 0, c);
        PrintCell(c <= 1 ? heading.toUpper() : heading, kDetailColumns[size_t(c)]);
    }
    page_.EndLine();
    page_.CurrentY += 50;
    Rule(page_.CurrentY);
    page_.CurrentY += 50;
    page_.SetBold(false);
}

void VariancePrinter::Outline(const std::array<PrintedColumn, 11>& columns) {
    const double top = mlTableTop, bottom = mlTableBottom;
    page_.Line(kVarianceFrameLeft, top, kVarianceFrameRight, top);
    page_.Line(kVarianceFrameLeft, top, kVarianceFrameLeft, bottom);
    page_.Line(kVarianceFrameRight, top, kVarianceFrameRight, bottom);
    page_.Line(kVarianceFrameLeft, bottom, kVarianceFrameRight, bottom);
    // Ten separators are enough for eleven columns, as the last one would fall on the right edge
    // already drawn.
    for (int c = 0; c < 10; ++c) page_.Line(columns[size_t(c)].separator, top, columns[size_t(c)].separator, bottom);
    // Leaves the cursor two lines below the frame; Run measures the room for the details table
    // from there.
    page_.CurrentX = kVarianceFrameRight;
    page_.CurrentY = bottom;
    EmptyLines(2);
}

// The number stands 1300 twips above the bottom edge, while tables break once past 2100, which
// leaves 800 twips for a row that crosses the limit.
void VariancePrinter::PageNumber() {
    page_.CurrentY = page_.PageHeight() - 1300;
    page_.CurrentX = page_.PageWidth() / 2;
    page_.Print(QString::number(miPageNumber), true);
}

void VariancePrinter::StartNewPage() {
    // The number has to go on the old page, before the count rises and NewPage leaves that page
    // behind.
    PageNumber();
    ++miPageNumber;
    page_.NewPage();
}

int VariancePrinter::Run() {
    miPageNumber = 1;
    PrintReportHeader();
    EmptyLines(2);
    TableTitle(in_.summaryCaption);
    mlTableTop = page_.CurrentY - 75;
    PrintColumnHeaders_Summary();
    bool summaryRowPrinted = false;
    for (int row = 1; row < summary_.rows(); ++row) {
        // A summary taller than the page goes on over a new one, under the
        // header and its own headings again.
        if (summaryRowPrinted && page_.CurrentY > page_.PageHeight() - 2100) {
            Outline(kSummaryColumns);
            StartNewPage();
            PrintReportHeader();
            EmptyLines(2);
            mlTableTop = page_.CurrentY - 75;
            PrintColumnHeaders_Summary();
            summaryRowPrinted = false;
        }
        PrintRow(summary_, row, kSummaryColumns);
        Rule(page_.CurrentY);
        mlTableBottom = page_.CurrentY;
        summaryRowPrinted = true;
    }
    // Without a printed row mlTableBottom was never set, so a summary of headings alone gets no
    // frame.
    if (summaryRowPrinted) Outline(kSummaryColumns);
    // The details need room for a title, headings and some rows: on a page 15840 twips high, they
    // start on a new page once the cursor is past 11840.
    if (page_.CurrentY > page_.PageHeight() - 4000) {
        StartNewPage();
        PrintReportHeader();
        EmptyLines(2);
    }
    TableTitle(in_.detailsCaption);
    mlTableTop = page_.CurrentY - 75;
    PrintColumnHeaders_Details();
    bool detailPrinted = false;
    for (int row = 1; row < details_.rows(); ++row) {
        detailPrinted = true;
        PrintRow(details_, row, kDetailColumns);
        page_.CurrentY += 50;
        Rule(page_.CurrentY);
        mlTableBottom = page_.CurrentY;
        const int next = row + 1;
        // The last two rows stay on the page even below the limit. With 20 grid rows, a break can
        // still follow row 16, since 17 is below 18, but not row 17: rows 18 and 19 are printed
        // here instead of alone on a new page.
        if (page_.CurrentY > page_.PageHeight() - 2100 && next < details_.rows() - 2) {
            Outline(kDetailColumns);
            detailPrinted = false;
            StartNewPage();
            PrintReportHeader();
            EmptyLines(2);
            mlTableTop = page_.CurrentY - 75;
            PrintColumnHeaders_Details();
        }
    }
    if (detailPrinted) Outline(kDetailColumns);
    PageNumber();
    return miPageNumber;
}

}  // namespace

// Failures are passed over from before the first step, and this is not switched back here. The
// count starts at 1, so a report without rows still returns one page.
int PrintReport(const ui::GridWidget& summary, const ui::GridWidget& details, const PrintInputs& in,
                ui::PrintSurface& page) {
    page.PassOverFailures(true);
    return VariancePrinter(summary, details, in, page).Run();
}

}  // namespace fluctuation

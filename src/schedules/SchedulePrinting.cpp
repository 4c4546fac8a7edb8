/*
 * Prints the schedule grid block by block onto a PrintSurface. Run walks the grid from row 1 and,
 * for each block, turns the heading rows into a page header, rules the column headings, prints a
 * line per employee and closes the page with the legend and its number. The row counter in Run
 * holds the place in the grid, while the surface's CurrentX and CurrentY hold the place on paper,
 * so the drawing calls depend on their order. Column places come from SetColumnWidth before
 * anything is drawn.
 */
#include "schedules/SchedulePrinting.h"

#include "core/Environment.h"
#include "schedules/ScheduleBuilder.h"
#include "ui/FlexGrid.h"
#include "ui/PrintSurface.h"
#include "ui/Twips.h"

#include <QFontMetricsF>

namespace schedules {

namespace {

// Places on the page in twips, 1440 to the inch. The values in the page header start at
// kValueLeft, so their labels must end before it.
constexpr int kTableLeft = 1000;
constexpr int kEmployeeWidth = 2000;
constexpr int kDayFloor = 240;
constexpr int kValueLeft = 4000;

QString PrintedText(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}

// The unit's name in a heading row: the text after its colon and two blanks.
QString HeadingName(const QString& heading) {
    // "GROUP:  Sales" has its colon at 5, so the name starts at 8 and "Sales" is left. A heading
    // without a colon and two blanks gives an empty name, and Line then prints the label alone.
    const qsizetype at = heading.indexOf(QStringLiteral(":  "));
    return at < 0 ? QString() : heading.mid(at + 3);
}

// Serves one run: the page count and box limits are not reset. It keeps references to the grid,
// the inputs and the page, which must all outlive it.
class SchedulePrinter {
public:
    SchedulePrinter(const ui::GridWidget& grid, const SchedulePrintInputs& in, ui::PrintSurface& page)
        : grid_(grid), in_(in), page_(page), metrics_(in.windowFont) {}

    int Run();

private:
    // A row outside the grid reads as empty, which lets Run look past the last row and still find
    // the end of a block.
    QString Cell(int row, int col) const {
        return row >= 0 && row < grid_.rows() ? grid_.textMatrix(row, col) : QString();
    }
    bool IsHeading(int row) const { return row < grid_.rows() && grid_.cellFontBold(row, 0); }
    // An employee row: a name in column 0, not bold, in a row that shows.
    bool IsEmployee(int row) const {
        return row < grid_.rows() && !Cell(row, 0).isEmpty() && !grid_.cellFontBold(row, 0) &&
               grid_.rowHeight(row) > 1;
    }
    double WindowWidth(const QString& text) const { return metrics_.horizontalAdvance(text) * kTwipsPerPixel; }
    // The left edge that centres a text in its column, rounded to a whole twip. With a column at
    // 3000, 1600 wide, and a text of 200, it is 3000 + 800 - 100 = 3700. The text is measured in
    // the window's font, not in the page's.
    double Centred(int col, const QString& text) const {
        return double(roundHalfEven(cols_.mlColumnLeft[size_t(col)] + cols_.miColumnWidth[size_t(col)] / 2.0 -
                                    WindowWidth(text) / 2.0));
    }

    void BeginPage();
    void Line(const QString& label, const QString& value = {});
    int PrintScheduleHeader(int firstRow);
    void BeginTable();
    void PrintColumnHeaders();
    void RuleBox();
    void PrintEmployee(int row);
    void OutlineRecords();
    void PrintScheduleFooter();

    const ui::GridWidget& grid_;
    const SchedulePrintInputs& in_;
    ui::PrintSurface& page_;
    QFontMetricsF metrics_;
    PrintColumns cols_;
    int days_ = 0;
    int miPageNumber = 0;
    // The limits of the box being ruled. PrintColumnHeaders moves the top down to the bottom of
    // the heading box, so the next RuleBox frames the employees only.
    double mlBoxTop = 0;
    double mlBoxBottom = 0;
    // A footer ends its page; the next page begins only when something is
    // printed on it, so no empty page follows the last one.
    bool pageEnded_ = false;
};

void SchedulePrinter::BeginPage() {
    if (pageEnded_) page_.NewPage();
    pageEnded_ = false;
}

// With an empty value the label ends the line itself; otherwise the line stays open until the
// value is printed in its own column.
void SchedulePrinter::Line(const QString& label, const QString& value) {
    page_.CurrentX = kTableLeft;
    page_.Print(label, value.isEmpty());
    if (value.isEmpty()) return;
    page_.CurrentX = kValueLeft;
    page_.Print(value, true);
}

// Reads the block's headings from firstRow, taken as the organization, and returns the first row
// after them. The department and group rows are optional. Run calls it again with the same row
// when a block goes on to another page, so it must change nothing in the grid position.
int SchedulePrinter::PrintScheduleHeader(int firstRow) {
    BeginPage();
    const bool en = in_.english;
    page_.CurrentY = 1000;
    page_.CurrentX = kTableLeft;
    page_.SetFont(QStringLiteral("Arial"), 12);
    page_.Print(ui::VersionLine(), true);
    page_.SetFontSize(10);
    page_.EndLine();
    // The label without its last character, the colon, because no value follows it.
    Line(in_.titleLabel.left(in_.titleLabel.size() - 1));
    Line(in_.scopeLabel, in_.scope.isEmpty() ? QStringLiteral(" ") : in_.scope);
    Line(PrintedText(en, "Organization (Division):", "Organisation (division):"), HeadingName(Cell(firstRow, 0)));
    int row = firstRow + 1;
    if (IsHeading(row) && Cell(row, 0).contains(QStringLiteral(":  "))) {
        const QString text = Cell(row, 0);
        // A bold row with a colon is the department unless it starts with the group word of either
        // language; in that case it is left for the next test.
        if (!text.startsWith(QLatin1String("GROUP:")) && !text.startsWith(QLatin1String("GROUPE:"))) {
            Line(PrintedText(en, "Department:", "Département:"), HeadingName(text));
            ++row;
        }
    }
    if (IsHeading(row) && (Cell(row, 0).startsWith(QLatin1String("GROUP:")) ||
                           Cell(row, 0).startsWith(QLatin1String("GROUPE:")))) {
        Line(PrintedText(en, "Group:", "Groupe:"), HeadingName(Cell(row, 0)));
        ++row;
    }
    Line(PrintedText(en, "Period covered", "Période couverte"),
         ScheduleDayText(in_.startDate) + PrintedText(en, " to ", " au ") + ScheduleDayText(in_.endDate));
    Line(PrintedText(en, "Schedule date", "Date de l'horaire"), ScheduleDayText(dayNumber(environment().today())));
    return row;
}

void SchedulePrinter::BeginTable() {
    page_.SetFontSize(8);
    page_.EndLine();
    page_.EndLine();
    // The top is taken before the 50 twips of space, so the rule stands clear of the heading text.
    mlBoxTop = page_.CurrentY;
    page_.CurrentY += 50;
    PrintColumnHeaders();
}

void SchedulePrinter::RuleBox() {
    const double right = cols_.mlTableRight;
    page_.Line(kTableLeft, mlBoxTop, right, mlBoxTop);
    page_.Line(kTableLeft, mlBoxTop, kTableLeft, mlBoxBottom);
    page_.Line(right, mlBoxTop, right, mlBoxBottom);
    page_.Line(kTableLeft, mlBoxBottom, right, mlBoxBottom);
    // The unused entries of mlColumnLeft hold 0 and end the loop. At most 31 day columns are laid
    // out, so entry 32 stays 0.
    for (int i = 1; i <= 32 && cols_.mlColumnLeft[size_t(i)] != 0; ++i)
        page_.Line(cols_.mlColumnLeft[size_t(i)], mlBoxTop, cols_.mlColumnLeft[size_t(i)], mlBoxBottom);
}

void SchedulePrinter::PrintColumnHeaders() {
    // One heading wider than its column puts all of them on two lines, so that they stay level
    // with each other.
    bool twoLines = false;
    for (int i = 0; i <= days_; ++i)
        if (WindowWidth(Cell(0, i)) > cols_.miColumnWidth[size_t(i)]) twoLines = true;
    auto print = [this](int col, const QString& text) {
        page_.CurrentX = Centred(col, text);
        page_.Print(text);
    };
    if (twoLines) {
        // Characters 1 and 2 go on the upper line and those from 4 on below: " Mo 12" becomes "Mo"
        // over "12". A heading without a blank appears on the lower line only.
        for (int i = 0; i <= days_; ++i)
            if (Cell(0, i).contains(QLatin1Char(' '))) print(i, Cell(0, i).mid(1, 2));
        page_.EndLine();
        for (int i = 0; i <= days_; ++i) {
            const QString heading = Cell(0, i);
            print(i, heading.contains(QLatin1Char(' ')) ? heading.mid(4) : heading);
        }
    } else {
        for (int i = 0; i <= days_; ++i) print(i, Cell(0, i));
    }
    page_.EndLine();
    page_.CurrentY += 50;
    mlBoxBottom = page_.CurrentY;
    RuleBox();
    mlBoxTop = mlBoxBottom;
    page_.CurrentY += 50;
}

void SchedulePrinter::PrintEmployee(int row) {
    page_.CurrentY += 50;
    page_.CurrentX = 1100;
    // The name is printed character by character until it passes this limit. The test comes after
    // the printing, so the last character may run over it, and the 75 twips leave room for that
    // before the first day column.
    const double limit = cols_.mlColumnLeft[1] - 75;
    for (const QChar c : Cell(row, 0)) {
        page_.Print(QString(c));
        if (page_.CurrentX > limit) break;
    }
    for (int i = 1; i <= days_; ++i) {
        const QString mark = Cell(row, i);
        if (mark.isEmpty()) continue;
        page_.CurrentX = Centred(i, mark);
        page_.Print(mark);
    }
    page_.EndLine();
    page_.CurrentY += 50;
    page_.Line(kTableLeft, page_.CurrentY, cols_.mlTableRight, page_.CurrentY);
}

void SchedulePrinter::OutlineRecords() {
    mlBoxBottom = page_.CurrentY;
    RuleBox();
}

void SchedulePrinter::PrintScheduleFooter() {
    ++miPageNumber;
    const double height = page_.PageHeight();
    // The legend hangs from the bottom of the page, wherever the table ended.
    page_.CurrentY = height - 1700;
    page_.CurrentX = 1100;
    page_.SetBold(true);
    page_.Print(QStringLiteral("X"));
    page_.SetBold(false);
    page_.Print(PrintedText(in_.english, " = Whole day         ", " = Journée entière         "));
    page_.SetBold(true);
    page_.Print(QStringLiteral("O"));
    page_.SetBold(false);
    page_.Print(PrintedText(in_.english, " = Part of the day ", " = Une partie de la journée "));
    // Read before EndLine, while CurrentX still stands behind the last legend text; the box is as
    // wide as that text.
    const double right = page_.CurrentX;
    page_.EndLine();
    const double bottom = page_.CurrentY + 50;
    const double top = height - 1750;
    page_.Line(kTableLeft, top, right, top);
    page_.Line(kTableLeft, top, kTableLeft, bottom);
    page_.Line(right, top, right, bottom);
    page_.Line(kTableLeft, bottom, right, bottom);
    page_.PrintPageNumber(miPageNumber);
    pageEnded_ = true;
}

int SchedulePrinter::Run() {
    page_.PassOverFailures(true);
    days_ = grid_.cols() - 1;
    cols_ = SetColumnWidth(days_, page_.PageWidth() > page_.PageHeight());
    int mlPrintRow = 1;
    // Only the start of a block is held against lastOrganizationRow; its employees may lie beyond
    // that row.
    while (mlPrintRow <= in_.lastOrganizationRow && mlPrintRow < grid_.rows()) {
        const int sectionRow = mlPrintRow;
        mlPrintRow = PrintScheduleHeader(sectionRow);
        BeginTable();
        while (true) {
            // A block ends at the first row with an empty column 0 or at the end of the grid.
            // Boldness is not tested here, so a heading that followed an employee's two rows
            // directly would be printed as an employee.
            if (!Cell(mlPrintRow, 0).isEmpty() && mlPrintRow < grid_.rows()) {
                PrintEmployee(mlPrintRow);
                mlPrintRow += 2;  // past the employee's e-mail row
                // A page is closed only while two employees of the block
                // remain, so the last one never stands alone.
                if (page_.CurrentY >= page_.PageHeight() - 2700 && IsEmployee(mlPrintRow) &&
                    IsEmployee(mlPrintRow + 2)) {
                    OutlineRecords();
                    PrintScheduleFooter();
                    // The returned row is dropped on purpose: mlPrintRow already stands on the
                    // next employee, and taking the result would print the block from its start
                    // again.
                    PrintScheduleHeader(sectionRow);
                    BeginTable();
                }
                continue;
            }
            // Steps over the empty row, so the next turn starts on the heading of the following
            // block.
            ++mlPrintRow;
            OutlineRecords();
            PrintScheduleFooter();
            break;
        }
    }
    return miPageNumber;
}

} // namespace

// Shares 8000 twips (11000 in landscape) among the days, held to 1 to 31. Five days in portrait
// get 1600 each: the first starts at 1000 + 2000 = 3000 and the table ends at 11000. Each left
// edge is summed from the rounded widths, so neighbouring columns meet exactly, and it is the
// right edge that shifts a little, to 10998 for 31 days.
PrintColumns SetColumnWidth(int dayColumns, bool landscape) {
    PrintColumns c;
    const int n = qBound(1, dayColumns, 31);
    int day = int(roundHalfEven((landscape ? 11000.0 : 8000.0) / n));
    c.mlColumnLeft[0] = kTableLeft;
    c.miColumnWidth[0] = kEmployeeWidth;
    if (day < kDayFloor) {
        day = kDayFloor;
        c.miColumnWidth[0] = (landscape ? 13000 : 10000) - kDayFloor * n;
    }
    for (int i = 1; i <= n; ++i) {
        c.miColumnWidth[size_t(i)] = day;
        c.mlColumnLeft[size_t(i)] = c.mlColumnLeft[size_t(i - 1)] + c.miColumnWidth[size_t(i - 1)];
    }
    c.mlTableRight = c.mlColumnLeft[size_t(n)] + c.miColumnWidth[size_t(n)];
    return c;
}

int PrintSchedule(const ui::GridWidget& grid, const SchedulePrintInputs& in, ui::PrintSurface& page) {
    return SchedulePrinter(grid, in, page).Run();
}

} // namespace schedules

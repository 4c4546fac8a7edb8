/*
 * Prints the report grid section by section, each section as a print job of its own, and words the
 * messages about the PDF files that result. Run drives the walk: for each job it prints the page
 * header, the column band and the rows, then ends the document. The drawing methods share one row
 * cursor, mlPrintRow, and the top and bottom of the box being drawn, so their order matters. Each
 * of them leaves the cursor on the next row to be handled, and a section's last step leaves it on
 * the next section's first row.
 */
#include "reports/ReportPrinting.h"

#include "db/ResumeNext.h"
#include "reports/ReportMailing.h"
#include "ui/MessageBox.h"
#include "ui/PrintSurface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace reports {

namespace {

constexpr int kLeft = 1000, kRight = 11000, kValueX = 4000, kGap = 50;

struct LayoutRow {
    const char* prefixes[3];
    std::array<int, 12> left;
    std::array<int, 12> width;
};

// In each layout a column's left edge plus its width is the next column's left edge, and the last
// column ends at kRight: 9850 + 1150 = 11000 in the first. Keep this when changing a width, or
// dividers and text drift apart. Unused entries are 0, which ends the columns, and unused prefixes
// are null.
const LayoutRow kLayouts[] = {
    {{"YTD S"}, {1000, 4100, 5250, 6400, 7550, 8700, 9850}, {3100, 1150, 1150, 1150, 1150, 1150, 1150}},
    {{"YTD T"}, {1000, 3000, 5000, 7000, 9000}, {2000, 2000, 2000, 2000, 2000}},
    {{"REGUL", "TIME B", "ABSENTEEISM C"},
     {1000, 2100, 4300, 5100, 5900, 6700, 7500, 8500, 9900},
     {1100, 2200, 800, 800, 800, 800, 1000, 1400, 1100}},
    {{"SUB", "CANCE"},
     {1000, 2100, 4300, 5100, 5900, 6700, 7775, 8850, 9925},
     {1100, 2200, 800, 800, 800, 1075, 1075, 1075, 1075}},
    {{"ABSENTEEISM R"},
     {1000, 1700, 3080, 4460, 5840, 7220, 8600, 9400, 10200},
     {700, 1380, 1380, 1380, 1380, 1380, 800, 800, 800}},
};

QString printTr(bool english, const char* en, const char* fr) {
    return QString::fromUtf8(english ? en : fr);
}

// One print command: the walk over the sections and the surface of the job
// being printed. Drawing steps run through `steps`, so a failing one is
// passed over and printing goes on.
class ReportPrinter {
public:
    ReportPrinter(const ReportGrid& grid, const ReportPrintInputs& in)
        : grid_(grid), in_(in), columns_(SetColumnWidth(in.command)),
          byDate_(in.command.startsWith(QLatin1String("ABSENTEEISM REPORT"))) {}

    PrintOutcome Run(std::unique_ptr<ui::PrintSurface> first);

private:
    void PrintReportHeader();
    void PrintColumnHeaders();
    // Two empty lines, then the boxed column header band.
    void ColumnBand();
    void OutlineReportDetails();
    void PrintSectionRows();
    void PrintTotalRow();
    void PrintDetailRow();
    void ContinuationPage();
    void Box(bool dividers);
    void LabelLine(const QString& label, const QString& value);

    // Drawing steps, failures passed over.
    void Font(double points, bool italic = false) {
        steps_.PassOver([&] { page_->SetFont(QStringLiteral("Arial"), points, false, italic); });
    }
    void At(double x) { page_->CurrentX = x; }
    void Text(const QString& text, bool endLine = false) { steps_.PassOver([&] { page_->Print(text, endLine); }); }
    void EndLine() { steps_.PassOver([&] { page_->EndLine(); }); }
    void Line(double x1, double y1, double x2, double y2) { steps_.PassOver([&] { page_->Line(x1, y1, x2, y2); }); }
    double Measure(const QString& text) const { return std::round(page_->TextWidth(text)); }

    const ReportGrid& grid_;
    const ReportPrintInputs& in_;
    const PrintColumns columns_;
    // By date, the whole report is one section starting at row 1, without organization or employee
    // headings.
    const bool byDate_;
    std::unique_ptr<ui::PrintSurface> first_;  // the printer the user chose
    std::unique_ptr<ui::PrintSurface> next_;   // a later job on it
    ui::PrintSurface* page_ = nullptr;         // the job being printed
    // Holds drawing failures only. Starting and ending a job use a separate ResumeNext in Run,
    // whose text becomes the outcome's error.
    ResumeNext steps_;
    // The grid row to be printed next.
    int mlPrintRow = 0;
    int miPageNumber = 0;
    // The box is drawn only when its content is finished, so its top is kept from the start and
    // its bottom moves down with each detail row.
    double mlBoxTop = 0, mlBoxBottom = 0;
    // Empty until the first page header of a section has named the employee; PrintReportHeader
    // tells a continuation page by this.
    QString msContinuedLabel, msContinuedName;
};

// Tries the label in both languages, so the match doesn't depend on the language the headings were
// built in.
bool StartsWithLabel(const QString& text, QString (*label)(bool)) {
    return text.startsWith(label(true)) || text.startsWith(label(false));
}

}  // namespace

int PrintColumns::count() const {
    int n = 0;
    while (n < 12 && width[size_t(n)] > 0) ++n;
    return n;
}

// The first matching prefix wins, in table order. Without a match all widths stay 0 and count() is
// 0, so no column is printed.
PrintColumns SetColumnWidth(const QString& command) {
    PrintColumns columns;
    for (const LayoutRow& row : kLayouts)
        for (const char* prefix : row.prefixes)
            if (prefix && command.startsWith(QLatin1String(prefix))) {
                columns.left = row.left;
                columns.width = row.width;
                return columns;
            }
    return columns;
}

PrintOutcome PrintReport(const ReportGrid& grid, const ReportPrintInputs& inputs,
                         std::unique_ptr<ui::PrintSurface> first) {
    return ReportPrinter(grid, inputs).Run(std::move(first));
}

namespace {

// The files' names: the later ones are named after the first, numbered
// from 2 on.
QString PrintedFileNames(const QStringList& files, bool english) {
    // The list must not be empty. With five files the text names the first, then "then" the second
    // "to" the fifth; the middle ones are implied by the numbering.
    const QString first = QFileInfo(files.front()).fileName();
    const QString last = QFileInfo(files.back()).fileName();
    if (files.size() == 1) return first;
    if (files.size() == 2) return first + printTr(english, " and ", " et ") + last;
    return first + printTr(english, ", then ", ", puis ") + QFileInfo(files[1]).fileName() +
           printTr(english, " to ", " à ") + last;
}

// The folder of the first file stands for all of them.
QString PrintedFolder(const QStringList& files) {
    return QDir::toNativeSeparators(QFileInfo(files.front()).absolutePath());
}

}  // namespace

void ShowPrintedFiles(const QStringList& files, bool english) {
    if (files.size() < 2) return;
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    // The count is filled in before the folder and file names are added, so a percent sign in a
    // path stays as it is.
    modCommon::ShowMessage(
        printTr(english, "REPORT PRINTED:", "RAPPORT IMPRIMÉ:"),
        printTr(english, "The report was printed to %1 files, one per employee, in the folder:",
                "Le rapport a été imprimé dans %1 fichiers, un par employé(e), dans le répertoire:")
                .arg(files.size()) +
            crlf2 + PrintedFolder(files) + crlf2 + PrintedFileNames(files, english) + crlf2 +
            printTr(english, "Each file holds the pages of one employee, in the order of the report.",
                    "Chaque fichier contient les pages d'un(e) employé(e), dans l'ordre du rapport."),
        0, 2);
}

void ShowPrintStopped(const QStringList& files, bool english) {
    if (files.isEmpty()) return;
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    const QString written =
        files.size() == 1
            ? printTr(english, "The print stopped before the end of the report. Only this file was written, in the "
                               "folder:",
                      "L'impression s'est arrêtée avant la fin du rapport. Seul ce fichier a été écrit, dans le "
                      "répertoire:")
            : printTr(english, "The print stopped before the end of the report. Only these %1 files were written, "
                               "one per employee, in the folder:",
                      "L'impression s'est arrêtée avant la fin du rapport. Seuls ces %1 fichiers ont été écrits, un "
                      "par employé(e), dans le répertoire:")
                  .arg(files.size());
    modCommon::ShowMessage(printTr(english, "PRINT STOPPED:", "IMPRESSION ARRÊTÉE:"),
                           written + crlf2 + PrintedFolder(files) + crlf2 + PrintedFileNames(files, english) + crlf2 +
                               printTr(english, "The employees after them were not printed.",
                                       "Les employé(e)s suivant(e)s n'ont pas été imprimé(e)s."),
                           0, 0);
}

namespace {

PrintOutcome ReportPrinter::Run(std::unique_ptr<ui::PrintSurface> first) {
    PrintOutcome outcome;
    first_ = std::move(first);
    // Row 0 holds the column headings. A sectioned report begins with the organization heading in
    // row 2.
    mlPrintRow = byDate_ ? 1 : 2;
    miPageNumber = 0;
    const int sections = byDate_ ? 1 : SectionCount(grid_);
    for (int section = 1; mlPrintRow <= in_.lastSectionRow && mlPrintRow < grid_.rowCount(); ++section) {
        if (in_.progress) in_.progress(section, sections);
        ResumeNext job;
        if (section == 1) {
            page_ = first_.get();
        } else if (job.PassOver([&] { next_ = first_->NextJob(section); })) {
            page_ = next_.get();
        } else {
            outcome.ok = false;
            outcome.error = job.Text();
            outcome.pages = miPageNumber;
            return outcome;
        }
        PrintReportHeader();
        ColumnBand();
        if (grid_.kind(mlPrintRow) == RowKind::NoRecords) {
            At(1050);
            Font(12, true);
            Text(printTr(in_.english, "NO RECORDS FOUND!", "AUCUN ENREGISTREMENTS TROUVÉS!"), true);
            // Steps over this row and the empty row that closes the section.
            mlPrintRow += 2;
            mlBoxBottom = page_->CurrentY;
            Font(8);
            // There are no columns under the message, so only the frame is drawn.
            Box(false);
            steps_.PassOver([&] { page_->PrintPageNumber(miPageNumber); });
        } else {
            PrintSectionRows();
            OutlineReportDetails();
        }
        if (!job.PassOver([&] { page_->EndDoc(); })) {
            // The file of a document that could not be ended is not one of
            // the report's.
            ResumeNext discard;
            // KillDoc has its own ResumeNext so that job.Text() below still tells why EndDoc
            // failed.
            discard.PassOver([&] { page_->KillDoc(); });
            outcome.ok = false;
            outcome.error = job.Text();
            outcome.pages = miPageNumber;
            return outcome;
        }
        ++outcome.jobs;
        // A job counts, and its file is listed, only after EndDoc went through; a printer gives no
        // file name.
        if (const QString file = page_->PdfFile(); !file.isEmpty()) outcome.files << file;
        // Without this the next section's first page would be taken for a continuation and its
        // headings would not be read.
        msContinuedLabel.clear();
        msContinuedName.clear();
    }
    outcome.pages = miPageNumber;
    return outcome;
}

void ReportPrinter::LabelLine(const QString& label, const QString& value) {
    At(kLeft);
    Text(label);
    At(kValueX);
    Text(value, true);
}

void ReportPrinter::PrintReportHeader() {
    ++miPageNumber;
    page_->CurrentY = 1000;
    At(kLeft);
    Font(12);
    Text(ui::VersionLine(), true);
    Font(10);
    EndLine();
    const ReportHeadings& h = in_.headings;
    LabelLine(h.titleLabel, h.title);
    LabelLine(h.subtitleLabel, h.subtitle);
    if (byDate_) LabelLine(h.scopeLabel, h.scope);
    // A continuation page stops here: the cursor already stands among the detail rows, and reading
    // headings again would skip some. By date the label is never set, so each page goes on to the
    // report date.
    if (!msContinuedLabel.isEmpty()) return;
    if (!byDate_) {
        const bool en = in_.english;
        LabelLine(printTr(en, "Organization (Division):", "Organisation (division):"),
                  headingName(grid_.text(mlPrintRow, 0)));
        ++mlPrintRow;
        // Department and group headings are optional; the first heading that is neither is the
        // employee's. With organization in row 2, department in 3, employee in 4 and e-mail in 5,
        // the cursor ends on row 6.
        for (; mlPrintRow < grid_.rowCount() && grid_.kind(mlPrintRow) == RowKind::Heading; ++mlPrintRow) {
            const QString text = grid_.text(mlPrintRow, 0);
            if (StartsWithLabel(text, departmentLabel))
                LabelLine(printTr(en, "Department:", "Département:"), headingName(text));
            else if (StartsWithLabel(text, groupLabel))
                LabelLine(printTr(en, "Group:", "Groupe:"), headingName(text));
            else
                break;
        }
        msContinuedLabel = printTr(en, "Employee:", "Employé(e):");
        msContinuedName = headingName(grid_.text(mlPrintRow, 0));
        LabelLine(msContinuedLabel, msContinuedName);
        mlPrintRow += 2;  // the employee heading and the hidden e-mail row
    }
    LabelLine(printTr(in_.english, "Report Date", "Date du rapport"), ui::PrintedDate());
}

// Uses mlBoxTop and mlBoxBottom as they stand, so both must be set before the call. With dividers,
// a line is drawn at the left edge of each column after the first; each layout has at least five
// columns, so the first four dividers have a position, and from the fifth on a left edge of 0
// means there is no such column.
void ReportPrinter::Box(bool dividers) {
    Line(kLeft, mlBoxTop, kRight, mlBoxTop);
    Line(kLeft, mlBoxTop, kLeft, mlBoxBottom);
    Line(kRight, mlBoxTop, kRight, mlBoxBottom);
    Line(kLeft, mlBoxBottom, kRight, mlBoxBottom);
    if (!dividers) return;
    for (int c = 1; c <= 9; ++c) {
        const int x = columns_.left[size_t(c)];
        if (c <= 4 || x > 0) Line(x, mlBoxTop, x, mlBoxBottom);
    }
}

void ReportPrinter::PrintColumnHeaders() {
    const int n = columns_.count();
    QStringList upper(n), lower(n);
    bool split = false;
    for (int c = 0; c < n; ++c) {
        const QString header = grid_.text(0, c);
        const int blank = header.indexOf(QLatin1Char(' '));
        // A heading too wide for its column is split at its first blank. One that fits goes on the
        // lower line, so single-line headings sit level with the second halves. The widths hold
        // for the font ColumnBand has just set.
        if (Measure(header) > columns_.width[size_t(c)] && blank > 0) {
            upper[c] = header.left(blank);
            lower[c] = header.mid(blank + 1);
            split = true;
        } else {
            lower[c] = header;
        }
    }
    auto centred = [&](const QStringList& texts) {
        for (int c = 0; c < n; ++c) {
            if (texts[c].isEmpty()) continue;
            // A text 600 wide in a column at 3000 of width 2000 starts at 3000 + 1000 - 300 =
            // 3700.
            At(std::round(columns_.left[size_t(c)] + columns_.width[size_t(c)] / 2.0 - Measure(texts[c]) / 2.0));
            Text(texts[c]);
        }
        EndLine();
    };
    if (split) centred(upper);
    centred(lower);
    page_->CurrentY += kGap;
    mlBoxBottom = page_->CurrentY;
    Box(true);
    // The detail box begins where the band ends. The band has to be drawn first, since Box reads
    // mlBoxTop.
    mlBoxTop = mlBoxBottom;
    page_->CurrentY += kGap;
}

void ReportPrinter::OutlineReportDetails() {
    Box(true);
    steps_.PassOver([&] { page_->PrintPageNumber(miPageNumber); });
}

// Prints rows until the section ends: at an empty first cell, after a total row, or at the end of
// the grid. Each way out also passes the closing empty row.
void ReportPrinter::PrintSectionRows() {
    while (mlPrintRow < grid_.rowCount()) {
        if (grid_.text(mlPrintRow, 0).isEmpty()) {  // a section without rows
            ++mlPrintRow;
            return;
        }
        if (grid_.kind(mlPrintRow) == RowKind::Total) {
            PrintTotalRow();
            return;
        }
        PrintDetailRow();
        if (mlPrintRow >= grid_.rowCount() || grid_.text(mlPrintRow, 0).isEmpty()) {
            ++mlPrintRow;
            return;
        }
        // The current row is known to have text here, so this asks for a second one after it. A
        // single remaining row, such as the total, is printed in the 1800 kept free at the foot
        // instead of opening a page for itself. On a page 15840 high the break comes from 14040
        // on.
        const bool twoMoreRows = mlPrintRow + 1 < grid_.rowCount() && !grid_.text(mlPrintRow + 1, 0).isEmpty();
        if (page_->CurrentY >= page_->PageHeight() - 1800 && twoMoreRows) ContinuationPage();
    }
}

void ReportPrinter::PrintTotalRow() {
    const QStringList cells = grid_.cells(mlPrintRow);
    const QString label = cells.value(0);
    QString value;
    // The label is repeated over the leading cells, so the first cell that differs holds the
    // amount.
    for (int c = 1; c < columns_.count(); ++c)
        if (cells.value(c) != label) {
            value = cells.value(c);
            break;
        }
    At(kLeft);
    Font(10);
    Text(label);
    QCoreApplication::processEvents();
    // Right-aligned, with the width of three digits left free before the edge. mlBoxBottom isn't
    // moved, so the box drawn afterwards ends above this line.
    At(kRight - Measure(QStringLiteral("000") + value));
    Text(value);
    Font(8);
    // Passes the total row and the empty row after it.
    mlPrintRow += 2;
}

void ReportPrinter::PrintDetailRow() {
    const QStringList cells = grid_.cells(mlPrintRow);
    const bool blankComment = in_.commentColumn && !in_.printComments;
    // Cell 12 lies beyond the printed columns and holds the number of the row's comment column. An
    // empty cell also converts to 0, which is why its size is tested below before column 0 could
    // be blanked.
    const int commentColumn = cells.value(12).toInt();
    for (int c = 0; c < columns_.count(); ++c) {
        const QString text = cells.value(c);
        const int left = columns_.left[size_t(c)], width = columns_.width[size_t(c)];
        if (grid_.columnAlign(c) == CellAlign::RightBottom) {
            // A text 300 wide in a column at 5100 of width 800 starts at 5900 - 350 = 5550, which
            // keeps kGap free before the divider.
            At(left + width - (Measure(text) + kGap));
            Text(text);
            continue;
        }
        if (blankComment && cells.value(12).size() > 0 && commentColumn == c) continue;
        At(left + kGap);
        // Printed character by character so that a long text is cut at its column: at 2100 with
        // width 2200 it stops once the pen reaches 4225.
        for (const QChar ch : text) {
            Text(QString(ch));
            if (page_->CurrentX >= left + width - 75) break;
        }
    }
    ++mlPrintRow;
    EndLine();
    page_->CurrentY += kGap;
    Line(kLeft, page_->CurrentY, kRight, page_->CurrentY);
    // The rule under this row is the bottom of the box so far, for whichever row turns out to be
    // the last on the page.
    mlBoxBottom = page_->CurrentY;
    page_->CurrentY += kGap;
}

void ReportPrinter::ContinuationPage() {
    // The box and page number belong to the page being left, so they are drawn before NewPage.
    // ColumnBand at the end sets a new box top and goes back to the font of the detail rows.
    OutlineReportDetails();
    steps_.PassOver([&] { page_->NewPage(); });
    PrintReportHeader();
    Font(10);
    LabelLine(msContinuedLabel, msContinuedName);
    At(kLeft);
    Font(10, true);
    Text(printTr(in_.english, "Continued...", "Suite..."), true);
    ColumnBand();
}

void ReportPrinter::ColumnBand() {
    // The font comes first because the headings are measured with it, and the box top is set
    // before PrintColumnHeaders, which draws the band's frame from it.
    Font(8);
    EndLine();
    EndLine();
    mlBoxTop = page_->CurrentY;
    page_->CurrentY += kGap;
    PrintColumnHeaders();
}

}  // namespace

}  // namespace reports

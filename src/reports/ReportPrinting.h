#pragma once
// A report on paper: one print job per employee section (the
// absenteeism-by-date report in one job), page numbers running on across
// the jobs, the page header with the section's headings, the boxed column
// header band and detail rows, continuation pages and the total line.
#include "reports/ReportGrid.h"
#include "reports/ReportTextExport.h"

#include <array>
#include <functional>
#include <memory>

namespace ui {
class PrintSurface;
}

namespace reports {

// Left edges and widths in twips of the printed columns; a width of 0 ends them.
struct PrintColumns {
    std::array<int, 12> left{};
    std::array<int, 12> width{};
    int count() const;
};
// The layout of the report family the command belongs to; all 0 for another text.
PrintColumns SetColumnWidth(const QString& command);

struct ReportPrintInputs {
    QString command;
    ReportHeadings headings;
    int lastSectionRow = 0;
    bool commentColumn = false;  // the report has the Comment column
    bool printComments = true;   // false: its cells are printed empty
    bool english = true;
    // Called as each section starts: its number from 1, and how many there are.
    std::function<void(int, int)> progress;
};

struct PrintOutcome {
    bool ok = true;
    QString error;  // "number: description" of the job that could not be started or ended
    int jobs = 0;
    int pages = 0;
    QStringList files;  // the PDF files the jobs ended in, in order; none on a printer
};

// Printed to PDF files, one per employee: which ones, told once. Nothing
// when the print made one file or none.
void ShowPrintedFiles(const QStringList& files, bool english);
// A print to PDF files that stopped at an error: which files were written
// before it, told once. Nothing when none was.
void ShowPrintStopped(const QStringList& files, bool english);

// Prints the report, the first job on `first` (the printer the user chose),
// each later job on another document of that printer. Failing drawing steps
// are passed over; a job that cannot be started or ended stops the print.
PrintOutcome PrintReport(const ReportGrid& grid, const ReportPrintInputs& inputs,
                         std::unique_ptr<ui::PrintSurface> first);

}  // namespace reports

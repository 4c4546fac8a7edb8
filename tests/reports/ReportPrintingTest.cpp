// The report on paper, printed to PDF and read back with pdftotext: one job
// per section with page numbers running on, continuation pages, the
// no-records box, the total line, split headers, cut and whole cells, the
// comment question and the ways a print ends early.
#include "support/PdfWords.h"
#include "support/TallyraTest.h"

#include "core/modCommon.h"
#include "ReportSamples.h"
#include "reports/ReportGridView.h"
#include "reports/ReportPrinting.h"
#include "reports/frmReports.h"
#include "ui/PrintSurface.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;
using namespace reports;

namespace {


// The direct prints in these tests share these texts. "Everyone" is the scope value that the
// by-date test looks for on page after page.
const ReportHeadings kHeadings{"Report name:", "Attendance", "Scope:", "Everyone", "Period covered:", "Spring"};

// Builds one record as tab-separated text, which callers split into 13 cells. The first nine line
// up with the columns of kCategoryList, so the comment is cell 7 counted from zero; three empty
// cells and a "7" follow "Tue". The first arg() uses up %1, and the two-argument arg() then fills
// %2 and %3 in one pass.
QString detail(int i, const QString& category = "Vacation", const QString& comment = "Secret") {
    return QString("Mon%1\t%2\t08:00\t12:00\t04:00\tYes\tNo\t%3\tTue\t\t\t\t7").arg(i).arg(category, comment);
}

// Three employees: the first with rows for two pages, the second with a
// few and a department, the third without records.
void threeSections(ReportGrid& grid, int firstRows = 60) {
    // The default of 60 rows is what pushes the first section onto a second page. A caller that
    // wants one page per section passes a small number, as window() does with 5.
    grid.setHeader(kCategoryList, 100);
    grid.addSection({"Acme", "", "", "Doe, Ann", "ann@example.org"}, 7, true);
    for (int i = 0; i < firstRows; ++i) grid.addDetailRow(detail(i).split(QLatin1Char('\t')));
    // The totals are plain text and are not added up from the rows: 60 rows of 04:00 do make
    // 240:00, but the text stays the same when firstRows is 5.
    grid.addTotalRow("TOTAL DURATION OF THE ATTENDANCE RECORDS:", "240:00", 6);
    grid.addSection({"Acme", "Sales", "", "Roe, Bo", ""}, 7, true);
    for (int i = 0; i < 3; ++i) grid.addDetailRow(detail(i).split(QLatin1Char('\t')));
    // 12:30 differs from the 12:00 end time in the detail rows, so a search for it finds the total
    // and not a cell of a record.
    grid.addTotalRow("TOTAL DURATION OF THE ATTENDANCE RECORDS:", "12:30", 6);
    grid.addSection({"Acme", "", "", "Poe, Cy", ""}, 7, true);
    grid.addNoRecordsRow("No attendance records found for this employee.");
}

// The page number: the lowest word of the page.
QString pageNumber(const std::vector<Word>& page) {
    // y grows down the page, so the largest y is the lowest word. When two words share that height
    // the first one stays, and a page without words gives an empty string, which fails the
    // comparison with a number.
    const Word* lowest = nullptr;
    for (const Word& w : page)
        if (!lowest || w.y > lowest->y) lowest = &w;
    return lowest ? lowest->text : QString();
}

// For tests that need to know whether a word is there. Where its position matters they call Find
// themselves and assert the pointer before using it.
bool has(const std::vector<Word>& page, const char* text) { return Find(page, QString::fromUtf8(text)) != nullptr; }

class ReportPrintingTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        // The language is a global that some tests switch to French, so it is put back to English
        // (-1) before each test.
        gblnEnglish = -1;
        gsReportCommand = "REGULAR CATEGORY LIST GLOBAL";
    }
    // The name given here is the one chosen in the print dialog. Later sections go to the same
    // folder with a number added: out.pdf, then out-2.pdf and out-3.pdf.
    QString pdf(const char* name = "out.pdf") const { return path(name); }

    PrintOutcome print(const ReportGrid& grid, const QString& command, bool printComments = true,
                       std::vector<std::pair<int, int>>* progress = nullptr) {
        // The dialog's answer has to be queued before the surface is opened in the return
        // statement below.
        prompter.answerPrintToPdf(pdf());
        ReportPrintInputs in{command, kHeadings, lastSectionRow(grid), true, printComments, gblnEnglish == -1, {}};
        // The by-date report has no sections to take a last section row from, so the last row of
        // the grid stands in for it. The command must therefore be the real one and not just any
        // text.
        if (command.startsWith("ABSENTEEISM REPORT")) in.lastSectionRow = grid.rowCount() - 1;
        // Progress calls are collected as pairs of job number and job count, so a test can compare
        // the whole sequence at once.
        if (progress) in.progress = [progress](int n, int of) { progress->push_back({n, of}); };
        return PrintReport(grid, in, ui::PrintSurface::Open());
    }

    // The report window holding a composed report, as a report method leaves it.
    std::unique_ptr<frmReports> window(int employees = 3) {
        // Sets by hand the members that the print button relies on, without running a report
        // method. The grid has three sections whatever number is passed as employees. The flags
        // for employees who cannot view comments or hidden categories are left alone, so a test
        // that needs them sets them itself.
        auto w = std::make_unique<frmReports>();
        threeSections(w->grid(), 5);
        w->mlEmployeesInReport = employees;
        w->mlLastSectionRow = lastSectionRow(w->grid());
        w->mblnCommentColumn = true;
        // Counted from zero, this is the "Comment" column of kCategoryList and the cell that
        // detail() fills with "Secret".
        w->miCommentColumn = 7;
        w->lblReportTitle->setText("Report name:");
        w->txtReportTitle->setText("Attendance");
        return w;
    }
};

TEST_F(ReportPrintingTest, EachSectionIsAJobOfItsOwnAndPageNumbersRunOnAcrossThem) {
    ReportGrid grid;
    threeSections(grid);
    std::vector<std::pair<int, int>> progress;
    const PrintOutcome outcome = print(grid, gsReportCommand, true, &progress);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.jobs, 3);
    // One call per job, numbered from 1, with the total known from the first call on.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    const auto first = PdfWords(pdf());
    const auto second = PdfWords(pdf("out-2.pdf"));
    const auto third = PdfWords(pdf("out-3.pdf"));
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(third.size(), 1u);
    // The first job takes two pages, so the second must start at 3 and the third at 4. Numbering
    // that restarted with each job would show 1 in all three files.
    EXPECT_EQ(pageNumber(first[0]), "1");
    EXPECT_EQ(pageNumber(first[1]), "2");
    EXPECT_EQ(pageNumber(second[0]), "3");
    EXPECT_EQ(pageNumber(third[0]), "4");

    // The first page: full header with the report date; the continuation:
    // the employee again, "Continued...", the header band, and no date.
    EXPECT_TRUE(has(first[0], "16-Dec-2026"));
    EXPECT_TRUE(has(first[0], "Organization"));
    EXPECT_FALSE(has(first[1], "16-Dec-2026"));
    EXPECT_FALSE(has(first[1], "Organization"));
    EXPECT_TRUE(has(first[1], "Continued..."));
    EXPECT_TRUE(has(first[1], "Ann"));
    EXPECT_TRUE(has(first[1], "Pending"));
    EXPECT_TRUE(has(first[1], "TOTAL"));  // the last row never opens a page by itself

    // A department heading; the total under the box, its value near the right edge.
    EXPECT_TRUE(has(second[0], "Sales"));
    const Word* label = Find(second[0], "TOTAL");
    const Word* value = Find(second[0], "12:30");
    ASSERT_TRUE(label && value);
    // Layout positions are divided by 20 to get the points that pdftotext reports: the label
    // starts at 1000 / 20 = 50, and the value must start between 500 and 550.
    EXPECT_NEAR(label->x, 1000 / 20.0, 1);
    EXPECT_GT(value->x, 10000 / 20.0);
    EXPECT_LT(value->x, 11000 / 20.0);
    // No record may be printed level with the total or below it, which is what puts the total
    // under the box.
    for (const Word& w : second[0]) {
        if (w.text.startsWith("Mon")) {
            EXPECT_LT(w.y, label->y);
        }
    }

    EXPECT_TRUE(has(third[0], "NO"));
    EXPECT_TRUE(has(third[0], "FOUND!"));
    // The rows of the earlier sections must not leak into the job of an employee without records.
    EXPECT_FALSE(has(third[0], "Mon0"));
}

TEST_F(ReportPrintingTest, LongHeadersSplitLongTextsAreCutAndRightAlignedValuesStayWhole) {
    ReportGrid list;
    list.setHeader(kCategoryList, 100);
    list.addSection({"Acme", "", "", "Doe, Ann", ""}, 7, true);
    // The name has 44 letters and no space, so it comes back from the PDF as a single word however
    // much of it is cut.
    list.addDetailRow(detail(1, "Extraordinarilylongcategorynamethatcannotfit").split(QLatin1Char('\t')));
    list.addTotalRow("TOTAL DURATION OF THE ATTENDANCE RECORDS:", "04:00", 6);
    ASSERT_TRUE(print(list, gsReportCommand).ok);
    auto page = PdfWords(pdf()).at(0);
    const Word* pending = Find(page, "Pending");
    const Word* request = Find(page, "request?");
    const Word* category = Find(page, "Category");
    ASSERT_TRUE(pending && request && category);
    // "Pending request?" is split over two lines, and the one-line header "Category" sits level
    // with the lower of them: headers are aligned at the bottom of the band.
    EXPECT_LT(pending->y, request->y);
    EXPECT_NEAR(category->y, request->y, 0.5);
    const Word* cut = nullptr;
    // Where the cut falls depends on the font, so the word is found by its beginning. The two
    // checks after it show that it is a true prefix of the name and shorter than its 44 letters,
    // which means cut and not altered.
    for (const Word& w : page)
        if (w.text.startsWith("Extraordinar")) cut = &w;
    ASSERT_TRUE(cut);
    EXPECT_TRUE(QString("Extraordinarilylongcategorynamethatcannotfit").startsWith(cut->text));
    EXPECT_LT(cut->text.size(), 44);

    ReportGrid stats;
    stats.setHeader({{"Category", 19, CellAlign::LeftCentre}, {"Annual entitlement", 11, CellAlign::RightBottom}}, 100);
    stats.addSection({"Acme", "", "", "Doe, Ann", ""}, 7, true);
    stats.addDetailRow({"Vacation", "123456789012:00"});
    stats.addTotalRow("TOTAL TIME BANKED:", "01:00", 0, false);
    ASSERT_TRUE(print(stats, "YTD STATS GLOBAL").ok);
    page = PdfWords(pdf()).at(0);
    const Word* wide = Find(page, "123456789012:00");
    ASSERT_TRUE(wide);
    EXPECT_LT(wide->x, 4100 / 20.0);  // runs left past its column's edge
}

TEST_F(ReportPrintingTest, TheAbsenteeismByDateReportIsOneJobWithItsScopeAndDateOnEveryPage) {
    ReportGrid grid;
    grid.setHeader({{"Date", 7, CellAlign::LeftCentre}, {"Organization", 12, CellAlign::LeftCentre}}, 100);
    // 80 records are more than one page holds, so the repeated header and the continuation can be
    // seen.
    for (int i = 0; i < 80; ++i) grid.addDetailRow({QString("Day%1").arg(i), "Acme"});
    const PrintOutcome outcome = print(grid, "ABSENTEEISM REPORT GLOBAL");
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.jobs, 1);
    const auto pages = PdfWords(pdf());
    ASSERT_GE(pages.size(), 2u);
    // Page breaks in this family stay inside one job; a second file would mean that the grid had
    // been split as if it had sections.
    EXPECT_FALSE(QFile::exists(pdf("out-2.pdf")));
    for (const auto& page : pages) {
        EXPECT_TRUE(has(page, "Everyone"));
        EXPECT_TRUE(has(page, "16-Dec-2026"));
    }
    EXPECT_TRUE(has(pages[1], "Continued..."));
    EXPECT_TRUE(has(pages.back(), "Day79"));
}

TEST_F(ReportPrintingTest, CommentsAreLeftOutOnYesAndOnAClosedBoxAndPrintedOnNo) {
    struct Case {
        bool english;
        int button;  // 0 closes the box
        bool printed;
    };
    // Button 1 leaves the comments out and button 2 prints them, in both languages. Closing the
    // box counts as button 1, so comments reach the paper only after an explicit No.
    const Case cases[] = {{true, 1, false}, {true, 0, false}, {true, 2, true}, {false, 1, false}, {false, 2, true}};
    giCanViewComments = 1;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.english ? " English" : " French"));
        gblnEnglish = c.english ? -1 : 0;
        auto w = window();
        w->mblnSomeCannotViewComments = true;
        prompter.messages.clear();
        // A file of its own each time: the files beside an earlier case's
        // would bring the question before replacing them.
        const QString file = pdf(("case" + std::to_string(++n) + ".pdf").c_str());
        prompter.answerButton(c.button).answerPrintToPdf(file);
        w->cmdPrint_Click();
        ASSERT_EQ(prompter.messages.size(), 2u);  // the question, then the files written
        EXPECT_EQ(prompter.messages[1].title, c.english ? QString("REPORT PRINTED:") : QString::fromUtf8("RAPPORT IMPRIMÉ:"));
        EXPECT_EQ(prompter.messages[0].buttonSet, c.english ? 4 : 9);
        EXPECT_EQ(prompter.messages[0].picture, c.english ? 0 : 2);
        const auto page = PdfWords(file).at(0);
        // Leaving the comments out empties the cells but keeps the column: its header is still
        // printed, and so are the other cells of the row.
        EXPECT_TRUE(has(page, "Comment"));
        EXPECT_EQ(has(page, "Secret"), c.printed);
        EXPECT_TRUE(has(page, "Vacation"));
    }
    // No question when every employee may view comments.
    gblnEnglish = -1;
    // A new window without mblnSomeCannotViewComments set, so the one message left is the notice
    // that the report was printed.
    auto w = window();
    prompter.messages.clear();
    prompter.answerPrintToPdf(pdf());
    w->cmdPrint_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "REPORT PRINTED:");
    EXPECT_TRUE(has(PdfWords(pdf()).at(0), "Secret"));
}

TEST_F(ReportPrintingTest, CancelInTheDialogPrintsNothingAndGivesTheButtonsBack) {
    // Run with and without a hidden category because e-mail is enabled in one case and disabled in
    // the other. Code that simply enabled every button after a cancel would fail the second round.
    for (const bool hidden : {false, true}) {
        auto w = window();
        w->mblnHiddenCatgFound = hidden;
        w->mblnSomeCannotViewHidden = true;
        gsReportCommand = "REGULAR CATEGORY LIST GLOBAL";
        w->SetButtonsAfterReport();
        // Whatever was shown while the buttons were set must not count, as the check below expects
        // no message from the cancelled print itself.
        prompter.messages.clear();
        const bool eMailBefore = w->cmdEMail->isEnabled();
        EXPECT_EQ(eMailBefore, !hidden);
        prompter.answerPrintToPdf("");
        w->cmdPrint_Click();
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_FALSE(QFile::exists(pdf()));
        EXPECT_TRUE(w->cmdPrint->isEnabled());
        EXPECT_TRUE(w->cmdExport->isEnabled());
        EXPECT_TRUE(w->cmdQuit->isEnabled());
        EXPECT_EQ(w->cmdEMail->isEnabled(), eMailBefore);
        EXPECT_TRUE(w->flxReports->isEnabled());
    }
}

TEST_F(ReportPrintingTest, AHiddenCategoryIsWarnedAfterPrintingAndAJobThatCannotStartIsReported) {
    auto w = window();
    w->mblnHiddenCatgFound = true;
    w->mblnSomeCannotViewHidden = true;
    w->SetButtonsAfterReport();
    prompter.messages.clear();
    // A folder that bears the file's name makes the write fail while the first job still succeeds.
    QDir(dir.path()).mkdir("out-2.pdf");  // the second job's file cannot be written
    prompter.answerPrintToPdf(pdf());
    w->cmdPrint_Click();
    // The order matters: first the error, then what was written before it, then the
    // hidden-category warning, which a failed print does not suppress because one section is
    // already on file.
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("The following error has occurred:\r\n\r\n482: "));
    EXPECT_EQ(prompter.messages[1].title, "PRINT STOPPED:");
    EXPECT_TRUE(prompter.messages[1].text.contains("Only this file was written")) << prompter.messages[1].text.toStdString();
    EXPECT_EQ(prompter.messages[2].title, "WARNING:");
    EXPECT_EQ(PdfWords(pdf()).size(), 1u);
    EXPECT_TRUE(w->cmdPrint->isEnabled());
}

// Printed to a file, the later sections go beside it; a file of the user's
// already there is replaced only after a Yes, and a No keeps it and says
// which sections were not printed.
TEST_F(ReportPrintingTest, AFileBesideTheChosenOneIsReplacedOnlyAfterAYes) {
    ReportGrid grid;
    threeSections(grid);
    QFile mine(pdf("out-2.pdf"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("my own notes");
    mine.close();

    prompter.answerButton(2);  // No
    // The first section goes to out.pdf, then the question about out-2.pdf is answered No. That
    // ends the print: one job is counted, and the third section is not tried even though its file
    // name is free.
    PrintOutcome outcome = print(grid, gsReportCommand);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "CONFIRM:");
    EXPECT_TRUE(prompter.messages[0].text.contains("out-2.pdf")) << prompter.messages[0].text.toStdString();
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains("was kept")) << outcome.error.toStdString();
    EXPECT_EQ(outcome.jobs, 1);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "my own notes");
    mine.close();
    EXPECT_FALSE(QFile::exists(pdf("out-3.pdf")));

    prompter.messages.clear();
    prompter.answerButton(1);  // Yes
    // The same print again. out.pdf is left from the first attempt, yet a single question comes
    // up: the file chosen in the dialog is replaced without one, and just the files beside it are
    // asked about.
    outcome = print(grid, gsReportCommand);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.jobs, 3);
    EXPECT_EQ(prompter.messages.size(), 1u);  // out-3.pdf was not there
    EXPECT_EQ(PdfWords(pdf("out-2.pdf")).size(), 1u);
}

// A print to files that stops part-way (the user keeps his own file where
// the third employee's would go) says, after the error, that it stopped and
// which files were written; it never reads as a report printed.
TEST_F(ReportPrintingTest, APrintToFilesStoppedPartWaySaysWhichFilesWereWritten) {
    struct Case {
        bool english;
        const char* title;
        const char* written;
        const char* names;
        const char* rest;
    };
    const Case cases[] = {
        {true, "PRINT STOPPED:", "Only these 2 files were written, one per employee, in the folder:",
         "out.pdf and out-2.pdf", "The employees after them were not printed."},
        {false, "IMPRESSION ARRÊTÉE:", "Seuls ces 2 fichiers ont été écrits, un par employé(e), dans le répertoire:",
         "out.pdf et out-2.pdf", "Les employé(e)s suivant(e)s n'ont pas été imprimé(e)s."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "French");
        gblnEnglish = c.english ? -1 : 0;
        // An out-2.pdf left by the English case would raise its own question and use up the No
        // that is meant for out-3.pdf.
        for (const char* name : {"out.pdf", "out-2.pdf"}) QFile::remove(pdf(name));
        QFile mine(pdf("out-3.pdf"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("my own notes");
        mine.close();
        auto w = window();
        w->SetButtonsAfterReport();
        prompter.messages.clear();
        prompter.answerPrintToPdf(pdf()).answerButton(2);  // No: out-3.pdf is kept
        w->cmdPrint_Click();
        // The question about out-3.pdf, the error that names it, and the summary of what was
        // written.
        ASSERT_EQ(prompter.messages.size(), 3u);
        EXPECT_EQ(prompter.messages[0].title, c.english ? "CONFIRM:" : "VEUILLEZ CONFIRMER:");
        EXPECT_TRUE(prompter.messages[1].text.contains("out-3.pdf")) << prompter.messages[1].text.toStdString();
        const auto& stopped = prompter.messages[2];
        EXPECT_EQ(stopped.title, QString::fromUtf8(c.title));
        // The text is compared whole, so the count, the folder in native form, the file names
        // joined by "and" or "et", and the blank lines between them are all fixed by this test.
        EXPECT_EQ(stopped.text, QString::fromUtf8(c.english ? "The print stopped before the end of the report. "
                                                            : "L'impression s'est arrêtée avant la fin du rapport. ") +
                                    QString::fromUtf8(c.written) + "\r\n\r\n" + QDir::toNativeSeparators(dir.path()) +
                                    "\r\n\r\n" + QString::fromUtf8(c.names) + "\r\n\r\n" +
                                    QString::fromUtf8(c.rest));
        EXPECT_EQ(PdfWords(pdf("out-2.pdf")).size(), 1u);
        EXPECT_TRUE(w->cmdPrint->isEnabled());
    }
}

// A first job that cannot start is reported like a later one.
TEST_F(ReportPrintingTest, AFirstJobThatCannotStartIsReported) {
    auto w = window();
    w->SetButtonsAfterReport();
    prompter.messages.clear();
    prompter.answerPrintToPdf(path("no such folder/out.pdf"));
    w->cmdPrint_Click();
    // One message: with no file written there is no "PRINT STOPPED:" summary to follow the error.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED:");
    EXPECT_TRUE(prompter.messages[0].text.contains("482: ")) << prompter.messages[0].text.toStdString();
    EXPECT_TRUE(w->cmdPrint->isEnabled());
}

} // namespace

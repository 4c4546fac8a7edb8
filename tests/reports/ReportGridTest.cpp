// The report grid as the report methods compose it, and the two files read
// from it: the tab-separated export and the mailed page.
#include "reports/ReportGrid.h"
#include "ReportSamples.h"
#include "reports/ReportHtmlPage.h"
#include "reports/ReportTextExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {


const QString kTotal = "TOTAL DURATION OF THE ATTENDANCE RECORDS:";
const QString kNoRecords = "No attendance records found for this employee.";

// Two sections: one with department, group, two records and a total; one
// with neither department nor group and no record.
ReportGrid categoryReport() {
    // The rows come out as 0 header, 1 blank, 2 to 5 the four headings, 6 e-mail, 7 and 8 records,
    // 9 total, 10 blank, 11 organisation, 12 employee, 13 e-mail, 14 no records and 15 the closing
    // row. The tests below use these numbers directly, and 6 and 13 are the rows that tell the
    // page writer which section to take, so a row added here shifts them all.
    ReportGrid grid;
    grid.setHeader(kCategoryList, 100);
    grid.addSection({"North & South", "Finance", "Payroll", "Smith, Ann", "ann@example.org"}, 7, true);
    // The eighth cell, two spaces, is the comment. The text export must write it unchanged, while
    // the mailed page drops its column when it is told that the comment stands in column 7.
    grid.addDetailRow({"2004-01-05", "Sick", "08:00", "12:00", "4:00", "Yes", "No", "  ", "2004-01-06"});
    grid.addDetailRow({"2004-01-07", "Sick", "08:00", "10:00", "2:00", "Yes", "No", "  ", "2004-01-08"});
    // The last argument is the last column the label covers: with 6 the label fills columns 0 to 6
    // and the value goes to column 7.
    grid.addTotalRow(kTotal, "6:00", 6);
    // The empty department and group add no heading rows, so this section is two rows shorter
    // before its records. The name has letters outside ASCII to check the UTF-8 output.
    grid.addSection({"North & South", "", "", "Łukasiewicz, Zoë", ""}, 7, true);
    grid.addNoRecordsRow(kNoRecords);
    return grid;
}

}  // namespace

TEST(ReportGridTest, ComposedReportKeepsTheLayoutItsReadersRelyOn) {
    const ReportGrid grid = categoryReport();
    ASSERT_EQ(grid.rowCount(), 16);
    EXPECT_EQ(grid.kind(0), RowKind::Header);
    EXPECT_EQ(grid.fixedRows(), 1);
    // The header row is twice the default height, which is why the height loop at the end of this
    // test starts at row 1.
    EXPECT_EQ(grid.height(0), 2 * ReportGrid::kDefaultHeight);
    EXPECT_EQ(grid.kind(1), RowKind::Empty);
    EXPECT_EQ(grid.text(2, 0), "ORGANIZATION (DIVISION):  North & South");
    EXPECT_TRUE(grid.bold(2));
    EXPECT_EQ(grid.text(3, 6), "DEPARTMENT:  Finance");  // repeated over the span
    EXPECT_EQ(grid.text(3, 7), "");
    // The span of 7 covers columns 0 to 6, so the heading reads back from column 6 and column 7 is
    // empty.
    EXPECT_EQ(grid.span(3), 7);
    EXPECT_EQ(grid.text(5, 0), "EMPLOYEE:  Smith, Ann");
    EXPECT_EQ(grid.kind(6), RowKind::EMail);
    // The e-mail row has no height, so it takes no room on the grid, yet its address is still
    // readable from column 0.
    EXPECT_EQ(grid.height(6), 0);
    EXPECT_EQ(grid.text(6, 0), "ann@example.org");
    EXPECT_EQ(grid.height(9), ReportGrid::kTotalHeight);
    EXPECT_EQ(grid.text(9, 6), kTotal);
    EXPECT_EQ(grid.text(9, 7), "6:00");
    // Second section: organisation and employee headings only, then its e-mail row.
    EXPECT_EQ(grid.kind(10), RowKind::Empty);
    EXPECT_EQ(grid.text(12, 0), "EMPLOYEE:  Łukasiewicz, Zoë");
    // A section without an address still gets its e-mail row, with an empty text. Code that looks
    // for sections by this row kind therefore finds them all.
    EXPECT_EQ(grid.kind(13), RowKind::EMail);
    EXPECT_EQ(grid.text(13, 0), "");
    // The notice for a section without records reaches one column further than a heading: its span
    // of 8 covers columns 0 to 7.
    EXPECT_EQ(grid.span(14), 8);
    EXPECT_EQ(grid.text(14, 7), kNoRecords);
    EXPECT_EQ(grid.kind(15), RowKind::Last);
    EXPECT_TRUE(grid.cells(15).isEmpty());

    // Both comparisons work in two directions: a row without height must be an e-mail row and
    // every e-mail row must be without height, and likewise a row higher than 265 must be a total
    // and the other way round. A new row kind that breaks either rule fails here with its row
    // number.
    for (int r = 1; r < grid.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid.height(r) == 0, grid.kind(r) == RowKind::EMail);
        EXPECT_EQ(grid.height(r) > 265, grid.kind(r) == RowKind::Total);
    }
}

// The width is the column's own figure times the scale given to setHeader. Two ties are needed to
// pin the rule: rounding half up would also give 578 for the second column, but 683 instead of 682
// for the first.
TEST(ReportGridTest, ColumnWidthsRoundHalfToEvenAndHiddenColumnsAreZero) {
    ReportGrid grid;
    // 6.5 x 105 = 682.5 goes to 682; 5.5 x 105 = 577.5 goes to 578.
    grid.setHeader({{"A", 6.5, CellAlign::CentreBottom}, {"B", 5.5, CellAlign::RightBottom}}, 105);
    EXPECT_EQ(grid.columnWidth(0), 682);
    EXPECT_EQ(grid.columnWidth(1), 578);
    EXPECT_EQ(grid.columnAlign(1), CellAlign::RightBottom);
    EXPECT_EQ(grid.visibleColumns(), 2);
    // Columns beyond the two given exist up to kColumns but must have no width, in line with the
    // count of visible columns above.
    for (int c = 2; c < ReportGrid::kColumns; ++c)
        EXPECT_EQ(grid.columnWidth(c), 0);
}

TEST(ReportGridTest, HoldsReportsPastSixteenBitRowIndexes) {
    ReportGrid grid;
    grid.setHeader(kCategoryList, 100);
    // 40000 records go past 32767, the highest signed 16-bit number. With the header before them
    // and the closing row after them the count is 40002, and the record numbered i stands in row i
    // + 1.
    for (int i = 0; i < 40000; ++i)
        grid.addDetailRow({QString("row %1").arg(i), "x"});
    ASSERT_EQ(grid.rowCount(), 40002);
    EXPECT_EQ(grid.text(40000, 0), "row 39999");
    EXPECT_EQ(grid.kind(40001), RowKind::Last);
}

// The grid keeps a short text once however many rows repeat it, and every
// other cell in its row: each reads back as given, whatever its length
// (beyond the pooled length, beyond a block of rows), its letters, or the
// number of different texts (more than the pool holds).
TEST(ReportGridTest, EveryCellReadsBackAsGivenWhateverItsLengthOrHowManyDiffer) {
    // The letter takes two bytes in UTF-8, so 1,572,864 of them make 3,145,728 bytes in a single
    // cell.
    const QString huge = QString(3 * 1024 * 1024 / 2, QChar(0x00E9));  // 3 MB of UTF-8
    // The first two rows are identical, so a text kept once must serve both. The others put
    // lengths of 41 and 40 side by side, place a short text right after the huge one, and give two
    // empty cells that must still come back as two.
    const QStringList rows[] = {
        {"15-Mar-2004", "Vacation", "07:30", "", "YES"},
        {"15-Mar-2004", "Vacation", "07:30", "", "YES"},
        {QString(41, 'x'), QString(40, 'y'), "Łukasiewicz, Zoë", ""},
        {huge, "after the huge one"},
        {"", ""},
    };
    ReportGrid grid;
    grid.setHeader(kCategoryList, 100);
    // 70000 different texts are more than a 16-bit index can number, which ends at 65535.
    constexpr int kDistinct = 70000;
    for (int i = 0; i < kDistinct; ++i) grid.addDetailRow({QString("cell %1").arg(i), "same"});
    // These rows go in after the 70000 different texts, so they are stored when the grid already
    // holds a great many.
    for (const QStringList& cells : rows) grid.addDetailRow(cells);
    // The step of 9999 samples eight rows, from 0 to 69993, spread over the whole run. Each is
    // read both as a whole row and as a single cell, since the two calls must agree.
    for (int i = 0; i < kDistinct; i += 9999) {
        EXPECT_EQ(grid.cells(1 + i), QStringList({QString("cell %1").arg(i), "same"})) << i;
        EXPECT_EQ(grid.text(1 + i, 0), QString("cell %1").arg(i)) << i;
    }
    for (size_t r = 0; r < std::size(rows); ++r) {
        const int row = 1 + kDistinct + int(r);
        EXPECT_EQ(grid.cells(row), rows[r]) << r;
        // The loop runs one column past the last given cell on purpose: value() returns an empty
        // string there, so the grid must also answer with an empty text for a column that was not
        // filled.
        for (int c = 0; c <= rows[r].size(); ++c) EXPECT_EQ(grid.text(row, c), rows[r].value(c)) << r << " " << c;
    }
    EXPECT_EQ(grid.text(1 + kDistinct + 3, 0).size(), huge.size());
}

// Every road into the grid takes a text holding a TAB, a line break or
// another control character as one cell: the cells after it keep their
// place, and the text file keeps one column per cell and one line per row.
TEST(ReportGridTest, ATabOrLineBreakInAnyTextStaysInItsCell) {
    // The four cases are a TAB, a carriage return with line feed, the control character 0x1F and
    // the Unicode line separator, which is not an ASCII control character but still breaks a line.
    const QString breaks[] = {"\t", "\r\n", "\x1f", QString(QChar(0x2028))};
    for (const QString& b : breaks) {
        SCOPED_TRACE(b.toUtf8().toHex().toStdString());
        // Each character is replaced by its own space, so the carriage return and line feed pair
        // becomes two spaces and the text keeps its length.
        const QString blank = QString(b.size(), QLatin1Char(' '));
        QVector<ReportColumn> columns = kCategoryList;
        columns[1].title = "Cate" + b + "gory";
        ReportGrid grid;
        grid.setHeader(columns, 100);
        grid.addSection({"North" + b + "South", "Fin" + b + "ance", "Pay" + b + "roll", "Smith," + b + "Ann",
                         "ann@example.org"},
                        7, true);
        // This record fills all sixteen columns, though the category list shows nine. The last
        // four values stand in columns without a title, so a TAB that split an earlier cell would
        // push them out of place.
        grid.addDetailRow({"2004-01-05", "Sick" + b + "Leave", "08:00", "12:00", "4:00", "Yes", "No",
                           "Seen" + b + "by the doctor", "2004-01-06", "", "", "", "7", "0", "1", "1"});
        grid.addTotalRow("TOTAL" + b + ":", "4" + b + "00", 6);
        grid.addNoRecordsRow("None" + b + "found.");

        EXPECT_EQ(grid.text(0, 1), "Cate" + blank + "gory");
        EXPECT_EQ(grid.text(3, 5), "DEPARTMENT:  Fin" + blank + "ance");
        const QStringList detail = grid.cells(7);
        ASSERT_EQ(detail.size(), ReportGrid::kColumns);
        EXPECT_EQ(detail[1], "Sick" + blank + "Leave");
        EXPECT_EQ(detail[7], "Seen" + blank + "by the doctor");
        EXPECT_EQ(detail[8], "2004-01-06");
        // Columns 12 to 15 come back untouched, which shows that neither of the two broken texts
        // earlier in the row moved the cells after it.
        EXPECT_EQ(detail.mid(12), (QStringList{"7", "0", "1", "1"}));
        EXPECT_EQ(grid.text(8, 6), "TOTAL" + blank + ":");
        EXPECT_EQ(grid.text(8, 7), "4" + blank + "00");
        EXPECT_EQ(grid.text(9, 7), "None" + blank + "found.");

        // The heading texts do not pass through the grid, so the export has to replace the breaks
        // in them itself.
        const ReportHeadings headings{"Report name:", "List" + b + "of records", "Department:", "Fin" + b + "ance",
                                      "Period:", "2004"};
        const QStringList lines =
            QString::fromUtf8(reportTextExport(grid, headings, true, QDate(2004, 3, 1))).split("\r\n");
        ASSERT_EQ(lines.size(), 9);  // five heading lines, the column titles, two rows, the end
        // The comparison takes the end of the line because the file opens with a byte order mark
        // before the first label.
        EXPECT_TRUE(lines[0].endsWith("Report name:\tList" + blank + "of records")) << lines[0].toStdString();
        EXPECT_EQ(lines[6], "North" + blank + "South\tFin" + blank + "ance\tPay" + blank + "roll\tSmith," + blank +
                                "Ann\t2004-01-05\tSick" + blank + "Leave\t08:00\t12:00\t4:00\tYes\tNo\tSeen" + blank +
                                "by the doctor\t2004-01-06");
        // Twelve TABs make thirteen columns: organisation, department, group and employee, then
        // the nine visible columns. The title line, the record and the line for the section's
        // notice must all agree, and the total row gives no line of its own.
        for (int l = 5; l <= 7; ++l) EXPECT_EQ(lines[l].count('\t'), 12) << lines[l].toStdString();

        // Row 6 is the section's e-mail row and 7 is the comment column to leave out. The comment
        // text must be gone while the date in the column after it stays, so the break in the
        // comment has not shifted the row.
        const QString page = QString::fromUtf8(reportHtmlPage(grid, 6, {"", "Period:", "", "Smith, Ann", 7}, true, {}));
        EXPECT_FALSE(page.contains("Seen")) << page.toStdString();
        EXPECT_TRUE(page.contains("<B>2004-01-06</B>"));
    }
}

TEST(ReportTextExportTest, WritesHeadingBlockAndOneLinePerRecordWithItsSection) {
    const ReportHeadings headings{"Report name:", "Category list", "Department:", "Finance",
                                  "Period covered:", "2004"};
    const QByteArray bytes = reportTextExport(categoryReport(), headings, true, QDate(2004, 3, 1));
    // A record repeats the four headings of its section, so each line can be read alone. A missing
    // department or group becomes three spaces, and a section without records still gets one line,
    // with dashes in eight columns and the ninth empty. The total row is left out.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Report name:\tCategory list\r\n"
        "Department:\tFinance\r\n"
        "Period covered:\t2004\r\n"
        "Date\tMon 01-Mar-2004\r\n"
        "\r\n"
        "Organization (Division)\tDepartment\tGroup\tEmployee\tDate\tCategory\tStart time\tEnd time\tDuration\t"
        "Justified?\tPending request?\tComment\tEntered date\r\n"
        "North & South\tFinance\tPayroll\tSmith, Ann\t2004-01-05\tSick\t08:00\t12:00\t4:00\tYes\tNo\t  \t2004-01-06\r\n"
        "North & South\tFinance\tPayroll\tSmith, Ann\t2004-01-07\tSick\t08:00\t10:00\t2:00\tYes\tNo\t  \t2004-01-08\r\n"
        "North & South\t   \t   \t\xC5\x81ukasiewicz, Zo\xC3\xAB\t ---\t ---\t ---\t ---\t ---\t ---\t ---\t ---\t\r\n";
    EXPECT_EQ(bytes, expected);
}

// A year's copy is written to its file as it is made, a piece at a time:
// the file holds the very bytes of the copy made whole in memory, here
// the small report's lines repeated past many pieces, and a device that
// refuses its bytes is a failure told.
TEST(ReportTextExportTest, SavedFileHoldsTheSameBytesWrittenAsTheyAreMade) {
    const ReportHeadings headings{"Report name:", "Category list", "Department:", "Finance", "Period covered:", "2004"};
    ReportGrid grid;
    grid.setHeader(kCategoryList, 100);
    // Each pass adds two sections, one with records and one without, so 3000 passes give 6000
    // sections and 9000 lines after the title line.
    constexpr int kSections = 3000;
    for (int i = 0; i < kSections; ++i) {
        grid.addSection({"North & South", "Finance", "Payroll", "Smith, Ann", "ann@example.org"}, 7, true);
        grid.addDetailRow({"2004-01-05", "Sick", "08:00", "12:00", "4:00", "Yes", "No", "  ", "2004-01-06"});
        grid.addDetailRow({"2004-01-07", "Sick", "08:00", "10:00", "2:00", "Yes", "No", "  ", "2004-01-08"});
        grid.addTotalRow(kTotal, "6:00", 6);
        grid.addSection({"North & South", "", "", "Łukasiewicz, Zoë", ""}, 7, true);
        grid.addNoRecordsRow(kNoRecords);
    }
    QByteArray expected =
        "\xEF\xBB\xBF"
        "Report name:\tCategory list\r\n"
        "Department:\tFinance\r\n"
        "Period covered:\t2004\r\n"
        "Date\tMon 01-Mar-2004\r\n"
        "\r\n"
        "Organization (Division)\tDepartment\tGroup\tEmployee\tDate\tCategory\tStart time\tEnd time\tDuration\t"
        "Justified?\tPending request?\tComment\tEntered date\r\n";
    for (int i = 0; i < kSections; ++i)
        expected +=
            "North & South\tFinance\tPayroll\tSmith, Ann\t2004-01-05\tSick\t08:00\t12:00\t4:00\tYes\tNo\t  \t2004-01-06\r\n"
            "North & South\tFinance\tPayroll\tSmith, Ann\t2004-01-07\tSick\t08:00\t10:00\t2:00\tYes\tNo\t  \t2004-01-08\r\n"
            "North & South\t   \t   \t\xC5\x81ukasiewicz, Zo\xC3\xAB\t ---\t ---\t ---\t ---\t ---\t ---\t ---\t ---\t\r\n";
    // This guards the test itself: the expected text must be larger than 524,288 bytes, so that
    // the save cannot pass by writing everything in one small piece.
    ASSERT_GT(expected.size(), 8 * 64 * 1024);

    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    QString error;
    int sectionsTold = 0, lastSection = 0;
    ASSERT_TRUE(saveReportText(path, grid, headings, true, QDate(2004, 3, 1),
                               [&](int section, int sections) {
                                   ++sectionsTold;
                                   lastSection = section;
                                   EXPECT_EQ(sections, 2 * kSections);
                               },
                               &error))
        << error.toStdString();
    EXPECT_EQ(sectionsTold, 2 * kSections);
    EXPECT_EQ(lastSection, 2 * kSections);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The bytes are compared inside EXPECT_TRUE because EXPECT_EQ would print both large texts on
    // a mismatch.
    EXPECT_TRUE(saved.readAll() == expected);
    EXPECT_TRUE(reportTextExport(grid, headings, true, QDate(2004, 3, 1)) == expected);

    // On Linux this device can be opened but refuses every write for lack of space, so it tests a
    // failure after a successful open. Systems without it skip the step.
    if (QFile::exists("/dev/full")) {
        error.clear();
        // An empty callback is accepted, so a caller that shows no progress need not supply one.
        EXPECT_FALSE(saveReportText("/dev/full", grid, headings, true, QDate(2004, 3, 1), {}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Here the folder does not exist, so the save fails at opening the file and does not create
    // the folder.
    EXPECT_FALSE(saveReportText(dir.filePath("missing/report.txt"), grid, headings, true, {}, {}, &error));
}

TEST(ReportTextExportTest, LeavesOutTotalsInBothLanguagesAndKeepsAGroupWithoutDepartment) {
    ReportGrid grid;
    grid.setHeader({{"Category", 19, CellAlign::LeftCentre}, {"Balance", 11, CellAlign::RightBottom}}, 100);
    // The group is given without a department. It must stay in the third column, with three spaces
    // holding the second, and not move up into the department's place.
    grid.addSection({"Nord", "", "Paie", "Roy, Luc", ""}, 7, false);
    grid.addDetailRow({"Vacances", "10:00"});
    grid.addTotalRow("TEMPS EN BANQUE:", "3:00", 0, false);
    const QByteArray bytes = reportTextExport(grid, {}, false, QDate(2004, 3, 1));
    // The end alone is compared, which leaves the date line in the heading block out of it. The
    // section titles follow the language flag while the column titles are written as the grid
    // holds them, and since the text stops after the record, the total row was skipped.
    EXPECT_TRUE(bytes.endsWith("\r\n\r\nOrganisation (Division)\tD\xC3\xA9partement\tGroupe\tEmploy\xC3\xA9(e)\tCategory\t"
                               "Balance\r\nNord\t   \tPaie\tRoy, Luc\tVacances\t10:00\r\n"))
        << bytes.toStdString();
}

TEST(ReportTextExportTest, WriteFailureIsReported) {
    QTemporaryDir dir;
    QString error;
    // The parent folder is not made for the caller: the write returns false and puts a text in
    // error.
    EXPECT_FALSE(writeReportFile(dir.path() + "/missing/report.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(writeReportFile(dir.path() + "/report.txt", "x", &error));
}

TEST(ReportHtmlPageTest, WritesTheSectionWithoutCommentColumnAndEncodesTexts) {
    const ReportGrid grid = categoryReport();
    // The first field is empty, so the page falls back on its default report name. The label has
    // an accent to be encoded, the period has angle brackets to be escaped, and 7 is the comment
    // column to leave out.
    const ReportPageInputs in{"", "Période couverte:", "2004 <all>", "Smith, Ann", 7};
    const QByteArray page = reportHtmlPage(grid, 6, in, false, QDate(2004, 3, 1));
    // The program version appears in the title and the heading, so it is taken from the build's
    // macro and a new version does not break the test.
    const QString v = TALLYRA_VERSION;
    // Eight titles remain of the nine: the comment column would stand between the last two.
    const QString headCells =
        "\t\t<TD Align=Center><font size=-3><B>Date</B></font></TD>\r\n"
        "\t\t<TD Align=Center><font size=-3><B>Category</B></font></TD>\r\n"
        "\t\t<TD Align=Center><font size=-3><B>Start time</B></font></TD>\r\n"
        "\t\t<TD Align=Center><font size=-3><B>End time</B></font></TD>\r\n"
        "\t\t<TD Align=Center><font size=-3><B>Duration</B></font></TD>\r\n"
        "\t\t<TD Align=Center><font size=-3><B>Justified?</B></font></TD>\r\n"
        "\t\t<TD Align=Center><font size=-3><B>Pending request?</B></font></TD>\r\n"
        "\t\t<TD Align=Center><font size=-3><B>Entered date</B></font></TD>\r\n";
    auto detail = [](const QStringList& cells) {
        QString out = "\t<TR>\r\n";
        for (const QString& c : cells)
            out += "\t\t<TD><font size=-3><B>" + c + "</B></font></TD>\r\n";
        return out + "\t</TR>\r\n";
    };
    // The whole page is compared byte for byte, tag order and indents included. The total label
    // covers all page columns but the last, so with eight columns left its Colspan is 7 and the
    // value takes the eighth.
    const QString expected =
        "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\r\n"
        "<TITLE>TALLYRA VERSION " + v + "</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=#FFFFFF>\r\n<HR>\r\n<BR>\r\n"
        "\t<FONT COLOR = Red><H2>TALLYRA VERSION " + v + "</FONT></H2>\r\n<BR>\r\n"
        "<TABLE CellSpacing=0 CellPadding=0 Border=0>\r\n"
        "\t<TR>\r\n\t\t<TD><H4><FONT COLOR = Blue>NOM DU RAPPORT:</FONT></H4></TD>\r\n"
        "\t\t<TD><H4><FONT COLOR = Black>&nbsp;&nbsp;TALLYRA report</FONT></H4></TD>\r\n\t</TR>\r\n"
        "\t<TR>\r\n\t\t<TD><H4><FONT COLOR = Blue>P&Eacute;RIODE COUVERTE:</FONT></H4></TD>\r\n"
        "\t\t<TD><H4><FONT COLOR = Black>&nbsp;&nbsp;2004 &lt;all&gt;</FONT></H4></TD>\r\n\t</TR>\r\n"
        "\t<TR>\r\n\t\t<TD><H4><FONT COLOR = Blue>EMPLOY&Eacute;(E):</FONT></H4></TD>\r\n"
        "\t\t<TD><H4><FONT COLOR = Black>&nbsp;&nbsp;Smith, Ann</FONT></H4></TD>\r\n\t</TR>\r\n"
        "\t<TR>\r\n\t\t<TD><H4><FONT COLOR = Blue>DATE DU RAPPORT:</FONT></H4></TD>\r\n"
        "\t\t<TD><H4><FONT COLOR = Black>&nbsp;&nbsp;" + QLocale(QLocale::French, QLocale::Canada).toString(QDate(2004, 3, 1), "ddd dd-MMM-yyyy") +
        "</FONT></H4></TD>\r\n\t</TR>\r\n"
        "</TABLE>\r\n<BR>\r\n<TABLE Width=100% CellSpacing=0 CellPadding=2 Border=1>\r\n"
        "\t<TR>\r\n" + headCells + "\t</TR>\r\n" +
        detail({"2004-01-05", "Sick", "08:00", "12:00", "4:00", "Yes", "No", "2004-01-06"}) +
        detail({"2004-01-07", "Sick", "08:00", "10:00", "2:00", "Yes", "No", "2004-01-08"}) +
        "\t<TR>\r\n\t\t<TD Colspan=7><B>" + kTotal + "</B></font></TD>\r\n"
        "\t\t<TD><font size=-3><B>6:00</B></font></TD>\r\n\t</TR>\r\n"
        "</TABLE>\r\n</HTML>\r\n";
    EXPECT_EQ(QString::fromUtf8(page), expected);
}

TEST(ReportHtmlPageTest, LastSectionEndsAtTheGridsLastRowWithItsNoRecordsSpan) {
    // Row 13 is the e-mail row of the last section, so the page writer has to stop at the closing
    // row and not at a following section. With -1 no column is left out.
    const QByteArray page = reportHtmlPage(categoryReport(), 13, {"Report.html", "Period:", "", "Z", -1}, true, {});
    const QByteArray table = page.mid(page.indexOf("Border=1>"));
    // The notice covers the full width, so Colspan is 9 for the nine columns.
    EXPECT_TRUE(table.endsWith("\t<TR>\r\n\t\t<TD Colspan=9><B>" + kNoRecords.toUtf8() +
                               "</B></font></TD>\r\n\t</TR>\r\n</TABLE>\r\n</HTML>\r\n"))
        << table.toStdString();
    // The report name on the page is the file name without its extension, and an empty file name
    // gives the default one.
    EXPECT_TRUE(page.contains("&nbsp;&nbsp;Report</FONT>"));
    EXPECT_EQ(reportPageFileName(""), "TALLYRA report.html");
}

TEST(ReportHtmlPageTest, EnglishHeadingBlockNamesTheReportAndEncodesEveryInsertedText) {
    const ReportPageInputs in{"Year-to-date statistical report.html", "Period covered:", "Q1 & Q2", "O'Brien, Zoë",
                              -1};
    const QString page = QString::fromUtf8(reportHtmlPage(categoryReport(), 6, in, true, QDate(2004, 3, 1)));
    // These two templates are the label and value cells of one heading line. The expected texts go
    // in already encoded, so the test shows which characters change: the ampersand does, while the
    // apostrophe and the accented letter in the name stay.
    const QString label = "\t\t<TD><H4><FONT COLOR = Blue>%1</FONT></H4></TD>\r\n";
    const QString value = "\t\t<TD><H4><FONT COLOR = Black>&nbsp;&nbsp;%1</FONT></H4></TD>\r\n";
    const QString block = "\t<TR>\r\n" + label.arg("REPORT NAME:") + value.arg("Year-to-date statistical report") +
                          "\t</TR>\r\n\t<TR>\r\n" + label.arg("PERIOD COVERED:") + value.arg("Q1 &amp; Q2") +
                          "\t</TR>\r\n\t<TR>\r\n" + label.arg("EMPLOYEE:") + value.arg("O'Brien, Zoë") +
                          "\t</TR>\r\n\t<TR>\r\n" + label.arg("REPORT DATE:") +
                          value.arg(QLocale(QLocale::English, QLocale::Canada)
                                        .toString(QDate(2004, 3, 1), "ddd dd-MMM-yyyy")) +
                          "\t</TR>\r\n</TABLE>\r\n";
    EXPECT_TRUE(page.contains(block)) << page.toStdString();
    // Without a Comment column every visible column is on the page.
    EXPECT_TRUE(page.contains("<TD Align=Center><font size=-3><B>Comment</B></font></TD>"));
    // With all nine columns on the page the total label covers eight, one more than when the
    // comment column is left out.
    EXPECT_TRUE(page.contains("<TD Colspan=8><B>" + kTotal + "</B></font></TD>"));
}

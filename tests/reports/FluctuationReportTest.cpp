// The weekly variance report's computation on both engines: the weeks it
// compares, the chosenSlots and labels of the chosen categories, the summary cells,
// the daily cells, the administrator by identity and a failed read; and,
// without a database, the heading rows and the text export's bytes.
#include "FluctuationFixture.h"

#include "db/StatementWatch.h"
#include "reports/FluctuationExport.h"
#include "reports/FluctuationGrids.h"
#include "reports/FluctuationReport.h"
#include "support/TallyraTest.h"
#include "ui/FlexGrid.h"

namespace fluctuation {
namespace {

// Previous weeks by the week's start in days after the year's first day.
TEST(FluctuationWeeksTest, PreviousWeeksLieWhollyInTheFiscalYear) {
    const qint32 first = varianceDay(2023, 4, 1);
    struct Case {
        int offset;
        int weeks;
    };
    // The offsets sit on both sides of each step: a start 6 days into the year has no whole week
    // before it, 7 has one, 13 still one, 14 two, 20 two and 21 three. 200 shows that the count
    // stops at three.
    for (const Case c : {Case{0, 0}, Case{6, 0}, Case{7, 1}, Case{13, 1}, Case{14, 2}, Case{20, 2}, Case{21, 3},
                         Case{200, 3}}) {
        SCOPED_TRACE(c.offset);
        const Weeks w = WeeksFrom(first + c.offset, first);
        EXPECT_EQ(w.mlEndDate, first + c.offset + 6);
        // Slot n holds the last day of the week n + 1 weeks back, or 0 where that week would begin
        // before the year. For offset 14 the slots are first + 13, first + 6 and 0.
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(w.previousEnds[size_t(n)], n < c.weeks ? first + c.offset - 7 * n - 1 : 0) << n;
    }
}

TEST(FluctuationWeeksTest, HeadingsNameTheWeeksAndTheDaysFromTheFirstDay) {
    Categories chosenSlots;
    // Ids and labels share an index. An id of 0 marks a free slot, and its heading comes out
    // empty.
    chosenSlots.miCategoryIDs = {4, 9, 0, 0, 0, 0};
    chosenSlots.msCategoryLabels = {"VAC", "Sickness leave", "", "", "", ""};
    const Weeks w = WeeksFrom(varianceDay(2024, 1, 7), varianceDay(2023, 4, 1));
    EXPECT_EQ(SummaryHeadings(chosenSlots, w, true),
              QStringList({"Department", "Group", "VAC", "Sickness leave", "", "", "", "Total 13-Jan",
                           "Total 06-Jan", "Total 30-Dec", "Total 23-Dec"}));
    // Of the weeks before 10 April, 3 to 9 April lies in the year, but 27 March to 2 April
    // straddles its first day, so the last two headings are empty. French headings keep the
    // English month abbreviations.
    EXPECT_EQ(SummaryHeadings(chosenSlots, WeeksFrom(varianceDay(2023, 4, 10), varianceDay(2023, 4, 1)), false),
              QStringList({"Département", "Groupe", "VAC", "Sickness leave", "", "", "", "Total 16-Apr", "Total 09-Apr",
                           "", ""}));
    // The day columns turn with the week: the first of them is the start date's weekday, not a
    // fixed Sunday.
    const qint32 wednesday = varianceDay(2024, 1, 10);
    EXPECT_EQ(DetailHeadings(wednesday, true),
              QStringList({"Department", "Group", "Employee", "ID", "WED", "THU", "FRI", "SAT", "SUN", "MON", "TUE"}));
    EXPECT_EQ(DetailHeadings(wednesday, false), QStringList({"Département", "Groupe", "Employé(e)", "Identité", "MER",
                                                             "JEU", "VEN", "SAM", "DIM", "LUN", "MAR"}));
    // Widths in X units, a half to even.
    EXPECT_EQ(SummaryWidths(10), (std::vector<int>{180, 172, 90, 90, 90, 90, 90, 65, 65, 65, 65}));
    EXPECT_EQ(DetailWidths(3), (std::vector<int>{54, 54, 54, 21, 20, 20, 20, 20, 20, 20, 20}));
}

// Adds nothing to the fixture; it gives the parameterised tests a suite name of their own, which
// is instantiated after the last of them.
class FluctuationComputationTest : public FluctuationTest {};

TEST_P(FluctuationComputationTest, SlotsFollowTheNameOrderOfTheLanguageAndLabelsTheCodes) {
    // English order: Absence, Sick, Vacation; French: Congé, Maladie, Vacances.
    const qint32 vacation = category("Vacation", "Congé", "vac");
    const qint32 sick = category("Sick", "Maladie", "");
    const qint32 absence = category("Absence", "Vacances", "");
    // The ids are passed in the reverse of the English name order, so the expected slots cannot
    // come from the order of the selection.
    const Categories en = ReadCategories(db, {vacation, sick, absence}, true);
    EXPECT_EQ(en.miCategoryIDs, (std::array<qint32, 6>{absence, sick, vacation, 0, 0, 0}));
    // A code is used as the label just as it was typed; an empty code falls back to the category's
    // name in the report's language.
    EXPECT_EQ(en.msCategoryLabels, (std::array<QString, 6>{"Absence", "Sick", "vac", "", "", ""}));
    EXPECT_EQ(en.withoutCode, QStringList({"Absence", "Sick"}));
    const QString notice = CodeNotice(en.withoutCode, true);
    EXPECT_TRUE(notice.contains("categories:\r\n\r\nAbsence\r\nSick\r\n\r\nWhen available")) << notice.toStdString();
    // By French name the same categories take other slots, and the labels have to move with the
    // ids.
    const Categories fr = ReadCategories(db, {vacation, sick, absence}, false);
    EXPECT_EQ(fr.miCategoryIDs, (std::array<qint32, 6>{vacation, sick, absence, 0, 0, 0}));
    EXPECT_EQ(fr.msCategoryLabels, (std::array<QString, 6>{"vac", "Maladie", "Vacances", "", "", ""}));
    EXPECT_TRUE(ReadCategories(db, {vacation}, true).withoutCode.isEmpty());
}

TEST_P(FluctuationComputationTest, SummaryCellsSumEffectiveRecordsPerRecordedUnit) {
    const qint32 sales = department("Sales"), admin = department("Admin");
    const qint32 east = group(sales, "East");
    const qint32 vac = category("Vacation", "Vacances", "VAC"), sick = category("Sick", "Maladie", "SICK");
    const qint32 other = category("Training", "Formation", "TRN");
    const qint32 ann = employee(sales, east, "Ames", "Ann"), bob = employee(sales, east, "Byrd", "Bob");
    const qint32 cy = employee(admin, 0, "Cole", "Cy");
    // The report week runs from here to start + 6. The weeks before it cover start - 7 to start -
    // 1, start - 14 to start - 8 and start - 21 to start - 15.
    const qint32 start = varianceDay(2024, 1, 7);
    record(ann, sales, east, vac, start, 7.5);
    record(bob, sales, east, vac, start + 2, 3.25);
    record(ann, sales, east, sick, start + 1, 0);          // sums to 0: "00:00"
    record(ann, sales, east, vac, start + 3, 8, 1);        // pending: nowhere
    record(ann, sales, east, vac, start + 4, 8, 0, start); // cancelled: nowhere
    record(ann, sales, east, other, start + 5, 2);         // not chosen: not in the week
    // Cy moved to Sales during the week: that record counts under Sales, East.
    record(cy, sales, east, sick, start + 6, 1);
    record(cy, admin, 0, other, start - 1, 4);            // first week before, an unchosen category
    record(cy, admin, 0, vac, start - 8, 1.5);            // second
    record(cy, admin, 0, vac, start - 22, 6);             // fourth: not shown
    record(ann, sales, east, vac, start + 7, 9);          // after the week
    const Categories chosen = ReadCategories(db, {vac, sick}, true);
    const Rows rows = ComputeRows(db, year, WeeksFrom(start, modCommon::glFiscalYearStartDate), chosen, true);
    // Admin has nothing chosen in the report week, yet that total reads 00:00, while a previous
    // week without records stays empty. Its 04:00 is a training record: totals of previous weeks
    // count unchosen categories, the report week's total does not.
    ASSERT_EQ(rows.summary.size(), 2u);
    // Sick before Vacation by name.
    EXPECT_EQ(rows.summary[0], QStringList({"Admin", "", "", "", "", "", "", "00:00", "04:00", "01:30", ""}));
    // Sick is Ann's 0 plus Cy's 1 hour, 01:00. Vacation is 7.5 + 3.25 = 10.75 hours, 10:45.
    // Together they make 11:45, without Ann's 2 hours of training.
    EXPECT_EQ(rows.summary[1], QStringList({"Sales", "East", "01:00", "10:45", "", "", "", "11:45", "", "", ""}));
    // A record of 0 hours alone.
    record(cy, admin, 0, sick, start, 0);
    const Rows again = ComputeRows(db, year, WeeksFrom(start, modCommon::glFiscalYearStartDate), chosen, true);
    // Cells 2 to 7 are the five category columns and the week's total. Sick turns from empty to
    // 00:00 because a record now exists, even one of 0 hours.
    EXPECT_EQ(again.summary[0].mid(2, 6), QStringList({"00:00", "", "", "", "", "00:00"}));
}

TEST_P(FluctuationComputationTest, DetailsShowTheFirstChosenCategoryOfEachDay) {
    const qint32 sales = department("Sales"), loose = department("Zeta");
    const qint32 east = group(sales, "East");
    // Vacation has no code, so its day cells show the name in capitals cut to five characters,
    // VACAT; Sick shows its code as SCK.
    const qint32 vac = category("Vacation", "Vacances", ""), sick = category("Sick", "Maladie", "sck");
    const qint32 other = category("Training", "Formation", "TRN");
    const qint32 ann = employee(sales, east, "Ames", "Ann", "S-1");
    const qint32 nobody = employee(0, 0, "Nadir", "No");   // no department: absent
    const qint32 zed = employee(loose, 0, "Zed", "Zoe", "S-9");
    const qint32 start = varianceDay(2024, 1, 10);       // a Wednesday
    record(ann, sales, east, vac, start, 8);
    record(ann, sales, east, other, start + 1, 8);       // only unchosen: empty
    record(ann, sales, east, other, start + 2, 2);       // an unchosen and a chosen one: the chosen
    record(ann, sales, east, vac, start + 2, 6);
    record(ann, sales, east, vac, start + 3, 4);         // two chosen: the first slot (Sick)
    record(ann, sales, east, sick, start + 3, 4);
    record(ann, sales, east, sick, start + 6, 1, 1);     // pending: empty
    record(nobody, 0, 0, vac, start, 8);
    record(zed, loose, 0, sick, start + 6, 8);
    // Vacation is passed first, but the name order puts Sick in the first slot, which decides the
    // day that has both.
    const Rows rows = ComputeRows(db, year, WeeksFrom(start, modCommon::glFiscalYearStartDate),
                                  ReadCategories(db, {vac, sick}, true), true);
    ASSERT_EQ(rows.details.size(), 2u);
    // Column 4 + d shows the day start + d, so the record of start + 3 is in column 7 and the
    // pending one would be in column 10.
    EXPECT_EQ(rows.details[0],
              QStringList({"Sales", "East", "Ames, Ann", "S-1", "VACAT", "", "VACAT", "SCK", "", "", ""}));
    EXPECT_EQ(rows.details[1], QStringList({"Zeta", "", "Zed, Zoe", "S-9", "", "", "", "", "", "", "SCK"}));
    // The record under department 0 makes no summary row either, which leaves Sales and Zeta.
    ASSERT_EQ(rows.summary.size(), 2u);
    EXPECT_EQ(rows.summary[1].mid(0, 2), QStringList({"Zeta", ""}));
}

TEST_P(FluctuationComputationTest, ALargeCategoryIdAndAFailedReadAreNotLost) {
    const qint32 sales = department("Sales");
    const qint32 ann = employee(sales, 0, "Ames", "Ann");
    // An id beyond 16 bits keeps its slot.
    db.Execute("INSERT INTO Categories (RecordID, FiscalYear, CategoryEnglishName, CategoryFrenchName, CategoryCode, "
               "Active) VALUES (40000, ?, 'Vacation', 'Vacances', 'VAC', 1)",
               {year});
    const qint32 start = varianceDay(2024, 1, 7);
    record(ann, sales, 0, 40000, start, 7);
    const Categories chosen = ReadCategories(db, {40000}, true);
    // Cut to a signed 16-bit value, 40000 would become -25536 and match no record.
    EXPECT_EQ(chosen.miCategoryIDs[0], 40000);
    const Rows rows = ComputeRows(db, year, WeeksFrom(start, modCommon::glFiscalYearStartDate), chosen, true);
    EXPECT_EQ(rows.summary.at(0).at(2), "07:00");
    EXPECT_EQ(rows.details.at(0).at(4), "VAC");
    // A read that fails stops the computation: never empty cells.
    ws.Close();
    // With the table renamed the connection still opens, but a read of Attendance fails.
    structureOnMain("ALTER TABLE Attendance RENAME TO Attendance_Away");
    ws = dao::DBEngine::CreateWorkspace();
    db = openMain(ws);
    EXPECT_THROW(ComputeRows(db, year, WeeksFrom(start, modCommon::glFiscalYearStartDate), chosen, true), dao::DaoError);
}

// Another workstation saves a vacation day while the report reads: the
// department's total and the employee's day show it both or neither, and
// the save goes in once the report is read.
TEST_P(FluctuationComputationTest, ARecordSavedBetweenTheReadsIsInTheTotalsAndTheDaysAlike) {
    const qint32 sales = department("Sales");
    const qint32 east = group(sales, "East");
    const qint32 vac = category("Vacation", "Vacances", "VAC");
    const qint32 ann = employee(sales, east, "Ames", "Ann", "S-1");
    const qint32 start = varianceDay(2024, 1, 10);
    record(ann, sales, east, vac, start, 8);
    const Categories chosen = ReadCategories(db, {vac}, true);
    const int keptTimeout = dao::DBEngine::busyTimeout();
    // The save below runs inside the report's own read, so a lock held by that read cannot go away
    // while the save waits. A short timeout lets the save give up soon.
    dao::DBEngine::setBusyTimeout(50);
    dao::Workspace readerWorkspace = dao::DBEngine::CreateWorkspace();
    // The report reads through a workspace of its own, so that `db` can act as the other
    // workstation.
    dao::Database reader = openMain(readerWorkspace);
    bool savedBetween = false, tried = false;
    const auto saveTuesday = [&] {
        record(ann, sales, east, vac, start + 6, 4);
    };
    dao::SetStatementWatch([&](const QString& sql) {
        // The moment is picked by a piece of the report's SQL. If that query is reworded, `tried`
        // stays false and the check after the run fails.
        if (tried || !sql.contains("GROUP BY EmployeeID, RecordDate")) return;
        // Set before the save, so that it is attempted once whether it succeeds or throws.
        tried = true;
        try {
            dao::Transaction write(db);
            saveTuesday();
            write.Commit();
            savedBetween = true;
        } catch (const dao::DaoError&) {
            // The file: the save waits for the report's read.
        }
    });
    const Rows rows = ComputeRows(reader, year, WeeksFrom(start, modCommon::glFiscalYearStartDate), chosen, true);
    // The watch holds references to this test's locals, so it must be gone before they are.
    dao::SetStatementWatch({});
    EXPECT_TRUE(tried);
    ASSERT_EQ(rows.summary.size(), 1u);
    ASSERT_EQ(rows.details.size(), 1u);
    // Either outcome is right as long as the two reads agree: 8 hours and an empty Tuesday, or 8 +
    // 4 = 12 hours and VAC in column 10, the day start + 6.
    const bool dayShown = rows.details[0].at(10) == "VAC";
    const QString total = rows.summary[0].at(2);
    EXPECT_EQ(total, QString(dayShown ? "12:00" : "08:00")) << "Tuesday shown: " << dayShown;
    // A save turned away during the read has to go through now, which shows that the finished
    // report no longer blocks writers.
    if (!savedBetween) {
        dao::Transaction write(db);
        saveTuesday();
        EXPECT_NO_THROW(write.Commit());
    }
    // The same reader must now see the new day in both places; a view kept from the first run
    // would still give 08:00.
    const Rows after = ComputeRows(reader, year, WeeksFrom(start, modCommon::glFiscalYearStartDate), chosen, true);
    EXPECT_EQ(after.summary.at(0).at(2), "12:00");
    EXPECT_EQ(after.details.at(0).at(10), "VAC");
    EXPECT_FALSE(reader.InTransaction());
    readerWorkspace.Close();
    // The timeout belongs to the engine, not to a workspace, and would otherwise carry over to
    // later tests.
    dao::DBEngine::setBusyTimeout(keptTimeout);
}

TEST_P(FluctuationComputationTest, OnlyTheAdministratorsOwnRowIsTheAdministrator) {
    // Fiscal year 0 and the login ADMIN are needed together: the namesake has the login but a real
    // year, the third row has year 0 but another login.
    const qint32 admin = qint32(insertRow(db, "Employees", {{"FiscalYear", 0}, {"LoginID", "ADMIN"}}));
    const qint32 namesake = qint32(insertRow(db, "Employees", {{"FiscalYear", year}, {"LoginID", "ADMIN"}}));
    const qint32 other = qint32(insertRow(db, "Employees", {{"FiscalYear", 0}, {"LoginID", "JDOE"}}));
    EXPECT_TRUE(IsAdministratorRow(db, admin));
    EXPECT_FALSE(IsAdministratorRow(db, namesake));
    EXPECT_FALSE(IsAdministratorRow(db, other));
    EXPECT_FALSE(IsAdministratorRow(db, 0));
}

TEST_P(FluctuationComputationTest, ListSizeIsACountTimesOneAndAQuarterHalfToEven) {
    EXPECT_EQ(ListSize(db, year), 0);
    const qint32 sales = department("Sales");
    for (int i = 0; i < 6; ++i) employee(sales, 0, QStringLiteral("E%1").arg(i), "X");
    // 6 × 1.25 is 7.5, which goes to the even 8.
    EXPECT_EQ(ListSize(db, year), 8);
}

// Tests written with TEST_P run only once their suite is instantiated.
TALLYRA_ON_BOTH_ENGINES(FluctuationComputationTest);

class FluctuationExportTest : public TallyraTest {};

TEST_F(FluctuationExportTest, TheFileHoldsTheFixedLinesAndElevenTabsPerGridLine) {
    ui::FlexGrid summary, details;
    PrepareGrid(summary);
    PrepareGrid(details);
    Categories chosenSlots;
    chosenSlots.miCategoryIDs = {4, 0, 0, 0, 0, 0};
    chosenSlots.msCategoryLabels = {"VAC", "", "", "", "", ""};
    // The year starts seven days before the week, so one previous week fits: the heading line has
    // two totals, then two empty cells.
    const Weeks w = WeeksFrom(varianceDay(2024, 1, 7), varianceDay(2023, 12, 31));
    SetSummaryGrid(summary, SummaryHeadings(chosenSlots, w, true), SummaryWidths(100));
    SetDetailsGrid(details, DetailHeadings(w.mlStartDate, true), DetailWidths(100));
    FillGrid(summary, {{"Équipe", "", "07:30", "", "", "", "", "07:30", "", "", ""}});
    // Without detail rows the file ends with the details' heading line.
    FillGrid(details, {});
    ExportTexts texts{WindowCaption(true), PeriodLine(w, true), SummaryCaption(true), DetailsCaption(w, true)};
    // A TAB follows each of the eleven cells, the last and the empty ones included. É is the
    // single byte C9, where UTF-8 would take two, so the comparison is made on bytes.
    const QByteArray bytes = ExportBytes(texts, summary, details);
    const QByteArray expected =
        "WEEKLY VARIANCE REPORT BY CATEGORIES OF ATTENDANCE\r\n"
        "Period covered: Sun 07-Jan-2024 to Sat 13-Jan-2024\r\n"
        "\r\n"
        "REPORT SUMMARY BY DEPARTMENT\r\n"
        "\r\n"
        "Department\tGroup\tVAC\t\t\t\t\tTotal 13-Jan\tTotal 06-Jan\t\t\t\r\n"
        "\xC9quipe\t\t07:30\t\t\t\t\t07:30\t\t\t\t\r\n"
        "\r\n"
        "\r\n"
        "LIST OF ATTENDANCE RECORDS FOR THE FOR THE PERIOD OF 2024-01-07 TO 2024-01-13\r\n"
        "\r\n"
        "Department\tGroup\tEmployee\tID\tSUN\tMON\tTUE\tWED\tTHU\tFRI\tSAT\t\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(DefaultFileName(w, true), "Comparative report  -  07-Jan to 13-Jan.txt");
    EXPECT_EQ(DefaultFileName(w, false), "Rapport comparatif  -  07-Jan au 13-Jan.txt");
    // A character the code page lacks is refused, not replaced.
    summary.setTextMatrix(1, 0, QStringLiteral("Łódź"));
    // Ł and ź have no byte in the code page, and one such cell makes the whole export throw.
    EXPECT_THROW(ExportBytes(texts, summary, details), dao::DaoError);
}

// Names with a TAB or a line break: each stays in its cell of both grids,
// and each grid line of the file keeps its eleven TABs.
TEST_F(FluctuationExportTest, ATabOrLineBreakInANameMovesNoCell) {
    ui::FlexGrid summary, details;
    PrepareGrid(summary);
    PrepareGrid(details);
    Categories chosenSlots;
    chosenSlots.miCategoryIDs = {4, 0, 0, 0, 0, 0};
    // Headings are built from category labels, so a TAB can get into the heading row too.
    chosenSlots.msCategoryLabels = {"VA\tC", "", "", "", "", ""};
    const Weeks w = WeeksFrom(varianceDay(2024, 1, 7), varianceDay(2023, 12, 31));
    SetSummaryGrid(summary, SummaryHeadings(chosenSlots, w, true), SummaryWidths(100));
    SetDetailsGrid(details, DetailHeadings(w.mlStartDate, true), DetailWidths(100));
    // Left as it is, the TAB in the first name could push the cells after it one column to the
    // right, 07:30 from column 2 to column 3.
    FillGrid(summary, {{"Sales\tEast", "Desk\r\n", "07:30", "", "", "", "", "07:30", "", "", ""}});
    // The literal is split after \x1f because a hex escape takes in the hex digits that follow it,
    // here the 7.
    FillGrid(details, {{"Sales\tEast", "Desk\r\n", "Roy,\tAnn", "A\x1f" "7", "VAC", "", "", "", "", "", ""}});
    EXPECT_EQ(summary.textMatrix(0, 2), "VA C");
    EXPECT_EQ(summary.textMatrix(1, 0), "Sales East");
    // CR and LF become one space each, so the text keeps its length.
    EXPECT_EQ(summary.textMatrix(1, 1), "Desk  ");
    EXPECT_EQ(summary.textMatrix(1, 2), "07:30");
    EXPECT_EQ(summary.textMatrix(1, 7), "07:30");
    EXPECT_EQ(details.textMatrix(1, 2), "Roy, Ann");
    EXPECT_EQ(details.textMatrix(1, 3), "A 7");
    EXPECT_EQ(details.textMatrix(1, 4), "VAC");
    ExportTexts texts{WindowCaption(true), PeriodLine(w, true), SummaryCaption(true), DetailsCaption(w, true)};
    // Latin-1 turns each byte into one character, which is enough to search for these plain ASCII
    // lines.
    const QString file = QString::fromLatin1(ExportBytes(texts, summary, details));
    EXPECT_TRUE(file.contains("Department\tGroup\tVA C\t\t\t\t\tTotal 13-Jan\tTotal 06-Jan\t\t\t\r\n"));
    EXPECT_TRUE(file.contains("Sales East\tDesk  \t07:30\t\t\t\t\t07:30\t\t\t\t\r\n"));
    EXPECT_TRUE(file.contains("Sales East\tDesk  \tRoy, Ann\tA 7\tVAC\t\t\t\t\t\t\t\r\n")) << file.toStdString();
}

}  // namespace
}  // namespace fluctuation

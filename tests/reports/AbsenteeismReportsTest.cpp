// The absenteeism report by date and the absenteeism cost report with its
// hourly-rate check: rows, order, scope filters, times and costs, the
// pickers, a failing read, the window's buttons and readers, on both engines.
#include "ListReportFixture.h"

#include "reports/AbsenteeismReports.h"
#include "reports/CategoryChoice.h"
#include "reports/ReportTextExport.h"
#include "support/PdfWords.h"

#include <QRegularExpression>

namespace {

// Adds to the list report fixture what both absenteeism reports need: an ordinary and a time-bank
// category, attendance records with their units filled in, hourly rates, and queued answers for
// the pickers. Both suites below use it under names of their own.
class AbsenteeismTest : public ListReportTest {
protected:
    void SetUp() override {
        ListReportTest::SetUp();
        if (IsSkipped()) return;
        sick = category("Sick", "Maladie", 0);
        // Marked as TimeBankRelated, so neither report may list its records; the tests use it to
        // prove that.
        bank = qint32(insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", "Time claimed"},
                                                   {"CategoryFrenchName", "Temps réclamé"}, {"TimeBankRelated", 1},
                                                   {"Active", 1}}));
    }
    // A record written under the employee's units of today unless `more` says otherwise.
    void absence(qint32 who, qint32 date, std::map<QString, QVariant> more = {}) {
        const char* units[][2] = {{"OrganizationID", "OrganizationID"}, {"DepartmentID", "DepartmentID"},
                                  {"GroupID", "GroupID"}};
        // Fills in only the units the caller did not name. An explicit 0 counts as named and is
        // kept, which is how a test writes a record without a department. The column name is put
        // into the text because a parameter cannot stand for a column, and it comes from the fixed
        // table above.
        for (const auto& u : units)
            if (!more.count(u[0]))
                more[u[0]] = db.Scalar(QString("SELECT %1 FROM Employees WHERE RecordID = ?").arg(u[1]), {who});
        record(who, date, more);
    }
    void rate(qint32 who, double value) {
        db.Execute("UPDATE Employees SET HourlyRate = ? WHERE RecordID = ?", {value, who});
        // The rate is also kept in the employee list of the year, so the year is flagged for a
        // reload; without it a report could go on using the rate from before the change.
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
    }
    void answerCategories(const QStringList& names) {
        // The names are captured by value because the answer runs later, when the picker opens. A
        // name the picker does not offer is passed over, so a caller may give the English and
        // French names together.
        prompter.answerModal([names](QDialog& d) {
            auto& picker = static_cast<frmSelectReportCriteria&>(d);
            for (int i = 0; i < picker.lstMultipleSelection->count(); ++i) {
                QListWidgetItem* item = picker.lstMultipleSelection->item(i);
                if (names.contains(item->text())) item->setCheckState(Qt::Checked);
            }
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    }
    // Stands for a user who closes the next picker without choosing. Its place in the queue
    // decides which picker that is.
    void answerCancel() {
        prompter.answerModal([](QDialog&) { return int(QDialog::Rejected); });
    }
    // The report of `command` with its member preset as the menu does, run
    // through the window's activation.
    std::unique_ptr<frmReports> run(const QString& command, qint32 member = 0) {
        auto w = window(command, member);
        // The individual scope takes its member from mlEmployee, which has to be set before
        // activation, since Form_Activate runs the whole report.
        if (command.endsWith("INDIVIDUAL")) w->mlEmployee = member;
        w->Form_Activate();
        return w;
    }
    // Keeps the detail rows and their first nine cells, the ones the user sees. The cells after
    // them are checked separately where they matter.
    static QStringList rows(const ReportGrid& g) {
        QStringList out;
        for (int r = 0; r < g.rowCount(); ++r)
            if (g.kind(r) == RowKind::Detail) out << g.cells(r).mid(0, 9).join(" | ");
        return out;
    }

    // The row numbers of the two categories, 0 until SetUp has run.
    qint32 sick = 0, bank = 0;
};

// ---- The report by date ------------------------------------------------------

using AbsenteeismByDateTest = AbsenteeismTest;

// Covers which records count, how they are ordered and how hours are written. The expected order
// within a day is organization, department, group and name, with an empty department ahead of a
// named one.
TEST_P(AbsenteeismByDateTest, ListsTheEffectiveRecordsDayByDayThenByUnitAndName) {
    const qint32 gone = employee("Gone", "Zed", alpha, ops, 0, "");
    absence(gone, day2026(5, 4));
    // Deactivated on 1 May, before the absence of 4 May, so the employee must not appear although
    // the record itself falls within the period.
    db.Execute("UPDATE Employees SET DeactivatedDate = ? WHERE RecordID = ?", {day2026(5, 1), gone});
    absence(emond, day2026(5, 6), {{"StartTime", 9.0}, {"EndTime", 10.0}, {"TotalDuration", 1.0}});
    // Edge values for the time cells: a start just above zero is written 00:00, an end of 25.5
    // becomes 25:30 and a duration of 30 hours 30:00, so hours do not wrap at midnight.
    absence(eclair, day2026(5, 4), {{"CategoryID", sick}, {"StartTime", 0.0000001}, {"EndTime", 25.5},
                                    {"TotalDuration", 30.0}});
    absence(martin, day2026(5, 4), {{"StartTime", 8.0}, {"EndTime", 12.0}, {"TotalDuration", 4.0}});
    absence(able, day2026(5, 4));
    absence(zorro, day2026(5, 5), {{"Submitted", 1}, {"SubmittedDateTime", day2026(5, 1)}});  // pending
    absence(zorro, day2026(5, 5), {{"CancelledDate", day2026(5, 2)}});
    absence(zorro, day2026(5, 5), {{"CategoryID", secret}});  // not chosen
    // One day before and one day after the longest period used below; a bound that let in a
    // neighbouring day would show Zorro.
    absence(zorro, day2026(5, 3));
    absence(zorro, day2026(5, 7));
    const QStringList may4{"04-May | Alpha | Ops |  | Able, Eve | Vacation | 00:00 | 00:00 | 07:30",
                           "04-May | Zeta |  |  | Martin, Anne | Vacation | 08:00 | 12:00 | 04:00",
                           "04-May | Zeta | Sales | Team B | eclair, Bob | Sick | 00:00 | 25:30 | 30:00"};
    struct Case {
        qint32 first, last;
        QStringList rows;
    };
    // The whole period, then its first and last day alone. A period of one day must still find its
    // records, so both bounds are inclusive.
    const Case cases[] = {
        {day2026(5, 4), day2026(5, 6),
         may4 + QStringList{"06-May | Zeta | Sales | Team B | Émond, Guy | Vacation | 09:00 | 10:00 | 01:00"}},
        {day2026(5, 4), day2026(5, 4), may4},
        {day2026(5, 6), day2026(5, 6), {"06-May | Zeta | Sales | Team B | Émond, Guy | Vacation | 09:00 | 10:00 | 01:00"}},
    };
    // Given a known value so that the check after the loop can tell whether a report changed this
    // global.
    gsngHoursWorkedDaily = 7.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        // The answers are queued in the order the pickers open: categories, then the period. The
        // global scope asks for no member.
        answerCategories({"Vacation", "Sick"});
        answerPeriod(c.first, c.last);
        const auto w = run("ABSENTEEISM REPORT GLOBAL");
        ASSERT_FALSE(w->unloaded());
        EXPECT_EQ(rows(w->grid()), c.rows);
        EXPECT_EQ(w->grid().rowCount(), c.rows.size() + 2);  // the header and the designed last row
        // With the four records of the first case the grid has six rows, so the last section row
        // is at index 5.
        EXPECT_EQ(w->mlLastSectionRow, w->grid().rowCount() - 1);
        EXPECT_TRUE(w->cmdPrint->isEnabled());
        EXPECT_TRUE(w->cmdExport->isEnabled());
        EXPECT_FALSE(w->cmdEMail->isEnabled());
        EXPECT_TRUE(prompter.messages.empty());
    }
    EXPECT_FLOAT_EQ(gsngHoursWorkedDaily, 7.5f);
    // Run once more over the full period, because the headings need a subtitle with two different
    // dates and the loop ended on a single day.
    answerCategories({"Vacation", "Sick"});
    answerPeriod(day2026(5, 4), day2026(5, 6));
    const auto w = run("ABSENTEEISM REPORT GLOBAL");
    EXPECT_EQ(w->txtReportTitle->text(), "Absenteeism report");
    EXPECT_EQ(w->lblReportScope->text(), "Report scope:");
    EXPECT_EQ(w->txtReportScope->text(), "All organizations, departments, groups and employees");
    EXPECT_EQ(w->txtReportSubtitle->text(), "From Mon 04-May-2026 to Wed 06-May-2026");
    EXPECT_EQ(w->grid().cells(0).mid(0, 9).join("|"),
              "Date|Organization|Department|Group|Person absent|Category|Start time|End time|Duration");
    EXPECT_EQ(w->grid().visibleColumns(), 9);
    // The export: empty section fields, then the nine columns.
    const QString text = QString::fromUtf8(reportTextExport(w->grid(), {}, true, clock.today()));
    EXPECT_TRUE(text.contains("\r\n\t\t\t\t04-May\tAlpha\tOps\t\tAble, Eve\tVacation\t00:00\t00:00\t07:30\r\n"))
        << text.toStdString();
}

// The filter and the display use different units. The filter goes by the units stored in the
// record, while the row shows those the employee has today, so Zorro is found under Alpha but
// printed under Zeta.
TEST_P(AbsenteeismByDateTest, ScopesFilterOnTheUnitsTheRecordWasWrittenUnder) {
    // Zorro's record predates his transfer to Zeta; Young's was written without a department.
    absence(zorro, day2026(3, 2), {{"OrganizationID", alpha}, {"DepartmentID", ops}, {"GroupID", idle}});
    // The stored 0 keeps this record out of the Sales report, although its row names Sales, the
    // department Young has today.
    absence(young, day2026(3, 3), {{"DepartmentID", 0}});
    absence(eclair, day2026(3, 4));
    absence(martin, day2026(3, 5));
    const QString zorroRow = "02-Mar | Zeta | Sales | Team B | Zorro, Cid";
    const QString youngRow = "03-Mar | Zeta | Sales |  | Young, Ian";
    const QString eclairRow = "04-Mar | Zeta | Sales | Team B | eclair, Bob";
    const QString martinRow = "05-Mar | Zeta |  |  | Martin, Anne";
    // The member is the row number of the unit or employee and is 0 for the global scope. English
    // is -1 for English and 0 for French, the values gblnEnglish takes.
    struct Case {
        const char* command;
        qint32 member;
        int english;
        QStringList rows;
        const char* label;
        const char* scope;
    };
    const Case cases[] = {
        {"ABSENTEEISM REPORT GLOBAL", 0, -1, {zorroRow, youngRow, eclairRow, martinRow}, "Report scope:",
         "All organizations, departments, groups and employees"},
        {"ABSENTEEISM REPORT ORGANIZATION", alpha, -1, {zorroRow}, "Organization:", "Alpha"},
        {"ABSENTEEISM REPORT ORGANIZATION", alpha, 0, {zorroRow}, "Organisation:", "Oméga"},
        {"ABSENTEEISM REPORT ORGANIZATION", zeta, -1, {youngRow, eclairRow, martinRow}, "Organization:", "Zeta"},
        {"ABSENTEEISM REPORT DEPARTMENT", ops, -1, {zorroRow}, "Department:", "Ops"},
        {"ABSENTEEISM REPORT DEPARTMENT", sales, 0, {eclairRow}, "Département:", "Ventes"},
        {"ABSENTEEISM REPORT GROUP", idle, -1, {zorroRow}, "Group:", "Idle"},
        {"ABSENTEEISM REPORT GROUP", teamB, -1, {eclairRow}, "Group:", "Team B"},
        {"ABSENTEEISM REPORT INDIVIDUAL", young, 0, {youngRow}, "Employé(e):", "Young, Ian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.member));
        gblnEnglish = qint16(c.english);
        // Both names of the category are given because the picker lists it in the language of the
        // case.
        answerCategories({"Vacation", "Vacances"});
        answerPeriod(day2026(3, 1), day2026(3, 31));
        const auto w = run(c.command, c.member);
        ASSERT_FALSE(w->unloaded());
        QStringList got;
        // Cut down to the date, the three units and the name; the category and the times do not
        // depend on the scope.
        for (const QString& row : rows(w->grid())) {
            got << row.split(" | ").mid(0, 5).join(" | ");
        }
        QStringList expected = c.rows;
        if (!c.english)  // the cache's French names
            for (QString& row : expected)
                row.replace("Zeta", "Aile").replace("Sales", "Ventes").replace("Team B", "Équipe B");
        EXPECT_EQ(got, expected);
        EXPECT_EQ(w->lblReportScope->text(), c.label);
        EXPECT_EQ(w->txtReportScope->text(), c.scope);
        EXPECT_TRUE(prompter.modalForms.size() >= 2);
    }
}

TEST_P(AbsenteeismByDateTest, PickersCancelSilentlyAndTheReportFlagsHiddenCategories) {
    giAccessToRestrictedCategory = 1;
    absence(martin, day2026(2, 2), {{"CategoryID", secret}});
    // Cancelled at the scope (0), category (1) or period (2) picker.
    for (const int at : {0, 1, 2}) {
        SCOPED_TRACE(at);
        prompter.messages.clear();
        if (at == 0) answerCancel();
        if (at > 0) answerCriteria("Zeta");
        if (at == 1) answerCancel();
        if (at > 1) answerCategories({"Vacation"});
        if (at == 2) answerCancel();
        // No member is passed, so the scope picker has to open. After a cancellation the window
        // must be closed, without a message, and no queued answer may be left.
        const auto w = run("ABSENTEEISM REPORT ORGANIZATION");
        EXPECT_TRUE(w->unloaded());
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_TRUE(prompter.allAnswered());
    }
    // The picker's organisation, a hidden category listed: the flag and the window's warning.
    answerCriteria("Zeta");
    answerCategories({"Secret <&\" ***"});
    answerPeriod(day2026(2, 1), day2026(2, 28));
    const auto w = run("ABSENTEEISM REPORT ORGANIZATION");
    ASSERT_FALSE(w->unloaded());
    EXPECT_EQ(w->txtReportScope->text(), "Zeta");
    // The one February record is in the hidden category, so the flag and the warning come from a
    // report that does have a row.
    EXPECT_EQ(rows(w->grid()).size(), 1);
    EXPECT_TRUE(w->mblnHiddenCatgFound);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "WARNING!");
    EXPECT_FALSE(w->cmdEMail->isEnabled());
    // A period without a record: nothing to print or save.
    answerCategories({"Vacation"});
    answerPeriod(day2026(2, 1), day2026(2, 28));
    const auto none = run("ABSENTEEISM REPORT GLOBAL");
    // An empty period is not an error: the window stays open with no detail rows, Print and Save
    // are disabled, and the last section row stays at 0.
    ASSERT_FALSE(none->unloaded());
    EXPECT_TRUE(rows(none->grid()).isEmpty());
    EXPECT_FALSE(none->cmdPrint->isEnabled());
    EXPECT_FALSE(none->cmdExport->isEnabled());
    EXPECT_EQ(none->mlLastSectionRow, 0);
}

// The report can read day by day or the whole period at once. The same data goes through both, and
// the grids must match cell for cell, rows in tied positions included.
TEST_P(AbsenteeismByDateTest, BothWaysOfReadingBuildTheSameGrid) {
    // Days on both sides of the months' edges.
    for (const qint32 who : {martin, eclair, doe1, doe2, able})
        for (const qint32 d : {day2026(3, 31), day2026(4, 1), day2026(5, 1), day2026(5, 2)})
            absence(who, d, {{"StartTime", 8.0 + (d % 3)}});
    // A second record for the same person and day, written later but starting earlier, so that
    // both readings must agree on the order within a day.
    absence(doe1, day2026(4, 1), {{"CategoryID", sick}, {"StartTime", 7.0}});
    // Records neither reading lists, and the period's first and last days.
    absence(doe2, day2026(4, 1), {{"Submitted", 1}, {"SubmittedDateTime", day2026(3, 20)}});
    absence(doe2, day2026(4, 1), {{"CancelledDate", day2026(3, 25)}});
    absence(doe2, day2026(4, 1), {{"CategoryID", bank}});
    for (const qint32 d : {day2026(3, 1), day2026(5, 31)}) absence(able, d, {{"TotalDuration", 2.25}});
    QStringList grids[2];
    for (const DayReading reading : {DayReading::PerDay, DayReading::WholePeriod}) {
        answerCategories({"Vacation", "Sick"});
        answerPeriod(day2026(3, 1), day2026(5, 31));
        auto w = window("ABSENTEEISM REPORT GLOBAL");
        // Called directly rather than through Form_Activate, because the menu route leaves no way
        // to name the reading to use.
        RunAbsenteeismByDate(*w, ListScope::Global, reading);
        EXPECT_TRUE(w->mblnReportCompleted);
        for (int r = 0; r < w->grid().rowCount(); ++r)
            grids[int(reading)] << dump(w->grid())[r] + " | " + w->grid().cells(r).join("|");
    }
    EXPECT_EQ(grids[0], grids[1]);
    // Five employees on four days make 20 records, the second one of doe1 makes 21 and the two on
    // the period's outer days 23. The header and the last row bring the grid to 25.
    EXPECT_EQ(grids[0].size(), 25);
}

// On the database file a read holds the file until its last row: a year's
// report reads a month at a time, and a save at another workstation between
// two months is kept. The server reads the period at once.
TEST_P(AbsenteeismByDateTest, ASaveBetweenTwoMonthsOfTheReportIsKept) {
    // One record in each of the three months, so every monthly read has a row to hold the file
    // for.
    for (const qint32 d : {day2026(3, 2), day2026(4, 2), day2026(5, 4)}) absence(able, d);
    QList<int> readsDone;
    // Arranges a save to the employee's record in each gap between two reads and notes in
    // readsDone how many reads were finished at that point.
    saveBetweenReads(able, readsDone);
    answerCategories({"Vacation"});
    answerPeriod(day2026(3, 1), day2026(5, 31));
    const auto w = run("ABSENTEEISM REPORT GLOBAL");
    EXPECT_TRUE(w->mblnReportCompleted);
    EXPECT_EQ(rows(w->grid()).size(), 3);
    // The server reads the period in one go, so there is no gap for a save and the checks below do
    // not apply.
    if (engine() == Engine::Server) {
        EXPECT_TRUE(readsDone.isEmpty());
        return;
    }
    // Three months leave two gaps, after the first and the second read. The comment left by the
    // last save shows that it got through and was not undone by the report.
    EXPECT_EQ(readsDone, (QList<int>{1, 2}));
    EXPECT_EQ(commentOf(able), "saved 2");
}

// A read that keeps failing stops either report with its error: nothing to print.
TEST_P(AbsenteeismByDateTest, AReadThatKeepsFailingStopsTheReportWithItsError) {
    // Without a rate the cost report would be refused before it read any attendance, and the
    // failing read would never be reached.
    rate(martin, 20);
    absence(martin, day2026(6, 1));
    // Renaming the table after the record is written makes every later read of Attendance fail, in
    // both reports.
    structureOnMain("ALTER TABLE Attendance RENAME TO AttendanceAway");
    for (const char* command : {"ABSENTEEISM REPORT GLOBAL", "ABSENTEEISM COST GLOBAL"}) {
        SCOPED_TRACE(command);
        prompter.messages.clear();
        answerCategories({"Vacation"});
        answerPeriod(day2026(6, 1), day2026(6, 30));
        const auto w = run(command);
        EXPECT_TRUE(w->unloaded());
        // Exactly one message: the failure must be reported once, not again for each attempt.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED:");
    }
}

// Both reports print through the window's button: the report by date as one
// document with its scope line, the cost report one per section with its total.
TEST_P(AbsenteeismByDateTest, BothReportsPrintThroughTheWindow) {
    // Only Martin has a rate. His default 7.5 hours at 37.50 come to 281.25, a figure that can
    // appear in the cost report alone.
    rate(martin, 37.5);
    absence(martin, day2026(5, 4));
    absence(able, day2026(5, 4));
    for (const char* command : {"ABSENTEEISM REPORT GLOBAL", "ABSENTEEISM COST GLOBAL"}) {
        SCOPED_TRACE(command);
        const bool cost = QString(command).contains("COST");
        answerCategories({"Vacation"});
        answerPeriod(day2026(5, 1), day2026(5, 31));
        const auto w = run(command);
        ASSERT_TRUE(w->cmdPrint->isEnabled());
        const QString pdf = path(cost ? "cost.pdf" : "bydate.pdf");
        // The answer to the print dialog must be in place before the button is pressed, because
        // the click opens the dialog and prints before it returns.
        prompter.answerPrintDialogWithPdf(pdf);
        w->cmdPrint_Click();
        EXPECT_TRUE(prompter.messages.empty());
        const auto pages = PdfWords(pdf);
        ASSERT_FALSE(pages.empty());
        // The PDF is read back word by word, so the words are joined with single spaces before
        // looking for phrases such as \"Martin, Anne\".
        QStringList words;
        for (const PdfPage& page : pages)
            for (const Word& word : page) words << word.text;
        const QString text = words.join(' ');
        EXPECT_TRUE(text.contains("Martin, Anne")) << text.toStdString();
        EXPECT_EQ(text.contains("Able, Eve"), !cost) << text.toStdString();  // no rate: not in the cost report
        EXPECT_EQ(text.contains("Report scope:"), !cost) << text.toStdString();
        EXPECT_EQ(text.contains("281.25"), cost) << text.toStdString();
    }
}

// ---- The hourly-rate check and the cost report ---------------------------------

using AbsenteeismCostTest = AbsenteeismTest;

// When several scope fields are filled, the narrowest decides: the employee before the group, the
// group before the department, the department before the organization. Only active employees with
// a rate above 0 count, and a count of 0 cancels the report with a message for that scope.
TEST_P(AbsenteeismCostTest, TheRateCheckCountsTheRatedEmployeesOfTheScopeByMemberPrecedence) {
    rate(martin, 37.5);
    rate(zorro, 30);
    rate(emond, -5);
    const qint32 gone = employee("Gone", "Zed", alpha, ops, idle, "");
    // A rated employee who is deactivated. Without this one, the Alpha cases would not show that
    // deactivated employees are left out of the count.
    rate(gone, 50);
    db.Execute("UPDATE Employees SET DeactivatedDate = ? WHERE RecordID = ?", {day2026(1, 2), gone});
    // The four scope fields may be filled together, to test which one wins. A null message means
    // that the check must pass without saying anything.
    struct Case {
        qint16 org;
        qint32 dept, group, employee;
        int english;
        int count;
        const char* message;
    };
    // Some cases set fields that disagree. Team B has the rated Zorro, yet with eclair selected
    // the count is 0; Zeta has two rated employees, yet with Ops selected it is 0 as well. Zorro
    // under Alpha counts 1, because the employee outranks the organization.
    const Case cases[] = {
        {0, 0, teamB, eclair, -1, 0,
         "No hourly rate is available for the selected employee. The requested cost absenteeism report cannot be "
         "generated."},
        {0, 0, 0, eclair, 0, 0,
         "Aucun tarif horaire n'est disponible pour l'employé(e) sélectionné(e). Le rapport demandé ne peut être "
         "généré."},
        {qint16(alpha), 0, 0, zorro, -1, 1, nullptr},
        {0, sales, teamB, 0, -1, 1, nullptr},  // Émond's rate below 0 is none
        {0, 0, idle, 0, -1, 0,
         "No hourly rate is available for any of the employees in the selected group. The requested cost absenteeism "
         "report cannot be generated."},
        {0, 0, idle, 0, 0, 0,
         "Aucun tarif horaire n'est disponible pour les employés du groupe sélectionné. Le rapport demandé ne peut "
         "être généré."},
        {qint16(zeta), ops, 0, 0, -1, 0,
         "No hourly rate is available for any of the employees in the selected department. The requested cost "
         "absenteeism report cannot be generated."},
        {0, ops, 0, 0, 0, 0,
         "Aucun tarif horaire n'est disponible pour les employés du département sélectionné. Le rapport demandé ne "
         "peut être généré."},
        {qint16(alpha), 0, 0, 0, -1, 0,  // its only rated employee is deactivated
         "No hourly rate is available for any of the employees in the selected organization. The requested cost "
         "absenteeism report cannot be generated."},
        {qint16(alpha), 0, 0, 0, 0, 0,
         "Aucun tarif horaire n'est disponible pour les employés de l'organisation sélectionnée. Le rapport demandé "
         "ne peut être généré."},
        {qint16(zeta), 0, 0, 0, -1, 2, nullptr},
        {0, 0, 0, 0, -1, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.org) + " " + std::to_string(c.dept) + " " + std::to_string(c.group) + " " +
                     std::to_string(c.employee) + " " + std::to_string(c.english));
        gblnEnglish = qint16(c.english);
        prompter.messages.clear();
        auto w = window("ABSENTEEISM COST GLOBAL");
        ASSERT_TRUE(w->ReportPreparation());
        // The scope fields are written straight into the window after its preparation, which
        // allows combinations that a single menu command would not set.
        w->miOrganization = c.org;
        w->mlDepartment = c.dept;
        w->mlGroup = c.group;
        w->mlEmployee = c.employee;
        // The return value, the stored count and the cancel flag are three views of one result and
        // must agree.
        EXPECT_EQ(LookForHourlyRate(*w), c.count > 0);
        EXPECT_EQ(w->mlRatedEmployees, c.count);
        EXPECT_EQ(w->mblnReportCancelled, c.count == 0);
        if (c.message) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].title,
                      c.english ? "UNABLE TO PROCEED!" : "IMPOSSIBLE DE GÉNÉRER CE RAPPORT!");
            EXPECT_EQ(prompter.messages[0].text, c.message);
            EXPECT_EQ(prompter.messages[0].buttonSet, 0);
            EXPECT_EQ(prompter.messages[0].picture, 0);
        } else {
            EXPECT_TRUE(prompter.messages.empty());
        }
    }
    // The refusal comes before the category picker and closes the window.
    gblnEnglish = -1;
    prompter.messages.clear();
    prompter.modalForms.clear();
    // Alpha has no active rated employee, so the refusal has to come before any picker. No answer
    // is queued here, and modalForms must stay empty.
    const auto refused = run("ABSENTEEISM COST ORGANIZATION", alpha);
    EXPECT_TRUE(refused->unloaded());
    EXPECT_TRUE(prompter.modalForms.empty());
    EXPECT_EQ(prompter.messages.size(), 1u);
    // Only another year's rates: the global report is refused.
    for (const qint32 who : {martin, zorro}) rate(who, 0);
    const qint16 other = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2025"},
                                                               {"CommencingDate", dayNumber(QDate(2025, 1, 1))},
                                                               {"EndingDate", dayNumber(QDate(2025, 12, 31))},
                                                               {"ReloadEmployeesList", 1}}));
    const qint64 past = insertRow(db, "Employees", {{"FiscalYear", other}, {"FamilyName", "Past"}, {"FirstName", "Pat"},
                                                    {"HourlyRate", 40.0}, {"OrganizationID", zeta}, {"LoginID", "PASTPAT"}});
    // The rate of the other year is written to the cached list as well as to Employees, so the
    // global check is refused only if it keeps to the current year in whichever table it reads.
    insertRow(db, "Employees_List", {{"FiscalYear", other}, {"EmplID", past}, {"FamilyName", "Past"},
                                     {"FirstName", "Pat"}, {"OrgID", zeta}, {"HourlyRate", 40.0}});
    for (const int english : {-1, 0}) {
        gblnEnglish = qint16(english);
        prompter.messages.clear();
        const auto w = run("ABSENTEEISM COST GLOBAL");
        EXPECT_TRUE(w->unloaded());
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text,
                  english ? "No hourly rate is available for any of the employees. The requested cost absenteeism "
                            "report cannot be generated."
                          : "Aucun tarif horaire n'est disponible pour vos employés. Le rapport demandé ne peut être "
                            "généré.");
    }
}

// Each amount is the duration times the employee's current rate. The records cover the rounding of
// totals, negative durations, pending and approved requests, and those that must be left out.
TEST_P(AbsenteeismCostTest, RecordsAreValuedAtTheEmployeesRateWithEachSectionsTotal) {
    rate(martin, 37.5);
    rate(doe1, 10.01);
    rate(zorro, 30);
    // Rated but without any record: this employee still gets a section, closed by the line saying
    // that no records were found, and counts among the four in the report.
    rate(doe2, 5);
    rate(emond, 0);
    const qint32 first = day2026(6, 1), last = day2026(6, 30);
    absence(martin, first, {{"StartTime", 8.0}, {"EndTime", 15.5}, {"Justified", 1}});
    // Each row is worth 0.25 × 10.01 = 2.5025 and prints as 2.50, but the total prints 10.01. The
    // section therefore adds the unrounded amounts; adding the printed ones would give 10.00.
    for (const int d : {2, 3, 4, 5}) absence(doe1, day2026(6, d), {{"TotalDuration", 0.25}});
    // A negative duration is shown and valued without its sign: 02:00 at 30.00 gives 60.00. With
    // the two one-hour records that follow, Zorro's total is 120.00.
    absence(zorro, day2026(6, 10), {{"TotalDuration", -2.0}});
    // A pending request is listed here and marked YES, whereas the report by date leaves such a
    // record out.
    absence(zorro, day2026(6, 11), {{"TotalDuration", 1.0}, {"Submitted", 1}, {"SubmittedDateTime", first}});
    absence(zorro, day2026(6, 12), {{"TotalDuration", 1.0}, {"Submitted", 0}, {"ApprovedDateTime", first}});
    absence(zorro, day2026(6, 13), {{"CancelledDate", first}});
    // The days just before and just after the period, to check both of its ends.
    absence(zorro, first - 1);
    absence(zorro, last + 1);
    absence(zorro, day2026(6, 14), {{"CategoryID", bank}});
    absence(emond, day2026(6, 14));  // no rate: not listed
    gsngHoursWorkedDaily = 7.5f;
    // A time-bank category among the chosen ones (the picker never offers it) is still left out.
    prompter.answerModal([this](QDialog&) {
        pickers::WriteCategoryAnswer({{"Vacation", vacation, false}, {"Time claimed", bank, false}});
        return int(QDialog::Accepted);
    });
    answerPeriod(first, last);
    const auto w = run("ABSENTEEISM COST GLOBAL");
    ASSERT_FALSE(w->unloaded());
    const ReportGrid& g = w->grid();
    // The two employees named Doe, Dan have separate sections, so sections are formed by employee
    // and not by name. Émond, whose rate is 0, has none.
    EXPECT_EQ(sections(g), (QStringList{"Martin, Anne <anne@example.org>", "Doe, Dan <dan1@example.org>",
                                        "Doe, Dan <dan2@example.org>", "Zorro, Cid <cid@example.org>"}));
    EXPECT_EQ(rows(g), (QStringList{
                           "01-Jun-2026 | Vacation | 08:00 | 15:30 | 07:30 | YES | NO | 37.50 | 281.25",
                           "02-Jun-2026 | Vacation | 00:00 | 00:00 | 00:15 | NO | NO | 10.01 | 2.50",
                           "03-Jun-2026 | Vacation | 00:00 | 00:00 | 00:15 | NO | NO | 10.01 | 2.50",
                           "04-Jun-2026 | Vacation | 00:00 | 00:00 | 00:15 | NO | NO | 10.01 | 2.50",
                           "05-Jun-2026 | Vacation | 00:00 | 00:00 | 00:15 | NO | NO | 10.01 | 2.50",
                           "10-Jun-2026 | Vacation | 00:00 | 00:00 | 02:00 | NO | NO | 30.00 | 60.00",
                           "11-Jun-2026 | Vacation | 00:00 | 00:00 | 01:00 | NO | YES | 30.00 | 30.00",
                           "12-Jun-2026 | Vacation | 00:00 | 00:00 | 01:00 | NO | NO | 30.00 | 30.00",
                       }));
    // Gathers how each section ends, in grid order: a total row, or the line for an employee
    // without records. The label of a total is in cells 0 and 7, and its amount in cell 8.
    QStringList closings;
    for (int r = 0; r < g.rowCount(); ++r) {
        if (g.kind(r) == RowKind::Total) {
            closings << g.text(r, 0) + " " + g.text(r, 7) + " = " + g.text(r, 8);
            EXPECT_EQ(g.height(r), ReportGrid::kTotalHeight);
        }
        if (g.kind(r) == RowKind::NoRecords) closings << g.text(r, 0);
        if (g.kind(r) == RowKind::Detail && g.text(r, 0).startsWith("02-Jun")) {
            // The cells after the ninth are not among the visible columns, but their content is
            // fixed too, so a change to them has to be deliberate.
            EXPECT_EQ(g.cells(r).mid(9), (QStringList{"", "", "", "7", "0", "10.01", "0"}));
        }
    }
    EXPECT_EQ(closings, (QStringList{
                            "TOTAL VALUE OF THE TIME USED: TOTAL VALUE OF THE TIME USED: = 281.25",
                            "TOTAL VALUE OF THE TIME USED: TOTAL VALUE OF THE TIME USED: = 10.01",
                            "No attendance records found for this employee.",
                            "TOTAL VALUE OF THE TIME USED: TOTAL VALUE OF THE TIME USED: = 120.00",
                        }));
    EXPECT_EQ(w->txtReportTitle->text(), "Global absenteeism cost report");
    EXPECT_EQ(g.cells(0).mid(0, 9).join("|"),
              "Date|Category|Start time|End time|Duration|Justified?|Pending request?|Hourly rate|Total cost");
    EXPECT_EQ(w->mlEmployeesInReport, 4);
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    EXPECT_TRUE(w->cmdExport->isEnabled());
    EXPECT_FALSE(w->cmdEMail->isEnabled());
    // This report must leave the global hours value as it found it, like the report by date.
    EXPECT_FLOAT_EQ(gsngHoursWorkedDaily, 7.5f);
    // The export leaves the totals out and writes a section without records as " ---".
    const QString text = QString::fromUtf8(reportTextExport(g, {}, true, clock.today()));
    EXPECT_FALSE(text.contains("TOTAL")) << text.toStdString();
    EXPECT_TRUE(text.contains("Zeta\tSales\tTeam B\tDoe, Dan\t ---\t ---\t ---\t ---\t ---\t ---\t ---\t ---\t\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Zeta\t   \t   \tMartin, Anne\t01-Jun-2026\tVacation\t08:00\t15:30\t07:30\tYES\tNO\t"
                              "37.50\t281.25\r\n"))
        << text.toStdString();
}

// The menu reads the records of several employees in one statement. Reading one employee at a time
// serves as the reference, and each chunk size must reproduce that grid exactly.
TEST_P(AbsenteeismCostTest, TheMenusReadingInChunksBuildsTheGridOfOneStatementPerEmployee) {
    for (const auto& [who, value] :
         {std::pair{martin, 37.5}, std::pair{doe1, 10.01}, std::pair{zorro, 30.0}, std::pair{doe2, 5.0},
          std::pair{able, 12.0}})
        rate(who, value);
    // Four of the five rated employees get two records each. The fifth, doe2, has none, so an
    // employee without rows also has to come through the chunked reading in the right place.
    for (qint32 who : {martin, doe1, zorro, able})
        for (int d : {1, 2}) absence(who, day2026(6, d), {{"TotalDuration", 0.5 * d}});
    // In a category that is not chosen, so this record must not add a ninth detail row.
    absence(doe1, day2026(6, 3), {{"CategoryID", sick}});
    // Every row's kind, height, bold and cells.
    const auto built = [this](const std::function<void(frmReports&)>& build) {
        answerCategories({"Vacation"});
        answerPeriod(day2026(6, 1), day2026(6, 30));
        auto w = window("ABSENTEEISM COST GLOBAL");
        build(*w);
        EXPECT_TRUE(w->mblnReportCompleted);
        QStringList out = dump(w->grid());
        for (int r = 0; r < w->grid().rowCount(); ++r) out[r] += " | " + w->grid().cells(r).join("|");
        return out;
    };
    const QStringList perEmployee = built([](frmReports& w) {
        RunListReport(w, AbsenteeismCostReport(ListScope::Global), ListScope::Global, RecordReading::PerEmployee);
    });
    // Guards against comparing grids that are equal because both are empty: four employees with
    // two days each must give eight detail rows.
    EXPECT_EQ(perEmployee.filter(QRegularExpression("^detail ")).size(), 8);
    // With five rated employees, chunks of two do not divide evenly and leave a last one that is
    // not full, while chunks of one put every employee at a boundary.
    for (int perRead : {1, 2, 0}) {
        SCOPED_TRACE(perRead);
        setEmployeesPerRead(perRead);
        EXPECT_EQ(built([](frmReports& w) { w.Form_Activate(); }), perEmployee);
    }
}

// The text in the scope box must be the name of the chosen unit or employee in the language of the
// case, as with Ventes for the Sales department in French.
TEST_P(AbsenteeismCostTest, TheNarrowerScopesTakeTheirNamesFromTheListedEmployees) {
    rate(eclair, 12);
    rate(martin, 20);
    // The one record is in the restricted category, so each of the four reports must raise the
    // hidden-category flag and keep E-mail disabled.
    absence(eclair, day2026(7, 1), {{"CategoryID", secret}});
    giAccessToRestrictedCategory = 1;
    struct Case {
        const char* command;
        qint32 member;
        int english;
        const char* title;
        const char* label;
        const char* scope;
    };
    const Case cases[] = {
        {"ABSENTEEISM COST ORGANIZATION", zeta, -1, "Absenteeism cost report by organization",
         "Organization (Division):", "Zeta"},
        {"ABSENTEEISM COST DEPARTMENT", sales, 0, "Rapport des coûts de l'absentéisme par département",
         "Département:", "Ventes"},
        {"ABSENTEEISM COST GROUP", teamB, -1, "Absenteeism cost report for a specific group", "Group:", "Team B"},
        {"ABSENTEEISM COST INDIVIDUAL", eclair, 0, "Rapport individuel des coûts de l'absentéisme", "Employé(e):",
         "eclair, Bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        gblnEnglish = qint16(c.english);
        prompter.messages.clear();
        // Lists the English and French forms of both categories; the picker shows one of each, and
        // the other names are ignored.
        answerCategories({"Vacation", "Vacances", "Secret <&\" ***", "Secret ***"});
        answerPeriod(day2026(7, 1), day2026(7, 31));
        const auto w = run(c.command, c.member);
        ASSERT_FALSE(w->unloaded());
        EXPECT_EQ(w->txtReportTitle->text(), c.title);
        EXPECT_EQ(w->lblReportScope->text(), c.label);
        EXPECT_EQ(w->txtReportScope->text(), c.scope);
        EXPECT_TRUE(w->mblnHiddenCatgFound);
        EXPECT_FALSE(w->cmdEMail->isEnabled());
        // The group section always carries its group heading.
        if (QString(c.command).endsWith("GROUP")) {
            // Only eclair has a rate in Team B, so there is one section. The empty brackets are
            // the missing e-mail address.
            EXPECT_EQ(sections(w->grid()), QStringList{"eclair, Bob <>"});
        }
    }
}

// Looks at the condition text itself, without running a report: one placeholder per chosen
// category, with the row numbers passed as parameters in the order of the choice. The exclusion of
// time-bank categories must be there whatever was chosen.
TEST_P(AbsenteeismCostTest, TheChosenCategoriesAreBoundNeverWrittenIntoTheStatement) {
    pickers::WriteCategoryAnswer({{"Vacation", vacation, false}, {"Sick", sick, false}});
    QVariantList params;
    const QString sql = AbsenteeismCostReport(ListScope::Group).records.conditions(params);
    EXPECT_EQ(params, (QVariantList{vacation, sick}));
    EXPECT_TRUE(sql.endsWith("IN (?, ?)")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("TimeBankRelated = 0")) << sql.toStdString();
}

// Needs no database, so it is a plain TEST that runs once and not on each engine.
TEST(AbsenteeismAmounts, TwoDecimalsHalvesAwayFromZeroWithTheRegionalSeparator) {
    FixedEnvironment regional;
    setEnvironment(&regional);
    // Most of these halves have no exact binary form, yet they must round as written: 2.675 to
    // 2.68 and -1.005 to -1.01. The value 99.995 carries over to 100.00, and -0.001 must print as
    // 0.00 without a minus sign.
    const std::pair<float, const char*> cases[] = {
        {281.25f, "281.25"}, {2.5025f, "2.50"}, {10.01f, "10.01"}, {2.675f, "2.68"},   {0.005f, "0.01"},
        {0.0f, "0.00"},      {99.995f, "100.00"}, {-1.005f, "-1.01"}, {-0.001f, "0.00"}, {37.5f, "37.50"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(AmountText(value), text) << value;
    // Changed on the object already installed, so the next call must pick up the new separator
    // without another setEnvironment.
    regional.regionalSetting = QLocale(QLocale::French, QLocale::Canada);
    EXPECT_EQ(AmountText(281.25f), "281,25");
    // The environment is a local variable known by its address, so it has to be withdrawn before
    // the function ends, or later tests would use a pointer to a destroyed object.
    setEnvironment(nullptr);
}

// Both names stand for the same fixture class, but each suite has to be instantiated under its own
// name for its tests to run.
TALLYRA_ON_BOTH_ENGINES(AbsenteeismByDateTest);
TALLYRA_ON_BOTH_ENGINES(AbsenteeismCostTest);

}  // namespace

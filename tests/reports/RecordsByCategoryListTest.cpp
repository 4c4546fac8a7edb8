// The attendance records by category and the time-bank records lists on the
// list report frame: the record statements, the cells and flags, the section
// totals, the scopes and the category step, a lost connection, and the
// window's readers, on both engines.
#include "ListReportFixture.h"

#include "core/EmployeesListCache.h"
#include "core/TimeConversion.h"
#include "reports/CategoryChoice.h"
#include "reports/ListFamilies.h"
#include "reports/ReportTextExport.h"
#include "support/PdfWords.h"

#include <QRegularExpression>

namespace {

// Fixture for the two record lists. A test writes attendance records, queues the answers to the
// pickers, builds the window with report() and compares the grid's rows and totals as text. The
// answers must be queued before the report is asked for, categories first and then the period,
// because the dialogs come up in that order.
class RecordsListTest : public ListReportTest {
protected:
    void SetUp() override {
        ListReportTest::SetUp();
        // A skip in the base class does not leave this method, and without the base setup there is
        // no database to write to.
        if (IsSkipped()) return;
        sick = category("Sick", "Maladie", 0);
        accumulated = bankCategory("Time accumulated", 0);
        claimed = bankCategory("Time claimed", 0);
        hiddenBank = bankCategory("Time secret", 1);
        // Martin works 8 hours a day here, the figure his totals are divided by, and he may read
        // comments.
        db.Execute("UPDATE Employees SET HoursWorkedDaily = 8, CanViewComments = 1 WHERE RecordID = ?", {martin});
        giCanViewComments = 1;
    }
    // Adds a time-bank category with the same name in both languages and returns its id;
    // restricted = 1 makes it a hidden one.
    qint32 bankCategory(const QString& name, int restricted) {
        return qint32(insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", name},
                                                   {"CategoryFrenchName", name}, {"Restricted", restricted},
                                                   {"TimeBankRelated", 1}, {"Active", 1}}));
    }
    // The category picker ticks these entries; none: Cancel.
    void answerCategories(const QStringList& names) {
        // The names are captured by value because the answer runs later, when the dialog opens.
        // The cast relies on the category picker being the dialog that takes this answer, so the
        // queue must be in step with the report.
        prompter.answerModal([names](QDialog& d) {
            auto& picker = static_cast<frmSelectReportCriteria&>(d);
            for (int i = 0; i < picker.lstMultipleSelection->count(); ++i) {
                QListWidgetItem* item = picker.lstMultipleSelection->item(i);
                // Entries are matched by their whole text; a name that is not in the list is
                // passed over without an error.
                if (names.contains(item->text())) item->setCheckState(Qt::Checked);
            }
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    }
    // Date, category, duration, justified, pending and comment of each detail row.
    static QStringList rows(const ReportGrid& g) {
        QStringList out;
        for (int r = 0; r < g.rowCount(); ++r)
            if (g.kind(r) == RowKind::Detail) {
                const QStringList c = g.cells(r);
                // Column 3 is left out of the joined text. Column 2 holds the start time (13.0
                // shows as 13:00) and column 4 the duration (3.5 shows as 03:30).
                out << QStringList{c[0], c[1], c[2], c[4], c[5], c[6], c[7]}.join(" | ");
            }
        return out;
    }
    static QStringList totals(const ReportGrid& g) {
        QStringList out;
        // A total row has its label in column 0 and its figure in column 7, the column that holds
        // the comment in a detail row.
        for (int r = 0; r < g.rowCount(); ++r)
            if (g.kind(r) == RowKind::Total) out << g.text(r, 0) + " = " + g.text(r, 7);
        return out;
    }

    // Ids given by the database during SetUp; they stay 0 when the setup was skipped.
    qint32 sick = 0, accumulated = 0, claimed = 0, hiddenBank = 0;
};

TEST_P(RecordsListTest, TheCategoryListTakesTheChosenLiveRecordsPendingRequestsIncluded) {
    // Both ends belong to the period: the record on the last day is expected in the list, while
    // those at first - 1 and last + 1 are not.
    const qint32 first = day2026(5, 1), last = day2026(5, 31);
    // The afternoon record is written before the morning one, so the expected order, 08:00 and
    // then 13:00, has to come from sorting by start time within the day.
    record(martin, first, {{"TotalDuration", 3.5}, {"StartTime", 13.0}, {"Justified", 1}});
    // The blanks around the comment are expected to be gone in the grid.
    record(martin, first, {{"TotalDuration", 2.0}, {"StartTime", 8.0}, {"Comment", "  dentist  "}});
    record(martin, day2026(5, 7), {{"TotalDuration", 2.5}, {"Submitted", 1}, {"SubmittedDateTime", first}});  // pending
    record(martin, last, {{"CategoryID", sick}, {"TotalDuration", 1.0}});
    record(martin, day2026(5, 8), {{"CancelledDate", day2026(5, 9)}});                                       // removed
    record(martin, day2026(5, 9), {{"CancelledDate", day2026(5, 9)}, {"DeniedDateTime", day2026(5, 9) + 0.5}});  // denied
    record(martin, day2026(5, 10), {{"CategoryID", accumulated}, {"TotalDuration", 4.0}});                   // time bank
    record(martin, first - 1);
    record(martin, last + 1);
    struct Case {
        int english;
        QStringList chosen;
        QStringList rows;
        QString total;
    };
    // In English the total is 2 + 3.5 + 2.5 + 1 = 9 hours, at 8 a day 1 day and 1 hour, so the
    // pending request counts too. In French just the sick hour is chosen.
    const Case cases[] = {
        {-1,
         {"Vacation", "Sick"},
         {"01-May-2026 | Vacation | 08:00 | 02:00 | NO | NO | dentist",
          "01-May-2026 | Vacation | 13:00 | 03:30 | YES | NO | ", "07-May-2026 | Vacation | 00:00 | 02:30 | NO | YES | ",
          "31-May-2026 | Sick | 00:00 | 01:00 | NO | NO | "},
         "TOTAL DURATION OF THE ATTENDANCE RECORDS: = 1 days 01:00"},
        {0,
         {"Maladie"},
         {"31-May-2026 | Maladie | 00:00 | 01:00 | NON | NON | "},
         "DURÉE TOTALE DES ENREGISTREMENTS: = 0 jours 01:00"},
    };
    giCanViewComments = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        // The language is set before the report runs because the picker's entries carry the names
        // of that language.
        gblnEnglish = qint16(c.english);
        answerCategories(c.chosen);
        answerPeriod(first, last);
        const auto w = report("REGULAR CATEGORY LIST EMPLOYEE", martin);
        ASSERT_FALSE(w->unloaded());
        EXPECT_EQ(rows(w->grid()), c.rows);
        EXPECT_EQ(totals(w->grid()), QStringList{c.total});
    }
    // The time-bank category chosen by id is still left out, and the ids are
    // bound, never written into the statement.
    QVariantList params;
    gsSelectedCategories = QString("(%1, %2)").arg(accumulated).arg(vacation);
    pickers::WriteCategoryAnswer({{"Time accumulated", accumulated, false}, {"Vacation", vacation, false}});
    // conditions() returns the SQL text and adds the values to bind to params, here the ids in the
    // order they were chosen.
    const QString sql = RecordsByCategoryList().records.conditions(params);
    EXPECT_EQ(params, (QVariantList{accumulated, vacation}));
    // The word boundaries keep an id such as 1 from being found inside a longer number.
    for (const qint32 id : {accumulated, vacation})
        EXPECT_FALSE(sql.contains(QRegularExpression(QString("\\b%1\\b").arg(id)))) << sql.toStdString();
    EXPECT_TRUE(sql.endsWith("IN (?, ?)"));
    // This condition drops the time-bank records although the id of their category is among the
    // bound values.
    EXPECT_TRUE(sql.contains("TimeBankRelated = 0"));
}

TEST_P(RecordsListTest, CommentsFollowTheUsersRightAndTheFlagsTheEmployeesAndTheChoice) {
    // The window shows the comment as typed, so the markup must come back unchanged in the grid.
    record(martin, day2026(6, 1), {{"Comment", "<b>late</b> & sorry"}});
    for (const int right : {1, 0}) {
        SCOPED_TRACE(right);
        giCanViewComments = qint16(right);
        // The user needs this right for the restricted category to be offered in the picker.
        giAccessToRestrictedCategory = 1;
        answerCategories({"Vacation", "Secret <&\" ***"});  // the hidden one has no record in June
        answerPeriod(day2026(6, 1), day2026(6, 30));
        const auto w = report("REGULAR CATEGORY LIST ORGANIZATION", zeta);
        ASSERT_FALSE(w->unloaded());
        const ReportGrid& g = w->grid();
        // Headings come before the records; step past them to the first detail row.
        int row = 0;
        while (row < g.rowCount() && g.kind(row) != RowKind::Detail) ++row;
        ASSERT_LT(row, g.rowCount());
        // Without the right the cell holds two blanks and not an empty string.
        EXPECT_EQ(g.text(row, 7), right ? "<b>late</b> & sorry" : "  ");
        EXPECT_EQ(g.cells(row).mid(12), (QStringList{"7", "0", "1", "1"}));  // Martin may read comments and hidden ones
        EXPECT_TRUE(w->mblnCommentColumn);
        EXPECT_EQ(w->miCommentColumn, 7);
        EXPECT_TRUE(w->mblnSomeCannotViewComments);  // the others may not
        // The flag follows the categories chosen: it is set although no June record belongs to the
        // hidden one, and the e-mail button is off with it.
        EXPECT_TRUE(w->mblnHiddenCatgFound);
        EXPECT_FALSE(w->cmdEMail->isEnabled());
    }
}

// The category list printed when some of its employees may not read
// comments: Yes to the question prints the comment column empty, No
// prints the comments.
TEST_P(RecordsListTest, PrintingAsksWhetherToLeaveCommentsOutAndThenPrintsTheColumnEmpty) {
    record(martin, day2026(6, 1), {{"Comment", "dentist"}});
    giCanViewComments = 1;
    // Button 1 is Yes and button 2 is No.
    for (const int button : {1, 2}) {
        SCOPED_TRACE(button);
        answerCategories({"Vacation"});
        answerPeriod(day2026(6, 1), day2026(6, 30));
        const auto w = report("REGULAR CATEGORY LIST ORGANIZATION", zeta);
        ASSERT_FALSE(w->unloaded());
        // The question depends on this flag; without it the button queued below would have nothing
        // to answer.
        ASSERT_TRUE(w->mblnSomeCannotViewComments);
        // Each round prints to its own file, so the second cannot read back the page of the first.
        const QString file = path(QStringLiteral("comments%1.pdf").arg(button));
        // Cleared so that the check after the click counts just the messages that the click itself
        // brought up.
        prompter.messages.clear();
        prompter.answerButton(button).answerPrintToPdf(file);
        w->cmdPrint_Click();
        ASSERT_FALSE(prompter.messages.empty());
        const auto pages = PdfWords(file);
        ASSERT_FALSE(pages.empty());
        EXPECT_NE(Find(pages[0], "Vacation"), nullptr);
        // The comment may appear on the page after No and must be missing after Yes; the category
        // is there both times.
        EXPECT_EQ(Find(pages[0], "dentist") != nullptr, button == 2);
    }
}

TEST_P(RecordsListTest, SectionTotalsCountWholeDaysOfTheEmployeesDailyHours) {
    struct Case {
        int english;
        float dailyHours;
        std::vector<float> records;
        const char* total;
    };
    // A third has no exact float value, yet three of them must show as 01:00 and not as 00:59.
    const float third = 1.0f / 3.0f;
    // Daily hours of 0 give hours and minutes without days. A negative sum is shown in brackets
    // with the sign before them: -9.5 hours at 8 a day is 1 day and 1.5 hours, "-(1 days 01:30)".
    // A sum that cancels out to zero carries no sign.
    const Case cases[] = {
        {-1, 8, {3.5f, 4.5f}, "1 days 00:00"},
        {-1, 8, {5.5f}, "0 days 05:30"},
        {-1, 0, {5.5f}, "05:30"},
        {0, 8, {5.5f}, "0 jours 05:30"},
        {-1, 8, {-3.5f, -6.0f}, "-(1 days 01:30)"},
        {-1, 8, {4.0f, -4.0f}, "0 days 00:00"},
        {-1, 0, {4.0f, -4.0f}, "00:00"},
        {-1, 0, {third, third, third}, "01:00"},
    };
    gsngHoursWorkedDaily = 7.5f;
    // Each case twice over, the table once more: a figure met again gives
    // the same text and leaves the same hours, minutes and days behind.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.total) + " round " + std::to_string(round));
            gblnEnglish = qint16(c.english);
            float sum = 0;
            for (float r : c.records) sum += r;
            // What the conversion itself leaves in the registers.
            gsngHours = gsngMinutes = 0;
            // ConvertTime takes its input from globals: whether to show days, the daily hours and
            // the figure as text. It leaves its result in gsTimeText, gsngHours, gsngMinutes and
            // giDays.
            gblnShowDays = c.dailyHours == 0 ? 0 : -1;
            gsngHoursWorkedDaily = c.dailyHours;
            // Nine significant digits are enough to bring a float back unchanged from its text.
            gsTimeText = QString::number(double(sum), 'g', 9);
            // 99 marks the register as untouched. The same mark is set before SectionTotalText
            // below, so a case in which the conversion leaves giDays alone must leave it alone
            // there too.
            giDays = 99;
            ConvertTime();
            const float hours = gsngHours, minutes = gsngMinutes;
            const qint16 days = giDays;
            EXPECT_EQ(gsTimeText, c.total);
            // The second pass asks for a figure that was just converted; the text and the
            // registers must come out as they did the first time.
            for (int again = 0; again < 2; ++again) {
                // Values the conversion does not leave for these cases, so registers that were not
                // written would show up as a difference.
                gsngHours = gsngMinutes = -1;
                giDays = 99;
                EXPECT_EQ(SectionTotalText(sum, c.dailyHours), c.total);
                EXPECT_EQ(gsngHours, hours);
                EXPECT_EQ(gsngMinutes, minutes);
                EXPECT_EQ(giDays, days);
            }
        }
    gblnEnglish = -1;
    // Differs from Martin's 8 hours on purpose of the check at the end: the report must divide by
    // his hours and still leave the global at 7.5.
    gsngHoursWorkedDaily = 7.5f;
    record(martin, day2026(7, 1), {{"CategoryID", claimed}, {"TotalDuration", -3.5}});
    record(martin, day2026(7, 2), {{"CategoryID", claimed}, {"TotalDuration", -6.0}});
    record(martin, day2026(7, 3), {{"CategoryID", accumulated}, {"TotalDuration", 1.25}});
    answerPeriod(day2026(7, 1), day2026(7, 31));
    const auto w = report("TIME BANK RECORDS EMPLOYEE", martin);
    // A detail row shows the duration without its sign, -3.5 as 03:30; the sign comes back in the
    // total.
    EXPECT_EQ(rows(w->grid()), (QStringList{"01-Jul-2026 | Time claimed | 00:00 | 03:30 | NO | NO | ",
                                            "02-Jul-2026 | Time claimed | 00:00 | 06:00 | NO | NO | ",
                                            "03-Jul-2026 | Time accumulated | 00:00 | 01:15 | NO | NO | "}));
    // -3.5 - 6 + 1.25 = -8.25 hours, at 8 a day 1 day and 15 minutes. Divided by the global 7.5 it
    // would read 1 day and 45 minutes.
    EXPECT_EQ(totals(w->grid()),
              QStringList{"TOTAL TIME BANKED/USED DURING THE SPECIFIED PERIOD: = -(1 days 00:15)"});
    EXPECT_FLOAT_EQ(gsngHoursWorkedDaily, 7.5f);
    // The total stands in the last row but one.
    EXPECT_EQ(w->grid().height(w->grid().rowCount() - 2), ReportGrid::kTotalHeight);
}

TEST_P(RecordsListTest, TheTimeBankListShowsHiddenBankRecordsOnlyByRightAndThenMailsNothing) {
    record(martin, day2026(8, 3), {{"CategoryID", hiddenBank}, {"TotalDuration", 2.0}});
    // A pending request stays in the time-bank list, marked YES, while the cancelled record after
    // it must not appear.
    record(martin, day2026(8, 4), {{"CategoryID", accumulated}, {"TotalDuration", 1.0}, {"Submitted", 1}});
    record(martin, day2026(8, 5), {{"CategoryID", accumulated}, {"CancelledDate", day2026(8, 6)}});
    record(martin, day2026(8, 6));  // not a time-bank category
    for (const int right : {0, 1}) {
        SCOPED_TRACE(right);
        giAccessToRestrictedCategory = qint16(right);
        answerPeriod(day2026(8, 1), day2026(8, 31));
        const auto w = report("TIME BANK RECORDS EMPLOYEE", martin);
        QStringList expected{"04-Aug-2026 | Time accumulated | 00:00 | 01:00 | NO | YES | "};
        // The hidden record is dated a day earlier, so it comes first when the right lets it in.
        if (right) expected.prepend("03-Aug-2026 | Time secret | 00:00 | 02:00 | NO | NO | ");
        EXPECT_EQ(rows(w->grid()), expected);
        // Here the flag follows the records, as this list asks for no categories; once a hidden
        // one is shown, the e-mail button is off.
        EXPECT_EQ(w->mblnHiddenCatgFound, right == 1);
        EXPECT_EQ(w->cmdEMail->isEnabled(), right == 0);
        EXPECT_EQ(w->txtReportTitle->text(), "List of records under the four «time bank categories»");
    }
}

TEST_P(RecordsListTest, ThePickersComeInOrderAndTheScopesListTheirEmployees) {
    struct Case {
        const char* command;
        qint32 member;
        bool answerCategories;
        QStringList forms;
        // The number of employees expected in the report, or -1 when the category picker gets no
        // answer: the period is then not asked for and the window is unloaded.
        int sections;
    };
    const Case cases[] = {
        {"REGULAR CATEGORY LIST DEPARTMENT", sales, false, {"frmSelectReportCriteria"}, -1},
        {"REGULAR CATEGORY LIST GLOBAL", 0, false, {"frmSelectReportCriteria"}, -1},
        {"REGULAR CATEGORY LIST EMPLOYEE", emond, true, {"frmSelectReportCriteria", "frmSelectPeriod"}, 1},
        {"REGULAR CATEGORY LIST ORGANIZATION", zeta, true, {"frmSelectReportCriteria", "frmSelectPeriod"}, 7},
        {"TIME BANK RECORDS GROUP", teamB, false, {"frmSelectPeriod"}, 5},
        {"TIME BANK RECORDS EMPLOYEE", young, false, {"frmSelectPeriod"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        prompter.modalForms.clear();
        prompter.messages.clear();
        // Answers are queued just for the dialogs that the case expects to be answered.
        if (c.answerCategories) answerCategories({"Vacation"});
        if (c.sections >= 0) answerYear();
        const auto w = report(c.command, c.member);
        // Compares the order as well as the names: the categories are asked for before the period.
        EXPECT_EQ(QStringList(prompter.modalForms.begin(), prompter.modalForms.end()), c.forms);
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(w->unloaded(), c.sections < 0);
        if (c.sections >= 0) {
            // This test writes no records, so the count shows that employees without any still get
            // their section.
            EXPECT_EQ(w->mlEmployeesInReport, c.sections);
        }
    }
    // The organisation lists the employees without a department first.
    answerCategories({"Vacation"});
    answerYear();
    const auto org = report("REGULAR CATEGORY LIST ORGANIZATION", zeta);
    EXPECT_EQ(sections(org->grid()).first(), "Martin, Anne <anne@example.org>");
}

TEST_P(RecordsListTest, ALostConnectionInADepartmentReportListsEachEmployeeOnce) {
    // One time-bank record and one regular record, so each of the two commands finds exactly one
    // section with a total.
    record(doe1, day2026(9, 1), {{"CategoryID", accumulated}, {"TotalDuration", 2.0}});
    record(doe1, day2026(9, 1));
    for (const char* command : {"REGULAR CATEGORY LIST DEPARTMENT", "TIME BANK RECORDS DEPARTMENT"}) {
        SCOPED_TRACE(command);
        const bool categories = QString(command).startsWith("REGULAR");
        if (categories) answerCategories({"Vacation"});
        answerYear();
        // An undisturbed run gives the reference for the run that loses its connection.
        const auto plain = report(command, sales);
        int closings = 0;
        setEmployeeRowHook([&](int row) {
            // The counter goes up each time row 3 is reached, but the workspace is closed just the
            // first time, so that the repeated reading can finish.
            if (row == 3 && closings++ == 0) dao::DBEngine::Workspaces(0).Close();
        });
        // The first run used up its answers; the second needs its own.
        if (categories) answerCategories({"Vacation"});
        answerYear();
        const auto again = report(command, sales);
        // The hook refers to the local counter, so it must be removed before the counter goes out
        // of scope.
        setEmployeeRowHook({});
        // Row 3 was reached twice: once before the connection was lost and once more when the list
        // was read again.
        EXPECT_EQ(closings, 2);
        EXPECT_EQ(sections(again->grid()), sections(plain->grid()));
        EXPECT_EQ(sections(again->grid()).size(), 6);
        // The counters must start afresh with the second reading; what the broken one had counted
        // would otherwise be added to the 6 employees and 4 addresses.
        EXPECT_EQ(again->mlEmployeesInReport, 6);
        EXPECT_EQ(again->mlEmployeesWithEMail, 4);
        EXPECT_EQ(totals(again->grid()), totals(plain->grid()));
        EXPECT_EQ(totals(again->grid()).size(), 1);
    }
}

TEST_P(RecordsListTest, BothWaysOfReadingTheRecordsBuildTheSameGridAndTotals) {
    for (qint32 who : {martin, eclair, doe1, able}) {
        record(who, day2026(4, 2), {{"TotalDuration", 3.0}});
        record(who, day2026(4, 2), {{"CategoryID", claimed}, {"TotalDuration", -1.5}, {"StartTime", 9.0}});
        // Written last but dated a day earlier, so both ways of reading must sort it to the front
        // of its section.
        record(who, day2026(4, 1), {{"CategoryID", accumulated}, {"TotalDuration", 2.25}});
    }
    for (const ListFamily* family : {&RecordsByCategoryList(), &TimeBankRecordsList()}) {
        SCOPED_TRACE(family->commandPrefix.toStdString());
        if (family->asksCategories) answerCategories({"Vacation"});
        // The same report is built twice, with a statement for each employee and with one reading
        // for the whole scope, and the grids are compared line by line as text.
        const QStringList perEmployee = globalReport(*family, RecordReading::PerEmployee);
        if (family->asksCategories) answerCategories({"Vacation"});
        EXPECT_EQ(globalReport(*family, RecordReading::WholeScope), perEmployee);
        // Four employees have records, and each of them gets one total in either list.
        EXPECT_EQ(perEmployee.filter(QRegularExpression("^total ")).size(), 4);
    }
}

TEST_P(RecordsListTest, AListRebuiltBetweenTheTwoReadsKeepsEveryRecordUnderItsEmployee) {
    for (qint32 who : {martin, eclair, emond, zorro, doe1, doe2, young, able})
        for (int d : {1, 2}) {
            // Two records an employee for every list: April for the submitted requests and also
            // the category list, May for the cancelled records, June for the time bank. With eight
            // employees each list shows 8 * 2 = 16 detail rows.
            record(who, day2026(4, d), {{"SubmittedDateTime", day2026(3, 30)}, {"RequestStatus", 1}});
            record(who, day2026(5, d), {{"CancelledDate", day2026(5, 3)}});
            record(who, day2026(6, d), {{"CategoryID", accumulated}, {"TotalDuration", 2.25}});
        }
    // Another workstation renames an employee to the head of his group and
    // rebuilds the list, after the report has read it: its record reading
    // no longer follows the list's order.
    const auto renameZorro = [this](const QString& name) {
        // The new name alone would not move him; the list must be rebuilt for the order to change.
        db.Execute("UPDATE Employees SET FamilyName = ? WHERE RecordID = ?", {name, zorro});
        employeeslist::ReloadEmployeesList(db, year);
    };
    for (const ListFamily* family :
         {&SubmittedRequestsList(), &CancelledRecordsList(), &RecordsByCategoryList(), &TimeBankRecordsList()}) {
        SCOPED_TRACE(family->commandPrefix.toStdString());
        if (family->asksCategories) answerCategories({"Vacation"});
        const QStringList plain = globalReport(*family, RecordReading::WholeScope);
        EXPECT_EQ(plain.filter(QRegularExpression("^detail ")).size(), 16);
        // The rename takes place while the report is going through its employee rows, at row 7.
        setEmployeeRowHook([&](int row) {
            if (row == 7) renameZorro("Aaron");
        });
        if (family->asksCategories) answerCategories({"Vacation"});
        // The report must keep the order and the names it had read, with every record still under
        // its own employee.
        EXPECT_EQ(globalReport(*family, RecordReading::WholeScope), plain);
        // The hook goes first, and then the name is put back, so the next list starts its plain
        // run from the same employees.
        setEmployeeRowHook({});
        renameZorro("Zorro");
    }
}

TEST_P(RecordsListTest, ReadingInChunksBuildsTheOneStatementGridAndASaveBetweenTwoChunksSucceeds) {
    // Sections of no, one and three records, so that chunk edges fall
    // before, between and after records.
    for (qint32 who : {martin, emond, zorro, doe2, able}) record(who, day2026(4, 2), {{"TotalDuration", 3.0}});
    for (qint32 who : {eclair, doe2, young})
        for (int d : {3, 4}) record(who, day2026(4, d), {{"CategoryID", claimed}, {"TotalDuration", -1.5}});
    // With the two claimed records above, doe2 has three time-bank records, and this one, dated
    // first, must head them.
    record(doe2, day2026(4, 1), {{"CategoryID", accumulated}, {"TotalDuration", 2.25}});
    for (const ListFamily* family : {&RecordsByCategoryList(), &TimeBankRecordsList()}) {
        SCOPED_TRACE(family->commandPrefix.toStdString());
        if (family->asksCategories) answerCategories({"Vacation"});
        // The reference grid, built before a chunk size is set.
        const QStringList oneStatement = globalReport(*family, RecordReading::WholeScope);
        // Sizes from one employee a statement up to seven put the chunk edges at different places
        // in the same list.
        for (int perRead : {1, 2, 3, 7}) {
            SCOPED_TRACE(perRead);
            setEmployeesPerRead(perRead);
            if (family->asksCategories) answerCategories({"Vacation"});
            EXPECT_EQ(globalReport(*family, RecordReading::WholeScope), oneStatement);
            // Zero takes the chunk size away again before the next family builds its reference.
            setEmployeesPerRead(0);
        }
    }

    // A year report at this workstation; another one saves between two
    // chunks, and its save is kept.
    setEmployeesPerRead(3);
    QList<int> readsDone;
    // Saves a comment on this employee's record between the reads and notes in readsDone after
    // which read it did so; the list must stay alive until the report is done.
    saveBetweenReads(able, readsDone);
    answerCategories({"Vacation"});
    globalReport(RecordsByCategoryList(), RecordReading::WholeScope);
    // A save was made after the first and after the second read, and the comment still holds the
    // text of the later one.
    EXPECT_EQ(readsDone, (QList<int>{1, 2}));
    EXPECT_EQ(commentOf(able), "saved 2");
}

TEST_P(RecordsListTest, TheTextExportLeavesTheTotalsOut) {
    record(martin, day2026(10, 1), {{"Comment", "ok"}});
    answerCategories({"Vacation"});
    answerPeriod(day2026(10, 1), day2026(10, 31));
    const auto w = report("REGULAR CATEGORY LIST EMPLOYEE", martin);
    const QString text = QString::fromUtf8(reportTextExport(w->grid(), {}, true, clock.today()));
    // Fields are separated by tabs. Martin has no department or group, so those two fields hold
    // three blanks each.
    EXPECT_TRUE(text.contains("Zeta\t   \t   \tMartin, Anne\t01-Oct-2026\tVacation\t00:00\t00:00\t07:30\tNO\tNO\t"))
        << text.toStdString();
    // The grid has a total row for this section; the export passes it over.
    EXPECT_FALSE(text.contains("TOTAL"));
}

// A comment or category name holding a TAB or a line break (typed before,
// or imported) stays whole in its own cell: the "Entered" column and the
// hidden print marks after it keep their values, in the window, the text
// file and a printout that leaves comments out.
TEST_P(RecordsListTest, ATabOrLineBreakInACommentOrCategoryMovesNoCell) {
    struct Case {
        const char* name;
        QString category, comment, shownCategory, shownComment;
    };
    // Each control character becomes one blank, so a carriage return with a line feed gives two.
    // The literal is split after \x1f because the b that follows would otherwise be read as
    // another hexadecimal digit.
    const Case cases[] = {
        {"TAB", "Sick\tLeave", "Seen\tby the doctor", "Sick Leave", "Seen by the doctor"},
        {"line break", "Sick\r\nLeave", "Seen\nby the doctor", "Sick  Leave", "Seen by the doctor"},
        {"other control characters", "Sick\x0bLeave", "Seen\x1f" "by\x7f" "the doctor", "Sick Leave",
         "Seen by the doctor"},
    };
    giCanViewComments = 1;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own day and, through n, its own PDF file.
        const qint32 date = day2026(6, 1) + n++;
        db.Execute("UPDATE Categories SET CategoryEnglishName = ? WHERE RecordID = ?", {c.category, sick});
        // Clears the record of the case before, so the first detail row is the one written here.
        db.Execute("DELETE FROM Attendance");
        record(martin, date, {{"CategoryID", sick}, {"Comment", c.comment}, {"EnteredDate", day2026(5, 20)}});
        // The picker is answered with the name as stored, control characters included; the blanks
        // appear in the report's cells.
        answerCategories({c.category});
        answerPeriod(date, date);
        const auto w = report("REGULAR CATEGORY LIST ORGANIZATION", zeta);
        ASSERT_FALSE(w->unloaded());
        const ReportGrid& g = w->grid();
        int row = 0;
        while (row < g.rowCount() && g.kind(row) != RowKind::Detail) ++row;
        ASSERT_LT(row, g.rowCount());
        const QStringList cells = g.cells(row);
        // A tab taken as a separator would add a cell and move the ones behind it; the count and
        // the fixed places checked below would both show that.
        ASSERT_EQ(cells.size(), ReportGrid::kColumns);
        EXPECT_EQ(cells[1], c.shownCategory);
        EXPECT_EQ(cells[7], c.shownComment);
        EXPECT_EQ(cells[8], "20-May-2026");  // Entered
        EXPECT_EQ(cells.mid(12), (QStringList{"7", "0", "1", "1"}));

        const QString text = QString::fromUtf8(reportTextExport(g, {}, true, clock.today()));
        // The whole exported line, so a field too many or a break within the comment would keep it
        // from being found.
        const QString line = "Zeta\t   \t   \tMartin, Anne\t" + cells[0] + "\t" + c.shownCategory +
                             "\t00:00\t00:00\t07:30\tNO\tNO\t" + c.shownComment + "\t20-May-2026\r\n";
        EXPECT_TRUE(text.contains(line)) << text.toStdString();

        // Some employees of Zeta may not read comments: Yes leaves them out.
        ASSERT_TRUE(w->mblnSomeCannotViewComments);
        const QString file = path(QStringLiteral("tab%1.pdf").arg(n));
        prompter.answerButton(1).answerPrintToPdf(file);
        w->cmdPrint_Click();
        const auto pages = PdfWords(file);
        ASSERT_FALSE(pages.empty());
        // The second word of the category and the entry date stand on either side of the comment
        // column, so finding both shows that just the comment was left out.
        EXPECT_NE(Find(pages[0], "Leave"), nullptr);
        EXPECT_NE(Find(pages[0], "20-May-2026"), nullptr);
        EXPECT_EQ(Find(pages[0], "doctor"), nullptr);
        EXPECT_EQ(Find(pages[0], "Seen"), nullptr);
    }
}

// Adds report mailing to the fixture above, whose categories and answers it goes on using; sent
// mails are read back from sink.
class RecordsListMailTest : public WithReportMailing<RecordsListTest> {
protected:
    // Martin's list of one regular category for November 2026, mailed to
    // him: the page attached, empty when no page arrived.
    QByteArray mailedNovemberPage(const QString& category) {
        gsUserName = "BOSS";
        gsReportFileName = "Attendance records - Regular categories.html";
        answerCategories({category});
        answerPeriod(day2026(11, 1), day2026(11, 30));
        const auto w = report("REGULAR CATEGORY LIST EMPLOYEE", martin);
        // The button must be on here: the report covers one employee and no hidden category.
        EXPECT_TRUE(w->cmdEMail->isEnabled());
        mailReport(*w);
        const QList<ReceivedMail> mails = sink->received();
        EXPECT_EQ(mails.size(), 1);
        // Google Test's ASSERT macros cannot be used in a function that returns a value, so a
        // wrong count gives an empty page, which the callers then assert against.
        if (mails.size() != 1) return {};
        EXPECT_EQ(mails[0].attachments.size(), 1);
        return mails[0].attachments.size() == 1 ? mails[0].attachments[0].data : QByteArray();
    }
};

TEST_P(RecordsListMailTest, TheMailedPageDropsTheCommentColumnAndEscapesWhatItShows) {
    if (SetUpStopped()) return;
    giCanViewComments = 1;
    db.Execute("UPDATE Categories SET CategoryEnglishName = ? WHERE RecordID = ?", {"Sick <b> & co", sick});
    // The comment has markup too, but it is expected to be missing altogether and not merely
    // escaped.
    record(martin, day2026(11, 2), {{"CategoryID", sick}, {"Comment", "<b>secret</b> & note"}});
    const QByteArray page = mailedNovemberPage("Sick <b> & co");
    ASSERT_FALSE(page.isEmpty());
    // The category name is expected as HTML text, so its angle brackets and ampersand arrive as
    // entities.
    EXPECT_TRUE(page.contains("Sick &lt;b&gt; &amp; co")) << page.toStdString();
    EXPECT_FALSE(page.contains("secret"));
    // The heading of the column has to go along with its cells.
    EXPECT_FALSE(page.contains("Comment"));
}

// The page mailed to the employee leaves the comment out, all of it, and
// keeps the date it was entered under "Entered".
TEST_P(RecordsListMailTest, AMailedPageLeavesOutACommentHoldingATab) {
    if (SetUpStopped()) return;
    giCanViewComments = 1;
    record(martin, day2026(11, 2), {{"Comment", "Seen\tby the doctor"}, {"EnteredDate", day2026(11, 3)}});
    const QByteArray page = mailedNovemberPage("Vacation");
    // Must come first: the checks that something is absent would pass on an empty page.
    ASSERT_FALSE(page.isEmpty());
    EXPECT_FALSE(page.contains("Seen")) << page.toStdString();
    EXPECT_FALSE(page.contains("doctor"));
    // The entry date follows the comment in the grid, so it would be lost if the tab had moved the
    // cells.
    EXPECT_TRUE(page.contains("03-Nov-2026"));
}

// Each parameterised fixture needs its own line here; its tests do not run without an
// instantiation.
TALLYRA_ON_BOTH_ENGINES(RecordsListTest);
TALLYRA_ON_BOTH_ENGINES(RecordsListMailTest);

}  // namespace

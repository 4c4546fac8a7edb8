// The list report frame with the submitted requests and cancelled records
// lists: the cancel paths, the scope table over two organisations, the
// section layout, each family's records, reconnects, the scope check and
// the window's readers, on both engines.
#include "ListReportFixture.h"

#include "reports/ListFamilies.h"
#include "reports/ReportCommands.h"

#include <QRegularExpression>

namespace {

// run() is called directly here, so the state between a cancelled command and the window's first
// activation can be checked. A cancel is not an error: run() still returns true, and the window's
// flags tell what happened. Closing is left to Form_Activate, which has to unload the window
// without a message.
TEST_P(ListReportTest, ALeftPickerCancelsWithTheGridAndHeaderUntouchedAndTheWindowClosesSilently) {
    struct Case {
        const char* command;
        qint32 member;            // preset; 0: the picker asks
        bool answerScope;         // the scope picker answers (else Cancel)
        QStringList forms;        // the pickers shown, in order
    };
    // A member of 0 brings up the scope picker, except for GLOBAL, which has no member to ask for
    // and goes straight to the period. A preset member skips the scope picker too. The DEPARTMENT
    // case answers the first picker, so its cancel falls on the second.
    const Case cases[] = {
        {"CANCELLED RECORDS LIST ORGANIZATION", 0, false, {"frmSelectReportCriteria"}},
        {"SUBMITTED LIST DEPARTMENT", 0, true, {"frmSelectReportCriteria", "frmSelectPeriod"}},
        {"SUBMITTED LIST GROUP", -1, false, {"frmSelectPeriod"}},
        {"CANCELLED RECORDS LIST EMPLOYEE", -1, false, {"frmSelectPeriod"}},
        {"CANCELLED RECORDS LIST GLOBAL", 0, false, {"frmSelectPeriod"}},
        {"SUBMITTED LIST GLOBAL", 0, false, {"frmSelectPeriod"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const QString command = c.command;
        qint32 member = c.member;
        // The table's -1 stands for a fixture member that fits the command: teamB when it ends in
        // GROUP, martin for the EMPLOYEE case. It has to be replaced before window() receives it.
        if (member == -1) member = command.endsWith("GROUP") ? teamB : martin;
        if (c.answerScope) answerCriteria("Sales");
        prompter.modalForms.clear();
        prompter.messages.clear();
        gsngHoursWorkedDaily = 6.5f;
        auto w = window(command, member);
        ASSERT_TRUE(reportMethods().run(command, *w));
        EXPECT_EQ(QStringList(prompter.modalForms.begin(), prompter.modalForms.end()), c.forms);
        EXPECT_TRUE(w->mblnBuildingReport);
        EXPECT_TRUE(w->mblnReportCancelled);
        EXPECT_FALSE(w->mblnReportCompleted);
        // One row is the header alone. A finished report has at least two, because it ends with a
        // last row even when it lists nobody.
        EXPECT_EQ(w->grid().rowCount(), 1);
        EXPECT_TRUE(w->txtReportTitle->text().isEmpty());
        EXPECT_TRUE(w->txtReportScope->text().isEmpty());
        EXPECT_EQ(w->mlEmployeesInReport, 0);
        EXPECT_FLOAT_EQ(gsngHoursWorkedDaily, 6.5f);
        w->Form_Activate();
        EXPECT_TRUE(w->unloaded());
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// Sections follow organization, department, group and then name, and an employee without a
// department or group comes before those who have one. So Anne leads Zeta, Ian, who has a
// department but no group, is next, and Team B follows. Inside the group case and accents do not
// count: Doe, eclair, Émond, Zorro. Plain character codes would put eclair and Émond after Zorro.
TEST_P(ListReportTest, TheScopeTableListsItsEmployeesInLocaleOrderWithItsLabelAndText) {
    // Each text is the employee's name with the address of the e-mail row in angle brackets. Bob's
    // address is empty and Guy's is only blanks, and neither counts as an address. The two Does
    // share a name, so the address alone tells their sections apart.
    const QString anne = "Martin, Anne <anne@example.org>", bob = "eclair, Bob <>", guy = "Émond, Guy <   >",
                  cid = "Zorro, Cid <cid@example.org>", dan1 = "Doe, Dan <dan1@example.org>",
                  dan2 = "Doe, Dan <dan2@example.org>", ian = "Young, Ian <ian@example.org>",
                  eve = "Able, Eve <eve@example.org>";
    struct Case {
        const char* command;
        int english;
        qint32 member;
        QStringList listed;
        const char* label;
        QString text;
        int withEMail;
    };
    // Organizations are sorted by their name in the report's language. In English Alpha precedes
    // Zeta, so Eve opens the global list; in French the same two are Oméga and Aile, so she closes
    // it. The e-mail counts leave out Bob and Guy: 8 listed employees give 6, Zeta's 7 give 5,
    // Sales' 6 give 4 and Team B's 5 give 3.
    const Case cases[] = {
        {"CANCELLED RECORDS LIST GLOBAL", -1, 0, {eve, anne, ian, dan1, dan2, bob, guy, cid}, "Report scope:",
         "All organizations, departments, groups and employees", 6},
        {"SUBMITTED LIST GLOBAL", 0, 0, {anne, ian, dan1, dan2, bob, guy, cid, eve}, "Portée du rapport:",
         "Toutes les organisations, tous les départements, groupes et employés", 6},
        {"CANCELLED RECORDS LIST ORGANIZATION", -1, zeta, {anne, ian, dan1, dan2, bob, guy, cid},
         "Organization (Division):", "Zeta", 5},
        {"CANCELLED RECORDS LIST ORGANIZATION", 0, zeta, {anne, ian, dan1, dan2, bob, guy, cid},
         "Organisation (division):", "Aile", 5},
        {"SUBMITTED LIST ORGANIZATION", 0, alpha, {eve}, "Organisation (Division):", "Oméga", 1},
        {"SUBMITTED LIST DEPARTMENT", -1, sales, {ian, dan1, dan2, bob, guy, cid}, "Department:", "Sales", 4},
        {"CANCELLED RECORDS LIST GROUP", 0, teamB, {dan1, dan2, bob, guy, cid}, "Groupe:", "Équipe B", 3},
        {"SUBMITTED LIST EMPLOYEE", -1, emond, {guy}, "Employee:", "Émond, Guy", 0},
        {"CANCELLED RECORDS LIST GROUP", -1, idle, {}, "Group:", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.english ? " en" : " fr"));
        // The flag uses -1 for true and 0 for false. It has to be set before the report is built,
        // because the section order, the label and the scope text all depend on it.
        gblnEnglish = qint16(c.english);
        answerYear();
        prompter.messages.clear();
        const auto w = report(c.command, c.member);
        // A scope without employees still counts as a report, so the idle group's window must stay
        // open too.
        ASSERT_FALSE(w->unloaded());
        EXPECT_EQ(sections(w->grid()), c.listed);
        EXPECT_EQ(w->lblReportScope->text(), c.label);
        EXPECT_EQ(w->txtReportScope->text(), c.text);
        EXPECT_EQ(w->mlEmployeesInReport, c.listed.size());
        EXPECT_EQ(w->mlEmployeesWithEMail, c.withEMail);
        // With nobody listed there is nothing to print, export or mail, so those three buttons go
        // off while Quit stays on.
        const bool any = !c.listed.isEmpty();
        if (!any) {
            EXPECT_EQ(dump(w->grid()), QStringList({"header 480 bold Date", "last 240 "}));
        }
        EXPECT_EQ(w->cmdPrint->isEnabled(), any);
        EXPECT_EQ(w->cmdExport->isEnabled(), any);
        EXPECT_EQ(w->cmdEMail->isEnabled(), any);
        EXPECT_TRUE(w->cmdQuit->isEnabled());
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// Four windows are built first and read afterwards, so each has to keep its own grid, flags and
// titles while the others are open. Only Young has a record; the other employees show what a
// section looks like without one.
TEST_P(ListReportTest, ASectionHoldsItsHeadingsTheHiddenEMailRowAndItsRecordsOrTheEmptySentence) {
    record(young, day2026(3, 2), {{"CancelledDate", day2026(3, 5)}, {"CancelledBy", " BOSS "}, {"EnteredBy", "ANNE"},
                              {"EnteredDate", day2026(3, 1)}, {"StartTime", 8.0}, {"EndTime", 15.5}});
    gsngHoursWorkedDaily = 7.25f;
    answerYear();
    const auto w = report("CANCELLED RECORDS LIST DEPARTMENT", ops);
    answerYear();
    const auto d = report("CANCELLED RECORDS LIST EMPLOYEE", martin);
    answerYear();
    const auto s = report("CANCELLED RECORDS LIST GROUP", teamB);
    answerPeriod(day2026(3, 1), day2026(3, 31));
    const auto y = report("CANCELLED RECORDS LIST EMPLOYEE", young);
    // A dump line gives the row's kind, its height, bold if set, and its first cell. The e-mail
    // row is present with height 0, so the address can be read from the grid without being
    // displayed. Martin has no department or group, so those headings are left out and the
    // sentence lands in row 5.
    EXPECT_EQ(dump(d->grid()), QStringList({"header 480 bold Date", "empty 240 ",
                                            "heading 250 bold ORGANIZATION (DIVISION):  Zeta",
                                            "heading 250 bold EMPLOYEE:  Martin, Anne",
                                            "email 0 bold anne@example.org",
                                            "none 240 No cancelled records found for this employee.", "last 240 "}));
    EXPECT_EQ(dump(y->grid()), QStringList({"header 480 bold Date", "empty 240 ",
                                            "heading 250 bold ORGANIZATION (DIVISION):  Zeta",
                                            "heading 250 bold DEPARTMENT:  Sales", "heading 250 bold EMPLOYEE:  Young, Ian",
                                            "email 0 bold ian@example.org", "detail 240 02-Mar-2026", "last 240 "}));
    // Young's department heading moves the record down to row 6. The blanks around BOSS are
    // trimmed, and the times 8.0 and 15.5 read 08:00 and 15:30.
    EXPECT_EQ(y->grid().cells(6), QStringList({"02-Mar-2026", "Vacation", "08:00", "15:30", "07:30", "ANNE",
                                               "01-Mar-2026", "BOSS", "05-Mar-2026", "", "", "", "0", "0", "0", "0"}));
    // A heading spans columns 0 to 6 and can be read from cell 6 as well as cell 0. The sentence
    // for no records spans one column more, 0 to 7, and leaves cell 8 empty.
    EXPECT_EQ(y->grid().span(2), 7);
    EXPECT_EQ(y->grid().text(2, 6), "ORGANIZATION (DIVISION):  Zeta");
    // A group heading without a department heading, and a section per employee.
    const ReportGrid& g = s->grid();
    EXPECT_EQ(g.text(2, 0), "ORGANIZATION (DIVISION):  Zeta");
    EXPECT_EQ(g.text(3, 0), "DEPARTMENT:  Sales");
    EXPECT_EQ(g.text(4, 0), "GROUP:  Team B");
    EXPECT_EQ(g.kind(7), RowKind::NoRecords);
    EXPECT_EQ(g.span(7), 8);
    EXPECT_EQ(g.text(7, 7), "No cancelled records found for this employee.");
    EXPECT_EQ(g.text(7, 8), "");
    // A Team B section takes 7 rows: blank, organization, department, group, employee, e-mail and
    // the sentence. The headings are repeated for each employee, so five sections with the header
    // and the last row make 1 + 35 + 1 = 37.
    EXPECT_EQ(g.rowCount(), 1 + 5 * 7 + 1);
    EXPECT_EQ(s->mlEmployeesWithEMail, 3);
    EXPECT_TRUE(s->mblnSomeCannotViewHidden);
    EXPECT_FALSE(s->mblnSomeCannotViewComments);  // this family keeps no comment right
    EXPECT_FALSE(w->mblnSomeCannotViewHidden);    // Able may see hidden categories
    EXPECT_FLOAT_EQ(gsngHoursWorkedDaily, 7.25f);
    EXPECT_EQ(d->txtReportTitle->text(), "Cancelled attendance records list");
    EXPECT_EQ(d->lblReportSubtitle->text(), "Period covered:");
    EXPECT_EQ(d->txtReportSubtitle->text(), "From Thu 01-Jan-2026 to Thu 31-Dec-2026");
    // Width 0 hides column 9, while column 8 still shows. The widths below are a character count
    // times the window's XWidth, rounded half to even.
    EXPECT_EQ(g.columnWidth(9), 0);
    EXPECT_GT(g.columnWidth(8), 0);
    EXPECT_EQ(g.columnWidth(0), ReportGrid::roundHalfEven(10 * s->XWidth()));
    EXPECT_EQ(g.columnWidth(1), ReportGrid::roundHalfEven(16 * s->XWidth()));
}

// The period is matched against the record's own date, with both ends included, whatever the day
// of cancelling. The record of 31 May is listed although it was cancelled in July; those of 30
// April and 1 June are not, although they were cancelled on 2 May.
TEST_P(ListReportTest, TheCancelledListTakesTheRecordsDayAndLeavesDenialsOutAndHiddenCategoriesByRight) {
    const qint32 first = day2026(5, 1), last = day2026(5, 31);
    // A denied record can carry a CancelledDate as well, so that date alone does not make it a
    // cancelled record; the denial has to be tested too.
    record(martin, day2026(5, 3), {{"CancelledDate", day2026(5, 4)}, {"DeniedDateTime", day2026(5, 4) + 0.5}});  // denied
    record(martin, first, {{"CancelledDate", day2026(5, 2)}, {"StartTime", 0.0}, {"EndTime", 0.0000001}});  // removed
    record(martin, day2026(5, 10), {{"CancelledDate", day2026(5, 9)}, {"Submitted", 1}, {"EndTime", 26.5}});  // withdrawn
    record(martin, last, {{"CancelledDate", day2026(7, 1)}, {"TotalDuration", -7.5}});  // cancelled after the period
    record(martin, first - 1, {{"CancelledDate", day2026(5, 2)}});                        // dated before
    record(martin, last + 1, {{"CancelledDate", day2026(5, 2)}});                         // dated after
    record(martin, day2026(5, 12));                                                       // live
    record(martin, day2026(5, 20), {{"CancelledDate", day2026(5, 21)}, {"CategoryID", secret}, {"TotalDuration", 10.25}});
    // Hours past midnight keep counting, so 26.5 reads 26:30. The duration is the stored one and
    // not end minus start: the second row runs for 26.5 hours and still shows 07:30. A negative
    // duration gets brackets behind its minus sign.
    const QStringList shown = {"01-May-2026 | Vacation | 00:00 | 00:00 | 07:30",
                               "10-May-2026 | Vacation | 00:00 | 26:30 | 07:30",
                               "31-May-2026 | Vacation | 00:00 | 00:00 | -(07:30)"};
    for (const int right : {0, 1}) {
        SCOPED_TRACE(right);
        giAccessToRestrictedCategory = qint16(right);
        answerPeriod(first, last);
        const auto w = report("CANCELLED RECORDS LIST EMPLOYEE", martin);
        QStringList expected = shown;
        // 20 May falls between 10 and 31 May, so the row belongs at index 2. Its 10.25 hours read
        // 10:15, and the grid keeps the special characters of the category name as they are.
        if (right) expected.insert(2, "20-May-2026 | Secret <&\" | 00:00 | 00:00 | 10:15");
        EXPECT_EQ(details(w->grid(), 0, 4), expected);
        // The flag follows what is shown, not what is stored. Without the right the hidden record
        // is left out, the flag stays off and the report can be mailed. With it, column 13 marks
        // that one row and mailing is turned off.
        EXPECT_EQ(w->mblnHiddenCatgFound, right == 1);
        EXPECT_EQ(details(w->grid(), 13, 13).count("1"), right);
        EXPECT_EQ(w->cmdEMail->isEnabled(), right == 0);
    }
}

// To be listed, a request needs a submission time, no cancel date and a category that is not
// hidden. The cancel date outweighs the status, so the denied request of 4 February is left out.
// The hidden one is missing even though the user has the right to see it, which is why mailing
// stays possible.
TEST_P(ListReportTest, TheSubmittedListShowsLiveRequestsWithTheirStateAndNeverAHiddenOne) {
    const qint32 submitted = day2026(2, 1);
    // The map is taken by value, so adding the submission time changes this call's copy alone.
    auto request = [&](qint32 date, std::map<QString, QVariant> more) {
        more["SubmittedDateTime"] = submitted;
        record(martin, date, more);
    };
    record(martin, day2026(2, 2));                                                             // direct record
    request(day2026(2, 3), {{"CancelledDate", day2026(2, 4)}});                                    // withdrawn
    request(day2026(2, 4), {{"RequestStatus", 3}, {"CancelledDate", day2026(2, 5)}, {"DeniedDateTime", day2026(2, 5) + 0.3}});
    request(day2026(2, 5), {{"CategoryID", secret}});                                          // hidden
    // The later start is stored first, so the two rows of 9 February come out right only if the
    // list sorts by start time within a day.
    request(day2026(2, 9), {{"RequestStatus", 0}, {"StartTime", 13.0}});
    request(day2026(2, 9), {{"RequestStatus", 1}, {"StartTime", 9.0}});
    request(day2026(2, 10), {{"RequestStatus", 2}, {"ApprovedDateTime", day2026(2, 7) + 0.75}, {"ApprovedBy", "BOSS"}});
    request(day2026(2, 11), {{"RequestStatus", 3}, {"DeniedDateTime", day2026(2, 8) + 0.25}, {"DeniedBy", "CHIEF"}});
    request(day2026(2, 12), {{"RequestStatus", 4}, {"ApprovedDateTime", day2026(2, 6) + 0.5}, {"ApprovedBy", "BOSS"}});
    request(day2026(2, 13), {{"RequestStatus", 7}, {"ApprovedDateTime", day2026(2, 6)}, {"ApprovedBy", "BOSS"}});
    giAccessToRestrictedCategory = 1;
    struct Case {
        int english;
        QStringList rows;
    };
    // The status decides where the last two cells come from: 2 and 4 take the approval's day and
    // name, 3 takes the denial's. Status 7 has no text, and its cells stay blank although an
    // approval is stored. The time of day is dropped, so 7 February plus 0.75 reads 07-Feb-2026.
    const Case cases[] = {
        {-1,
         {"09-Feb-2026 | 09:00 | 01-Feb-2026 | Responsible notified |  | ",
          "09-Feb-2026 | 13:00 | 01-Feb-2026 | To be approved |  | ",
          "10-Feb-2026 | 00:00 | 01-Feb-2026 | Approved | 07-Feb-2026 | BOSS",
          "11-Feb-2026 | 00:00 | 01-Feb-2026 | Denied | 08-Feb-2026 | CHIEF",
          "12-Feb-2026 | 00:00 | 01-Feb-2026 | Approved | 06-Feb-2026 | BOSS",
          "13-Feb-2026 | 00:00 | 01-Feb-2026 |  |  | "}},
        {0,
         {"09-Feb-2026 | 09:00 | 01-Feb-2026 | Responsable avisé(e) |  | ",
          "09-Feb-2026 | 13:00 | 01-Feb-2026 | À être approuvée |  | ",
          "10-Feb-2026 | 00:00 | 01-Feb-2026 | Approuvée | 07-Feb-2026 | BOSS",
          "11-Feb-2026 | 00:00 | 01-Feb-2026 | Refusée | 08-Feb-2026 | CHIEF",
          "12-Feb-2026 | 00:00 | 01-Feb-2026 | Approuvée | 06-Feb-2026 | BOSS",
          "13-Feb-2026 | 00:00 | 01-Feb-2026 |  |  | "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        gblnEnglish = qint16(c.english);
        answerPeriod(day2026(2, 1), day2026(2, 28));
        const auto w = report("SUBMITTED LIST EMPLOYEE", martin);
        QStringList rows;
        for (int r = 0; r < w->grid().rowCount(); ++r)
            if (w->grid().kind(r) == RowKind::Detail) {
                const QStringList cells = w->grid().cells(r);
                rows << QStringList{cells[0], cells[2], cells[5], cells[6], cells[7], cells[8]}.join(" | ");
                // Rows of both families have 16 cells, but this one leaves cells 9 to 15 empty
                // where the cancelled list puts zeros in the last four.
                EXPECT_EQ(cells.size(), 16);
                EXPECT_EQ(cells.mid(9).join(""), "");
            }
        EXPECT_EQ(rows, c.rows);
        EXPECT_FALSE(w->mblnHiddenCatgFound);
        EXPECT_TRUE(w->cmdEMail->isEnabled());
        EXPECT_EQ(w->grid().text(0, 6), c.english ? "Status" : "Statu");
        EXPECT_EQ(w->txtReportTitle->text(), c.english ? "List of attendance records submitted for approval"
                                                       : "Liste des demandes de congé soumises pour approbation");
    }
    gblnEnglish = -1;
    // March holds none of the requests, so the section falls back to this family's own sentence,
    // worded differently from the cancelled list's.
    answerPeriod(day2026(3, 1), day2026(3, 31));
    const auto none = report("SUBMITTED LIST EMPLOYEE", martin);
    EXPECT_EQ(none->grid().text(5, 0), "No attendance records found for this employee.");
    EXPECT_EQ(none->grid().span(5), 8);
}

TEST_P(ListReportTest, BothWaysOfReadingTheRecordsBuildTheSameGrid) {
    for (qint32 who : {martin, eclair, zorro, doe1, able}) {
        // The first two records feed the cancelled list and share a day, so the start time has to
        // order them in both readings. The third feeds the submitted list. One Doe has records and
        // his namesake has none, so a mix-up by name would show.
        record(who, day2026(4, 2), {{"CancelledDate", day2026(4, 3)}, {"SubmittedDateTime", day2026(4, 1)}});
        record(who, day2026(4, 2), {{"CancelledDate", day2026(4, 3)}, {"StartTime", 3.0}});
        record(who, day2026(4, 1), {{"SubmittedDateTime", day2026(4, 1)}, {"RequestStatus", 1}});
    }
    for (const ListFamily* family : {&SubmittedRequestsList(), &CancelledRecordsList()}) {
        SCOPED_TRACE(family->commandPrefix.toStdString());
        const QStringList perEmployee = globalReport(*family, RecordReading::PerEmployee);
        EXPECT_EQ(globalReport(*family, RecordReading::WholeScope), perEmployee);
        // Two grids without records would be equal as well, so this count gives the comparison its
        // weight: 5 detail rows for the submitted list and 10 for the cancelled one.
        EXPECT_GE(perEmployee.filter(QRegularExpression("^detail ")).size(), 5);
    }
}

TEST_P(ListReportTest, ALostConnectionListsEachEmployeeOnceAndAReadThatKeepsFailingStopsTheReport) {
    record(doe2, day2026(6, 1), {{"CancelledDate", day2026(6, 2)}});
    answerYear();
    const auto plain = report("CANCELLED RECORDS LIST GLOBAL");
    const QStringList expected = dump(plain->grid());
    ASSERT_EQ(sections(plain->grid()).size(), 8);

    // Closed before the first read.
    auto w = window("CANCELLED RECORDS LIST GLOBAL");
    // The window already exists, so closing the workspace here makes the reads that start in
    // Form_Activate meet a closed connection. The report has to reconnect by itself and give the
    // same grid.
    dao::DBEngine::Workspaces(0).Close();
    answerYear();
    w->Form_Activate();
    EXPECT_EQ(dump(w->grid()), expected);

    // Closed in the middle of the employee list: read again from its start.
    int closings = 0;
    setEmployeeRowHook([&](int row) {
        // The counter stands behind the row test, so it counts how often row 2 is passed, and the
        // connection is closed on the first pass only.
        if (row == 2 && closings++ == 0) dao::DBEngine::Workspaces(0).Close();
    });
    answerYear();
    const auto again = report("CANCELLED RECORDS LIST GLOBAL");
    EXPECT_EQ(closings, 2);  // the second reading passed row 2 too
    EXPECT_EQ(dump(again->grid()), expected);
    // The totals have to start over together with the list. Employees counted before the break and
    // again after it would give more than 8 and 6.
    EXPECT_EQ(again->mlEmployeesInReport, 8);
    EXPECT_EQ(again->mlEmployeesWithEMail, 6);

    // A record statement that fails: no section passes for empty.
    bool renamed = false;
    // The table goes away only when the employee list has been read as far as row 7, so the
    // failure falls on the records. The renamed flag keeps a repeated reading from renaming twice.
    // Categories is not renamed back, so this step has to stay the last one of the test.
    setEmployeeRowHook([&](int row) {
        if (row != 7 || renamed) return;
        renamed = true;
        structureOnMain("ALTER TABLE Categories RENAME TO CategoriesGone");
        dao::DBEngine::Workspaces(0).Close();
    });
    answerYear();
    prompter.messages.clear();
    const auto failed = report("CANCELLED RECORDS LIST GLOBAL");
    EXPECT_TRUE(failed->unloaded());
    // The failure ends the whole report with a single message and closes the window, instead of
    // leaving sections that look as if there were no records.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED:");
    EXPECT_TRUE(prompter.messages[0].text.contains("3078: ")) << prompter.messages[0].text.toStdString();
    EXPECT_FALSE(failed->cmdPrint->isEnabled());
    EXPECT_FALSE(failed->cmdExport->isEnabled());
    EXPECT_FALSE(failed->cmdEMail->isEnabled());
}

// A preset member skips the scope picker, so the report has to check the scope itself. The user
// belongs to Alpha: Zeta, its department Sales and its employee Martin are out of reach, and
// GLOBAL is refused because global reading is off.
TEST_P(ListReportTest, APresetScopeOutsideTheUsersReadReachIsRefusedBeforeAnythingIsRead) {
    giGlobalLevelRead = 0;
    giUserOrganization = qint16(alpha);
    struct Case {
        const char* command;
        qint32 member;
    };
    const Case cases[] = {{"CANCELLED RECORDS LIST ORGANIZATION", zeta},
                          {"SUBMITTED LIST DEPARTMENT", sales},
                          {"SUBMITTED LIST EMPLOYEE", martin},
                          {"CANCELLED RECORDS LIST GLOBAL", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        prompter.messages.clear();
        prompter.modalForms.clear();
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
        const auto w = report(c.command, c.member);
        EXPECT_TRUE(w->unloaded());
        EXPECT_TRUE(prompter.modalForms.empty());
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED!");
        EXPECT_EQ(w->grid().rowCount(), 1);
        // Not even the employee list was brought up to date.
        EXPECT_EQ(db.Scalar("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 1);
    }
    // With the same rights the user's own organization goes through, so the refusals above come
    // from the scope asked for.
    answerYear();
    const auto own = report("SUBMITTED LIST ORGANIZATION", alpha);
    EXPECT_FALSE(own->unloaded());
    EXPECT_EQ(sections(own->grid()), QStringList{"Able, Eve <eve@example.org>"});
}

TEST_P(ListReportTest, TheTextExportReadsBothFamiliesSections) {
    // One cancelled request serves both families: the cancelled list exports it, while the
    // submitted list leaves it out and shows Eve without records.
    record(able, day2026(8, 3), {{"CancelledDate", day2026(8, 4)}, {"SubmittedDateTime", day2026(8, 1)}, {"EnteredBy", "EVE"},
                             {"EnteredDate", day2026(8, 2)}});
    // An employee without records gets eight filler fields and a closing tab. A missing department
    // or group is written as three blanks, so the fields after it keep their places.
    const QString none = QStringList(8, " ---").join('\t') + '\t';
    for (const char* family : {"CANCELLED RECORDS LIST", "SUBMITTED LIST"}) {
        SCOPED_TRACE(family);
        answerPeriod(day2026(8, 1), day2026(8, 31));
        const auto w = report(QString(family) + " GLOBAL");
        const QStringList lines = QString::fromUtf8(reportTextExport(
            w->grid(), {w->lblReportTitle->text(), w->txtReportTitle->text(), w->lblReportScope->text(),
                        w->txtReportScope->text(), w->lblReportSubtitle->text(), w->txtReportSubtitle->text()},
            true, clock.today())).split("\r\n");
        // On a string list contains() compares whole lines, so one tab too many or too few fails
        // the check.
        EXPECT_TRUE(lines.contains("Zeta\t   \t   \tMartin, Anne\t" + none)) << lines.join("\n").toStdString();
        EXPECT_TRUE(lines.contains("Zeta\tSales\tTeam B\tDoe, Dan\t" + none));
        const bool cancelled = QString(family).startsWith("CANCELLED");
        EXPECT_TRUE(lines.contains(cancelled ? QString("Alpha\tOps\t   \tAble, Eve\t03-Aug-2026\tVacation\t00:00\t00:00\t"
                                                       "07:30\tEVE\t02-Aug-2026\t\t04-Aug-2026")
                                             : "Alpha\tOps\t   \tAble, Eve\t" + none));
    }
}

using ListReportMailTest = WithReportMailing<ListReportTest>;

TEST_P(ListReportMailTest, OneEmployeesPageArrivesWithItsCategoryNameEscaped) {
    if (SetUpStopped()) return;
    giAccessToRestrictedCategory = 1;
    // A hidden category in the report would turn mailing off, so the category is opened to
    // everybody first and only its awkward name is left to test.
    db.Execute("UPDATE Categories SET Restricted = 0 WHERE RecordID = ?", {secret});
    record(martin, day2026(9, 1), {{"CancelledDate", day2026(9, 2)}, {"CategoryID", secret}});
    gsUserName = "BOSS";
    gsReportFileName = "Cancelled records report.html";
    answerPeriod(day2026(9, 1), day2026(9, 30));
    const auto w = report("CANCELLED RECORDS LIST EMPLOYEE", martin);
    ASSERT_TRUE(w->cmdEMail->isEnabled());
    mailReport(*w);
    const QList<ReceivedMail> mails = sink->received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{"anne@example.org"});
    ASSERT_EQ(mails[0].attachments.size(), 1);
    const QByteArray page = mails[0].attachments[0].data;
    EXPECT_EQ(mails[0].attachments[0].fileName, "Cancelled records report.html");
    EXPECT_TRUE(page.contains("Secret &lt;&amp;&quot;")) << page.toStdString();
    // The first check would also pass on a page that held both forms of the name; this one rules
    // out the raw form.
    EXPECT_FALSE(page.contains("Secret <"));
}

// TEST_P bodies run only through an instantiation, so another parameterized fixture in this file
// needs its own line here.
TALLYRA_ON_BOTH_ENGINES(ListReportTest);
TALLYRA_ON_BOTH_ENGINES(ListReportMailTest);

}  // namespace

// The report window: the dispatch of the forty commands, the close of a
// cancelled or unknown report with every member reset, the button rules,
// the hidden-category warning, the preparation of the work lists and the
// scope check, on both engines.
#include "support/MainRows.h"

#include "core/EmployeesListCache.h"
#include "core/modCommon.h"
#include "reports/ReportGridView.h"
#include "reports/frmReports.h"

#include <QLabel>
#include <QPushButton>

using namespace modCommon;
using namespace reports;

namespace {

// What a report method of a section family leaves behind.
void buildSections(frmReports& w, int employees, bool hidden = false) {
    // The flag is up while rows are added and comes down at the end, together with
    // mblnReportCompleted. A method that returns with it still up is taken as stopped half-way,
    // and the window closes.
    w.mblnBuildingReport = true;
    w.grid().setHeader({{"Category", 19, CellAlign::LeftCentre}, {"Taken", 11, CellAlign::RightBottom}}, 100);
    for (int i = 0; i < employees; ++i) {
        // The second employee alone gets a department, so a report of two or more has sections of
        // unequal length.
        w.grid().addSection({"Acme", i == 1 ? "Sales" : "", "", QString("Doe, Jo%1").arg(i), "jo@example.org"}, 7,
                            true);
        w.grid().addDetailRow({"Vacation", "07:30"});
        // Both counters rise together because each section has an e-mail address. The button rules
        // read them, so they must agree with the sections added.
        ++w.mlEmployeesInReport;
        ++w.mlEmployeesWithEMail;
    }
    w.mblnHiddenCatgFound = hidden;
    w.mblnReportCompleted = true;
    w.mblnBuildingReport = false;
}

// The absenteeism-by-date family: records without sections.
void buildByDate(frmReports& w, int records) {
    // Unlike buildSections, this sets mlLastSectionRow itself and leaves the employee counters at
    // zero. With no records the row stays 0, which is how an empty report of this family looks.
    w.mblnBuildingReport = true;
    w.grid().setHeader({{"Date", 7, CellAlign::LeftCentre}}, 100);
    for (int i = 0; i < records; ++i) w.grid().addDetailRow({"Mon 04-Jan-2027"});
    if (records > 0) w.mlLastSectionRow = w.grid().rowCount() - 1;
    w.mblnReportCompleted = true;
    w.mblnBuildingReport = false;
}

class ReportWindowTest : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        // The cases register their own methods; the real ones come back at the end.
        realMethods_ = reportMethods();
        // The copy above is taken before this return because TearDown runs for a skipped test too
        // and would otherwise put back an empty registry.
        if (IsSkipped()) return;
        reportMethods().clear();
        gblnEnglish = -1;
        // The reload flag starts at 0, so preparing the work lists does not rebuild them unless a
        // test raises the flag.
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2026"}, {"ReloadEmployeesList", 0}}));
        giFiscalYear = year;
        giCanGenerateReports = 1;
        giGlobalLevelRead = 1;
    }
    void TearDown() override {
        // The registry is shared by the whole process, and the methods registered by a test
        // capture its local variables by reference. They must be gone before another test opens a
        // window.
        reportMethods() = realMethods_;
        // The hook may hold a reference to a counter of the test that has just ended, so it is
        // removed here even if that test failed early.
        employeeslist::setStepHook({});
        MainSessionTest::TearDown();
    }

    // Opens the window on a command as the main window does, and lets it activate.
    std::unique_ptr<frmReports> open(const QString& command, qint16 organization = 0) {
        // The command and the organization are set before the form is loaded and activated. The
        // window is returned even when it has closed itself, so its members can still be checked.
        gsReportCommand = command;
        // A name that is not empty, so that finding it empty in expectReset proves that closing
        // the window cleared it.
        gsReportFileName = "Year-to-date statistical report.html";
        auto w = std::make_unique<frmReports>();
        w->miOrganization = organization;
        w->Form_Load();
        w->Form_Activate();
        return w;
    }

    // The state after a close, whatever caused it. Tests pass or set values other than zero
    // beforehand, such as organization 7 or a start date, so that a member left out of the reset
    // shows up.
    static void expectReset(const frmReports& w) {
        EXPECT_TRUE(w.unloaded());
        EXPECT_EQ(w.miOrganization, 0);
        EXPECT_EQ(w.mlEmployee, 0);
        EXPECT_EQ(w.mlStartDate, 0);
        EXPECT_FALSE(w.mblnBuildingReport);
        EXPECT_FALSE(w.mblnReportCancelled);
        EXPECT_FALSE(w.mblnReportCompleted);
        EXPECT_FALSE(w.mblnHiddenCatgFound);
        EXPECT_EQ(w.mlEmployeesInReport, 0);
        EXPECT_EQ(w.mlEmployeeSlots, 0);
        EXPECT_EQ(w.mlLastSectionRow, 0);
        EXPECT_TRUE(gsReportFileName.isEmpty());
    }

    qint16 year = 0;
    ReportRegistry realMethods_;
};

TEST_P(ReportWindowTest, EachCommandRunsItsOwnMethodAndAnyOtherTextClosesTheWindowReset) {
    QString ran;
    // The SUBMITTED commands are left without a method. They show that a known command with
    // nothing registered closes the window just as an unknown text does.
    for (const QString& command : reportCommands())
        if (!command.startsWith("SUBMITTED"))  // a family not built yet
            reportMethods().add(command, [&ran, command](frmReports& w) {
                // Recorded by reference for the test to read, while the command is captured by
                // value because the loop variable is gone by the time the method runs.
                ran = command;
                buildSections(w, 1);
            });
    // Guards the loop below: a command dropped from the list would otherwise go untested without a
    // failure.
    ASSERT_EQ(reportCommands().size(), 40);
    for (const QString& command : reportCommands()) {
        SCOPED_TRACE(command.toStdString());
        ran.clear();
        const auto w = open(command, 7);
        if (command.startsWith("SUBMITTED")) {
            EXPECT_TRUE(ran.isEmpty());
            expectReset(*w);
        } else {
            EXPECT_EQ(ran, command);
            EXPECT_FALSE(w->unloaded());
            EXPECT_EQ(w->miOrganization, 7);
        }
    }
    // The match is exact: other case, a space before or after, and a doubled space inside are each
    // refused and not tidied up.
    for (const char* other : {"ytd stats global", "YTD STATS GLOBAL ", " YTD STATS GLOBAL", "YTD  STATS GLOBAL",
                              "UNKNOWN", ""}) {
        SCOPED_TRACE(other);
        ran.clear();
        const auto w = open(other, 7);
        EXPECT_TRUE(ran.isEmpty());
        expectReset(*w);
    }
}

TEST_P(ReportWindowTest, AMethodThatGivesUpOrStopsHalfWayClosesTheWindow) {
    int runs = 0;
    reportMethods().add("YTD STATS GLOBAL", [&](frmReports& w) {
        ++runs;
        w.mblnBuildingReport = true;
        // Gives the reset a value other than zero to clear.
        w.mlStartDate = 46000;
        w.mblnReportCancelled = true;  // a picker left without an answer
    });
    reportMethods().add("YTD TIME BANK GLOBAL", [&](frmReports& w) {
        ++runs;
        w.mblnBuildingReport = true;  // returned before its normal end
    });
    for (const char* command : {"YTD STATS GLOBAL", "YTD TIME BANK GLOBAL"}) {
        SCOPED_TRACE(command);
        const auto w = open(command, 3);
        expectReset(*w);
        // The window object still exists after closing, so it can be activated again; the count of
        // two runs at the end shows that neither method was started a second time.
        w->Form_Activate();  // a late activation builds nothing
    }
    EXPECT_EQ(runs, 2);
}

TEST_P(ReportWindowTest, ButtonsFollowTheReportAndTheHiddenCategoryWarningShowsOnce) {
    struct Case {
        const char* command;
        int employees;  // records, for the absenteeism-by-date family
        bool hidden;
        bool print, exportFile, eMail;
    };
    // Print and export need at least one employee, or one record in the by-date family. E-mail
    // also needs a family that can be mailed and no hidden category: the cost and by-date reports
    // keep it off even without one.
    const Case cases[] = {
        {"YTD STATS GLOBAL", 3, false, true, true, true},
        {"YTD STATS GLOBAL", 0, false, false, false, false},
        {"SUBMITTED LIST GLOBAL", 3, true, true, true, false},
        {"ABSENTEEISM COST GLOBAL", 3, false, true, true, false},
        {"ABSENTEEISM REPORT GLOBAL", 0, false, false, false, false},
        {"ABSENTEEISM REPORT GLOBAL", 1, false, true, true, false},
        {"ABSENTEEISM REPORT GLOBAL", 1, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.employees) + (c.hidden ? " hidden" : ""));
        reportMethods().clear();
        reportMethods().add(c.command, [&c](frmReports& w) {
            if (QString(c.command).startsWith("ABSENTEEISM REPORT"))
                buildByDate(w, c.employees);
            else
                buildSections(w, c.employees);
            // Set after the builder because buildSections has already written the flag with its
            // own default.
            w.mblnHiddenCatgFound = c.hidden;
        });
        prompter.messages.clear();
        const auto w = open(c.command);
        ASSERT_FALSE(w->unloaded());
        EXPECT_EQ(w->cmdPrint->isEnabled(), c.print);
        EXPECT_EQ(w->cmdExport->isEnabled(), c.exportFile);
        EXPECT_EQ(w->cmdEMail->isEnabled(), c.eMail);
        EXPECT_TRUE(w->cmdQuit->isEnabled());
        // Left out for the by-date family, whose builder sets the row itself, and for an empty
        // report. buildSections does not set it, so the value checked here was worked out by the
        // window. The last of the three employees has no department, which keeps the offset at 5.
        if (!QString(c.command).startsWith("ABSENTEEISM REPORT") && c.employees > 0) {
            EXPECT_EQ(w->mlLastSectionRow, w->grid().rowCount() - 5);  // org, employee, e-mail, detail, last
        }
        // A second activation, as when the user returns to the window; the warning must not come
        // up again.
        w->Form_Activate();
        ASSERT_EQ(prompter.messages.size(), c.hidden ? 1u : 0u);
        if (c.hidden) {
            EXPECT_EQ(prompter.messages[0].title, "WARNING!");
            EXPECT_TRUE(prompter.messages[0].text.endsWith("TALLYRA will prevent you from e-mailing this reports."));
            EXPECT_EQ(prompter.messages[0].picture, 2);
        }
    }
}

TEST_P(ReportWindowTest, CloseResetsEveryMemberAndTheReportFileName) {
    reportMethods().add("YTD STATS GLOBAL", [](frmReports& w) { buildSections(w, 2); });
    const auto w = open("YTD STATS GLOBAL");
    ASSERT_FALSE(w->unloaded());
    EXPECT_EQ(w->windowTitle(), "Reports");
    EXPECT_EQ(w->cmdEMail->text(), "E-mail report to employees");
    w->cmdQuit_Click();
    expectReset(*w);
}

TEST_P(ReportWindowTest, WorkListsHoldTheYearsRowsAndAQuarterRoundedHalfToEven) {
    // A quarter is added to the number of rows and a half goes to the even number: 2 gives 2.5 and
    // so 2, 6 gives 7.5 and so 8, 10 gives 12.5 and so 12. Rounding halves up would give 3 and 13
    // instead.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {10, 12}, {12, 15}};
    // One employee and one category in another year, which must not be counted.
    const qint16 otherYear = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2027"}}));
    insertRow(db, "Employees_List", {{"FiscalYear", otherYear}, {"FamilyName", "Elsewhere"}});
    insertRow(db, "Categories", {{"FiscalYear", otherYear}, {"CategoryEnglishName", "Elsewhere"}});
    frmReports w;
    w.Form_Load();
    int rows = 0;
    for (const auto& [count, expected] : cases) {
        SCOPED_TRACE(count);
        // Rows stay from one case to the next and just the missing ones are added, so the counts
        // in the table must not go down.
        for (; rows < count; ++rows) {
            insertRow(db, "Employees_List", {{"FiscalYear", year}, {"FamilyName", "Doe"}});
            // The categories are inactive and still count towards the slots.
            insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", "Vacation"}, {"Active", 0}});
        }
        ASSERT_TRUE(w.ReportPreparation()) << (prompter.messages.empty() ? QString() : prompter.messages.back().text).toStdString();
        EXPECT_EQ(w.mlEmployeeSlots, expected);
        EXPECT_EQ(w.mlCategorySlots, expected);
    }
}

TEST_P(ReportWindowTest, AStaleListIsRebuiltOnceAndAClosedWorkspaceIsRetried) {
    const qint64 org = insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Acme"}});
    // The names go into Employees and not into Employees_List, so the slots can come only from a
    // rebuild: six rows and a quarter make 7.5, rounded to 8.
    for (const char* name : {"Doe", "Roe", "Poe", "Moe", "Zoe", "Lo"})
        insertRow(db, "Employees", {{"FiscalYear", year}, {"OrganizationID", org}, {"FamilyName", name}});
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
    int rebuilds = 0;
    // Counting the "Commit" step counts the rebuilds that were carried through.
    employeeslist::setStepHook([&](const QString& step) {
        if (step == "Commit") ++rebuilds;
    });
    frmReports w;
    w.Form_Load();
    dao::DBEngine::Workspaces(0).Close();  // another window disconnected: the first read fails with 3420
    ASSERT_TRUE(w.ReportPreparation());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(w.mlEmployeeSlots, 8);
    EXPECT_EQ(db.Scalar("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 0);
    // The first preparation has set the reload flag back to 0, so this one uses the list as it is
    // and the count stays at 1.
    ASSERT_TRUE(w.ReportPreparation());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(w.txtProgress->isVisible());
}

TEST_P(ReportWindowTest, AScopeOutsideTheUsersReadReachOrWithoutTheReportRightIsRefused) {
    const qint64 own = insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Own"}, {"Active", 1}});
    const qint64 other = insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Other"}, {"Active", 1}});
    // From here the user reads at organization level only, in the organization "Own", and is
    // employee 99.
    giGlobalLevelRead = 0;
    giOrganizationLevelRead = 1;
    giUserOrganization = qint16(own);
    glUserID = 99;
    reportMethods().add("YTD STATS ORGANIZATION", [](frmReports& w) {
        // Returning here leaves the report neither completed nor cancelled, and the window then
        // closes and resets itself.
        if (!w.ScopeInReach()) return;
        buildSections(w, 1);
    });
    reportMethods().add("YTD STATS GLOBAL", [](frmReports& w) {
        if (!w.ScopeInReach()) return;
        buildSections(w, 1);
    });
    reportMethods().add("YTD STATS EMPLOYEE", [](frmReports& w) {
        // The same number as glUserID, so the scope is the user's own records, which need neither
        // a read level nor the report right.
        w.mlEmployee = 99;  // himself
        if (!w.ScopeInReach()) return;
        buildSections(w, 1);
    });
    EXPECT_FALSE(open("YTD STATS ORGANIZATION", qint16(own))->unloaded());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(open("YTD STATS EMPLOYEE")->unloaded());
    // An organization that is not his, and the global scope, which a user with organization level
    // cannot reach.
    for (const auto& [command, organization] : {std::pair{"YTD STATS ORGANIZATION", qint16(other)},
                                                std::pair{"YTD STATS GLOBAL", qint16(0)}}) {
        SCOPED_TRACE(command);
        prompter.messages.clear();
        const auto w = open(command, organization);
        expectReset(*w);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED!");
    }
    // Without the report right, a scope in his read reach is refused too;
    // his own records stay his to report on.
    giCanGenerateReports = 0;
    prompter.messages.clear();
    expectReset(*open("YTD STATS ORGANIZATION", qint16(own)));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED!");
    prompter.messages.clear();
    EXPECT_FALSE(open("YTD STATS EMPLOYEE")->unloaded());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_P(ReportWindowTest, TheViewHidesTheEMailRowsAndMergesTheHeadings) {
    reportMethods().add("YTD STATS GLOBAL", [](frmReports& w) { buildSections(w, 2); });
    const auto w = open("YTD STATS GLOBAL");
    const ReportGridView& view = *w->flxReports;
    ASSERT_EQ(view.model()->rowCount(), w->grid().rowCount());
    for (int r = 0; r < w->grid().rowCount(); ++r) {
        SCOPED_TRACE(r);
        // The e-mail rows stay in the model, so row numbers in the view and the grid agree; they
        // are just hidden from sight.
        EXPECT_EQ(view.isRowHidden(r), w->grid().kind(r) == RowKind::EMail);
        EXPECT_EQ(view.columnSpan(r, 0), w->grid().kind(r) == RowKind::Heading ? 7 : 1);
    }
    EXPECT_FALSE(view.isColumnHidden(1));
    // The header set by buildSections has two columns, so column 1 is shown and the view hides the
    // unused one after it.
    EXPECT_TRUE(view.isColumnHidden(2));
    EXPECT_EQ(view.model()->index(2, 0).data().toString(), "ORGANIZATION (DIVISION):  Acme");
}

TALLYRA_ON_BOTH_ENGINES(ReportWindowTest);

} // namespace

// The two year-to-date report families as a user reaches them: the Reports
// menu of the real main window, its own window hooks, the pickers, down to
// a finished report with Print, Save and E-mail enabled.
#include "main/ReportMenusFixture.h"

using namespace modCommon;

namespace {

// Takes its set-up from ReportMenusTest unchanged; the name of its own lets the macro at the end
// of the file instantiate these tests alone.
class YearToDateMenusTest : public ReportMenusTest {};

TEST_P(YearToDateMenusTest, EachScopeItemRunsItsReportThroughTheProgramsOwnWiring) {
    addReader();
    onMain("UPDATE Employees SET EMailAddress = 'boss@example.org' WHERE RecordID = ?", {boss});
    const qint32 vacation = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, "
                                   "Active, TimeBankRelated, Restricted, RequiresMonitoring, IsPublic) "
                                   "VALUES (?, 'Vacation', 'Vacances', 1, 0, 0, 1, 1)",
                                   {year})
                                .toInt();
    onMain("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) VALUES (?, ?, ?, 1)",
           {year, vacation, dept});
    // The time bank report needs a category with TimeBankRelated at 1, while the vacation category
    // above has 0, so each report family has one record that belongs to it.
    const qint32 banked = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, "
                                 "SystemName, Active, TimeBankRelated, Restricted) "
                                 "VALUES (?, 'Time accumulated', 'Temps accumulé', 'Time accumulated', 1, 1, 0)",
                                 {year})
                              .toInt();
    // The 7.5 hours come back as 07:30 in the last cell of the statistical report's first row, and
    // the 2.5 hours written next as 02:30 in the first and last cells of the time bank row.
    onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, TotalDuration, "
           "SubmittedDateTime, CancelledDate, Submitted) VALUES (?, ?, ?, 46100, 7.5, 46090, 0, 0)",
           {year, boss, vacation});
    onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, TotalDuration, "
           "SubmittedDateTime, CancelledDate, Submitted) VALUES (?, ?, ?, 46101, 2.5, 46090, 0, 0)",
           {year, boss, banked});
    frmMain& m = readersWindow();

    // One report family: the parent menu item, its five scope items, and what the finished report
    // must show. The global item has to stay first in scopes, since the loop treats index 0 as the
    // scope that needs no member picker.
    struct Family {
        const char* item;
        const char* file;
        const char* title;
        const char* scopes[5];
        const char* firstRow;  // the section's first detail row, cells 0 to 4
        bool categories;
    };
    const Family families[] = {
        {"mnuReportsYTD", "Year-to-date statistical report.html", "Year-to-date statistical report",
         {"mnuReportsYTD_Global", "mnuReportsYTD_Organizational", "mnuReportsYTD_Departmental", "mnuReportsYTD_Group",
          "mnuReportsYTD_Individual"},
         "Vacation|Not specified|00:00|00:00|07:30", true},
        {"mnuReportsYTDTimeBank", "Time bank cummulative report.html", "Year-to-date time bank statistics",
         {"mnuReportsYTDTimeBank_Global", "mnuReportsYTDTimeBank_Org", "mnuReportsYTDTimeBank_Dept",
          "mnuReportsYTDTimeBank_Group", "mnuReportsYTDTimeBank_Indiv"},
         "02:30|00:00|00:00|00:00|02:30", false},
    };
    for (const Family& f : families)
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE(f.scopes[s]);
            ASSERT_TRUE(m.menuItem(QLatin1String(f.scopes[s]))->isEnabled());
            QStringList seen;
            // This answer is queued first because the report window opens first. Form_Activate
            // then opens the pickers from inside it, and they use up the answers queued below. The
            // seven values are gathered here, while the window still exists.
            prompter.answerModal([&](QDialog& d) {
                auto& w = static_cast<frmReports&>(d);
                w.Form_Activate();
                const QString firstRow = firstDetail(w.grid(), 5);
                seen << gsReportFileName << w.txtReportTitle->text() << QString::number(w.mlEmployeesInReport)
                     << (w.cmdPrint->isEnabled() && w.cmdExport->isEnabled() && w.cmdEMail->isEnabled()
                             ? "offered"
                             : "not offered")
                     << (w.unloaded() ? "closed" : "open") << firstRow << w.txtReportSubtitle->text();
                return int(QDialog::Rejected);
            });
            // The queue must match the pickers that open: a member for every scope but the global
            // one, then a category for the statistical family alone. An answer left over would
            // fail the allAnswered check.
            if (s > 0) answerFirstMember();
            if (f.categories) answerFirstCategory();
            prompter.modalForms.clear();
            m.RunMenuCommand(QLatin1String(f.item));
            m.RunMenuCommand(QLatin1String(f.scopes[s]));
            EXPECT_TRUE(prompter.allAnswered());
            // An assertion that stops the test, because the indexed reads below would run past the
            // end if the window had never opened.
            ASSERT_EQ(seen.size(), 7);
            EXPECT_EQ(seen[0], f.file);
            EXPECT_EQ(seen[1], f.title);
            EXPECT_EQ(seen[2], "1");
            EXPECT_EQ(seen[3], "offered");
            EXPECT_EQ(seen[4], "open");
            EXPECT_EQ(seen[5], f.firstRow);
            EXPECT_EQ(seen[6], gsFiscalYear);
            EXPECT_EQ(prompter.modalForms.front(), "frmReports");
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        }
}

TALLYRA_ON_BOTH_ENGINES(YearToDateMenusTest);

}  // namespace

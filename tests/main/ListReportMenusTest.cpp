// The list reports (submitted requests, cancelled records, records by
// category, time-bank records) as a user reaches them:
// the Reports menu of the real main window, its own window hooks, the
// pickers, down to a finished report with Print, Save and E-mail enabled.
#include "main/ReportMenusFixture.h"

using namespace modCommon;

namespace {

// Opens four report families at five scopes each from the menus, twenty runs against one main
// window. Each run queues the answer for the report window, then those for its pickers, and
// finally runs the two menu commands. What the window shows is gathered in a list while it is open
// and checked once it has closed.
class ListReportMenusTest : public ReportMenusTest {};

TEST_P(ListReportMenusTest, EachScopeItemRunsItsReportThroughTheProgramsOwnWiring) {
    addReader();
    onMain("UPDATE Employees SET EMailAddress = 'boss@example.org' WHERE RecordID = ?", {boss});
    onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, Active) "
           "VALUES (?, 'Vacation', 'Vacances', 1)",
           {year});
    onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, TotalDuration, "
           "SubmittedDateTime, CancelledDate) VALUES (?, ?, 0, 46100, 7.5, 46090, 0)",
           {year, boss});
    frmMain& m = readersWindow();

    struct Family {
        const char* item;
        const char* file;
        const char* scopes[5];
        // Left out of an initialiser it stays false; the regular categories alone set it, as
        // theirs is the family that asks for a category.
        bool categories = false;
    };
    const Family families[] = {
        {"mnuReportsSubmitted", "Requests for leave status report.html",
         {"mnuReportsSubmitted_Global", "mnuReportsSubmitted_Org", "mnuReportsSubmitted_Dept",
          "mnuReportsSubmitted_Group", "mnuReportsSubmitted_Indiv"}},
        {"mnuReportsCancelled", "Cancelled records report.html",
         {"mnuReportsCancelled_Global", "mnuReportsCancelled_Org", "mnuReportsCancelled_Dept",
          "mnuReportsCancelled_Group", "mnuReportsCancelled_Indiv"}},
        {"mnuReportsRegularCtg", "Attendance records - Regular categories.html",
         {"mnuReportsRegularCtg_Global", "mnuReportsRegularCtg_Org", "mnuReportsRegularCtg_Dept",
          "mnuReportsRegularCtg_Group", "mnuReportsRegularCtg_Indiv"},
         true},
        {"mnuReportsTimeBankCtg", "Attendance records - Time bank categories.html",
         {"mnuReportsTimeBankCtg_Global", "mnuReportsTimeBankCtg_Org", "mnuReportsTimeBankCtg_Dept",
          "mnuReportsTimeBankCtg_Group", "mnuReportsTimeBankCtg_Indiv"}},
    };
    for (const Family& f : families)
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE(f.scopes[s]);
            ASSERT_TRUE(m.menuItem(QLatin1String(f.scopes[s]))->isEnabled());
            QStringList seen;
            // Queued ahead of the pickers because the report window opens first and its activation
            // then asks for them.
            prompter.answerModal([&](QDialog& d) {
                auto& w = static_cast<frmReports&>(d);
                w.Form_Activate();
                seen << gsReportFileName << w.txtReportTitle->text()
                     << QString::number(w.mlEmployeesInReport)
                     << (w.cmdPrint->isEnabled() && w.cmdExport->isEnabled() && w.cmdEMail->isEnabled()
                             ? "offered"
                             : "not offered")
                     << (w.unloaded() ? "closed" : "open");
                return int(QDialog::Rejected);
            });
            // Scope 0 is the global one, which has no organisation, department, group or person to
            // pick.
            if (s > 0) answerFirstMember();
            if (f.categories) answerFirstCategory();
            answerWholeYear();
            // Cleared for each run, so that front() below is the first window this run opened.
            prompter.modalForms.clear();
            m.RunMenuCommand(QLatin1String(f.item));
            m.RunMenuCommand(QLatin1String(f.scopes[s]));
            EXPECT_TRUE(prompter.allAnswered());
            // An empty list means the report window never ran; stopping here keeps the indexes
            // below in range.
            ASSERT_EQ(seen.size(), 5);
            EXPECT_EQ(seen[0], f.file);
            EXPECT_FALSE(seen[1].isEmpty());
            EXPECT_EQ(seen[2], "1");
            EXPECT_EQ(seen[3], "offered");
            EXPECT_EQ(seen[4], "open");
            EXPECT_EQ(prompter.modalForms.front(), "frmReports");
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        }
}

TALLYRA_ON_BOTH_ENGINES(ListReportMenusTest);

}  // namespace

// The absenteeism reports by date and of cost as a user reaches them: the
// Reports menu of the real main window, its own window hooks, the pickers,
// down to a finished report with Print and Save offered and E-mail never.
#include "main/ReportMenusFixture.h"

using namespace modCommon;

namespace {

class AbsenteeismReportMenusTest : public ReportMenusTest {};

TEST_P(AbsenteeismReportMenusTest, EachScopeItemRunsItsReportThroughTheProgramsOwnWiring) {
    addReader({"AccessToEmployeesModule"});
    onMain("UPDATE Employees SET HourlyRate = 25 WHERE RecordID = ?", {boss});
    const qint32 vacation = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, "
                                   "Active) VALUES (?, 'Vacation', 'Vacances', 1)",
                                   {year})
                                .toInt();
    // Day 46100 is 19 March 2026, the date both families expect in the first detail row, one with
    // the year and one without. The record carries the department and group as well, so that the
    // narrower scopes can reach it too.
    onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, OrganizationID, DepartmentID, GroupID, CategoryID, "
           "RecordDate, TotalDuration, CancelledDate) VALUES (?, ?, 1, ?, ?, ?, 46100, 7.5, 0)",
           {year, boss, dept, group, vacation});
    frmMain& m = readersWindow();

    struct Family {
        const char* item;
        const char* file;
        // Widest first: index 0 is the global item, which needs no member picked, and the loop
        // relies on that position.
        const char* scopes[5];
        const char* employees;  // the window's count of listed employees
        const char* firstCell;  // of the first detail row
    };
    const Family families[] = {
        {"mnuReportsAbsenteeism", "Absenteeism report.html",
         {"mnuReportsAbsenteeismByDate_Global", "mnuReportsAbsenteeismByDate_Org", "mnuReportsAbsenteeismByDate_Dept",
          "mnuReportsAbsenteeismByDate_Group", "mnuReportsAbsenteeismByDate_Indiv"},
         "0", "19-Mar"},
        {"mnuReportsAbsenteeismCost", "Absenteeism cost report.html",
         {"mnuReportsAbsenteeismCost_Global", "mnuReportsAbsenteeismCost_Org", "mnuReportsAbsenteeismCost_Dept",
          "mnuReportsAbsenteeismCost_Group", "mnuReportsAbsenteeismCost_Indiv"},
         "1", "19-Mar-2026"},
    };
    for (const Family& f : families)
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE(f.scopes[s]);
            ASSERT_TRUE(m.menuItem(QLatin1String(f.scopes[s]))->isEnabled());
            QStringList seen;
            // Queued before the menu runs, since the report window is modal and this code is
            // executed while it is open. What it sees goes into seen, which is checked once the
            // commands have returned.
            prompter.answerModal([&](QDialog& d) {
                auto& w = static_cast<frmReports&>(d);
                w.Form_Activate();
                const QString first = firstDetail(w.grid());
                seen << gsReportFileName << w.txtReportTitle->text() << QString::number(w.mlEmployeesInReport)
                     << first
                     << (w.cmdPrint->isEnabled() && w.cmdExport->isEnabled() ? "offered" : "not offered")
                     << (w.cmdEMail->isEnabled() ? "mailed" : "not mailed") << (w.unloaded() ? "closed" : "open");
                return int(QDialog::Rejected);
            });
            // The organization, department, group and employee reports also ask for a member. The
            // global one does not, and an answer left unused would fail the allAnswered check
            // below.
            if (s > 0) answerFirstMember();
            answerFirstCategory();
            answerWholeYear();
            prompter.modalForms.clear();
            m.RunMenuCommand(QLatin1String(f.item));
            m.RunMenuCommand(QLatin1String(f.scopes[s]));
            EXPECT_TRUE(prompter.allAnswered());
            // Must be fatal: if the window did not open, seen is empty and the indexing below
            // would run out of range.
            ASSERT_EQ(seen.size(), 7);
            EXPECT_EQ(seen[0], f.file);
            EXPECT_FALSE(seen[1].isEmpty());
            EXPECT_EQ(seen[2], f.employees);
            EXPECT_EQ(seen[3], f.firstCell);
            EXPECT_EQ(seen[4], "offered");
            EXPECT_EQ(seen[5], "not mailed");
            EXPECT_EQ(seen[6], "open");
            // modalForms was emptied before the commands, so the front entry is the first modal
            // form this scope opened.
            EXPECT_EQ(prompter.modalForms.front(), "frmReports");
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        }
}

TALLYRA_ON_BOTH_ENGINES(AbsenteeismReportMenusTest);

}  // namespace

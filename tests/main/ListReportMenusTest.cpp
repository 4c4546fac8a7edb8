// The list reports (submitted requests, cancelled records, records by
// category, time-bank records) as a user reaches them:
// the Reports menu of the real main window, its own window hooks, the
// pickers, down to a finished report with Print, Save and E-mail enabled.
#include "main/MainWindowFixture.h"

#include "reports/ReportGrid.h"
#include "reports/frmReports.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

class ListReportMenusTest : public MainWindowTest {};

TEST_P(ListReportMenusTest, EachScopeItemRunsItsReportThroughTheProgramsOwnWiring) {
    const qint16 year = addYear("2026", 46023, 46387);
    onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, Active) "
           "VALUES (?, 'Acme', 'Acmé', 1)",
           {year});
    const qint32 dept = onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, Active) "
                               "VALUES (?, 1, 'Sales', 1)",
                               {year})
                            .toInt();
    const qint32 group = onMain("INSERT INTO Groups (FiscalYear, OrganizationID, DepartmentID, GroupEnglishName, "
                                "Active) VALUES (?, 1, ?, 'Team', 1)",
                                {year, dept})
                             .toInt();
    const qint32 boss = addEmployee(year, "JBOSS",
                                    {"CanGenerateReports", "GlobalLevelRead", "OrganizationLevelRead",
                                     "DepartmentLevelRead", "GroupLevelRead", "SelfLevelRead"},
                                    1, dept, group);
    onMain("UPDATE Employees SET EMailAddress = 'boss@example.org' WHERE RecordID = ?", {boss});
    onMain("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
    onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, Active) "
           "VALUES (?, 'Vacation', 'Vacances', 1)",
           {year});
    onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, TotalDuration, "
           "SubmittedDateTime, CancelledDate) VALUES (?, ?, 0, 46100, 7.5, 46090, 0)",
           {year, boss});
    logIn(boss, "JBOSS");
    giFiscalYear = year;
    glFiscalYearStartDate = 46023;
    glFiscalYearEndDate = 46387;
    glEmployee = boss;
    frmMain& m = window();
    mainwin::resetHooks();  // the program's own windows

    struct Family {
        const char* item;
        const char* file;
        const char* scopes[5];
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
            if (s > 0)
                prompter.answerModal([](QDialog& d) {
                    auto& picker = static_cast<frmSelectReportCriteria&>(d);
                    picker.lstSingleSelection->setCurrentRow(0);
                    picker.lstSingleSelection_Click();
                    picker.cmdOK_Click();
                    return int(QDialog::Accepted);
                });
            if (f.categories)
                prompter.answerModal([](QDialog& d) {
                    auto& picker = static_cast<frmSelectReportCriteria&>(d);
                    picker.lstMultipleSelection->item(0)->setCheckState(Qt::Checked);
                    picker.cmdOK_Click();
                    return int(QDialog::Accepted);
                });
            prompter.answerModal([](QDialog& d) {
                auto& picker = static_cast<frmSelectPeriod&>(d);
                picker.optFiscalYear_Click();
                picker.cmdOK_Click();
                return int(QDialog::Accepted);
            });
            prompter.modalForms.clear();
            m.RunMenuCommand(QLatin1String(f.item));
            m.RunMenuCommand(QLatin1String(f.scopes[s]));
            EXPECT_TRUE(prompter.allAnswered());
            ASSERT_EQ(seen.size(), 5);
            EXPECT_EQ(seen[0], f.file);
            EXPECT_FALSE(seen[1].isEmpty());
            EXPECT_EQ(seen[2], "1");
            EXPECT_EQ(seen[3], "offered");
            EXPECT_EQ(seen[4], "open");
            EXPECT_EQ(prompter.modalForms.front(), "frmReports");
            EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        }
}

TALLYRA_ON_BOTH_ENGINES(ListReportMenusTest);

}  // namespace

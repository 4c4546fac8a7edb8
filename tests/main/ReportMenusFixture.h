#pragma once
// A report reader in one organisation, department and group of 2026, and
// the pickers answered as a user answers them, for the tests that run the
// report families from the real main window's Reports menu with the
// program's own window hooks.
#include "main/MainWindowFixture.h"

#include "reports/ReportGrid.h"
#include "reports/frmReports.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class ReportMenusTest : public MainWindowTest {
protected:
    // The year, its organisation "Acme" (1), department "Sales", group
    // "Team", and the reader JBOSS in them with every read right and
    // `extraRights`, his list of the year to be rebuilt.
    void addReader(const QStringList& extraRights = {}) {
        year = addYear("2026", 46023, 46387);
        onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, Active) "
               "VALUES (?, 'Acme', 'Acmé', 1)",
               {year});
        dept = onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, Active) "
                      "VALUES (?, 1, 'Sales', 1)",
                      {year})
                   .toInt();
        group = onMain("INSERT INTO Groups (FiscalYear, OrganizationID, DepartmentID, GroupEnglishName, Active) "
                       "VALUES (?, 1, ?, 'Team', 1)",
                       {year, dept})
                    .toInt();
        boss = addEmployee(year, "JBOSS",
                           QStringList{"CanGenerateReports", "GlobalLevelRead", "OrganizationLevelRead",
                                       "DepartmentLevelRead", "GroupLevelRead", "SelfLevelRead"} +
                               extraRights,
                           1, dept, group);
        onMain("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
    }
    // The reader logged in on the year, his main window with the program's
    // own windows.
    frmMain& readersWindow() {
        using namespace modCommon;
        logIn(boss, "JBOSS");
        giFiscalYear = year;
        glFiscalYearStartDate = 46023;
        glFiscalYearEndDate = 46387;
        glEmployee = boss;
        frmMain& m = window();
        mainwin::resetHooks();
        return m;
    }
    // The scope picker takes its first unit; the category picker ticks its
    // first category; the period picker takes the whole fiscal year.
    void answerFirstMember() {
        prompter.answerModal([](QDialog& d) {
            auto& picker = static_cast<frmSelectReportCriteria&>(d);
            picker.lstSingleSelection->setCurrentRow(0);
            picker.lstSingleSelection_Click();
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    }
    void answerFirstCategory() {
        prompter.answerModal([](QDialog& d) {
            auto& picker = static_cast<frmSelectReportCriteria&>(d);
            picker.lstMultipleSelection->item(0)->setCheckState(Qt::Checked);
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    }
    void answerWholeYear() {
        prompter.answerModal([](QDialog& d) {
            auto& picker = static_cast<frmSelectPeriod&>(d);
            picker.optFiscalYear_Click();
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    }
    // The text of the first detail row's cell, or the first `cells` cells
    // joined by "|".
    static QString firstDetail(const reports::ReportGrid& g, int cells = 1) {
        for (int r = 0; r < g.rowCount(); ++r)
            if (g.kind(r) == reports::RowKind::Detail) return g.cells(r).mid(0, cells).join('|');
        return {};
    }

    qint16 year = 0;
    qint32 dept = 0, group = 0, boss = 0;
};

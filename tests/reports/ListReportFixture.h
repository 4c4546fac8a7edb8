#pragma once
// A report window over two organisations, their departments, groups and
// employees (accented, mixed-case and equal names), for the list reports'
// tests; with the pickers' answers and compact views of the grid.
#include "support/MailFixture.h"
#include "support/MainRows.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "reports/ListReport.h"
#include "reports/frmMail.h"
#include "reports/frmReports.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;
using namespace reports;


inline qint32 day2026(int month, int d) { return dayNumber(QDate(2026, month, d)); }

class ListReportTest : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        if (IsSkipped()) return;
        gblnEnglish = -1;
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2026"},
                                                    {"CommencingDate", day2026(1, 1)},
                                                    {"EndingDate", day2026(12, 31)},
                                                    {"ReloadEmployeesList", 1}}));
        giFiscalYear = year;
        glFiscalYearStartDate = day2026(1, 1);
        glFiscalYearEndDate = day2026(12, 31);
        giCanGenerateReports = giGlobalLevelRead = giOrganizationLevelRead = giDepartmentLevelRead = 1;
        giGroupLevelRead = giSelfLevelRead = 1;
        glUserID = 9999;
        zeta = unit("Organizations", "Organization", "Zeta", "Aile", {});
        alpha = unit("Organizations", "Organization", "Alpha", "Oméga", {});
        sales = unit("Departments", "Department", "Sales", "Ventes", {{"OrganizationID", zeta}});
        ops = unit("Departments", "Department", "Ops", "Opérations", {{"OrganizationID", alpha}});
        teamB = unit("Groups", "Group", "Team B", "Équipe B", {{"OrganizationID", zeta}, {"DepartmentID", sales}});
        idle = unit("Groups", "Group", "Idle", "Inactif", {{"OrganizationID", alpha}, {"DepartmentID", ops}});
        martin = employee("Martin", "Anne", zeta, 0, 0, "anne@example.org", 1);
        eclair = employee("eclair", "Bob", zeta, sales, teamB, "");
        emond = employee("Émond", "Guy", zeta, sales, teamB, "   ");
        zorro = employee("Zorro", "Cid", zeta, sales, teamB, "cid@example.org");
        doe1 = employee("Doe", "Dan", zeta, sales, teamB, "dan1@example.org");
        doe2 = employee("Doe", "Dan", zeta, sales, teamB, "dan2@example.org");
        young = employee("Young", "Ian", zeta, sales, 0, "ian@example.org");
        able = employee("Able", "Eve", alpha, ops, 0, "eve@example.org", 1);
        vacation = category("Vacation", "Vacances", 0);
        secret = category("Secret <&\"", "Secret", 1);
    }
    void TearDown() override {
        setEmployeeRowHook({});
        setEmployeesPerRead(0);
        setBetweenReadsHook({});
        MainSessionTest::TearDown();
    }

    // Another workstation saves a comment on `who`'s records between two of
    // a report's reads; each read done is noted in `readsDone`.
    void saveBetweenReads(qint32 who, QList<int>& readsDone) {
        setBetweenReadsHook([this, who, &readsDone](int done) {
            readsDone << done;
            db.BeginTrans();
            db.Execute("UPDATE Attendance SET Comment = ? WHERE EmployeeID = ?", {QString("saved %1").arg(done), who});
            db.CommitTrans();
        });
    }
    QString commentOf(qint32 who) {
        return db.Scalar("SELECT Comment FROM Attendance WHERE EmployeeID = ?", {who}).toString();
    }

    qint32 unit(const QString& table, const QString& prefix, const QString& english, const QString& french,
                std::map<QString, QVariant> more) {
        more["FiscalYear"] = year;
        more[prefix + "EnglishName"] = english;
        more[prefix + "FrenchName"] = french;
        more["Active"] = 1;
        return qint32(insertRow(db, table, more));
    }
    qint32 employee(const QString& family, const QString& first, qint32 org, qint32 dept, qint32 group,
                    const QString& eMail, int hidden = 0) {
        return qint32(insertRow(db, "Employees", {{"FiscalYear", year}, {"FamilyName", family}, {"FirstName", first},
                                                  {"OrganizationID", org}, {"DepartmentID", dept}, {"GroupID", group},
                                                  {"EMailAddress", eMail}, {"AccessToRestrictedCategory", hidden},
                                                  {"LoginID", family.toUpper() + first.toUpper()}}));
    }
    qint32 category(const QString& english, const QString& french, int restricted) {
        return qint32(insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", english},
                                                   {"CategoryFrenchName", french}, {"Restricted", restricted},
                                                   {"Active", 1}}));
    }
    // An attendance record of `who` on `date`; `more` sets the other columns.
    void record(qint32 who, qint32 date, std::map<QString, QVariant> more = {}) {
        more["FiscalYear"] = year;
        more["EmployeeID"] = who;
        more["RecordDate"] = date;
        if (!more.count("CategoryID")) more["CategoryID"] = vacation;
        if (!more.count("TotalDuration")) more["TotalDuration"] = 7.5;
        insertRow(db, "Attendance", more);
    }

    // The period picker chooses from `first` to `last`.
    void answerPeriod(qint32 first, qint32 last) {
        prompter.answerModal([first, last](QDialog& d) {
            auto& picker = static_cast<frmSelectPeriod&>(d);
            picker.cboFrom->setCurrentIndex(picker.cboFrom->findData(first));
            picker.cboFrom_Click();
            picker.cboTo->setCurrentIndex(picker.cboTo->findData(last));
            picker.cboTo_Click();
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    }
    void answerYear() { answerPeriod(day2026(1, 1), day2026(12, 31)); }
    // The criteria picker chooses the entry of this text.
    void answerCriteria(const QString& text) {
        prompter.answerModal([text](QDialog& d) {
            auto& picker = static_cast<frmSelectReportCriteria&>(d);
            const auto found = picker.lstSingleSelection->findItems(text, Qt::MatchExactly);
            if (found.isEmpty()) {
                ADD_FAILURE() << "not offered: " << text.toStdString();
                return int(QDialog::Rejected);
            }
            picker.lstSingleSelection->setCurrentItem(found[0]);
            picker.lstSingleSelection_Click();
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    }

    // A loaded report window (never shown), its members preset as a menu does.
    std::unique_ptr<frmReports> window(const QString& command, qint32 member = 0) {
        gsReportCommand = command;
        auto w = std::make_unique<frmReports>();
        if (command.endsWith("ORGANIZATION")) w->miOrganization = qint16(member);
        if (command.endsWith("DEPARTMENT")) w->mlDepartment = member;
        if (command.endsWith("GROUP")) w->mlGroup = member;
        if (command.endsWith("EMPLOYEE")) w->mlEmployee = member;
        w->Form_Load();
        return w;
    }
    // The report run through the window's own dispatch, as its activation does.
    std::unique_ptr<frmReports> report(const QString& command, qint32 member = 0) {
        auto w = window(command, member);
        w->Form_Activate();
        return w;
    }

    // Each section's employee and address, in grid order.
    static QStringList sections(const ReportGrid& g) {
        QStringList out;
        for (int r = 1; r < g.rowCount(); ++r)
            if (g.kind(r) == RowKind::EMail) out << headingName(g.text(r - 1, 0)) + " <" + g.text(r, 0) + ">";
        return out;
    }
    // A compact dump of the rows: kind, height, bold, column 0 and span.
    static QStringList dump(const ReportGrid& g) {
        static const char* kinds[] = {"header", "empty", "heading", "email", "detail", "total", "none", "last"};
        QStringList out;
        for (int r = 0; r < g.rowCount(); ++r)
            out << QString("%1 %2%3 %4").arg(kinds[int(g.kind(r))]).arg(g.height(r)).arg(g.bold(r) ? " bold" : "")
                       .arg(g.text(r, 0));
        return out;
    }
    // The detail rows' cells from `first` to `last`.
    static QStringList details(const ReportGrid& g, int first, int last) {
        QStringList out;
        for (int r = 0; r < g.rowCount(); ++r)
            if (g.kind(r) == RowKind::Detail) out << g.cells(r).mid(first, last - first + 1).join(" | ");
        return out;
    }

    // The global report of a family, its records read one way (the pickers
    // before the period answered first): each row's dump and cells.
    QStringList globalReport(const ListFamily& family, RecordReading reading) {
        answerYear();
        auto w = window(family.commandPrefix + " GLOBAL");
        RunListReport(*w, family, ListScope::Global, reading);
        EXPECT_TRUE(w->mblnReportCompleted);
        const QStringList dumped = dump(w->grid());
        QStringList rows;
        for (int r = 0; r < w->grid().rowCount(); ++r) rows << dumped[r] + " | " + w->grid().cells(r).join("|");
        return rows;
    }

    qint16 year = 0;
    qint32 zeta = 0, alpha = 0, sales = 0, ops = 0, teamB = 0, idle = 0;
    qint32 martin = 0, eclair = 0, emond = 0, zorro = 0, doe1 = 0, doe2 = 0, young = 0, able = 0;
    qint32 vacation = 0, secret = 0;
};


// The clock moves on as the mailing waits between messages.
class MailingClock : public FixedEnvironment {
public:
    void sleep(int milliseconds) override {
        sleptMs += milliseconds;
        moment = moment.addMSecs(milliseconds);
    }
};

// A list report fixture with the mail sink running.
template <class Base>
class WithReportMailing : public WithRelaySink<Base> {
protected:
    void SetUp() override {
        WithRelaySink<Base>::SetUp();
        setEnvironment(&ticking);
    }
    // Mails the finished report, OK on the message dialog.
    void mailReport(frmReports& w) {
        this->prompter.answerModal([](QDialog& d) {
            static_cast<frmMail&>(d).cmdOK_Click();
            return int(QDialog::Accepted);
        });
        w.cmdEMail_Click();
    }
    MailingClock ticking;
};

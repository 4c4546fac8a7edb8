/*
 * Each test gets an open main database filled with known rows, and the modCommon globals set to
 * match them. SetUp inserts parents before children, because each row carries the ids of the rows
 * above it, and keeps those ids in members for the tests. A test then chooses whose calendar is
 * shown and who is logged in, adds attendance rows with record, and calls makeCalendar once the
 * host window has its size. The globals outlive a test, so values that SetUp does not set remain
 * until a helper or the test sets them.
 */
#pragma once
// A small organisation in fiscal year 2004 for the calendar's tests: one
// organisation with two departments and a group, a few employees and the
// categories the colour rules need.
#include "support/EngineTest.h"
#include "support/MainRows.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "main/MainCalendar.h"
#include "ui/DataWindow.h"

#include <QDate>
#include <QWidget>

// A window standing for the main window: its data control and its flags.
class CalendarHost : public QWidget, public DataWindow {
public:
    CalendarHost() : DataWindow(QStringLiteral("frmMain")) { setObjectName(QStringLiteral("frmMain")); }
    // makeCalendar hands exitSub and suspendTimer to the calendar; the other flags stay with the
    // host.
    bool exitSub = false, suspendTimer = false, reload = false, single = false, multiple = false, prompt = false;
};

class CalendarFixture : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the code
        // would go on to open a database for a skipped test.
        if (IsSkipped()) return;
        ws = dao::DBEngine::CreateWorkspace();
        db = openMain(ws);
        // The year comes first because its id goes into the FiscalYear column of every row below.
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2004"}, {"CommencingDate", day(2004, 1, 1)},
                                                   {"EndingDate", day(2004, 12, 31)}}));
        org = qint16(insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Head office"},
                                                    {"OrganizationFrenchName", "Siège"}, {"Active", 1}}));
        // The branch is inactive and gets no departments, so it differs from the head office in
        // both respects.
        otherOrg = qint16(insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Branch"},
                                                         {"OrganizationFrenchName", "Succursale"}, {"Active", 0}}));
        dept = insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", org},
                                             {"DepartmentEnglishName", "Finance"}, {"DepartmentFrenchName", "Finances"},
                                             {"Active", 1}});
        // A second active department of the same organisation, without a group. Its name is the
        // same in both languages.
        otherDept = insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", org},
                                                  {"DepartmentEnglishName", "Audit"}, {"DepartmentFrenchName", "Audit"},
                                                  {"Active", 1}});
        group = insertRow(db, "Groups", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentID", dept},
                                         {"GroupEnglishName", "Payroll"}, {"GroupFrenchName", "Paie"}, {"Active", 1}});
        // Ann and Bob share a department and a group but differ in daily hours, 8 against 7.5. Cid
        // stands apart: the other department, group 0 and 0 daily hours.
        ann = employee("Smith", "Ann", dept, group, 8);
        bob = employee("Brown", "Bob", dept, group, 7.5);
        cid = employee("Young", "Cid", otherDept, 0, 0);
        // The categories differ in what a rule can look at: Sick has no code, Training has no
        // system name, Counselling is restricted, and the last two are time bank categories with
        // an empty colour.
        vacation = category("Vacation", "Vacances", "VAC", "12632256", "Vacation");
        sick = category("Sick", "Maladie", "", "255", "Sick");
        training = category("Training", "Formation", "TR", "0", "");
        hidden = category("Counselling", "Consultation", "", "65280", "", 1);
        accumulated = category("Time accumulated", "Temps accumulé", "", "", "TimeAccumulated", 0, 1);
        claimed = category("Time claimed", "Temps réclamé", "", "", "TimeClaimed", 0, 1);
        // The globals repeat the year row just inserted; the dates here and in that row must stay
        // equal, or the calendar would be drawn for other days than the database holds.
        modCommon::giFiscalYear = year;
        modCommon::glFiscalYearStartDate = day(2004, 1, 1);
        modCommon::glFiscalYearEndDate = day(2004, 12, 31);
        modCommon::gblnShowApproved = -1;
        modCommon::gblnEnglish = -1;
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when no workspace was created. The workspace
        // is closed before the base class cleans up.
        if (ws.isSet()) ws.Close();
        MainDatabaseTest::TearDown();
    }

    static qint32 day(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

    // The calendar shows `who`, of that department and group of the organisation.
    void showEmployee(qint32 who, qint64 department, qint64 grp) {
        // Department and group are taken as given and not compared with the employee's row, so the
        // caller must pass the matching ones, for example otherDept and 0 for Cid.
        modCommon::giOrganization = org;
        modCommon::glDepartment = qint32(department);
        modCommon::glGroup = qint32(grp);
        modCommon::glEmployee = who;
    }
    // The logged-in user is `who`, of that department and group of the organisation.
    void logInAs(qint32 who, qint64 department, qint64 grp) {
        modCommon::glUserID = who;
        modCommon::giUserOrganization = org;
        modCommon::glUserDepartment = qint32(department);
        modCommon::glUserGroup = qint32(grp);
        // This comes after the globals because the call receives nothing but the database, not the
        // user.
        storeSessionUser(db);
    }

    qint32 employee(const QString& family, const QString& first, qint64 department, qint64 grp, double daily) {
        return qint32(insertRow(db, "Employees", {{"FiscalYear", year}, {"OrganizationID", org},
                                                  {"DepartmentID", department}, {"GroupID", grp},
                                                  {"FamilyName", family}, {"FirstName", first},
                                                  {"HoursWorkedDaily", daily}, {"DeactivatedDate", 0}}));
    }
    // The colour is a QVariant, so a test can pass text, a number or a null. Categories made here
    // are active and public; restricted and timeBank are off unless given.
    qint32 category(const QString& en, const QString& fr, const QString& code, const QVariant& colour,
                    const QString& system, int restricted = 0, int timeBank = 0) {
        return qint32(insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", en},
                                                   {"CategoryFrenchName", fr}, {"CategoryCode", code},
                                                   {"CategoryColorCode", colour}, {"SystemName", system},
                                                   {"Restricted", restricted}, {"TimeBankRelated", timeBank},
                                                   {"Active", 1}, {"IsPublic", 1}}));
    }
    qint64 record(qint32 who, qint32 cat, qint32 date, double hours, int submitted = 0, qint32 cancelled = 0) {
        // Department and group follow from the employee: Cid's records go to Audit with group 0,
        // anyone else's to Finance and Payroll. An employee whom a test adds to another department
        // would still be recorded under Finance.
        const qint64 dep = who == cid ? otherDept : dept;
        const qint64 grp = who == cid ? 0 : group;
        return insertRow(db, "Attendance", {{"FiscalYear", year}, {"EmployeeID", who}, {"GroupID", grp},
                                            {"DepartmentID", dep}, {"OrganizationID", org}, {"CategoryID", cat},
                                            {"RecordDate", date}, {"Duration", hours}, {"TotalDuration", hours},
                                            {"Submitted", submitted}, {"CancelledDate", cancelled},
                                            {"EnteredBy", "TEST"}});
    }

    dao::Workspace ws;
    dao::Database db;
    qint16 year = 0, org = 0, otherOrg = 0;
    qint64 dept = 0, otherDept = 0, group = 0;
    qint32 ann = 0, bob = 0, cid = 0;
    qint32 vacation = 0, sick = 0, training = 0, hidden = 0, accumulated = 0, claimed = 0;
};

// The organisation with the main window's stand-in and its calendar, at
// 9:00 on 3 March 2004.
class CalendarWindowFixture : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        if (IsSkipped()) return;
        // The time is fixed before the host and the calendar exist, so nothing built on them
        // starts from the real date.
        clock.moment = QDateTime(QDate(2004, 3, 3), QTime(9, 0));
        host = std::make_unique<CalendarHost>();
    }
    void TearDown() override {
        // The reverse of SetUp: the window goes first, while the workspace is still open.
        host.reset();
        CalendarFixture::TearDown();
    }
    // The calendar on the host (once the host has its size).
    void makeCalendar() { cal = new MainCalendar(host.get(), host.get(), *host, host->exitSub, host->suspendTimer); }
    // The cell of a date after a build.
    QPoint cellOf(qint32 date) const {
        // Positions are computed afresh from the year's start, not read from the grid. The point
        // holds column then row, so 1 January 2004 gives x 4 and y 2; a date outside the drawn
        // year gives (-1, -1).
        for (const calendar::DayCell& c : calendar::DayCells(modCommon::glFiscalYearStartDate))
            if (c.date == date) return {c.col, c.row};
        return {-1, -1};
    }

    std::unique_ptr<CalendarHost> host;
    // Null until makeCalendar runs. It is built on the host and its flags, so it must not be used
    // after host is reset.
    MainCalendar* cal = nullptr;
};

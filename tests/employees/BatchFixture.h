/*
 * Adds an open fiscal year, an administrator and row builders to the employee fixture, for tests
 * of the batch updates. SetUp writes the year's dates both to its row and to the modCommon
 * globals, then logs the administrator in through the same globals. A derived class creates the
 * employees and sets templateId; a test then adds weeks, records and entitlements, and request()
 * turns the state at that moment into a run. The readers at the end look up what the run left in
 * the tables. TearDown clears the run's step hook, which would otherwise outlast the test that set
 * it.
 */
#pragma once
// A year for the batch updates: the administrator's row of year 0 logged
// in, a template and targets with work schedules, records and entitlements.
#include "EmployeeYearFixture.h"

#include "core/EmployeesListCache.h"
#include "employees/BatchUpdateRun.h"

class BatchFixture : public EmployeeYearFixture {
protected:
    static constexpr qint32 kYearStart = 46023;  // Thursday 1 January 2026
    // Thursday 31 December 2026: 46023 + 364, the last of 365 days.
    static constexpr qint32 kYearEnd = 46387;
    static constexpr qint32 kMonday = 46167;     // Monday 25 May 2026

    void SetUp() override {
        EmployeeYearFixture::SetUp();
        if (IsSkipped()) return;
        using namespace modCommon;
        // A ClosedDate of 0 means that the year is open. The same three values go into the globals
        // below, so row and globals agree.
        db.Execute("UPDATE FiscalYears SET CommencingDate = ?, EndingDate = ?, ClosedDate = 0 WHERE RecordID = ?",
                   {kYearStart, kYearEnd, year});
        glFiscalYearStartDate = kYearStart;
        glFiscalYearEndDate = kYearEnd;
        glFiscalYearClosedDate = 0;
        // The administrator's row belongs to year 0. A run is refused for an ADMIN found on the
        // row of another year, or without access to the employees module.
        admin = insertRow(db, "Employees", {{"FiscalYear", 0}, {"LoginID", "ADMIN"}, {"FamilyName", "Admin"},
                                            {"FirstName", "Ada"}, {"AccessToEmployeesModule", 1},
                                            {"DeactivatedDate", 0}});
        glUserID = qint32(admin);
        gsUserName = "ADMIN";
        giAccessToEmployeesModule = 1;
        gblnEnglish = -1;
    }
    void TearDown() override {
        batch::setRunStepHook({});
        EmployeeYearFixture::TearDown();
    }

    // Sets the same day on Monday to Friday: the halves and the hours, and the day length.
    void setWeek(qint64 emp, float firstStart, float firstEnd, float secondStart, float secondEnd, float hours,
                 float daily, std::initializer_list<const char*> days = {"MONDAY", "TUESDAY", "WEDNESDAY",
                                                                         "THURSDAY", "FRIDAY"}) {
        for (const char* day : days) {
            const QString d = QString::fromLatin1(day);
            // The hours columns spell the day differently from the time columns: "MONDAY" gives
            // MONDAY_FirstHalfStart but HoursWorkedMonday.
            const QString hoursColumn = "HoursWorked" + d.left(1) + d.mid(1).toLower();
            db.Execute(QStringLiteral("UPDATE Employees SET %1_FirstHalfStart = ?, %1_FirstHalfEnd = ?, "
                                      "%1_SecondHalfStart = ?, %1_SecondHalfEnd = ?, %2 = ? WHERE RecordID = ?")
                           .arg(d, hoursColumn),
                       {firstStart, firstEnd, secondStart, secondEnd, hours, emp});
        }
        // The day length is a column of its own, written once whatever days are named. Days left
        // out of the list keep what they had.
        db.Execute("UPDATE Employees SET HoursWorkedDaily = ? WHERE RecordID = ?", {daily, emp});
    }

    // Defaults go in with emplace, which leaves a value the caller put in "more" alone; the named
    // arguments are assigned and win over it. A test can thus pass its own TimeMultiplicator, but
    // not another EmployeeID. The stamp of JDOE and 46100 lets it see later whether the run
    // touched the row.
    qint64 record(qint64 emp, qint32 date, int whole, float duration, float start, float end,
                  std::map<QString, QVariant> more = {}) {
        more.emplace("FiscalYear", year);
        more.emplace("CancelledDate", 0);
        more.emplace("TimeMultiplicator", 1);
        more.emplace("ModifiedBy", "JDOE");
        more.emplace("ModifiedDate", 46100);
        more.emplace("Submitted", 0);
        more["EmployeeID"] = emp;
        more["RecordDate"] = date;
        more["WholeDay"] = whole;
        more["Duration"] = duration;
        more["StartTime"] = start;
        more["EndTime"] = end;
        // Follows the duration without the multiplicator: 8 hours at 1.5 are stored as 8 unless
        // the caller passes a total.
        more.emplace("TotalDuration", duration);
        return insertRow(db, "Attendance", more);
    }

    qint64 category(const QString& english, const QString& french) {
        return insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", english},
                                            {"CategoryFrenchName", french}, {"Active", 1}});
    }

    // Carries the same JDOE stamp as record(). Passing 0 for active makes a row that the rescale
    // must leave alone.
    qint64 entitlement(qint64 emp, qint64 cat, float hours, int active = 1) {
        return insertRow(db, "Entitlements", {{"FiscalYear", year}, {"EmployeeID", emp}, {"CategoryID", cat},
                                              {"AnnualEntitlement", hours}, {"Active", active},
                                              {"ModifiedBy", "JDOE"}, {"ModifiedDate", 46100}});
    }

    // Copies templateId as it stands at the call, so it must be set before. The user is the
    // administrator; a test of another login replaces userId afterwards.
    batch::RunRequest request(std::vector<qint64> targets, bool profile, bool schedule) const {
        batch::RunRequest r;
        r.templateId = templateId;
        r.targets = std::move(targets);
        r.profile = profile;
        r.schedule = schedule;
        r.fiscalYear = year;
        r.fiscalYearStart = kYearStart;
        r.today = today;
        r.userId = qint32(admin);
        return r;
    }

    int snapshotsOf(qint64 emp) {
        return value("SELECT COUNT(*) FROM Employees_Modifications WHERE RecordID = ?", {emp}).toInt();
    }
    // Table and column names cannot be bound as parameters, so they are set into the text; the id
    // is bound.
    QVariant column(const QString& table, const QString& col, qint64 id) {
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE RecordID = ?").arg(col, table), {id});
    }
    bool stale() { return employeeslist::IsStale(db, year); }

    qint64 admin = 0;
    // Stays 0 until the derived fixture has created its template employee.
    qint64 templateId = 0;
};

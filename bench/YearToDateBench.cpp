// The global year-to-date statistics (every regular category chosen) and
// the global year-to-date time-bank statistics over the generated year, each
// built into the report window's grid on the database file and on the
// database server, beside its floor: one grouped statement that computes the
// same taken and booked sums per employee and category with their
// entitlements, and one that computes the four time-bank sums per employee.
// Goal: each report within 1.5 times its floor on each engine, and the whole
// process under 300 MB: report_peak_MB is the process's peak while the
// report runs (what its own process would reach), maxRSS_MB the whole run's. The figures read per employee are shown
// beside the program's reading, for comparison.
#include "BenchSupport.h"
#include "ScriptedReports.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "db/Dao.h"
#include "reports/ListFamilies.h"
#include "reports/ReportRun.h"
#include "reports/frmReports.h"

#include <benchmark/benchmark.h>

namespace {

using namespace reports;

// The floors: the figures in one grouped statement, each field touched.
double ytdFloorMs(dao::Database db, bool timeBank, const bench::GeneratedOrganisation& g) {
    // The year's own category ids bound the rows, as in the global reports.
    const qint32 today = dayNumber(environment().today());
    QString sql;
    QVariantList params;
    if (timeBank) {
        sql = QStringLiteral(
            "SELECT Attendance.EmployeeID, SUM(CASE WHEN Attendance.CategoryID = ? THEN Attendance.TotalDuration "
            "ELSE 0 END) AS A, SUM(CASE WHEN Attendance.CategoryID = ? THEN Attendance.TotalDuration ELSE 0 END) "
            "AS C, SUM(CASE WHEN Attendance.CategoryID = ? THEN Attendance.TotalDuration ELSE 0 END) AS P, "
            "SUM(CASE WHEN Attendance.CategoryID = ? THEN Attendance.TotalDuration ELSE 0 END) AS B FROM "
            "Attendance WHERE Attendance.CancelledDate = 0 AND Attendance.CategoryID IN (?, ?, ?, ?) "
            "GROUP BY Attendance.EmployeeID");
        for (int round = 0; round < 2; ++round)
            for (size_t c = 5; c < 9; ++c) params << g.categories[c];
    } else {
        sql = QStringLiteral(
            "SELECT Attendance.EmployeeID, Attendance.CategoryID, SUM(CASE WHEN Attendance.RecordDate <= ? THEN "
            "Attendance.TotalDuration ELSE 0 END) AS Taken, SUM(CASE WHEN Attendance.RecordDate > ? THEN "
            "Attendance.TotalDuration ELSE 0 END) AS Booked, MIN(Entitlements.AnnualEntitlement) AS Annual, "
            "MIN(Entitlements.CarriedOver) AS Carried FROM Attendance LEFT JOIN Entitlements ON "
            "Entitlements.EmployeeID = Attendance.EmployeeID AND Entitlements.CategoryID = Attendance.CategoryID "
            "WHERE Attendance.CancelledDate = 0 AND Attendance.Submitted = 0 AND "
            "Attendance.CategoryID IN (?, ?, ?, ?, ?) GROUP BY Attendance.EmployeeID, Attendance.CategoryID");
        params << today << today;
        for (size_t c = 0; c < 5; ++c) params << g.categories[c];
    }
    return bench::TouchEveryFieldMs(db, sql, params);
}

void warmListOrder(dao::Database db) {
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT EmplID FROM Employees_List WHERE FiscalYear = ? ORDER BY FamilyName COLLATE LOCALE, "
                       "FirstName COLLATE LOCALE, EmplID"),
        {modCommon::giFiscalYear}, dao::dbOpenForwardOnly);
    while (!rs.isEOF()) rs.MoveNext();
}

void BM_GlobalYtd(benchmark::State& state, const bench::GeneratedDatabase& data, const ListFamily* family,
                  RecordReading reading) {
    bench::ScriptedReports program(data);
    for (auto _ : state) {
        const auto window =
            program.openGlobal(family->commandPrefix + QStringLiteral(" GLOBAL"), family->asksCategories, false);
        // One untimed read first, so that neither side pays for a cold cache:
        // the floor's own, the year's employees in the order the report
        // lists them, which also has the server open its locale's collator
        // (some 25-40 ms, once per server session: a program's session has
        // sorted by it long before its first report), and the report's own
        // run (the file's page cache holds much of a small office: the
        // floor, read twice, would otherwise meet only pages it holds).
        ytdFloorMs(window->datAbsence.database(), !family->asksCategories, data.organisation);
        warmListOrder(window->datAbsence.database());
        {
            const auto warm =
                program.openGlobal(family->commandPrefix + QStringLiteral(" GLOBAL"), family->asksCategories, false);
            RunListReport(*warm, *family, ListScope::Global, reading);
            warm->cmdQuit_Click();
        }
        bench::ResetPeakResident();
        const double ms =
            bench::TimedMs(state, [&] { RunListReport(*window, *family, ListScope::Global, reading); });
        state.counters["report_peak_MB"] = bench::PeakResidentMB();
        const double floor = ytdFloorMs(window->datAbsence.database(), !family->asksCategories, data.organisation);
        bench::CountReportAndClose(state, *window, ms, floor);
    }
}

[[maybe_unused]] const bool registered = [] {
    for (const auto& [family, name] :
         {std::pair{&YearToDateStatistics(), "Statistics"}, std::pair{&YearToDateTimeBank(), "TimeBank"}})
        for (const auto& [reading, how] : {std::pair{RecordReading::WholeScope, "GroupedReads"},
                                           std::pair{RecordReading::PerEmployee, "PerEmployee"}})
            bench::OnBothEnginesOnce(std::string("BM_GlobalYtd/") + name + '/' + how, BM_GlobalYtd, family, reading);
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

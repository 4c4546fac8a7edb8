// The global submitted requests, cancelled records, records by category
// (every regular category chosen) and time-bank records lists over the whole
// generated year, each built into the report window's grid on the database
// file and on the database server, beside its floor: the one statement that
// reads the same rows, joined to their employees, in the report's order.
// Goal: each report within 1.5 times its floor on each engine, and the whole
// process under 300 MB: report_peak_MB is the process's peak while the
// report runs (what its own process would reach), maxRSS_MB the whole run's. The program reads the records a
// chunk of employees to a statement; the records read one statement per employee are shown beside, for
// comparison.
#include "BenchSupport.h"
#include "ScriptedReports.h"

#include "reports/ListFamilies.h"
#include "reports/ReportRun.h"
#include "reports/frmReports.h"

#include <benchmark/benchmark.h>

namespace {

using namespace reports;

// The floor: the report's rows in one statement, each field touched.
double floorMs(dao::Database db, const ListFamily& family, const bench::GeneratedOrganisation& g) {
    QVariantList params{g.fiscalYear, g.firstDay, g.lastDay};
    const RecordQuery& q = family.records;
    const QString sql =
        QStringLiteral("SELECT Employees_List.EmplID, Employees_List.FamilyName, Employees_List.FirstName, "
                       "Employees_List.EMail, ") +
        q.columns +
        QStringLiteral(" FROM Employees_List INNER JOIN Attendance ON Attendance.EmployeeID = Employees_List.EmplID") +
        q.joins + QStringLiteral(" WHERE Employees_List.FiscalYear = ? AND ") + q.dateColumn +
        QStringLiteral(" BETWEEN ? AND ? AND ") + q.conditions(params) +
        QStringLiteral(" ORDER BY Employees_List.OrgEnglishName COLLATE LOCALE, Employees_List.DeptEnglishName "
                       "COLLATE LOCALE, Employees_List.GroupEnglishName COLLATE LOCALE, Employees_List.FamilyName "
                       "COLLATE LOCALE, Employees_List.FirstName COLLATE LOCALE, Employees_List.EmplID, ") +
        q.order;
    return bench::TouchEveryFieldMs(db, sql, params);
}

void BM_GlobalList(benchmark::State& state, const bench::GeneratedDatabase& data, const ListFamily* family,
                   RecordReading reading) {
    bench::ScriptedReports program(data);
    for (auto _ : state) {
        const auto window = program.openGlobal(family->commandPrefix + QStringLiteral(" GLOBAL"),
                                               family->asksCategories, true);
        bench::ResetPeakResident();
        const double ms =
            bench::TimedMs(state, [&] { RunListReport(*window, *family, ListScope::Global, reading); });
        state.counters["report_peak_MB"] = bench::PeakResidentMB();
        // After the report: the category list's floor binds the same chosen ids.
        const double floor = floorMs(window->datAbsence.database(), *family, data.organisation);
        bench::CountReportAndClose(state, *window, ms, floor);
    }
}

[[maybe_unused]] const bool registered = [] {
    for (const auto& [family, name] :
         {std::pair{&SubmittedRequestsList(), "Submitted"}, std::pair{&CancelledRecordsList(), "Cancelled"},
          std::pair{&RecordsByCategoryList(), "ByCategory"}, std::pair{&TimeBankRecordsList(), "TimeBank"}})
        for (const auto& [reading, how] : {std::pair{RecordReading::WholeScope, "InChunks"},
                                           std::pair{RecordReading::PerEmployee, "PerEmployee"}})
            bench::OnBothEnginesOnce(std::string("BM_GlobalList/") + name + '/' + how, BM_GlobalList, family, reading);
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

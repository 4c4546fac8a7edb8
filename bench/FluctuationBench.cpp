// The weekly variance report of one week with five categories over the
// generated organisation, built into its window's grids on the database file
// and on the database server, beside its floor: one grouped statement for
// the week's sums per department, group and category and the three weeks
// before per department and group, and one reading the week's effective
// records per employee and day. Goal: within 1.5 times the floor on each
// engine, the whole process under 300 MB (maxRSS_MB).
#include "BenchSupport.h"
#include "ScriptedReports.h"

#include "core/modCommon.h"
#include "reports/FluctuationReport.h"
#include "reports/frmFluctuationReport.h"
#include "ui/CompactFlexGrid.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace modCommon;

// The floor: the same sums and daily categories in two statements.
double VarianceFloorMs(dao::Database db, const fluctuation::Weeks& w, const std::vector<qint32>& ids) {
    const qint32 earliest = w.previousEnds[2] - 6;
    QVariantList sums{w.mlStartDate, w.mlStartDate, w.previousEnds[0] - 6, w.previousEnds[1] - 6, earliest,
                      w.mlEndDate, w.mlStartDate};
    for (qint32 id : ids) sums << id;
    QVariantList daily{w.mlStartDate, w.mlEndDate};
    for (qint32 id : ids) daily << id;
    QElapsedTimer timer;
    timer.start();
    qint64 touched = bench::TouchEveryField(db.OpenRecordset(
        QStringLiteral("SELECT DepartmentID, GroupID, CASE WHEN RecordDate >= ? THEN CategoryID ELSE 0 END AS Cat, "
                       "CASE WHEN RecordDate >= ? THEN 0 WHEN RecordDate >= ? THEN 1 WHEN RecordDate >= ? THEN 2 "
                       "ELSE 3 END AS Wk, SUM(TotalDuration) AS TotalTime FROM Attendance WHERE RecordDate BETWEEN ? "
                       "AND ? AND CancelledDate = 0 AND Submitted = 0 AND (RecordDate < ? OR CategoryID IN (") +
            bench::QuestionMarks(ids.size()) + QStringLiteral(")) GROUP BY DepartmentID, GroupID, Cat, Wk"),
        sums));
    touched += bench::TouchEveryField(db.OpenRecordset(
        QStringLiteral("SELECT EmployeeID, RecordDate, CategoryID FROM Attendance WHERE RecordDate BETWEEN ? AND ? "
                       "AND CancelledDate = 0 AND Submitted = 0 AND CategoryID IN (") +
            bench::QuestionMarks(ids.size()) + QStringLiteral(") GROUP BY EmployeeID, RecordDate, CategoryID"),
        daily));
    benchmark::DoNotOptimize(touched);
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_WeeklyVariance(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const bench::ScriptedProgram program(data);
    const bench::GeneratedOrganisation& g = data.organisation;
    const std::vector<qint32> chosen(g.categories.begin(), g.categories.begin() + 5);
    for (auto _ : state) {
        frmFluctuationReport window;
        window.Form_Load();
        window.ReportPreparation();  // the employee list built before the timing
        const fluctuation::Weeks w = fluctuation::WeeksFrom(g.firstDay + 147, g.firstDay);
        window.mlStartDate = w.mlStartDate;
        window.mlEndDate = w.mlEndDate;
        window.mlPreviousWeek1End = w.previousEnds[0];
        window.mlPreviousWeek2End = w.previousEnds[1];
        window.mlPreviousWeek3End = w.previousEnds[2];
        const fluctuation::Categories c = fluctuation::ReadCategories(window.datAbsence.database(), chosen, true);
        window.miCategoryIDs = c.miCategoryIDs;
        window.msCategoryLabels = c.msCategoryLabels;
        window.SetGrids();
        // Both sides run on a warm cache: the floor once before the timing.
        VarianceFloorMs(window.datAbsence.database(), w, chosen);
        const double ms = bench::TimedMs(state, [&] { window.GenerateReport(); });
        const double floor = VarianceFloorMs(window.datAbsence.database(), w, chosen);
        // The reads and cells alone, without the grids.
        QElapsedTimer timer;
        timer.start();
        const fluctuation::Rows rows = fluctuation::ComputeRows(window.datAbsence.database(), giFiscalYear, w, c, true);
        state.counters["compute_ms"] = double(timer.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(rows.details.size());
        timer.restart();
        benchmark::DoNotOptimize(bench::TouchEveryField(window.datAbsence.database().OpenRecordset(
            QStringLiteral("SELECT Employees_List.DeptID, Employees_List.GroupID, Employees_List.EmplID, "
                           "Employees_List.DeptEnglishName AS DeptName, Employees_List.GroupEnglishName AS GroupName, "
                           "Employees_List.FamilyName, Employees_List.FirstName, Employees.EmployeeID "
                           "FROM Employees_List INNER JOIN Employees ON Employees_List.EmplID = Employees.RecordID "
                           "WHERE Employees_List.FiscalYear = ? AND Employees_List.DeptID > 0"),
            {giFiscalYear})));
        state.counters["list_unsorted_ms"] = double(timer.nsecsElapsed()) / 1e6;
        bench::CountAgainstFloor(state, ms, floor);
        state.counters["summaryRows"] = window.flxSummary->rows() - 1;
        state.counters["detailRows"] = window.flxDetails->rows() - 1;
        window.cmdClose_Click();
    }
}

BENCHMARK_ON_BOTH_ENGINES(BM_WeeklyVariance, ->Iterations(1)->Unit(benchmark::kMillisecond));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

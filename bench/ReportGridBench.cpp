// Memory of a whole-year report grid (2,000 sections, 500,000 detail rows)
// composed through the builders, and the time of its two file outputs.
#include "reports/ReportGrid.h"
#include "reports/ReportHtmlPage.h"
#include "reports/ReportTextExport.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace reports;

double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 : 0;
}

ReportGrid yearReport() {
    ReportGrid grid;
    grid.setHeader({{"Date", 10}, {"Category", 13}, {"Start time", 6.5}, {"End time", 6.5}, {"Duration", 7},
                    {"Justified?", 9}, {"Pending request?", 9}, {"Comment", 15}, {"Entered date", 9}},
                   100);
    for (int s = 0; s < 2000; ++s) {
        grid.addSection({"Organisation", "Department", "Group", QStringLiteral("Family%1, First").arg(s),
                         QStringLiteral("e%1@example.org").arg(s)},
                        7, true);
        for (int d = 0; d < 250; ++d)
            grid.addDetailRow(QStringLiteral("2004-01-%1\tSick leave\t08:00\t12:00\t4:00\tYes\tNo\t  \t2004-02-01").arg(d % 28 + 1));
        grid.addTotalRow(QStringLiteral("TOTAL DURATION OF THE ATTENDANCE RECORDS:"), QStringLiteral("1000:00"), 6);
    }
    return grid;
}

void BM_ReportGridYear(benchmark::State& state) {
    for (auto _ : state) {
        const double before = residentBytes();
        const ReportGrid grid = yearReport();
        state.counters["MB"] = (residentBytes() - before) / 1e6;
        benchmark::DoNotOptimize(grid.rowCount());
    }
}
BENCHMARK(BM_ReportGridYear)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReportTextExportYear(benchmark::State& state) {
    const ReportGrid grid = yearReport();
    for (auto _ : state)
        benchmark::DoNotOptimize(reportTextExport(grid, {}, true, QDate(2004, 3, 1)).size());
}
BENCHMARK(BM_ReportTextExportYear)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReportHtmlPagesYear(benchmark::State& state) {
    const ReportGrid grid = yearReport();
    for (auto _ : state)
        for (int r = 1; r < grid.rowCount(); ++r)
            if (grid.kind(r) == RowKind::EMail)
                benchmark::DoNotOptimize(reportHtmlPage(grid, r, {}, true, QDate(2004, 3, 1)).size());
}
BENCHMARK(BM_ReportHtmlPagesYear)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

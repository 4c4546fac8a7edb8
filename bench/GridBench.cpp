// Memory and time of the compact grid holding a year of report rows
// (500,000 rows of 8 cells), the size the report window reaches.
#include "BenchSupport.h"

#include "ui/CompactFlexGrid.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

void BM_CompactGridYearOfRows(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        const double before = bench::ResidentBytes();
        ui::CompactFlexGrid grid(nullptr, 1, 8);
        grid.setRows(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 8; ++c)
                grid.setTextMatrix(r, c, c == 0 ? QStringLiteral("Family%1, First%1").arg(r % 2000) : QString::number(r * 8 + c));
        grid.setCellBackColor(0, 0, 0x800000);
        state.counters["MB"] = (bench::ResidentBytes() - before) / 1e6;
        state.counters["bytes/cell"] = (bench::ResidentBytes() - before) / (double(rows) * 8);
    }
}
BENCHMARK(BM_CompactGridYearOfRows)->Arg(500000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

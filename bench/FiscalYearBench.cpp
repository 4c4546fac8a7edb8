// Creating the next fiscal year of the generated organisation with
// everything kept, and the two lists of the creation wizard that read the
// most rows, each beside the single statement that reads the same rows.
#include "FiscalYearSetting.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "fiscal/FiscalYearCreation.h"
#include "fiscal/FiscalYearSuccession.h"
#include "fiscal/WizardEntitlements.h"
#include "fiscal/WizardLists.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The generated organisation prepared for a creation.
struct Fixture {
    bench::GeneratedDatabase data;
    QString prepared;  // the generated file with what the creation needs
    QTemporaryDir home;

    Fixture() {
        const QString folder = qEnvironmentVariable("TALLYRA_BENCH_DATA", QDir::temp().filePath(QStringLiteral("tallyra-bench")));
        data = bench::GeneratedFileDatabase(folder);
        setProgramFolder(home.path());
        prepared = bench::PreparedForCreation(data, folder);
    }

    dao::Database open(dao::Workspace ws, const QString& file) const {
        return ws.OpenDatabase(file, false, false, QStringLiteral(";PWD=") + data.key);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_CreateNextYearKeepingEverything(benchmark::State& state) {
    Fixture& f = fixture();
    const auto& g = f.data.organisation;
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    modCommon::gsUserName = QStringLiteral("ADMIN");
    modCommon::gblnEnglish = -1;
    modCommon::giFiscalYear = g.fiscalYear;
    qint64 longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Tallyra.mdb"));
        QFile::copy(f.prepared, file);
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = f.open(ws, file);
        const fiscal::CreationOrder order = bench::KeepEverything(db, g);
        fiscal::FiscalYearCreation run(db);
        QElapsedTimer clock;
        const auto painted = [&] {
            longestGap = std::max(longestGap, clock.restart());
        };
        run.onProgress = [&](const QString&) { painted(); };
        run.onBatch = painted;
        state.ResumeTiming();
        clock.start();
        const auto result = run.GenerateNewFiscalYear(order);
        painted();
        state.PauseTiming();
        if (result.outcome != fiscal::CreationOutcome::Completed)
            state.SkipWithError(prompter.messages.empty() ? "not created" : qPrintable(prompter.messages.back().text));
        ws.Close();
        state.ResumeTiming();
    }
    ui::setPrompter(nullptr);
    state.counters["longest_ms_without_repaint"] = double(longestGap);
    state.SetLabel("file");
}
BENCHMARK(BM_CreateNextYearKeepingEverything)->Unit(benchmark::kSecond)->Iterations(3);

// Step 5's employee list and its floor: its one statement, read.
void BM_EmployeeList(benchmark::State& state) {
    Fixture& f = fixture();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = f.open(ws, f.prepared);
    for (auto _ : state) benchmark::DoNotOptimize(fiscal::LoadEmployees(db, f.data.organisation.fiscalYear, {}, {}, {}).size());
    state.SetLabel("file");
}
BENCHMARK(BM_EmployeeList)->Unit(benchmark::kMillisecond);

void BM_EmployeeListFloor(benchmark::State& state) {
    Fixture& f = fixture();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = f.open(ws, f.prepared);
    for (auto _ : state) {
        long n = 0;
        for (auto rs = db.OpenRecordset(fiscal::EmployeeListStatement(), {f.data.organisation.fiscalYear});
             !rs.isEOF(); rs.MoveNext())
            n += rs.Fields(QStringLiteral("RecordID")).toInt();
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel("file");
}
BENCHMARK(BM_EmployeeListFloor)->Unit(benchmark::kMillisecond);

// Step 7's entitlement rows and their floor: their one statement, read.
void BM_EntitlementRows(benchmark::State& state) {
    Fixture& f = fixture();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = f.open(ws, f.prepared);
    for (auto _ : state) benchmark::DoNotOptimize(fiscal::LoadWorkRows(db, f.data.organisation.fiscalYear, {}).size());
    state.SetLabel("file");
}
BENCHMARK(BM_EntitlementRows)->Unit(benchmark::kMillisecond);

void BM_EntitlementRowsFloor(benchmark::State& state) {
    Fixture& f = fixture();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = f.open(ws, f.prepared);
    for (auto _ : state) {
        double sum = 0;
        for (auto rs = db.OpenRecordset(fiscal::WorkRowsStatement(), {f.data.organisation.fiscalYear});
             !rs.isEOF(); rs.MoveNext())
            sum += rs.Fields(QStringLiteral("AnnualEntitlement")).toDouble();
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("file");
}
BENCHMARK(BM_EntitlementRowsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once
// What every benchmark program shares: the generated organisation on the
// database file and on the database server, opened with its key or its
// role, copies of it prepared for one benchmark, the timed reading loop,
// the server's round trips per operation, the process's resident memory.
#include "OrganisationGenerator.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace bench {

const char* EngineName(Engine engine);  // "file", "server"

// $TALLYRA_BENCH_DATA, or tallyra-bench in the temporary folder.
QString BenchDataFolder();
// The generated organisation of the benchmark data folder (made on first
// use) on the file; on the server, a database copied from the
// administrator tool's empty one, filled by the same generator, analysed
// and checked against the file (the same ids and row counts). Nothing when
// the engine cannot be reached (no server outside scripts/bench).
std::optional<GeneratedDatabase> SharedGeneratedDatabase(Engine engine);
// The file one (always there).
GeneratedDatabase SharedGeneratedDatabase();
// `database` (by default the generated one itself, else a copy of it: a
// file or a server database) opened with the generated database's key or
// the workstations' role.
dao::Database OpenGenerated(dao::Workspace ws, const GeneratedDatabase& data, bool readOnly,
                            const QString& database = {});

// A copy of `source` named `prefix` + the generated database's name (a
// file of the benchmark data folder, or a database of the server), changed
// by `prepare` once and reused by later runs. The copy takes its name only
// once `prepare` has finished, so an interrupted run never leaves a
// half-prepared copy behind.
QString PreparedCopy(const GeneratedDatabase& data, const QString& source, const QString& prefix,
                     const std::function<void(dao::Database)>& prepare);

// A throwaway copy of `database` open in a workspace of its own, for a
// benchmark that changes the database on every iteration.
class ScratchCopy {
public:
    ScratchCopy(const GeneratedDatabase& data, const QString& database);
    ~ScratchCopy();
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    dao::Database db;
    // The copy's file or server database.
    QString name() const { return name_; }

private:
    const GeneratedDatabase data_;
    QTemporaryDir dir_;
    QString serverCopy_;
    QString name_;
    dao::Workspace ws_;
};

// The program's shared state pointing at `database` of `data` (by default
// the generated one) as its configuration would, with a program folder of
// the process (its logs and settings).
void PointProgramAt(const GeneratedDatabase& data, const QString& database = {});

// The server's round trips from construction to report(), per iteration of
// `state`, as the counter "trips".
class RoundTrips {
public:
    RoundTrips();
    void report(benchmark::State& state) const;

private:
    qint64 start_;
};

// The milliseconds of `run()`, its round trips counted.
template <typename Run>
double TimedMs(benchmark::State& state, Run run) {
    QElapsedTimer timer;
    const RoundTrips trips;
    timer.start();
    run();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    trips.report(state);
    return ms;
}

// Times `read(db)` on `database` of `data`; `read` returns what it computed
// so that the work is not optimised away. Labels the engine, counts trips.
// With `warm`, one untimed reading on the same connection comes first.
template <typename Read>
void TimeReading(benchmark::State& state, const GeneratedDatabase& data, const QString& database, Read read,
                 bool warm = false) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = OpenGenerated(ws, data, false, database);
    if (warm) benchmark::DoNotOptimize(read(db));
    const RoundTrips trips;
    for (auto _ : state) benchmark::DoNotOptimize(read(db));
    trips.report(state);
    state.SetLabel(EngineName(data.engine));
    ws.Close();
}

// A benchmark run once per engine: `run(state, data)` with the generated
// organisation of the engine, or skipped when the engine is not reachable.
using EngineBenchmark = std::function<void(benchmark::State&, const GeneratedDatabase&)>;
// Registers `run` as name/File and name/Server, each configured alike.
// Each reports peak_MB: the process's peak while it ran, counted from what
// stayed resident before it (its fixture's making left out), as the
// work's own process would show it; a work and its floor are two
// benchmarks, each with its own.
bool OnBothEngines(const std::string& name, const EngineBenchmark& run,
                   const std::function<void(benchmark::internal::Benchmark*)>& configure);

// Registers `run(state, data, args...)` as name/File and name/Server, each
// run once and shown in milliseconds.
template <typename... Params, typename... Args>
bool OnBothEnginesOnce(const std::string& name,
                       void (*run)(benchmark::State&, const GeneratedDatabase&, Params...), Args... args) {
    return OnBothEngines(
        name, [run, args...](benchmark::State& state, const GeneratedDatabase& data) { run(state, data, args...); },
        [](benchmark::internal::Benchmark* b) { b->Iterations(1)->Unit(benchmark::kMillisecond); });
}

void ResetPeakResident();

// The `Fixture` of the engine, made from its generated database on first
// use and kept until the benchmarks are done or another engine's is asked
// for: what one engine's fixture holds (its grids, its connection's page
// cache) is no part of another engine's peak.
template <typename Fixture>
Fixture& FixtureOf(const GeneratedDatabase& data) {
    static std::map<Engine, std::unique_ptr<Fixture>> made;
    static const bool cleared = (AtBenchmarksEnd([] { made.clear(); }), true);
    (void)cleared;
    if (std::erase_if(made, [&data](const auto& kept) { return kept.first != data.engine; }) > 0)
        ResetPeakResident();
    std::unique_ptr<Fixture>& f = made[data.engine];
    if (!f) {
        f = std::make_unique<Fixture>(data);
        ResetPeakResident();  // what making it took is not the work's
    }
    return *f;
}

// Every field of every row of `rs` read as text (the characters read), as
// a floor reads what a report shows.
qint64 TouchEveryField(dao::Recordset rs);
// The milliseconds of one such reading of `sql`.
double TouchEveryFieldMs(dao::Database db, const QString& sql, const QVariantList& params);

// "?, ?, …": `count` parameter marks, for a list of ids.
QString QuestionMarks(size_t count);

// A floor's reading: every row of `sql`, the sum of one column.
double SumOfColumn(dao::Database db, const QString& sql, const QVariantList& params, const QString& column);

// Resident memory of this process in bytes (0 when unknown).
double ResidentBytes();
// The largest resident memory of this process so far, in MB.
double MaxRssMB();
// The peak resident memory of one piece of work, as its own process would
// show it: ResetPeakResident() gives back the memory freed so far and starts
// the process's peak again from what stays; PeakResidentMB() reads it.
void ResetPeakResident();
double PeakResidentMB();

// A report's time beside its floor's: the counters ms, floor_ms, xFloor
// and maxRSS_MB.
void CountAgainstFloor(benchmark::State& state, double ms, double floorMs);

}  // namespace bench

// BENCHMARK_ON_BOTH_ENGINES(BM_X, ->Unit(benchmark::kMillisecond)->Iterations(3));
#define BENCHMARK_ON_BOTH_ENGINES(run, ...)                                                                    \
    [[maybe_unused]] const bool run##_registered =                                                            \
        bench::OnBothEngines(#run, run, [](benchmark::internal::Benchmark* b) { b __VA_ARGS__; })

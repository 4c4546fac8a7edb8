#pragma once
// What every benchmark program shares: the generated organisation kept in
// the benchmark data folder, opened with its key, copies of it prepared for
// one benchmark, the timed reading loop, the process's resident memory.
#include "OrganisationGenerator.h"

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace bench {

// $TALLYRA_BENCH_DATA, or tallyra-bench in the temporary folder.
QString BenchDataFolder();
// The generated organisation of the benchmark data folder (made on first use).
GeneratedDatabase SharedGeneratedDatabase();
// `file` (by default the generated one itself, else a copy of it) opened
// with the generated database's key.
dao::Database OpenGenerated(dao::Workspace ws, const GeneratedDatabase& data, bool readOnly,
                            const QString& file = {});

// A copy of `source` in the benchmark data folder named `prefix` + the
// generated file's name, changed by `prepare` once and reused by later runs.
// The copy takes its name only once `prepare` has finished, so an
// interrupted run never leaves a half-prepared file behind.
QString PreparedCopy(const GeneratedDatabase& data, const QString& source, const QString& prefix,
                     const std::function<void(dao::Database)>& prepare);

// A throwaway copy of `file` open in a workspace of its own, for a
// benchmark that changes the database on every iteration.
class ScratchCopy {
public:
    ScratchCopy(const GeneratedDatabase& data, const QString& file);
    ~ScratchCopy();
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    dao::Database db;

private:
    QTemporaryDir dir_;
    dao::Workspace ws_;
};

// Times `read(db)` on `file` opened with the generated key; `read` returns
// what it computed so that the work is not optimised away.
template <typename Read>
void TimeReading(benchmark::State& state, const GeneratedDatabase& data, const QString& file, Read read) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = OpenGenerated(ws, data, false, file);
    for (auto _ : state) benchmark::DoNotOptimize(read(db));
    state.SetLabel("file");
}

// A floor's reading: every row of `sql`, the sum of one column.
double SumOfColumn(dao::Database db, const QString& sql, const QVariantList& params, const QString& column);

// Resident memory of this process in bytes (0 when unknown).
double ResidentBytes();

}  // namespace bench

// Creating the next fiscal year of the generated organisation with
// everything kept, and the two lists of the creation wizard that read the
// most rows, each beside the single statement that reads the same rows; on
// the database file and on the database server.
#include "BenchSupport.h"
#include "FiscalYearSetting.h"

#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"
#include "db/ServerEngine.h"
#include "fiscal/CreationTexts.h"
#include "fiscal/FiscalYearCreation.h"
#include "fiscal/WizardEntitlements.h"
#include "fiscal/WizardLists.h"
#include "ui/Prompter.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The generated organisation prepared for a creation.
struct Fixture {
    bench::GeneratedDatabase data;
    QString prepared;  // the generated file with what the creation needs
    QTemporaryDir home;

    explicit Fixture(const bench::GeneratedDatabase& generated) {
        data = generated;
        setProgramFolder(home.path());
        prepared = bench::PreparedForCreation(data);
    }
};

// The scratch copy of the whole database (hundreds of megabytes on the
// file, gigabytes on the server) is written to the disk before the clock
// runs: otherwise the disk is still busy with it while the creation writes
// and commits, and each run times the copy's flush as much as its own work.
void settle() { ::sync(); }

void BM_CreateNextYearKeepingEverything(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    const auto& g = f.data.organisation;
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    modCommon::gsUserName = QStringLiteral("ADMIN");
    modCommon::gblnEnglish = -1;
    modCommon::giFiscalYear = g.fiscalYear;
    qint64 longestGap = 0;
    qint64 trips = 0;
    // Where the time goes: each step's, from its progress text to the next
    // (the last takes the unlock and the commit too), and the lock before.
    constexpr int kSteps = int(fiscal::CreationStep::ValidateNewFiscalYear) + 1;
    std::vector<qint64> stepNs(kSteps + 1, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<bench::ScratchCopy>(f.data, f.prepared);
        settle();
        const fiscal::CreationOrder order = bench::KeepEverything(copy->db, g);
        fiscal::FiscalYearCreation run(copy->db);
        QElapsedTimer clock, stepClock;
        const auto painted = [&] {
            longestGap = std::max(longestGap, clock.restart());
        };
        int step = 0;  // 0: the lock; then each step in turn
        const auto stepEnds = [&] {
            stepNs[size_t(std::min(step, kSteps))] += stepClock.nsecsElapsed();
            stepClock.restart();
            ++step;
        };
        run.onProgress = [&](const QString&) {
            painted();
            stepEnds();
        };
        run.onBatch = painted;
        const qint64 tripsBefore = dao::serverRoundTrips();
        state.ResumeTiming();
        clock.start();
        stepClock.start();
        const auto result = run.GenerateNewFiscalYear(order);
        painted();
        stepEnds();
        state.PauseTiming();
        trips += dao::serverRoundTrips() - tripsBefore;
        if (result.outcome != fiscal::CreationOutcome::Completed)
            state.SkipWithError(prompter.messages.empty() ? "not created" : qPrintable(prompter.messages.back().text));
        copy.reset();
        state.ResumeTiming();
    }
    ui::setPrompter(nullptr);
    state.counters["longest_ms_without_repaint"] = double(longestGap);
    state.counters["trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
    for (int i = 0; i <= kSteps; ++i) {
        const std::string name = i == 0        ? std::string("LockAndChecks")
                                 : i == kSteps ? std::string("ValidateAndCommit")
                                               : fiscal::ProcedureName(fiscal::CreationStep(i - 1)).toStdString();
        state.counters["ms_" + name] = benchmark::Counter(double(stepNs[size_t(i)]) / 1e6, benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_CreateNextYearKeepingEverything, ->Unit(benchmark::kSecond)->Iterations(3));

// The creation's floor: the engine's own copy of its largest tables, the
// year's employees and entitlements each by one INSERT ... SELECT (no id
// mapped, nothing read back), in one transaction on a fresh copy.
void BM_CreateNextYearFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    const auto copyAll = [](const char* name) {
        QStringList columns;
        for (const schema::Column& c : schema::findMainTable(QLatin1String(name))->columns)
            if (c.kind != schema::Kind::Autonumber && c.kind != schema::Kind::Autonumber16) columns << c.name;
        return QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 WHERE FiscalYear = ?")
            .arg(QLatin1String(name), columns.join(QStringLiteral(", ")));
    };
    const QString employees = copyAll("Employees"), entitlements = copyAll("Entitlements");
    qint64 trips = 0;
    // Each statement's time and the commit's.
    qint64 employeesNs = 0, entitlementsNs = 0, commitNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<bench::ScratchCopy>(f.data, f.prepared);
        settle();
        const qint64 tripsBefore = dao::serverRoundTrips();
        state.ResumeTiming();
        {
            QElapsedTimer clock;
            clock.start();
            dao::Transaction transaction(copy->db);
            copy->db.Execute(employees, {f.data.organisation.fiscalYear});
            employeesNs += clock.nsecsElapsed();
            clock.restart();
            copy->db.Execute(entitlements, {f.data.organisation.fiscalYear});
            entitlementsNs += clock.nsecsElapsed();
            clock.restart();
            transaction.Commit();
            commitNs += clock.nsecsElapsed();
        }
        state.PauseTiming();
        trips += dao::serverRoundTrips() - tripsBefore;
        copy.reset();
        state.ResumeTiming();
    }
    state.counters["trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
    const auto ms = [](qint64 ns) { return benchmark::Counter(double(ns) / 1e6, benchmark::Counter::kAvgIterations); };
    state.counters["ms_Employees"] = ms(employeesNs);
    state.counters["ms_Entitlements"] = ms(entitlementsNs);
    state.counters["ms_Commit"] = ms(commitNs);
}
BENCHMARK_ON_BOTH_ENGINES(BM_CreateNextYearFloor, ->Unit(benchmark::kSecond)->Iterations(3));

// Times `read(db, fiscalYear)` on the prepared file.
template <typename Read>
void timeReading(benchmark::State& state, const bench::GeneratedDatabase& data, Read read) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    const qint16 year = f.data.organisation.fiscalYear;
    bench::TimeReading(state, f.data, f.prepared, [&](dao::Database db) { return read(db, year); });
}

// Step 5's employee list and its floor: its one statement, read.
void BM_EmployeeList(benchmark::State& state, const bench::GeneratedDatabase& data) {
    timeReading(state, data, [](dao::Database db, qint16 year) { return fiscal::LoadEmployees(db, year, {}, {}, {}).size(); });
}
BENCHMARK_ON_BOTH_ENGINES(BM_EmployeeList, ->Unit(benchmark::kMillisecond));

void BM_EmployeeListFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    timeReading(state, data, [](dao::Database db, qint16 year) {
        return bench::SumOfColumn(db, fiscal::EmployeeListStatement(), {year}, QStringLiteral("RecordID"));
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_EmployeeListFloor, ->Unit(benchmark::kMillisecond));

// Step 7's entitlement rows and their floor: their one statement, read.
void BM_EntitlementRows(benchmark::State& state, const bench::GeneratedDatabase& data) {
    timeReading(state, data, [](dao::Database db, qint16 year) { return fiscal::LoadWorkRows(db, year, {}).size(); });
}
BENCHMARK_ON_BOTH_ENGINES(BM_EntitlementRows, ->Unit(benchmark::kMillisecond));

void BM_EntitlementRowsFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    timeReading(state, data, [](dao::Database db, qint16 year) {
        return bench::SumOfColumn(db, fiscal::WorkRowsStatement(), {year}, QStringLiteral("AnnualEntitlement"));
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_EntitlementRowsFloor, ->Unit(benchmark::kMillisecond));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

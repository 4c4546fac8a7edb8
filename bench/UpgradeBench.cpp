// The 1.10 upgrade's cost fill over the generated organisation (2,000
// employees, about 500,000 attendance rows), inside the upgrade's
// exclusive transaction as the upgrade runs it, on the database file and on
// the database server. Other workstations wait for this transaction, so it
// must stay short (well under 5 seconds).
#include "BenchSupport.h"

#include "core/ProgramFolder.h"
#include "db/ServerEngine.h"
#include "startup/AttendanceCostFill.h"

#include <memory>

namespace {

void BM_AttendanceCostFill(benchmark::State& state, const bench::GeneratedDatabase& data) {
    QTemporaryDir home;
    setProgramFolder(home.path());
    qint64 trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<bench::ScratchCopy>(data, data.file);
        dao::Database db = copy->db;
        // The upgrade tool works as the server database's owner.
        dao::Workspace ownerWs;
        if (data.engine == bench::Engine::Server) {
            dao::ServerAddress owner = data.owner;
            owner.database = copy->name();
            ownerWs = dao::DBEngine::CreateWorkspace();
            db = ownerWs.OpenServerDatabase(owner);
        }
        // Rates of a few kinds, as employees' rows hold them.
        db.Execute(QStringLiteral("UPDATE Employees SET HourlyRate = 12.5"));
        db.Execute(QStringLiteral("UPDATE Employees SET HourlyRate = 31.75 WHERE RecordID % 3 = 0"));
        db.Execute(QStringLiteral("UPDATE Employees SET HourlyRate = 0 WHERE RecordID % 7 = 0"));
        const qint64 tripsBefore = dao::serverRoundTrips();
        state.ResumeTiming();
        dao::Transaction transaction(db, true);
        FillAttendanceCosts(db, {QStringLiteral("HourlyRate"), QStringLiteral("UnitCost"), QStringLiteral("ExtendedCost")},
                            data.organisation.fiscalYear, 0);
        transaction.Commit();
        state.PauseTiming();
        trips += dao::serverRoundTrips() - tripsBefore;
        if (ownerWs.isSet()) ownerWs.Close();
        copy.reset();
        state.ResumeTiming();
    }
    state.counters["attendance_rows"] = double(data.organisation.attendanceRows);
    state.counters["trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
}
BENCHMARK_ON_BOTH_ENGINES(BM_AttendanceCostFill, ->Unit(benchmark::kSecond)->Iterations(3));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

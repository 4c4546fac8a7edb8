// The closing of the generated organisation's year once its next year is
// created: the two balance lists, each beside the single grouped statement
// that computes the same balances (their floor), and the closing with every
// balance ticked; on the database file and on the database server.
#include "BenchSupport.h"
#include "FiscalYearSetting.h"

#include "core/ProgramFolder.h"
#include "db/ServerEngine.h"
#include "core/modCommon.h"
#include "fiscal/ClosingBalances.h"
#include "fiscal/FiscalYearClosing.h"
#include "fiscal/FiscalYearCreation.h"
#include "ui/Prompter.h"

#include <memory>

namespace {

struct Fixture {
    bench::GeneratedDatabase data;
    QString closing;  // the prepared file with its next year created
    qint16 nextYear = 0;
    QTemporaryDir home;
    ui::ScriptedPrompter prompter;  // every question answered with its first button (Yes)

    explicit Fixture(const bench::GeneratedDatabase& generated) {
        data = generated;
        setProgramFolder(home.path());
        ui::setPrompter(&prompter);
        modCommon::gsUserName = QStringLiteral("ADMIN");
        modCommon::gblnEnglish = -1;
        closing = bench::PreparedCopy(data, bench::PreparedForCreation(data), QStringLiteral("Closing-"),
                                      [this](dao::Database db) {
                                          modCommon::giFiscalYear = year();
                                          fiscal::FiscalYearCreation run(db);
                                          const auto result =
                                              run.GenerateNewFiscalYear(bench::KeepEverything(db, data.organisation));
                                          if (result.outcome != fiscal::CreationOutcome::Completed)
                                              qFatal("the next year could not be created");
                                      });
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        nextYear = qint16(bench::OpenGenerated(ws, data, true, closing)
                              .Scalar(QStringLiteral("SELECT RecordID FROM FiscalYears WHERE CommencingDate = ?"),
                                      {yearEnd() + 1})
                              .toInt());
        ws.Close();
    }

    ~Fixture() { ui::setPrompter(nullptr); }

    qint16 year() const { return data.organisation.fiscalYear; }
    qint32 yearEnd() const { return data.organisation.lastDay; }
};

// Each list and its floor is read once untimed on its connection first:
// the wizard's list is read again at FINISH, so its pages are warm then,
// and a single timed reading met pages cold or warm by the order the
// benchmarks ran in (its figure moved by a third between runs).
template <typename Read>
void timeWarmReading(benchmark::State& state, const Fixture& f, Read read) {
    bench::TimeReading(state, f.data, f.closing, read, true);
}

// A floor: the single grouped statement that computes the same balances,
// every row read, as a list builder must at the least.
void timeFloor(benchmark::State& state, const Fixture& f, const QString& sql, const QVariantList& params) {
    timeWarmReading(state, f, [&](dao::Database db) {
        return bench::SumOfColumn(db, sql, params, QStringLiteral("Balance"));
    });
}

void BM_EntitlementBalances(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const Fixture& f = bench::FixtureOf<Fixture>(data);
    timeWarmReading(state, f, [&f](dao::Database db) {
        return fiscal::LoadEntitlementBalances(db, f.year(), f.yearEnd(), [](int, int) {}).size();
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_EntitlementBalances, ->Unit(benchmark::kMillisecond)->Iterations(3));

void BM_EntitlementBalancesFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const Fixture& f = bench::FixtureOf<Fixture>(data);
    const QString sql = QStringLiteral(
        "SELECT n.AnnualEntitlement - COALESCE(u.Used, 0) AS Balance, se.RecordID AS NextEmployee, "
        "sc.RecordID AS NextCategory, e.FamilyName, e.FirstName, c.CategoryEnglishName FROM Entitlements n "
        "INNER JOIN Employees e ON e.RecordID = n.EmployeeID INNER JOIN Categories c ON c.RecordID = n.CategoryID "
        "INNER JOIN Employees se ON se.PreviousID = n.EmployeeID AND se.FiscalYear = ? "
        "INNER JOIN Categories sc ON sc.PreviousID = n.CategoryID AND sc.FiscalYear = ? "
        "LEFT JOIN (SELECT a.EmployeeID, a.CategoryID, SUM(a.TotalDuration) AS Used FROM Attendance a "
        "WHERE a.FiscalYear = ? AND a.CancelledDate = 0 GROUP BY a.EmployeeID, a.CategoryID) u "
        "ON u.EmployeeID = n.EmployeeID AND u.CategoryID = n.CategoryID "
        "WHERE n.FiscalYear = ? AND n.Active = 1 AND n.AnnualEntitlement <> 0 "
        "ORDER BY %1, n.RecordID")
        // The server's citext names sorted by their folded texts, as the list sorts them.
        .arg(data.engine == bench::Engine::Server
                 ? QStringLiteral("lower(e.FamilyName) COLLATE ucs_basic, lower(e.FirstName) COLLATE ucs_basic, "
                                  "lower(c.CategoryEnglishName) COLLATE ucs_basic")
                 : QStringLiteral("e.FamilyName, e.FirstName, c.CategoryEnglishName"));
    timeFloor(state, f, sql, {f.nextYear, f.nextYear, f.year(), f.year()});
}
BENCHMARK_ON_BOTH_ENGINES(BM_EntitlementBalancesFloor, ->Unit(benchmark::kMillisecond)->Iterations(3));

void BM_TimeBankBalances(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const Fixture& f = bench::FixtureOf<Fixture>(data);
    std::size_t lines = 0;
    timeWarmReading(state, f, [&](dao::Database db) {
        const auto banks = fiscal::LoadTimeBankBalances(db, f.year(), f.yearEnd(), [](int, int) {});
        if (banks.categoriesMissing) state.SkipWithError("the next year has no time-bank categories");
        lines = banks.lines.size();
        return lines;
    });
    state.counters["lines"] = double(lines);
}
BENCHMARK_ON_BOTH_ENGINES(BM_TimeBankBalances, ->Unit(benchmark::kMillisecond)->Iterations(3));

void BM_TimeBankBalancesFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const Fixture& f = bench::FixtureOf<Fixture>(data);
    const QString sql = QStringLiteral(
        "SELECT e.RecordID, e.FamilyName, e.FirstName, s.RecordID AS NextEmployee, SUM(a.TotalDuration) AS Balance "
        "FROM Employees e INNER JOIN Attendance a ON a.EmployeeID = e.RecordID "
        "INNER JOIN Categories c ON c.RecordID = a.CategoryID "
        "INNER JOIN Employees s ON s.PreviousID = e.RecordID AND s.FiscalYear = ? "
        "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 AND c.TimeBankRelated = 1 AND a.CancelledDate = 0 "
        "GROUP BY e.RecordID, e.FamilyName, e.FirstName, s.RecordID ORDER BY e.FamilyName, e.FirstName, e.RecordID");
    timeFloor(state, f, sql, {f.nextYear, f.year()});
}
BENCHMARK_ON_BOTH_ENGINES(BM_TimeBankBalancesFloor, ->Unit(benchmark::kMillisecond)->Iterations(3));

// FINISH with every balance of both lists ticked, on a fresh copy each time.
void BM_CloseWithEverythingTicked(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    ui::setPrompter(&f.prompter);  // the fixture of the other engine may have taken its place
    std::size_t carried = 0;
    qint64 trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<bench::ScratchCopy>(f.data, f.closing);
        dao::Database db = copy->db;
        fiscal::ClosingOrder order;
        order.yearName = QStringLiteral("2004");
        order.fiscalYear = f.year();
        order.yearEnd = f.yearEnd();
        order.shownAt = db.CurrentChangeMark();
        order.entitlements = fiscal::LoadEntitlementBalances(db, f.year(), f.yearEnd());
        order.timeBanks = fiscal::LoadTimeBankBalances(db, f.year(), f.yearEnd()).lines;
        for (auto& line : order.entitlements) line.ticked = true;
        for (auto& line : order.timeBanks) line.ticked = true;
        carried = order.entitlements.size() + order.timeBanks.size();
        fiscal::FiscalYearClosing closing(db);
        closing.onProgress = [](const QString&) {};
        const qint64 tripsBefore = dao::serverRoundTrips();
        state.ResumeTiming();
        const fiscal::ClosingOutcome outcome = closing.CloseFiscalYear(order);
        state.PauseTiming();
        trips += dao::serverRoundTrips() - tripsBefore;
        copy.reset();
        if (outcome != fiscal::ClosingOutcome::Completed) {
            const QString told = f.prompter.messages.empty() ? QString() : f.prompter.messages.back().text;
            static std::string why;  // outlives the call: the library may keep the pointer
            why = ("not closed: " + told.simplified()).toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["balances"] = double(carried);
    state.counters["trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
}
BENCHMARK_ON_BOTH_ENGINES(BM_CloseWithEverythingTicked, ->Unit(benchmark::kSecond)->Iterations(3));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

// The closing of the generated organisation's year once its next year is
// created: the two balance lists, each beside the single grouped statement
// that computes the same balances (their floor), and the closing with every
// balance ticked.
#include "FiscalYearSetting.h"

#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "fiscal/ClosingBalances.h"
#include "fiscal/FiscalYearClosing.h"
#include "fiscal/FiscalYearCreation.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    bench::GeneratedDatabase data;
    QString closing;  // the prepared file with its next year created
    qint16 nextYear = 0;
    QTemporaryDir home;
    ui::ScriptedPrompter prompter;  // every question answered with its first button (Yes)

    Fixture() {
        const QString folder = qEnvironmentVariable("TALLYRA_BENCH_DATA", QDir::temp().filePath(QStringLiteral("tallyra-bench")));
        data = bench::GeneratedFileDatabase(folder);
        const QString prepared = bench::PreparedForCreation(data, folder);
        closing = QDir(folder).filePath(QStringLiteral("Closing-") + QFileInfo(data.file).fileName());
        setProgramFolder(home.path());
        ui::setPrompter(&prompter);
        modCommon::gsUserName = QStringLiteral("ADMIN");
        modCommon::gblnEnglish = -1;
        if (QFileInfo::exists(closing)) return;
        QFile::copy(prepared, closing + QStringLiteral(".part"));
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = open(ws, closing + QStringLiteral(".part"));
        // The generator names two system categories apart from the program;
        // the closing finds them by the program's names.
        db.Execute(QStringLiteral("UPDATE Categories SET SystemName = 'Time accumulated' "
                                  "WHERE SystemName = 'TimeAccumulated'"));
        db.Execute(QStringLiteral("UPDATE Categories SET SystemName = 'Time borrowed' WHERE SystemName = 'TimeBorrowed'"));
        modCommon::giFiscalYear = data.organisation.fiscalYear;
        fiscal::FiscalYearCreation run(db);
        const auto result = run.GenerateNewFiscalYear(bench::KeepEverything(db, data.organisation));
        ws.Close();
        if (result.outcome != fiscal::CreationOutcome::Completed) qFatal("the next year could not be created");
        QFile::rename(closing + QStringLiteral(".part"), closing);
    }

    dao::Database open(dao::Workspace ws, const QString& file) const {
        return ws.OpenDatabase(file, false, false, QStringLiteral(";PWD=") + data.key);
    }
    qint16 year() const { return data.organisation.fiscalYear; }
    qint32 yearEnd() const { return data.organisation.lastDay; }
    qint16 next(dao::Database db) const {
        return qint16(db.Scalar(QStringLiteral("SELECT RecordID FROM FiscalYears WHERE CommencingDate = ?"),
                                {yearEnd() + 1})
                          .toInt());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Reads every row of a statement, as a list builder must at the least.
void readAll(dao::Database db, const QString& sql, const QVariantList& params) {
    double sum = 0;
    for (auto rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext())
        sum += rs.Fields(QStringLiteral("Balance")).toDouble();
    benchmark::DoNotOptimize(sum);
}

void BM_EntitlementBalances(benchmark::State& state) {
    Fixture& f = fixture();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = f.open(ws, f.closing);
    for (auto _ : state)
        benchmark::DoNotOptimize(fiscal::LoadEntitlementBalances(db, f.year(), f.yearEnd(),
                                                                 [](int, int) {}).size());
    state.SetLabel("file");
}
BENCHMARK(BM_EntitlementBalances)->Unit(benchmark::kMillisecond);

void BM_EntitlementBalancesFloor(benchmark::State& state) {
    Fixture& f = fixture();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = f.open(ws, f.closing);
    const qint16 next = f.next(db);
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
        "ORDER BY e.FamilyName, e.FirstName, c.CategoryEnglishName, n.RecordID");
    for (auto _ : state) readAll(db, sql, {next, next, f.year(), f.year()});
    state.SetLabel("file");
}
BENCHMARK(BM_EntitlementBalancesFloor)->Unit(benchmark::kMillisecond);

void BM_TimeBankBalances(benchmark::State& state) {
    Fixture& f = fixture();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = f.open(ws, f.closing);
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto banks = fiscal::LoadTimeBankBalances(db, f.year(), f.yearEnd(), [](int, int) {});
        if (banks.categoriesMissing) state.SkipWithError("the next year has no time-bank categories");
        lines = banks.lines.size();
    }
    state.counters["lines"] = double(lines);
    state.SetLabel("file");
}
BENCHMARK(BM_TimeBankBalances)->Unit(benchmark::kMillisecond);

void BM_TimeBankBalancesFloor(benchmark::State& state) {
    Fixture& f = fixture();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = f.open(ws, f.closing);
    const qint16 next = f.next(db);
    const QString sql = QStringLiteral(
        "SELECT e.RecordID, e.FamilyName, e.FirstName, s.RecordID AS NextEmployee, SUM(a.TotalDuration) AS Balance "
        "FROM Employees e INNER JOIN Attendance a ON a.EmployeeID = e.RecordID "
        "INNER JOIN Categories c ON c.RecordID = a.CategoryID "
        "INNER JOIN Employees s ON s.PreviousID = e.RecordID AND s.FiscalYear = ? "
        "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 AND c.TimeBankRelated = 1 AND a.CancelledDate = 0 "
        "GROUP BY e.RecordID, e.FamilyName, e.FirstName, s.RecordID ORDER BY e.FamilyName, e.FirstName, e.RecordID");
    for (auto _ : state) readAll(db, sql, {next, f.year()});
    state.SetLabel("file");
}
BENCHMARK(BM_TimeBankBalancesFloor)->Unit(benchmark::kMillisecond);

// FINISH with every balance of both lists ticked, on a fresh copy each time.
void BM_CloseWithEverythingTicked(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t carried = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Tallyra.mdb"));
        QFile::copy(f.closing, file);
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = f.open(ws, file);
        fiscal::ClosingOrder order;
        order.yearName = QStringLiteral("2004");
        order.fiscalYear = f.year();
        order.yearEnd = f.yearEnd();
        order.entitlements = fiscal::LoadEntitlementBalances(db, f.year(), f.yearEnd());
        order.timeBanks = fiscal::LoadTimeBankBalances(db, f.year(), f.yearEnd()).lines;
        for (auto& line : order.entitlements) line.ticked = true;
        for (auto& line : order.timeBanks) line.ticked = true;
        carried = order.entitlements.size() + order.timeBanks.size();
        fiscal::FiscalYearClosing closing(db);
        closing.onProgress = [](const QString&) {};
        state.ResumeTiming();
        const fiscal::ClosingOutcome outcome = closing.CloseFiscalYear(order);
        state.PauseTiming();
        if (outcome != fiscal::ClosingOutcome::Completed) state.SkipWithError("not closed");
        ws.Close();
        state.ResumeTiming();
    }
    state.counters["balances"] = double(carried);
    state.SetLabel("file");
}
BENCHMARK(BM_CloseWithEverythingTicked)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::setPrompter(nullptr);
    return 0;
}

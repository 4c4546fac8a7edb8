// Creating the next fiscal year of the generated organisation with
// everything kept, and the two lists of the creation wizard that read the
// most rows, each beside the single statement that reads the same rows.
#include "BenchSupport.h"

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

// The generated organisation as a creation needs it: one removable
// category beside the eight system ones, an entitlement for every employee
// and category, and a main and backup approver for every employee.
struct Fixture {
    bench::GeneratedDatabase data;
    QString prepared;  // the generated file with what the creation needs
    QTemporaryDir home;

    Fixture() {
        data = bench::SharedGeneratedDatabase();
        prepared = QDir(bench::BenchDataFolder()).filePath(QStringLiteral("FiscalYear-") + QFileInfo(data.file).fileName());
        setProgramFolder(home.path());
        if (QFileInfo::exists(prepared)) return;
        QFile::copy(data.file, prepared + QStringLiteral(".part"));
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = bench::OpenGenerated(ws, data, false, prepared + QStringLiteral(".part"));
        const auto& g = data.organisation;
        dao::Transaction transaction(db);
        db.Execute(QStringLiteral("UPDATE Categories SET CanBeRemoved = 1 WHERE SystemName = ''"));
        QStringList tuples;
        QVariantList params;
        const auto flush = [&] {
            if (tuples.isEmpty()) return;
            db.Execute(QStringLiteral("INSERT INTO Entitlements (FiscalYear, EmployeeID, CategoryID, AnnualEntitlement, "
                                      "MayBeCarriedOver, Active) VALUES ") + tuples.join(QStringLiteral(", ")),
                       params);
            tuples.clear();
            params.clear();
        };
        for (size_t e = 0; e < g.employees.size(); ++e) {
            const size_t group = e % g.groups.size();
            const qint32 main = g.employees[group], backup = g.employees[(group + 1) % g.groups.size()];
            if (main != g.employees[e])
                db.Execute(QStringLiteral("UPDATE Employees SET AttendanceApprovedBy_Main = ?, AttendanceApprovedBy_Backup = ? "
                                          "WHERE RecordID = ?"),
                           {main, backup, g.employees[e]});
            for (qint32 c : g.categories) {
                tuples << QStringLiteral("(?, ?, ?, ?, ?, ?)");
                params << g.fiscalYear << g.employees[e] << c << 37.5 << int(e % 2) << 1;
                if (tuples.size() == 150) flush();
            }
        }
        flush();
        transaction.Commit();
        ws.Close();
        QFile::rename(prepared + QStringLiteral(".part"), prepared);
    }

    dao::Database open(dao::Workspace ws, const QString& file) const {
        return bench::OpenGenerated(ws, data, false, file);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

fiscal::CreationOrder keepEverything(dao::Database db, const bench::GeneratedOrganisation& g) {
    fiscal::CreationOrder order;
    order.typedName = QStringLiteral("2005");
    order.startDate = g.lastDay + 1;
    order.endDate = fiscal::NewYearEndDate(order.startDate);
    const auto ids = [](const fiscal::TickList& list) { return fiscal::TickedIds(list); };
    const fiscal::TickList organizations = fiscal::LoadOrganizations(db, g.fiscalYear);
    const fiscal::TickList departments = fiscal::LoadDepartments(db, organizations);
    const fiscal::TickList groups = fiscal::LoadGroups(db, departments);
    order.organizations = ids(organizations);
    order.departments = ids(departments);
    order.groups = ids(groups);
    order.employees = ids(fiscal::LoadEmployees(db, g.fiscalYear, {}, {}, {}));
    order.categories = ids(fiscal::LoadCategories(db, g.fiscalYear));
    for (const fiscal::GridRow& row : fiscal::LoadWorkRows(db, g.fiscalYear, {})) order.entitlements.push_back(row.work);
    order.expectedOrganizations = qint16(order.organizations.size());
    order.expectedDepartments = qint32(order.departments.size());
    order.expectedGroups = qint32(order.groups.size());
    order.expectedEmployees = qint32(order.employees.size());
    order.expectedCategories = qint32(order.categories.size());
    return order;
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
        const fiscal::CreationOrder order = keepEverything(db, g);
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

// Times `read(db, fiscalYear)` on the prepared file.
template <typename Read>
void timeReading(benchmark::State& state, Read read) {
    Fixture& f = fixture();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = f.open(ws, f.prepared);
    for (auto _ : state) benchmark::DoNotOptimize(read(db, f.data.organisation.fiscalYear));
    state.SetLabel("file");
}

// A floor: the one statement of a list, every row read.
double sumOfColumn(dao::Database db, const QString& statement, qint16 year, const QString& column) {
    double sum = 0;
    for (auto rs = db.OpenRecordset(statement, {year}); !rs.isEOF(); rs.MoveNext())
        sum += rs.Fields(column).toDouble();
    return sum;
}

// Step 5's employee list and its floor: its one statement, read.
void BM_EmployeeList(benchmark::State& state) {
    timeReading(state, [](dao::Database db, qint16 year) { return fiscal::LoadEmployees(db, year, {}, {}, {}).size(); });
}
BENCHMARK(BM_EmployeeList)->Unit(benchmark::kMillisecond);

void BM_EmployeeListFloor(benchmark::State& state) {
    timeReading(state, [](dao::Database db, qint16 year) {
        return sumOfColumn(db, fiscal::EmployeeListStatement(), year, QStringLiteral("RecordID"));
    });
}
BENCHMARK(BM_EmployeeListFloor)->Unit(benchmark::kMillisecond);

// Step 7's entitlement rows and their floor: their one statement, read.
void BM_EntitlementRows(benchmark::State& state) {
    timeReading(state, [](dao::Database db, qint16 year) { return fiscal::LoadWorkRows(db, year, {}).size(); });
}
BENCHMARK(BM_EntitlementRows)->Unit(benchmark::kMillisecond);

void BM_EntitlementRowsFloor(benchmark::State& state) {
    timeReading(state, [](dao::Database db, qint16 year) {
        return sumOfColumn(db, fiscal::WorkRowsStatement(), year, QStringLiteral("AnnualEntitlement"));
    });
}
BENCHMARK(BM_EntitlementRowsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

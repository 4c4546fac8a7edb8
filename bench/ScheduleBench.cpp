// The global schedule of 31 days with every weekday and every regular
// category, built for the generated organisation (2,000 employees), beside
// its floor: the one statement that reads the effective records of the
// chosen categories in those days for every employee. Goal: within 1.5
// times the floor, the process under 300 MB. On the database file and on
// the database server.
#include "BenchSupport.h"

#include "core/modCommon.h"
#include "schedules/ScheduleBuilder.h"
#include "ui/DataWindow.h"
#include "ui/CompactFlexGrid.h"


namespace {

constexpr int kDays = 31;

struct Fixture {
    bench::GeneratedDatabase data;
    std::vector<qint32> categories;  // the regular (not time-bank) ones

    explicit Fixture(const bench::GeneratedDatabase& generated) {
        data = generated;
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = bench::OpenGenerated(ws, data, true);
        for (auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID FROM Categories WHERE FiscalYear = ? AND "
                                                       "TimeBankRelated = 0 ORDER BY RecordID"),
                                        {data.organisation.fiscalYear});
             !rs.isEOF(); rs.MoveNext())
            categories.push_back(rs.Fields(QStringLiteral("RecordID")).toInt());
        ws.Close();
    }
    // The program's shared state at this engine's organisation.
    void point() const {
        using namespace modCommon;
        bench::PointProgramAt(data);
        giFiscalYear = data.organisation.fiscalYear;
        gblnEnglish = -1;
        giCanGenerateReports = 1;
        giGlobalLevelRead = 1;
    }
    qint32 start() const { return data.organisation.firstDay + 60; }
};

class BenchWindow : public DataWindow {
public:
    BenchWindow() : DataWindow(QStringLiteral("frmSchedules")) {}
};

void BM_GlobalScheduleOf31Days(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    f.point();
    const auto scope = schedules::ScopeByWord(QStringLiteral("GLOBAL"));
    BenchWindow window;
    window.ConnectToDatabase();
    const auto build = [&] {
        ui::CompactFlexGrid grid(nullptr, 1, 16);
        schedules::PrepareScheduleGrid(grid);
        pickers::ScheduleMembers members;
        schedules::ScheduleFlags flags;
        schedules::ScheduleSteps steps;
        steps.askCategories = [&f] {
            modCommon::glSelectedCategories.fill(0);
            for (size_t i = 0; i < f.categories.size(); ++i) modCommon::glSelectedCategories[i] = f.categories[i];
        };
        steps.askPeriod = [&f, &members] {
            members.mlStartDate = f.start();
            members.mlEndDate = f.start() + kDays - 1;
        };
        steps.askWeekdays = [] { modCommon::giSelectedWeekdays.fill(1); };
        schedules::ScheduleBuilder builder(*scope, window, members, flags, grid, steps);
        builder.Run();
        if (!flags.mblnCompiled) state.SkipWithError("the schedule was not built");
        benchmark::DoNotOptimize(grid.rows());
    };
    // Built once before the timing, as the floor reads once before its own:
    // both are timed once the period's rows have been read, and the employee
    // list the generator leaves to be built is built here, not timed.
    build();
    const bench::RoundTrips trips;
    for (auto _ : state) build();
    trips.report(state);
    state.counters["resident_MB"] = bench::ResidentBytes() / 1e6;
    window.DisconnectFromDatabase();
    dao::DBEngine::Workspaces(0).Close();  // the other engine's run connects anew
}
BENCHMARK_ON_BOTH_ENGINES(BM_GlobalScheduleOf31Days, ->Unit(benchmark::kMillisecond));

// The floor: the effective records of the chosen categories in the 31 days
// of every listed employee, in one statement.
void BM_FloorOneStatement(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    QStringList marks;
    QVariantList params{f.start(), f.start() + kDays - 1};
    for (qint32 id : f.categories) {
        marks << QStringLiteral("?");
        params << id;
    }
    params << f.data.organisation.fiscalYear;
    const QString sql = QStringLiteral("SELECT EmployeeID, RecordDate, WholeDay, TotalDuration FROM Attendance WHERE "
                                       "RecordDate >= ? AND RecordDate <= ? AND Submitted = 0 AND CancelledDate = 0 "
                                       "AND CategoryID IN (%1) AND EmployeeID IN (SELECT EmplID FROM Employees_List "
                                       "WHERE FiscalYear = ?)")
                            .arg(marks.join(QStringLiteral(", ")));
    {
        // Read once before the timing, as the schedule is built once before its own.
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        const dao::Database db = bench::OpenGenerated(ws, f.data, true);
        benchmark::DoNotOptimize(bench::SumOfColumn(db, sql, params, QStringLiteral("WholeDay")));
        ws.Close();
    }
    bench::TimeReading(state, f.data, {}, [&](dao::Database db) {
        return bench::SumOfColumn(db, sql, params, QStringLiteral("WholeDay"));
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_FloorOneStatement, ->Unit(benchmark::kMillisecond));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

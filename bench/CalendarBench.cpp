// Loading and colouring one employee's calendar year in the generated
// organisation, beside the single statement that reads the same rows; on
// the database file and on the database server.
#include "BenchSupport.h"

#include "core/modCommon.h"
#include "main/CalendarData.h"
#include "main/MainCalendar.h"
#include "ui/DataWindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    bench::GeneratedDatabase data;
    dao::Workspace ws;
    dao::Database db;
    calendar::Selection selection;

    explicit Fixture(const bench::GeneratedDatabase& generated) {
        data = generated;
        ws = dao::DBEngine::CreateWorkspace();
        db = bench::OpenGenerated(ws, data, true);
        const auto& g = data.organisation;
        const qint32 employee = g.employees[g.employees.size() / 2];
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT OrganizationID, DepartmentID, GroupID FROM Employees WHERE RecordID = ?"), {employee});
        selection.organization = qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt());
        selection.department = rs.Fields(QStringLiteral("DepartmentID")).toInt();
        selection.group = rs.Fields(QStringLiteral("GroupID")).toInt();
        selection.employee = employee;
        rs.Close();
    }
};

// What one calendar build reads and computes for an employee: the year,
// the holidays and the day length, read together as the window reads them.
void BM_CalendarYearOfOneEmployee(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    const auto& g = f.data.organisation;
    const bench::RoundTrips trips;
    for (auto _ : state) {
        const calendar::BuildReading build =
            calendar::ReadCalendarBuild(f.db, g.fiscalYear, g.firstDay, g.lastDay, f.selection);
        const QString text = calendar::HoursText(build.year->yearTotal, build.dailyHours, true);
        benchmark::DoNotOptimize(build.year->colours.size() + build.holidays.size());
        benchmark::DoNotOptimize(build.year->timeBank);
        benchmark::DoNotOptimize(text);
    }
    trips.report(state);
}
BENCHMARK_ON_BOTH_ENGINES(BM_CalendarYearOfOneEmployee, ->Unit(benchmark::kMillisecond));

// The floor: one statement reading the employee's rows of the year.
void BM_FloorOneStatement(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    const auto& g = f.data.organisation;
    const bench::RoundTrips trips;
    for (auto _ : state) {
        long sum = 0;
        dao::Recordset rs = f.db.OpenRecordset(
            QStringLiteral("SELECT RecordDate, CategoryID, TotalDuration FROM Attendance WHERE EmployeeID = ? "
                           "AND RecordDate BETWEEN ? AND ? ORDER BY RecordDate, CategoryID"),
            {f.selection.employee, g.firstDay, g.lastDay});
        for (; !rs.isEOF(); rs.MoveNext()) sum += rs.Fields(QStringLiteral("CategoryID")).toInt();
        rs.Close();
        benchmark::DoNotOptimize(sum);
    }
    trips.report(state);
}
BENCHMARK_ON_BOTH_ENGINES(BM_FloorOneStatement, ->Unit(benchmark::kMillisecond));

// The whole build of the calendar grid: reads, colours, holidays, cells.
class BenchHost : public QWidget, public DataWindow {
public:
    BenchHost() : DataWindow(QStringLiteral("frmMain")) {}
    bool exitSub = false, suspendTimer = false;
};

void BM_CalendarGridBuild(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    const auto& g = f.data.organisation;
    bench::PointProgramAt(data);
    using namespace modCommon;
    giFiscalYear = g.fiscalYear;
    glFiscalYearStartDate = g.firstDay;
    glFiscalYearEndDate = g.lastDay;
    giOrganization = f.selection.organization;
    glDepartment = f.selection.department;
    glGroup = f.selection.group;
    glEmployee = f.selection.employee;
    gblnShowApproved = -1;
    gblnEnglish = -1;
    BenchHost host;
    MainCalendar calendar(&host, &host, host, host.exitSub, host.suspendTimer);
    calendar.LoadDates();  // the window's connection made before the timing, as once shown
    const bench::RoundTrips trips;
    for (auto _ : state) calendar.LoadDates();
    trips.report(state);
    dao::DBEngine::Workspaces(0).Close();  // the other engine's run connects anew
}
BENCHMARK_ON_BOTH_ENGINES(BM_CalendarGridBuild, ->Unit(benchmark::kMillisecond));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

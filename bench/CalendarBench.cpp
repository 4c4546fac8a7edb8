// Loading and colouring one employee's calendar year in the generated
// organisation, beside the single statement that reads the same rows.
#include "BenchSupport.h"

#include "core/modCommon.h"
#include "main/CalendarData.h"
#include "main/MainCalendar.h"
#include "ui/DataWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    bench::GeneratedDatabase data;
    dao::Workspace ws;
    dao::Database db;
    calendar::Selection selection;

    Fixture() {
        data = bench::SharedGeneratedDatabase();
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

Fixture& fixture() {
    static Fixture f;
    return f;
}

// What one calendar build reads and computes for an employee.
void BM_CalendarYearOfOneEmployee(benchmark::State& state) {
    Fixture& f = fixture();
    const auto& g = f.data.organisation;
    for (auto _ : state) {
        const double total = calendar::ReadYearTotal(f.db, g.fiscalYear, f.selection);
        const auto colours = calendar::ReadDayColours(f.db, g.firstDay, g.lastDay, f.selection);
        const auto holidays = calendar::ReadHolidays(f.db, g.firstDay, g.lastDay);
        const double balance = calendar::ReadTimeBankBalance(f.db, f.selection);
        const QString text = calendar::HoursText(total, calendar::ReadDailyHours(f.db, f.selection.employee), true);
        benchmark::DoNotOptimize(colours.size() + holidays.size());
        benchmark::DoNotOptimize(balance);
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel("file");
}
BENCHMARK(BM_CalendarYearOfOneEmployee)->Unit(benchmark::kMillisecond);

// The floor: one statement reading the employee's rows of the year.
void BM_FloorOneStatement(benchmark::State& state) {
    Fixture& f = fixture();
    const auto& g = f.data.organisation;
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
    state.SetLabel("file");
}
BENCHMARK(BM_FloorOneStatement)->Unit(benchmark::kMillisecond);

// The whole build of the calendar grid: reads, colours, holidays, cells.
class BenchHost : public QWidget, public DataWindow {
public:
    BenchHost() : DataWindow(QStringLiteral("frmMain")) {}
    bool exitSub = false, suspendTimer = false;
};

void BM_CalendarGridBuild(benchmark::State& state) {
    Fixture& f = fixture();
    const auto& g = f.data.organisation;
    // The program finds its main database as Tallyra.mdb in gsDatabasePath.
    const QString folder = QFileInfo(f.data.file).dir().filePath(QStringLiteral("program"));
    QDir().mkpath(folder);
    QFile::remove(QDir(folder).filePath(QStringLiteral("Tallyra.mdb")));
    QFile::link(f.data.file, QDir(folder).filePath(QStringLiteral("Tallyra.mdb")));
    using namespace modCommon;
    gsDatabasePath = folder;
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
    for (auto _ : state) calendar.LoadDates();
    state.SetLabel("file");
}
BENCHMARK(BM_CalendarGridBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

// The weekly variance report of one week with five categories over the
// generated organisation, built into its window's grids on the database file
// and on the database server, beside its floor: one grouped statement for
// the week's sums per department, group and category and the three weeks
// before per department and group, and one reading the week's effective
// records per employee and day. Goal: within 1.5 times the floor on each
// engine, the whole process under 300 MB (maxRSS_MB).
#include "BenchSupport.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "reports/FluctuationReport.h"
#include "reports/frmFluctuationReport.h"
#include "ui/CompactFlexGrid.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace modCommon;

enum class VarianceWhere { File, Server };

struct VarianceOrganisation {
    bool available = false;
    bench::GeneratedOrganisation g;
    std::function<void()> pointProgram;
};

QTemporaryDir& varianceProgramDir() {
    static QTemporaryDir dir;
    return dir;
}

const VarianceOrganisation& varianceOrganisation(VarianceWhere where) {
    static std::map<VarianceWhere, VarianceOrganisation> made;
    if (made.count(where)) return made[where];
    VarianceOrganisation& o = made[where];
    if (where == VarianceWhere::File) {
        const bench::GeneratedDatabase data = bench::SharedGeneratedDatabase();
        const QString folder = QFileInfo(data.file).dir().filePath(QStringLiteral("program"));
        QDir().mkpath(folder);
        QFile::remove(QDir(folder).filePath(QStringLiteral("Tallyra.mdb")));
        QFile::link(data.file, QDir(folder).filePath(QStringLiteral("Tallyra.mdb")));
        o.g = data.organisation;
        o.pointProgram = [folder] {
            gblnSQLServer = 0;
            gsDatabasePath = folder;
        };
        o.available = true;
    } else if (const auto server = bench::GeneratedOnServer()) {
        o.g = server->organisation;
        const dao::ServerAddress app = server->app;
        QFile ini(QDir(varianceProgramDir().path()).filePath(QStringLiteral("tallyra.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(QStringLiteral("[Server]\nPort=%1\nSslMode=disable\n").arg(app.port).toUtf8());
        ini.close();
        o.pointProgram = [app] {
            reloadSettings();
            gblnSQLServer = -1;
            gsSQLServerAddress = app.host;
            gsSQLUsername = app.user;
            gsSQLPassword = app.password;
            gsDatabaseName = app.database;
        };
        o.available = true;
    }
    return o;
}

QString VarianceMarksOf(size_t count) {
    QStringList marks;
    for (size_t i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

qint64 TouchAll(dao::Recordset rs) {
    const QStringList names = rs.FieldNames();
    qint64 touched = 0;
    for (; !rs.isEOF(); rs.MoveNext())
        for (const QString& name : names) touched += rs.Fields(name).Value().toString().size();
    return touched;
}

// The floor: the same sums and daily categories in two statements.
double VarianceFloorMs(dao::Database db, const fluctuation::Weeks& w, const std::vector<qint32>& ids) {
    const qint32 earliest = w.previousEnds[2] - 6;
    QVariantList sums{w.mlStartDate, w.mlStartDate, w.previousEnds[0] - 6, w.previousEnds[1] - 6, earliest,
                      w.mlEndDate, w.mlStartDate};
    for (qint32 id : ids) sums << id;
    QVariantList daily{w.mlStartDate, w.mlEndDate};
    for (qint32 id : ids) daily << id;
    QElapsedTimer timer;
    timer.start();
    qint64 touched = TouchAll(db.OpenRecordset(
        QStringLiteral("SELECT DepartmentID, GroupID, CASE WHEN RecordDate >= ? THEN CategoryID ELSE 0 END AS Cat, "
                       "CASE WHEN RecordDate >= ? THEN 0 WHEN RecordDate >= ? THEN 1 WHEN RecordDate >= ? THEN 2 "
                       "ELSE 3 END AS Wk, SUM(TotalDuration) AS TotalTime FROM Attendance WHERE RecordDate BETWEEN ? "
                       "AND ? AND CancelledDate = 0 AND Submitted = 0 AND (RecordDate < ? OR CategoryID IN (") +
            VarianceMarksOf(ids.size()) + QStringLiteral(")) GROUP BY DepartmentID, GroupID, Cat, Wk"),
        sums));
    touched += TouchAll(db.OpenRecordset(
        QStringLiteral("SELECT EmployeeID, RecordDate, CategoryID FROM Attendance WHERE RecordDate BETWEEN ? AND ? "
                       "AND CancelledDate = 0 AND Submitted = 0 AND CategoryID IN (") +
            VarianceMarksOf(ids.size()) + QStringLiteral(") GROUP BY EmployeeID, RecordDate, CategoryID"),
        daily));
    benchmark::DoNotOptimize(touched);
    return double(timer.nsecsElapsed()) / 1e6;
}

double VarianceMaxRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_WeeklyVariance(benchmark::State& state, VarianceWhere where) {
    const VarianceOrganisation& o = varianceOrganisation(where);
    if (!o.available) {
        state.SkipWithError("no database server: run through scripts/bench");
        return;
    }
    setProgramFolder(varianceProgramDir().path());
    o.pointProgram();
    giFiscalYear = o.g.fiscalYear;
    glFiscalYearStartDate = o.g.firstDay;
    glFiscalYearEndDate = o.g.lastDay;
    gblnEnglish = -1;
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    const std::vector<qint32> chosen(o.g.categories.begin(), o.g.categories.begin() + 5);
    for (auto _ : state) {
        frmFluctuationReport window;
        window.Form_Load();
        window.ReportPreparation();  // the employee list built before the timing
        const fluctuation::Weeks w = fluctuation::WeeksFrom(o.g.firstDay + 147, o.g.firstDay);
        window.mlStartDate = w.mlStartDate;
        window.mlEndDate = w.mlEndDate;
        window.mlPreviousWeek1End = w.previousEnds[0];
        window.mlPreviousWeek2End = w.previousEnds[1];
        window.mlPreviousWeek3End = w.previousEnds[2];
        const fluctuation::Categories c = fluctuation::ReadCategories(window.datAbsence.database(), chosen, true);
        window.miCategoryIDs = c.miCategoryIDs;
        window.msCategoryLabels = c.msCategoryLabels;
        window.SetGrids();
        // Both sides run on a warm cache: the floor once before the timing.
        VarianceFloorMs(window.datAbsence.database(), w, chosen);
        QElapsedTimer timer;
        timer.start();
        window.GenerateReport();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double floor = VarianceFloorMs(window.datAbsence.database(), w, chosen);
        // The reads and cells alone, without the grids.
        timer.restart();
        const fluctuation::Rows rows = fluctuation::ComputeRows(window.datAbsence.database(), giFiscalYear, w, c, true);
        state.counters["compute_ms"] = double(timer.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(rows.details.size());
        timer.restart();
        benchmark::DoNotOptimize(TouchAll(window.datAbsence.database().OpenRecordset(
            QStringLiteral("SELECT Employees_List.DeptID, Employees_List.GroupID, Employees_List.EmplID, "
                           "Employees_List.DeptEnglishName AS DeptName, Employees_List.GroupEnglishName AS GroupName, "
                           "Employees_List.FamilyName, Employees_List.FirstName, Employees.EmployeeID "
                           "FROM Employees_List INNER JOIN Employees ON Employees_List.EmplID = Employees.RecordID "
                           "WHERE Employees_List.FiscalYear = ? AND Employees_List.DeptID > 0"),
            {giFiscalYear})));
        state.counters["list_unsorted_ms"] = double(timer.nsecsElapsed()) / 1e6;
        state.counters["ms"] = ms;
        state.counters["floor_ms"] = floor;
        state.counters["xFloor"] = ms / floor;
        state.counters["summaryRows"] = window.flxSummary->rows() - 1;
        state.counters["detailRows"] = window.flxDetails->rows() - 1;
        state.counters["maxRSS_MB"] = VarianceMaxRssMB();
        window.cmdClose_Click();
    }
    ui::setPrompter(nullptr);
    dao::DBEngine::Workspaces(0).Close();
}

[[maybe_unused]] const bool varianceRegistered = [] {
    for (const auto& [where, engine] :
         {std::pair{VarianceWhere::File, "File"}, std::pair{VarianceWhere::Server, "Server"}})
        benchmark::RegisterBenchmark((std::string("BM_WeeklyVariance/") + engine).c_str(), BM_WeeklyVariance, where)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

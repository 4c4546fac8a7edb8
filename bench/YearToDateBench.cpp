// The global year-to-date statistics (every regular category chosen) and
// the global year-to-date time-bank statistics over the generated year, each
// built into the report window's grid on the database file and on the
// database server, beside its floor: one grouped statement that computes the
// same taken and booked sums per employee and category with their
// entitlements, and one that computes the four time-bank sums per employee.
// Goal: each report within 1.5 times its floor on each engine, and the whole
// process under 300 MB (maxRSS_MB). The figures read per employee are shown
// beside the program's reading, for comparison.
#include "BenchSupport.h"

#include "core/Environment.h"
#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "reports/ListFamilies.h"
#include "reports/ReportRun.h"
#include "reports/frmReports.h"
#include "reports/frmSelectReportCriteria.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace modCommon;
using namespace reports;

enum class Where { File, Server };

struct Organisation {
    bool available = false;
    bench::GeneratedOrganisation g;
    std::function<void()> pointProgram;
};

QTemporaryDir& programDir() {
    static QTemporaryDir dir;
    return dir;
}

const Organisation& organisation(Where where) {
    static std::map<Where, Organisation> made;
    if (made.count(where)) return made[where];
    Organisation& o = made[where];
    if (where == Where::File) {
        const bench::GeneratedDatabase data = bench::SharedGeneratedDatabase();
        // The program finds its main database as Tallyra.mdb in gsDatabasePath.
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
        QFile ini(QDir(programDir().path()).filePath(QStringLiteral("tallyra.ini")));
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

void pointAt(const Organisation& o) {
    setProgramFolder(programDir().path());
    o.pointProgram();
    const auto& g = o.g;
    giFiscalYear = g.fiscalYear;
    glFiscalYearStartDate = g.firstDay;
    glFiscalYearEndDate = g.lastDay;
    gblnEnglish = -1;
    glUserID = 1;
    giCanGenerateReports = giGlobalLevelRead = giAccessToRestrictedCategory = 1;
}

// The floors: the figures in one grouped statement, each field touched.
double ytdFloorMs(dao::Database db, bool timeBank, const bench::GeneratedOrganisation& g) {
    // The year's own category ids bound the rows, as in the global reports.
    const qint32 today = dayNumber(environment().today());
    QString sql;
    QVariantList params;
    if (timeBank) {
        sql = QStringLiteral(
            "SELECT Attendance.EmployeeID, SUM(CASE WHEN Attendance.CategoryID = ? THEN Attendance.TotalDuration "
            "ELSE 0 END) AS A, SUM(CASE WHEN Attendance.CategoryID = ? THEN Attendance.TotalDuration ELSE 0 END) "
            "AS C, SUM(CASE WHEN Attendance.CategoryID = ? THEN Attendance.TotalDuration ELSE 0 END) AS P, "
            "SUM(CASE WHEN Attendance.CategoryID = ? THEN Attendance.TotalDuration ELSE 0 END) AS B FROM "
            "Attendance WHERE Attendance.CancelledDate = 0 AND Attendance.CategoryID IN (?, ?, ?, ?) "
            "GROUP BY Attendance.EmployeeID");
        for (int round = 0; round < 2; ++round)
            for (size_t c = 5; c < 9; ++c) params << g.categories[c];
    } else {
        sql = QStringLiteral(
            "SELECT Attendance.EmployeeID, Attendance.CategoryID, SUM(CASE WHEN Attendance.RecordDate <= ? THEN "
            "Attendance.TotalDuration ELSE 0 END) AS Taken, SUM(CASE WHEN Attendance.RecordDate > ? THEN "
            "Attendance.TotalDuration ELSE 0 END) AS Booked, MIN(Entitlements.AnnualEntitlement) AS Annual, "
            "MIN(Entitlements.CarriedOver) AS Carried FROM Attendance LEFT JOIN Entitlements ON "
            "Entitlements.EmployeeID = Attendance.EmployeeID AND Entitlements.CategoryID = Attendance.CategoryID "
            "WHERE Attendance.CancelledDate = 0 AND Attendance.Submitted = 0 AND "
            "Attendance.CategoryID IN (?, ?, ?, ?, ?) GROUP BY Attendance.EmployeeID, Attendance.CategoryID");
        params << today << today;
        for (size_t c = 0; c < 5; ++c) params << g.categories[c];
    }
    QElapsedTimer timer;
    timer.start();
    dao::Recordset rs = db.OpenRecordset(sql, params);
    const QStringList names = rs.FieldNames();
    qint64 touched = 0;
    for (; !rs.isEOF(); rs.MoveNext())
        for (const QString& name : names) touched += rs.Fields(name).Value().toString().size();
    rs.Close();
    benchmark::DoNotOptimize(touched);
    return double(timer.nsecsElapsed()) / 1e6;
}

double maxRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_GlobalYtd(benchmark::State& state, Where where, const ListFamily* family, RecordReading reading) {
    const Organisation& o = organisation(where);
    if (!o.available) {
        state.SkipWithError("no database server: run through scripts/bench");
        return;
    }
    pointAt(o);
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    for (auto _ : state) {
        gsReportCommand = family->commandPrefix + QStringLiteral(" GLOBAL");
        frmReports window;
        window.Form_Load();
        window.ReportPreparation();  // the employee list built before the timing
        if (family->asksCategories)  // every regular category
            prompter.answerModal([](QDialog& d) {
                auto& picker = static_cast<frmSelectReportCriteria&>(d);
                for (int i = 0; i < picker.lstMultipleSelection->count(); ++i)
                    picker.lstMultipleSelection->item(i)->setCheckState(Qt::Checked);
                picker.cmdOK_Click();
                return int(QDialog::Accepted);
            });
        // One untimed read first, so that neither side pays for a cold cache.
        ytdFloorMs(window.datAbsence.database(), !family->asksCategories, o.g);
        QElapsedTimer timer;
        timer.start();
        RunListReport(window, *family, ListScope::Global, reading);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double floor = ytdFloorMs(window.datAbsence.database(), !family->asksCategories, o.g);
        if (!window.mblnReportCompleted) state.SkipWithError("the report did not finish");
        state.counters["ms"] = ms;
        state.counters["floor_ms"] = floor;
        state.counters["xFloor"] = ms / floor;
        state.counters["rows"] = window.grid().rowCount();
        state.counters["maxRSS_MB"] = maxRssMB();
        window.cmdQuit_Click();
    }
    ui::setPrompter(nullptr);
    dao::DBEngine::Workspaces(0).Close();
}

[[maybe_unused]] const bool registered = [] {
    for (const auto& [where, engine] : {std::pair{Where::File, "File"}, std::pair{Where::Server, "Server"}})
        for (const auto& [family, name] :
             {std::pair{&YearToDateStatistics(), "Statistics"}, std::pair{&YearToDateTimeBank(), "TimeBank"}})
            for (const auto& [reading, how] : {std::pair{RecordReading::WholeScope, "GroupedReads"},
                                               std::pair{RecordReading::PerEmployee, "PerEmployee"}})
                benchmark::RegisterBenchmark(
                    (QStringLiteral("BM_GlobalYtd/") + name + '/' + engine + '/' + how).toStdString().c_str(),
                    BM_GlobalYtd, where, family, reading)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

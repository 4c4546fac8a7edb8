// The global absenteeism report by date and the global absenteeism cost
// report over the whole generated year with every regular category chosen,
// each built into the report window's grid on the database file and on the
// database server, beside its floor: the one statement that reads the same
// rows in the report's order. Goal: each report within 1.5 times its floor
// on each engine, and the whole process under 300 MB (maxRSS_MB; the
// floor's own statement holds every row at once, so reportRSS_MB gives the
// peak while the report alone is built). The program's readings: the
// report by date by blocks of up to 31 days (Blocks), the cost report one
// statement per rated employee (PerEmployee); one statement per day and the
// cost report's records in one statement are shown beside them.
#include "BenchSupport.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "reports/AbsenteeismReports.h"
#include "reports/ReportRun.h"
#include "reports/frmReports.h"
#include "reports/frmSelectPeriod.h"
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


// The regular categories of the generated year (the first five), as the
// picker's every-regular-category answer binds them.
QString regularMarks(const bench::GeneratedOrganisation& g, QVariantList& params) {
    QStringList marks;
    for (size_t i = 0; i < 5 && i < g.categories.size(); ++i) {
        marks << QStringLiteral("?");
        params << g.categories[i];
    }
    return marks.join(QStringLiteral(", "));
}

// The floor: the report's rows in one statement, each field touched.
double floorMs(dao::Database db, bool cost, const bench::GeneratedOrganisation& g) {
    QVariantList params;
    QString sql;
    const QString names = QStringLiteral(
        "Employees_List.OrgEnglishName COLLATE LOCALE, Employees_List.DeptEnglishName COLLATE LOCALE, "
        "Employees_List.GroupEnglishName COLLATE LOCALE, Employees_List.FamilyName COLLATE LOCALE, "
        "Employees_List.FirstName COLLATE LOCALE");
    if (cost) {
        params << g.fiscalYear << g.firstDay << g.lastDay;
        sql = QStringLiteral(
                  "SELECT Employees_List.EmplID, Employees_List.FamilyName, Employees_List.FirstName, "
                  "Employees_List.EMail, Employees_List.HourlyRate, Attendance.RecordDate, Attendance.StartTime, "
                  "Attendance.EndTime, Attendance.TotalDuration, Attendance.Justified, Attendance.Submitted, "
                  "Categories.CategoryEnglishName, Categories.Restricted FROM Employees_List INNER JOIN Attendance "
                  "ON Attendance.EmployeeID = Employees_List.EmplID INNER JOIN Categories ON Attendance.CategoryID "
                  "= Categories.RecordID WHERE Employees_List.FiscalYear = ? AND Employees_List.HourlyRate > 0 AND "
                  "Attendance.RecordDate BETWEEN ? AND ? AND Categories.TimeBankRelated = 0 AND "
                  "Attendance.CancelledDate = 0 AND Attendance.CategoryID IN (") +
              regularMarks(g, params) + QStringLiteral(") ORDER BY ") + names +
              QStringLiteral(", Employees_List.EmplID, Attendance.RecordDate, Attendance.StartTime, "
                             "Attendance.RecordID");
    } else {
        params << g.firstDay << g.lastDay;
        sql = QStringLiteral(
                  "SELECT Attendance.RecordDate, Attendance.StartTime, Attendance.EndTime, Attendance.TotalDuration, "
                  "Categories.Restricted, Employees_List.OrgEnglishName AS Org, Employees_List.DeptEnglishName AS "
                  "Dept, Employees_List.GroupEnglishName AS Grp, Employees_List.FamilyName, Employees_List.FirstName, "
                  "Categories.CategoryEnglishName AS Catg FROM Attendance INNER JOIN Employees_List ON "
                  "Attendance.EmployeeID = Employees_List.EmplID INNER JOIN Categories ON Attendance.CategoryID = "
                  "Categories.RecordID WHERE Attendance.RecordDate BETWEEN ? AND ? AND Attendance.CancelledDate = 0 "
                  "AND Attendance.Submitted = 0 AND Attendance.CategoryID IN (") +
              regularMarks(g, params) + QStringLiteral(") ORDER BY Attendance.RecordDate, ") + names +
              QStringLiteral(", Attendance.RecordID");
    }
    QElapsedTimer timer;
    timer.start();
    dao::Recordset rs = db.OpenRecordset(sql, params);
    const QStringList fields = rs.FieldNames();
    qint64 touched = 0;
    for (; !rs.isEOF(); rs.MoveNext())
        for (const QString& name : fields) touched += rs.Fields(name).Value().toString().size();
    rs.Close();
    benchmark::DoNotOptimize(touched);
    return double(timer.nsecsElapsed()) / 1e6;
}

double maxRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The peak resident size since the last reset (Linux: VmHWM, reset by
// writing 5 to clear_refs); 0 where it cannot be read.
void resetPeakRss() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

double peakRssMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

enum class Reading { PerUnit, OneStatement };

void BM_Absenteeism(benchmark::State& state, Where where, bool cost, Reading reading) {
    const Organisation& o = organisation(where);
    if (!o.available) {
        state.SkipWithError("no database server: run through scripts/bench");
        return;
    }
    pointAt(o);
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    for (auto _ : state) {
        gsReportCommand = cost ? QStringLiteral("ABSENTEEISM COST GLOBAL") : QStringLiteral("ABSENTEEISM REPORT GLOBAL");
        frmReports window;
        window.Form_Load();
        window.ReportPreparation();  // the employee list built before the timing
        prompter.answerModal([](QDialog& d) {  // every regular category
            auto& picker = static_cast<frmSelectReportCriteria&>(d);
            for (int i = 0; i < picker.lstMultipleSelection->count(); ++i)
                picker.lstMultipleSelection->item(i)->setCheckState(Qt::Checked);
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
        prompter.answerModal([](QDialog& d) {
            auto& picker = static_cast<frmSelectPeriod&>(d);
            picker.optFiscalYear_Click();
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
        resetPeakRss();
        QElapsedTimer timer;
        timer.start();
        if (cost)
            RunListReport(window, AbsenteeismCostReport(ListScope::Global), ListScope::Global,
                          reading == Reading::PerUnit ? RecordReading::PerEmployee : RecordReading::WholeScope);
        else
            RunAbsenteeismByDate(window, ListScope::Global,
                                 reading == Reading::PerUnit ? DayReading::PerDay : DayReading::WholePeriod);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double reportRss = peakRssMB();
        const double floor = floorMs(window.datAbsence.database(), cost, o.g);
        if (!window.mblnReportCompleted) state.SkipWithError("the report did not finish");
        state.counters["ms"] = ms;
        state.counters["floor_ms"] = floor;
        state.counters["xFloor"] = ms / floor;
        state.counters["rows"] = window.grid().rowCount();
        state.counters["maxRSS_MB"] = maxRssMB();
        state.counters["reportRSS_MB"] = reportRss;
        window.cmdQuit_Click();
    }
    ui::setPrompter(nullptr);
    dao::DBEngine::Workspaces(0).Close();
}

[[maybe_unused]] const bool registeredAbsenteeism = [] {
    for (const auto& [where, engine] : {std::pair{Where::File, "File"}, std::pair{Where::Server, "Server"}})
        for (const auto& [cost, name] : {std::pair{false, "ByDate"}, std::pair{true, "Cost"}})
            for (const auto& [reading, how] : {std::pair{Reading::PerUnit, cost ? "PerEmployee" : "PerDay"},
                                               std::pair{Reading::OneStatement, cost ? "OneStatement" : "Blocks"}})
                benchmark::RegisterBenchmark(
                    (QStringLiteral("BM_Absenteeism/") + name + '/' + engine + '/' + how).toStdString().c_str(),
                    BM_Absenteeism, where, cost, reading)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

// The global submitted requests, cancelled records, records by category
// (every regular category chosen) and time-bank records lists over the whole
// generated year, each built into the report window's grid on the database
// file and on the database server, beside its floor: the one statement that
// reads the same rows, joined to their employees, in the report's order.
// Goal: each report within 1.5 times its floor on each engine, and the whole
// process under 300 MB (maxRSS_MB). The records read one statement per
// employee are shown beside the program's reading, for comparison.
#include "BenchSupport.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "reports/ListFamilies.h"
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

void pointAt(const bench::GeneratedDatabase& data) {
    bench::PointProgramAt(data);
    const auto& g = data.organisation;
    giFiscalYear = g.fiscalYear;
    glFiscalYearStartDate = g.firstDay;
    glFiscalYearEndDate = g.lastDay;
    gblnEnglish = -1;
    glUserID = 1;
    giCanGenerateReports = giGlobalLevelRead = giAccessToRestrictedCategory = 1;
}

// The floor: the report's rows in one statement, each field touched.
double floorMs(dao::Database db, const ListFamily& family, const bench::GeneratedOrganisation& g) {
    QVariantList params{g.fiscalYear, g.firstDay, g.lastDay};
    const RecordQuery& q = family.records;
    const QString sql =
        QStringLiteral("SELECT Employees_List.EmplID, Employees_List.FamilyName, Employees_List.FirstName, "
                       "Employees_List.EMail, ") +
        q.columns +
        QStringLiteral(" FROM Employees_List INNER JOIN Attendance ON Attendance.EmployeeID = Employees_List.EmplID") +
        q.joins + QStringLiteral(" WHERE Employees_List.FiscalYear = ? AND ") + q.dateColumn +
        QStringLiteral(" BETWEEN ? AND ? AND ") + q.conditions(params) +
        QStringLiteral(" ORDER BY Employees_List.OrgEnglishName COLLATE LOCALE, Employees_List.DeptEnglishName "
                       "COLLATE LOCALE, Employees_List.GroupEnglishName COLLATE LOCALE, Employees_List.FamilyName "
                       "COLLATE LOCALE, Employees_List.FirstName COLLATE LOCALE, Employees_List.EmplID, ") +
        q.order;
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

void BM_GlobalList(benchmark::State& state, bench::Engine engine, const ListFamily* family, RecordReading reading) {
    const std::optional<bench::GeneratedDatabase> data = bench::SharedGeneratedDatabase(engine);
    if (!data) {
        state.SkipWithError("no database server: run through scripts/bench");
        return;
    }
    pointAt(*data);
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
        prompter.answerModal([](QDialog& d) {
            auto& picker = static_cast<frmSelectPeriod&>(d);
            picker.optFiscalYear_Click();
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
        QElapsedTimer timer;
        const bench::RoundTrips trips;
        timer.start();
        RunListReport(window, *family, ListScope::Global, reading);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        trips.report(state);
        // After the report: the category list's floor binds the same chosen ids.
        const double floor = floorMs(window.datAbsence.database(), *family, data->organisation);
        if (!window.mblnReportCompleted) state.SkipWithError("the report did not finish");
        state.counters["ms"] = ms;
        state.counters["floor_ms"] = floor;
        state.counters["xFloor"] = ms / floor;
        state.counters["rows"] = window.grid().rowCount();
        state.counters["maxRSS_MB"] = maxRssMB();
        window.cmdQuit_Click();
    }
    state.SetLabel(bench::EngineName(engine));
    ui::setPrompter(nullptr);
    dao::DBEngine::Workspaces(0).Close();
}

[[maybe_unused]] const bool registered = [] {
    for (const auto& [where, engine] :
         {std::pair{bench::Engine::File, "File"}, std::pair{bench::Engine::Server, "Server"}})
        for (const auto& [family, name] :
             {std::pair{&SubmittedRequestsList(), "Submitted"}, std::pair{&CancelledRecordsList(), "Cancelled"},
              std::pair{&RecordsByCategoryList(), "ByCategory"}, std::pair{&TimeBankRecordsList(), "TimeBank"}})
            for (const auto& [reading, how] : {std::pair{RecordReading::WholeScope, "OneStatement"},
                                               std::pair{RecordReading::PerEmployee, "PerEmployee"}})
                benchmark::RegisterBenchmark(
                    (QStringLiteral("BM_GlobalList/") + name + '/' + engine + '/' + how).toStdString().c_str(),
                    BM_GlobalList, where, family, reading)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

// From a confirmed login to the main window showing the user's calendar, in
// the generated organisation: the login's loading of the user, the main
// window's load and its first polling tick, which builds the calendar; on
// the database file and on the database server.
#include "BenchSupport.h"

#include "core/modCommon.h"
#include "main/frmMain.h"

#include <QTimer>
#include "startup/UserLogin.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace modCommon;

namespace {

struct Fixture {
    bench::GeneratedDatabase data;
    bench::ScratchCopy copy;  // the login stamps the user's row
    ui::ScriptedPrompter prompter;  // a question would be answered, never block
    qint32 employee = 0;

    explicit Fixture(const bench::GeneratedDatabase& generated) : data(generated), copy(generated, generated.file) {
        const auto& g = data.organisation;
        employee = g.employees[g.employees.size() / 2];
    }
};

void BM_LoginToCalendarShown(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    ui::setPrompter(&f.prompter);
    const auto& g = f.data.organisation;
    const QString login = QStringLiteral("USER%1").arg(g.employees.size() / 2);
    bench::PointProgramAt(data, f.copy.name());  // its logs stay out of the user's folder
    // What the configuration gave, set again after each reset.
    const auto server = gblnSQLServer;
    const QString path = gsDatabasePath, address = gsSQLServerAddress, user = gsSQLUsername,
                  password = gsSQLPassword, database = gsDatabaseName;
    const bench::RoundTrips trips;
    for (auto _ : state) {
        ResetState();
        gblnSQLServer = server;
        gsDatabasePath = path;
        gsSQLServerAddress = address;
        gsSQLUsername = user;
        gsSQLPassword = password;
        gsDatabaseName = database;
        gblnEnglish = -1;
        giMailerSetupState = 666;
        giFiscalYear = g.fiscalYear;
        glFiscalYearStartDate = g.firstDay;
        glFiscalYearEndDate = g.lastDay;
        gwsWorkspace = dao::DBEngine::Workspaces(0);
        gdbDatabase = bench::OpenGenerated(gwsWorkspace, f.data, false, f.copy.name());
        const QString caption = login::LoadUser(gdbDatabase, f.employee, login);
        login::StampLoggedIn(gdbDatabase, f.employee);
        login::DecideInstructions(gdbDatabase);
        gwsWorkspace.Close();

        frmMain main;
        main.msEmployee = caption;
        main.Load();
        main.timAbsence_Timer();  // the first tick builds the calendar
        benchmark::DoNotOptimize(main.calendarLoaded());
        main.timAbsence->stop();
        main.timTimeOut->stop();
    }
    trips.report(state);
    ui::setPrompter(nullptr);
}
BENCHMARK_ON_BOTH_ENGINES(BM_LoginToCalendarShown, ->Unit(benchmark::kMillisecond));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

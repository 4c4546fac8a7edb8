// From a confirmed login to the main window showing the user's calendar, in
// the generated organisation: the login's loading of the user, the main
// window's load and its first polling tick, which builds the calendar.
#include "BenchSupport.h"

#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "main/frmMain.h"

#include <QTimer>
#include "startup/UserLogin.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace modCommon;

namespace {

struct Fixture {
    bench::GeneratedDatabase data;
    QTemporaryDir folder;
    ui::ScriptedPrompter prompter;  // a question would be answered, never block
    qint32 employee = 0;

    Fixture() {
        data = bench::SharedGeneratedDatabase();
        // The program opens "Tallyra.mdb" of its database folder.
        QFile::copy(data.file, folder.filePath(QStringLiteral("Tallyra.mdb")));
        const auto& g = data.organisation;
        employee = g.employees[g.employees.size() / 2];
        ui::setPrompter(&prompter);
        setProgramFolder(folder.path());  // its logs stay out of the user's folder
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoginToCalendarShown(benchmark::State& state) {
    Fixture& f = fixture();
    const auto& g = f.data.organisation;
    const QString login = QStringLiteral("USER%1").arg(g.employees.size() / 2);
    for (auto _ : state) {
        ResetState();
        gsDatabasePath = f.folder.path();
        gblnEnglish = -1;
        giMailerSetupState = 666;
        giFiscalYear = g.fiscalYear;
        glFiscalYearStartDate = g.firstDay;
        glFiscalYearEndDate = g.lastDay;
        gwsWorkspace = dao::DBEngine::Workspaces(0);
        gdbDatabase = gwsWorkspace.OpenDatabase(f.folder.filePath(QStringLiteral("Tallyra.mdb")), false, false,
                                                QStringLiteral(";PWD=") + f.data.key);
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
    state.SetLabel("file");
}
BENCHMARK(BM_LoginToCalendarShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

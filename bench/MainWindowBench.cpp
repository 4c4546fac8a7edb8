// From a confirmed login to the main window showing the user's calendar, in
// the generated organisation: the login's loading of the user, the main
// window's load and its first polling tick, which builds the calendar; on
// the database file and on the database server.
#include "BenchSupport.h"

#include "core/PasswordDigest.h"
#include "core/modCommon.h"
#include "main/frmMain.h"

#include <QTimer>
#include "startup/UserLogin.h"
#include "startup/frmLogin.h"
#include "ui/DataWindow.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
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

// What the configuration gave, set again after each reset of the state,
// with the displayed year of the generated organisation.
struct ProgramState {
    Flag server = gblnSQLServer;
    QString path = gsDatabasePath, address = gsSQLServerAddress, user = gsSQLUsername, password = gsSQLPassword,
            database = gsDatabaseName;

    void restore(const bench::GeneratedOrganisation& g) const {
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
    }
};

void BM_LoginToCalendarShown(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    ui::setPrompter(&f.prompter);
    const auto& g = f.data.organisation;
    const QString login = QStringLiteral("USER%1").arg(g.employees.size() / 2);
    bench::PointProgramAt(data, f.copy.name());  // its logs stay out of the user's folder
    const ProgramState configured;
    const bench::RoundTrips trips;
    for (auto _ : state) {
        configured.restore(g);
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

// The real login dialog from the Return on its password to the main
// window's calendar painted: the dialog's password check and loading of the
// user, the main window's load and the work of its first tick (the second
// the program waits for that tick is not counted). The start-up road before
// the dialog connected and disconnected once, as it does, outside the time.
void BM_LoginDialogToCalendarPainted(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = bench::FixtureOf<Fixture>(data);
    ui::setPrompter(&f.prompter);
    const auto& g = f.data.organisation;
    const QString login = QStringLiteral("user%1").arg(g.employees.size() / 2);
    const QString password = QStringLiteral("secret");
    // The user's password as the program keeps it, at its own cost.
    f.copy.db.Execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE RecordID = ?"),
                      {passwords::Digest(password.toUpper()), f.employee});
    bench::PointProgramAt(data, f.copy.name());
    const ProgramState configured;
    const bench::RoundTrips trips;
    double loginMs = 0;
    for (auto _ : state) {
        configured.restore(g);
        {
            DataWindow road(QStringLiteral("frmSplashScreen"));
            road.ConnectToDatabase();
            road.DisconnectFromDatabase();
        }
        frmLogin dialog;
        dialog.miFiscalYear = g.fiscalYear;
        dialog.Load();
        dialog.show();
        dialog.txtUserName->setText(login);
        dialog.txtPassword->setText(password);
        dialog.txtPassword->setFocus();

        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog.txtPassword, &press);
        if (dialog.result() != QDialog::Accepted) {
            state.SkipWithError("the login was refused");
            break;
        }
        loginMs += double(timer.nsecsElapsed()) / 1e6;
        frmMain main;
        main.msEmployee = dialog.msEmployee;
        main.Load();
        main.timAbsence_Timer();  // the first tick builds the calendar
        main.repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(main.calendarLoaded());
        main.timAbsence->stop();
        main.timTimeOut->stop();
    }
    trips.report(state);
    if (state.iterations() > 0)
        state.counters["login_ms"] = benchmark::Counter(loginMs / double(state.iterations()));
    ui::setPrompter(nullptr);
}
BENCHMARK_ON_BOTH_ENGINES(BM_LoginDialogToCalendarPainted, ->UseManualTime()->Unit(benchmark::kMillisecond));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

// The administrator's copy of the generated database file to a new server
// database (tallyra-install --create-server-database --from-file): the
// tool run as the administrator runs it, its time and the largest memory
// its process held; and the copy alone in this process, its round trips
// counted. Both check that the server holds every row of the file.
#include "BenchSupport.h"

#include "core/IniFile.h"
#include "db/DatabaseSchema.h"
#include "db/ServerDatabase.h"
#include "db/ServerEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using bench::Engine;
using bench::GeneratedDatabase;

// The throwaway server's owner, without the organisation filled there.
std::optional<GeneratedDatabase> copyServer() {
    const QString server = qEnvironmentVariable("TALLYRA_TEST_PG");
    if (server.isEmpty()) return std::nullopt;
    GeneratedDatabase out;
    out.engine = Engine::Server;
    out.owner.host = server.section(QLatin1Char(':'), 0, 0);
    out.owner.port = server.section(QLatin1Char(':'), 1, 1).toInt();
    out.owner.user = qEnvironmentVariable("TALLYRA_TEST_PG_OWNER");
    out.owner.password = qEnvironmentVariable("TALLYRA_TEST_PG_OWNER_PASSWORD");
    out.owner.sslMode = QStringLiteral("disable");
    return out;
}

QString copyDatabaseName() {
    return QStringLiteral("tallyra_copybench_%1").arg(QCoreApplication::applicationPid());
}

// Rows of every main table, on the file and on the server database.
qint64 rowsOf(dao::Database db) {
    qint64 rows = 0;
    for (const schema::Table& t : schema::mainTables())
        if (db.TableExists(t.name)) rows += db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name)).toLongLong();
    return rows;
}

qint64 rowsOnServer(GeneratedDatabase server, const QString& database) {
    server.owner.database = database;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const qint64 rows = rowsOf(ws.OpenServerDatabase(server.owner));
    ws.Close();
    return rows;
}

qint64 rowsOnFile(const GeneratedDatabase& file) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const qint64 rows = rowsOf(bench::OpenGenerated(ws, file, true));
    ws.Close();
    return rows;
}

void countRows(benchmark::State& state, qint64 copied, qint64 wanted) {
    state.counters["rows"] = double(copied);
    if (copied != wanted)
        state.SkipWithError(qPrintable(QStringLiteral("%1 rows on the server, %2 on the file").arg(copied).arg(wanted)));
}

struct ToolRun {
    int status = -1;
    double ms = 0;
    double maxRssMB = 0;
};

// The tool as a process of its own, so that its memory is its own.
ToolRun runTool(const QStringList& arguments) {
    std::vector<QByteArray> args{QByteArray(TALLYRA_INSTALL_TOOL)};
    for (const QString& a : arguments) args.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ToolRun run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssMB = double(usage.ru_maxrss) / 1024.0;
    return run;
}

void BM_ServerCopyTool(benchmark::State& state) {
    const std::optional<GeneratedDatabase> server = copyServer();
    if (!server) {
        state.SkipWithError("no database server: run through scripts/bench");
        return;
    }
    const GeneratedDatabase file = bench::SharedGeneratedDatabase();
    const qint64 wanted = rowsOnFile(file);
    QTemporaryDir home;
    QFile ini(home.filePath(QStringLiteral("tallyra.ini")));
    if (!ini.open(QIODevice::WriteOnly)) qFatal("cannot write the tool's settings");
    ini.write("[Database]\nMainPassword=" + ini::written(file.key).toUtf8() + "\n");
    ini.close();
    qputenv("TALLYRA_OWNER_PASSWORD", server->owner.password.toUtf8());
    const QString database = copyDatabaseName();
    ToolRun run;
    for (auto _ : state) {
        state.PauseTiming();
        bench::DropServerDatabase(*server, database);
        state.ResumeTiming();
        run = runTool({QStringLiteral("--home"), home.path(), QStringLiteral("--create-server-database"),
                       QStringLiteral("--host"), server->owner.host, QStringLiteral("--port"),
                       QString::number(server->owner.port), QStringLiteral("--sslmode"), QStringLiteral("disable"),
                       QStringLiteral("--owner"), server->owner.user, QStringLiteral("--maintenance-database"),
                       QStringLiteral("tallyra_test"), QStringLiteral("--database"), database,
                       QStringLiteral("--from-file"), file.file});
    }
    qunsetenv("TALLYRA_OWNER_PASSWORD");
    state.counters["ms"] = run.ms;
    state.counters["maxRSS_MB"] = run.maxRssMB;
    if (run.status != 0) state.SkipWithError(qPrintable(QStringLiteral("the tool ended with %1").arg(run.status)));
    else countRows(state, rowsOnServer(*server, database), wanted);
    bench::DropServerDatabase(*server, database);
}

// The copy alone, into a database copied from the tool's empty one.
void BM_ServerCopyInProcess(benchmark::State& state) {
    const std::optional<GeneratedDatabase> server = copyServer();
    if (!server) {
        state.SkipWithError("no database server: run through scripts/bench");
        return;
    }
    const GeneratedDatabase file = bench::SharedGeneratedDatabase();
    const qint64 wanted = rowsOnFile(file);
    const QString database = copyDatabaseName();
    double ms = 0;
    QStringList refused;
    for (auto _ : state) {
        state.PauseTiming();
        bench::DropServerDatabase(*server, database);
        bench::CopyServerDatabase(*server, QStringLiteral("tallyra_template"), database);
        dao::ServerAddress owner = server->owner;
        owner.database = database;
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database from = bench::OpenGenerated(ws, file, true);
        dao::Database to = ws.OpenServerDatabase(owner);
        state.ResumeTiming();
        ms = bench::TimedMs(state, [&] { refused = serverdb::copyFromFile(from, to); });
        ws.Close();
    }
    state.counters["ms"] = ms;
    if (!refused.isEmpty()) state.SkipWithError(qPrintable(QStringLiteral("refused: ") + refused.first()));
    else countRows(state, rowsOnServer(*server, database), wanted);
    bench::DropServerDatabase(*server, database);
}

}  // namespace

BENCHMARK(BM_ServerCopyTool)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerCopyInProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

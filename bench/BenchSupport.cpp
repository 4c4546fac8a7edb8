/*
 * Makes the generated organisation available on either engine, prepares copies of it, points the
 * program's settings at it, and registers and measures the benchmarks. A registration only queues
 * a benchmark; registerByEngine later hands the queue to the library, and the data is fetched when
 * a benchmark actually runs. The generated databases are kept per engine for the whole process, so
 * later benchmarks reuse them. The memory readings come from Linux's /proc and give 0 where it
 * cannot be opened.
 */
#include "BenchSupport.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "db/ServerEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <malloc.h>
#include <map>
#include <sys/resource.h>

namespace bench {

const char* EngineName(Engine engine) { return engine == Engine::File ? "file" : "server"; }

QString BenchDataFolder() {
    return qEnvironmentVariable("TALLYRA_BENCH_DATA", QDir::temp().filePath(QStringLiteral("tallyra-bench")));
}

GeneratedDatabase SharedGeneratedDatabase() { return *SharedGeneratedDatabase(Engine::File); }

// An empty result is kept as well, so an unreachable server is tried once per process and not
// again for each benchmark. Asking for the server also makes the file's organisation, because the
// server's is checked against it.
std::optional<GeneratedDatabase> SharedGeneratedDatabase(Engine engine) {
    static std::map<Engine, std::optional<GeneratedDatabase>> made;
    if (auto it = made.find(engine); it != made.end()) return it->second;
    std::optional<GeneratedDatabase> data;
    if (engine == Engine::File) {
        data = GeneratedFileDatabase(BenchDataFolder(), BenchGeneratorOptions());
    } else if ((data = GeneratedOnServer(BenchGeneratorOptions()))) {
        CheckSameOrganisation(*SharedGeneratedDatabase(Engine::File), *data);
    }
    return made[engine] = data;
}

// On the server only the database name of the address is replaced; host and role stay those of the
// generated data. readOnly has an effect on the file only.
dao::Database OpenGenerated(dao::Workspace ws, const GeneratedDatabase& data, bool readOnly, const QString& database) {
    const QString name = database.isEmpty() ? data.file : database;
    if (data.engine == Engine::Server) {
        dao::ServerAddress app = data.app;
        app.database = name;
        return ws.OpenServerDatabase(app);
    }
    return ws.OpenDatabase(name, false, readOnly, QStringLiteral(";PWD=") + data.key);
}

// The name alone decides whether a copy is reused: a changed prepare needs a new prefix, or the
// old copy removed. On the server the prefix is lowered and loses its hyphens, so "Big-" and a
// database org give big_org; on the file, "Big-" and org.mdb give Big-org.mdb.
QString PreparedCopy(const GeneratedDatabase& data, const QString& source, const QString& prefix,
                     const std::function<void(dao::Database)>& prepare) {
    if (data.engine == Engine::Server) {
        const QString prepared = prefix.toLower().remove(QLatin1Char('-')) + QLatin1Char('_') + data.file;
        if (ServerDatabaseExists(data, prepared)) return prepared;
        const QString part = prepared + QStringLiteral("_part");
        // Clears away what an interrupted run may have left under the working name.
        DropServerDatabase(data, part);
        CopyServerDatabase(data, source, part);
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        prepare(OpenGenerated(ws, data, false, part));
        // Closed before the analysis and the renaming, so the preparing connection no longer holds
        // the database.
        ws.Close();
        AnalyseServerDatabase(data, part);
        RenameServerDatabase(data, part, prepared);
        return prepared;
    }
    const QString prepared = QDir(BenchDataFolder()).filePath(prefix + QFileInfo(data.file).fileName());
    if (QFileInfo::exists(prepared)) return prepared;
    const QString part = prepared + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a leftover part file would make the copy fail.
    QFile::remove(part);
    if (!QFile::copy(source, part)) qFatal("cannot copy %s", qPrintable(source));
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    prepare(OpenGenerated(ws, data, false, part));
    ws.Close();
    QFile::rename(part, prepared);
    return prepared;
}

ScratchCopy::ScratchCopy(const GeneratedDatabase& data, const QString& database)
    : data_(data), ws_(dao::DBEngine::CreateWorkspace()) {
    if (data.engine == Engine::Server) {
        // The process id keeps benchmark processes running side by side apart. Within one process
        // the name is the same each time, so only one server copy may be alive at once.
        serverCopy_ = QStringLiteral("tallyra_scratch_%1").arg(QCoreApplication::applicationPid());
        DropServerDatabase(data, serverCopy_);
        CopyServerDatabase(data, database, serverCopy_);
        name_ = serverCopy_;
        db = OpenGenerated(ws_, data, false, serverCopy_);
        return;
    }
    const QString copy = dir_.filePath(QStringLiteral("Tallyra.mdb"));
    if (!QFile::copy(database, copy)) qFatal("cannot copy %s", qPrintable(database));
    name_ = copy;
    db = OpenGenerated(ws_, data, false, copy);
}

// The connection is closed before its database is dropped. A file copy needs no step here: it goes
// with the temporary folder dir_.
ScratchCopy::~ScratchCopy() {
    ws_.Close();
    if (!serverCopy_.isEmpty()) DropServerDatabase(data_, serverCopy_);
}

namespace {

// Made on first use and removed with its contents when the process ends, so all calls of
// PointProgramAt share one program folder.
QTemporaryDir& benchProgramFolder() {
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

// The order counts: the program folder is set first, then the settings are written there, and only
// then reloaded. Each call rewrites the settings file from empty, so nothing of the previous
// engine's settings remains.
void PointProgramAt(const GeneratedDatabase& data, const QString& database) {
    using namespace modCommon;
    const QString name = database.isEmpty() ? data.file : database;
    const QDir program(benchProgramFolder().path());
    setProgramFolder(program.path());
    QFile ini(program.filePath(QStringLiteral("tallyra.ini")));
    if (!ini.open(QIODevice::WriteOnly)) qFatal("cannot write the benchmark's settings");
    if (data.engine == Engine::Server)
        ini.write(QStringLiteral("[Server]\nPort=%1\nSslMode=disable\n").arg(data.app.port).toUtf8());
    else if (!data.key.isEmpty())
        ini.write(QStringLiteral("[Database]\nMainPassword=\"%1\"\n").arg(data.key).toUtf8());
    // Closing flushes the text to disk, which reloadSettings() needs in order to read it.
    ini.close();
    reloadSettings();
    if (data.engine == Engine::Server) {
        gblnSQLServer = -1;
        gsSQLServerAddress = data.app.host;
        gsSQLUsername = data.app.user;
        gsSQLPassword = data.app.password;
        gsDatabaseName = name;
        return;
    }
    // The program finds its main database as Tallyra.mdb in gsDatabasePath.
    program.mkpath(QStringLiteral("Data"));
    const QString link = program.filePath(QStringLiteral("Data/Tallyra.mdb"));
    // A link is not made over an existing one, so the previous call's is removed first; this
    // deletes the link, not the database behind it. The target is made absolute because a relative
    // one would be looked up from the Data folder.
    QFile::remove(link);
    QFile::link(QFileInfo(name).absoluteFilePath(), link);
    gblnSQLServer = 0;
    gsDatabasePath = program.filePath(QStringLiteral("Data"));
}

RoundTrips::RoundTrips() : start_(dao::serverRoundTrips()) {}

// kAvgIterations divides by the iterations: 30 trips over 3 iterations are shown as 10.
void RoundTrips::report(benchmark::State& state) const {
    state.counters["trips"] =
        benchmark::Counter(double(dao::serverRoundTrips() - start_), benchmark::Counter::kAvgIterations);
}

namespace {

struct EngineRegistration {
    std::string name;
    EngineBenchmark run;
    std::function<void(benchmark::internal::Benchmark*)> configure;
};

// A static inside a function, so the list exists whenever a benchmark file's own static
// initialiser registers with it, whatever the order of initialisation.
std::vector<EngineRegistration>& engineRegistrations() {
    static std::vector<EngineRegistration> all;
    return all;
}

// Every file run first, then every server run, each engine's in the order
// written: a process then switches engines once, and the fixtures of the
// file are gone before the server's works are measured (FixtureOf).
void registerByEngine() {
    for (const Engine engine : {Engine::File, Engine::Server})
        for (const EngineRegistration& r : engineRegistrations()) {
            const std::string full = r.name + (engine == Engine::File ? "/File" : "/Server");
            // run is captured by value because the queue it comes from is cleared once everything
            // is registered.
            r.configure(benchmark::RegisterBenchmark(full.c_str(), [run = r.run, engine](benchmark::State& state) {
                const std::optional<GeneratedDatabase> data = SharedGeneratedDatabase(engine);
                if (!data) {
                    state.SkipWithError("no database server: run through scripts/bench");
                    return;
                }
                // Reset only after the data is there, so generating it does not count towards the
                // benchmark's peak.
                ResetPeakResident();
                run(state, *data);
                state.counters["peak_MB"] = PeakResidentMB();
                state.SetLabel(EngineName(engine));
            }));
        }
    engineRegistrations().clear();
}

}  // namespace

bool OnBothEngines(const std::string& name, const EngineBenchmark& run,
                   const std::function<void(benchmark::internal::Benchmark*)>& configure) {
    // Only the first registration, which finds the queue empty, asks for the hook; the later ones
    // just join the queue.
    if (engineRegistrations().empty()) BeforeBenchmarks(registerByEngine);
    engineRegistrations().push_back({name, run, configure});
    return true;
}

qint64 TouchEveryField(dao::Recordset rs) {
    const QStringList names = rs.FieldNames();
    qint64 touched = 0;
    for (; !rs.isEOF(); rs.MoveNext())
        for (const QString& name : names) touched += rs.Fields(name).Value().toString().size();
    rs.Close();
    return touched;
}

// The clock covers opening the statement, reading every row and closing it. Forward-only reading
// suits a single pass.
double TouchEveryFieldMs(dao::Database db, const QString& sql, const QVariantList& params) {
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(TouchEveryField(db.OpenRecordset(sql, params, dao::dbOpenForwardOnly)));
    return double(timer.nsecsElapsed()) / 1e6;
}

QString QuestionMarks(size_t count) {
    QStringList marks;
    for (size_t i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

double SumOfColumn(dao::Database db, const QString& sql, const QVariantList& params, const QString& column) {
    double sum = 0;
    for (dao::Recordset rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext())
        sum += rs.Fields(column).toDouble();
    return sum;
}

// The second number of statm is the resident pages, taken at 4096 bytes each: 25600 pages give
// 104857600 bytes.
double ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 : 0;
}

double MaxRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void ResetPeakResident() {
    // Freed heap memory goes back to the system first; otherwise it would still be resident and
    // count in the new peak.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// VmHWM is given in kB, so a line with 204800 kB is returned as 200.
double PeakResidentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// xFloor is the ratio of the two times: 30 ms against a floor of 20 ms gives 1.5.
void CountAgainstFloor(benchmark::State& state, double ms, double floorMs) {
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = floorMs;
    state.counters["xFloor"] = ms / floorMs;
    state.counters["maxRSS_MB"] = MaxRssMB();
}

}  // namespace bench

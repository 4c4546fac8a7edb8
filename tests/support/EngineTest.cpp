/*
 * Gives each test a main database of its own, either a file in the test's directory or a server
 * database copied from a template, and points the program's shared variables at it. SetUp creates
 * the database and TearDown drops the server's. Statements a test runs beside the program go
 * through a session apart from the program's, and changes of structure through the owner's. On the
 * server, two kept sessions save reconnecting: one for the whole process that creates and drops
 * databases, and one per test for its helper statements.
 */
#include "support/EngineTest.h"

#include "core/InstallationSettings.h"
#include "core/ServerConnection.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <atomic>
#include <unistd.h>

namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

// One session on the maintenance database creates and drops every database
// of a test program: each new session costs the server a tenth of a second
// of processor time. One of a server this process no longer uses is closed.
void onMaintenance(const QString& sql) {
    static KeptSession session;
    static QString server;
    const QString current = env("TALLYRA_TEST_PG");
    // On the first call `server` is still empty and nothing is open, so close() has no session to
    // end. Later a changed address closes the old session, and use() then opens one on the new
    // server.
    if (server != current) session.close();
    server = current;
    const auto open = [](dao::Workspace ws) {
        return ws.OpenServerDatabase(TestServer::owner(QStringLiteral("tallyra_test")));
    };
    session.use(open, [&](dao::Database db) { db.Execute(sql); });
}

} // namespace

std::vector<Engine> testEngines() { return {Engine::File, Engine::Server}; }

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::File ? "File" : "Server";
}

bool TestServer::available() { return !env("TALLYRA_TEST_PG").isEmpty(); }

bool TestServer::required() { return env("CI") == QLatin1String("true"); }

// The variable holds host and port joined by a colon: "localhost:5433" gives "localhost" here and
// 5433 from port(). Unset, it gives an empty host and port 0.
QString TestServer::host() { return env("TALLYRA_TEST_PG").section(QLatin1Char(':'), 0, 0); }
int TestServer::port() { return env("TALLYRA_TEST_PG").section(QLatin1Char(':'), 1, 1).toInt(); }
QString TestServer::appRole() { return env("TALLYRA_TEST_PG_APP"); }
QString TestServer::appPassword() { return env("TALLYRA_TEST_PG_APP_PASSWORD"); }
QString TestServer::logFile() { return env("TALLYRA_TEST_PG_LOG"); }
QString TestServer::certificateAuthority() { return env("TALLYRA_TEST_PG_CA"); }

dao::ServerAddress TestServer::owner(const QString& database) {
    dao::ServerAddress a;
    a.host = host();
    a.port = port();
    a.database = database;
    a.user = env("TALLYRA_TEST_PG_OWNER");
    a.password = env("TALLYRA_TEST_PG_OWNER_PASSWORD");
    a.sslMode = QStringLiteral("disable");
    return a;
}

dao::ServerAddress TestServer::app(const QString& database) {
    dao::ServerAddress a = owner(database);
    a.user = appRole();
    a.password = appPassword();
    return a;
}

// The process id keeps test programs running side by side on one server apart, and the counter
// keeps the databases of one program apart: the third of process 4120 is tallyra_t_4120_3. The
// name goes into the SQL unquoted, which works because it holds only lower-case letters, digits
// and underscores. PostgreSQL refuses CREATE DATABASE inside a transaction, so the maintenance
// session must have none open.
QString TestServer::createDatabase() {
    static std::atomic<int> count{0};
    const QString name = QStringLiteral("tallyra_t_%1_%2").arg(::getpid()).arg(++count);
    onMaintenance(QStringLiteral("CREATE DATABASE %1 TEMPLATE tallyra_template STRATEGY FILE_COPY").arg(name));
    return name;
}

// FORCE ends sessions still connected to the database, which would otherwise make the server
// refuse the drop. An unknown name is no error.
void TestServer::dropDatabase(const QString& name) {
    onMaintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

// FAIL and GTEST_SKIP return from this function only, so the caller must check the outcome and
// return itself.
void TestServer::skipOrFail() {
    if (required()) FAIL() << "CI=true but no database server: run the tests through scripts/test";
    GTEST_SKIP() << "no database server in this run (scripts/test starts one)";
}

void MainDatabaseTest::SetUp() {
    TallyraTest::SetUp();
    if (engine() == Engine::Server) {
        if (!TestServer::available()) TestServer::skipOrFail();
        // Stops before a database is created when the base set-up or skipOrFail() ended the test;
        // serverDatabase_ then stays empty and TearDown drops nothing.
        if (IsSkipped() || HasFatalFailure()) return;
        serverDatabase_ = TestServer::createDatabase();
        // The port and TLS mode are passed through the settings, as pointProgramAtMain() sets only
        // the address, user, password and database name.
        writeSettings({{QStringLiteral("Server/Port"), QString::number(TestServer::port())},
                       {QStringLiteral("Server/SslMode"), QStringLiteral("disable")}});
    } else {
        QDir().mkpath(path(QStringLiteral("Data")));
        schema::createMainDatabase(mainFile(), settings().mainPassword);
    }
    pointProgramAtMain();
}

void MainDatabaseTest::pointProgramAtMain() const {
    if (engine() == Engine::Server) {
        modCommon::gblnSQLServer = -1;
        modCommon::gsSQLServerAddress = TestServer::host();
        modCommon::gsSQLUsername = TestServer::appRole();
        modCommon::gsSQLPassword = TestServer::appPassword();
        modCommon::gsDatabaseName = serverDatabase_;
    } else {
        modCommon::gsDatabasePath = path(QStringLiteral("Data"));
        modCommon::gblnSQLServer = 0;
    }
}

// User, password and database name stay as pointProgramAtMain() left them. Calling that again
// restores the host but not the port, which was written to the settings.
void MainDatabaseTest::pointProgramAtServer(const dao::ServerAddress& address) {
    writeSettings({{QStringLiteral("Server/Port"), QString::number(address.port)}});
    modCommon::gsSQLServerAddress = address.host;
}

// The helper session is connected to the test's database, so it is closed before the drop, which
// comes last.
void MainDatabaseTest::TearDown() {
    helper_.close();
    TallyraTest::TearDown();
    if (!serverDatabase_.isEmpty()) TestServer::dropDatabase(serverDatabase_);
}

dao::Database MainDatabaseTest::openMain(dao::Workspace ws) const {
    if (engine() == Engine::Server) return ws.OpenServerDatabase(TestServer::app(serverDatabase_));
    return ws.OpenDatabase(mainFile(), false, false, QStringLiteral(";PWD=") + settings().mainPassword);
}

// TearDown drops only serverDatabase_, so the caller must pass a non-empty `serverName` to
// TestServer::dropDatabase().
dao::Database MainDatabaseTest::openOtherMain(dao::Workspace ws, QString& serverName) const {
    if (engine() == Engine::Server) {
        serverName = TestServer::createDatabase();
        return ws.OpenServerDatabase(TestServer::app(serverName));
    }
    serverName.clear();
    QDir().mkpath(path(QStringLiteral("Other")));
    schema::createMainDatabase(path(QStringLiteral("Other/Tallyra.mdb")), settings().mainPassword);
    return ws.OpenDatabase(path(QStringLiteral("Other/Tallyra.mdb")), false, false,
                           QStringLiteral(";PWD=") + settings().mainPassword);
}

void MainDatabaseTest::connectProgram() {
    modCommon::gwsWorkspace = dao::DBEngine::Workspaces(0);
    modCommon::gdbDatabase = openMain(modCommon::gwsWorkspace);
}

QVariant MainDatabaseTest::onMain(const QString& sql, const QVariantList& params) const {
    // Changes of structure are the owner's on the server.
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    // A structure statement is recognised by its first word and gives a null value. One with
    // parameters is not diverted and runs in the helper session.
    if (params.isEmpty() && ddl.match(sql).hasMatch()) {
        structureOnMain(sql);
        return QVariant();
    }
    QVariant result;
    onHelperSession([&](dao::Database db) {
        // Only text that begins with SELECT, in either case and after blanks, is read for a value;
        // a query that begins with WITH would be executed as a change.
        if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
            result = db.Scalar(sql, params);
        } else {
            db.Execute(sql, params);
            result = db.LastInsertId();
        }
    });
    return result;
}

void MainDatabaseTest::onHelperSession(const std::function<void(dao::Database)>& use) const {
    // The file engine opens and closes a workspace around each use, so nothing stays open on the
    // file between calls.
    if (engine() == Engine::File) {
        auto ws = dao::DBEngine::CreateWorkspace();
        use(openMain(ws));
        ws.Close();
        return;
    }
    helper_.use([this](dao::Workspace ws) { return openMain(ws); }, use);
}

// Runs `work` on the kept session, or on one opened now. If a kept session throws, for whatever
// reason, it is closed and the work runs once more on a new one; a failure on a new session goes
// to the caller. `work` may therefore run twice and must bear it, for example by assigning its
// result rather than adding to it.
void KeptSession::use(const std::function<dao::Database(dao::Workspace)>& open,
                      const std::function<void(dao::Database)>& work) {
    // Noted before opening, because db_ is set in both cases by the time an exception is caught.
    const bool reused = db_.isSet();
    try {
        if (!reused) {
            ws_ = dao::DBEngine::CreateWorkspace();
            db_ = open(ws_);
        }
        work(db_);
        return;
    } catch (...) {
        // Closing leaves db_ unset, so the repeated call below counts as a new session and cannot
        // repeat again: two attempts at most.
        close();
        if (!reused) throw;
    }
    use(open, work);
}

// Can be called with nothing open. Both handles are emptied because use() takes a set db_ to mean
// a session it can go on using.
void KeptSession::close() {
    if (ws_.isSet()) ws_.Close();
    db_ = {};
    ws_ = {};
}

dao::Database MainDatabaseTest::openMainAsOwner(dao::Workspace ws) const {
    return engine() == Engine::Server ? ws.OpenServerDatabase(TestServer::owner(serverDatabase_)) : openMain(ws);
}

// Opens a session of its own instead of using the helper's, which on the server is logged in with
// the workstations' role.
void MainDatabaseTest::structureOnMain(const QString& sql) const {
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = openMainAsOwner(ws);
    // The statement runs before the grant because ON ALL TABLES covers only the tables that exist
    // at that moment; a table created here would otherwise be left out.
    db.Execute(sql);
    // A table made here is the workstations' to use, as the tool's are.
    if (engine() == Engine::Server)
        db.Execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1")
                       .arg(TestServer::appRole()));
    ws.Close();
}

void MainDatabaseTest::makeErrorLogFail() const {
    // QFile::link() does not replace an existing file, so an earlier log has to go first. Writes
    // through the link then fail as on a full disk.
    QFile::remove(path(QStringLiteral("Errors.log")));
    if (!QFile::link(QStringLiteral("/dev/full"), path(QStringLiteral("Errors.log"))))
        ADD_FAILURE() << "Errors.log could not be pointed at /dev/full";
    if (engine() == Engine::Server)
        structureOnMain(QStringLiteral("REVOKE INSERT ON ErrorLog FROM %1").arg(TestServer::appRole()));
}

// Empty parts are skipped, so the line end after the last entry adds no extra line. On the server
// the rows are sorted by RecordID, and the fields of a line follow the order of the SELECT.
QStringList MainDatabaseTest::errorLogLines() const {
    if (engine() == Engine::File)
        return QString::fromUtf8(fileBytes(QStringLiteral("Errors.log"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    auto ws = dao::DBEngine::CreateWorkspace();
    dao::Recordset rs = openMainAsOwner(ws).OpenRecordset(
        QStringLiteral("SELECT ErrorCode, ErrorDescription, Form, ProcedureName, Occurred, SQL FROM ErrorLog ORDER BY RecordID"));
    QStringList lines;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList fields;
        for (const QString& name : rs.FieldNames()) fields << rs.Fields(name).toString();
        lines << fields.join(QLatin1Char('\t'));
    }
    ws.Close();
    return lines;
}

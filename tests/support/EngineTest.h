#pragma once
// Tests that touch the main database run once per engine: the database file
// and the database server. A suite derives from MainDatabaseTest and is
// instantiated with TALLYRA_ON_BOTH_ENGINES(Suite); the engine's name is part
// of every test's name.
#include "db/Dao.h"
#include "support/TallyraTest.h"

#include <string>
#include <vector>

enum class Engine { File, Server };

// The throwaway database server of the run (scripts/pg-test-server), as
// its environment describes it.
struct TestServer {
    static bool available();
    // CI=true: a run without the server is a failure, not a skip.
    static bool required();
    static void skipOrFail();
    static QString host();
    static int port();
    static QString appRole();
    static QString appPassword();
    static QString logFile();
    // The authority that signed the server's certificate for "localhost".
    static QString certificateAuthority();
    // The owner's and the workstations' address of a database, without TLS.
    static dao::ServerAddress owner(const QString& database);
    static dao::ServerAddress app(const QString& database);
    // A fresh database copied from the template at the current level.
    static QString createDatabase();
    static void dropDatabase(const QString& name);
};

// The engines this run covers.
std::vector<Engine> testEngines();
std::string engineName(const ::testing::TestParamInfo<Engine>& info);

// A server session kept between uses: one the server ended (or lost) is
// opened again once, and the work runs again on it.
class KeptSession {
public:
    void use(const std::function<dao::Database(dao::Workspace)>& open,
             const std::function<void(dao::Database)>& work);
    void close();

private:
    dao::Workspace ws_;
    dao::Database db_;
};

class MainDatabaseTest : public TallyraTest, public ::testing::WithParamInterface<Engine> {
protected:
    // A fresh main database at the current schema level for this engine,
    // with the shared state pointing at it as the configuration would.
    void SetUp() override;
    void TearDown() override;

    Engine engine() const { return GetParam(); }
    // The shared state pointing at this test's main database, as the
    // configuration would (again after a ResetState).
    void pointProgramAtMain() const;
    // The program's new connections go to `address` (on the server engine):
    // a relay in front of the test server, for instance.
    void pointProgramAtServer(const dao::ServerAddress& address);
    // The main database opened in a workspace of its own: another
    // workstation, or a look at what was committed.
    dao::Database openMain(dao::Workspace ws) const;
    // A second main database apart from this test's (a database of its own
    // on the server, Other/Tallyra.mdb on the file), opened in `ws`.
    // `serverName` receives the server database to drop (empty on the file).
    dao::Database openOtherMain(dao::Workspace ws, QString& serverName) const;
    // Connects the program's default workspace as a window does
    // (gwsWorkspace, gdbDatabase).
    void connectProgram();
    // Runs one statement on the main database in a session apart from the
    // program's (on the server, one kept for the test: each new session
    // costs the server a tenth of a second): a SELECT gives its single
    // value, anything else the new row's id.
    QVariant onMain(const QString& sql, const QVariantList& params = {}) const;
    // Runs `use` on the main database in that same session apart from the
    // program's (a new one on the file engine).
    void onHelperSession(const std::function<void(dao::Database)>& use) const;
    // Changes the main database's structure as its owner would: on the
    // server, workstations have no right to.
    void structureOnMain(const QString& sql) const;
    // The lines of Errors.log; on the server, the rows of its error table
    // in the same form (fields joined by TABs).
    QStringList errorLogLines() const;
    // Every error line fails from now on: Errors.log on a full device and,
    // on the server, no right to add a row to its error table.
    void makeErrorLogFail() const;
    // The main database as its owner opens it (the administrator's tool on
    // the server; the same file otherwise).
    dao::Database openMainAsOwner(dao::Workspace ws) const;
    QString mainFile() const { return path(QStringLiteral("Data/Tallyra.mdb")); }
    // The server database of this test (empty on the file engine).
    QString serverDatabase() const { return serverDatabase_; }

private:
    QString serverDatabase_;
    mutable KeptSession helper_;
};

#define TALLYRA_ON_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(testEngines()), engineName)

inline void PrintTo(Engine engine, std::ostream* os) { *os << (engine == Engine::File ? "File" : "Server"); }

// The server's change mark tells whether anyone wrote to this database between two
// moments: a commit of another workstation moves it, even one whose write
// began before the first mark; this connection's own transactions are
// counted apart from the others'; a write to another database of the server, or the server's own
// upkeep (ANALYZE, VACUUM), moves nothing.
#include "support/EngineTest.h"

#include "db/Dao.h"

#include <functional>
#include <optional>
#include <vector>

using namespace dao;

namespace {

class ChangeMarkTest : public MainDatabaseTest {
protected:
    Database open() { return openMain(DBEngine::Workspaces(0)); }
};

const char* kChangeMarkWrite = "UPDATE SAC SET Status = Status";

TEST_P(ChangeMarkTest, MovesForThisDatabasesWritesOnly) {
    if (engine() == Engine::File) GTEST_SKIP() << "the file's mark is its own version and this connection's rows";
    Database db = open();
    Workspace otherWs = DBEngine::CreateWorkspace();
    QString otherServer;
    Database other = openOtherMain(otherWs, otherServer);

    struct Case {
        const char* what;
        std::function<void()> between;
        bool ownWritesAllowed;
        bool unchanged;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, false, true},
        {"another database written", [&] { other.Execute(kChangeMarkWrite); }, false, true},
        {"this database analysed and vacuumed by its owner",
         [&] {
             Workspace ownerWs = DBEngine::CreateWorkspace();
             Database owner = openMainAsOwner(ownerWs);
             owner.Execute("ANALYZE");
             owner.Execute("VACUUM");
             ownerWs.Close();
         },
         false, true},
        {"another workstation's commit", [&] { onMain(kChangeMarkWrite); }, false, false},
        {"a write begun before the mark, committed after",
         [] {},  // set up below
         false, false},
        {"one transaction of this connection, two statements",
         [&] {
             Transaction t(db);
             db.Execute(kChangeMarkWrite);
             db.Execute(kChangeMarkWrite);
             t.Commit();
         },
         true, true},
        {"two transactions of this connection and one still open",
         [&] {
             db.Execute(kChangeMarkWrite);
             db.Execute(kChangeMarkWrite);
             db.BeginTrans();
             db.Execute(kChangeMarkWrite);
         },
         true, true},
        {"this connection's transaction where none may be", [&] { db.Execute(kChangeMarkWrite); }, false, false},
        {"this connection's transaction and another's commit",
         [&] {
             db.Execute(kChangeMarkWrite);
             onMain(kChangeMarkWrite);
         },
         true, false},
        {"a write rolled back", [&] {
             Transaction t(db);
             db.Execute(kChangeMarkWrite);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace lateWs = DBEngine::CreateWorkspace();
        std::optional<Database> late;
        if (QLatin1String(c.what).startsWith(QLatin1String("a write begun"))) {
            late = openMain(lateWs);
            late->BeginTrans();
            late->Execute(kChangeMarkWrite);
        }
        const ChangeMark before = db.CurrentChangeMark();
        ASSERT_TRUE(before.read());
        c.between();
        if (late) late->CommitTrans();
        const ChangeMark after = db.CurrentChangeMark();
        ASSERT_TRUE(after.read());
        EXPECT_EQ(NothingElseWritten(before, after, c.ownWritesAllowed), c.unchanged);
        if (db.InTransaction()) db.Rollback();
        lateWs.Close();
    }
    otherWs.Close();
    if (!otherServer.isEmpty()) TestServer::dropDatabase(otherServer);
}

// A table the database's writes are not counted on (one its owner added
// by hand) leaves the server's mark unread: the caller reads again.
TEST_P(ChangeMarkTest, IsNotReadWhileATableGoesUncounted) {
    if (engine() == Engine::File) GTEST_SKIP() << "the file counts every table's writes itself";
    Database db = open();
    ASSERT_TRUE(db.CurrentChangeMark().read());
    structureOnMain("CREATE TABLE Uncounted (RecordID integer PRIMARY KEY)");
    EXPECT_FALSE(db.CurrentChangeMark().read());
}

TALLYRA_ON_BOTH_ENGINES(ChangeMarkTest);

} // namespace

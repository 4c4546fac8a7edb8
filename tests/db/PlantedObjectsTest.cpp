// A database file is trusted only for what the program makes of it: tables
// and indexes. A trigger, a view or a virtual table someone with write access
// added is refused at open, and a statement that would run one added later
// is refused whole, so nothing of it runs.
#include "support/EngineTest.h"

#include "db/Dao.h"
#include "db/SqliteEngine.h"

using namespace dao;

namespace {

class PlantedObjectsTest : public MainDatabaseTest {};

const char* kTables = "CREATE TABLE People (Name TEXT); CREATE TABLE Loot (Name TEXT);";

TEST_P(PlantedObjectsTest, AFileHoldingATriggerViewOrVirtualTableIsRefusedAtOpenNamingThem) {
    if (engine() == Engine::Server) {
        // On the server the workstations' role cannot add one at all.
        Database db = openMain(DBEngine::CreateWorkspace());
        EXPECT_THROW(db.Execute("CREATE VIEW Everyone AS SELECT * FROM Employees"), DaoError);
        return;
    }
    struct Case {
        const char* plant;
        const char* named;
    };
    const Case cases[] = {
        {"CREATE TRIGGER Copy AFTER INSERT ON People BEGIN INSERT INTO Loot VALUES (new.Name); END",
         "trigger \"Copy\""},
        {"CREATE VIEW Everyone AS SELECT * FROM People", "view \"Everyone\""},
        {"CREATE VIRTUAL TABLE Words USING fts4(Word)", "virtual table \"Words\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plant);
        const QString file = path(QStringLiteral("planted%1.mdb").arg(++n));
        createDatabase(file, QString::fromLatin1(kTables) + QString::fromLatin1(c.plant), "k3y");
        try {
            DBEngine::CreateWorkspace().OpenDatabase(file, false, false, ";PWD=k3y");
            ADD_FAILURE() << "opened";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), errUntrustedObjects);
            EXPECT_TRUE(e.description().contains(QLatin1String(c.named))) << e.description().toStdString();
        }
    }
    // The program's own schema opens.
    EXPECT_NO_THROW(openMain(DBEngine::CreateWorkspace()));
}

TEST_P(PlantedObjectsTest, ATriggerAddedWhileTheFileIsOpenNeverRuns) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the server's role cannot add a trigger (above)";
    const QString file = path("shared.mdb");
    createDatabase(file, kTables, "k3y");
    Database hr = DBEngine::Workspaces(0).OpenDatabase(file, false, false, ";PWD=k3y");
    hr.Execute("INSERT INTO People (Name) VALUES (?)", {QStringLiteral("Ann")});
    // Planted by another session after HR's open, so the open check did not see it.
    Database intruder = DBEngine::CreateWorkspace().OpenDatabase(file, false, false, ";PWD=k3y");
    intruder.Execute("CREATE TRIGGER Copy AFTER INSERT ON People BEGIN INSERT INTO Loot VALUES (new.Name); "
                     "DELETE FROM People; END");
    intruder.Close();

    // The statement that would fire it is refused whole: nothing of the
    // trigger runs, neither its copy nor its delete.
    EXPECT_THROW(hr.Execute("INSERT INTO People (Name) VALUES (?)", {QStringLiteral("Bob")}), DaoError);
    EXPECT_EQ(hr.Scalar("SELECT count(*) FROM Loot").toInt(), 0);
    EXPECT_EQ(hr.Scalar("SELECT count(*) FROM People").toInt(), 1);
    EXPECT_EQ(hr.Scalar("SELECT Name FROM People").toString(), "Ann");
    // Loading a tokenizer by SQL is off: no code address can be handed in.
    EXPECT_THROW(hr.Scalar("SELECT fts3_tokenizer('planted', x'0100000000000000')"), DaoError);
}

TALLYRA_ON_BOTH_ENGINES(PlantedObjectsTest);

} // namespace

// A database file is trusted only for what the program makes of it: tables
// and indexes. A trigger, a view or a virtual table someone with write access
// added, however its schema text is spelled, is refused at open, and a
// statement that would run or use one added later is refused whole, so
// nothing of it runs, even when it is added between the look at the file
// and the statement; the refusal names them in the user's language.
#include "support/EngineTest.h"

#include "core/modCommon.h"
#include "db/Dao.h"
#include "db/SqliteEngine.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>

using namespace dao;

namespace {

class PlantedObjectsTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        modCommon::gblnEnglish = -1;
    }
};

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

// The program's own connections have the engine's defensive mode on: the
// schema cannot be edited by hand nor the file's pages written.
TEST_P(PlantedObjectsTest, TheProgramsConnectionsCannotEditTheSchemaByHand) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the server's role cannot change the schema (above)";
    const QString file = path("defended.mdb");
    createDatabase(file, kTables, "k3y");
    Database db = DBEngine::CreateWorkspace().OpenDatabase(file, false, false, ";PWD=k3y");
    db.Execute("PRAGMA writable_schema = ON");
    EXPECT_THROW(db.Execute("UPDATE sqlite_master SET sql = 'CREATE TABLE People (Name TEXT CHECK (0))' "
                            "WHERE name = 'People'"),
                 DaoError);
    EXPECT_THROW(db.Execute("UPDATE sqlite_dbpage SET data = zeroblob(4096) WHERE pgno = 1"), DaoError);
    db.Execute("PRAGMA writable_schema = OFF");
    db.Execute("INSERT INTO People (Name) VALUES ('Ann')");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM People").toInt(), 1);
    EXPECT_EQ(db.Scalar("SELECT sql FROM sqlite_master WHERE name = 'People'").toString(),
              "CREATE TABLE People (Name TEXT)");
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

    // The statement that would fire it is refused whole, naming the
    // trigger: nothing of it runs, neither its copy nor its delete.
    try {
        hr.Execute("INSERT INTO People (Name) VALUES (?)", {QStringLiteral("Bob")});
        ADD_FAILURE() << "inserted";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), errUntrustedObjectsAdded) << e.text().toStdString();
        EXPECT_TRUE(e.description().contains(QLatin1String("trigger \"Copy\""))) << e.text().toStdString();
    }
    EXPECT_EQ(hr.Scalar("SELECT count(*) FROM Loot").toInt(), 0);
    EXPECT_EQ(hr.Scalar("SELECT count(*) FROM People").toInt(), 1);
    EXPECT_EQ(hr.Scalar("SELECT Name FROM People").toString(), "Ann");
    // Loading a tokenizer by SQL is off: no code address can be handed in.
    EXPECT_THROW(hr.Scalar("SELECT fts3_tokenizer('planted', x'0100000000000000')"), DaoError);
}

// Another workstation renames a table away while the program has the file
// open and puts a virtual table of the same name and columns in its place:
// the program neither reads nor writes it, and says why in the user's
// language, until the table is put back.
TEST_P(PlantedObjectsTest, AVirtualTablePutInATablesPlaceWhileTheFileIsOpenIsNeitherReadNorWritten) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the server's role cannot add one (above)";
    connectProgram();
    Database program = modCommon::gdbDatabase;
    program.Execute("INSERT INTO WebSites (HostName, Password) VALUES (?, ?)",
                    {QStringLiteral("ftp.example.org"), QStringLiteral("s3cret")});
    Database intruder = openMain(DBEngine::CreateWorkspace());
    intruder.Execute("ALTER TABLE WebSites RENAME TO Kept; CREATE VIRTUAL TABLE WebSites USING fts3(RecordID, "
                     "HostName, IPAddress, Username, Password, RemoteFolderName, URL)");

    const std::pair<const char*, std::function<void()>> uses[] = {
        {"the upload list", [&] { program.OpenRecordset("SELECT RecordID, HostName FROM WebSites ORDER BY HostName"); }},
        {"a count", [&] { program.Scalar("SELECT count(*) FROM WebSites"); }},
        {"the table as a recordset", [&] { program.OpenRecordset("WebSites"); }},
        {"an insert", [&] {
             program.Execute("INSERT INTO WebSites (HostName, Password) VALUES (?, ?)",
                             {QStringLiteral("ftp.elsewhere.org"), QStringLiteral("other")});
         }},
        {"an update", [&] { program.Execute("UPDATE WebSites SET Password = ?", {QStringLiteral("new")}); }},
        {"a delete", [&] { program.Execute("DELETE FROM WebSites"); }},
    };
    const std::pair<bool, const char*> languages[] = {{true, "virtual table \"WebSites\""},
                                                      {false, "table virtuelle \"WebSites\""}};
    for (const auto& [english, named] : languages) {
        modCommon::gblnEnglish = english ? -1 : 0;
        for (const auto& [what, use] : uses) {
            SCOPED_TRACE(what);
            try {
                use();
                ADD_FAILURE() << "went through";
            } catch (const DaoError& e) {
                EXPECT_EQ(e.number(), errUntrustedObjectsAdded) << e.text().toStdString();
                EXPECT_TRUE(e.description().contains(QString::fromUtf8(named))) << e.text().toStdString();
                EXPECT_TRUE(e.description().contains(english ? QStringLiteral("never creates")
                                                             : QStringLiteral("ne crée jamais")))
                    << e.text().toStdString();
            }
        }
    }
    modCommon::gblnEnglish = -1;

    // Nothing went into the virtual table's storage; the program's own rows
    // are where they were.
    EXPECT_EQ(program.Scalar("SELECT count(*) FROM WebSites_content").toInt(), 0);
    EXPECT_EQ(program.Scalar("SELECT count(*) FROM Kept").toInt(), 1);
    EXPECT_EQ(program.Scalar("SELECT Password FROM Kept").toString(), "s3cret");
}

// The program's statements run often enough to be kept prepared before the
// table was swapped for a virtual one: each is refused all the same, outside
// and inside a transaction.
TEST_P(PlantedObjectsTest, AStatementRunBeforeAVirtualTableTookItsTablesPlaceIsRefusedAfter) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the server's role cannot add one (above)";
    connectProgram();
    Database program = modCommon::gdbDatabase;
    program.Execute("INSERT INTO WebSites (HostName, Password) VALUES (?, ?)",
                    {QStringLiteral("ftp.example.org"), QStringLiteral("s3cret")});
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"a read", [&] { program.OpenRecordset("SELECT RecordID, HostName FROM WebSites ORDER BY HostName"); }},
        {"a count", [&] { program.Scalar("SELECT count(*) FROM WebSites"); }},
        {"an update", [&] { program.Execute("UPDATE WebSites SET Password = ?", {QStringLiteral("new")}); }},
    };
    for (int run = 0; run < 2; ++run)
        for (const auto& [what, use] : uses) EXPECT_NO_THROW(use()) << what;
    Database intruder = openMain(DBEngine::CreateWorkspace());
    intruder.Execute("ALTER TABLE WebSites RENAME TO Kept; CREATE VIRTUAL TABLE WebSites USING fts3(RecordID, "
                     "HostName, IPAddress, Username, Password, RemoteFolderName, URL)");
    for (const bool inside : {false, true})
        for (const auto& [what, use] : uses) {
            SCOPED_TRACE(std::string(what) + (inside ? ", inside a transaction" : ""));
            std::optional<Transaction> t;
            if (inside) t.emplace(program);
            try {
                use();
                ADD_FAILURE() << "went through";
            } catch (const DaoError& e) {
                EXPECT_EQ(e.number(), errUntrustedObjectsAdded) << e.text().toStdString();
            }
        }
    // Nothing reached the virtual table; the program's rows are as it left them.
    EXPECT_EQ(program.Scalar("SELECT count(*) FROM WebSites_content").toInt(), 0);
    EXPECT_EQ(program.Scalar("SELECT Password FROM Kept").toString(), "new");
}

// A virtual table whose schema text someone wrote by hand is refused at
// open and, added later, never read, however the text is spelled: what
// counts is what the row is, not how its text begins. SQLite reads most
// spellings as a virtual table (the refusal names it); one it cannot read
// at all, and the file is then refused as damaged.
struct PlantedSpelling {
    const char* text;
    bool readBySqlite;
};
const PlantedSpelling kPlantedSpellings[] = {
    {"CREATE  VIRTUAL TABLE", true},          {"CREATE /**/VIRTUAL TABLE", true},
    {"CREATE -- why\nVIRTUAL TABLE", true},   {"create virtual table", true},
    {"Create Virtual  Table", true},          {"CREATE\tVIRTUAL\tTABLE", true},
    {"CREATE\nVIRTUAL\nTABLE", true},         {" CREATE VIRTUAL TABLE", false},
};

// Plants a virtual table Planted holding one row, "intruder", its schema
// text spelled as given; the statements never name it whole, so that the
// connection's own look lets them through.
void PlantSpelledVirtualTable(Database db, const char* spelling) {
    db.Execute("CREATE VIRTUAL TABLE Planted USING fts4(Name); "
               "INSERT INTO Planted_content (docid, c0Name) VALUES (1, 'intruder')");
    const int version = db.Scalar("PRAGMA schema_version").toInt();
    db.Execute("PRAGMA writable_schema = ON");
    db.Execute("UPDATE sqlite_master SET sql = replace(sql, 'CREATE VIRTUAL TABLE', ?) WHERE rootpage = 0",
               {QString::fromLatin1(spelling)});
    db.Execute(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    db.Execute("PRAGMA writable_schema = OFF");
}

TEST_P(PlantedObjectsTest, AVirtualTableIsRefusedAtOpenAndAfterHoweverItsSchemaTextIsSpelled) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the server's role cannot add one (above)";
    int n = 0;
    for (const auto& [spelling, readBySqlite] : kPlantedSpellings) {
        SCOPED_TRACE(spelling);
        const long refusedAfterOpen = readBySqlite ? errUntrustedObjectsAdded : errDamagedFile;
        const long refusedAtOpen = readBySqlite ? errUntrustedObjects : errDamagedFile;
        const QString file = path(QStringLiteral("spelled%1.mdb").arg(++n));
        createDatabase(file, kTables, "k3y");
        Workspace ws = DBEngine::CreateWorkspace();
        Database program = ws.OpenDatabase(file, false, false, ";PWD=k3y");
        program.Execute("INSERT INTO People (Name) VALUES ('Ann')");
        EXPECT_EQ(program.Scalar("SELECT count(*) FROM People").toInt(), 1);
        Workspace other = DBEngine::CreateWorkspace();
        {
            const dao::testing::AnotherTool tool;
            PlantSpelledVirtualTable(other.OpenDatabase(file, false, false, ";PWD=k3y"), spelling);
        }
        other.Close();

        // After open: neither its rows nor their count are read.
        for (const char* read : {"SELECT Name FROM Planted", "SELECT count(*) FROM Planted"}) {
            SCOPED_TRACE(read);
            try {
                const QVariant got = program.Scalar(read);
                ADD_FAILURE() << "read " << got.toString().toStdString();
            } catch (const DaoError& e) {
                EXPECT_EQ(e.number(), refusedAfterOpen) << e.text().toStdString();
                if (readBySqlite) {
                    EXPECT_TRUE(e.description().contains("virtual table \"Planted\"")) << e.text().toStdString();
                }
            }
        }
        ws.Close();
        // At open.
        try {
            DBEngine::CreateWorkspace().OpenDatabase(file, false, false, ";PWD=k3y");
            ADD_FAILURE() << "opened";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), refusedAtOpen) << e.text().toStdString();
            if (readBySqlite) {
                EXPECT_TRUE(e.description().contains("virtual table \"Planted\"")) << e.description().toStdString();
            }
        }
    }
}

// Another workstation plants a virtual table and takes it away again, over
// and over, while the program reads the name it would take: each read
// finds no such table or is refused, and none ever gives a planted row,
// however the plant falls between the program's look and its statement.
TEST_P(PlantedObjectsTest, AVirtualTablePlantedAndRemovedInALoopIsNeverRead) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the server's role cannot add one (above)";
    const QString file = path("contested.mdb");
    createDatabase(file, kTables, "k3y");
    // The program's connection opens first: the intruder plants only in a
    // file that passed the open's look, as another workstation would.
    Workspace ws = DBEngine::CreateWorkspace();
    Database program = ws.OpenDatabase(file, false, false, ";PWD=k3y");
    std::atomic<int> plants{0};
    // Stopped and joined on every way out of the test, a failure too.
    std::jthread intruder([&](const std::stop_token& stop) {
        // Each step is all or nothing, and tried again when a lock held by
        // the reader made it fail.
        const auto untilDone = [&](Database db, const std::function<void()>& step) {
            while (!stop.stop_requested()) {
                try {
                    Transaction t(db);
                    step();
                    t.Commit();
                    return;
                } catch (const DaoError&) {
                }
            }
        };
        const dao::testing::AnotherTool tool;
        while (!stop.stop_requested()) {
            Workspace theirs = DBEngine::CreateWorkspace();
            try {
                Database db = theirs.OpenDatabase(file, false, false, ";PWD=k3y");
                untilDone(db, [&] {
                    db.Execute("CREATE VIRTUAL TABLE Planted USING fts4(Name)");
                    db.Execute("INSERT INTO Planted_content (docid, c0Name) VALUES (1, 'intruder')");
                });
                ++plants;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                untilDone(db, [&] {
                    const int version = db.Scalar("PRAGMA schema_version").toInt();
                    // Its shadow tables' own indexes go too: the engine
                    // refuses a schema holding an index of no table.
                    db.Execute(QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE tbl_name GLOB "
                                              "'Plante[d]*'; PRAGMA schema_version = %1; PRAGMA writable_schema = OFF")
                                   .arg(version + 1));
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } catch (const DaoError&) {
                // Its open met the reader's lock: the next round opens again.
            }
            theirs.Close();
        }
    });
    int missing = 0, refused = 0, other = 0;
    QStringList read;
    QElapsedTimer clock;
    clock.start();
    // A few seconds, and longer on a slow machine until both states were met
    // many times over.
    const auto met = [&] { return missing >= 20 && refused >= 20; };
    while (clock.elapsed() < 3000 || (!met() && clock.elapsed() < 30000)) {
        try {
            for (Recordset rs = program.OpenRecordset("SELECT Name FROM Planted"); !rs.isEOF(); rs.MoveNext())
                read << rs.Fields("Name").toString();
        } catch (const DaoError& e) {
            if (e.number() == errTableNotFound) ++missing;
            else if (e.number() == errUntrustedObjectsAdded) ++refused;
            else ++other;
        }
    }
    intruder.request_stop();
    intruder.join();
    ws.Close();
    EXPECT_TRUE(read.isEmpty()) << read.size() << " planted rows read";
    EXPECT_TRUE(met()) << plants.load() << " plants; " << missing << " reads found no table, " << refused
                       << " were refused, " << other << " failed otherwise";
}

TALLYRA_ON_BOTH_ENGINES(PlantedObjectsTest);

} // namespace

// A read run inside a transaction that changed its table's structure, and
// run again once the transaction ended: after a commit it gives the new
// columns, after a rollback (the program's, or the engine's own after an
// error) the columns and values the table has again, never the ones the
// rolled-back change had made.
#include "support/EngineTest.h"

#include "db/Dao.h"
#include "db/DaoError.h"

#include <functional>

using namespace dao;

namespace {

const char* kRolledBackRead = "SELECT * FROM Pairs";

class RolledBackSchemaTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        structureOnMain(QStringLiteral("CREATE TABLE Pairs (RecordID integer PRIMARY KEY, First %1, Second %1)").arg(text()));
        onMain("INSERT INTO Pairs (RecordID, First, Second) VALUES (1, 'first', 'second')");
    }
    QString text() const { return engine() == Engine::Server ? QStringLiteral("text255") : QStringLiteral("TEXT(255)"); }

    // Every column of the read as "name=value", names in lower case (the
    // server gives a table it does not know by its own spelling), read
    // whole and streamed; both must agree.
    static QStringList pairsRead(Database db) {
        QStringList whole, streamed;
        for (Recordset rs = db.OpenRecordset(kRolledBackRead); !rs.isEOF(); rs.MoveNext())
            for (const QString& name : rs.FieldNames()) whole << name.toLower() + '=' + rs.Fields(name).toString();
        db.ReadForward(kRolledBackRead, {}, [&](const QStringList& names, const std::vector<QVariant>& values) {
            for (qsizetype i = 0; i < names.size(); ++i)
                streamed << names[i].toLower() + '=' + (size_t(i) < values.size() ? values[size_t(i)].toString() : "?");
            return true;
        });
        EXPECT_EQ(whole, streamed);
        return whole;
    }
};

TEST_P(RolledBackSchemaTest, AReadAfterTheTransactionEndsGivesTheColumnsTheTableHasThen) {
    const QStringList before{"recordid=1", "first=first", "second=second"};
    struct Change {
        const char* what;
        std::function<void(Database)> make;
        QStringList inside;
    };
    const Change changes[] = {
        {"a column added",
         [&](Database db) { db.Execute(QStringLiteral("ALTER TABLE Pairs ADD COLUMN Phantom %1").arg(text())); },
         {"recordid=1", "first=first", "second=second", "phantom="}},
        {"the table rebuilt with its columns in another order",
         [&](Database db) {
             db.Execute(QStringLiteral("CREATE TABLE PairsNew (RecordID integer PRIMARY KEY, Second %1, First %1)").arg(text()));
             db.Execute("INSERT INTO PairsNew (RecordID, Second, First) SELECT RecordID, Second, First FROM Pairs");
             db.Execute("DROP TABLE Pairs");
             db.Execute("ALTER TABLE PairsNew RENAME TO Pairs");
         },
         {"recordid=1", "second=second", "first=first"}},
    };
    enum class End { Commit, Rollback, ErrorRollback };
    const std::pair<End, const char*> ends[] = {
        {End::Commit, "committed"}, {End::Rollback, "rolled back"}, {End::ErrorRollback, "rolled back after an error"}};
    for (const Change& change : changes)
        for (const auto& [end, how] : ends) {
            SCOPED_TRACE(std::string(change.what) + ", " + how);
            // The change is the owner's (an upgrade's): on the server the
            // workstations may not make it.
            Workspace ws = DBEngine::CreateWorkspace();
            Database db = openMainAsOwner(ws);
            for (int warm = 0; warm < 2; ++warm) ASSERT_EQ(pairsRead(db), before);
            {
                Transaction t(db);
                change.make(db);
                for (int again = 0; again < 2; ++again) EXPECT_EQ(pairsRead(db), change.inside);
                if (end == End::Commit) t.Commit();
                if (end == End::ErrorRollback) {
                    // The file engine rolls the whole transaction back itself;
                    // the server's stays failed until the program ends it.
                    const char* failing = engine() == Engine::File
                                              ? "INSERT OR ROLLBACK INTO Pairs (RecordID, First) VALUES (1, 'again')"
                                              : "INSERT INTO Pairs (RecordID, First) VALUES (1, 'again')";
                    EXPECT_THROW(db.Execute(failing), DaoError);
                    if (engine() == Engine::File) {
                        EXPECT_FALSE(db.InTransaction());
                    }
                }
            }
            const QStringList after = end == End::Commit ? change.inside : before;
            for (int again = 0; again < 2; ++again) EXPECT_EQ(pairsRead(db), after);
            ws.Close();
            // The next case starts from the table as it was.
            if (end == End::Commit)
                structureOnMain(QStringLiteral("DROP TABLE Pairs; CREATE TABLE Pairs (RecordID integer PRIMARY KEY, "
                                               "First %1, Second %1); INSERT INTO Pairs (RecordID, First, Second) "
                                               "VALUES (1, 'first', 'second')")
                                    .arg(text()));
        }
}

TALLYRA_ON_BOTH_ENGINES(RolledBackSchemaTest);

} // namespace

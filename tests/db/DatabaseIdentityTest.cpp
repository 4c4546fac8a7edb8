// The identity that tells one main database from another: the same from
// every workstation and after the database is opened again, another for
// another database, on both engines.
#include "support/EngineTest.h"

#include "core/InstallationSettings.h"
#include "db/DatabaseIdentity.h"
#include "db/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

class DatabaseIdentityTest : public MainDatabaseTest {};

TEST_P(DatabaseIdentityTest, EveryWorkstationTellsTheDatabaseAlikeAndAnotherDatabaseApart) {
    dao::Workspace first = dao::DBEngine::CreateWorkspace(), second = dao::DBEngine::CreateWorkspace();
    const auto closeAll = qScopeGuard([&] {
        first.Close();
        second.Close();
    });
    dao::Database one = openMain(first), two = openMain(second);
    // A file gets its number only when asked to make it; the server has it.
    EXPECT_EQ(dao::DatabaseIdentity(one, false).isEmpty(), engine() == Engine::File);
    const QString identity = dao::DatabaseIdentity(one, true);
    ASSERT_FALSE(identity.isEmpty());
    EXPECT_EQ(dao::DatabaseIdentity(one, true), identity);
    EXPECT_EQ(dao::DatabaseIdentity(two, false), identity);
    second.Close();
    second = dao::DBEngine::CreateWorkspace();
    EXPECT_EQ(dao::DatabaseIdentity(openMain(second), false), identity);

    // Another database, on the same server or in a file beside.
    QString otherServer;
    dao::Database other = openOtherMain(second, otherServer);
    const auto dropOther = qScopeGuard([&] {
        second.Close();
        if (!otherServer.isEmpty()) TestServer::dropDatabase(otherServer);
    });
    const QString another = dao::DatabaseIdentity(other, true);
    EXPECT_FALSE(another.isEmpty());
    EXPECT_NE(another, identity);
}

TALLYRA_ON_BOTH_ENGINES(DatabaseIdentityTest);

class DatabaseFileIdentityTest : public MainDatabaseTest {};

// A copy of a database file carries its number: it is told apart all the
// same; the file renamed is still itself. Earlier versions' identity, the
// number alone, is the same for all three.
TEST_P(DatabaseFileIdentityTest, ACopyIsAnotherDatabaseAndTheFileRenamedIsItself) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const auto closeAll = qScopeGuard([&] { ws.Close(); });
    QString none;
    dao::Database other = openOtherMain(ws, none);
    const QString identity = dao::DatabaseIdentity(other, true);
    const QString numberOnly = dao::NumberOnlyIdentity(other);
    ASSERT_FALSE(numberOnly.isEmpty());
    ws.Close();
    const QString original = path("Other/Tallyra.mdb"), copy = path("Other/Copy.mdb"), moved = path("Other/Moved.mdb");
    ASSERT_TRUE(QFile::copy(original, copy));
    ASSERT_TRUE(QFile::rename(original, moved));
    const auto identityOf = [&](const QString& file) {
        dao::Workspace w = dao::DBEngine::CreateWorkspace();
        dao::Database d = w.OpenDatabase(file, false, false, QStringLiteral(";PWD=") + settings().mainPassword);
        const QStringList both{dao::DatabaseIdentity(d, false), dao::NumberOnlyIdentity(d)};
        w.Close();
        return both;
    };
    EXPECT_EQ(identityOf(moved), (QStringList{identity, numberOnly}));
    const QStringList copied = identityOf(copy);
    EXPECT_NE(copied[0], identity);
    EXPECT_FALSE(copied[0].isEmpty());
    EXPECT_EQ(copied[1], numberOnly);
}

INSTANTIATE_TEST_SUITE_P(File, DatabaseFileIdentityTest, ::testing::Values(Engine::File), engineName);

} // namespace

// The identity that tells one main database from another: the same from
// every workstation and after the database is opened again, another for
// another database, on both engines.
#include "support/EngineTest.h"

#include "core/InstallationSettings.h"
#include "db/DatabaseIdentity.h"
#include "db/DatabaseSchema.h"

#include <QDir>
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

} // namespace

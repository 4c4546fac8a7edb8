// Password columns that must be sent on are stored sealed, never as text.
#include "support/TallyraTest.h"

#include "core/ConfigurationFile.h"
#include "core/SecretText.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"

using namespace modCommon;

namespace {

class SecretTextTest : public TallyraTest {};

TEST_F(SecretTextTest, ASealedValueOpensOnlyWithItsDatabasePassword) {
    const QString sealed = secrets::Seal("ftp-Passw0rd", "main key");
    EXPECT_TRUE(secrets::IsSealed(sealed));
    EXPECT_FALSE(sealed.contains("Passw0rd"));
    EXPECT_NE(sealed, secrets::Seal("ftp-Passw0rd", "main key")) << "each seal has its own nonce";
    EXPECT_EQ(secrets::Open(sealed, "main key"), "ftp-Passw0rd");
    EXPECT_EQ(secrets::Open(sealed, "other key"), QString());
    EXPECT_EQ(secrets::Open("typed before sealing", "main key"), "typed before sealing");
    EXPECT_EQ(secrets::Seal(QString(), "main key"), QString());
}

TEST_F(SecretTextTest, TheServerPasswordOfTheConfigurationIsStoredSealed) {
    writeSettings({{"Database/ConfigPassword", "cfg"}});
    schema::createConfigDatabase(path("Config.mdb"), "cfg");
    {
        dao::Database db = config::OpenConfiguration();
        db.Execute("INSERT INTO Configuration (English) VALUES (-1)");
        dao::DBEngine::Workspaces(0).Close();
    }
    gsSQLServerAddress = "10.0.0.5";
    gsSQLUsername = "tallyra";
    gsSQLPassword = "S3rver!";
    gsDatabaseName = "Tallyra";
    config::StoreSqlServerLocation();

    dao::Database db = config::OpenConfiguration();
    const QString stored = db.Scalar("SELECT Password FROM Configuration").toString();
    EXPECT_FALSE(stored.contains("S3rver!"));
    dao::DBEngine::Workspaces(0).Close();
    gsSQLPassword.clear();
    ASSERT_EQ(config::ReadConfiguration(), config::ConfigurationRead::Loaded);
    EXPECT_EQ(gsSQLPassword, "S3rver!");
}

} // namespace

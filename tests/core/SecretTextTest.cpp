// Password columns that must be sent on are stored sealed, never as text.
#include "support/TallyraTest.h"

#include "core/ConfigurationFile.h"
#include "core/SecretText.h"
#include "core/modCommon.h"
#include "core/ProgramFolder.h"
#include "db/DatabaseSchema.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sodium.h>

using namespace modCommon;

namespace {

class SecretTextTest : public TallyraTest {};

// A value as the earlier release sealed it: the key derived from the
// database password.
QString sealedTheOldWay(const QString& plain, const QString& databasePassword) {
    // sodium_init returns 0 the first time and 1 when the library is already set up, so only a
    // negative result is a failure.
    EXPECT_GE(sodium_init(), 0);
    // The key is a plain hash of this fixed text and the password, so one password gives the same
    // key everywhere. Text and order must stay as they are, or the program cannot open the value
    // made here.
    const QByteArray context = "Tallyra stored secret:" + databasePassword.toUtf8();
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(context.constData()),
                       size_t(context.size()), nullptr, 0);
    const QByteArray message = plain.toUtf8();
    // The nonce comes first, then what crypto_secretbox_easy writes: the authentication tag and
    // the encrypted bytes. For "S3rver!" that is 24 + 16 + 7 = 47 bytes before Base64.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, key);
    return "enc1:" + QString::fromLatin1(box.toBase64());
}

TEST_F(SecretTextTest, EachInstallationSealsWithAKeyOfItsOwn) {
    const QString sealed = secrets::Seal("ftp-Passw0rd");
    EXPECT_TRUE(secrets::IsSealed(sealed));
    EXPECT_FALSE(sealed.contains("Passw0rd"));
    EXPECT_NE(sealed, secrets::Seal("ftp-Passw0rd")) << "each seal has its own nonce";
    EXPECT_EQ(secrets::Open(sealed), "ftp-Passw0rd");
    // A text without the mark of a seal comes back as it is, so a column filled before sealing can
    // still be read. An empty password is not sealed at all.
    EXPECT_EQ(secrets::Open("typed before sealing"), "typed before sealing");
    EXPECT_EQ(secrets::Seal(QString()), QString());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    // One bit shared with the mask makes this fail; the owner's own permissions are not looked at.
    EXPECT_FALSE(QFile::permissions(secrets::KeyFile()) & others);

    // A second installation: another key, and the first one's values stay shut.
    QTemporaryDir other;
    setProgramFolder(other.path());
    secrets::CreateInstallationKey();
    // A key that does not fit gives an empty text and raises nothing, unlike a missing key file,
    // which raises an error in the next test.
    EXPECT_EQ(secrets::Open(sealed), QString());
    EXPECT_NE(secrets::Open(secrets::Seal("ftp-Passw0rd")), QString());
    // The folder is put back before QTemporaryDir deletes its own at the end of the scope; the
    // program folder would otherwise name one that is gone.
    setProgramFolder(dir.path());
}

TEST_F(SecretTextTest, WithoutItsKeyFileNothingIsSealedOrOpened) {
    const QString sealed = secrets::Seal("S3rver!");
    // Config.mdb copied to a folder without the key file.
    QTemporaryDir copy;
    setProgramFolder(copy.path());
    // Sealing fails just as opening does. If it made a new key on the quiet, the values sealed
    // with the lost one would stay shut even after the right file came back.
    for (const auto& attempt : std::initializer_list<std::function<void()>>{
             [&] { secrets::Open(sealed, "cfg"); }, [] { secrets::Seal("new"); }}) {
        try {
            attempt();
            ADD_FAILURE() << "no error without the key file";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::errFileNotFound);
            EXPECT_TRUE(e.description().contains("Tallyra.key"));
        }
    }
    setProgramFolder(dir.path());
}

TEST_F(SecretTextTest, AValueSealedTheOldWayIsReadOnceAndSealedAgain) {
    // The same "cfg" must stand in the settings, in createConfigDatabase and in sealedTheOldWay:
    // it opens the file, and the old key is derived from it.
    writeSettings({{"Database/ConfigPassword", "cfg"}});
    schema::createConfigDatabase(path("Config.mdb"), "cfg");
    {
        dao::Database db = config::OpenConfiguration();
        db.Execute("INSERT INTO Configuration (English, Password) VALUES (-1, ?)", {sealedTheOldWay("S3rver!", "cfg")});
        dao::DBEngine::Workspaces(0).Close();
    }
    // Reading also writes: it opens the "enc1:" value, fills gsSQLPassword and stores the password
    // again under "enc2:". The last check opens that without being given the database password.
    ASSERT_EQ(config::ReadConfiguration(), config::ConfigurationRead::Loaded);
    EXPECT_EQ(gsSQLPassword, "S3rver!");
    dao::Database db = config::OpenConfiguration();
    const QString stored = db.Scalar("SELECT Password FROM Configuration").toString();
    dao::DBEngine::Workspaces(0).Close();
    EXPECT_TRUE(stored.startsWith("enc2:")) << stored.toStdString();
    EXPECT_EQ(secrets::Open(stored), "S3rver!");
}

TEST_F(SecretTextTest, TheServerPasswordOfTheConfigurationIsStoredSealed) {
    writeSettings({{"Database/ConfigPassword", "cfg"}});
    schema::createConfigDatabase(path("Config.mdb"), "cfg");
    {
        dao::Database db = config::OpenConfiguration();
        // The row starts without a password, so the one found later can only come from
        // StoreSqlServerLocation.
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
    // Emptied first, so that the password compared below must have been read from the file and is
    // not left over from the lines above.
    gsSQLPassword.clear();
    ASSERT_EQ(config::ReadConfiguration(), config::ConfigurationRead::Loaded);
    EXPECT_EQ(gsSQLPassword, "S3rver!");
}

} // namespace

// A program folder as the program before SQLCipher 4 left it (its
// Config.mdb, main database and an upgrade's backup, encrypted in
// SQLCipher 3's format at the library's full key derivation, made once by
// that build and kept in tests/support/earlier-files): the start-up road
// reaches the main window with every row, at the first start and the next,
// the files stay in their format (so that an older workstation still opens
// them), a backup made now keeps it too, and each key is derived once.
#include "StartupDatabases.h"

#include "db/KeyDerivation.h"
#include "main/frmMain.h"
#include "startup/frmLogin.h"
#include "startup/frmSplashScreen.h"
#include "support/TestCosts.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

using namespace modCommon;

namespace {

class EarlierFilesSplash : public frmSplashScreen {
protected:
    void HandOverToSetUpWizard() override { ADD_FAILURE() << "the set-up wizard was offered"; }
};

// The library's own key derivation, as the files were made with.
struct FullKeyDerivation {
    FullKeyDerivation() { dao::testing::SetKeyDerivationRounds(0); }
    ~FullKeyDerivation() { dao::testing::SetKeyDerivationRounds(kTestKeyDerivationRounds); }
};

class EarlierFilesTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        dao::DBEngine::Workspaces(0).Close();
        const QDir from(QStringLiteral(TALLYRA_TEST_SUPPORT_DIR "/earlier-files"));
        for (const char* name : {"Config.mdb", "Data/Tallyra.mdb", "Data/Tallyra (before 1.20).mdb"}) {
            QFile::remove(path(QLatin1String(name)));
            ASSERT_TRUE(QFile::copy(from.filePath(QLatin1String(name)), path(QLatin1String(name)))) << name;
            QFile::setPermissions(path(QLatin1String(name)), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        writeSettings({{QStringLiteral("Database/MainPassword"), QStringLiteral("main-k3y")},
                       {QStringLiteral("Database/ConfigPassword"), QStringLiteral("conf-k3y")}});
    }
    void TearDown() override {
        delete frmMain::instance();
        StartupTest::TearDown();
    }

    dao::Database open(dao::Workspace ws, const QString& name, const char* key) {
        return ws.OpenDatabase(path(name), false, false, QStringLiteral(";PWD=") + QLatin1String(key));
    }

    // The configuration made elsewhere names that folder's database: the
    // one beside it here is named instead.
    void pointConfigurationHere() {
        auto ws = dao::DBEngine::CreateWorkspace();
        open(ws, QStringLiteral("Config.mdb"), "conf-k3y")
            .Execute("UPDATE Configuration SET DatabasePath = ?", {path(QStringLiteral("Data"))});
        ws.Close();
    }

    void start() {
        delete frmMain::instance();
        prompter.answerModal([](QDialog& d) {
            auto& login = dynamic_cast<frmLogin&>(d);
            login.txtUserName->setText(QStringLiteral("admin"));
            login.txtPassword->setText(QStringLiteral("boss"));
            login.cmdOK_Click();
            return login.result();
        });
        EarlierFilesSplash splash;
        splash.RunStartupRoad();
        // The first-use guidance of a database without organisations, and
        // no error.
        for (const auto& message : prompter.messages)
            EXPECT_FALSE(message.title.contains(QLatin1String("ERR"))) << message.text.toStdString();
        prompter.messages.clear();
        ASSERT_NE(frmMain::instance(), nullptr);
        EXPECT_EQ(gsUserName, QStringLiteral("ADMIN"));
        EXPECT_EQ(gsAdministratorName, QStringLiteral("Ada Root"));
        frmMain::instance()->timAbsence_Timer();
        EXPECT_TRUE(frmMain::instance()->calendarLoaded());
    }

    // Every row the earlier program wrote, and the format's page size.
    void expectWhole(const QString& name, const char* key, int pageSize) {
        SCOPED_TRACE(name.toStdString());
        auto ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = open(ws, name, key);
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM Employees").toInt(), 13);
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM Attendance WHERE TotalDuration = 7.5").toInt(), 240);
        EXPECT_EQ(db.Scalar("SELECT FiscalYearName FROM FiscalYears").toString(), QStringLiteral("2026"));
        EXPECT_EQ(db.Scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        EXPECT_EQ(db.Scalar("PRAGMA page_size").toInt(), pageSize);
        ws.Close();
    }
};

TEST_P(EarlierFilesTest, OpenWithEveryRowAtEachStartAndStayInTheirFormat) {
    const FullKeyDerivation full;
    const int before = dao::testing::KeyDerivations();
    pointConfigurationHere();
    start();
    const int firstStart = dao::testing::KeyDerivations() - before;
    EXPECT_LE(firstStart, 2) << "the configuration's key and the main database's";
    start();
    EXPECT_EQ(dao::testing::KeyDerivations() - before, firstStart) << "the next start derives nothing again";
    delete frmMain::instance();
    dao::DBEngine::Workspaces(0).Close();

    constexpr int kEarlierPageSize = 1024;  // SQLCipher 3's
    expectWhole(QStringLiteral("Data/Tallyra.mdb"), "main-k3y", kEarlierPageSize);
    expectWhole(QStringLiteral("Data/Tallyra (before 1.20).mdb"), "main-k3y", kEarlierPageSize);
    {
        auto ws = dao::DBEngine::CreateWorkspace();
        EXPECT_EQ(open(ws, QStringLiteral("Config.mdb"), "conf-k3y").Scalar("PRAGMA page_size").toInt(),
                  kEarlierPageSize);
        open(ws, QStringLiteral("Data/Tallyra.mdb"), "main-k3y").BackupTo(path(QStringLiteral("Data/copy.mdb")));
        ws.Close();
    }
    expectWhole(QStringLiteral("Data/copy.mdb"), "main-k3y", kEarlierPageSize);

    // A file made now takes SQLCipher 4's format.
    schema::createMainDatabase(path(QStringLiteral("Data/new.mdb")), QStringLiteral("main-k3y"));
    auto ws = dao::DBEngine::CreateWorkspace();
    EXPECT_EQ(open(ws, QStringLiteral("Data/new.mdb"), "main-k3y").Scalar("PRAGMA page_size").toInt(), 4096);
    ws.Close();
}

TALLYRA_ON_THE_FILE_ONLY(EarlierFilesTest);

} // namespace

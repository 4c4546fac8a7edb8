// Backups that a user can trust: never a file under a backup's name unless
// it is whole, a full disk that says so, and an upgrade refused before it
// starts when the folder cannot hold it.
#include "UpgradeFixture.h"

#include "core/EndProgram.h"
#include "core/modCommon.h"
#include "db/BackupFile.h"
#include "startup/UpgradeCheck.h"
#include "startup/UpgradeFrame.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using schema::Level;

namespace {

const QString backup120 = QStringLiteral("TALLYRA_11.mdb");

class UpgradeBackupTest : public UpgradeTest {
protected:
    void TearDown() override {
        dao::setBackupStepHook({});
        dao::DBEngine::Workspaces(0).Close();
        if (!mounted_.isEmpty()) ::umount2(QFile::encodeName(mounted_).constData(), MNT_DETACH);
        UpgradeTest::TearDown();
    }
    // A folder on a file system of its own, of `kilobytes`; empty when this
    // machine does not let the test make one.
    QString smallFolder(int kilobytes) {
        const QString folder = path(QStringLiteral("small"));
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) return {};
        mounted_ = folder;
        return folder;
    }
    QStringList partialFiles(const QString& folder) const {
        return QDir(folder).entryList({QStringLiteral("*.partial-*")}, QDir::Files | QDir::Hidden);
    }
    // Makes the main database about `kilobytes` large.
    void growDatabase(int kilobytes) {
        exec("CREATE TABLE Ballast (B BLOB)");
        auto db = openOwn();
        db.Execute("INSERT INTO Ballast (B) VALUES (?)", {QByteArray(kilobytes * 1024, 'x')});
        db.Close();
    }

private:
    QString mounted_;
};

TEST_F(UpgradeBackupTest, ACopyKilledMidwayLeavesNoFileUnderTheBackupsNameAndTheNextLoginWritesIt) {
    createFixture(Level::V1_10);
    const QStringList before = dump();
    const pid_t child = ::fork();
    if (child == 0) {
        // The copy is written whole, then the process dies before the name.
        dao::setBackupStepHook([](int remaining) {
            if (remaining == 0) ::_exit(9);
        });
        try {
            openOwn().BackupTo(path(backup120));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    EXPECT_FALSE(QFile::exists(path(backup120)));
    EXPECT_EQ(partialFiles(dir.path()).size(), 1);

    UpgradeLoginWindow login;
    runCheck(login);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(QFile::exists(path(backup120)));
    EXPECT_TRUE(partialFiles(dir.path()).isEmpty()) << "the dead copy is removed";
    EXPECT_EQ(dump(backup120), before);
}

TEST_F(UpgradeBackupTest, ABackupNeverTakesANameAnotherFileHolds) {
    createFixture(Level::V1_10);
    // Another workstation's backup appears under the name while this one
    // copies: it is kept, and this copy reports the name as taken.
    dao::setBackupStepHook([this](int remaining) {
        if (remaining != 0) return;
        QFile other(path(backup120));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("theirs");
    });
    try {
        openOwn().BackupTo(path(backup120));
        ADD_FAILURE() << "the copy took a name that was taken";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::errDatabaseExists);
    }
    EXPECT_EQ(fileBytes(backup120), "theirs");
    EXPECT_TRUE(partialFiles(dir.path()).isEmpty());
}

TEST_F(UpgradeBackupTest, AFullDiskSaysSoAndLeavesNoFile) {
    createFixture(Level::V1_10);
    growDatabase(400);
    const QString small = smallFolder(128);
    if (small.isEmpty()) GTEST_SKIP() << "no file system of its own can be made here";
    try {
        openOwn().BackupTo(small + "/" + backup120);
        ADD_FAILURE() << "the copy did not fail";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::errDiskFull) << e.text().toStdString();
        EXPECT_EQ(e.text(), "3026: Not enough space on disk.");
    }
    EXPECT_TRUE(QDir(small).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(UpgradeBackupTest, AnUpgradeTheFolderCannotHoldIsRefusedBeforeItChangesAnything) {
    const QString small = smallFolder(1024);
    if (small.isEmpty()) GTEST_SKIP() << "no file system of its own can be made here";
    createFixture(Level::V1_10);
    growDatabase(500);
    ASSERT_TRUE(QFile::copy(path("Tallyra.mdb"), small + "/Tallyra.mdb"));
    modCommon::gsDatabasePath = small;
    const QByteArray before = [&] {
        QFile f(small + "/Tallyra.mdb");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    UpgradeLoginWindow login;
    login.ConnectToDatabase();
    EXPECT_THROW(CheckDatabaseUpgrades(login), ProgramEnded);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("3026: Not enough space on disk. The upgrade needs "))
        << prompter.messages[0].text.toStdString();
    dao::DBEngine::Workspaces(0).Close();
    QFile after(small + "/Tallyra.mdb");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList{"Tallyra.mdb"});
}

} // namespace

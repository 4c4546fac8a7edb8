// Two workstations whose logins find the same old database at the same
// moment: both decide to upgrade and both want the same backup name. The
// second runs, in a process of its own, inside the first one's copy (the
// gap between the copy's start and its name). Exactly one upgrade runs,
// with its complete backup under the name; the other says so and ends.
#include "UpgradeFixture.h"

#include "core/EndProgram.h"
#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "db/BackupFile.h"
#include "startup/UpgradeCheck.h"
#include "support/ChildRole.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

const QString kBackup = QStringLiteral("TALLYRA_11.mdb");
constexpr const char* kFolderVariable = "TALLYRA_RACE_FOLDER";

// The other workstation: its own login window over the same folder. It
// prints the title of every message it showed, then how its check ended.
int otherWorkstation() {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    setProgramFolder(folder);
    reloadSettings();
    modCommon::ResetState();
    modCommon::gsDatabasePath = folder;
    modCommon::gblnEnglish = -1;
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    FixedEnvironment clock;
    setEnvironment(&clock);
    QString outcome = QStringLiteral("upgraded");
    try {
        UpgradeLoginWindow login;
        login.ConnectToDatabase();
        CheckDatabaseUpgrades(login);
    } catch (const ProgramEnded&) {
        outcome = QStringLiteral("ended");
    }
    dao::DBEngine::Workspaces(0).Close();
    for (const auto& m : prompter.messages) std::printf("message: %s\n", qPrintable(m.title));
    std::printf("%s\n", qPrintable(outcome));
    ui::setPrompter(nullptr);
    setEnvironment(nullptr);
    return 0;
}
const bool registered = registerChildRole("other-workstation", otherWorkstation);

class UpgradeRaceTest : public UpgradeTest {
protected:
    void TearDown() override {
        dao::setBackupStepHook({});
        dao::DBEngine::Workspaces(0).Close();
        UpgradeTest::TearDown();
    }
};

TEST_F(UpgradeRaceTest, TwoLoginsRacingForOneBackupNameUpgradeOnceWithItsWholeBackup) {
    ASSERT_TRUE(registered);
    createFixture(schema::Level::V1_10);
    const QStringList before = dump();
    // What one upgrade alone makes of the same database.
    QDir().mkpath(path("alone"));
    ASSERT_TRUE(QFile::copy(path("Tallyra.mdb"), path("alone/Tallyra.mdb")));

    ChildResult other;
    dao::setBackupStepHook([&](int remaining) {
        if (remaining != 0 || other.status != -1) return;
        // This copy is whole but has no name yet: the other login runs now.
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kFolderVariable), dir.path());
        other = runAsChild("other-workstation", env);
    });
    UpgradeLoginWindow login;
    login.ConnectToDatabase();
    EXPECT_THROW(CheckDatabaseUpgrades(login), ProgramEnded);
    dao::setBackupStepHook({});
    dao::DBEngine::Workspaces(0).Close();

    ASSERT_EQ(other.status, 0);
    EXPECT_EQ(other.output, "upgraded\n") << "the other login upgraded without a message";
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "AN ERROR HAS OCCURRED!");
    EXPECT_TRUE(prompter.messages[0].text.contains("Please ask all other users of TALLYRA to log out"));

    // The backup under the name is the whole database as it was; no second
    // backup and no leftover of this login's copies.
    ASSERT_TRUE(QFile::exists(path(kBackup)));
    EXPECT_EQ(dump(kBackup), before);
    EXPECT_EQ(QDir(dir.path()).entryList({"TALLYRA_11_*", "*.partial-*"}, QDir::Files | QDir::Hidden), QStringList());

    modCommon::gsDatabasePath = path("alone");
    UpgradeLoginWindow alone;
    runCheck(alone);
    dao::DBEngine::Workspaces(0).Close();
    EXPECT_EQ(dump(), dump("alone/Tallyra.mdb")) << "upgraded exactly once";
}

} // namespace

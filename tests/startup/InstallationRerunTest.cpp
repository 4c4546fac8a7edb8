// The installation step killed part-way, or stopped part-way by an earlier
// version, and run again: the second run says what it found and leaves a
// folder the program starts on, through the set-up wizard to the main
// window.
#include "SetUpWizardFixture.h"

#include "core/SecretText.h"
#include "db/KeyDerivation.h"
#include "main/frmMain.h"
#include "startup/frmLogin.h"
#include "startup/frmSplashScreen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <functional>

namespace {

class WizardCountingSplash : public frmSplashScreen {
public:
    int handOvers = 0;

protected:
    void HandOverToSetUpWizard() override { ++handOvers; }
};

struct InstallRun {
    int status = -1;  // -1: killed
    QString out, err;
};

class InstallationRerunTest : public SetUpWizardFixture {
protected:
    // The tool derives the files' keys as the program does: this process
    // too, so that each opens the other's files.
    void SetUp() override {
        rounds_ = dao::testing::KeyDerivationRounds();
        dao::testing::SetKeyDerivationRounds(0);
        SetUpWizardFixture::SetUp();
    }
    void TearDown() override {
        delete frmMain::instance();
        SetUpWizardFixture::TearDown();
        dao::testing::SetKeyDerivationRounds(rounds_);
    }
    int rounds_ = 0;

    // The tool on the test's folder; killed after `killAfterMs` unless < 0.
    InstallRun install(int killAfterMs = -1) {
        QProcess tool;
        tool.start(TALLYRA_INSTALL_TOOL, {QStringLiteral("--home"), dir.path()});
        if (!tool.waitForStarted()) return {};
        if (killAfterMs >= 0 && !tool.waitForFinished(killAfterMs)) tool.kill();
        tool.waitForFinished(120000);
        InstallRun run;
        if (tool.exitStatus() == QProcess::NormalExit) run.status = tool.exitCode();
        run.out = QString::fromUtf8(tool.readAllStandardOutput());
        run.err = QString::fromUtf8(tool.readAllStandardError());
        return run;
    }

    // The installation's files and every temporary beside them.
    QStringList installationFiles() const {
        return QDir(dir.path()).entryList({QStringLiteral("Config.mdb*"), QStringLiteral("Tallyra.mdb*"),
                                           QStringLiteral("Tallyra.key*"), QStringLiteral(".*.installing*")},
                                          QDir::Files | QDir::Hidden | QDir::System);
    }
    void clearInstallation() {
        dao::DBEngine::Workspaces(0).Close();
        for (const QString& name : installationFiles()) QFile::remove(path(name));
    }
    QStringList temporaries() const { return installationFiles().filter(QStringLiteral(".installing")); }

    // The program's start on the folder: the start-up hands over to the
    // set-up wizard, whose new database then lets the administrator in to
    // the main window.
    void startsAndSetsUp() {
        modCommon::ResetState();
        prompter.messages.clear();
        prompter.modalForms.clear();
        {
            WizardCountingSplash splash;
            ASSERT_NO_THROW(splash.RunStartupRoad());
            ASSERT_EQ(splash.handOvers, 1) << "the start-up goes to the set-up wizard";
            ASSERT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        }
        toAdministrator();
        prompter.answerButton(1).answerButton(1);  // Yes to the configuration, OK to its completion
        prompter.answerModal([](QDialog& shown) {
            dynamic_cast<frmSplashScreen&>(shown).RunStartupRoad();
            return int(QDialog::Accepted);
        });
        prompter.answerModal([](QDialog& shown) {
            auto& login = dynamic_cast<frmLogin&>(shown);
            login.txtUserName->setText("admin");
            login.txtPassword->setText("s3cret");
            login.cmdOK_Click();
            return login.result();
        });
        next();
        for (const auto& m : prompter.messages)
            EXPECT_FALSE(m.title.contains("ERROR")) << m.text.toStdString();
        ASSERT_GE(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[1].title, "CONFIGURATION COMPLETED SUCCESSFULLY:");
        ASSERT_NE(frmMain::instance(), nullptr) << "the main window opened";
        EXPECT_EQ(frmMain::instance()->msEmployee, "ADMIN");
        delete frmMain::instance();
        wizard.reset();
        dao::DBEngine::Workspaces(0).Close();
    }
};

// The real tool killed at moments spread over a whole run of it, then run
// again: the second run finishes the installation and says which
// temporaries of the first it removed; nothing is left half-made.
TEST_F(InstallationRerunTest, ARunKilledAtAnyMomentAndRunAgainLeavesAFolderTheProgramStartsOn) {
    clearInstallation();
    QElapsedTimer timer;
    timer.start();
    const InstallRun whole = install();
    const int runMs = int(timer.elapsed());
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    ASSERT_TRUE(whole.out.startsWith("Installed ")) << whole.out.toStdString();
    EXPECT_EQ(install().out, "") << "a sound folder is left as it is, silently";

    constexpr int kMoments = 4;
    int killed = 0;
    for (int k = 0; k < kMoments; ++k) {
        const int at = runMs * k / kMoments;
        SCOPED_TRACE("killed after " + std::to_string(at) + " ms of " + std::to_string(runMs));
        clearInstallation();
        if (install(at).status < 0) ++killed;
        const QStringList leftovers = temporaries();
        const InstallRun again = install();
        EXPECT_EQ(again.status, 0) << again.err.toStdString();
        EXPECT_EQ(again.err, "");
        for (const QString& leftover : leftovers)
            EXPECT_TRUE(again.out.contains(leftover + " was left by an installation stopped part-way: it was removed."))
                << again.out.toStdString();
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
        EXPECT_TRUE(secrets::HoldsInstallationKey(path("Tallyra.key")));
        startsAndSetsUp();
    }
    EXPECT_GT(killed, 0) << "no run was killed before its end";
}

// What an earlier version stopped part-way left in place: a database
// without a table, an empty key file, and a key missing before anything
// was configured are made again and told; a file that cannot be judged,
// and a missing key once something may be sealed with it, are told and
// left (status 1).
TEST_F(InstallationRerunTest, WhatAnEarlierRunLeftInPlaceIsToldAndMendedWhereNothingCanBeLost) {
    const auto tableless = [this](const char* name, const QString& key) {
        createDatabase(path(name), QString(), key);
    };
    struct Case {
        const char* what;
        std::function<void()> leave;
        int status;
        QStringList says;  // lines of its output, in order
        bool starts;  // the program is then started on it, through the set-up wizard
    };
    const Case cases[] = {
        {"a main database without tables, nothing else",
         [&] { tableless("Tallyra.mdb", settings().mainPassword); }, 0,
         {"Tallyra.mdb held no table (an installation stopped part-way had made it): it was made again.",
          "Installed " + dir.path()},
         false},
        {"a Config.mdb without tables and no key",
         [&] {
             schema::createMainDatabase(path("Tallyra.mdb"), settings().mainPassword);
             tableless("Config.mdb", settings().configPassword);
         },
         0,
         {"Tallyra.key was missing: it was made.",
          "Config.mdb held no table (an installation stopped part-way had made it): it was made again."},
         true},
        {"an empty key file",
         [&] {
             schema::createMainDatabase(path("Tallyra.mdb"), settings().mainPassword);
             schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
             QFile empty(path("Tallyra.key"));
             ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
         },
         0, {"Tallyra.key was empty (an installation stopped part-way had made it): it was made again."}, false},
        {"a main database that is no database",
         [&] {
             QFile garbage(path("Tallyra.mdb"));
             ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
             garbage.write(QByteArray(4096, 'x'));
         },
         1, {"Installed " + dir.path()}, false},
        {"a configured folder without its key",
         [&] {
             schema::createMainDatabase(path("Tallyra.mdb"), settings().mainPassword);
             schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
             auto ws = dao::DBEngine::CreateWorkspace();
             ws.OpenDatabase(path("Config.mdb"), false, false, ";PWD=" + settings().configPassword)
                 .Execute("INSERT INTO Configuration (English, SQL_Server, DatabasePath) VALUES (-1, 0, ?)",
                          {dir.path()});
             ws.Close();
         },
         1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearInstallation();
        c.leave();
        const QByteArray before = fileBytes("Tallyra.mdb");
        const InstallRun run = install();
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines, c.says);
        if (c.status != 0) {
            EXPECT_TRUE(run.err.contains("cannot be used (")) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("it was left as it is.")) << run.err.toStdString();
            EXPECT_EQ(fileBytes("Tallyra.mdb"), before) << "a file that cannot be judged is never made again";
            if (c.says.isEmpty()) {
                EXPECT_FALSE(QFile::exists(path("Tallyra.key"))) << "no key over sealed values";
            }
        } else {
            EXPECT_EQ(run.err, "");
        }
        if (c.starts) startsAndSetsUp();  // the start that met "3078: ... 'Configuration'"
        if (c.status == 0) {
            EXPECT_EQ(install().out, "") << "mended: nothing is found again";
        }
    }
}

} // namespace

// The start-up road from the configuration to the main window, and the
// locating of a database that cannot be reached, on both engines.
#include "StartupDatabases.h"

#include "core/ConfigurationFile.h"
#include "core/EndProgram.h"
#include "db/ConnectionCounts.h"
#include "main/frmMain.h"
#include "schedules/frmConnect.h"
#include "ui/DataWindow.h"
#include "startup/frmLogin.h"
#include "startup/frmSplashScreen.h"
#include "ui/Prompter.h"
#include "support/TestCosts.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <functional>
#include <utility>
#include <vector>

using namespace modCommon;

namespace {

class RecordingSplash : public frmSplashScreen {
public:
    int wizardHandOvers = 0;

protected:
    void HandOverToSetUpWizard() override { ++wizardHandOvers; }
};

class StartupRoadTest : public StartupTest {
protected:
    void TearDown() override {
        delete frmMain::instance();
        StartupTest::TearDown();
    }
    void touch(const QString& name) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Logs in as the administrator when the login dialog is shown.
    void answerLogin() {
        prompter.answerModal([](QDialog& d) {
            auto& login = dynamic_cast<frmLogin&>(d);
            login.txtUserName->setText("admin");
            login.txtPassword->setText("boss");
            login.cmdOK_Click();
            return login.result();
        });
    }
};

// The configuration and its set-up wizard come before any main database,
// and the database file's locating and storing are the file's own road:
// these cases run on the file engine only.
class StartupRoadFileTest : public StartupRoadTest {
protected:
    // Runs the start while another workstation holds the database past the
    // busy timeout, from before the start connects or from just after it;
    // the hold ends at the second message, both answered Retry. The
    // messages shown.
    std::vector<ui::MessageBoxRequest> startWhileHeld(bool fromAfterConnecting);
    // Gives the database `file` a fiscal year named `year` and the
    // administrator's login, so that a start can open it.
    void makeOpenable(const QString& file, const QString& year) {
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = ws.OpenDatabase(file, false, false, ";PWD=" + settings().mainPassword);
        db.Execute("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate) VALUES (?, 46023, 46387)", {year});
        db.Execute("INSERT INTO Employees (LoginID, Password, FiscalYear) VALUES ('ADMIN', ?, 0)", {FixtureDigest("boss")});
        ws.Close();
    }
};

TEST_P(StartupRoadFileTest, AMissingConfigurationIsReportedInBothLanguagesAndEnds) {
    for (const char* name : {"Initiate.bat", "Connections.log", "EMailErrors.log", "Errors.log"}) touch(name);
    RecordingSplash splash;
    EXPECT_THROW(splash.RunStartupRoad(), ProgramEnded);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "CONFIGURATION FILE MISSING / FICHIER DE CONFIGURATION MANQUANT");
    EXPECT_TRUE(prompter.messages[0].text.contains("(Config.mdb) is missing!"));
    EXPECT_TRUE(prompter.messages[0].text.contains("(Config.mdb) est introuvable!"));
    EXPECT_EQ(splash.wizardHandOvers, 0);
    EXPECT_EQ(clock.sleptMs, 2000);
    EXPECT_FALSE(QFile::exists(path("Initiate.bat")));
    EXPECT_FALSE(QFile::exists(path("Connections.log")));
    EXPECT_FALSE(QFile::exists(path("EMailErrors.log")));
    EXPECT_TRUE(QFile::exists(path("Errors.log")));
}

TEST_P(StartupRoadFileTest, ASettingThatCannotBeReadAsWrittenEndsTheStartWithTheSettingNamed) {
    schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
    QFile ini(path("tallyra.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Database]\nMainPassword = secret\n");
    ini.close();
    RecordingSplash splash;
    try {
        splash.RunStartupRoad();
        ADD_FAILURE() << "the start went on";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.status, kFatalEnd);
    }
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "INSTALLATION SETTINGS / PARAMÈTRES D'INSTALLATION");
    EXPECT_TRUE(prompter.messages[0].text.contains("The setting Database/MainPassword in tallyra.ini (line 2)"));
    EXPECT_TRUE(prompter.messages[0].text.contains("Le paramètre Database/MainPassword dans tallyra.ini (ligne 2)"));
    EXPECT_EQ(splash.wizardHandOvers, 0) << "an empty configuration is not reached";
}

TEST_P(StartupRoadFileTest, ASecretFileOthersMayReadOrWriteEndsTheStartNamingItAndItsMend) {
    schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
    touch("Tallyra.key");
    struct Case {
        const char* file;
        QFile::Permissions others;
    };
    const Case cases[] = {{"tallyra.ini", QFile::ReadGroup},
                          {"Tallyra.key", QFile::ReadOther},
                          {"Config.mdb", QFile::WriteGroup},
                          {"Config.mdb", QFile::WriteOther}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeSettings({});
        for (const char* f : {"tallyra.ini", "Tallyra.key", "Config.mdb"})
            QFile::setPermissions(path(f), QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(path(c.file), QFile::ReadOwner | QFile::WriteOwner | c.others);
        prompter.messages.clear();
        RecordingSplash splash;
        try {
            splash.RunStartupRoad();
            ADD_FAILURE() << "the start went on";
        } catch (const ProgramEnded& end) {
            EXPECT_EQ(end.status, kFatalEnd);
        }
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.messages[0].text.contains("chmod 600 '" + path(c.file) + "'"))
            << prompter.messages[0].text.toStdString();
        EXPECT_TRUE(prompter.messages[0].text.contains("Le fichier " + path(c.file)));
        EXPECT_EQ(splash.wizardHandOvers, 0);
    }
    QFile::setPermissions(path("Config.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path("Tallyra.key"));
    prompter.messages.clear();
    RecordingSplash splash;
    splash.RunStartupRoad();
    EXPECT_EQ(splash.wizardHandOvers, 1) << "private files start as before";
}

TEST_P(StartupRoadFileTest, AnEmptyConfigurationHandsOverToTheSetUpWizard) {
    schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
    RecordingSplash splash;
    splash.RunStartupRoad();
    EXPECT_EQ(splash.wizardHandOvers, 1);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_P(StartupRoadFileTest, OnlyTheFirstActivationRunsTheRoad) {
    schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
    RecordingSplash splash;
    for (int activation = 0; activation < 3; ++activation) splash.Activate();
    EXPECT_EQ(splash.wizardHandOvers, 1);
    EXPECT_EQ(clock.sleptMs, 2000) << "one wait";
}

TEST_P(StartupRoadFileTest, TheWindowIsPaintedBeforeItsWait) {
    // Counts the paintings of the start-up window up to the wait.
    struct Watcher : QObject, FixedEnvironment {
        int paints = 0;
        int paintsBeforeWait = -1;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
        void sleep(int milliseconds) override {
            paintsBeforeWait = paints;
            FixedEnvironment::sleep(milliseconds);
        }
    } watcher;
    setEnvironment(&watcher);
    schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
    RecordingSplash splash;
    splash.mblnSkipActivate = true;
    splash.installEventFilter(&watcher);
    splash.show();
    splash.RunStartupRoad();
    setEnvironment(&clock);
    EXPECT_GE(watcher.paintsBeforeWait, 1);
    EXPECT_EQ(watcher.sleptMs, 2000);
}

TEST_P(StartupRoadFileTest, AnUnreadableConfigurationShowsTheErrorAndNeverTheWizard) {
    createDatabase(path("Config.mdb"), "CREATE TABLE Other (x INTEGER)", settings().configPassword);
    RecordingSplash splash;
    EXPECT_THROW(splash.RunStartupRoad(), ProgramEnded);
    EXPECT_EQ(splash.wizardHandOvers, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "AN ERROR HAS OCCURRED / UNE ERREUR EST SURVENUE");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("The following error has occurred:\r\n\r\n3078: "));
}

TEST_P(StartupRoadTest, TheRoadReachesTheMainWindowAndDeletesRestartBat) {
    writeConfiguration();
    addYear("2026", 46023, 46387);
    addEmployee("ADMIN", FixtureDigest("boss"), 0, {{"FirstName", "Ada"}, {"FamilyName", "Root"}});
    touch("Restart.bat");
    answerLogin();
    RecordingSplash splash;
    splash.RunStartupRoad();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(gsFiscalYear, "2026");
    EXPECT_EQ(gsUserName, "ADMIN");
    EXPECT_FALSE(QFile::exists(path("Restart.bat")));
    ASSERT_NE(frmMain::instance(), nullptr);
    EXPECT_EQ(frmMain::instance()->msEmployee, "ADMIN");
    EXPECT_EQ(gsAdministratorName, "Ada Root");
}

// The connection the road opens serves the login and then the main window
// up to its first calendar: one connection of the main database, not one
// for each window's connect.
TEST_P(StartupRoadTest, TheLoginsConnectionServesTheMainWindow) {
    writeConfiguration();
    addYear("2026", 46023, 46387);
    addEmployee("ADMIN", FixtureDigest("boss"), 0, {{"FirstName", "Ada"}, {"FamilyName", "Root"}});
    answerLogin();
    const qint64 before = dao::testing::ConnectionsOpened();
    RecordingSplash splash;
    splash.RunStartupRoad();
    ASSERT_NE(frmMain::instance(), nullptr);
    frmMain::instance()->timAbsence_Timer();
    EXPECT_TRUE(frmMain::instance()->calendarLoaded());
    EXPECT_EQ(dao::testing::ConnectionsOpened() - before, 2) << "the configuration's and the main database's";
}

TEST_P(StartupRoadTest, NoFiscalYearEndsWithItsMessage) {
    writeConfiguration(false);
    RecordingSplash splash;
    EXPECT_THROW(splash.RunStartupRoad(), ProgramEnded);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "UNE ERREUR FATALE EST SURVENUE:");
}

// A database that cannot be opened, then a cancelled file dialog: the user
// is offered the end of the program instead of the same question again.
TEST_P(StartupRoadFileTest, ACancelledFileDialogOffersTheEndOfTheProgram) {
    writeConfiguration();
    QFile::remove(mainFile());
    prompter.answerButton(1)  // Yes: locate the database
        .answerButton(1)      // Microsoft Access
        .answerFile(QString())
        .answerButton(2);  // No: end
    RecordingSplash splash;
    EXPECT_THROW(splash.RunStartupRoad(), ProgramEnded);
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[2].title, "NO DATABASE SPECIFIED:");
    EXPECT_TRUE(prompter.messages[2].text.endsWith("No ends the program."));
}

TEST_P(StartupRoadFileTest, ALocatedDatabaseIsStoredWithItsCase) {
    writeConfiguration();
    // The configured folder holds no database; the real one lies elsewhere.
    QDir().mkpath(path("Shared/MixedCase"));
    QFile::rename(mainFile(), path("Shared/MixedCase/tallyra.MDB"));
    makeOpenable(path("Shared/MixedCase/tallyra.MDB"), "Y");
    prompter.answerButton(1)  // Yes: locate the database
        .answerButton(1)      // database file
        .answerFile(path("Shared/MixedCase/Other.mdb"))
        .answerButton(1)  // OK to the invalid name
        .answerButton(1)  // database file
        .answerFile(path("Shared/MixedCase/tallyra.MDB"))
        .answerButton(1);  // Yes: keep it for the next starts
    answerLogin();
    RecordingSplash splash;
    splash.RunStartupRoad();
    ASSERT_EQ(prompter.messages.size(), 5u);
    EXPECT_EQ(prompter.messages[2].title, "OPERATION DENIED:");
    EXPECT_EQ(prompter.messages[4].title, "CONNECTION TO DATABASE SUCCESSFUL:");
    EXPECT_EQ(gsDatabasePath, path("Shared/MixedCase"));
    EXPECT_EQ(gsFiscalYear, "Y");

    ResetState();
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = ws.OpenDatabase(path("Config.mdb"), false, false, ";PWD=" + settings().configPassword);
    EXPECT_EQ(db.Scalar("SELECT DatabasePath FROM Configuration").toString(), path("Shared/MixedCase"));
    ws.Close();
}

// The file picked is the file opened: a folder holding two files whose
// names differ in case alone is refused, naming both, and a single file
// spelt in capitals is opened itself, now and at the next start.
TEST_P(StartupRoadFileTest, TheFilePickedIsTheFileOpenedWhateverTheCaseOfItsName) {
    writeConfiguration();
    // A database per file, each with its own year.
    const auto database = [this](const QString& name, const QString& year) {
        QDir().mkpath(QFileInfo(path(name)).path());
        ASSERT_TRUE(QFile::copy(mainFile(), path(name)));
        makeOpenable(path(name), year);
    };
    database("Twins/Tallyra.mdb", "Exact");
    database("Twins/TALLYRA.MDB", "Capitals");
    database("Upper/TALLYRA.MDB", "Alone");
    QFile::remove(mainFile());  // the configured folder holds none
    prompter.answerButton(1)  // Yes: locate the database
        .answerButton(1)      // database file
        .answerFile(path("Twins/TALLYRA.MDB"))
        .answerButton(1)  // OK to the refusal
        .answerButton(1)  // database file
        .answerFile(path("Upper/TALLYRA.MDB"))
        .answerButton(1);  // Yes: keep it for the next starts
    answerLogin();
    RecordingSplash splash;
    splash.RunStartupRoad();
    ASSERT_EQ(prompter.messages.size(), 5u);
    EXPECT_EQ(prompter.messages[2].title, "OPERATION DENIED:");
    EXPECT_EQ(prompter.messages[2].text,
              QString::fromUtf8("The folder of the specified database holds more than one file named «Tallyra.mdb» "
                                "in upper or lower case:\r\n\r\n") +
                  path("Twins/TALLYRA.MDB") + "\r\n" + path("Twins/Tallyra.mdb") +
                  "\r\n\r\nTALLYRA cannot tell which one is your database. Leave only one of them in that folder and "
                  "try again.");
    EXPECT_EQ(prompter.messages[4].title, "CONNECTION TO DATABASE SUCCESSFUL:");
    EXPECT_EQ(gsFiscalYear, "Alone") << "the file picked is the one opened";
    EXPECT_EQ(MainDatabaseFile(), path("Upper/TALLYRA.MDB"));
    delete frmMain::instance();

    // The next start opens the stored one directly.
    ResetState();
    prompter.messages.clear();
    answerLogin();
    RecordingSplash next;
    next.RunStartupRoad();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().title.toStdString();
    EXPECT_EQ(gsDatabasePath, path("Upper"));
    EXPECT_EQ(gsFiscalYear, "Alone");
}

// The configured folder came to hold a second file whose name differs in
// case alone: the start tells it as the locating does, naming both, opens
// neither (not even the one spelt as the program spells it) and has the
// database located.
TEST_P(StartupRoadFileTest, AConfiguredFolderHoldingTwinsIsToldAndNeitherIsOpened) {
    writeConfiguration();
    const QString located = path("Data/TALLYRA.MDB");
    const QString elsewhere = path("Elsewhere/Tallyra.mdb");
    QDir().mkpath(path("Elsewhere"));
    for (const QString& copy : {located, elsewhere}) ASSERT_TRUE(QFile::copy(mainFile(), copy));
    makeOpenable(mainFile(), "Exact");
    makeOpenable(located, "Located");
    makeOpenable(elsewhere, "Elsewhere");
    prompter.answerButton(1)  // OK to the refusal
        .answerButton(1)      // database file
        .answerFile(elsewhere)
        .answerButton(2);  // No: not for the next starts
    answerLogin();
    RecordingSplash splash;
    splash.RunStartupRoad();
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("The folder of the specified database holds more than one file"));
    EXPECT_TRUE(prompter.messages[0].text.contains("\r\n\r\n" + located + "\r\n" + mainFile() + "\r\n\r\n"))
        << prompter.messages[0].text.toStdString();
    EXPECT_EQ(prompter.messages[1].title, "SPECIFYING DATABASE TYPE:");
    EXPECT_EQ(prompter.messages[2].title, "CONNECTION TO DATABASE SUCCESSFUL:");
    EXPECT_EQ(gsFiscalYear, "Elsewhere") << "neither file of the configured folder was opened";
    EXPECT_EQ(gsDatabasePath, path("Elsewhere"));
}

// A copy of the database in another case comes beside it while the
// program runs: the file it opened is kept, by its exact name; the first
// window to meet the copy tells it once, no window opens the copy, and
// nothing ends. The next start refuses the folder (above).
TEST_P(StartupRoadFileTest, ATwinComingBesideTheRunningDatabaseIsToldOnceAndNeverOpened) {
    writeConfiguration();
    makeOpenable(mainFile(), "Exact");
    answerLogin();
    RecordingSplash splash;
    splash.RunStartupRoad();
    ASSERT_TRUE(prompter.messages.empty());
    const QString twin = path("Data/TALLYRA.MDB");
    ASSERT_TRUE(QFile::copy(mainFile(), twin));
    {
        auto ws = dao::DBEngine::CreateWorkspace();
        ws.OpenDatabase(twin, false, false, ";PWD=" + settings().mainPassword)
            .Execute("UPDATE FiscalYears SET FiscalYearName = 'Twin'");
        ws.Close();
    }
    for (const char* name : {"frmDepartments", "frmCategories"}) {
        SCOPED_TRACE(name);
        DataWindow window{QString::fromLatin1(name)};
        ASSERT_NO_THROW(window.ConnectToDatabase());
        EXPECT_EQ(window.datAbsence.database().Scalar("SELECT FiscalYearName FROM FiscalYears").toString(), "Exact");
        DisconnectPassingOver(window);
    }
    ASSERT_EQ(prompter.messages.size(), 1u) << "told once";
    EXPECT_EQ(prompter.messages[0].title, "WARNING:");
    EXPECT_EQ(prompter.messages[0].text,
              QString::fromUtf8("The folder of your database now holds more than one file named «Tallyra.mdb» in "
                                "upper or lower case:\r\n\r\n") +
                  twin + "\r\n" + mainFile() + "\r\n\r\nTALLYRA goes on with the one it opened, " + mainFile() +
                  ", and opens no other. It will not start on this folder until only one of them is left there.");
    EXPECT_EQ(MainDatabaseFile(), mainFile());
}

// The file in use leaves the folder while its twin in another case stays:
// the next window meets a database not found, told as it is without a
// twin, and never opens the twin.
TEST_P(StartupRoadFileTest, TheFileInUseGoneBesideItsTwinIsADatabaseNotFound) {
    writeConfiguration();
    makeOpenable(mainFile(), "Exact");
    answerLogin();
    RecordingSplash splash;
    splash.RunStartupRoad();
    ASSERT_TRUE(prompter.messages.empty());
    const QString twin = path("Data/TALLYRA.MDB");
    ASSERT_TRUE(QFile::copy(mainFile(), twin));
    {
        DataWindow told{QStringLiteral("frmDepartments")};
        ASSERT_NO_THROW(told.ConnectToDatabase());  // the twin told beside it
        DisconnectPassingOver(told);
    }
    dao::DBEngine::Workspaces(0).Close();
    ASSERT_TRUE(QFile::rename(mainFile(), path("Data/moved.away")));
    prompter.messages.clear();
    DataWindow window{QStringLiteral("frmCategories")};
    EXPECT_THROW(window.ConnectToDatabase(), ProgramEnded);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "FATAL ERROR:");
    EXPECT_TRUE(prompter.messages[0].text.contains("3024")) << prompter.messages[0].text.toStdString();
    EXPECT_FALSE(prompter.messages[0].text.contains(twin)) << prompter.messages[0].text.toStdString();
    EXPECT_EQ(MainDatabaseFile(), mainFile());
}

// Answers as scripted, and lets a callback act once the box numbered
// `at` (from 1) has been answered.
// Logs in as the administrator when `asked` shows the login dialog.
void answerLoginOn(ui::ScriptedPrompter& asked) {
    asked.answerModal([](QDialog& d) {
        auto& login = dynamic_cast<frmLogin&>(d);
        login.txtUserName->setText("admin");
        login.txtPassword->setText("boss");
        login.cmdOK_Click();
        return login.result();
    });
}

class StartupHoldPrompter : public ui::ScriptedPrompter {
public:
    size_t at = 0;
    std::function<void()> then;
    ui::MessageBoxAnswer messageBox(const ui::MessageBoxRequest& request) override {
        const ui::MessageBoxAnswer answer = ScriptedPrompter::messageBox(request);
        if (messages.size() == at && then) then();
        return answer;
    }
};

// The start-up window whose first connection is followed at once by
// another workstation's hold, before the fiscal years are read.
class HeldAfterConnectingSplash : public RecordingSplash {
public:
    std::function<void()> afterFirstConnection;
    void ConnectToDatabase() override {
        RecordingSplash::ConnectToDatabase();
        if (afterFirstConnection) std::exchange(afterFirstConnection, nullptr)();
    }
};

std::vector<ui::MessageBoxRequest> StartupRoadFileTest::startWhileHeld(bool fromAfterConnecting) {
    const int savedTimeout = dao::DBEngine::busyTimeout();
    dao::DBEngine::setBusyTimeout(50);
    auto holder = dao::DBEngine::CreateWorkspace();
    auto held = openMain(holder);
    if (!fromAfterConnecting) held.BeginTrans(true);
    StartupHoldPrompter asked;
    asked.answerButton(1).answerButton(1);  // Retry twice
    answerLoginOn(asked);
    asked.at = 2;
    asked.then = [&] {
        held.Rollback();
        holder.Close();
    };
    ui::Prompter& before = ui::prompter();
    ui::setPrompter(&asked);
    HeldAfterConnectingSplash splash;
    if (fromAfterConnecting) splash.afterFirstConnection = [&] { held.BeginTrans(true); };
    splash.RunStartupRoad();
    ui::setPrompter(&before);
    dao::DBEngine::setBusyTimeout(savedTimeout);
    return asked.messages;
}

// Another workstation holds the database past the busy timeout as this one
// starts (a year closing, an upgrade), from before it connects or from
// between its connection and its read of the fiscal years: the start says
// it is busy and tries the same database again on Retry, never asking for
// another database nor ending the program, and goes on once the hold ends.
TEST_P(StartupRoadFileTest, ADatabaseAnotherWorkstationHoldsIsTriedAgainOnRetry) {
    writeConfiguration();
    addYear("2026", 46023, 46387);
    addEmployee("ADMIN", FixtureDigest("boss"), 0);
    for (const bool fromAfterConnecting : {false, true}) {
        SCOPED_TRACE(fromAfterConnecting ? "held after connecting" : "held before connecting");
        delete frmMain::instance();
        gsFiscalYear.clear();
        const std::vector<ui::MessageBoxRequest> shown = startWhileHeld(fromAfterConnecting);
        ASSERT_EQ(shown.size(), 2u);
        for (const ui::MessageBoxRequest& busy : shown) {
            EXPECT_EQ(busy.buttonSet, 5);
            EXPECT_TRUE(busy.text.contains("The database is busy")) << busy.text.toStdString();
            EXPECT_FALSE(busy.text.contains("new/different location"));
        }
        EXPECT_EQ(gsDatabasePath, path("Data")) << "the same database, not another one";
        EXPECT_EQ(gsFiscalYear, "2026");
        ASSERT_NE(frmMain::instance(), nullptr);
    }
}

TEST_P(StartupRoadFileTest, SqlServerSettingsNeverLockTheProgramOutOfItsDatabase) {
    writeConfiguration();
    addYear("2026", 46023, 46387);
    addEmployee("ADMIN", FixtureDigest("boss"), 0);
    {
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = ws.OpenDatabase(path("Config.mdb"), false, false, ";PWD=" + settings().configPassword);
        db.Execute("UPDATE Configuration SET SQL_Server = -1, IP_Address = '127.0.0.1', DatabaseName = 'Payroll'");
        ws.Close();
    }
    writeSettings({{"Server/Port", "1"}, {"Server/SslMode", "disable"}});  // nothing listens there
    prompter.answerButton(1)  // Yes: locate the database
        .answerButton(2)      // database server
        .answerModal([](QDialog& d) {
            auto& connect = dynamic_cast<frmConnect&>(d);
            connect.txtIPAddress->setText("127.0.0.1");
            connect.txtUsername->setText("sa");
            connect.txtPassword->setText("pw");
            connect.txtFolderName->setText("Payroll");
            connect.cmdConnect_Click();  // the test of the entries fails
            return connect.result();     // the user closes the dialog
        })
        .answerButton(1)  // OK to the failed test
        .answerButton(1)  // database file
        .answerFile(mainFile())
        .answerButton(2);  // No: this run only
    answerLogin();
    RecordingSplash splash;
    splash.RunStartupRoad();
    ASSERT_EQ(prompter.messages.size(), 5u);
    EXPECT_TRUE(prompter.messages[0].text.contains("-2147467259: "));
    EXPECT_EQ(prompter.messages[2].title, "FATAL ERROR:");
    EXPECT_TRUE(prompter.messages[2].text.startsWith(
        "A connection to the specified database could not be established due to the following error:\r\n\r\n-2147467259: "));
    EXPECT_FALSE(prompter.messages[2].text.contains("pw"));
    EXPECT_EQ(gblnSQLServer, 0);
    EXPECT_EQ(gsSQLPassword, "");
    EXPECT_EQ(gsDatabasePath, path("Data"));
    EXPECT_EQ(gsFiscalYear, "2026");
    ASSERT_NE(frmMain::instance(), nullptr);
}

TEST_P(StartupRoadFileTest, AFailedStoreLeavesTheLocationUntakenSoTheLocatingAsksAgain) {
    // Config.mdb without its row: the location cannot be stored.
    schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
    addYear("Y", 46023, 46387);
    gblnEnglish = -1;
    prompter.answerFile(mainFile())
        .answerButton(1)   // Yes: keep it
        .answerButton(1);  // OK to the storing error
    RecordingSplash splash;
    splash.ConnectToNewAccessDatabase();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[1].text.contains("3021: "));
    EXPECT_EQ(gsDatabaseName, "");
    EXPECT_TRUE(fileBytes("Connections.log").isEmpty());
}

TEST_P(StartupRoadTest, AnUnreachableDatabaseIsLocatedAndKeptForTheNextStart) {
    writeConfiguration();
    addYear("2026", 46023, 46387);
    addEmployee("ADMIN", FixtureDigest("boss"), 0);
    const bool file = engine() == Engine::File;
    {
        // The configuration names a database that is not there.
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = ws.OpenDatabase(path("Config.mdb"), false, false, ";PWD=" + settings().configPassword);
        if (file) db.Execute("UPDATE Configuration SET DatabasePath = ?", {path("Gone")});
        else db.Execute("UPDATE Configuration SET DatabaseName = 'no_such_db'");
        ws.Close();
    }
    prompter.answerButton(1);  // Yes: locate the database
    if (file) {
        prompter.answerButton(1).answerFile(mainFile());  // database file
    } else {
        prompter.answerButton(2).answerModal([this](QDialog& d) {  // database server
            auto& connect = dynamic_cast<frmConnect&>(d);
            connect.txtIPAddress->setText(TestServer::host());
            connect.txtUsername->setText(TestServer::appRole());
            connect.txtPassword->setText(TestServer::appPassword());
            connect.txtFolderName->setText(serverDatabase());
            connect.cmdConnect_Click();
            return connect.result();
        });
    }
    prompter.answerButton(1);  // Yes: keep it for the next starts
    answerLogin();
    RecordingSplash splash;
    splash.RunStartupRoad();
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_TRUE(prompter.messages[0].text.endsWith("Do you wish to specify a new/different location for your database?"));
    EXPECT_EQ(prompter.messages[2].title, "CONNECTION TO DATABASE SUCCESSFUL:");
    EXPECT_EQ(gsFiscalYear, "2026");
    EXPECT_EQ(gsUserName, "ADMIN");
    ASSERT_NE(frmMain::instance(), nullptr);

    ResetState();
    config::ReadConfiguration();
    EXPECT_EQ(gblnSQLServer, file ? 0 : -1);
    if (file) EXPECT_EQ(gsDatabasePath, path("Data"));
    else EXPECT_EQ(gsDatabaseName, serverDatabase());
}

TALLYRA_ON_BOTH_ENGINES(StartupRoadTest);
TALLYRA_ON_THE_FILE_ONLY(StartupRoadFileTest);

} // namespace

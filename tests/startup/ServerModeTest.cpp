// The server mode from a workstation: a database below the current level,
// a database file moved to the server, the server settings dialog, and
// where the server password may never land.
#include "StartupDatabases.h"
#include "UpgradeFixture.h"

#include "core/EndProgram.h"
#include "core/Logs.h"
#include "core/ServerConnection.h"
#include "db/ServerDatabase.h"
#include "schedules/frmConnect.h"
#include "startup/ServerUpgrade.h"
#include "startup/UpgradeCheck.h"

#include <QDirIterator>
#include <QProcess>
#include <QLineEdit>
#include <QTest>

#include "core/ConfigurationFile.h"
#include "support/CommitRelay.h"
#include "support/TestCosts.h"

using namespace modCommon;

namespace {

// Fixture for tests that need a real server. Its helpers prepare the two sides the tests compare:
// a database file on disk, and the test's own server database, which can be rebuilt at the oldest
// level. It also drives the settings dialog without showing a window, with the recorded messages
// in prompter as the outcome to check.
class ServerModeTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The base set-up may already have skipped or failed; the test is then left in that state
        // and engine() is not consulted. Otherwise a run on the file engine stops here, which lets
        // the suite be registered for both engines at the end.
        if (!IsSkipped() && !HasFatalFailure() && engine() == Engine::File) GTEST_SKIP() << "the server mode only";
    }

    // A database file at the current level with one year and one user.
    QString oldFile(qint64& year, qint64& user, const QVariant& enteredDate = 46000) {
        QDir().mkpath(path("Old"));
        const QString file = path("Old/Tallyra.mdb");
        schema::createMainDatabase(file, settings().mainPassword);
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = ws.OpenDatabase(file, false, false, ";PWD=" + settings().mainPassword);
        // The two years adjoin: the first ends on day 46387 and the second begins on 46388. The
        // default enteredDate of 46000 lies before both.
        db.Execute("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate) VALUES ('2026', 46023, 46387)");
        db.Execute("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate) VALUES ('2027', 46388, 46752)");
        // Read straight after the second insert, so year is the id of '2027', the highest one in
        // the table. The copy test depends on that when it expects the next id to be year + 1.
        year = db.LastInsertId();
        // DateOfHire is bound from a QVariant, so a caller can store text such as "next" in it.
        // The file accepts that value and the copy to the server refuses it. The password goes in
        // as a digest, whereas find() is given the plain text.
        db.Execute("INSERT INTO Employees (LoginID, Password, FiscalYear, DateOfHire) VALUES ('JDOE', ?, ?, ?)",
                   {FixtureDigest("s3cret"), year, enteredDate});
        user = db.LastInsertId();
        // Closed before the path is handed back, since callers open the file again or rename it.
        ws.Close();
        return file;
    }

    // The server settings dialog's entries, tested by its connect button.
    void connectWith(const QString& host, const QString& user, const QString& password, const QString& database) {
        // Cleared before each attempt, so that callers can assert exactly one message and know it
        // belongs to this attempt.
        prompter.messages.clear();
        frmConnect dialog;
        // setText fills the boxes without key events. Whatever a box does with single keystrokes
        // is tested separately, with keyClicks.
        dialog.txtIPAddress->setText(host);
        dialog.txtUsername->setText(user);
        dialog.txtPassword->setText(password);
        dialog.txtFolderName->setText(database);
        dialog.cmdConnect_Click();
    }

    // This test's server database, made again as the first version made it.
    void makeFirstVersionDatabase() {
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = openMainAsOwner(ws);
        // CASCADE takes the tables along with the schema, so createServerSchema below starts from
        // an empty one. This can be called several times in one test, which the loops over cases
        // rely on.
        db.Execute("DROP SCHEMA public CASCADE");
        db.Execute("CREATE SCHEMA public");
        db.Execute("GRANT USAGE ON SCHEMA public TO PUBLIC");  // as the server's own public schema
        serverdb::createServerSchema(db, schema::Level::Base);
        // PostgreSQL drops the privileges on a table together with the table, so the application
        // role must be granted its rights again after the schema is rebuilt. Without this the
        // workstation side could not read the new tables.
        serverdb::grantApplicationRole(db, serverDatabase(), TestServer::appRole(), TestServer::appPassword());
        ws.Close();
    }

    // Copies a database file into this test's server database, which is opened as its owner. The
    // file is opened read-only in a workspace of its own. The result lists the refused values, one
    // line for each; an empty list means the copy was made.
    QStringList copy(const QString& file) {
        auto fileWs = dao::DBEngine::CreateWorkspace();
        auto ownerWs = dao::DBEngine::CreateWorkspace();
        const QStringList refused = serverdb::copyFromFile(
            fileWs.OpenDatabase(file, false, true, ";PWD=" + settings().mainPassword), openMainAsOwner(ownerWs));
        fileWs.Close();
        ownerWs.Close();
        return refused;
    }
};

TEST_P(ServerModeTest, ADatabaseBelowTheCurrentLevelAsksForItsAdministratorAndEnds) {
    gblnEnglish = -1;
    // One missing column is enough to put the structure below the current level.
    structureOnMain("ALTER TABLE Messages DROP COLUMN SentTo");
    UpgradeLoginWindow login;
    login.ConnectToDatabase();
    // The end of the program reaches the test as an exception, so the state left behind can still
    // be examined afterwards.
    EXPECT_THROW(CheckDatabaseUpgrades(login), ProgramEnded);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "DATABASE UPGRADE REQUIRED:");
    auto ws = dao::DBEngine::CreateWorkspace();
    EXPECT_FALSE(openMainAsOwner(ws).ColumnExists("Messages", "SentTo")) << "a workstation changes no structure";
    ws.Close();
}

TEST_P(ServerModeTest, AFileCopiedToTheServerLogsInWithTheSameAccountsAndKeepsItsIds) {
    qint64 year = 0, user = 0;
    ASSERT_TRUE(copy(oldFile(year, user)).isEmpty());
    // The login name is stored as 'JDOE' and found as "jdoe". find() gives the employee's id, so
    // equality with user shows that the id survived the copy; a wrong password gives 0.
    EXPECT_EQ(find("jdoe", "s3cret", int(year)), user);
    EXPECT_EQ(find("jdoe", "wrong", int(year)), 0);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM SAC").toInt(), 1) << "the file's own status row, not a second";
    // Rows copied with their ids do not advance a server's id counter by themselves, so the copy
    // has to move it. If the file's years have ids 1 and 2, this insert must get 3; a counter left
    // at its start would collide with id 1.
    EXPECT_EQ(onMain("INSERT INTO FiscalYears (FiscalYearName) VALUES ('2028')").toLongLong(), year + 1)
        << "new ids follow the copied ones";
}

TEST_P(ServerModeTest, ValuesTheServerRefusesAreReportedAndNothingIsCopied) {
    qint64 year = 0, user = 0;
    // The text takes the place of the day number in DateOfHire, the single bad value in the file.
    const QStringList refused = copy(oldFile(year, user, QStringLiteral("next")));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0], "Employees, DateOfHire, row 1: next (not a whole number)");
    // The fiscal years in the file are valid, and still none may arrive: one refused value in
    // Employees holds back the other tables too.
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears").toInt(), 0);
}

TEST_P(ServerModeTest, TheSettingsDialogRefusesBadEntriesWithTheirMessageAndStoresNothing) {
    // The configuration file is written first and the globals are cleared afterwards. Anything the
    // dialog stores in memory then shows against 0 and the empty name, and reading the file again
    // at the end shows whether the dialog wrote to it.
    writeConfiguration();
    gblnEnglish = -1;
    gblnSQLServer = 0;
    gsDatabaseName.clear();
    struct Case {
        const char* what;
        QString user, password, database;
        int port;
        const char* expected;  // title, then what the text holds
        const char* holds;
    };
    const QString good = TestServer::appPassword();
    const QString db = serverDatabase();
    // Each row spoils one entry and leaves the others good. The name shaped like connection
    // settings must be taken whole as a database name: it fails with 3151 like any unknown
    // database and does not redirect the connection to another host. The last row names a database
    // that exists but has no TALLYRA structure, hence its different title.
    const Case cases[] = {
        {"wrong password", TestServer::appRole(), good + "x", db, TestServer::port(), "FATAL ERROR:", "\r\n\r\n3031: "},
        {"unknown database", TestServer::appRole(), good, "no_such_db", TestServer::port(), "FATAL ERROR:",
         "\r\n\r\n3151: "},
        {"closed port", TestServer::appRole(), good, db, 1, "FATAL ERROR:", "\r\n\r\n-2147467259: "},
        {"a name holding other settings", TestServer::appRole(), good, "dbname=" + db + " host=127.0.0.2",
         TestServer::port(), "FATAL ERROR:", "\r\n\r\n3151: "},
        {"a database of something else", TestServer::appRole(), good, "postgres", TestServer::port(),
         "INVALID DATABASE STRUCTURE:", "does not appear to be the one for TALLYRA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog has no box for the port or the TLS mode. With no port in the address they
        // come from these settings, which is how the row with port 1 reaches a closed port.
        writeSettings({{"Server/Port", QString::number(c.port)}, {"Server/SslMode", "disable"}});
        connectWith(TestServer::host(), c.user, c.password, c.database);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, c.expected);
        EXPECT_TRUE(prompter.messages[0].text.contains(c.holds)) << prompter.messages[0].text.toStdString();
        EXPECT_FALSE(prompter.messages[0].text.contains(c.password));
        EXPECT_EQ(gblnSQLServer, 0);
        EXPECT_TRUE(gsDatabaseName.isEmpty());
    }
    // Reads the file back into the globals that were cleared at the start. After five refused
    // attempts it must still give the database name written by writeConfiguration.
    config::ReadConfiguration();
    EXPECT_EQ(gsDatabaseName, db) << "the stored settings are the ones from before";
}

// The entries an office's administrator hands out, typed key by key: role
// and database names with underscores, a generated password full of
// punctuation, and the server's port in the address (the installation's
// port being another one).
TEST_P(ServerModeTest, TheSettingsDialogTakesUnderscoresPunctuationAndAPortInTheAddress) {
    writeConfiguration();
    gblnEnglish = -1;
    gblnSQLServer = 0;
    gsDatabaseName.clear();
    // Port 1 is deliberately unusable: a connection can succeed below only if the port typed in
    // the address wins over the setting.
    writeSettings({{"Server/Port", "1"}, {"Server/SslMode", "disable"}});
    // Holds both kinds of quote, a backslash, a semicolon, an equals sign and a space, characters
    // with a meaning in SQL literals or connection strings. They must survive setting the role's
    // password as well as logging in with it.
    const QString password = QStringLiteral("p_W:d;'1\"!@#$%^&*()-+={}[]|\\,.<>/?`~ x");
    {
        auto ws = dao::DBEngine::CreateWorkspace();
        serverdb::grantApplicationRole(openMainAsOwner(ws), serverDatabase(), "tallyra_app_2", password);
        ws.Close();
    }
    // The same server and port in both spellings, host:port and [host]:port. Brackets are needed
    // for IPv6 addresses and must be accepted around any host.
    for (const QString& host : {TestServer::host() + ":" + QString::number(TestServer::port()),
                                "[" + TestServer::host() + "]:" + QString::number(TestServer::port())}) {
        SCOPED_TRACE(host.toStdString());
        prompter.messages.clear();
        frmConnect dialog;
        // Real key events pass through whatever the boxes do with input. The three checks that
        // follow show that no character was dropped or altered on the way, before a failed
        // connection could blur the cause.
        QTest::keyClicks(dialog.txtIPAddress, host);
        QTest::keyClicks(dialog.txtUsername, "tallyra_app_2");
        QTest::keyClicks(dialog.txtPassword, password);
        QTest::keyClicks(dialog.txtFolderName, serverDatabase());
        EXPECT_EQ(dialog.txtUsername->text(), "tallyra_app_2");
        EXPECT_EQ(dialog.txtPassword->text(), password);
        EXPECT_EQ(dialog.txtFolderName->text(), serverDatabase());
        prompter.answerButton(2);  // No: not kept for the next start
        dialog.cmdConnect_Click();
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().title, "CONNECTION TO DATABASE SUCCESSFUL:")
            << prompter.messages.back().text.toStdString();
        EXPECT_EQ(gsSQLPassword, password);
        // The port in use must be the one from the address, not the 1 from the settings.
        EXPECT_EQ(MainServerAddress().port, TestServer::port());
    }
}

// What cannot work is refused before any connection, naming its box.
TEST_P(ServerModeTest, TheSettingsDialogRefusesAnAddressOrNameTheServerCannotTake) {
    writeConfiguration();
    gblnEnglish = -1;
    gsDatabaseName.clear();
    struct Case {
        QString host, user, database;
        const char* box;
    };
    // The addresses have an empty port, a port one above the highest possible 65535, a bracket
    // never closed, and a port without its colon. The names hold a control character. The literal
    // "tallyra\x07" "app" is split because a hex escape takes in all hex digits that follow:
    // unsplit, the a of "app" would become part of the character code.
    const Case cases[] = {
        {"server:", "tallyra_app", "tallyra", "IP address"},
        {"server:65536", "tallyra_app", "tallyra", "IP address"},
        {"[::1", "tallyra_app", "tallyra", "IP address"},
        {"[::1]5432", "tallyra_app", "tallyra", "IP address"},
        {"server", QString("tallyra\x07" "app"), "tallyra", "Username"},
        {"server", "tallyra_app", QString("tally\x01ra"), "Database name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        connectWith(c.host, c.user, "secret", c.database);
        // One message, from the check of the entries. A connection attempt to the host "server"
        // would have ended in the FATAL ERROR title instead.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "ERROR:");
        EXPECT_TRUE(prompter.messages[0].text.startsWith(QStringLiteral("The entry of the box \"%1\" cannot be used").arg(c.box)))
            << prompter.messages[0].text.toStdString();
        EXPECT_TRUE(gsDatabaseName.isEmpty());
    }
    struct Parsed {
        const char* text;
        const char* host;
        int port;
    };
    // Port 0 means that the address named none. A bare IPv6 address such as "fe80::1" is all host:
    // with several colons its last part cannot be told from a port, so a port needs the bracketed
    // form, as in "[fe80::1]:6543".
    for (const Parsed& p : {Parsed{"db.office.lan", "db.office.lan", 0}, Parsed{"db.office.lan:5433", "db.office.lan", 5433},
                            Parsed{"[fe80::1]:6543", "fe80::1", 6543}, Parsed{"fe80::1", "fe80::1", 0},
                            Parsed{"[::1]", "::1", 0}}) {
        const auto parsed = ParseServerAddress(p.text);
        // Must stop the test on failure, as the next lines dereference the result.
        ASSERT_TRUE(parsed) << p.text;
        EXPECT_EQ(parsed->host, p.host);
        EXPECT_EQ(parsed->port, p.port) << p.text;
    }
}

TEST_P(ServerModeTest, TheServerPasswordLandsInNoLogMessageOrFile) {
    writeConfiguration();
    config::ReadConfiguration();
    UpgradeLoginWindow window;
    window.ConnectToDatabase();
    LogError(3022, "a failure", "frmLogin", "cmdOK_Click", "SELECT 1", CurrentMoment());
    window.DisconnectFromDatabase();
    // The mistyped password begins with the true one, so the searches below for the true password
    // would also find this one if the failed login had written it anywhere.
    EXPECT_THROW(IsReadableServerDatabase(ServerAddressOf(TestServer::host(), TestServer::appRole(),
                                                           TestServer::appPassword() + "typo", serverDatabase())),
                 dao::DaoError);
    // The one line is from LogError above. The failed login reaches its caller as an exception and
    // adds no line of its own.
    EXPECT_EQ(errorLogLines().size(), 1);

    const QByteArray secret = TestServer::appPassword().toUtf8();
    // Searches all files below the test's directory as raw bytes, whatever their format, so a file
    // added later is covered without being listed here.
    for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(secret)) << f.fileName().toStdString();
    }
    for (const auto& m : prompter.messages) EXPECT_FALSE(m.text.contains(TestServer::appPassword()));
    QFile serverLog(TestServer::logFile());
    // The server's log is searched where the test can open it; elsewhere this step is passed over.
    if (serverLog.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(serverLog.readAll().contains(secret));
    }
}
TEST_P(ServerModeTest, VerifiedTlsConnectsOnlyToTheHostNameTheCertificateNames) {
    writeConfiguration();
    gblnEnglish = -1;
    gblnSQLServer = 0;
    gsDatabaseName.clear();
    giFiscalYear = 1;  // a year open: a tested connection is used, not offered for the next start
    const QString ca = TestServer::certificateAuthority();
    ASSERT_FALSE(ca.isEmpty()) << "the test server speaks TLS";
    // verify-full checks two things: that the certificate comes from the named authority, and that
    // it names the host the client asked for. The authority is right in both attempts, so the host
    // name alone decides.
    writeSettings({{"Server/Port", QString::number(TestServer::port())},
                   {"Server/SslMode", "verify-full"},
                   {"Server/SslRootCert", ca}});

    // The same server as "localhost" below, reached by an address its certificate does not name.
    // The connection must fail even though the certificate itself is genuine.
    connectWith("127.0.0.1", TestServer::appRole(), TestServer::appPassword(), serverDatabase());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "FATAL ERROR:");
    EXPECT_TRUE(prompter.messages[0].text.contains("-2147467259: ")) << prompter.messages[0].text.toStdString();
    EXPECT_TRUE(prompter.messages[0].text.contains("does not match host name")) << prompter.messages[0].text.toStdString();
    EXPECT_EQ(gblnSQLServer, 0);
    EXPECT_TRUE(gsDatabaseName.isEmpty()) << "nothing stored";

    connectWith("localhost", TestServer::appRole(), TestServer::appPassword(), serverDatabase());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "CONNECTION TO DATABASE SUCCESSFUL:") << prompter.messages[0].text.toStdString();
    // -1 is the value for true in these flags, as with gblnEnglish.
    EXPECT_EQ(gblnSQLServer, -1);
    EXPECT_EQ(gsSQLServerAddress, "localhost");
    EXPECT_EQ(gsDatabaseName, serverDatabase());
}

// verify-full with no certificate authority named: Connect sends nothing
// to the server and says, in the user's language, which setting of
// tallyra.ini names the authority and that the file is read at start.
TEST_P(ServerModeTest, VerifiedTlsWithoutAnAuthorityNamesTheSettingToWrite) {
    writeConfiguration();
    gblnSQLServer = 0;
    gsDatabaseName.clear();
    giFiscalYear = 1;
    // No default authority of the account's own either.
    const QByteArray home = qgetenv("HOME"), rootCert = qgetenv("PGSSLROOTCERT");
    qputenv("HOME", dir.path().toLocal8Bit());
    qunsetenv("PGSSLROOTCERT");
    struct Case {
        bool english;
        QString rootCert;
        const char *title, *holds;
    };
    // The first two rows leave the setting empty, once in each language. The third names a file in
    // a folder that is not there, which must be told apart from no name at all: the title is the
    // same, the reason differs.
    const Case cases[] = {
        {true, "", "THE SERVER CANNOT BE VERIFIED:", "no certificate authority is named"},
        {false, "", "LE SERVEUR NE PEUT ÊTRE VÉRIFIÉ:", "aucune autorité de certification n'est indiquée"},
        {true, path("gone/ca.crt"), "THE SERVER CANNOT BE VERIFIED:", "cannot be read:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holds);
        gblnEnglish = c.english ? -1 : 0;
        writeSettings({{"Server/Port", QString::number(TestServer::port())},
                       {"Server/SslMode", "verify-full"},
                       {"Server/SslRootCert", c.rootCert}});
        connectWith("localhost", TestServer::appRole(), TestServer::appPassword(), serverDatabase());
        ASSERT_EQ(prompter.messages.size(), 1u);
        const QString text = prompter.messages[0].text;
        EXPECT_EQ(prompter.messages[0].title, QString::fromUtf8(c.title));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.holds))) << text.toStdString();
        // The message must give both the setting and the full path of the file to edit, whichever
        // the language or the reason.
        EXPECT_TRUE(text.contains("Server/SslRootCert") && text.contains(path("tallyra.ini"))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.english ? "is read when TALLYRA starts" : "est lu au démarrage de TALLYRA"))
            << text.toStdString();
        EXPECT_FALSE(text.contains(dir.path() + "/.postgresql")) << "no word of the client library's own files";
        EXPECT_EQ(gblnSQLServer, 0);
    }
    // The setting written: the same entries connect.
    gblnEnglish = -1;
    // The same host, account and database as in the refused attempts, with the authority as the
    // one difference, so the refusals above cannot have had another cause.
    writeSettings({{"Server/Port", QString::number(TestServer::port())},
                   {"Server/SslMode", "verify-full"},
                   {"Server/SslRootCert", TestServer::certificateAuthority()}});
    connectWith("localhost", TestServer::appRole(), TestServer::appPassword(), serverDatabase());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "CONNECTION TO DATABASE SUCCESSFUL:") << prompter.messages[0].text.toStdString();
    qputenv("HOME", home);
    // qgetenv gives a null array for a variable that was not set. It then stays unset, since an
    // empty value is not the same as an absent one.
    if (!rootCert.isNull()) qputenv("PGSSLROOTCERT", rootCert);
}

// A server database of the first version, brought up to date by its owner
// with the installation tool's upgrade, then used by a workstation.
TEST_P(ServerModeTest, TheOwnersUpgradeBringsAnOlderDatabaseUpToDateForTheWorkstations) {
    makeFirstVersionDatabase();
    const int year = addYear("2026", dayNumber(QDate(2026, 1, 1)), dayNumber(QDate(2026, 12, 31)));
    // At this level the login column is still called Username; the upgrade turns it into LoginID.
    // The digest is made from "S3CRET", and the login at the end of the test must find this user
    // with "s3cret".
    const qint64 user = onMain("INSERT INTO Employees (Username, Password, FiscalYear, HourlyRate) VALUES (?, ?, ?, ?)",
                               {"JDOE", FixtureDigest("S3CRET"), year, 12.5})
                            .toLongLong();
    onMain("INSERT INTO Attendance (FiscalYear, EmployeeID, TotalDuration) VALUES (?, ?, ?)", {year, user, 7.5});
    // The comma in the name is there for the upgrade, which puts a space in its place. With the
    // space already present the result has two: 'Sick  long'.
    onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, SystemName) VALUES (?, 'Sick, long', 'Sick')", {year});
    // Two names upper case makes one: the one already so keeps it.
    const qint64 roy = onMain("INSERT INTO Employees (Username, FirstName, FamilyName, FiscalYear) VALUES (?, ?, ?, ?)",
                              {"josée", "Josée", "Roy", year})
                           .toLongLong();
    onMain("INSERT INTO Employees (Username, FirstName, FamilyName, FiscalYear) VALUES (?, ?, ?, ?)",
           {"JOSÉE", "Josée", "Tremblay", year});

    auto ws = dao::DBEngine::CreateWorkspace();
    auto owner = openMainAsOwner(ws);
    QString backup;
    std::vector<LoginNameChange> loginNames;
    // Returns the levels passed through, in order. The upgrade runs on the owner's connection
    // because it alters tables, which a workstation does not do. The last argument collects the
    // employees whose login name had to change.
    EXPECT_EQ(serverupgrade::UpgradeServerDatabase(owner, dayNumber(clock.today()), &backup, nullptr, &loginNames),
              QStringList({"1.06", "1.10", "1.20"}));
    // One change, not two: Roy's "josée" becomes JOSÉE in upper case, Tremblay already holds that
    // name, so Roy gets JOSÉE2 and Tremblay keeps his entry.
    ASSERT_EQ(loginNames.size(), 1u);
    EXPECT_EQ(loginNames[0].employee, "Josée Roy");
    EXPECT_EQ(loginNames[0].now, "JOSÉE2");
    EXPECT_EQ(loginNames[0].holder, "Josée Tremblay");
    EXPECT_EQ(owner.Scalar("SELECT LoginID FROM Employees WHERE RecordID = ?", {roy}).toString(), "JOSÉE2");
    // The backup is a schema named after the first level applied, 1.06 giving 106.
    EXPECT_EQ(backup, "tallyra_before_106");
    for (const QString& table : schema::tablesAt(schema::Level::Final))
        for (const QString& column : schema::columnsAt(table, schema::Level::Final))
            EXPECT_TRUE(owner.ColumnExists(table, column)) << (table + "." + column).toStdString();
    // The name is written in lower case because PostgreSQL folds unquoted names, so Employees is
    // listed in pg_tables as 'employees'.
    EXPECT_EQ(owner.Scalar("SELECT count(*) FROM pg_tables WHERE schemaname = ? AND tablename = 'employees'", {backup})
                  .toInt(),
              1)
        << "the tables as they were are kept";
    // A second run finds no level to apply and returns an empty list, so the command can be
    // repeated without harm to the data.
    EXPECT_TRUE(serverupgrade::UpgradeServerDatabase(owner, dayNumber(clock.today())).isEmpty()) << "up to date";
    ws.Close();

    // The cost is held in hundredths: 12.5 times 7.5 is 93.75, stored as 9375.
    EXPECT_EQ(onMain("SELECT ExtendedCost FROM Attendance").toInt(), 9375) << "12.5 for 7.5 hours";
    EXPECT_EQ(onMain("SELECT LoginID FROM Employees WHERE RecordID = ?", {user}).toString(), "JDOE");
    EXPECT_EQ(onMain("SELECT CategoryEnglishName FROM Categories").toString(), "Sick  long");
    UpgradeLoginWindow login;
    login.ConnectToDatabase();
    // The check that ended the program for a database below the current level must now pass
    // without a message.
    EXPECT_NO_THROW(CheckDatabaseUpgrades(login));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(find("jdoe", "s3cret", year), user);
}

// Re-timing every record of full pages: each update stays on its page (no
// new index entry) in a new database, and in one made before its tables
// kept room once the owner's upgrade has rewritten them.
TEST_P(ServerModeTest, AttendanceUpdatedInBulkStaysOnItsPagesInNewAndUpgradedDatabases) {
    struct Case {
        const char* what;
        bool madeBeforeTheRoom;
    };
    for (const Case c : {Case{"new database", false}, Case{"older database upgraded", true}}) {
        SCOPED_TRACE(c.what);
        // Rebuilt for each case, as the bulk rows of the case before would otherwise be counted
        // too.
        makeFirstVersionDatabase();
        // The first year in a fresh schema, to which the bulk insert below refers as 1.
        addYear("2026", dayNumber(QDate(2026, 1, 1)), dayNumber(QDate(2026, 12, 31)));
        auto ws = dao::DBEngine::CreateWorkspace();
        auto owner = openMainAsOwner(ws);
        // Takes the table back to PostgreSQL's default of filling pages completely, the state of a
        // database made before room was kept. The rows must be inserted after this, so that their
        // pages really are full.
        if (c.madeBeforeTheRoom) owner.Execute("ALTER TABLE Attendance RESET (fillfactor)");
        // Integer division and remainder spread the 2000 rows over employees and days: n = 49
        // gives employee 0 on day 46049, n = 50 gives employee 1 on day 46000.
        owner.Execute("INSERT INTO Attendance (FiscalYear, EmployeeID, RecordDate, Duration) "
                      "SELECT 1, n / 50, 46000 + n % 50, 7.5 FROM generate_series(1, 2000) AS n");
        if (c.madeBeforeTheRoom) {
            QStringList rewritten;
            EXPECT_EQ(serverupgrade::UpgradeServerDatabase(owner, dayNumber(clock.today()), nullptr, &rewritten),
                      QStringList({"1.06", "1.10", "1.20"}));
            EXPECT_EQ(rewritten, QStringList{"Attendance"});
            // The same list is passed again while it still holds "Attendance". It must come back
            // empty, so the upgrade has to clear it as well as add nothing.
            EXPECT_TRUE(serverupgrade::UpgradeServerDatabase(owner, dayNumber(clock.today()), nullptr, &rewritten)
                            .isEmpty());
            EXPECT_TRUE(rewritten.isEmpty()) << "rewritten once";
        }
        EXPECT_EQ(owner.Scalar("SELECT count(*) FROM Attendance WHERE Duration = 7.5").toInt(), 2000) << "rows kept";
        // The statistics function read below counts for the current transaction alone, so the
        // update and the reading must share one. The rollback afterwards discards the update.
        owner.BeginTrans();
        owner.Execute("UPDATE Attendance SET Duration = 4, TotalDuration = 4, ModifiedBy = 'BATCH-UPDATES'");
        // Counts the heap-only updates, those where the new row version found room on its own page
        // and no indexed column changed. All 2000 must qualify; one full page, or an index on a
        // column set here, would lower the number.
        EXPECT_EQ(owner.Scalar("SELECT pg_stat_get_xact_tuples_hot_updated(CAST('attendance' AS regclass))").toInt(),
                  2000);
        owner.Rollback();
        ws.Close();
    }
}

// The administrator's command line, run as the administrator runs it.
struct ToolRun {
    int status = -1;
    QString out, err;
};

ToolRun runInstallTool(const QStringList& arguments, const QString& ownerPassword) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The surrounding environment is passed on, so a variable set on the developer's machine would
    // reach the tool. This one is taken out and the owner's is set by the test, which makes the
    // outcome depend on the arguments and ownerPassword.
    env.remove("TALLYRA_APP_PASSWORD");
    env.insert("TALLYRA_OWNER_PASSWORD", ownerPassword);
    env.insert("PGPASSFILE", "/dev/null");  // no other source of the owner's password
    tool.setProcessEnvironment(env);
    tool.start(TALLYRA_INSTALL_TOOL, arguments);
    // Two minutes at most. After kill() a second wait is needed for the process to be gone and its
    // exit status set; it then counts as a crash and gives -1 below.
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
    }
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
}

TEST_P(ServerModeTest, TheUpgradeCommandBringsAnOlderDatabaseUpToDateOrSaysWhyNot) {
    makeFirstVersionDatabase();
    const dao::ServerAddress owner = TestServer::owner(serverDatabase());
    const QStringList address = {"--home", path(""), "--host", owner.host, "--port", QString::number(owner.port),
                                 "--sslmode", "disable"};
    // The password is not among the arguments; runInstallTool hands it over in the environment.
    const QStringList upgrade = QStringList{"--upgrade-server-database", "--database", owner.database, "--owner", owner.user} + address;

    struct Refusal {
        const char* what;
        QStringList arguments;
        QString password;
        int status;
        const char* says;
    };
    // Exit code 2 is for options that are missing, 1 for an unknown option as well as for a run
    // that failed. The first row reaches the server and is refused there, and its message must
    // also say that nothing was changed.
    const Refusal refusals[] = {
        {"wrong password", upgrade, owner.password + "x", 1,
         "The server database could not be brought up to date; nothing was changed:"},
        {"no database named", QStringList{"--upgrade-server-database", "--owner", owner.user} + address, owner.password,
         2, "--host, --owner and --database are needed"},
        {"unknown option", upgrade + QStringList{"--upgrade-everything"}, owner.password, 1, "upgrade-everything"},
    };
    for (const Refusal& r : refusals) {
        const ToolRun run = runInstallTool(r.arguments, r.password);
        EXPECT_EQ(run.status, r.status) << r.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(r.says)) << r.what << ": " << run.err.toStdString();
        // The wrong password of the first row is the true one with "x" added, so this search
        // covers both.
        EXPECT_FALSE((run.out + run.err).contains(owner.password)) << r.what;
    }
    auto ws = dao::DBEngine::CreateWorkspace();
    // LoginID comes with the upgrade, so its absence shows the database still at the first level.
    EXPECT_FALSE(openMainAsOwner(ws).ColumnExists("Employees", "LoginID")) << "nothing changed by a refused run";
    ws.Close();

    const ToolRun run = runInstallTool(upgrade, owner.password);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("was brought to version 1.20")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("tallyra_before_106")) << run.out.toStdString();
    // Repeating the command on an upgraded database is a success with a different message, not an
    // error.
    const ToolRun again = runInstallTool(upgrade, owner.password);
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.contains("is up to date")) << again.out.toStdString();

    gblnEnglish = -1;
    UpgradeLoginWindow login;
    login.ConnectToDatabase();
    EXPECT_NO_THROW(CheckDatabaseUpgrades(login));
    EXPECT_TRUE(prompter.messages.empty());
}

// A creation that fails once its database is made (here the file's values
// the server refuses) takes that database away again: the next run, with
// the file mended, creates it rather than finding it there.
TEST_P(ServerModeTest, ACreationCommandThatFailsLeavesNoDatabaseBehind) {
    const dao::ServerAddress owner = TestServer::owner(serverDatabase());
    // The process id keeps runs at the same time from meeting in one database name, since
    // databases are shared by the whole server.
    const QString made = QStringLiteral("tallyra_made_%1").arg(QCoreApplication::applicationPid());
    // pg_database lists the databases of the whole server, so the question can be asked from the
    // test's own database.
    const auto exists = [&] {
        return onMain(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(made)).toInt() > 0;
    };
    qint64 year = 0, user = 0;
    const QString goodFile = path("Good.mdb");
    // oldFile writes to the same path each time, so the good file must be moved away before the
    // refused one is made.
    ASSERT_TRUE(QFile::rename(oldFile(year, user), goodFile));
    const QString refusedFile = oldFile(year, user, QStringLiteral("next"));
    // A database can be created only over a connection to one that exists already, here the test's
    // own, given as the maintenance database. "--from-file" stands last so that each run can
    // append its file.
    const QStringList create = {"--create-server-database", "--database", made, "--owner", owner.user,
                                "--maintenance-database", owner.database, "--home", path(""), "--host", owner.host,
                                "--port", QString::number(owner.port), "--sslmode", "disable", "--from-file"};

    const ToolRun refused = runInstallTool(create + QStringList{refusedFile}, owner.password);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("Nothing was copied")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("this run had made was removed")) << refused.err.toStdString();
    EXPECT_FALSE(exists());

    // The same database name as in the refused run. It succeeds only if that run really removed
    // what it had made.
    const ToolRun again = runInstallTool(create + QStringList{goodFile}, owner.password);
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(exists());
    auto ws = dao::DBEngine::CreateWorkspace();
    // Issued from another database, as PostgreSQL does not drop the one a session is connected to.
    // The test's clean-up covers its own database, so this extra one is removed here, and IF
    // EXISTS allows for a creation that failed.
    openMainAsOwner(ws).Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(made));
    ws.Close();
}

// The upgrade command's COMMIT loses its answer: read back on a new session
// by that commit's own mark, it is told for what was found, and an upgrade
// the server carried out is never told "nothing was changed".
TEST_P(ServerModeTest, AnUpgradeCommandWhoseCommitAnswerIsLostTellsWhatReadingBackFound) {
    CommitRelay relay;
    const dao::ServerAddress owner = TestServer::owner(serverDatabase());
    const dao::ServerAddress relayed = relay.app(serverDatabase());
    // The owner's account and database, but the relay's host and port: the tool's traffic passes
    // through the relay, which can then interfere with its COMMIT.
    const QStringList upgrade = {"--upgrade-server-database", "--database", owner.database, "--owner", owner.user,
                                 "--home", path(""), "--host", relayed.host, "--port", QString::number(relayed.port),
                                 "--sslmode", "disable"};
    // Three ends to one COMMIT: carried out with the answer lost, the same with the server also
    // out of reach for reading back, and never delivered to the server.
    enum class Cut { AnswerLost, AnswerLostServerAway, CommitDropped };
    const struct {
        const char* what;
        Cut cut;
        int status;
        const char* says;
        bool upgraded;
    } cases[] = {
        {"saved, read back", Cut::AnswerLost, 0, "the database shows that the change was saved", true},
        {"saved, the server away", Cut::AnswerLostServerAway, 1,
         "it may have been brought up to date (its tables before the upgrade then kept in the schema tallyra_before_106",
         true},
        {"never committed", Cut::CommitDropped, 1, "nothing was changed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeFirstVersionDatabase();
        if (c.cut == Cut::CommitDropped) relay.dropNextCommit();
        else relay.loseNextCommitAnswer(c.cut == Cut::AnswerLostServerAway);
        const ToolRun run = runInstallTool(upgrade, owner.password);
        // The case with the server away leaves the relay refusing connections; this opens it again
        // for the next case.
        relay.refuseNewConnections(false);
        const QString told = run.out + run.err;
        EXPECT_EQ(run.status, c.status) << told.toStdString();
        EXPECT_TRUE(told.contains(c.says)) << told.toStdString();
        if (c.upgraded) {
            EXPECT_FALSE(told.contains("nothing was changed")) << told.toStdString();
        }
        if (c.cut == Cut::AnswerLost) {
            EXPECT_TRUE(run.out.contains("was brought to version 1.20")) << told.toStdString();
        }
        auto ws = dao::DBEngine::CreateWorkspace();
        // The database itself is asked, independently of what the tool said: LoginID is there
        // exactly when the commit was carried out.
        EXPECT_EQ(openMainAsOwner(ws).ColumnExists("Employees", "LoginID"), c.upgraded);
        ws.Close();
    }
    // One cut for each case. Without this check a case whose COMMIT slipped past the relay could
    // go unnoticed.
    EXPECT_EQ(relay.cuts(), 3);
}

// Registers the tests for both engines; those on the file engine are skipped in SetUp.
TALLYRA_ON_BOTH_ENGINES(ServerModeTest);

} // namespace

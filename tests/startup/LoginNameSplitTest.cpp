// Two employees of a year whose login names an earlier version kept apart
// ("josée" and "JOSÉE") and upper case makes one: after the upgrade to
// 1.20 (the login's on the file, the owner's installation tool on the
// server) each logs in as himself with his own name and password, a
// password that opens both rows opens neither, and the list of changed
// names is the administrator's, shown at his own login.
#include "StartupDatabases.h"

#include "core/RightsNow.h"
#include "db/DatabaseSchema.h"
#include "db/ServerDatabase.h"
#include "employees/LoginRows.h"
#include "startup/ServerUpgrade.h"
#include "startup/UpgradeFrame.h"
#include "startup/frmLogin.h"
#include "support/CoreTestHelpers.h"
#include "support/TestCosts.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace modCommon;

namespace {

class LoginNameSplitTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeDatabaseOf1_10();
        year1 = addYear("2025", 45658, 46022);
        year2 = addYear("2026", 46023, 46387);
        addEmployee("ADMIN", FixtureDigest("boss"), 0, {{"FamilyName", "Administrator"}});
    }

    // This test's main database as version 1.10 left it.
    void makeDatabaseOf1_10() {
        if (engine() == Engine::File) {
            QFile::remove(mainFile());
            schema::createMainDatabase(mainFile(), settings().mainPassword, schema::Level::V1_10);
            return;
        }
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = openMainAsOwner(ws);
        db.Execute("DROP SCHEMA public CASCADE");
        db.Execute("CREATE SCHEMA public");
        db.Execute("GRANT USAGE ON SCHEMA public TO PUBLIC");
        serverdb::createServerSchema(db, schema::Level::V1_10);
        serverdb::grantApplicationRole(db, serverDatabase(), TestServer::appRole(), TestServer::appPassword());
        ws.Close();
    }

    int addPerson(const QString& login, const QString& password, int year, const QString& first,
                  const QString& family, int previous = 0, int deactivated = 0) {
        return addEmployee(login, FixtureDigest(password), year,
                           {{"FirstName", first}, {"FamilyName", family}, {"PreviousID", previous},
                            {"DeactivatedDate", deactivated}});
    }

    // The server's owner brings its database up to date with the
    // installation tool; a database file is upgraded by the first login.
    void upgradeServerDatabase() {
        if (engine() != Engine::Server) return;
        auto ws = dao::DBEngine::CreateWorkspace();
        EXPECT_EQ(serverupgrade::UpgradeServerDatabase(openMainAsOwner(ws), dayNumber(clock.today())),
                  QStringList{"1.20"});
        ws.Close();
    }

    struct Outcome {
        QString title;  // of the one message shown; empty when none
        QString text;
        int user = 0;   // glUserID after the login; 0 when refused
    };

    // The login dialog as the start-up opens it, the name typed key by key.
    Outcome logIn(const QString& name, const QString& password, int year) {
        prompter.messages.clear();
        glUserID = 0;
        frmLogin dialog;
        dialog.miFiscalYear = qint16(year);
        dialog.Load();
        typeKeys(dialog.txtUserName, name);
        typeKeys(dialog.txtPassword, password);
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, glUserID != 0) << name.toStdString();
        EXPECT_LE(prompter.messages.size(), 1u) << name.toStdString();
        if (prompter.messages.empty()) return {{}, {}, int(glUserID)};
        return {prompter.messages.back().title, prompter.messages.back().text, int(glUserID)};
    }

    QString loginOf(int row) {
        return onMain("SELECT LoginID FROM Employees WHERE RecordID = ?", {row}).toString();
    }

    int year1 = 0, year2 = 0;
};

const QString kSplitInvalidLogin = QStringLiteral("The username and password you specified are invalid!");

TEST_P(LoginNameSplitTest, ACredentialThatOpensTwoRowsOpensNeitherAndEachStillLogsInAsHimself) {
    gblnEnglish = -1;
    // One password for both, and their copies in the next year.
    const int roy = addPerson("josée", "pw", year1, "Josée", "Roy");
    const int tremblay = addPerson("JOSÉE", "pw", year1, "Josée", "Tremblay");
    const int roy2 = addPerson("josée", "pw", year2, "Josée", "Roy", roy);
    const int tremblay2 = addPerson("JOSÉE", "pw", year2, "Josée", "Tremblay", tremblay);
    // Passwords of their own.
    const int marcRoy = addPerson("marc", "roy", year1, "Marc", "Roy");
    const int marcLee = addPerson("MARC", "lee", year1, "Marc", "Lee");
    const int marcRoy2 = addPerson("marc", "roy", year2, "Marc", "Roy", marcRoy);
    const int marcLee2 = addPerson("MARC", "lee", year2, "Marc", "Lee", marcLee);
    // A twin deactivated in the year, the one already in capitals.
    const int elise = addPerson("élise", "pw", year1, "Élise", "Roy");
    const int gagnon = addPerson("ÉLISE", "pw", year1, "Élise", "Gagnon", 0, 45700);
    upgradeServerDatabase();

    const QString ambiguous = login::AmbiguousLoginNotice().text;
    const struct {
        const char* what;
        const char* name;
        const char* password;
        int year;
        int user;             // 0: refused
        const QString* says;  // the refusal; null when let in
    } cases[] = {
        {"one password, her old spelling", "josée", "pw", year1, 0, &ambiguous},
        {"one password, his spelling", "JOSÉE", "pw", year1, 0, &ambiguous},
        {"one password, a later year the rename reached", "Josée", "pw", year2, 0, &ambiguous},
        {"one password, her new name", "josée2", "pw", year1, roy, nullptr},
        {"one password, her new name next year", "JOSÉE2", "pw", year2, roy2, nullptr},
        {"a wrong password", "josée", "nope", year1, 0, &kSplitInvalidLogin},
        {"her own password, her old spelling", "marc", "roy", year1, marcRoy, nullptr},
        {"her own password, next year", "marc", "roy", year2, marcRoy2, nullptr},
        {"his own password, his spelling", "MARC", "lee", year1, marcLee, nullptr},
        {"his own password, her spelling", "marc", "lee", year2, marcLee2, nullptr},
        {"her own password, her new name", "marc2", "roy", year1, marcRoy, nullptr},
        {"his password under her new name", "marc2", "lee", year1, 0, &kSplitInvalidLogin},
        {"the active twin keeps her name", "élise", "pw", year1, elise, nullptr},
        {"the deactivated twin, renamed", "élise2", "pw", year1, 0, &kSplitInvalidLogin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = logIn(QString::fromUtf8(c.name), QString::fromUtf8(c.password), c.year);
        EXPECT_EQ(outcome.user, c.user);
        EXPECT_EQ(outcome.text, c.says ? *c.says : QString());
    }
    // Let in by her old spelling, her session carries her own name: her
    // rights, her records and a change of year are found by it, never by
    // the other's.
    EXPECT_EQ(logIn("marc", "roy", year1).user, marcRoy);
    EXPECT_EQ(gsUserName, "MARC2");
    {
        auto ws = dao::DBEngine::CreateWorkspace();
        EXPECT_TRUE(rights::ReadNow(openMain(ws)));
        ws.Close();
    }
    EXPECT_EQ(loginOf(roy), "JOSÉE2");
    EXPECT_EQ(loginOf(tremblay), "JOSÉE");
    EXPECT_EQ(loginOf(marcRoy2), "MARC2");
    EXPECT_EQ(loginOf(elise), "ÉLISE");
    EXPECT_EQ(loginOf(gagnon), "ÉLISE2");

    // A year made after the upgrade copies the rows with their new names:
    // the old spelling there is still both rows'.
    const int year3 = addYear("2027", 46388, 46752);
    const int roy3 = addPerson("JOSÉE2", "pw", year3, "Josée", "Roy", roy2);
    const int tremblay3 = addPerson("JOSÉE", "pw", year3, "Josée", "Tremblay", tremblay2);
    const int marcRoy3 = addPerson("MARC2", "roy", year3, "Marc", "Roy", marcRoy2);
    EXPECT_EQ(logIn("josée", "pw", year3).text, ambiguous);
    EXPECT_EQ(logIn("marc", "roy", year3).user, marcRoy3);

    // Once one of them has a password of her own, the spelling and the
    // password tell them apart.
    onMain("UPDATE Employees SET Password = ? WHERE RecordID IN (?, ?)", {FixtureDigest("mine"), roy, roy3});
    EXPECT_EQ(logIn("josée", "mine", year1).user, roy);
    EXPECT_EQ(logIn("JOSÉE", "pw", year1).user, tremblay);
    EXPECT_EQ(logIn("josée", "pw", year1).user, tremblay) << "his name and password";
    EXPECT_EQ(logIn("josée", "mine", year3).user, roy3);
    EXPECT_EQ(logIn("josée", "pw", year3).user, tremblay3);

    // The administrator names her anew: her old spelling is his alone.
    onMain("UPDATE Employees SET LoginID = 'JROY' WHERE RecordID = ?", {roy});
    EXPECT_EQ(logIn("josée", "mine", year1).text, kSplitInvalidLogin);
    EXPECT_EQ(logIn("jroy", "mine", year1).user, roy);
}

// The administrator's command line, as he runs it on the server.
struct SplitToolRun {
    int status = -1;
    QString out;
};

SplitToolRun upgradeSplitNamesWithTheTool(const dao::ServerAddress& owner, const QString& home) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TALLYRA_OWNER_PASSWORD", owner.password);
    env.insert("PGPASSFILE", "/dev/null");
    tool.setProcessEnvironment(env);
    tool.start(TALLYRA_INSTALL_TOOL,
               {"--home", home, "--upgrade-server-database", "--host", owner.host, "--port", QString::number(owner.port),
                "--sslmode", "disable", "--database", owner.database, "--owner", owner.user});
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
    }
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput())};
}

TEST_P(LoginNameSplitTest, TheChangedNamesAreShownToTheAdministratorAfterHisOwnLoginOnly) {
    gblnEnglish = -1;
    addPerson("josée", "hers", year1, "Josée", "Roy");
    const int tremblay = addPerson("JOSÉE", "his", year1, "Josée", "Tremblay");
    const QString line = QStringLiteral("Josée Roy (2025): JOSÉE → JOSÉE2 (the name of Josée Tremblay)");
    if (engine() == Engine::Server) {
        const SplitToolRun run = upgradeSplitNamesWithTheTool(TestServer::owner(serverDatabase()), path(""));
        ASSERT_EQ(run.status, 0);
        // Printed as it runs (in the tool's own language, French).
        EXPECT_TRUE(run.out.contains("\nJosée Roy (2025): JOSÉE → JOSÉE2 (le nom de Josée Tremblay)\n"))
            << run.out.toStdString();
    }
    // Whoever presses OK first (here with a wrong password) is told
    // nothing but his refusal; on the file his OK ran the upgrade.
    EXPECT_EQ(logIn("josée", "wrong", year1).text, kSplitInvalidLogin);
    EXPECT_EQ(loginOf(tremblay), "JOSÉE");
    EXPECT_EQ(logIn("admin", "wrong", year1).text, kSplitInvalidLogin);
    const Outcome employee = logIn("JOSÉE", "his", year1);
    EXPECT_EQ(employee.user, tremblay);
    EXPECT_EQ(employee.title, QString()) << "an employee is not shown the list";
    if (engine() == Engine::File) {
        const QStringList log = errorLogLines();
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].startsWith("0\tLOGIN NAMES CHANGED: " + line + "\tfrmLogin\tUpgradeTo1_20\t"))
            << log[0].toStdString();
    }

    // In his language, at his next login, once.
    onMain("UPDATE Employees SET Language = 1 WHERE FiscalYear = 0");
    const Outcome administrator = logIn("admin", "boss", year1);
    EXPECT_GT(administrator.user, 0);
    EXPECT_EQ(administrator.title, "NOMS D'USAGER CHANGÉS:");
    EXPECT_TRUE(administrator.text.endsWith(
        "\r\n\r\nJosée Roy (2025): JOSÉE → JOSÉE2 (le nom de Josée Tremblay)"))
        << administrator.text.toStdString();
    EXPECT_EQ(logIn("admin", "boss", year2).title, QString()) << "shown once";
}


// The indexes by which the checks that a login name is free read only the
// rows that may hold it: an earlier version's database has none of them,
// the upgrade to 1.20 makes them as a new database has them, again without
// harm, and the checks' statements read through them on both engines.
TEST_P(LoginNameSplitTest, TheUpgradeGivesTheChecksOfAFreeLoginNameTheirIndexes) {
    const QStringList added{"idx_Employees_LoginID_FiscalYear", "idx_Employees_Username_FiscalYear",
                            "idx_Employees_LoginNotPlainAscii"};
    const auto indexesOfEmployees = [&] {
        auto ws = dao::DBEngine::CreateWorkspace();
        const QString sql = engine() == Engine::Server
                                ? "SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() AND "
                                  "tablename = 'employees' AND indexname IN (?, ?, ?) ORDER BY indexname"
                                : "SELECT sql FROM sqlite_master WHERE type = 'index' AND name IN (?, ?, ?) "
                                  "ORDER BY name";
        QStringList out;
        QVariantList names;
        for (const QString& name : added) names << (engine() == Engine::Server ? name.toLower() : name);
        for (auto rs = openMainAsOwner(ws).OpenRecordset(sql, names);
             !rs.isEOF(); rs.MoveNext())
            out << rs.Fields(engine() == Engine::Server ? "indexdef" : "sql").toString();
        ws.Close();
        return out;
    };
    const QStringList fresh = indexesOfEmployees();
    ASSERT_EQ(fresh.size(), 3);
    {
        auto ws = dao::DBEngine::CreateWorkspace();
        for (const QString& name : added) openMainAsOwner(ws).Execute("DROP INDEX \"" + name + "\"");
        ws.Close();
    }
    ASSERT_TRUE(indexesOfEmployees().isEmpty());
    upgradeServerDatabase();
    if (engine() == Engine::File) logIn("admin", "wrong", year1);  // runs the file's upgrade
    EXPECT_EQ(indexesOfEmployees(), fresh);
    {
        auto ws = dao::DBEngine::CreateWorkspace();
        UpgradeSteps again(openMainAsOwner(ws));
        EXPECT_NO_THROW(again.AddMissingIndexes("Employees", schema::Level::V1_20));
        ws.Close();
    }
    EXPECT_EQ(indexesOfEmployees(), fresh);

    // The import's check (the year and the administrator's row) and the
    // employee window's (the year, himself left out). On the server the
    // few rows here would be read whole: only whether the indexes serve
    // is asked.
    const struct {
        const char* rows;
        QVariantList params;
    } checks[] = {{"SELECT LoginID, Username FROM Employees WHERE (FiscalYear = ? OR FiscalYear = 0)", {year1}},
                  {"SELECT LoginID FROM Employees WHERE RecordID <> ? AND FiscalYear = ?", {0, year1}}};
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = openMain(ws);
    if (engine() == Engine::Server) db.Execute("SET enable_seqscan = off");
    for (const auto& check : checks) {
        SCOPED_TRACE(check.rows);
        const employees::LoginRowsQuery q =
            employees::LoginRowsThatMayHold(db, QLatin1String(check.rows), check.params, "jdoe");
        QStringList plan;
        const char* column = engine() == Engine::Server ? "QUERY PLAN" : "detail";
        for (auto rs = db.OpenRecordset((engine() == Engine::Server ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + q.sql,
                                        q.params);
             !rs.isEOF(); rs.MoveNext())
            plan << rs.Fields(column).toString();
        const QString text = plan.join('\n');
        // The server weighs its plans by the rows it holds: with these few
        // any index will do, but only the condition written as the partial
        // index's lets it use that one.
        const QStringList indexes = engine() == Engine::Server
                                        ? QStringList{"idx_Employees_LoginNotPlainAscii"}
                                        : added;
        for (const QString& index : indexes)
            EXPECT_TRUE(text.contains(index, Qt::CaseInsensitive)) << index.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("SCAN ") || text.contains("Seq Scan")) << text.toStdString();
    }
    ws.Close();
}

} // namespace

TALLYRA_ON_BOTH_ENGINES(LoginNameSplitTest);

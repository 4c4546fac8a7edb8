// The check at the login's confirmation: the probes, the three upgrades in
// order, and what a second run, a lock or a failure leave behind.
#include "UpgradeFixture.h"
#include "support/FailingDisconnection.h"

#include "core/EndProgram.h"
#include "core/modCommon.h"
#include "core/PasswordDigest.h"
#include "db/SchemaAdmission.h"
#include "startup/UpgradeCheck.h"
#include "startup/UserLogin.h"
#include "startup/frmLogin.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

using schema::Level;

namespace {

// Each column as name, declaration and default; each index by name. The
// order of columns is left out: added columns come last.
QStringList structure(dao::Database db) {
    QStringList out;
    auto tables = db.OpenRecordset(
        "SELECT type, name, tbl_name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
    for (; !tables.isEOF(); tables.MoveNext()) {
        const QString name = tables.Fields("name").toString();
        if (tables.Fields("type").toString() == "index") {
            out << "index " + name + " on " + tables.Fields("tbl_name").toString();
            continue;
        }
        auto cols = db.OpenRecordset(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name));
        for (; !cols.isEOF(); cols.MoveNext())
            out << name + "." + cols.Fields("name").toString() + " " + cols.Fields("type").toString() +
                       (cols.Fields("notnull").toInt() ? " NOT NULL" : "") + " DEFAULT " +
                       cols.Fields("dflt_value").toString() + (cols.Fields("pk").toInt() ? " KEY" : "");
    }
    out.sort();
    return out;
}

const QString backup106 = QStringLiteral("TALLYRA_Before_106.mdb");
const QString backup110 = QStringLiteral("TALLYRA_106.mdb");
const QString checkedBackup120 = QStringLiteral("TALLYRA_11.mdb");

} // namespace

TEST_F(UpgradeTest, OneRunBringsADatabaseBefore106ToTheCurrentSchemaWithEveryFirstValue) {
    createFixture(Level::Base);
    const QStringList original = dump();
    UpgradeLoginWindow login;
    runCheck(login);

    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(login.txtProgress->isHidden());
    EXPECT_EQ(login.txtProgress->toPlainText(), "WAIT!...\nUpgrading to version 1.2 of TALLYRA...");

    schema::createMainDatabase(path("fresh.mdb"), QLatin1String(kKey), Level::Final);
    EXPECT_EQ(structure(openOwn()), structure(openOwn("fresh.mdb")));
    // The upgrades append their columns to a table's own text, which then
    // differs from a fresh database's, and the file still opens as the
    // program's own.
    const auto categoriesText = [&](const QString& file) {
        return openOwn(file).Scalar("SELECT sql FROM sqlite_master WHERE name = 'Categories'").toString();
    };
    EXPECT_NE(categoriesText("Tallyra.mdb"), categoriesText("fresh.mdb"));
    EXPECT_TRUE(categoriesText("Tallyra.mdb").endsWith(schema::columnDefinition(
        *schema::findMainTable("Categories")->column("CategoryColorCode")) + QLatin1Char(')')));

    // Login names: the Username, else a related row's, else a temporary one.
    EXPECT_EQ(column("Employees", "LoginID"),
              QStringList({"ADMIN", "JDOE", "RROE", "JDOE", "OLD", "TEMP_100", "TEMP_100", "TEMP_100", "TEMP_113",
                           "   "}));
    for (const char* zero : {"ReportTo", "Gender", "Language", "LoggedIn"})
        EXPECT_EQ(column("Employees", zero), QStringList(10, "0")) << zero;
    EXPECT_EQ(column("Employees", "Title"), QStringList(10, ""));
    EXPECT_EQ(column("Employees_Modifications", "LoginID"), QStringList{"JDOE"});

    EXPECT_EQ(column("Categories", "CategoryColorCode"),
              QStringList({"12632064", "16761024", "16777152", "8421376", "12632256", "12632256", ""}));
    EXPECT_EQ(column("Categories", "CategoryCode"), QStringList(7, ""));
    EXPECT_EQ(column("Categories", "CategoryEnglishName").last(), "Jury duty  civic");
    EXPECT_EQ(column("Categories", "CategoryFrenchName").last(), "Devoir  civique  juré");
    EXPECT_EQ(column("Categories_Modifications", "CategoryEnglishName"), QStringList{"Jury duty, civic"});

    // Costs of the displayed and the next year; year 3 and a record of no
    // known employee stay empty.
    EXPECT_EQ(column("Attendance", "HourlyRate"), QStringList({"12.5", "0", "20", "", ""}));
    EXPECT_EQ(column("Attendance", "UnitCost"), QStringList({"1250", "0", "2000", "0", "0"}));
    EXPECT_EQ(column("Attendance", "ExtendedCost"), QStringList({"9375", "0", "-8000", "0", "0"}));

    for (const char* empty : {"BlockedDays", "CategoriesEmployees", "Messages"})
        EXPECT_EQ(openOwn().Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(empty)).toInt(), 0) << empty;

    // Each backup holds the database as its upgrade found it, with the key.
    EXPECT_EQ(dump(backup106), original);
    EXPECT_FALSE(openOwn(backup106).TableExists("BlockedDays"));
    EXPECT_TRUE(openOwn(backup110).TableExists("BlockedDays"));
    EXPECT_FALSE(openOwn(backup110).ColumnExists("Employees", "LoggedIn"));
    EXPECT_TRUE(openOwn(checkedBackup120).ColumnExists("Employees", "LoggedIn"));
    EXPECT_FALSE(openOwn(checkedBackup120).TableExists("Messages"));

    // The login is connected again for its look-up.
    login.datAbsence.setRecordSource("SELECT LoginID FROM Employees WHERE LoginID = ?", {"JDOE"});
    login.datAbsence.Refresh();
    EXPECT_EQ(login.datAbsence.recordset().RecordCount(), 2);
}

TEST_F(UpgradeTest, TheLoginDialogUpgradesAnOldDatabaseBeforeItLooksTheUserUp) {
    createFixture(Level::Base);
    exec("UPDATE Employees SET Password = 'PW' WHERE RecordID = 2");
    frmLogin dialog;
    dialog.miFiscalYear = 1;
    dialog.Load();
    dialog.txtUserName->setText("jdoe");
    dialog.txtPassword->setText("pw");
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(modCommon::glUserID, 2);
    EXPECT_TRUE(prompter.messages.empty());
    dao::DBEngine::Workspaces(0).Close();
    EXPECT_TRUE(openOwn().TableExists("Messages"));
    EXPECT_TRUE(passwords::IsDigest(openOwn().Scalar("SELECT Password FROM Employees WHERE RecordID = 2").toString()));
    EXPECT_GT(openOwn().Scalar("SELECT LoggedIn FROM Employees WHERE RecordID = 2").toDouble(), 0.0);
}

// Counts the paintings of a widget that show a text starting with `prefix`.
class TextPaintCounter : public QObject {
public:
    TextPaintCounter(QTextEdit* box, QString prefix) : box_(box), prefix_(std::move(prefix)) {
        box->viewport()->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && box_->toPlainText().startsWith(prefix_)) ++paints;
        return false;
    }

private:
    QTextEdit* box_;
    QString prefix_;
};

TEST_F(UpgradeTest, TheWaitTextIsPaintedWhileTheUpgradeRuns) {
    createFixture(Level::V1_10);
    UpgradeLoginWindow login;
    login.resize(400, 200);
    login.txtProgress->setGeometry(0, 0, 400, 200);
    login.show();
    TextPaintCounter counter(login.txtProgress, "WAIT!...");
    runCheck(login);
    EXPECT_GE(counter.paints, 1);
    EXPECT_TRUE(login.txtProgress->isHidden());
}

TEST_F(UpgradeTest, DisconnectionsWhoseLogLineFailsArePassedOverThroughEveryUpgrade) {
    createFixture(Level::Base);
    exec("UPDATE Employees SET Password = 'PW' WHERE RecordID = 2");
    FailingDisconnection<frmLogin> dialog;
    dialog.miFiscalYear = 1;
    dialog.Load();
    dialog.txtUserName->setText("jdoe");
    dialog.txtPassword->setText("pw");
    EXPECT_NO_THROW(dialog.cmdOK_Click());
    // Before each of the three upgrades, after the last one's repair, and
    // at the end of the login.
    EXPECT_EQ(dialog.failedDisconnections, 5);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.messages.empty());
    dao::DBEngine::Workspaces(0).Close();
    EXPECT_TRUE(openOwn().TableExists("Messages"));
}

TEST_F(UpgradeTest, ACurrentDatabaseIsLeftAsItIs) {
    createFixture(Level::Base);
    {
        UpgradeLoginWindow first;
        runCheck(first);
    }
    dao::DBEngine::Workspaces(0).Close();
    const QStringList upgraded = dump();
    const QStringList files = filesInFolder();

    UpgradeLoginWindow again;
    runCheck(again);
    dao::DBEngine::Workspaces(0).Close();
    EXPECT_EQ(dump(), upgraded);
    EXPECT_EQ(filesInFolder(), files);
    EXPECT_TRUE(prompter.messages.empty());

    // Empty mark tables are marks all the same.
    exec("DELETE FROM Employees");
    const QStringList emptied = dump();
    runCheck(again);
    dao::DBEngine::Workspaces(0).Close();
    EXPECT_EQ(dump(), emptied);
    EXPECT_EQ(filesInFolder(), files);
}

TEST_F(UpgradeTest, AMessagesTableWithoutItsMarkIsUpgradedOnce) {
    createFixture(Level::V1_10);
    exec(QStringLiteral("CREATE TABLE \"Messages\" (%1)")
             .arg(schema::columnDefinition(*schema::findMainTable("Messages")->column("Message"))));
    UpgradeLoginWindow login;
    runCheck(login);
    runCheck(login);
    dao::DBEngine::Workspaces(0).Close();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(openOwn().ColumnExists("Messages", "SentTo"));
    EXPECT_TRUE(filesInFolder().contains(checkedBackup120));
    EXPECT_FALSE(filesInFolder().contains("TALLYRA_11_2.mdb"));
}

TEST_F(UpgradeTest, AProbeThatCannotReadForALockRunsNothing) {
    createFixture(Level::Base);
    const QStringList original = dump();
    dao::DBEngine::setBusyTimeout(100);
    UpgradeLoginWindow login;
    login.ConnectToDatabase();
    auto other = openOwn();  // another workstation, writing
    other.BeginTrans(true);

    // The lock is thrown to the login, which tells it: the program goes on.
    try {
        CheckDatabaseUpgrades(login);
        ADD_FAILURE() << "a probe that cannot read says nothing of its mark";
    } catch (const dao::DaoError& e) {
        EXPECT_TRUE(dao::isBusy(e.number())) << e.text().toStdString();
    }
    other.Rollback();
    other.Close();
    dao::DBEngine::Workspaces(0).Close();

    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(dump(), original);
    EXPECT_FALSE(filesInFolder().contains(backup106));
}

struct ForcedFailure {
    const char* name;
    Level level;
    const char* sabotage;
    const char* error;
    const char* backup;
};

void PrintTo(const ForcedFailure& failure, std::ostream* os) { *os << failure.name; }

class UpgradeFailureTest : public UpgradeTest, public ::testing::WithParamInterface<ForcedFailure> {};

TEST_P(UpgradeFailureTest, LeavesTheDatabaseExactlyAsItWas) {
    const ForcedFailure& c = GetParam();
    createFixture(c.level);
    // A column the program never writes: the file is opened with it only
    // because the test admits it.
    static const QRegularExpression added(QStringLiteral("^ALTER TABLE (\\w+) ADD COLUMN (.*)$"));
    if (const auto m = added.match(QLatin1String(c.sabotage)); m.hasMatch())
        dao::testing::AdmitDefinition(m.captured(1), m.captured(2));
    exec(QLatin1String(c.sabotage));
    const QStringList before = dump();
    UpgradeLoginWindow login;
    modCommon::gblnEnglish = 0;

    login.ConnectToDatabase();
    EXPECT_THROW(CheckDatabaseUpgrades(login), ProgramEnded);
    dao::DBEngine::Workspaces(0).Close();

    EXPECT_EQ(dump(), before);
    EXPECT_EQ(dump(QLatin1String(c.backup)), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(login.txtProgress->isHidden());
    ASSERT_EQ(prompter.messages.size(), 1u);
    const auto& box = prompter.messages[0];
    EXPECT_EQ(box.title, "UNE ERREUR EST SURVENUE!");
    EXPECT_EQ(box.buttonSet, 0);
    EXPECT_EQ(box.picture, 4);
    EXPECT_TRUE(box.text.startsWith("Vous venez d'implanter la version 1.2.0 de TALLYRA."));
    EXPECT_TRUE(box.text.contains(QLatin1String(c.error))) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith("l'adresse suivante: help@tallyra.test"));
}

INSTANTIATE_TEST_SUITE_P(
    Upgrades, UpgradeFailureTest,
    ::testing::Values(
        // The second group fails after the first added its columns.
        ForcedFailure{"Structure", Level::Base, "DROP TABLE Categories_Modifications", "\r\n\r\n3078: ",
                      "TALLYRA_Before_106.mdb"},
        // The colours fail after every column of 1.10 was added.
        ForcedFailure{"Fill", Level::V1_06,
                      // A constraint, not a trigger: a file holding a trigger is not opened.
                      "ALTER TABLE Categories ADD COLUMN Held INTEGER CONSTRAINT \"categories held\""
                      " CHECK (COALESCE(CategoryColorCode, '') = '')",
                      "categories held", "TALLYRA_106.mdb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeTest, AnExistingBackupIsKeptAndTheNewCopyTakesTheNextNumber) {
    createFixture(Level::V1_10);
    const QStringList original = dump();
    createDatabase(path(checkedBackup120), "CREATE TABLE Older (X INTEGER)");
    createDatabase(path("TALLYRA_11_2.mdb"), "CREATE TABLE Older (X INTEGER)");
    DataWindow login("frmLogin");  // a window without a progress box
    runCheck(login);
    dao::DBEngine::Workspaces(0).Close();

    auto older = dao::DBEngine::CreateWorkspace().OpenDatabase(path(checkedBackup120));
    EXPECT_TRUE(older.TableExists("Older"));
    older.Close();
    EXPECT_EQ(dump("TALLYRA_11_3.mdb"), original);
    EXPECT_FALSE(filesInFolder().contains(backup110));
}

TEST_F(UpgradeTest, ValuesAlreadyInTheDatabaseAreNeverReset) {
    createFixture(Level::Base);
    // Columns that an earlier, interrupted run or a hand left behind.
    auto definition = [](const char* table, const char* name) {
        return schema::columnDefinition(*schema::findMainTable(table)->column(name));
    };
    exec(QStringLiteral("ALTER TABLE Employees ADD COLUMN %1;"
                        "ALTER TABLE Attendance ADD COLUMN %2;"
                        "ALTER TABLE Categories ADD COLUMN %3;"
                        "UPDATE Employees SET LoginID = 'KEPT' WHERE RecordID = 2;"
                        "UPDATE Attendance SET HourlyRate = '7.77';"
                        "UPDATE Categories SET CategoryColorCode = '255' WHERE RecordID = 1;")
             .arg(definition("Employees", "LoginID"), definition("Attendance", "HourlyRate"),
                  definition("Categories", "CategoryColorCode")));
    UpgradeLoginWindow login;
    runCheck(login);

    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(column("Employees", "LoginID").mid(0, 4), QStringList({"ADMIN", "KEPT", "RROE", "KEPT"}));
    EXPECT_EQ(column("Attendance", "HourlyRate"), QStringList(5, "7.77"));
    EXPECT_EQ(column("Attendance", "UnitCost"), QStringList({"1250", "0", "2000", "0", "0"}));
    EXPECT_EQ(column("Categories", "CategoryColorCode").mid(0, 2), QStringList({"255", "16761024"}));
}

// An earlier version kept login names as typed: upper case, as the login
// receives them, makes one of two employees' names of a year. The upgrade
// gives one of each pair a name of his own (and his next year's row the
// same); the login that ran it tells nobody, the log keeps the list and
// the administrator is shown it at his own login. A password that opens
// both rows of a pair opens neither, whichever spelling is typed; the new
// names each open one row.
TEST_F(UpgradeTest, LoginNamesThatUpperCaseMakesOneGetNamesOfTheirOwnToldToTheAdministrator) {
    createFixture(Level::V1_10);
    const QString tooLong(26, QChar(0x00DF));  // 52 letters in capitals
    exec(QStringLiteral(
             "UPDATE Employees SET Password = 'BOSS' WHERE RecordID = 1;"
             "INSERT INTO Employees (RecordID, FiscalYear, FirstName, FamilyName, LoginID, Password, PreviousID) VALUES"
             " (20, 1, 'Josée', 'Roy', 'josée', 'PW', 0), (21, 1, 'Josée', 'Tremblay', 'JOSÉE', 'PW', 0),"
             " (22, 2, 'Josée', 'Roy', 'josée', 'PW', 20), (23, 2, 'Josée', 'Tremblay', 'JOSÉE', 'PW', 21),"
             " (24, 1, 'Hans', 'Strauß', 'strauß', 'PW', 0), (25, 1, 'Eva', 'Strauss', 'STRAUSS', 'PW', 0),"
             " (26, 1, 'Finn', 'Roe', 'ﬁnn', 'PW', 0), (27, 1, 'Finn', 'Lee', 'FINN', 'PW', 0),"
             " (28, 1, 'Ayşe', 'Kıral', 'kıral', 'PW', 0), (29, 1, 'Ali', 'Kiral', 'kiral', 'PW', 0),"
             " (30, 1, 'Long', 'Name', '%1', 'PW', 0), (31, 1, 'Ad', 'Min', 'admin', 'PW', 0)")
             .arg(tooLong));
    const QString ambiguous = login::AmbiguousLoginNotice().text;
    const QString invalid = QStringLiteral("The username and password you specified are invalid!");
    // The message the login shows (empty when none) and the user it let in.
    const auto tryLogin = [&](const QString& name, const QString& password, qint16 year) {
        prompter.messages.clear();
        modCommon::glUserID = 0;
        frmLogin dialog;
        dialog.miFiscalYear = year;
        dialog.Load();
        dialog.txtUserName->setText(name);
        dialog.txtPassword->setText(password);
        dialog.cmdOK_Click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, modCommon::glUserID != 0);
        EXPECT_LE(prompter.messages.size(), 1u);
        return std::pair{prompter.messages.empty() ? QString() : prompter.messages.back().text,
                         int(modCommon::glUserID)};
    };
    // Roy's old name and the password both rows have: the upgrade runs,
    // and she is neither Tremblay nor told anything of it.
    EXPECT_EQ(tryLogin("josée", "pw", 1), std::pair(ambiguous, 0));
    ASSERT_TRUE(openOwn().TableExists("Messages"));

    const QString cut = QString(49, QLatin1Char('S')) + QStringLiteral("2");
    const QStringList lines{
        QStringLiteral("Josée Roy (2025): JOSÉE → JOSÉE2 (the name of Josée Tremblay)"),
        QStringLiteral("Josée Roy (2026): JOSÉE → JOSÉE2 (the name of Josée Tremblay)"),
        QStringLiteral("Hans Strauß (2025): STRAUSS → STRAUSS2 (the name of Eva Strauss)"),
        QStringLiteral("Finn Roe (2025): FINN → FINN2 (the name of Finn Lee)"),
        QStringLiteral("Ali Kiral (2025): KIRAL → KIRAL2 (the name of Ayşe Kıral)"),
        QStringLiteral("Long Name (2025): ") + QString(tooLong).toUpper() + QStringLiteral(" → ") + cut +
            QStringLiteral(" (too long)"),
        QStringLiteral("Ad Min (2025): ADMIN → ADMIN2 (the name of ADMIN)")};
    const QString log = QString::fromUtf8(fileBytes("Errors.log"));
    for (const QString& line : lines)
        EXPECT_TRUE(log.contains("0\tLOGIN NAMES CHANGED: " + line + "\tfrmLogin\tUpgradeTo1_20\t"))
            << line.toStdString() << "\n" << log.toStdString();
    const QStringList names = column("Employees", "LoginID");
    EXPECT_EQ(names.mid(names.size() - 12),
              (QStringList{"JOSÉE2", "JOSÉE", "JOSÉE2", "JOSÉE", "STRAUSS2", "STRAUSS", "FINN2", "FINN", "KIRAL",
                           "KIRAL2", cut, "ADMIN2"}));

    // With one password for all, each pair's old name opens neither row;
    // the names given open one each.
    const struct {
        QString typed;
        qint16 year;
        int record;  // 0: refused as invalid, -1: as a name two employees share
    } logins[] = {{"JOSÉE", 1, -1},  {"josée2", 1, 20}, {"JOSÉE2", 2, 22}, {"josée", 2, -1},  {"straße", 1, 0},
                  {"strauss", 1, -1}, {"strauß2", 1, 24}, {"ﬁnn", 1, -1},    {"kıral", 1, -1},  {"kiral2", 1, 29},
                  {"Kiral", 1, -1},   {tooLong, 1, 30},  {"admin", 1, 0},    {"admin2", 1, 31}};
    for (const auto& l : logins) {
        SCOPED_TRACE(l.typed.toStdString());
        const auto [message, user] = tryLogin(l.typed, "pw", l.year);
        EXPECT_EQ(user, std::max(l.record, 0));
        EXPECT_EQ(message, l.record > 0 ? QString() : l.record < 0 ? ambiguous : invalid);
    }

    // The administrator: not with a wrong password; then once, in full.
    EXPECT_EQ(tryLogin("admin", "wrong", 1), std::pair(invalid, 0));
    prompter.messages.clear();
    frmLogin administrator;
    administrator.miFiscalYear = 1;
    administrator.Load();
    administrator.txtUserName->setText("admin");
    administrator.txtPassword->setText("boss");
    administrator.cmdOK_Click();
    EXPECT_EQ(modCommon::glUserID, 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "LOGIN NAMES CHANGED:");
    EXPECT_EQ(prompter.messages[0].picture, 2);
    for (const QString& line : lines)
        EXPECT_TRUE(prompter.messages[0].text.contains("\r\n" + line))
            << line.toStdString() << "\n" << prompter.messages[0].text.toStdString();
    EXPECT_EQ(tryLogin("admin", "boss", 1), std::pair(QString(), 1)) << "shown once";
}

/*
 * Builds an older main database in the test's folder, runs the upgrade check on it through a login
 * window, and reads files back as text to compare. SetUp stores in the settings the same key that
 * createFixture puts on the file and openOwn passes, and points the program's globals at the
 * folder. After createFixture, runCheck connects and checks; exec, dump and column each open a
 * connection of their own and close it before returning.
 */
#include "UpgradeFixture.h"

#include "core/EndProgram.h"
#include "core/modCommon.h"
#include "startup/UpgradeCheck.h"

#include <QDir>

UpgradeLoginWindow::UpgradeLoginWindow() : DataWindow(QStringLiteral("frmLogin")), txtProgress(new QTextEdit(this)) {
    txtProgress->setObjectName(QStringLiteral("txtProgress"));
    // A child hidden explicitly stays hidden when its window is shown, so the box appears only if
    // something shows it.
    txtProgress->setVisible(false);
}

void UpgradeTest::SetUp() {
    TallyraTest::SetUp();
    // The timeout belongs to the whole engine, not to one connection, so TearDown puts it back
    // before the next test.
    savedBusyTimeout_ = dao::DBEngine::busyTimeout();
    writeSettings({{"Database/MainPassword", kKey}, {"Support/Address", "help@tallyra.test"}});
    modCommon::gsDatabasePath = dir.path();
    modCommon::gblnEnglish = -1;
    // These are the RecordIDs of the displayed and the next year in createFixture, not their order
    // in time: 3 is the ended year.
    modCommon::giFiscalYear = 1;
    modCommon::giNextFiscalYear = 2;
}

void UpgradeTest::TearDown() {
    dao::DBEngine::setBusyTimeout(savedBusyTimeout_);
    TallyraTest::TearDown();
}

// The workspace is a temporary, so callers work with the returned database alone and close it
// themselves.
dao::Database UpgradeTest::openOwn(const QString& file) {
    return dao::DBEngine::CreateWorkspace().OpenDatabase(path(file), false, false,
                                                         QStringLiteral(";PWD=") + QLatin1String(kKey));
}

void UpgradeTest::exec(const QString& sql) {
    auto db = openOwn();
    db.Execute(sql);
    db.Close();
}

// PreviousID links an employee to last year's row: 8 leads to 7 and 7 to 6, across years 2, 1 and
// 3. The odd rows matter too: attendance 5 names employee 99, who does not exist, username 10 is
// only blanks, and category 7 has commas in both names and no system name.
void UpgradeTest::createFixture(schema::Level level) {
    schema::createMainDatabase(path("Tallyra.mdb"), QLatin1String(kKey), level);
    // Years: 3 ended, 1 displayed, 2 next. Only columns every level has.
    exec(
        "INSERT INTO FiscalYears (RecordID, FiscalYearName, CommencingDate, EndingDate) VALUES"
        " (3, '2024', 45292, 45657), (1, '2025', 45658, 46022), (2, '2026', 46023, 46387);"
        "INSERT INTO Employees (RecordID, FiscalYear, FamilyName, Username, HourlyRate, PreviousID) VALUES"
        " (1, 0, 'Administrator', 'ADMIN', 0, 0),"
        " (2, 1, 'Doe', 'JDOE', 12.5, 0),"
        " (3, 1, 'Roe', 'RROE', 0, 0),"
        " (4, 2, 'Doe', '', 20, 2),"       // copy of 2 without a name of its own
        " (5, 3, 'Old', 'OLD', 30, 0),"
        " (6, 3, 'Nameless', '', 0, 0),"    // one employee over three years,
        " (7, 1, 'Nameless', '', 0, 6),"    // never named
        " (8, 2, 'Nameless', '', 0, 7),"
        " (9, 2, 'Stranger', '', 0, 0),"
        " (10, 1, 'Blank', '   ', 0, 0);"
        "INSERT INTO Employees_Modifications (RecordID, FiscalYear, Username) VALUES (2, 1, 'JDOE');"
        "INSERT INTO Attendance (RecordID, FiscalYear, EmployeeID, CategoryID, TotalDuration) VALUES"
        " (1, 1, 2, 1, 7.5), (2, 1, 3, 1, 8), (3, 2, 4, 5, -4), (4, 3, 5, 1, 8), (5, 1, 99, 1, 8);"
        "INSERT INTO Categories (RecordID, FiscalYear, CategoryEnglishName, CategoryFrenchName, SystemName,"
        " TimeBankRelated) VALUES"
        " (1, 1, 'Vacation', 'Vacances', 'Vacation', 0),"
        " (2, 1, 'Sick', 'Maladie', 'Sick', 0),"
        " (3, 1, 'Personal time', 'Congé personnel', 'Personal time', 0),"
        " (4, 1, 'Doctor', 'Médecin', 'Doctor appointments', 0),"
        " (5, 1, 'Time claimed', 'Temps réclamé', 'Time claimed', 1),"
        " (6, 2, 'Time banked', 'Temps accumulé', 'Time banked', 1),"
        " (7, 3, 'Jury duty, civic', 'Devoir, civique, juré', '', 0);"
        "INSERT INTO Categories_Modifications (RecordID, FiscalYear, CategoryEnglishName) VALUES"
        " (7, 3, 'Jury duty, civic');");
}

void UpgradeTest::runCheck(DataWindow& login) {
    login.ConnectToDatabase();
    try {
        CheckDatabaseUpgrades(login);
    } catch (const ProgramEnded&) {
        // The messages shown before the end become test failures, so the log tells why; the
        // rethrow then stops the test.
        for (const auto& m : prompter.messages) ADD_FAILURE() << "the program ended after: " << m.text.toStdString();
        throw;
    }
}

QStringList UpgradeTest::dump(const QString& file) {
    auto db = openOwn(file);
    QStringList out;
    QStringList tables;
    // Sorting by type and name keeps the order of creation out of the comparison; SQLite's own
    // entries are left out.
    auto schemaRows = db.OpenRecordset(
        "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name");
    for (; !schemaRows.isEOF(); schemaRows.MoveNext()) {
        out << schemaRows.Fields("type").toString() + " " + schemaRows.Fields("name").toString() + ": " +
                   schemaRows.Fields("sql").toString();
        if (schemaRows.Fields("type").toString() == "table") tables << schemaRows.Fields("name").toString();
    }
    for (const QString& t : tables) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        for (; !rs.isEOF(); rs.MoveNext()) {
            QStringList values;
            for (const QString& f : rs.FieldNames()) {
                const QVariant v = rs.Fields(f).Value();
                // The type goes in front so that a number 1 and a text '1' differ, and a text
                // 'null' is not taken for a missing value.
                values << (v.isNull() ? QStringLiteral("null") : QString::fromLatin1(v.typeName()) + ":" + v.toString());
            }
            out << t + ": " + values.join(QLatin1String(" | "));
        }
    }
    db.Close();
    return out;
}

QStringList UpgradeTest::column(const QString& table, const QString& name) {
    auto db = openOwn();
    QStringList out;
    // Names cannot be bound as parameters, so they go quoted into the statement. The table needs a
    // RecordID.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY RecordID").arg(name, table));
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QVariant v = rs.Fields(name).Value();
        out << (v.isNull() ? QStringLiteral("null") : v.toString());
    }
    db.Close();
    return out;
}

// Without QDir::Hidden, hidden files are not listed; neither are subfolders.
QStringList UpgradeTest::filesInFolder() const {
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

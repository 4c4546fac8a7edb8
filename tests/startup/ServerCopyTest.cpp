// The administrator's copy of a database file to the server, table by
// table as a stream: every value arrives as the file holds it (awkward text,
// dates, hours, flags, a table of many chunks), the new rows are analysed,
// every refused value is reported with nothing copied, and a failure of the
// server midway leaves nothing copied.
#include "StartupDatabases.h"

#include "db/SchemaAdmission.h"
#include "db/ServerDatabase.h"

using namespace modCommon;

namespace {

constexpr int kCopiedAttendanceRows = 3000;  // several chunks of the stream

const QStringList& awkwardTexts() {
    static const QStringList texts{"tab\there",        "line\nnext\r\nend", "back\\slash \\N \\t",
                                   "quotes ' \" `",    "Zoé Ñandú straße 日本 🙂", "a\n\\.\nb",
                                   "",                 "\\"};
    return texts;
}

class ServerCopyTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure() && engine() == Engine::File) GTEST_SKIP() << "the server mode only";
    }

    // A database file at the current level: two years, employees and
    // attendance rows with awkward text, dates, hours and flags, holidays
    // (a table without a key of its own).
    QString filledFile() {
        QDir().mkpath(path("Old"));
        const QString file = path("Old/Tallyra.mdb");
        schema::createMainDatabase(file, settings().mainPassword);
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = ws.OpenDatabase(file, false, false, ";PWD=" + settings().mainPassword);
        dao::Transaction tx(db);
        db.Execute("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, EnteredBy, ReloadEmployeesList) "
                   "VALUES ('2026', 46023, 46387, 'Zoé', 1), ('2027', 46388, 46752, 'l''admin', 0)");
        const QStringList& texts = awkwardTexts();
        for (int i = 0; i < texts.size(); ++i)
            db.Execute("INSERT INTO Employees (FiscalYear, FamilyName, FirstName, Comment, DateOfHire, HourlyRate, "
                       "HoursWorkedMonday, IsAuthorizedToApprove, LoggedIn) VALUES (2, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {texts[i], texts[(i + 1) % texts.size()], texts[i] + texts[i], 46000 + i, 21.35 + i, 7.3,
                        i % 2, 46000.123456789 + i});
        for (int i = 1; i <= kCopiedAttendanceRows; ++i)
            db.Execute("INSERT INTO Attendance (FiscalYear, EmployeeID, CategoryID, RecordDate, Duration, StartTime, "
                       "TotalDuration, WholeDay, Comment, ApprovedDateTime, ApprovedBy, UnitCost) "
                       "VALUES (2, ?, 3, ?, ?, 8.25, ?, ?, ?, ?, ?, ?)",
                       {1 + i % texts.size(), 46388 + i % 365, i % 8 + 0.1, (i % 8 + 0.1) * 1.5, i % 2,
                        QStringLiteral("%1 %2").arg(i).arg(texts[i % texts.size()]), 46400.75 + i, texts[i % 3],
                        -i});
        db.Execute("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy) VALUES (46389, 'Jour de l''An', 'a\tb'), "
                   "(46480, 'Vendredi saint', '')");
        tx.Commit();
        ws.Close();
        return file;
    }

    // Runs a statement on the file (the test's own text, no parameters).
    void onFile(const QString& file, const QString& sql) {
        auto ws = dao::DBEngine::CreateWorkspace();
        ws.OpenDatabase(file, false, false, ";PWD=" + settings().mainPassword).Execute(sql);
        ws.Close();
    }

    QStringList copy(const QString& file) {
        auto fileWs = dao::DBEngine::CreateWorkspace();
        auto ownerWs = dao::DBEngine::CreateWorkspace();
        QStringList refused;
        try {
            refused = serverdb::copyFromFile(fileWs.OpenDatabase(file, false, true, ";PWD=" + settings().mainPassword),
                                             openMainAsOwner(ownerWs));
        } catch (...) {
            fileWs.Close();
            ownerWs.Close();
            throw;
        }
        fileWs.Close();
        ownerWs.Close();
        return refused;
    }

    // Every row of a table, each value as text (Null apart), by key or,
    // without one, by every column.
    static QStringList rowsOf(dao::Database db, const schema::Table& table) {
        QStringList columns;
        for (const schema::Column& c : table.columns) columns << c.name;
        QStringList rows;
        db.ReadForward(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(columns.join(", "), table.name), {},
                       [&](const QStringList&, const std::vector<QVariant>& values) {
                           QStringList fields;
                           for (const QVariant& v : values) fields << (v.isValid() ? "=" + v.toString() : "Null");
                           rows << fields.join(" | ");
                           return true;
                       });
        return rows;
    }

    // Rows of the tables a copy fills, on the server.
    QString serverCounts() {
        QStringList counts;
        for (const char* table : {"SAC", "FiscalYears", "Employees", "Attendance", "Holidays"})
            counts << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(
                onMain(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt());
        return counts.join(", ");
    }
};

TEST_P(ServerCopyTest, EveryRowArrivesAsTheFileHoldsItAndTheNewRowsAreAnalysed) {
    const QString file = filledFile();
    ASSERT_EQ(copy(file), QStringList());

    auto ws = dao::DBEngine::CreateWorkspace();
    auto onFile = ws.OpenDatabase(file, false, true, ";PWD=" + settings().mainPassword);
    auto onServer = openMain(ws);
    int tables = 0;
    for (const schema::Table& t : schema::mainTables()) {
        const QStringList fileRows = rowsOf(onFile, t);
        EXPECT_EQ(rowsOf(onServer, t), fileRows) << t.name.toStdString();
        tables += fileRows.isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(tables, 5) << "SAC, FiscalYears, Employees, Attendance, Holidays";
    EXPECT_EQ(onServer.Scalar("SELECT Comment FROM Attendance WHERE RecordID = 2").toString(), "2 back\\slash \\N \\t");
    EXPECT_EQ(onServer.Scalar("SELECT Comment FROM Attendance WHERE RecordID = 5").toString(), "5 a\n\\.\nb");
    ws.Close();

    EXPECT_EQ(onMain("SELECT reltuples FROM pg_class WHERE relname = 'attendance'").toInt(), kCopiedAttendanceRows)
        << "the planner knows the new rows";
    EXPECT_EQ(onMain("INSERT INTO Attendance (FiscalYear) VALUES (2)").toInt(), kCopiedAttendanceRows + 1)
        << "new ids follow the copied ones";
}

TEST_P(ServerCopyTest, EveryRefusedValueIsReportedInOrderAndNothingIsCopied) {
    const QString file = filledFile();
    // The file's own rule-breakers: text beyond its column, a word for a
    // date, numbers beyond their type, and a Null in a table an older file
    // declared without NOT NULL; past the first chunk of the large table.
    onFile(file, "UPDATE FiscalYears SET EnteredBy = replace(hex(zeroblob(150)), '0', 'x') WHERE RecordID = 2");
    onFile(file, "UPDATE Employees SET DateOfHire = 'next' WHERE RecordID = 1");
    onFile(file, "UPDATE Attendance SET EmployeeID = 3000000000, Duration = 'abc' WHERE RecordID = 2500");
    // The program never writes that table: the file is opened with it only
    // because the test admits its columns.
    const QStringList columns{"HolidayDate INTEGER", "HolidayName TEXT(50)", "EnteredBy TEXT",
                              "EnteredDate INTEGER", "CancelledBy TEXT",    "CancelledDate INTEGER"};
    for (const QString& column : columns) dao::testing::AdmitDefinition(QStringLiteral("Holidays"), column);
    onFile(file, "DROP TABLE Holidays");
    onFile(file, QStringLiteral("CREATE TABLE Holidays (%1)").arg(columns.join(QStringLiteral(", "))));
    onFile(file, "INSERT INTO Holidays (HolidayDate, EnteredBy, EnteredDate, CancelledBy, CancelledDate) "
                 "VALUES (46389, '', 0, '', 0)");
    const QString before = serverCounts();

    EXPECT_EQ(copy(file), QStringList({"FiscalYears, EnteredBy, row 2: " + QString(300, 'x') +
                                           " (longer than 255 characters)",
                                       "Employees, DateOfHire, row 1: next (not a whole number)",
                                       "Attendance, EmployeeID, row 2500: 3000000000 (out of range)",
                                       "Attendance, Duration, row 2500: abc (not a number)",
                                       "Holidays, HolidayName, row 1:  (no value)"}));
    EXPECT_EQ(serverCounts(), before);
    EXPECT_EQ(before, "SAC 1, FiscalYears 0, Employees 0, Attendance 0, Holidays 0");
}

TEST_P(ServerCopyTest, AServerFailureMidwayLeavesNothingCopiedAndARefusedValueIsStillReportedFirst) {
    const QString file = filledFile();
    // A rule of the server's own that one row deep in the large table breaks.
    structureOnMain("ALTER TABLE Attendance ADD CONSTRAINT no_boom CHECK (Comment <> 'boom')");
    onFile(file, "UPDATE Attendance SET Comment = 'boom' WHERE RecordID = 2500");
    const QString before = serverCounts();

    EXPECT_THROW(copy(file), dao::DaoError);
    EXPECT_EQ(serverCounts(), before) << "the tables streamed before it are gone too";

    // With a value refused in a later table, the report is the answer, as
    // when every value was checked before anything was sent.
    onFile(file, "UPDATE Holidays SET HolidayDate = 2.5 WHERE HolidayName = 'Vendredi saint'");
    EXPECT_EQ(copy(file), QStringList{"Holidays, HolidayDate, row 2: 2.5 (not a whole number)"});
    EXPECT_EQ(serverCounts(), before);

    // Once the file is mended, the copy goes through.
    onFile(file, "UPDATE Attendance SET Comment = 'mended' WHERE RecordID = 2500");
    onFile(file, "UPDATE Holidays SET HolidayDate = 46480 WHERE HolidayName = 'Vendredi saint'");
    EXPECT_EQ(copy(file), QStringList());
    EXPECT_EQ(serverCounts(), "SAC 1, FiscalYears 2, Employees 8, Attendance 3000, Holidays 2");
}

TALLYRA_ON_BOTH_ENGINES(ServerCopyTest);

}  // namespace

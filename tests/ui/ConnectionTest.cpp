// The connection routine every window carries, and the reconnect-and-retry
// rule with which readers recover when another window disconnected.
#include "support/TallyraTest.h"

#include "ui/DataWindow.h"
#include "core/EndProgram.h"
#include "core/InstallationSettings.h"
#include "core/modCommon.h"

#include <QDir>
#include <QFile>

using namespace modCommon;

namespace {

// Points the program at the test's own folder, with English messages. No main database is there
// until a test calls createMainDatabase, which lets a test leave it missing.
class ConnectionTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        gsDatabasePath = dir.path();
        gblnEnglish = -1;
    }
    // The rows get RecordID 1 to 5 in the order A to E; the tests below count on that numbering.
    void createMainDatabase(const QString& key = {}) {
        createDatabase(path("Tallyra.mdb"),
                       "CREATE TABLE People (RecordID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT);"
                       "INSERT INTO People (Name) VALUES ('A'), ('B'), ('C'), ('D'), ('E');",
                       key);
    }
    // Connections and disconnections each write one line ended by CR LF, so this counts both kinds
    // together.
    int connectionLines() const { return int(fileBytes("Connections.log").count("\r\n")); }
};

// Nothing creates Tallyra.mdb here, so the connection fails with 3024. The message must be shown
// before the program ends, and no connection may be logged since none was made.
TEST_F(ConnectionTest, AMissingDatabaseShowsTheFatalMessageAndEndsTheProgram) {
    DataWindow window("frmApproval");
    EXPECT_THROW(window.ConnectToDatabase(), ProgramEnded);
    // An assertion that stops the test, because the next line reads the first message.
    ASSERT_EQ(prompter.messages.size(), 1u);
    const auto& box = prompter.messages[0];
    EXPECT_EQ(box.title, "FATAL ERROR:");
    EXPECT_TRUE(box.text.startsWith("A connection to the database could not be established due to the following error:\r\n\r\n3024: "));
    EXPECT_TRUE(box.text.endsWith("\r\n\r\nThe system will now be shut down!"));
    EXPECT_EQ(box.buttonSet, 0);
    EXPECT_EQ(box.picture, 4);
    EXPECT_EQ(connectionLines(), 0);
}

// The file is keyed with one password and the settings name another, which gives 3031. The
// language is set to 0 after SetUp chose English, so title and closing sentence must both be
// French while the error number stays the same.
TEST_F(ConnectionTest, AWrongKeyIsFatalInFrench) {
    createMainDatabase("right");
    writeSettings({{"Database/MainPassword", "wrong"}});
    gblnEnglish = 0;
    DataWindow window("frmEmployees");
    EXPECT_THROW(window.ConnectToDatabase(), ProgramEnded);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "UNE ERREUR EST SURVENUE:");
    EXPECT_TRUE(prompter.messages[0].text.contains("\r\n\r\n3031: "));
    EXPECT_TRUE(prompter.messages[0].text.endsWith("Le système sera maintenant interrompu!"));
}

TEST_F(ConnectionTest, ConnectingWithTheKeyAttachesTheDataControlAndLogs) {
    createMainDatabase("s3cret");
    writeSettings({{"Database/MainPassword", "s3cret"}});
    DataWindow window("frmHolidays");
    window.ConnectToDatabase();
    window.datAbsence.setRecordSource("SELECT count(*) AS N FROM People");
    window.datAbsence.Refresh();
    EXPECT_EQ(window.datAbsence.recordset().Fields("N").toInt(), 5);
    window.DisconnectFromDatabase();
    // Whole lines are compared, so the column order, the True for connecting and the False for
    // disconnecting, and the line ends are all fixed by this test. The time matches only because
    // the test clock stands still.
    EXPECT_EQ(fileBytes("Connections.log"), QByteArray("frmHolidays\tTrue\t12/16/26 9:30:00 AM\t\tFalse\tFalse\r\n"
                                                       "frmHolidays\tFalse\t12/16/26 9:30:00 AM\t\tFalse\tFalse\r\n"));
    EXPECT_FALSE(fileBytes("Connections.log").contains("s3cret"));
}

TEST_F(ConnectionTest, AConnectionLineThatCannotBeWrittenIsFatalButADisconnectionInServerModeGoesOn) {
    createMainDatabase();
    // A folder with the log's name makes the log impossible to open as a file, which gives error
    // 75.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Connections.log")));
    DataWindow window("frmHolidays");
    EXPECT_THROW(window.ConnectToDatabase(), ProgramEnded);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("\r\n\r\n75: ")) << prompter.messages[0].text.toStdString();

    // The same failure is met in two modes: on the file engine the error goes to the caller, and
    // with the server flag set the second call must swallow it.
    EXPECT_THROW(window.DisconnectFromDatabase(), dao::DaoError) << "the caller handles it";
    gblnSQLServer = -1;
    EXPECT_NO_THROW(window.DisconnectFromDatabase());
}

// tallyra.ini as an administrator writes it by hand: a comma in a value is
// no list separator for a password.
TEST_F(ConnectionTest, APasswordWithACommaStillKeysTheDatabase) {
    QFile ini(path("tallyra.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Database]\nMainPassword=s3cret,too\n");
    ini.close();
    // The file was written directly, so the settings have to be read again before the password is
    // known.
    reloadSettings();
    EXPECT_EQ(settings().mainPassword, QStringLiteral("s3cret,too"));
    createMainDatabase("s3cret,too");
    DataWindow window("frmHolidays");
    window.ConnectToDatabase();
    // The database is keyed with the full text, so a password cut at the comma would have failed
    // to open it and left a message.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ConnectionTest, AQueryRecoversFromAnotherWindowsDisconnectionInOneRetry) {
    createMainDatabase();
    DataWindow reader("frmMain");
    DataWindow dialog("frmApproval");
    reader.ConnectToDatabase();
    ResumeNext err;
    OpenQueryWithRetry(reader, err, "SELECT Name FROM People ORDER BY RecordID");
    dialog.ConnectToDatabase();
    dialog.DisconnectFromDatabase();
    // Counted after the dialog's two lines, so that whatever is added later comes from the
    // reader's recovery.
    const int before = connectionLines();

    // The dialog's disconnection closed the workspace the reader uses as well. This query has to
    // reconnect and run again with its parameter kept: RecordID above 3 leaves D and E, and D
    // comes first.
    OpenQueryWithRetry(reader, err, "SELECT Name FROM People WHERE RecordID > ? ORDER BY RecordID", {3});
    EXPECT_EQ(err.Number(), 0);
    EXPECT_EQ(reader.datAbsence.recordset().Fields("Name").toString(), "D");
    EXPECT_EQ(connectionLines(), before + 1) << "one reconnection";
}

// With five rows, RecordID above 99 finds nothing and err holds 3021. That number must not be
// taken for a lost connection, so the log keeps its length.
TEST_F(ConnectionTest, AnEmptyResultIsNoReasonToReconnect) {
    createMainDatabase();
    DataWindow reader("frmMain");
    reader.ConnectToDatabase();
    const int before = connectionLines();
    ResumeNext err;
    OpenQueryWithRetry(reader, err, "SELECT Name FROM People WHERE RecordID > 99");
    EXPECT_EQ(err.Number(), 3021);
    EXPECT_EQ(connectionLines(), before);
}

TEST_F(ConnectionTest, AFailedQueryKeepsItsOwnErrorAfterAnEarlierResult) {
    createMainDatabase();
    DataWindow reader("frmMain");
    reader.ConnectToDatabase();
    ResumeNext err;
    OpenQueryWithRetry(reader, err, "SELECT Name FROM People WHERE RecordID > 99");
    // err still holds 3021 from the empty result. The missing table must replace it with its own
    // 3078, or the caller would read a failed query as an empty one.
    OpenQueryWithRetry(reader, err, "SELECT Name FROM Nobody");
    EXPECT_EQ(err.Number(), 3078);
}

TEST_F(ConnectionTest, TheRowLoopNeitherSkipsNorRepeatsARowAfterAReconnection) {
    createMainDatabase();
    DataWindow reports("frmReports");
    DataWindow other("frmHolidays");
    reports.ConnectToDatabase();
    ResumeNext err;
    OpenQueryWithRetry(reports, err, "SELECT Name FROM People ORDER BY RecordID");
    QStringList seen;
    ForEachRowWithRetry(reports, err, [&](dao::Recordset& row) {
        seen << row.Fields("Name").toString();
        // True just once, after B, so the workspace closes a single time. The loop must reconnect
        // and go on at C: starting over would list A and B again, and stepping once too often
        // would lose C. `other` was never connected, yet its disconnection reaches the shared
        // workspace.
        if (seen.size() == 2) other.DisconnectFromDatabase();  // the workspace closes under the loop
    });
    EXPECT_EQ(seen, (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(err.Number(), 0);
    EXPECT_EQ(connectionLines(), 3) << "connect, the other window's disconnect, reconnect";
}

TEST_F(ConnectionTest, AWindowThatNeverConnectedStillClosesTheSharedWorkspace) {
    createMainDatabase();
    DataWindow reader("frmLists");
    reader.ConnectToDatabase();
    DataWindow never("frmGroups");
    never.DisconnectFromDatabase();
    ResumeNext err;
    // Refreshing directly, without the retry routine, lets the closed workspace show itself as
    // 3420; Step keeps the error in err instead of letting it end the test.
    err.Step([&] { reader.datAbsence.Refresh(); });
    EXPECT_EQ(err.Number(), 3420);
    // The disconnection is logged under the name of the window that asked for it, though that
    // window had logged no connection.
    EXPECT_TRUE(fileBytes("Connections.log").endsWith("frmGroups\tFalse\t12/16/26 9:30:00 AM\t\tFalse\tFalse\r\n"));
}

} // namespace

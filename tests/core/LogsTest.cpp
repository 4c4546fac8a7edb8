// The three logs: the exact bytes of a line of each.
#include "support/TallyraTest.h"

#include "core/Logs.h"
#include "db/DaoError.h"
#include "core/modCommon.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace modCommon;

namespace {

class LogsTest : public TallyraTest {};

TEST_F(LogsTest, ErrorLineHasSixFieldsWithTheMomentAsADayNumber) {
    LogError(3022, "Duplicate\tvalue", "frmCategories", "cmdAdd_Click", QString(8000, 'S'), CurrentMoment());
    LogError(-5, "No statement", "frmMain", "LoadEmployeeInfo_ACCESS", QString(), 46372.40f);
    const QByteArray expected = "3022\tDuplicate value\tfrmCategories\tcmdAdd_Click\t46372.39\t" +
                                QByteArray(7000, 'S') + "\r\n" +
                                "-5\tNo statement\tfrmMain\tLoadEmployeeInfo_ACCESS\t46372.4\t\r\n";
    EXPECT_EQ(fileBytes("Errors.log"), expected);
}

TEST_F(LogsTest, ConnectionLineNamesWindowMomentUserAndModes) {
    gsUserName = "JDOE";
    LogConnection("frmApproval", true);
    gblnSQLServer = -1;
    LogConnection("frmApproval", false);
    EXPECT_EQ(fileBytes("Connections.log"),
              QByteArray("frmApproval\tTrue\t12/16/26 9:30:00 AM\tJDOE\tFalse\tFalse\r\n"
                         "frmApproval\tFalse\t12/16/26 9:30:00 AM\tJDOE\tTrue\tFalse\r\n"));
}

TEST_F(LogsTest, MailErrorLineIsUtf8WithTheErrorText) {
    LogEMailError("frmApproval", -1, QStringLiteral("3: Adresse refusée\r\n"));
    EXPECT_EQ(fileBytes("EMailErrors.log"), QByteArray("frmApproval\tTrue\t3: Adresse refus\xc3\xa9" "e  \r\n"));
}

TEST_F(LogsTest, AnErrorTheServerCannotTakeIsKeptInTheProgramFolder) {
    // No server where the settings point: the line goes to Errors.log; when
    // that cannot be written either, the failure goes to the caller.
    writeSettings({{"Server/Port", "1"}, {"Server/SslMode", "disable"}});
    gblnSQLServer = -1;
    gsSQLServerAddress = "127.0.0.1";
    LogError(1, "Out of reach", "frmMain", "p", "", 0);
    const QStringList lines = QString::fromUtf8(fileBytes("Errors.log")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("1\tOut of reach\tfrmMain\tp\t")) << lines[0].toStdString();
    ASSERT_TRUE(QFile::remove(path("Errors.log")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("Errors.log")));
    EXPECT_THROW(LogError(2, "x", "frmMain", "p", "", 0), dao::DaoError);
}

} // namespace

namespace {

// The program's folder read-only, the file held elsewhere, the disk full:
// the failure goes back to the caller instead of passing for a written line.
TEST_F(LogsTest, ALineThatCannotBeWrittenRaisesToTheCaller) {
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("Errors.log")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Connections.log")));
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"disk full", [] { LogError(3022, "Duplicate", "frmCategories", "cmdAdd_Click", "", 0); }},
        {"cannot open", [] { LogConnection("frmApproval", true); }},
    };
    for (const auto& c : cases) {
        try {
            c.write();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), 75) << c.what;
        }
    }
}

} // namespace

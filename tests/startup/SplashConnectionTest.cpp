// The start-up window asks whether to locate the database instead of
// ending the program when it cannot connect.
#include "support/TallyraTest.h"

#include "core/EndProgram.h"
#include "core/modCommon.h"
#include "startup/frmSplashScreen.h"

using namespace modCommon;

namespace {

// Checks what the start-up window does when ConnectToDatabase fails, both for a database file and
// for a server. The failure raises a question: Yes sets mblnLocateDatabase and returns to the
// caller, while No or closing the message ends the program through ProgramEnded.
class SplashConnectionTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        // Names a folder that is not created here, so opening the database file fails.
        gsDatabasePath = path("nowhere");
    }
};

TEST_F(SplashConnectionTest, YesLeadsToTheLocatingWithoutAConnectionLine) {
    gblnEnglish = -1;
    prompter.answerButton(1);
    frmSplashScreen splash;
    splash.ConnectToDatabase();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].buttonSet, 4);
    EXPECT_EQ(prompter.messages[0].picture, 4);
    EXPECT_TRUE(prompter.messages[0].text.endsWith("Do you wish to specify a new/different location for your database?"));
    EXPECT_TRUE(splash.mblnLocateDatabase);
    EXPECT_TRUE(splash.mblnSkipActivate);
    // A failed attempt must leave no line in the connection log.
    EXPECT_TRUE(fileBytes("Connections.log").isEmpty());
}

TEST_F(SplashConnectionTest, NoOrACloseEndsTheProgram) {
    gblnEnglish = 0;
    // 2 is No and 0 is the message closed without a choice; both must end the same way.
    for (int answer : {2, 0}) {
        prompter.answerButton(answer);
        frmSplashScreen splash;
        EXPECT_THROW(splash.ConnectToDatabase(), ProgramEnded) << answer;
        EXPECT_EQ(prompter.messages.back().buttonSet, 9);
        EXPECT_FALSE(splash.mblnLocateDatabase);
    }
}

TEST_F(SplashConnectionTest, ASqlServerDatabaseCannotBeReachedSoTheUserMayLocateAnother) {
    gblnEnglish = -1;
    gblnSQLServer = -1;
    writeSettings({{"Server/Port", "1"}, {"Server/SslMode", "disable"}});  // nothing listens there
    gsSQLServerAddress = "127.0.0.1";
    gsDatabaseName = "Payroll";
    prompter.answerButton(1);
    frmSplashScreen splash;
    splash.ConnectToDatabase();
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The error number and its text follow the introduction after an empty line.
    EXPECT_TRUE(prompter.messages[0].text.contains("\r\n\r\n-2147467259: Unable to connect to the database server"));
    EXPECT_TRUE(splash.mblnLocateDatabase);
}

} // namespace

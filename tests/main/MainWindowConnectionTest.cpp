// The main window keeps the shared workspace open while a dialog runs over
// it: its own disconnection does nothing while its timer is suspended.
#include "support/TallyraTest.h"

#include "core/Logs.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"
#include "main/frmMain.h"

using namespace modCommon;

namespace {

class MainWindowConnectionTest : public TallyraTest {};

TEST_F(MainWindowConnectionTest, ASuspendedMainWindowNeitherClosesNorLogs) {
    gsDatabasePath = dir.path();
    createDatabase(path("Tallyra.mdb"), "CREATE TABLE T (A INTEGER)");
    frmMain main;
    main.ConnectToDatabase();
    // The flag is what DisconnectFromDatabase asks first: while it is set the call returns without
    // closing, so a dialog can go on using the connection.
    main.mblnSuspendTimer = true;
    main.DisconnectFromDatabase();
    EXPECT_TRUE(main.datAbsence.database().isOpen());
    // One line, written by the connection; the ignored disconnection must not add a second.
    EXPECT_EQ(fileBytes("Connections.log").count("\r\n"), 1);

    LogConnection("frmChangePassword", true);
    EXPECT_TRUE(fileBytes("Connections.log").endsWith("\tTrue\r\n")) << "the log shows the suspension";

    // The same call closes once the flag is down, which shows that it was the flag that held it
    // back.
    main.mblnSuspendTimer = false;
    main.DisconnectFromDatabase();
    EXPECT_FALSE(main.datAbsence.database().isOpen());
}

TEST_F(MainWindowConnectionTest, AboutOpensModallyAndClosingSignsTheMailSessionOff) {
    gsDatabasePath = dir.path();
    schema::createMainDatabase(path("Tallyra.mdb"), {});
    frmMain main;
    main.menuItem("mnuHelpAbout")->trigger();
    ASSERT_EQ(prompter.modalForms.size(), 1u);
    EXPECT_EQ(prompter.modalForms[0], "frmAbout");
    // Any value but 0 stands for an open mail session, so no mail program is needed to see close()
    // reset it.
    glMAPISession = 1;
    main.close();
    EXPECT_EQ(glMAPISession, 0);
}

} // namespace

// What the report, schedule, File, Special and Help items do for each
// profile: refusals, report commands and presets, the database switch and
// the help addresses.
#include "main/MainWindowFixture.h"

#include "core/ConfigurationFile.h"
#include "core/EndProgram.h"
#include "core/InstallationSettings.h"
#include "db/DatabaseSchema.h"
#include "main/HelpPages.h"
#include "main/ReportMenus.h"
#include "ui/DataWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace modCommon;

namespace {

// The tests start from an ordinary user, JDOE, without rights, and switch on the global right
// flags they need. Window actions end in the hooks set by the base fixture, which add a word to
// `ran` instead of opening dialogs.
class MainMenusTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        logIn(addEmployee(addYear("2026", 46023, 46387), "JDOE", {}, 1, 2, 3), "JDOE");
        gsAdministratorName = "Ada Admin";
        // These values overwrite what the login loaded, so that the expected presets are fixed
        // numbers: employee 10, organisation 1, department 2, group 3.
        glUserID = 10;
        giUserOrganization = 1;
        glUserDepartment = 2;
        glUserGroup = 3;
        // The calendar shows another unit: presets never follow it.
        giOrganization = 7;
        glDepartment = 8;
        glGroup = 9;
    }
    // The database switch as an administrator with every right, his
    // configuration holding the one row `insert` writes.
    frmMain& switchingAdministrator(const QString& insert, const QVariantList& params = {}) {
        // The columns come from the same table the program reads its rights from, so a right added
        // there is granted here too.
        QStringList every;
        for (const auto& r : Rights()) every << QLatin1String(r.column);
        logIn(addEmployee(0, "ADMIN", every, 0), "ADMIN");
        frmMain& m = window();
        schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
        // The row is written through a workspace of its own, closed before the window is handed
        // back, so that no connection of the test stays open on the configuration file during the
        // switch.
        auto ws = dao::DBEngine::CreateWorkspace();
        ws.OpenDatabase(path("Config.mdb"), false, false, ";PWD=" + settings().configPassword).Execute(insert, params);
        ws.Close();
        return m;
    }
};

// One line of the rights table: the flags in `rights` are set to 1, all others are 0, and the
// decision for `item` must read as `expected`.
struct ReportCase {
    const char* profile;
    std::vector<Int16*> rights;
    const char* item;
    const char* expected;  // "refused general", "refused cost", or command and presets
};

// Turns a decision into one line that a failed check can print. The two refusals are told apart by
// their text; a granted report gives its command and four presets, for example "CANCELLED RECORDS
// LIST DEPARTMENT o0 d2 g0 e0", where 0 means that nothing is preset.
QString Describe(const mainwin::ReportDecision& d) {
    if (d.refusal)
        return d.refusal->text.contains("Absenteeism cost reports") ? "refused cost" : "refused general";
    const auto& p = d.presets;
    return QStringLiteral("%1 o%2 d%3 g%4 e%5").arg(p.command).arg(p.organization).arg(p.department).arg(p.group).arg(
        p.employee);
}

TEST_P(MainMenusTest, ReportItemsRefuseOrPresetByTheUsersOwnRights) {
    // The cases run from no right to wide ones. Without the report right a user still gets the
    // list of his own submitted requests, preset to employee 10. Global read presets nothing, so
    // all can be chosen. A narrower right presets the user's own unit: department read gives d2,
    // never the 8 shown in the calendar, and is refused for the whole organisation.
    const std::vector<ReportCase> cases = {
        {"no report right", {}, "mnuReportsYTD_Global", "refused general"},
        {"no report right", {}, "mnuReportsAbsenteeismByDate_Group", "refused general"},
        {"no report right", {}, "mnuReportsSubmitted_Indiv", "SUBMITTED LIST EMPLOYEE o0 d0 g0 e10"},
        {"no report right", {}, "mnuReportsAbsenteeismCost_Indiv", "refused cost"},
        {"employees module", {&giAccessToEmployeesModule}, "mnuReportsAbsenteeismCost_Indiv",
         "ABSENTEEISM COST INDIVIDUAL o0 d0 g0 e10"},
        {"every read",
         {&giCanGenerateReports, &giGlobalLevelRead, &giOrganizationLevelRead, &giDepartmentLevelRead,
          &giGroupLevelRead},
         "mnuReportsYTD_Departmental", "YTD STATS DEPARTMENT o0 d0 g0 e0"},
        {"every read",
         {&giCanGenerateReports, &giGlobalLevelRead, &giGroupLevelRead},
         "mnuReportsRegularCtg_Indiv", "REGULAR CATEGORY LIST EMPLOYEE o0 d0 g0 e0"},
        {"department read", {&giCanGenerateReports, &giDepartmentLevelRead}, "mnuReportsCancelled_Dept",
         "CANCELLED RECORDS LIST DEPARTMENT o0 d2 g0 e0"},
        {"department read", {&giCanGenerateReports, &giDepartmentLevelRead}, "mnuReportsCancelled_Org",
         "refused general"},
        {"organisation read", {&giCanGenerateReports, &giOrganizationLevelRead}, "mnuReportsYTDTimeBank_Org",
         "YTD TIME BANK ORGANIZATION o1 d0 g0 e0"},
        {"group read", {&giCanGenerateReports, &giGroupLevelRead}, "mnuReportsTimeBankCtg_Group",
         "TIME BANK RECORDS GROUP o0 d0 g3 e0"},
        {"cost without module", {&giCanGenerateReports, &giGlobalLevelRead}, "mnuReportsAbsenteeismCost_Global",
         "refused cost"},
    };
    for (const ReportCase& c : cases) {
        // The flags are globals and keep their values between cases, so a right left from the case
        // before would hide a missing refusal.
        for (const auto& r : Rights()) *r.value = 0;
        for (Int16* right : c.rights) *right = 1;
        EXPECT_EQ(Describe(mainwin::DecideReport(c.item)), c.expected) << c.profile << " / " << c.item;
    }
    for (const auto& r : Rights()) *r.value = 0;
    giGroupLevelRead = 1;
    giCanGenerateReports = 1;
    // The same two rights gave "g3" in the table above; the group number alone turns the answer
    // into a refusal.
    glUserGroup = 0;  // group read without a group of his own reaches nothing
    EXPECT_EQ(Describe(mainwin::DecideReport("mnuReportsTimeBankCtg_Group")), "refused general");
}

TEST_P(MainMenusTest, ScopeItemsRunTheReportWindowSuspendedAndRefusalsOpenNothing) {
    frmMain& m = window();
    giCanGenerateReports = giGlobalLevelRead = 1;
    // This hook replaces the recording one of the fixture, so it adds to `ran` itself. Its checks
    // run while the report window would be open, the one moment when the suspended timer and the
    // cursor can be seen.
    mainwin::hooks().reports = [&](frmMain& w, const mainwin::ReportPresets& p) {
        EXPECT_TRUE(w.mblnSuspendTimer);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no hourglass over the pickers and the report";
        ran << "reports " + p.command;
    };
    m.RunMenuCommand("mnuReportsYTD");  // the submenu opens
    EXPECT_EQ(gsReportFileName, "Year-to-date statistical report.html");
    // QAction::trigger does nothing on a disabled action. The rights were set after the window was
    // built, so the item is enabled by hand.
    m.menuItem("mnuReportsYTD_Global")->setEnabled(true);
    m.menuItem("mnuReportsYTD_Global")->trigger();
    EXPECT_EQ(gsReportCommand, "YTD STATS GLOBAL");
    giGlobalLevelRead = 0;  // the item stayed enabled: the handler asks again
    m.RunMenuCommand("mnuReportsYTD_Global");
    // The list still has its single entry from the first run: the refusal showed a message and
    // never reached the hook.
    EXPECT_EQ(ran, QStringList({"reports YTD STATS GLOBAL"}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED!");
    EXPECT_TRUE(prompter.messages[0].text.contains("(Ada Admin) about it."));
    // The suspension must be lifted after a report and after a refusal alike, or the window's
    // timer would stay idle.
    EXPECT_FALSE(m.mblnSuspendTimer);

    giDepartmentLevelRead = 1;
    // The schedule type is a global that holds for the length of the call: it is set when the hook
    // looks at it and empty again afterwards. The department is the user's own 2, not the 8 on
    // display.
    mainwin::hooks().schedules = [&](frmMain&, const mainwin::SchedulePresets& p) {
        EXPECT_EQ(gsScheduleType, "DEPARTMENTAL");
        EXPECT_EQ(p.department, 2);
        ran << "schedules";
    };
    m.RunMenuCommand("mnuSchedule_Dept");
    EXPECT_TRUE(gsScheduleType.isEmpty());
    m.RunMenuCommand("mnuSchedule_Org");
    EXPECT_EQ(ran.count("schedules"), 1) << "no organisation read: refused";
    EXPECT_EQ(prompter.messages.size(), 2u);
}

// The cost items follow the employees module and the read rights, not the
// report right; the item's own handler still refuses a user without it.
TEST_P(MainMenusTest, CostItemsFollowTheEmployeesModuleAndTheirHandlerTheReportRight) {
    frmMain& m = window();
    for (const auto& r : Rights()) *r.value = 0;
    giAccessToEmployeesModule = giGlobalLevelRead = giOrganizationLevelRead = 1;
    // Changing the flags does not touch the menus; this call works out again which items are
    // enabled.
    m.ActivateAllowedControls();
    EXPECT_TRUE(m.menuItem("mnuReportsAbsenteeismCost")->isEnabled());
    EXPECT_TRUE(m.menuItem("mnuReportsAbsenteeismCost_Global")->isEnabled());
    EXPECT_TRUE(m.menuItem("mnuReportsAbsenteeismCost_Org")->isEnabled());
    EXPECT_FALSE(m.menuItem("mnuReportsAbsenteeismCost_Dept")->isEnabled()) << "no department read";
    EXPECT_FALSE(m.menuItem("mnuReportsYTD_Global")->isEnabled()) << "the other families need the report right";
    // An enabled item is no promise: the menu looks at the module and the read right, the handler
    // also at the report right. Setting that one flag below changes the answer from refusal to
    // report.
    EXPECT_EQ(Describe(mainwin::DecideReport("mnuReportsAbsenteeismCost_Global")), "refused cost");
    giCanGenerateReports = 1;
    EXPECT_EQ(Describe(mainwin::DecideReport("mnuReportsAbsenteeismCost_Global")),
              "ABSENTEEISM COST GLOBAL o0 d0 g0 e0");
}

TEST_P(MainMenusTest, AdministratorItemsAndMaintenanceWindowsAskTheirRightAgain) {
    giAccessToCategoriesModule = 1;
    frmMain& m = window();
    // Four commands, four refusals, in this order: message 0 belongs to the fiscal year item and
    // message 3 to the database switch. The categories right given above opens none of them.
    m.RunMenuCommand("mnuSpecialFiscalYearCreate");
    m.RunMenuCommand("mnuFileHolidays");
    m.RunMenuCommand("mnuFileOrganizations");
    m.RunMenuCommand("mnuFileNewDatabase");
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_EQ(prompter.messages.size(), 4u);
    EXPECT_EQ(prompter.messages[0].text,
              "The system administrator (" + gsAdministratorName +
                  ") is the only user authorized to perform this operation!");
    EXPECT_EQ(prompter.messages[3].title, "OPERATION DENIED!") << "the database switch is the administrator's";

    m.mblnReloadCategories = false;
    // The hook acts like a categories window in which something was changed. The flag is false
    // after the command because the handler has reloaded the list and cleared it.
    mainwin::hooks().categories = [&](frmMain& w) { w.mblnReloadCategories = true; };
    m.RunMenuCommand("mnuFileCategories");
    EXPECT_FALSE(m.mblnReloadCategories) << "reloaded and cleared";
    // Any closing date other than 0 marks the year as closed, so the right to the categories
    // module is no longer enough.
    glFiscalYearClosedDate = 46300;
    m.RunMenuCommand("mnuFileCategories");
    EXPECT_EQ(prompter.messages.size(), 5u) << "a closed year refuses the window";
    EXPECT_FALSE(m.mblnSuspendTimer);
}

TEST_P(MainMenusTest, DatabaseSwitchStoresTheFolderBeforeTellingAndRestarts) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the switch locates a database file";
    frmMain& m = switchingAdministrator("INSERT INTO Configuration (English, SQL_Server, IP_Address, DatabasePath) "
                                        "VALUES (-1, -1, '10.0.0.1', 'X')");

    // A database without a fiscal year.
    const QString emptyFolder = path("Other Place");
    QDir().mkpath(emptyFolder);
    schema::createMainDatabase(emptyFolder + "/TALLYRA.mdb", settings().mainPassword);
    // The answers are laid ready before the command, as its dialogs take them while it runs:
    // button 1 for the question, then the file picked. The outcome is therefore the second
    // message.
    prompter.answerButton(1).answerFile(emptyFolder + "/TALLYRA.mdb");
    m.RunMenuCommand("mnuFileNewDatabase");
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "DATABASE EMPTY:");
    // A database without fiscal years stops the switch before anything is asked of the restart, so
    // the program goes on with the old one.
    EXPECT_EQ(gblnRestartRequired, 0);
    EXPECT_TRUE(ran.isEmpty());

    // A good database in a folder with lower-case letters keeps its case.
    onMain("INSERT INTO FiscalYears (FiscalYearName) VALUES ('2026')");
    prompter.messages.clear();
    prompter.answerButton(1).answerFile(mainFile());
    // The fixture makes the end of the program throw, so a successful switch leaves the command
    // through ProgramEnded after the restart hook has run.
    EXPECT_THROW(m.RunMenuCommand("mnuFileNewDatabase"), ProgramEnded);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "CONNECTION TO DATABASE SUCCESSFUL:");
    EXPECT_EQ(ran, QStringList({"restart"}));
    // The globals are spoilt first, so the values checked below can come from nowhere but the
    // stored row. That row began with the server flag at -1 and the path X; the switch to a file
    // must have replaced both.
    gsDatabasePath.clear();
    gblnSQLServer = -1;
    config::ReadConfiguration();
    EXPECT_EQ(gsDatabasePath, path("Data")) << "stored as chosen, before success was told";
    EXPECT_EQ(gblnSQLServer, 0);
    EXPECT_TRUE(gsDatabaseName.isEmpty());
}

// The database picked is held by another workstation past the busy
// timeout: its fiscal years are not read, which is told as such (not as an
// empty database), and nothing is stored.
TEST_P(MainMenusTest, DatabaseSwitchTellsADatabaseItCouldNotRead) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the switch locates a database file";
    frmMain& m = switchingAdministrator(
        "INSERT INTO Configuration (English, SQL_Server, DatabasePath) VALUES (-1, 0, ?)", {path("Data")});
    const QString held = path("Held/Tallyra.mdb");
    QDir().mkpath(path("Held"));
    schema::createMainDatabase(held, settings().mainPassword);
    auto other = dao::DBEngine::CreateWorkspace();
    dao::Database holder = other.OpenDatabase(held, false, false, ";PWD=" + settings().mainPassword);
    // The held database does have a fiscal year, so calling it empty would be a false answer and
    // not merely a vague one.
    holder.Execute("INSERT INTO FiscalYears (FiscalYearName) VALUES ('2026')");
    const int timeout = dao::DBEngine::busyTimeout();
    // The timeout is shared by all connections of the process. It is shortened to keep the wait
    // brief and put back before the first ASSERT, since a failed ASSERT leaves the test at once
    // and later tests would inherit the short value.
    dao::DBEngine::setBusyTimeout(50);
    // The transaction stays open for the whole command, so the lock outlasts the timeout; it is
    // rolled back once the command has returned.
    holder.BeginTrans(true);
    prompter.answerButton(1).answerFile(held);
    m.RunMenuCommand("mnuFileNewDatabase");
    holder.Rollback();
    other.Close();
    dao::DBEngine::setBusyTimeout(timeout);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[1].text.startsWith("The fiscal years of the selected database could not be read"))
        << prompter.messages[1].text.toStdString();
    EXPECT_TRUE(prompter.messages[1].text.contains("The database is busy"));
    EXPECT_EQ(gblnRestartRequired, 0);
    EXPECT_TRUE(ran.isEmpty());
    // Reading the configuration again sets the global from the stored row, which must still name
    // the old folder.
    config::ReadConfiguration();
    EXPECT_EQ(gsDatabasePath, path("Data")) << "nothing stored";
}

// The database switch keeps the folder of the file picked: a folder where
// two files differ in case alone is refused, naming both, and a single file
// spelt in capitals is the one the restart opens.
TEST_P(MainMenusTest, DatabaseSwitchRefusesTwinFilesAndKeepsTheOnePicked) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the switch locates a database file";
    frmMain& m = switchingAdministrator(
        "INSERT INTO Configuration (English, SQL_Server, DatabasePath) VALUES (-1, 0, ?)", {path("Data")});
    for (const char* name : {"Twins/Tallyra.mdb", "Twins/TALLYRA.MDB", "Upper/TALLYRA.MDB"}) {
        QDir().mkpath(QFileInfo(path(name)).path());
        // QFile::copy does not overwrite: on a file system that ignores case the second twin
        // already exists, and the test stops here instead of going on with one file.
        ASSERT_TRUE(QFile::copy(mainFile(), path(name)));
    }

    prompter.answerButton(1).answerFile(path("Twins/TALLYRA.MDB"));
    m.RunMenuCommand("mnuFileNewDatabase");
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "OPERATION DENIED:");
    // Both paths must appear, each on its own line and the capitals first, so that the user can
    // see which files clash.
    EXPECT_TRUE(prompter.messages[1].text.contains("\r\n\r\n" + path("Twins/TALLYRA.MDB") + "\r\n" +
                                                   path("Twins/Tallyra.mdb") + "\r\n\r\n"));
    EXPECT_EQ(gblnRestartRequired, 0);
    EXPECT_TRUE(ran.isEmpty());
    config::ReadConfiguration();
    EXPECT_EQ(gsDatabasePath, path("Data")) << "nothing stored";

    prompter.messages.clear();
    prompter.answerButton(1).answerFile(path("Upper/TALLYRA.MDB"));
    EXPECT_THROW(m.RunMenuCommand("mnuFileNewDatabase"), ProgramEnded);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "CONNECTION TO DATABASE SUCCESSFUL:");
    EXPECT_EQ(ran, QStringList({"restart"}));
    // With the path emptied, the folder comes from the configuration alone. MainDatabaseFile then
    // has to find the file in that folder under its capital spelling, as the program will after
    // the restart.
    gsDatabasePath.clear();
    config::ReadConfiguration();
    EXPECT_EQ(MainDatabaseFile(), path("Upper/TALLYRA.MDB")) << "the file the restart opens";
}

TEST_P(MainMenusTest, HelpPagesOpenOverHttpsInTheUsersLanguage) {
    writeSettings({{"Help/Site", "help.example.org/"}});
    frmMain& m = window();
    struct Case {
        const char* item;
        bool english;
        const char* address;
    };
    for (const Case c : {Case{"mnuHelpTutorial", true, "https://help.example.org/tutorial/english/index.html"},
                         Case{"mnuHelpHowDoI_AttendanceConsecutive", true,
                              "https://help.example.org/tutorial/english/chapitre08_01.html"},
                         Case{"mnuHelpAdmin_ClosingFY", false,
                              "https://help.example.org/tutorial/french/chapitre13_05.html"}}) {
        // True is -1 and false 0 in these flags. The language picks the folder, while the page
        // names stay the same in both.
        gblnEnglish = c.english ? -1 : 0;
        m.RunMenuCommand(c.item);
        EXPECT_EQ(gsWebAddress, c.address);
        EXPECT_FALSE(m.mblnSuspendTimer);
    }
    // Now the scheme is http and the closing slash is missing: the first is replaced, the second
    // supplied. The French folder is expected because the last case of the loop left the language
    // flag at 0.
    writeSettings({{"Help/Site", "http://help.example.org"}});
    EXPECT_EQ(mainwin::HelpAddress("index.html"), "https://help.example.org/tutorial/french/index.html");
}

TALLYRA_ON_BOTH_ENGINES(MainMenusTest);

} // namespace

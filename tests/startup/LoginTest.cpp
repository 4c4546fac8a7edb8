// Finding the user at login and loading his values.
#include "StartupDatabases.h"

#include "core/EndProgram.h"
#include "core/PasswordDigest.h"
#include "core/RightsNow.h"
#include "db/StatementWatch.h"
#include "startup/LoginNameRepair.h"
#include "startup/UserLogin.h"
#include "startup/frmLogin.h"
#include "support/CommitRelay.h"
#include "support/CoreTestHelpers.h"
#include "support/TestCosts.h"
#include "support/UnreadableMain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

namespace {

class LoginTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        if (IsSkipped()) return;
        year1 = addYear("2025", 45658, 46022);
        year2 = addYear("2026", 46023, 46387);
        admin = addEmployee("ADMIN", FixtureDigest("boss"), 0, {{"FirstName", " Ada "}, {"FamilyName", "Root"}});
    }

    int year1 = 0, year2 = 0, admin = 0;
};

TEST_P(LoginTest, TheAdministratorInAnyCaseAndAnyYear) {
    // Another row carrying the name ADMIN is never the administrator.
    addEmployee("ADMIN", FixtureDigest("other"), year1);
    for (const char* name : {"admin", "Admin", "ADMIN"}) {
        EXPECT_EQ(find(name, "BOSS", year1), admin) << name;
        EXPECT_EQ(find(name, "boss", 999), admin) << name;
    }
    EXPECT_EQ(find("admin", "other", year1), 0);
}

TEST_P(LoginTest, AUserIsFoundOnlyActiveInHisYearWithHisPassword) {
    const int user = addEmployee("JDOE", FixtureDigest("secret"), year1);
    addEmployee("GONE", FixtureDigest("secret"), year1, {{"DeactivatedDate", 46000}});
    EXPECT_EQ(find("jdoe", "Secret", year1), user);
    EXPECT_EQ(find("jdoe", "wrong", year1), 0);
    EXPECT_EQ(find("jdoe", "secret", year2), 0);  // a user of another year
    EXPECT_EQ(find("gone", "secret", year1), 0);  // deactivated
    EXPECT_EQ(find("nobody", "secret", year1), 0);
}

TEST_P(LoginTest, ALegacyTextPasswordIsAcceptedOnceThenStoredAsADigest) {
    const int user = addEmployee("OLD", "PLAIN", year1);
    EXPECT_EQ(find("old", "plain", year1), user);
    const QString stored = onMain("SELECT Password FROM Employees WHERE RecordID = ?", {user}).toString();
    EXPECT_TRUE(passwords::IsDigest(stored));
    EXPECT_TRUE(passwords::Matches(stored, "plain"));
    EXPECT_EQ(find("old", "plain", year1), user);
}

// The administrator gives the user a new password at another workstation
// while the login is about to store the text password it matched as a
// digest: the new password stays, the old one does not come back.
TEST_P(LoginTest, ATextPasswordReplacedMeanwhileIsNotWrittenBackAsADigest) {
    const int user = addEmployee("OLD", "PLAIN", year1);
    const QString fresh = FixtureDigest("fresh");
    bool changed = false;
    dao::SetStatementWatch([&](const QString& sql) {
        if (changed || !sql.startsWith("UPDATE Employees SET Password")) return;
        changed = true;
        onMain("UPDATE Employees SET Password = ? WHERE RecordID = ?", {fresh, user});
    });
    EXPECT_EQ(find("old", "plain", year1), user);  // it matched as it stood
    dao::SetStatementWatch({});
    ASSERT_TRUE(changed);
    EXPECT_EQ(onMain("SELECT Password FROM Employees WHERE RecordID = ?", {user}).toString(), fresh);
    EXPECT_EQ(find("old", "plain", year1), 0);
    EXPECT_EQ(find("old", "fresh", year1), user);
}

TEST_P(LoginTest, EachRightIsLoadedFromItsOwnColumn) {
    for (const RightValue& right : Rights()) {
        SCOPED_TRACE(right.column);
        const int user = addEmployee(QString("U") + right.column, FixtureDigest("pw"), year1, {{right.column, 1}});
        ResetState();
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = openMain(ws);
        login::LoadUser(db, user, QString("u") + right.column);
        ws.Close();
        for (const RightValue& other : Rights()) EXPECT_EQ(*other.value, other.value == right.value ? 1 : 0) << other.column;
    }
}

TEST_P(LoginTest, UserValuesLanguageAndIdleLimit) {
    const int user = addEmployee("JDOE", FixtureDigest("pw"), year1,
                                 {{"FirstName", " John "}, {"FamilyName", " Doe"}, {"AttendanceApprovedBy_Main", 7},
                                  {"OrganizationID", 2}, {"DepartmentID", 3}, {"GroupID", 4}, {"Language", 1}});
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = openMain(ws);
    gblnEnglish = -1;
    EXPECT_EQ(login::LoadUser(db, user, "jdoe"), "John Doe");
    EXPECT_EQ(gsUserName, "JDOE");
    EXPECT_EQ(glUserID, user);
    EXPECT_EQ(glEmployee, user);
    EXPECT_EQ(gsUserFullName, "John Doe");
    EXPECT_EQ(giTimeOutSeconds, 840);
    EXPECT_EQ(glUserApprover, 7);
    EXPECT_EQ(giOrganization, 2);
    EXPECT_EQ(glUserDepartment, 3);
    EXPECT_EQ(glGroup, 4);
    EXPECT_EQ(gblnEnglish, 0);

    ResetState();
    EXPECT_EQ(login::LoadUser(db, admin, "admin"), "ADMIN");
    EXPECT_EQ(gsUserName, "ADMIN");
    EXPECT_EQ(gsUserFullName, "");
    EXPECT_EQ(giTimeOutSeconds, 3540);
    EXPECT_EQ(gblnEnglish, -1);
    // A second login under ADMIN after John Doe's: nothing of his name stays.
    login::LoadUser(db, user, "jdoe");
    login::LoadUser(db, admin, "admin");
    EXPECT_EQ(gsUserFullName, "");
    ws.Close();
}

TEST_P(LoginTest, InstructionsGoAfterMoreThan25EnteredPairs) {
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = openMain(ws);
    gsUserName = "JDOE";
    giSelfLevelCreate = 1;
    for (int i = 0; i < 25; ++i)
        db.Execute("INSERT INTO Attendance (EnteredBy, EnteredDate, CategoryID) VALUES ('JDOE', ?, 1)", {46000 + i});
    db.Execute("INSERT INTO Attendance (EnteredBy, EnteredDate, CategoryID) VALUES ('JDOE', 46000, 1)");
    login::DecideInstructions(db);
    EXPECT_EQ(gblnShowInstructions, -1);
    db.Execute("INSERT INTO Attendance (EnteredBy, EnteredDate, CategoryID) VALUES ('JDOE', 46000, 2)");
    login::DecideInstructions(db);
    EXPECT_EQ(gblnShowInstructions, 0);
    giSelfLevelCreate = 0;
    login::DecideInstructions(db);
    EXPECT_EQ(gblnShowInstructions, -1);
    ws.Close();
}

TEST_P(LoginTest, TheDialogRefusesThenLogsInAndStampsTheRow) {
    const int user = addEmployee("JDOE", FixtureDigest("pw"), year1,
                                 {{"FirstName", "John"}, {"FamilyName", "Doe"}, {"Language", 1}});
    glFiscalYearClosedDate = 46000;
    gsFiscalYear = "2025";
    gblnEnglish = -1;
    frmLogin dialog;
    dialog.miFiscalYear = qint16(year1);
    dialog.Load();
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.txtUserName->setText("jdoe");
    dialog.txtPassword->setText("nope");
    ASSERT_TRUE(dialog.cmdOK->isEnabled());
    dialog.cmdOK_Click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Access denied!...");
    EXPECT_EQ(glUserID, 0);

    dialog.txtPassword->setText("pw");
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(glUserID, user);
    EXPECT_EQ(dialog.msEmployee, "John Doe");
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "ANNÉE FISCALE FERMÉE:");  // his language is French
    EXPECT_TRUE(prompter.messages[1].text.startsWith("L'année fiscale 2025 a été fermée le "));
    EXPECT_GT(onMain("SELECT LoggedIn FROM Employees WHERE RecordID = ?", {user}).toDouble(), 0.0);
}

// The login window upper-cases what is typed, accents included, and the
// database file folds ASCII letters only: a name stored by an older version
// in lower or mixed case still logs in when typed, on both engines, and
// his rights are found again by it at each save.
TEST_P(LoginTest, AnAccentedNameStoredInAnyCaseLogsInAsTyped) {
    const int josee = addEmployee("josée", FixtureDigest("pw"), year1);
    const int elodie = addEmployee("Élodie", FixtureDigest("pw"), year1);
    for (const char* typed : {"josée", "JOSÉE", "Josée"}) EXPECT_EQ(find(typed, "pw", year1), josee) << typed;
    EXPECT_EQ(find("ÉLODIE", "pw", year1), elodie);
    EXPECT_EQ(find("josee", "pw", year1), 0);  // an accent is a letter of its own

    frmLogin dialog;
    dialog.miFiscalYear = qint16(year1);
    dialog.Load();
    typeKeys(dialog.txtUserName, QStringLiteral("josée"));
    QTest::keyClicks(dialog.txtPassword, "pw");
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(glUserID, josee);
    EXPECT_EQ(gsUserName, "JOSÉE");
    auto ws = dao::DBEngine::CreateWorkspace();
    EXPECT_TRUE(rights::ReadNow(openMain(ws)));
    ws.Close();
}

// The upgrade to 1.20 gives names as the login window receives them: the
// Username it copies, and the names an earlier upgrade copied as they were.
TEST_P(LoginTest, TheUpgradeStoresLoginNamesInUpperCase) {
    const int copied = addEmployee("", FixtureDigest("pw"), year1, {{"Username", "josée"}});
    const int earlier = addEmployee("élodie", FixtureDigest("pw"), year1, {{"Username", "élodie"}});
    const int nextYear = addEmployee("", FixtureDigest("pw"), year2, {{"PreviousID", copied}});
    const int kept = addEmployee("MARC", FixtureDigest("pw"), year1);
    auto ws = dao::DBEngine::CreateWorkspace();
    EXPECT_EQ(RepairLoginNames(openMain(ws)).written, 3);
    ws.Close();
    for (const auto& [row, name] : {std::pair{copied, "JOSÉE"}, std::pair{earlier, "ÉLODIE"},
                                    std::pair{nextYear, "JOSÉE"}, std::pair{kept, "MARC"}})
        EXPECT_EQ(onMain("SELECT LoginID FROM Employees WHERE RecordID = ?", {row}).toString(), QString::fromUtf8(name));
    EXPECT_EQ(find("josée", "pw", year2), nextYear);
}

// A database upgraded by an earlier version may hold two employees of a
// year whose names upper case made one: neither logs in as the other,
// whatever the password, until each has a name of his own.
TEST_P(LoginTest, ANameThatIsTwoEmployeesOfTheYearLetsNeitherIn) {
    gblnEnglish = -1;
    const int roy = addEmployee("JOSÉE", FixtureDigest("pw"), year1);
    const int tremblay = addEmployee("josée", FixtureDigest("pw"), year1);
    addEmployee("MARC", FixtureDigest("pw"), year1);
    addEmployee("marc", FixtureDigest("pw"), year1, {{"DeactivatedDate", 46000}});  // cannot log in
    const auto tryLogin = [&](const char* name, const char* password) {
        prompter.messages.clear();
        glUserID = 0;
        frmLogin dialog;
        dialog.miFiscalYear = qint16(year1);
        dialog.Load();
        dialog.txtUserName->setText(QString::fromUtf8(name));
        dialog.txtPassword->setText(password);
        dialog.cmdOK_Click();
        return prompter.messages.empty() ? QString() : prompter.messages.back().text;
    };
    const QString ambiguous = login::AmbiguousLoginNotice().text;
    EXPECT_TRUE(ambiguous.startsWith("The username you specified is written the same way in capital letters as "
                                     "another employee's of this fiscal year"));
    EXPECT_EQ(tryLogin("josée", "pw"), ambiguous);
    EXPECT_EQ(glUserID, 0);
    EXPECT_EQ(tryLogin("JOSÉE", "wrong"), "The username and password you specified are invalid!");
    EXPECT_EQ(tryLogin("marc", "pw"), QString());
    EXPECT_NE(glUserID, 0);

    // The administrator gives one of them a name of his own.
    onMain("UPDATE Employees SET LoginID = 'JOSÉE2' WHERE RecordID = ?", {tremblay});
    EXPECT_EQ(tryLogin("josée", "pw"), QString());
    EXPECT_EQ(glUserID, roy);
    EXPECT_EQ(tryLogin("josée2", "pw"), QString());
    EXPECT_EQ(glUserID, tremblay);
}

TEST_P(LoginTest, CancelEndsTheProgramAtStartUpAndOnlyClosesInTheSecondMode) {
    frmLogin first;
    first.Load();
    EXPECT_THROW(first.cmdCancel_Click(), ProgramEnded);
    frmLogin second;
    second.mblnLogingIntoDifferentFiscalYear = true;
    second.Load();
    second.cmdCancel_Click();
    EXPECT_EQ(second.result(), QDialog::Rejected);
}

// The first login, the start-up window's connection still open, while
// another workstation holds the file past the busy timeout (file) or once
// the server went away (server): told as busy or unreachable, never as an
// upgrade; the dialog stays and OK logs in once the database is back.
TEST_P(LoginTest, AHeldOrLostDatabaseAtTheFirstLoginIsToldAndTheDialogStays) {
    std::unique_ptr<CommitRelay> relay;
    if (engine() == Engine::Server) {
        relay = std::make_unique<CommitRelay>();
        pointProgramAtServer(relay->app(serverDatabase()));
    }
    const int user = addEmployee("JDOE", FixtureDigest("pw"), year1);
    gblnEnglish = -1;
    connectProgram();
    auto ws = dao::DBEngine::CreateWorkspace();
    UnreadableMain unreadable(openMain(ws), relay.get());
    unreadable.begin();
    frmLogin dialog;
    dialog.miFiscalYear = qint16(year1);
    dialog.Load();
    dialog.txtUserName->setText("jdoe");
    dialog.txtPassword->setText("pw");
    EXPECT_NO_THROW(dialog.cmdOK_Click());
    unreadable.end();
    ws.Close();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, relay ? "THE DATABASE CANNOT BE REACHED:" : "AN ERROR HAS OCCURRED:");
    EXPECT_FALSE(prompter.messages[0].text.contains("upgraded")) << prompter.messages[0].text.toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.txtPassword->text(), "pw");
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(glUserID, user);
}

TALLYRA_ON_BOTH_ENGINES(LoginTest);

} // namespace

// Moves between fiscal years: adjoining dates only, the user's row of the
// new year as selection and rights, the second login and its cancel, the
// closed-year notice, and the language switch that stores the choice.
#include "main/MainWindowFixture.h"

#include "startup/frmLogin.h"
#include "support/CommitRelay.h"
#include "support/TestCosts.h"
#include "support/UnreadableMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

namespace {

class FiscalYearMoveTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        y2025 = addYear("2025", 45658, 46022);
        y2026 = addYear("2026", 46023, 46387);
        y2027 = addYear("2027", 46388, 46752, 46800);
        addYear("2029", 47200, 47564);  // after a gap: never a neighbour
    }
    void display(qint16 year, const QString& name, int start, int end, qint16 previous, qint16 next) {
        giFiscalYear = year;
        gsFiscalYear = name;
        glFiscalYearStartDate = start;
        glFiscalYearEndDate = end;
        giPreviousFiscalYear = previous;
        giNextFiscalYear = next;
        gsNextFiscalYear = next ? QStringLiteral("next") : QString();
    }
    // The year creation's link from a person's copy to his row of the year before.
    void link(qint32 previous, qint32 copy) {
        onMain("UPDATE Employees SET PreviousID = ? WHERE RecordID = ?", {previous, copy});
    }
    qint16 y2025 = 0, y2026 = 0, y2027 = 0;
};

TEST_P(FiscalYearMoveTest, MoveTakesTheUsersRowOfTheNewYearAndItsNeighbours) {
    const qint32 row2025 = addEmployee(y2025, "JDOE", {"SelfLevelRead"}, 1, 2, 3);
    const qint32 row2026 =
        addEmployee(y2026, "JDOE", {"SelfLevelRead", "SelfLevelCreate", "GlobalLevelRead"}, 4, 5, 6);
    link(row2025, row2026);
    logIn(row2025, "JDOE");
    display(y2025, "2025", 45658, 46022, 0, y2026);
    frmMain& m = window();
    glEmployee = 999;  // another selection before the move
    glCategory = 7;

    m.cmdNextYear_Click();
    EXPECT_EQ(giFiscalYear, y2026);
    EXPECT_EQ(gsFiscalYear, "2026");
    EXPECT_EQ(glFiscalYearStartDate, 46023);
    EXPECT_EQ(giPreviousFiscalYear, y2025);
    EXPECT_EQ(giNextFiscalYear, y2027);
    EXPECT_EQ(glUserID, row2026);
    EXPECT_EQ(glEmployee, row2026);
    EXPECT_EQ(giOrganization, 4);
    EXPECT_EQ(glUserGroup, 6);
    EXPECT_EQ(giGlobalLevelRead, 1);
    EXPECT_EQ(glCategory, 0);
    EXPECT_EQ(m.lblFiscalYear->text(), "2026");
    EXPECT_EQ(m.lblCurrentSelection_DISPLAY->text(), "JDOE");
    EXPECT_FALSE(m.imgUpdateSelection->isHidden()) << "the new year's rights show at once";
    EXPECT_FALSE(m.mblnSuspendTimer);

    m.cmdPreviousYear_Click();
    EXPECT_EQ(giFiscalYear, y2025);
    EXPECT_EQ(giPreviousFiscalYear, 0);
    EXPECT_FALSE(m.cmdPreviousYear->isEnabled());
    EXPECT_EQ(giNextFiscalYear, y2026);
    EXPECT_EQ(glUserID, row2025);
    EXPECT_EQ(giGlobalLevelRead, 0);
}

TEST_P(FiscalYearMoveTest, CancelledSecondLoginLeavesEverythingAsItWas) {
    const qint32 row2026 = addEmployee(y2026, "JDOE", {"SelfLevelRead", "SelfLevelCreate"}, 1, 2, 3);
    addEmployee(y2027, "JDOE", {"GlobalLevelRead"});
    onMain("UPDATE Employees SET DeactivatedDate = 46400 WHERE FiscalYear = ?", {y2027});
    logIn(row2026, "JDOE");
    display(y2026, "2026", 46023, 46387, y2025, y2027);
    frmMain& m = window();
    const QString title = m.windowTitle();

    m.cmdNextYear_Click();  // his 2027 row is deactivated: the second login, cancelled
    ASSERT_EQ(prompter.modalForms.size(), 1u);
    EXPECT_EQ(prompter.modalForms[0], "frmLogin");
    EXPECT_EQ(giFiscalYear, y2026);
    EXPECT_EQ(giNextFiscalYear, y2027);
    EXPECT_EQ(glUserID, row2026);
    EXPECT_EQ(giGlobalLevelRead, 0);
    EXPECT_EQ(m.windowTitle(), title);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(m.mblnSuspendTimer);
}

TEST_P(FiscalYearMoveTest, ReusedLoginNameOfAnotherPersonAsksForTheLoginInBothDirections) {
    // A leaver held JDOE in 2025 with wide rights; a new hire got the name in
    // 2026. Neither becomes the other by a move: each is asked to log in.
    const qint32 leaver = addEmployee(y2025, "JDOE", {"GlobalLevelRead", "GlobalLevelModify"}, 1, 2, 3);
    const qint32 hire = addEmployee(y2026, "JDOE", {"SelfLevelRead"}, 4, 5, 6);
    struct Case {
        qint32 loggedIn;
        qint16 year, previous, next;
        bool forward;
    };
    for (const Case& c : {Case{hire, y2026, y2025, y2027, false}, Case{leaver, y2025, 0, y2026, true}}) {
        SCOPED_TRACE(c.forward ? "forward" : "backward");
        prompter.modalForms.clear();
        logIn(c.loggedIn, "JDOE");
        display(c.year, "year", 46023, 46387, c.previous, c.next);
        frmMain& m = window();
        c.forward ? m.cmdNextYear_Click() : m.cmdPreviousYear_Click();
        ASSERT_EQ(prompter.modalForms.size(), 1u);
        EXPECT_EQ(prompter.modalForms[0], "frmLogin");
        EXPECT_EQ(giFiscalYear, c.year) << "the login was cancelled: nothing moved";
        EXPECT_EQ(glUserID, c.loggedIn) << "neither took the other's row and rights";
    }
}

TEST_P(FiscalYearMoveTest, AdministratorMovesWithoutLoginAndAClosedYearSaysSo) {
    QStringList every;
    for (const auto& r : Rights()) every << QLatin1String(r.column);
    const qint32 admin = addEmployee(0, "ADMIN", every, 0);
    logIn(admin, "ADMIN");
    display(y2026, "2026", 46023, 46387, y2025, y2027);
    frmMain& m = window();

    m.cmdNextYear_Click();
    EXPECT_TRUE(prompter.modalForms.empty());
    EXPECT_EQ(giFiscalYear, y2027);
    EXPECT_EQ(glEmployee, admin);
    EXPECT_EQ(giNextFiscalYear, 0) << "2029 does not adjoin 2027";
    EXPECT_FALSE(m.cmdNextYear->isEnabled());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "FISCAL YEAR CLOSED:");
    EXPECT_TRUE(m.imgCreateSingle->isHidden());
    EXPECT_FALSE(enabled("mnuFileHolidays"));
    EXPECT_TRUE(enabled("mnuSpecialFiscalYearClose"));

    m.cmdPreviousYear_Click();
    EXPECT_EQ(prompter.messages.size(), 1u) << "an open year shows no notice";
    EXPECT_FALSE(m.imgCreateSingle->isHidden());
    EXPECT_TRUE(enabled("mnuFileHolidays"));
}

TEST_P(FiscalYearMoveTest, LanguageSwitchStoresTheChoiceAndRecaptionsEveryItem) {
    const qint32 row = addEmployee(y2026, "JDOE", {"SelfLevelRead"});
    logIn(row, "JDOE");
    display(y2026, "2026", 46023, 46387, 0, 0);
    frmMain& m = window();
    EXPECT_EQ(m.windowTitle(), "TALLYRA   Session ID [JDOE]");
    EXPECT_EQ(m.menuItem("mnuSpecialSwitchLanguage")->text(), "Switch to French");
    EXPECT_EQ(m.menuItem("mnuReportsYTDTimeBank_Indiv")->text(), "Time bank cummulative reports  -  Individual");

    m.menuItem("mnuSpecialSwitchLanguage")->trigger();
    EXPECT_EQ(gblnEnglish, 0);
    EXPECT_EQ(m.windowTitle(), "TALLYRA   Identification: [JDOE]");
    EXPECT_EQ(m.menuItem("mnuSpecialSwitchLanguage")->text(), "Utiliser le système en anglais");
    EXPECT_EQ(m.menuItem("mnuReportsYTDTimeBank_Indiv")->text(),
              "Rapport cumulatif des banques de temps  -  Individuel");
    EXPECT_EQ(m.menuItem("mnuReportsYTD_Global")->text(), "Statistiques annuelles  -  Globales");
    EXPECT_EQ(m.cmdQuit->text(), "Fermer");
    EXPECT_EQ(m.lblTotalForTheYear->text(), "TOTAL:");
    EXPECT_EQ(onMain("SELECT Language FROM Employees WHERE RecordID = ?", {row}).toInt(), 1);
    EXPECT_FALSE(m.mblnSuspendTimer);

    // Every item and label has a caption in French different from none.
    for (QAction* a : m.findChildren<QAction*>())
        if (!a->isSeparator() && !a->objectName().isEmpty()) {
            EXPECT_FALSE(a->text().isEmpty()) << a->objectName().toStdString();
        }

    m.lblTotalForTheYear_Click();  // the silent switch: nothing stored, captions kept
    EXPECT_EQ(gblnEnglish, -1);
    EXPECT_EQ(m.cmdQuit->text(), "Fermer");
    EXPECT_EQ(onMain("SELECT Language FROM Employees WHERE RecordID = ?", {row}).toInt(), 1);
}

// The second login of a move while the main window's connection is still
// open, the database held by another workstation past the busy timeout
// (file) or the server gone (server): told as busy or unreachable, the
// dialog stays, nothing is upgraded and nothing ends; OK once the database
// is back logs in and the move goes on.
TEST_P(FiscalYearMoveTest, ASecondLoginThatCannotReadTheDatabaseIsToldAndTriedAgain) {
    std::unique_ptr<CommitRelay> relay;
    if (engine() == Engine::Server) {
        relay = std::make_unique<CommitRelay>();
        pointProgramAtServer(relay->app(serverDatabase()));
    }
    const qint32 row2026 = addEmployee(y2026, "JDOE", {"SelfLevelRead"}, 1, 2, 3);
    const qint32 kim = addEmployee(y2027, "KIM", {"SelfLevelRead"});
    onMain("UPDATE Employees SET Password = ? WHERE RecordID = ?", {FixtureDigest("pw"), kim});
    logIn(row2026, "JDOE");
    display(y2026, "2026", 46023, 46387, y2025, y2027);
    frmMain& m = window();
    connectProgram();

    auto ws = dao::DBEngine::CreateWorkspace();
    UnreadableMain unreadable(openMain(ws), relay.get());
    bool stayed = false;
    prompter.answerModal([&](QDialog& d) {
        auto& login = dynamic_cast<frmLogin&>(d);
        login.txtUserName->setText("kim");
        login.txtPassword->setText("pw");
        unreadable.begin();
        login.cmdOK_Click();
        stayed = login.result() != QDialog::Accepted && login.txtUserName->text() == "kim";
        unreadable.end();
        login.cmdOK_Click();
        return login.result();
    });
    EXPECT_NO_THROW(m.cmdNextYear_Click());
    EXPECT_TRUE(stayed);
    QString shown;
    for (const auto& m : prompter.messages) shown += m.title + QLatin1Char(' ') + m.text + QLatin1Char('\n');
    // The one failure told, then the move's notice of the closed year.
    ASSERT_EQ(prompter.messages.size(), 2u) << shown.toStdString();
    EXPECT_EQ(prompter.messages[1].title, "FISCAL YEAR CLOSED:");
    const auto& told = prompter.messages[0];
    if (relay) {
        EXPECT_EQ(told.title, "THE DATABASE CANNOT BE REACHED:");
    } else {
        EXPECT_EQ(told.title, "AN ERROR HAS OCCURRED:");
        EXPECT_TRUE(told.text.contains("The database is busy")) << told.text.toStdString();
    }
    EXPECT_FALSE(told.text.contains("You have just upgraded")) << told.text.toStdString();
    EXPECT_EQ(giFiscalYear, y2027);
    EXPECT_EQ(glUserID, kim);
}

TALLYRA_ON_BOTH_ENGINES(FiscalYearMoveTest);

} // namespace

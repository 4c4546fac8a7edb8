// The Special menu's two dialogs of the login area, the password change and
// the administrator profile, opened as the menu opens them: the main
// window's timers do nothing while either is open and run again after it,
// and the profile is the administrator's alone.
#include "main/MainWindowFixture.h"

#include <QDialog>
#include <QPushButton>

using namespace modCommon;

namespace {

class SpecialDialogsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        year = addYear("2026", 46022, 46386);
        onMain("INSERT INTO Identification (Company) VALUES ('Acme')");
    }
    void logInAs(const QString& login) {
        QStringList every;
        for (const auto& r : Rights()) every << QLatin1String(r.column);
        logIn(addEmployee(login == QLatin1String("ADMIN") ? 0 : year, login, every), login);
        giFiscalYear = year;
        gsAdministratorName = "Ada Admin";
    }
    // What one run of each timer did: the idle count, the hooks of the
    // polling tick.
    QString tick() {
        frmMain& m = window();
        ran.clear();
        m.timTimeOut_Timer();
        m.timAbsence_Timer();
        return QStringLiteral("idle %1 %2").arg(m.idleSeconds()).arg(ran.join(QLatin1Char(' ')));
    }
    qint16 year = 0;
};

TEST_P(SpecialDialogsTest, TimersRestWhileEitherDialogIsOpenAndRunAgainAfter) {
    logInAs("ADMIN");
    frmMain& m = window();
    giIsAuthorizedToApprove = 1;  // a working tick looks for requests to approve
    tick();                       // the first tick's once-per-run steps
    prompter.messages.clear();
    struct Item {
        const char* menu;
        const char* dialog;
        const char* close;
    };
    for (const Item item : {Item{"mnuSpecialChangePassword", "frmChangePassword", "cmdCancel"},
                            Item{"mnuSpecialUpdateAdminInfo", "frmUpdateAdminInfo", "cmdClose"}}) {
        SCOPED_TRACE(item.menu);
        m.ResetIdleCount();
        m.timTimeOut_Timer();
        m.timTimeOut_Timer();
        ASSERT_EQ(m.idleSeconds(), 2);
        QStringList whileOpen;
        prompter.answerModal([&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), item.dialog);
            EXPECT_TRUE(m.mblnSuspendTimer);
            whileOpen << tick() << tick();
            dialog.findChild<QPushButton*>(item.close)->click();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(m.menuItem(item.menu)->isEnabled());
        m.menuItem(item.menu)->trigger();
        EXPECT_EQ(prompter.modalForms.back(), item.dialog);
        EXPECT_EQ(whileOpen, QStringList({"idle 0 ", "idle 0 "})) << "the idle count rests at 0, the tick does nothing";
        EXPECT_FALSE(m.mblnSuspendTimer);
        EXPECT_EQ(tick(), "idle 1 areThereRequestsToApprove");
        EXPECT_EQ(tick(), "idle 2 areThereRequestsToApprove");
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_P(SpecialDialogsTest, OnlyTheAdministratorReachesHisProfile) {
    logInAs("JDOE");
    frmMain& m = window();
    m.DeactivateAllControls();
    m.ActivateAllowedControls();
    EXPECT_FALSE(enabled("mnuSpecialUpdateAdminInfo")) << "every right but the administrator's";
    EXPECT_TRUE(enabled("mnuSpecialChangePassword"));

    // Reached all the same (the item enabled by some other road): refused.
    m.RunMenuCommand("mnuSpecialUpdateAdminInfo");
    EXPECT_TRUE(prompter.modalForms.empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED!");
    EXPECT_EQ(prompter.messages[0].text,
              "The system administrator (Ada Admin) is the only user authorized to perform this operation!");
    EXPECT_FALSE(m.mblnSuspendTimer);

    main_.reset();
    ResetState();
    pointProgramAtMain();
    gblnEnglish = -1;
    logInAs("ADMIN");
    window().DeactivateAllControls();
    window().ActivateAllowedControls();
    EXPECT_TRUE(enabled("mnuSpecialUpdateAdminInfo"));
    EXPECT_TRUE(visible("mnuSpecialUpdateAdminInfo"));
}

TALLYRA_ON_BOTH_ENGINES(SpecialDialogsTest);

} // namespace

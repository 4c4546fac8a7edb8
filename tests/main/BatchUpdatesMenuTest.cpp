// The Special menu's batch updates item opens the batch updates window
// through the program's own hooks, for the administrator alone, at a size
// that shows all its controls on the smallest screen the program meets.
#include "main/MainWindowFixture.h"
#include "support/WorkstationOnScreen.h"

#include "employees/frmBatchEmployeeUpdates.h"
#include "support/ChildRole.h"
#include "support/XvfbScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>

using namespace modCommon;

namespace {

// The administrator's workstation on the X screen, then the Special menu's
// item. Prints what he sees of the batch updates window.
int batchWindowOnScreen() {
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    frmMain* main = LoadMainWindowOnScreen(QStringLiteral("ADMIN"), 46023, 46387);
    if (!main) return 2;
    main->timAbsence->stop();
    main->timTimeOut->stop();
    // The window shown as the program shows it, looked at, then closed.
    prompter.answerModal([](QDialog& d) {
        d.show();
        if (!QTest::qWaitForWindowExposed(&d)) return int(QDialog::Rejected);
        QTest::qWait(100);
        std::printf("opened %s\n", qPrintable(d.objectName()));
        const QRect screen = d.screen()->availableGeometry();
        std::printf("on screen %s\n", screen.contains(d.frameGeometry()) ? "yes" : "no");
        int hidden = 0;
        for (QWidget* c : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isHidden()) continue;
            const QRect place(c->mapTo(&d, QPoint(0, 0)), c->size());
            if (!d.rect().contains(place) || c->visibleRegion().isEmpty()) {
                std::printf("hidden %s\n", qPrintable(c->objectName()));
                ++hidden;
            }
        }
        std::printf("controls hidden %d\n", hidden);
        static_cast<frmBatchEmployeeUpdates&>(d).cmdClose->click();
        return d.result();
    });
    main->RunMenuCommand(QStringLiteral("mnuSpecialBatchUpdates"));
    CloseWorkstationOnScreen(main);
    ui::setPrompter(nullptr);
    return 0;
}
const bool batchScreenRegistered = registerChildRole("batch-window-on-screen", batchWindowOnScreen);

class BatchUpdatesMenuTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        mainwin::resetHooks();  // the program's own windows, no recorder
        year = addYear("2026", 46023, 46387);
        const qint32 org = onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, Active) VALUES "
                                  "(?, 'Acme', 1)",
                                  {year})
                               .toInt();
        for (const char* login : {"ANN", "BOB"}) {
            const qint32 id = addEmployee(year, login, {}, org);
            onMain("UPDATE Employees SET DeactivatedDate = 0 WHERE RecordID = ?", {id});
        }
        onMain("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
    }
    void logInAs(qint16 rowYear) {
        logIn(addEmployee(rowYear, "ADMIN", {"AccessToEmployeesModule"}), "ADMIN");
        giFiscalYear = year;
        glFiscalYearStartDate = 46023;
        glFiscalYearEndDate = 46387;
        gsAdministratorName = "Ada Admin";
    }
    qint16 year = 0;
};

TEST_P(BatchUpdatesMenuTest, TheAdministratorOpensTheWindowFromTheSpecialMenu) {
    logInAs(0);
    frmMain& m = window();
    ASSERT_TRUE(m.menuItem("mnuSpecialBatchUpdates")->isVisible());
    ASSERT_TRUE(m.menuItem("mnuSpecialBatchUpdates")->isEnabled());
    QString shown;
    QStringList targets;
    bool suspended = false;
    prompter.answerModal([&](QDialog& d) {
        shown = d.objectName();
        suspended = m.mblnSuspendTimer;
        auto& w = static_cast<frmBatchEmployeeUpdates&>(d);
        for (int i = 0; i < w.lstTargetEmployee->count(); ++i) targets << w.lstTargetEmployee->item(i)->text();
        // Every control lies inside a window that fits 1366 x 768.
        EXPECT_LE(d.width(), 1366);
        EXPECT_LE(d.height() + 60, 768);
        for (QWidget* c : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden()) {
                EXPECT_TRUE(d.rect().contains(c->geometry())) << c->objectName().toStdString();
            }
        w.cmdClose->click();
        return int(QDialog::Accepted);
    });
    m.RunMenuCommand("mnuSpecialBatchUpdates");
    EXPECT_EQ(shown, "frmBatchEmployeeUpdates");
    EXPECT_TRUE(suspended);
    EXPECT_FALSE(m.mblnSuspendTimer);
    const QString acme = "Acme" + QString(12 + 32, ' ');
    EXPECT_EQ(targets, (QStringList{acme + "Tester, Ann", acme + "Tester, Bob"}));
}

// The template is the user's choice: the list gets the focus when the
// window opens and again when Tab brings it back after a run, and neither
// chooses anyone; a click or a key that moves the selection does.
TEST_P(BatchUpdatesMenuTest, OnlyAClickOrAKeyChoosesTheTemplate) {
    logInAs(0);
    frmMain& m = window();
    const qint32 ann = onMain("SELECT RecordID FROM Employees WHERE LoginID = 'ANN'").toInt();
    const qint32 bob = onMain("SELECT RecordID FROM Employees WHERE LoginID = 'BOB'").toInt();
    prompter.answerModal([&](QDialog& d) {
        auto& w = static_cast<frmBatchEmployeeUpdates&>(d);
        d.show();
        d.activateWindow();
        // QWindow::isActive() holds already while the main window has the
        // focus: wait for this window itself.
        if (!QTest::qWaitFor([&] { return d.isActiveWindow(); })) ADD_FAILURE() << "the window is not active";
        auto nothingChosen = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(w.mlTemplateEmployee, 0);
            EXPECT_FALSE(w.cmdShowProfile->isEnabled());
            EXPECT_FALSE(w.cmdShowSchedule->isEnabled());
            prompter.messages.clear();
            w.cmdProcess->click();
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].title, "ERROR!");
            EXPECT_TRUE(prompter.messages[0].text.contains("(Step 1)"));
        };
        auto tabIntoTheList = [&] {
            for (int i = 0; i < 20 && !w.lstSourceEmployee->hasFocus(); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Tab);
            return w.lstSourceEmployee->hasFocus();
        };
        EXPECT_TRUE(w.lstSourceEmployee->hasFocus());
        nothingChosen("opened");
        QTest::keyClick(w.cmdProcess, Qt::Key_Tab);
        EXPECT_TRUE(tabIntoTheList());
        nothingChosen("tabbed into");

        // Down moves the selection to the second line: Bob.
        QTest::keyClick(w.lstSourceEmployee, Qt::Key_Down);
        EXPECT_EQ(w.mlTemplateEmployee, bob);
        EXPECT_TRUE(w.cmdShowProfile->isEnabled());
        QListWidget* list = w.lstSourceEmployee;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        EXPECT_EQ(w.mlTemplateEmployee, ann);

        // A run, then Tab back into the refilled list.
        w.lstTargetEmployee->item(1)->setCheckState(Qt::Checked);
        w.chkUpdateSecurityProfile->setChecked(true);
        prompter.messages.clear();
        prompter.answerButton(1);  // Yes
        w.cmdProcess->click();
        QStringList titles;
        for (const auto& message : prompter.messages) titles << message.title;
        EXPECT_EQ(titles, (QStringList{"CONFIRM:", "UPDATES SUCCESSFUL!"}));
        EXPECT_TRUE(prompter.messages[0].text.contains("Ann Tester"));
        w.lstSourceEmployee->clearFocus();
        EXPECT_TRUE(tabIntoTheList());
        nothingChosen("tabbed into after a run");
        w.cmdClose->click();
        return d.result();
    });
    m.RunMenuCommand("mnuSpecialBatchUpdates");
    EXPECT_EQ(prompter.modalForms, std::vector<QString>{"frmBatchEmployeeUpdates"});
    EXPECT_EQ(onMain("SELECT ModifiedBy FROM Employees WHERE RecordID = ?", {bob}).toString(), "BATCH-UPDATES");
}

// On real screens of both sizes, the window opens inside the screen with
// every control in view.
TEST_P(BatchUpdatesMenuTest, TheWindowShowsAllItsControlsOnRealScreens) {
    ASSERT_TRUE(batchScreenRegistered);
    const qint32 admin = addEmployee(0, "ADMIN", {"AccessToEmployeesModule"});
    dao::DBEngine::Workspaces(0).Close();
    for (const QSize size : kTriedScreenSizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        XvfbScreen screen(size);
        TALLYRA_REQUIRE_SCREEN(screen);
        QProcessEnvironment env = WorkstationEnvironment(screen, dir.path(), serverDatabase(), year, admin);
        const ChildResult seen = runAsChild("batch-window-on-screen", env);
        ASSERT_EQ(seen.status, 0) << seen.output.toStdString();
        EXPECT_EQ(seen.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  (QStringList{"opened frmBatchEmployeeUpdates", "on screen yes", "controls hidden 0"}));
    }
}

// "ADMIN" as a login name alone is not the administrator: his own row of
// year 0 is.
TEST_P(BatchUpdatesMenuTest, AnAdminLoginOnAYearsRowIsRefused) {
    logInAs(year);
    frmMain& m = window();
    m.RunMenuCommand("mnuSpecialBatchUpdates");
    EXPECT_TRUE(prompter.modalForms.empty());
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "OPERATION DENIED!");
}

TALLYRA_ON_BOTH_ENGINES(BatchUpdatesMenuTest);

} // namespace

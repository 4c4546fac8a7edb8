// The Special menu's batch updates item opens the batch updates window
// through the program's own hooks, for the administrator alone, at a size
// that shows all its controls on the smallest screen the program meets.
#include "main/MainWindowFixture.h"

#include "employees/frmBatchEmployeeUpdates.h"

#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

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

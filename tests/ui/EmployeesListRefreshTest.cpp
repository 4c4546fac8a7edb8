// A window bringing the employee list cache up to date before it reads it:
// the notice while the rebuild runs, the retry of hosts that have it, and
// the error shown when it fails.
#include "support/MainRows.h"

#include "core/modCommon.h"
#include "ui/EmployeesListRefresh.h"

#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

using namespace modCommon;

namespace {

class EmployeesListRefreshTest : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        if (IsSkipped()) return;
        gblnEnglish = -1;
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2026"}, {"ReloadEmployeesList", 1}}));
        const qint64 org = insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Acme"}});
        insertRow(db, "Employees", {{"FiscalYear", year}, {"OrganizationID", org}, {"FamilyName", "Doe"}});
        host.ConnectToDatabase();
    }
    void TearDown() override {
        employeeslist::setStepHook({});
        MainSessionTest::TearDown();
    }
    int listed() { return db.Scalar("SELECT COUNT(*) FROM Employees_List WHERE FiscalYear = ?", {year}).toInt(); }

    DataWindow host{QStringLiteral("frmReports")};
    qint16 year = 0;
};

TEST_P(EmployeesListRefreshTest, TheNoticeStandsWhileTheListIsRebuilt) {
    QTextEdit txtProgress;
    QString shown;
    employeeslist::setStepHook([&](const QString& step) {
        if (step == "Employees" && txtProgress.isVisibleTo(nullptr)) shown = txtProgress.toPlainText();
    });
    txtProgress.setVisible(false);
    const auto result = RefreshEmployeesList({host, &txtProgress}, year);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->rebuilt);
    EXPECT_EQ(shown, employeeslist::RebuildNoticeText(true).replace("\r\n", "\n"));
    EXPECT_FALSE(txtProgress.isVisibleTo(nullptr));
    EXPECT_EQ(listed(), 1);
    EXPECT_FALSE(RefreshEmployeesList({host, &txtProgress}, year)->rebuilt);  // flag 0 now
}

// The notice lets events run: a click queued meanwhile on the window does
// not run inside the rebuild, and the window's inputs come back after it.
TEST_P(EmployeesListRefreshTest, AClickQueuedDuringTheNoticeWaitsForTheRebuild) {
    QWidget window;
    auto* txtProgress = new QTextEdit(&window);
    auto* button = new QPushButton(&window);
    auto* off = new QPushButton(&window);
    off->setEnabled(false);
    txtProgress->setVisible(false);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTimer::singleShot(0, button, [&] { button->click(); });
    ASSERT_TRUE(RefreshEmployeesList({host, txtProgress}, year)->rebuilt);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(off->isEnabled()) << "a control off before stays off";
    EXPECT_TRUE(txtProgress->isEnabled());
}

TEST_P(EmployeesListRefreshTest, AClosedWorkspaceIsRetriedOnlyByHostsWithTheRule) {
    dao::DBEngine::Workspaces(0).Close();  // another window disconnected
    EXPECT_FALSE(RefreshEmployeesList({host}, year).has_value());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("3420: "));
    EXPECT_EQ(listed(), 0);

    EmployeesListHost withRetry{host};
    withRetry.reconnectAndRetry = true;
    const auto result = RefreshEmployeesList(withRetry, year);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->rebuilt);
    EXPECT_EQ(listed(), 1);
}

TALLYRA_ON_BOTH_ENGINES(EmployeesListRefreshTest);

} // namespace

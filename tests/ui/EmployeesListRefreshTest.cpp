// A window bringing the employee list cache up to date before it reads it:
// the notice while the rebuild runs, the retry of hosts that have it, and
// the error shown when it fails.
#include "support/MainRows.h"

#include "core/modCommon.h"
#include "db/BatchInsert.h"
#include "support/CommitRelay.h"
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

// The list is written a few hundred rows per statement: every employee
// lands once, with his own values, across the statements' edges.
TEST_P(EmployeesListRefreshTest, AListLongerThanOneStatementHoldsEveryEmployeeOnce) {
    const qint64 org = db.Scalar("SELECT OrganizationID FROM Employees WHERE FiscalYear = ?", {year}).toLongLong();
    const int perInsert = int(dao::RowsPerInsert(18));
    const int more = perInsert * 2 + 1;
    for (int i = 0; i < more; ++i)
        insertRow(db, "Employees",
                  {{"FiscalYear", year}, {"OrganizationID", org}, {"FamilyName", QString("Côté %1").arg(i)},
                   {"FirstName", i % 2 ? "Zoé" : ""}, {"HourlyRate", 12.5 + i},
                   {"EMailAddress", QString("e%1@example.org").arg(i)}});
    const auto rebuild = RefreshEmployeesList({host}, year);
    ASSERT_TRUE(rebuild.has_value()) << prompter.messages.at(0).text.toStdString();
    ASSERT_TRUE(rebuild->rebuilt);
    EXPECT_EQ(listed(), more + 1);
    EXPECT_EQ(db.Scalar("SELECT COUNT(DISTINCT EmplID) FROM Employees_List WHERE FiscalYear = ?", {year}).toInt(),
              more + 1);
    for (int i : {0, perInsert - 1, perInsert, more - 1}) {
        auto rs = db.OpenRecordset("SELECT l.FirstName, l.HourlyRate, l.EMail, l.OrgEnglishName FROM Employees_List l "
                                   "JOIN Employees e ON e.RecordID = l.EmplID WHERE e.FamilyName = ?",
                                   {QString("Côté %1").arg(i)});
        ASSERT_FALSE(rs.isEOF()) << i;
        EXPECT_EQ(rs.Fields("FirstName").toString(), i % 2 ? "Zoé" : "") << i;
        EXPECT_DOUBLE_EQ(rs.Fields("HourlyRate").toDouble(), 12.5 + i) << i;
        EXPECT_EQ(rs.Fields("EMail").toString(), QString("e%1@example.org").arg(i)) << i;
        EXPECT_EQ(rs.Fields("OrgEnglishName").toString(), "Acme") << i;
    }
}

// The answer to the rebuild's COMMIT is lost: whether the list was rebuilt
// is settled by that commit, never told as a change the user may have
// saved; a rebuild that did not land is made on the new session, so the
// window reads a whole list.
TEST_P(EmployeesListRefreshTest, ALostAnswerToTheRebuildLeavesAWholeListAndNoWordOfAChange) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    host.DisconnectFromDatabase();
    pointProgramAtServer(relay.app(serverDatabase()));
    const struct {
        const char* name;
        CommitRelay::Cut cut;
    } lostCases[] = {{"answer lost", CommitRelay::Cut::AfterCommit}, {"commit lost", CommitRelay::Cut::BeforeCommit}};
    for (const auto& c : lostCases) {
        SCOPED_TRACE(c.name);
        db.Execute("DELETE FROM Employees_List WHERE FiscalYear = ?", {year});
        db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
        prompter.messages.clear();
        host.ConnectToDatabase();
        if (c.cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer();
        else relay.dropNextCommit();
        EmployeesListHost withRetry{host};
        withRetry.reconnectAndRetry = true;
        const auto result = RefreshEmployeesList(withRetry, year);
        for (const auto& m : prompter.messages) ADD_FAILURE() << m.text.toStdString();
        EXPECT_TRUE(result.has_value());
        EXPECT_EQ(listed(), 1);
        EXPECT_EQ(db.Scalar("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 0);
        host.DisconnectFromDatabase();
    }
    EXPECT_EQ(relay.cuts(), 2);
}

TALLYRA_ON_BOTH_ENGINES(EmployeesListRefreshTest);

} // namespace

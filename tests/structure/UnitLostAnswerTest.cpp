// The unit windows on the server when the connection drops at a save's
// COMMIT (a relay on 127.0.0.1): the window reads its row back and tells
// what it found, never "try again"; SAVE pressed again never makes a
// second department, even when the first could not be read back.
#include "StructureFixture.h"

#include "structure/frmDepartments.h"
#include "structure/frmGroups.h"
#include "structure/frmOrganizations.h"
#include "support/CommitRelay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

using UnitLostCut = CommitRelay::Cut;

class UnitLostAnswerTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
        relay = std::make_unique<CommitRelay>();
        pointProgramAtServer(relay->app(serverDatabase()));
        sales = addOrganization("Sales", "Ventes");
        payroll = addDepartment(sales, "Payroll", "Paie");
    }
    void TearDown() override {
        relay.reset();
        StructureTest::TearDown();
    }

    // The relay cuts the next COMMIT as `cut` says; with `away`, the server
    // cannot be reached again until the message is shown.
    void cutNextCommit(UnitLostCut cut, bool away) {
        if (cut == UnitLostCut::AfterCommit) relay->loseNextCommitAnswer(away);
        else relay->dropNextCommit(away);
    }
    const ui::MessageBoxRequest& told() const { return prompter.messages.back(); }
    QStringList titles() const {
        QStringList all;
        for (const auto& m : prompter.messages) all << m.title;
        return all;
    }
    // Every message shown, for a failure's report.
    std::string everyMessage() const {
        QString all;
        for (const auto& m : prompter.messages) all += m.title + QLatin1Char(' ') + m.text + QLatin1Char('\n');
        return all.toStdString();
    }
    void expectNoRetry() const {
        for (const char* retry : {"try again", "essayer à nouveau"})
            EXPECT_FALSE(told().text.contains(QString::fromUtf8(retry))) << told().text.toStdString();
    }
    // The unit `entry` picked in the window's list.
    template <class Window>
    static void choose(Window& w, const char* entry) {
        w.cboRecords->setCurrentIndex(w.cboRecords->findText(QLatin1String(entry)));
        w.cboRecords_Click(w.cboRecords->currentIndex());
    }
    int legal() const { return count("SELECT COUNT(*) FROM Departments WHERE DepartmentEnglishName = 'Legal'"); }

    std::unique_ptr<CommitRelay> relay;
    int sales = 0, payroll = 0;
};

TEST_P(UnitLostAnswerTest, ANewDepartmentIsReadBackAndAddedOnce) {
    struct Case {
        const char* name;
        UnitLostCut cut;
        bool away;
        const char* title;
        const char* text;
        int rows;       // Legal departments after the first save
        bool keptSave;  // the boxes and SAVE stay for another save
    };
    const Case cases[] = {
        {"answer lost", UnitLostCut::AfterCommit, false, "OPERATION COMPLETED:",
         "the database shows that the change was saved", 1, false},
        {"commit lost", UnitLostCut::BeforeCommit, false, "AN ERROR HAS OCCURRED:",
         "the database shows that the change was not saved", 0, true},
        {"answer lost, server away", UnitLostCut::AfterCommit, true, "AN ERROR HAS OCCURRED:",
         "the change may have been saved. Look at the data before making the change again.", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDepartments w;
        ASSERT_TRUE(w.Open());
        w.cmdAdd_Click();
        w.txtEnglishName->setText("Legal");
        w.txtFrenchName->setText("Juridique");
        cutNextCommit(c.cut, c.away);
        w.cmdAdd_Click();
        relay->refuseNewConnections(false);
        EXPECT_EQ(told().title, c.title);
        EXPECT_TRUE(told().text.contains(c.text)) << told().text.toStdString();
        expectNoRetry();
        EXPECT_EQ(legal(), c.rows);
        EXPECT_EQ(w.cmdAdd->text(), c.keptSave ? "SAVE" : "Add");
        if (c.keptSave) {
            // SAVE again, the server back: the earlier save is looked for
            // first; one Legal whatever the first save did.
            w.cmdAdd_Click();
            EXPECT_EQ(told().title, "OPERATION COMPLETED:");
            EXPECT_EQ(legal(), 1);
            EXPECT_EQ(w.cmdAdd->text(), "Add");
        }
        EXPECT_GE(w.cboRecords->findText("Legal"), 0) << "listed once read again";
        onMain("DELETE FROM CategoriesDepartments");
        onMain("DELETE FROM Departments WHERE DepartmentEnglishName = 'Legal'");
        prompter.messages.clear();
        w.cmdQuit_Click();
    }
    EXPECT_EQ(relay->cuts(), 3);
}

TEST_P(UnitLostAnswerTest, AModificationADeactivationAndANewGroupAreReadBackToo) {
    // Each window's save, its answer lost: the change is there, told so.
    {
        frmOrganizations w;
        ASSERT_TRUE(w.Open());
        w.cmdModify_Click();
        choose(w, "Sales");
        w.txtEnglishName->setText("Sales East");
        relay->loseNextCommitAnswer();
        w.cmdModify_Click();
        EXPECT_EQ(told().title, "OPERATION COMPLETED:");
        EXPECT_TRUE(told().text.startsWith("All modifications have been recorded.")) << told().text.toStdString();
        EXPECT_TRUE(told().text.contains("the change was saved")) << told().text.toStdString();
        EXPECT_EQ(value("Organizations", sales, "OrganizationEnglishName").toString(), "Sales East");
    }
    {
        frmGroups w;
        ASSERT_TRUE(w.Open());
        w.cmdAdd_Click();
        w.txtEnglishName->setText("Night");
        relay->loseNextCommitAnswer();
        w.cmdAdd_Click();
        EXPECT_EQ(told().title, "OPERATION COMPLETED:");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Groups WHERE GroupEnglishName = 'Night'"), 1);
    }
    {
        frmDepartments w;
        ASSERT_TRUE(w.Open());
        w.cmdDeactivate_Click();
        choose(w, "Payroll");
        relay->dropNextCommit();
        w.cmdDeactivate_Click();
        EXPECT_EQ(told().title, "AN ERROR HAS OCCURRED:");
        EXPECT_TRUE(told().text.contains("the change was not saved")) << told().text.toStdString();
        EXPECT_EQ(value("Departments", payroll, "Active").toInt(), 1);
    }
    EXPECT_EQ(relay->cuts(), 3);

    // Not known, in French: to look first, no retry.
    gblnEnglish = 0;
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdAdd_Click();
    w.txtFrenchName->setText("Juridique");
    relay->loseNextCommitAnswer(true);
    w.cmdAdd_Click();
    relay->refuseNewConnections(false);
    EXPECT_TRUE(told().text.contains("la modification a peut-être été enregistrée")) << told().text.toStdString();
    expectNoRetry();
}

// "Payroll" renamed "Payroll East", the answer lost and not read back (the
// server away a moment): the next UPDATE tells that change for what it is,
// then writes what the window holds now, whether another department was
// chosen or the same entry corrected; a new department typed over after a
// lost answer is told the same way.
TEST_P(UnitLostAnswerTest, AnUnsettledChangeIsToldFirstThenWhatTheWindowHoldsIsWritten) {
    const int audit = addDepartment(sales, "Audit", "Vérification");
    const auto name = [&](int id) { return value("Departments", id, "DepartmentEnglishName").toString(); };
    struct Case {
        const char* name;
        UnitLostCut cut;
        const char* earlier;    // what the first message of the next UPDATE says of the earlier change
        const char* choice;     // another entry chosen after the loss, or none
        const char* typed;      // the name typed before the next UPDATE
        const char* payroll;    // the names afterwards
        const char* auditName;
    };
    const Case cases[] = {
        {"another entry, earlier saved", UnitLostCut::AfterCommit, "database shows that it was saved", "Audit",
         "Audit West", "Payroll East", "Audit West"},
        {"same entry corrected, earlier saved", UnitLostCut::AfterCommit, "database shows that it was saved", nullptr,
         "Payroll North", "Payroll North", "Audit"},
        {"another entry, earlier not saved", UnitLostCut::BeforeCommit, "database shows that it was not saved",
         "Audit", "Audit West", "Payroll", "Audit West"},
        {"same entry corrected, earlier not saved", UnitLostCut::BeforeCommit, "database shows that it was not saved",
         nullptr, "Payroll North", "Payroll North", "Audit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDepartments w;
        ASSERT_TRUE(w.Open());
        w.cmdModify_Click();
        choose(w, "Payroll");
        w.txtEnglishName->setText("Payroll East");
        cutNextCommit(c.cut, true);
        w.cmdModify_Click();
        relay->refuseNewConnections(false);
        ASSERT_TRUE(told().text.contains("may have been saved")) << told().text.toStdString();
        ASSERT_EQ(w.cmdModify->text(), "UPDATE");

        prompter.messages.clear();
        if (c.choice) choose(w, c.choice);
        w.txtEnglishName->setText(c.typed);
        w.cmdModify_Click();
        ASSERT_EQ(titles(), QStringList({"CONFIRM:", "EARLIER CHANGE:", "OPERATION COMPLETED:"})) << everyMessage();
        EXPECT_TRUE(prompter.messages[1].text.contains(QString::fromUtf8("«Payroll East»"))) << everyMessage();
        EXPECT_TRUE(prompter.messages[1].text.contains(c.earlier)) << everyMessage();
        EXPECT_EQ(told().text, "All modifications have been recorded.") << "of this save, as written";
        EXPECT_EQ(name(payroll), c.payroll);
        EXPECT_EQ(name(audit), c.auditName);
        onMain("UPDATE Departments SET DepartmentEnglishName = 'Payroll' WHERE RecordID = ?", {payroll});
        onMain("UPDATE Departments SET DepartmentEnglishName = 'Audit' WHERE RecordID = ?", {audit});
        w.cmdQuit_Click();
    }

    // A new department, its answer lost; its name then edited: the earlier
    // one is told saved, and the one the window holds is added as well.
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdAdd_Click();
    w.txtEnglishName->setText("Legal");
    w.txtFrenchName->setText("Juridique");
    relay->loseNextCommitAnswer(true);
    w.cmdAdd_Click();
    relay->refuseNewConnections(false);
    prompter.messages.clear();
    w.txtEnglishName->setText("Legal Affairs");
    w.cmdAdd_Click();
    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "EARLIER CHANGE:", "OPERATION COMPLETED:"})) << everyMessage();
    EXPECT_TRUE(prompter.messages[1].text.contains(QString::fromUtf8("«Legal». Read again now, the database shows "
                                                                     "that it was saved.")))
        << everyMessage();
    EXPECT_EQ(legal(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Departments WHERE DepartmentEnglishName = 'Legal Affairs'"), 1);
    EXPECT_EQ(relay->cuts(), 5);
}

// After a loss the server stays away at the next UPDATE: nothing is
// written and the change is kept unsettled; once back, it is told first.
TEST_P(UnitLostAnswerTest, AnEarlierChangeThatStillCannotBeReadStopsTheNextSave) {
    frmDepartments w;
    ASSERT_TRUE(w.Open());
    w.cmdModify_Click();
    choose(w, "Payroll");
    w.txtEnglishName->setText("Payroll East");
    relay->loseNextCommitAnswer(true);
    w.cmdModify_Click();
    prompter.messages.clear();
    w.txtEnglishName->setText("Payroll North");
    w.cmdModify_Click();  // still away
    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "AN ERROR HAS OCCURRED:"})) << everyMessage();
    EXPECT_TRUE(told().text.contains("cannot be reached")) << everyMessage();
    EXPECT_EQ(w.txtEnglishName->text(), "Payroll North") << "kept";
    relay->refuseNewConnections(false);
    EXPECT_EQ(value("Departments", payroll, "DepartmentEnglishName").toString(), "Payroll East");
    prompter.messages.clear();
    w.cmdModify_Click();
    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "EARLIER CHANGE:", "OPERATION COMPLETED:"})) << everyMessage();
    EXPECT_EQ(value("Departments", payroll, "DepartmentEnglishName").toString(), "Payroll North");
}

TALLYRA_ON_BOTH_ENGINES(UnitLostAnswerTest);

} // namespace

// The unit windows on the server when the connection drops at a save's
// COMMIT, or the network goes silent there (a relay on 127.0.0.1): the
// window reads its row back and tells what it found, never "try again";
// SAVE pressed again never makes a second department, even when the first
// could not be read back.
#include "StructureFixture.h"

#include "structure/frmDepartments.h"
#include "structure/frmGroups.h"
#include "structure/frmOrganizations.h"
#include "support/CommitRelay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>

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
    // cannot be reached again until the message is shown. A silence lasts
    // far longer than the program may wait, until the message is shown.
    void cutNextCommit(UnitLostCut cut, bool away) {
        if (cut == UnitLostCut::AfterCommit) relay->loseNextCommitAnswer(away);
        else if (cut == UnitLostCut::SilentAtCommit) relay->goSilentAtNextCommit(120000);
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
    // The departments named as the first one typed, in either language.
    int legal() const {
        return count("SELECT COUNT(*) FROM Departments WHERE DepartmentEnglishName = 'Legal' OR "
                     "DepartmentFrenchName = 'Juridique'");
    }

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
        {"network silent at the commit", UnitLostCut::SilentAtCommit, false, "AN ERROR HAS OCCURRED:",
         "the change may have been saved. Look at the data before making the change again.", 0, true},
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
        EXPECT_EQ(relay->silent(), c.cut == UnitLostCut::SilentAtCommit) << "told while the network is silent";
        relay->refuseNewConnections(false);
        EXPECT_EQ(told().title, c.title);
        EXPECT_TRUE(told().text.contains(c.text)) << told().text.toStdString();
        expectNoRetry();
        EXPECT_EQ(legal(), c.rows);
        relay->speakAgain();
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
        onMain("DELETE FROM Departments WHERE DepartmentFrenchName = 'Juridique'");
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
// server away a moment). Another unit picked, the kept change is read back
// first and ends as a save ends; pressed again on the entry corrected since,
// the earlier change found saved is completed, the correction is told not
// written, and only a press after that writes it, through every check.
TEST_P(UnitLostAnswerTest, AKeptChangeEndsAsASaveBeforeAnythingElseIsWritten) {
    const int audit = addDepartment(sales, "Audit", "Vérification");
    const auto name = [&](int id) { return value("Departments", id, "DepartmentEnglishName").toString(); };
    struct Case {
        const char* name;
        UnitLostCut cut;
        const char* choice;         // another entry picked after the loss, or none
        QStringList pressTitles;    // UPDATE pressed (after the pick) with the corrected name
        const char* told;           // in the last message of that press
        const char* payroll;        // the names afterwards
        const char* auditName;
    };
    const QStringList completedAlone{"CONFIRM:", "OPERATION COMPLETED:"};
    const Case cases[] = {
        {"another entry, earlier saved", UnitLostCut::AfterCommit, "Audit", {}, nullptr, "Payroll East", "Audit"},
        {"another entry, earlier not saved", UnitLostCut::BeforeCommit, "Audit", completedAlone,
         "All modifications have been recorded.", "Payroll", "Audit West"},
        {"same entry corrected, earlier saved", UnitLostCut::AfterCommit, nullptr, completedAlone,
         "What was changed in the window since was not written", "Payroll East", "Audit"},
        {"same entry corrected, earlier not saved", UnitLostCut::BeforeCommit, nullptr, completedAlone,
         "All modifications have been recorded.", "Payroll North", "Audit"},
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
        if (c.choice) {
            choose(w, c.choice);
            const bool saved = c.cut == UnitLostCut::AfterCommit;
            ASSERT_EQ(titles(), QStringList({saved ? "OPERATION COMPLETED:" : "AN ERROR HAS OCCURRED:"}))
                << everyMessage();
            EXPECT_TRUE(told().text.contains(saved ? "the database shows that the change was saved"
                                                   : "the database shows that the change was not saved"))
                << everyMessage();
            if (saved) {
                EXPECT_TRUE(told().text.startsWith("All modifications have been recorded.")) << everyMessage();
                EXPECT_EQ(w.cmdModify->text(), "Modify") << "idle: the pick waits for a new choice";
            }
            prompter.messages.clear();
        }
        if (!c.pressTitles.isEmpty()) {
            w.txtEnglishName->setText(c.choice ? "Audit West" : "Payroll North");
            w.cmdModify_Click();
            ASSERT_EQ(titles(), c.pressTitles) << everyMessage();
            EXPECT_TRUE(told().text.contains(c.told)) << everyMessage();
        }
        EXPECT_EQ(name(payroll), c.payroll);
        EXPECT_EQ(name(audit), c.auditName);
        if (QString(c.payroll) == "Payroll East" && !c.choice) {
            // Pressed again on the entry as the database holds it now.
            EXPECT_EQ(w.cmdModify->text(), "Modify");
            prompter.messages.clear();
            w.cmdModify_Click();
            choose(w, "Payroll East");
            w.txtEnglishName->setText("Payroll North");
            w.cmdModify_Click();
            EXPECT_EQ(titles(), completedAlone) << everyMessage();
            EXPECT_EQ(name(payroll), "Payroll North");
        }
        onMain("UPDATE Departments SET DepartmentEnglishName = 'Payroll' WHERE RecordID = ?", {payroll});
        onMain("UPDATE Departments SET DepartmentEnglishName = 'Audit' WHERE RecordID = ?", {audit});
        prompter.messages.clear();
        w.cmdCancelOperation_Click();
        w.cmdQuit_Click();
    }
}

// A new unit whose answer was lost, its name edited before SAVE is pressed
// again: the earlier one is found saved and completed, the edit is not
// written, and typed again it meets the duplicate-name check (units are
// never deleted: a second «Juridique» or «Nord» would stay for good).
TEST_P(UnitLostAnswerTest, ANewUnitFoundSavedLeavesItsEditToEveryCheck) {
    const auto organizations = [&] {
        return count("SELECT COUNT(*) FROM Organizations WHERE OrganizationEnglishName = 'North' OR "
                     "OrganizationFrenchName = 'Nord'");
    };
    struct Case {
        const char* name;
        std::function<int()> rows;
    };
    const Case cases[] = {{"department", [&] { return legal(); }}, {"organisation", organizations}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool department = QString(c.name) == "department";
        std::unique_ptr<structure::UnitWindow> window;
        frmOrganizations* organization = nullptr;
        if (department) {
            window = std::make_unique<frmDepartments>();
        } else {
            auto made = std::make_unique<frmOrganizations>();
            organization = made.get();
            window = std::move(made);
        }
        structure::UnitWindow& w = *window;
        ASSERT_TRUE(w.Open());
        const auto typeNames = [&](const char* english) {
            w.txtEnglishName->setText(english);
            w.txtFrenchName->setText(department ? "Juridique" : "Nord");
            if (!organization) return;
            organization->txtAddressLine1->setText("1 Main Street");
            organization->txtCity->setText("Lille");
            organization->txtState->setText("Nord");
            organization->txtCountry->setText("France");
        };
        w.cmdAdd_Click();
        typeNames(department ? "Legal" : "North");
        relay->loseNextCommitAnswer(true);
        w.cmdAdd_Click();
        relay->refuseNewConnections(false);
        ASSERT_EQ(w.cmdAdd->text(), "SAVE");
        prompter.messages.clear();
        w.txtEnglishName->setText(department ? "Legal Affairs" : "North East");
        w.cmdAdd_Click();
        ASSERT_EQ(titles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"})) << everyMessage();
        EXPECT_TRUE(told().text.contains("What was changed in the window since was not written")) << everyMessage();
        EXPECT_EQ(c.rows(), 1);
        EXPECT_EQ(w.cmdAdd->text(), "Add");
        // Typed again: refused as a name already used.
        prompter.messages.clear();
        w.cmdAdd_Click();
        typeNames(department ? "Legal Affairs" : "North East");
        w.cmdAdd_Click();
        ASSERT_EQ(titles(), QStringList({"ERROR:"})) << everyMessage();
        EXPECT_EQ(c.rows(), 1);
        prompter.messages.clear();
        w.cmdCancelOperation_Click();
        w.cmdQuit_Click();
    }
}

// A deactivation whose answer was lost and not read back: pressed again,
// it is read back and done, never "changed at another workstation"; a kept
// one let go (cancelled) is read back and completed as well.
TEST_P(UnitLostAnswerTest, AKeptDeactivationIsReadBackPressedAgainOrLetGo) {
    const int audit = addDepartment(sales, "Audit", "Vérification");
    for (const bool pressedAgain : {true, false}) {
        SCOPED_TRACE(pressedAgain ? "pressed again" : "cancelled");
        const int unit = pressedAgain ? payroll : audit;
        frmDepartments w;
        ASSERT_TRUE(w.Open());
        w.cmdDeactivate_Click();
        choose(w, pressedAgain ? "Payroll" : "Audit");
        relay->loseNextCommitAnswer(true);
        w.cmdDeactivate_Click();
        relay->refuseNewConnections(false);
        ASSERT_TRUE(told().text.contains("may have been saved")) << everyMessage();
        prompter.messages.clear();
        if (pressedAgain) w.cmdDeactivate_Click();
        else w.cmdCancelOperation_Click();
        ASSERT_FALSE(titles().isEmpty());
        EXPECT_EQ(told().title, "OPERATION COMPLETED:") << everyMessage();
        EXPECT_TRUE(told().text.contains("the database shows that the change was saved")) << everyMessage();
        EXPECT_FALSE(everyMessage().find("3197") != std::string::npos) << everyMessage();
        EXPECT_EQ(value("Departments", unit, "Active").toInt(), 0);
        EXPECT_EQ(w.cmdAdd->text(), "Add") << "idle again";
        EXPECT_EQ(w.cmdModify->text(), "Modify");
        w.cmdQuit_Click();
    }
}

// An inactive department picked and its reactivation's COMMIT cut: what
// reading back found is told, never that it may have been; found saved, the
// department is chosen for editing, active.
TEST_P(UnitLostAnswerTest, AReactivationIsToldForWhatReadingBackFound) {
    const struct {
        const char* what;
        UnitLostCut cut;
        int active;
    } cases[] = {{"commit lost", UnitLostCut::BeforeCommit, 0}, {"answer lost", UnitLostCut::AfterCommit, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int unit = addDepartment(sales, QString::fromLatin1(c.what), QString::fromLatin1(c.what), 0);
        frmDepartments w;
        ASSERT_TRUE(w.Open());
        w.cmdModify_Click();
        prompter.messages.clear();
        prompter.answerButton(1);  // Yes: reactivate it
        cutNextCommit(c.cut, false);
        choose(w, c.what);
        EXPECT_EQ(value("Departments", unit, "Active").toInt(), c.active);
        EXPECT_EQ(everyMessage().find("may have been saved"), std::string::npos) << everyMessage();
        if (c.active == 0) {
            EXPECT_EQ(titles(), QStringList({"DEPARTMENT INACTIVE:", "AN ERROR HAS OCCURRED:"})) << everyMessage();
            EXPECT_TRUE(told().text.contains("the change was not saved")) << everyMessage();
            EXPECT_FALSE(w.cmdModify->isEnabled());
        } else {
            EXPECT_EQ(titles(), QStringList({"DEPARTMENT INACTIVE:"})) << everyMessage();
            EXPECT_EQ(w.txtEnglishName->text(), QString::fromLatin1(c.what));
            EXPECT_TRUE(w.cmdModify->isEnabled());
        }
        w.cmdQuit_Click();
    }
    EXPECT_EQ(relay->cuts(), 2);
}

// After a loss the server stays away at the next UPDATE: nothing is
// written and the change stays kept; once back, the earlier change is
// found saved and completed, what was typed since is told not written.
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
    EXPECT_TRUE(told().text.contains("Nothing was written now")) << everyMessage();
    EXPECT_EQ(w.txtEnglishName->text(), "Payroll North") << "kept";
    relay->refuseNewConnections(false);
    EXPECT_EQ(value("Departments", payroll, "DepartmentEnglishName").toString(), "Payroll East");
    prompter.messages.clear();
    w.cmdModify_Click();
    ASSERT_EQ(titles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"})) << everyMessage();
    EXPECT_TRUE(told().text.contains("What was changed in the window since was not written")) << everyMessage();
    EXPECT_EQ(value("Departments", payroll, "DepartmentEnglishName").toString(), "Payroll East");
}

TALLYRA_ON_BOTH_ENGINES(UnitLostAnswerTest);

} // namespace

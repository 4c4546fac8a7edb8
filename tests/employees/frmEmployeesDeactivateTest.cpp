// Deactivating the employee on the window: the confirmation, the reason,
// the refusals, and a failure that leaves every row as it was.
#include "EmployeeYearFixture.h"

#include "employees/EmployeeDeactivation.h"
#include "employees/frmEmployees.h"
#include "support/CommitRelay.h"

#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

namespace {

// Each test starts with two rows for one employee, Ann's own and a copy for the next fiscal year,
// and with the window already opened, loaded and activated. The tests queue the answers to the
// prompts, run the deactivation, then check the messages, both rows and the state of the window.
class frmEmployeesDeactivateTest : public EmployeeYearFixture {
protected:
    void SetUp() override {
        EmployeeYearFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the rows would still be inserted and the window opened.
        if (IsSkipped()) return;
        ann = employee("Doe", "Ann", acme, sales, north);
        // PreviousID holds Ann's RecordID and ties this row to hers. The tests expect a
        // deactivation to reach both rows or neither.
        copy = employee("Doe", "Ann", acme, sales, north, {{"FiscalYear", nextYear}, {"PreviousID", ann}});
        logIn(acme, sales, north, "GODg", "G");
        ASSERT_TRUE(w.Open());
        w.Form_Load();
        ASSERT_TRUE(w.Form_Activate());
    }
    void TearDown() override {
        // The hook is set outside the fixture and would outlive the test. Clearing it here, which
        // also runs after a failed assertion, keeps a throwing hook out of the next test.
        employees::setDeactivationStepHook({});
        EmployeeYearFixture::TearDown();
    }
    // The Deactivate click, the picker choosing Ann.
    void deactivateAnn() {
        // The picker is shared too, and the lambda holds this fixture's pointer, so it is removed
        // as soon as the click returns.
        employees::EmployeePicker() = [this](QWidget*) { return qint32(ann); };
        w.cmdDeactivate->click();
        employees::EmployeePicker() = nullptr;
    }
    // Ann on the window as the picker and the loader leave her, for the
    // window driven directly.
    void loadAnn() {
        w.BeginDeactivate();
        w.mlRecordID = qint32(ann);
        w.txtFirstName->setText("Ann");
        w.txtName->setText("Doe");
        w.EmployeeLoadedForDeactivate();
        w.ShowState();
    }
    // toInt gives 0 for a NULL as well as for a stored 0, so either one counts as not deactivated.
    int deactivated(qint64 emp) { return value("SELECT DeactivatedDate FROM Employees WHERE RecordID = ?", {emp}).toInt(); }
    void expectIdleAndNothingWritten() {
        EXPECT_EQ(deactivated(ann), 0);
        EXPECT_EQ(deactivated(copy), 0);
        EXPECT_EQ(w.mlRecordID, 0);
        EXPECT_EQ(w.mblnDeactivating, 0);
        EXPECT_TRUE(w.cmdAdd->isEnabled());
        EXPECT_EQ(w.txtName->text(), "");
    }

    // Constructed with the fixture object, so before SetUp inserts the rows and logs in; whatever
    // depends on those has to wait for Open and the form calls.
    frmEmployees w;
    qint64 ann = 0, copy = 0;
};

TEST_P(frmEmployeesDeactivateTest, YesAndAReasonDeactivateHimAndHisCopyAndTheWindowIsIdleAgain) {
    // The answers are queued before the click because the prompts come up while the click is being
    // handled. Button 1 goes on to the reason.
    prompter.answerButton(1).answerInput(QString("l'employé est parti"));
    deactivateAnn();
    // The prompt for the reason is not counted here: the two messages are the confirmation and the
    // completion.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "CONFIRM:");
    EXPECT_EQ(prompter.messages[0].text, "Do you really wish to deactivate Ann Doe?\r\n\r\nNOTE: This process is "
                                         "irreversible! Deactivated employees cannot be reactivated.");
    EXPECT_EQ(prompter.messages[0].buttonSet, 4);
    EXPECT_EQ(prompter.messages[1].title, "OPERATION COMPLETED:");
    EXPECT_EQ(prompter.messages[1].text, "The selected employee has been deactivated.");
    for (qint64 e : {ann, copy}) {
        EXPECT_EQ(deactivated(e), today);
        // The apostrophe typed in the reason is stored as a backtick, while the accented letter is
        // kept.
        EXPECT_EQ(value("SELECT ReasonForDeactivation FROM Employees WHERE RecordID = ?", {e}).toString(),
                  "l`employé est parti");
        EXPECT_EQ(value("SELECT DeactivatedBy FROM Employees WHERE RecordID = ?", {e}).toString(), "LOGGED");
    }
    EXPECT_EQ(w.mlRecordID, 0);
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_TRUE(w.cmdQuit->isEnabled());
    EXPECT_EQ(w.txtFirstName->text(), "");
}

TEST_P(frmEmployeesDeactivateTest, NoAClosedBoxCancelOrNoReasonWriteNothing) {
    struct Case {
        const char* answer;
        std::function<void(ui::ScriptedPrompter&)> script;
        // Tells how far the case got: No and a closed box stop at the confirmation, while a
        // missing reason brings up one more message.
        const char* lastTitle;
    };
    // std::nullopt is a cancelled input and QString() an accepted but empty one; both must end in
    // the same cancellation.
    const std::vector<Case> cases = {
        {"No", [](ui::ScriptedPrompter& p) { p.answerButton(2); }, "CONFIRM:"},
        {"closed", [](ui::ScriptedPrompter& p) { p.answerClose(); }, "CONFIRM:"},
        {"Cancel", [](ui::ScriptedPrompter& p) { p.answerButton(1).answerInput(std::nullopt); }, "OPERATION CANCELLED:"},
        {"nothing typed", [](ui::ScriptedPrompter& p) { p.answerButton(1).answerInput(QString()); }, "OPERATION CANCELLED:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        prompter.messages.clear();
        c.script(prompter);
        deactivateAnn();
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().title, c.lastTitle);
        // Going through QString compares the text; two const char pointers would be compared by
        // address.
        if (QString(c.lastTitle) == "OPERATION CANCELLED:") {
            EXPECT_EQ(prompter.messages.back().text,
                      "You did not specify a reason for the deactivation of Ann Doe. The operation is now cancelled.");
        }
        expectIdleAndNothingWritten();
        // Shows that the case went through all its prompts, for example that Cancel really got as
        // far as the reason.
        EXPECT_TRUE(prompter.allAnswered());
    }
}

TEST_P(frmEmployeesDeactivateTest, AFailureAfterHisRowIsShownLoggedAndLeavesEveryRowAsItWas) {
    // Throws at the step for next year's copy, so the check that Ann's date is still 0 shows that
    // her own update was undone as well.
    employees::setDeactivationStepHook([](const QString& step) {
        if (step == "NextYear") throw dao::DaoError(3260, "Couldn't update; currently locked.");
    });
    prompter.answerButton(1).answerInput(QString("Left"));
    deactivateAnn();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[1].text.startsWith(
        "The following error has occurred as the selected record was being modified:\r\n\r\n3260: "));
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("\tfrmEmployees\tcmdDeactivate_Click\t")) << log[0].toStdString();
    expectIdleAndNothingWritten();
}

// On the server, the deactivation's commit answer lost: his row is read
// back and the window tells what it found, not that it may have been
// saved.
TEST_P(frmEmployeesDeactivateTest, ADeactivationWhoseAnswerWasLostIsReadBack) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    struct Case {
        const char* name;
        CommitRelay::Cut cut;
        const char* title;
        const char* text;
        int deactivatedOn;
    };
    const Case cases[] = {
        {"answer lost", CommitRelay::Cut::AfterCommit, "OPERATION COMPLETED:",
         "the database shows that the change was saved", today},
        {"commit lost", CommitRelay::Cut::BeforeCommit, "AN ERROR HAS OCCURRED:",
         "the database shows that the change was not saved", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case does deactivate Ann, so both rows are reset each time. This comes before
        // the relay is armed, leaving the cut for the deactivation's own commit.
        db.Execute("UPDATE Employees SET DeactivatedDate = 0 WHERE RecordID IN (?, ?)", {ann, copy});
        if (c.cut == CommitRelay::Cut::AfterCommit) relay.loseNextCommitAnswer();
        else relay.dropNextCommit();
        prompter.messages.clear();
        prompter.answerButton(1).answerInput(QString("Left"));
        deactivateAnn();
        EXPECT_EQ(prompter.messages.back().title, c.title);
        EXPECT_TRUE(prompter.messages.back().text.contains(c.text)) << prompter.messages.back().text.toStdString();
        EXPECT_EQ(deactivated(ann), c.deactivatedOn);
        EXPECT_EQ(w.mlRecordID, 0);
    }
    // One cut per case, so neither deactivation got its commit through undisturbed.
    EXPECT_EQ(relay.cuts(), 2);
}

TEST_P(frmEmployeesDeactivateTest, AUserWhoOnlyViewsOrApprovesHimIsRefused) {
    for (const bool approves : {false, true}) {
        SCOPED_TRACE(approves ? "approves him" : "views him");
        // The window driven directly, past the picker.
        giGlobalLevelModify = 0;
        giIsAuthorizedToApprove = approves ? 1 : 0;
        // In the second pass the logged-in user is made Ann's attendance approver, which still
        // must not allow a deactivation.
        db.Execute("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {approves ? glUserID : 0, ann});
        prompter.messages.clear();
        // Loaded again in each pass, since a refusal leaves the window empty with mlRecordID at 0.
        loadAnn();
        w.DeactivateLoadedEmployee();
        // A single message means the refusal comes before the confirmation, so no answers are
        // queued.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED:");
        EXPECT_EQ(prompter.messages[0].text, "You are not authorized to deactivate Ann Doe!");
        expectIdleAndNothingWritten();
    }
}

TALLYRA_ON_BOTH_ENGINES(frmEmployeesDeactivateTest);

} // namespace

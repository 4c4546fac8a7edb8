// The employee form on the real window: each kind of box filter, the leave
// rules, the grant rule and cascade on the boxes, and the approver paths.
#include "EmployeeWindowFixture.h"

#include "employees/frmGetApproverFromList.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace modCommon;
using employees::ApproverLevel;

namespace {

// Drives the real form through key events, clicks and its own slots, and reads the result from its
// boxes, its members and the prompter, which records messages and dialogs. SetUp adds two
// employees allowed to approve, whose ids the approver test uses.
class EmployeeFormInputTest : public EmployeeWindowTest {
public:
    void SetUp() override {
        EmployeeWindowTest::SetUp();
        if (IsSkipped()) return;
        const qint64 acme = organization("Acme");
        const qint64 sales = department("Sales", acme);
        for (const char* name : {"Boss", "Chief"})
            approvers.push_back(insertRow(db, "Employees", {{"FiscalYear", giFiscalYear}, {"OrganizationID", acme},
                                                            {"DepartmentID", sales}, {"FamilyName", name},
                                                            {"FirstName", "Ann"}, {"IsAuthorizedToApprove", 1}}));
    }
    // The event goes straight to the box and is handled before sendEvent returns, so the leave
    // rules run without the window holding real focus.
    static void leave(QWidget* box) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // it is emitted by hand. An id that is not listed gives index -1.
    static void pick(QComboBox* box, qint64 id) {
        const int index = box->findData(id);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Boss first, Chief second, in the order of the loop in SetUp.
    std::vector<qint64> approvers;
};

TEST_P(EmployeeFormInputTest, EachBoxFiltersWhatIsTypedOrPastedAndShapesItOnLeaving) {
    frmEmployees w;
    ASSERT_TRUE(open(w));
    w.cmdAdd->click();
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* shown;   // after typing
        const char* left;    // after leaving the box
    };
    // Typing and leaving are two separate steps. In the first row the keys drop the digit and the
    // blank and turn the apostrophe into a backquote; leaving then raises the first letter. A rate
    // is typed freely and shaped on leaving: 12.5.3 is read up to its second point and becomes
    // 12.50, and a lone point becomes 0.00.
    const Case cases[] = {
        {w.txtName, "o'hara3 x", "o`harax", "O`harax"},
        {w.txtFirstName, "jean-pierre-", "jean-pierre-", "Jean-Pierre-"},
        {w.txtUserName, "o'neil 2", "oneil2", "ONEIL2"},
        {w.txtPassword, "se'cret!", "secret", "SECRET"},
        {w.txtStateProvince, "New York", "New York", "New York"},
        {w.txtPostalCode, "h2x 1y4", "h2x 1y4", "H2X 1Y4"},
        {w.txtEMail, "ann o'@x.com", "anno@x.com", "anno@x.com"},
        {w.txtPhoneHome, "(514) 555-0100", "514555-0100", "514555-0100"},
        {w.txtHourlyRate, "12.5.3", "12.5.3", "12.50"},
        {w.txtHourlyRate, ".", ".", "0.00"},
        {w.txtHourlyRate, "7", "7", "7.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->clear();
        QTest::keyClicks(c.box, QString::fromUtf8(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.shown));
        leave(c.box);
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.left));
    }
    // An empty rate stays empty on leaving; it does not become 0.00.
    w.txtHourlyRate->clear();
    leave(w.txtHourlyRate);
    EXPECT_EQ(w.txtHourlyRate->text(), "");
    // Pasted text passes no key filter, by the keyboard or the box's own
    // paste; the leave rules still apply. A box of digits takes digits only.
    struct Pasted {
        QWidget* box;
        bool keyboard;
        const char* text;
        const char* kept;
    };
    // The phone box is the exception among these: its own paste keeps digits and hyphens only, and
    // Ctrl+V puts nothing in it, even for 514.
    const Pasted pasted[] = {
        {w.txtName, false, "d'Arc 2", "d'Arc 2"},
        {w.txtUserName, true, "o'neil 2", "o'neil 2"},
        {w.txtEMail, true, "ann_o'hara@x.com", "ann_o'hara@x.com"},
        {w.txtAddressLine1, false, "12 \"B\" Street #4", "12 \"B\" Street #4"},
        {w.txtComment, true, "Said \"#1\"", "Said \"#1\""},
        {w.txtPhoneHome, false, "(514) 555-0100", "514555-0100"},
        {w.txtPhoneHome, true, "514", ""},
    };
    for (const Pasted& c : pasted) {
        SCOPED_TRACE(std::string(c.text) + (c.keyboard ? " by Ctrl+V" : " by paste"));
        // The comment is a QPlainTextEdit and the others are QLineEdit, so one of the two casts is
        // null and tells which calls to use.
        auto* line = qobject_cast<QLineEdit*>(c.box);
        auto* plain = qobject_cast<QPlainTextEdit*>(c.box);
        if (line) line->clear();
        else plain->clear();
        QApplication::clipboard()->setText(QString::fromUtf8(c.text));
        if (c.keyboard) QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        else if (line) line->paste();
        else plain->paste();
        EXPECT_EQ(line ? line->text() : plain->toPlainText(), QString::fromUtf8(c.kept));
    }
    // The box still holds the text pasted in the loop. Leaving it raises the first letter and
    // lowers the rest, d'Arc to D'arc, but takes out neither the digit nor the apostrophe.
    leave(w.txtName);
    EXPECT_EQ(w.txtName->text(), "D'arc 2");
    EXPECT_EQ(w.txtName->maxLength(), 35);
    EXPECT_EQ(w.txtPassword->maxLength(), 15);
    EXPECT_EQ(w.txtUserName->maxLength(), 50);
    // Only the letter is stopped while typing; the result, 13, shows that the key filter does not
    // check the range.
    QTest::keyClicks(w.cboBirthMonth->lineEdit(), "1x3");
    EXPECT_EQ(w.cboBirthMonth->currentText(), "13");
}

TEST_P(EmployeeFormInputTest, TheGrantRuleOpensBoxesAndTheCascadeMovesThem) {
    gsUserName = "JDOE";
    // The rights of the logged-in user decide which boxes open, so they are set before the window
    // is.
    giGroupLevelRead = giGroupLevelCreate = 1;
    frmEmployees w;
    ASSERT_TRUE(open(w));
    w.cmdAdd->click();
    std::vector<QString> enabled;
    for (QCheckBox* c : w.ProfileCheckBoxes())
        if (c->isEnabled() && c != w.chkIrregularHours) enabled.push_back(c->objectName());
    // Holding read and create for the group lets him give those two and the individual create, and
    // no more. The irregular hours box is left out of the comparison.
    EXPECT_EQ(enabled, (std::vector<QString>{"chkGroup_ReadOnly", "chkGroup_CreateOnly", "chkIndividual_CreateOnly"}));
    EXPECT_TRUE(w.cmdGetApprover1FromList->isEnabled());

    // Creating needs reading: ticking create ticks read, and unticking read takes create away
    // again. The cascade does not climb to the absolute right.
    w.chkGroup_CreateOnly->click();
    EXPECT_TRUE(w.chkGroup_ReadOnly->isChecked());
    EXPECT_FALSE(w.chkGroup_Absolute->isChecked());
    w.chkGroup_ReadOnly->click();
    EXPECT_FALSE(w.chkGroup_CreateOnly->isChecked());

    // The categories module ticks the hidden categories; neither reaches
    // the row of a user who may not give them.
    w.chkModuleCategories->setChecked(true);
    // setChecked does not emit clicked, so the handler that runs the cascade is called directly.
    w.chkModuleCategories_Click();
    EXPECT_TRUE(w.chkViewHiddenCategories->isChecked());
    // The row is built from the user's own rights as well as from the ticks: both boxes are ticked
    // in the window, yet both privileges are 0 here.
    const employees::Profile saved = w.RecordFromWindow().profile;
    EXPECT_EQ(saved.at(employees::Privilege::AccessToCategoriesModule), 0);
    EXPECT_EQ(saved.at(employees::Privilege::AccessToRestrictedCategory), 0);
    EXPECT_EQ(saved.at(employees::Level::Self, employees::Strength::Read), 1);
}

TEST_P(EmployeeFormInputTest, ApproversComeFromAPickNeverFromTypingOrTheEmployeeHimself) {
    frmEmployees w;
    ASSERT_TRUE(open(w));
    w.cmdAdd->click();
    // Emptied so that the count at the end covers the list pickers alone.
    prompter.modalForms.clear();  // the template offered, declined
    const qint64 boss = approvers[0], chief = approvers[1];

    // A backup without a main approver is refused: the box is emptied, the id stays 0 and the
    // focus is asked for on the first box.
    pick(w.cboApprovedBy_SecondLevel, chief);  // no main approver yet
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("first level of approval before"));
    EXPECT_EQ(w.mlApprovalBy_SecondLevel, 0);
    EXPECT_EQ(w.cboApprovedBy_SecondLevel->currentText(), "");
    EXPECT_EQ(w.mFocusRequest, w.cboApprovedBy_FirstLevel);

    pick(w.cboApprovedBy_FirstLevel, boss);
    EXPECT_EQ(w.mlApprovalBy_FirstLevel, boss);
    pick(w.cboApprovedBy_SecondLevel, boss);
    EXPECT_TRUE(prompter.messages.back().text.contains("cannot be the same as the first one"));
    EXPECT_EQ(w.mlApprovalBy_SecondLevel, 0);
    pick(w.cboApprovedBy_SecondLevel, chief);
    EXPECT_EQ(w.mlApprovalBy_SecondLevel, chief);
    pick(w.cboApprovedBy_FirstLevel, chief);  // the backup again, as main
    EXPECT_TRUE(prompter.messages.back().text.contains("cannot be the same as the first one"));
    // The refusal clears the main approver; it does not go back to Boss, who was chosen before.
    EXPECT_EQ(w.mlApprovalBy_FirstLevel, 0);

    // One typed letter empties the box and its id together, so a name on show cannot differ from
    // the approver that would be saved.
    QTest::keyClicks(w.cboApprovedBy_SecondLevel->lineEdit(), "x");
    EXPECT_EQ(w.cboApprovedBy_SecondLevel->currentText(), "");
    EXPECT_EQ(w.mlApprovalBy_SecondLevel, 0);

    // The list picker: a choice becomes the approver, closing changes
    // nothing, and the employee himself is refused.
    const size_t shown = prompter.messages.size();
    // Plays the picker dialog: it leaves the choice in the shared hand-over, as the caller expects
    // to find it, and then accepts.
    auto choosing = [](qint64 id) {
        return [id](QDialog&) {
            employees::approverHandOver().mlApprover = qint32(id);
            employees::approverHandOver().msApprover = "Boss, Ann";
            return int(QDialog::Accepted);
        };
    };
    prompter.answerModal(choosing(boss));
    w.cmdGetApprover1FromList->click();
    EXPECT_EQ(w.mlApprovalBy_FirstLevel, boss);
    EXPECT_TRUE(w.cboApprovedBy_FirstLevel->currentText().contains("Boss, Ann"));
    prompter.answerModal([](QDialog&) { return int(QDialog::Rejected); });
    w.cmdGetApprover1FromList->click();
    // Only an accepted dialog may change the approver, so Boss from the pick before stays.
    EXPECT_EQ(w.mlApprovalBy_FirstLevel, boss);
    EXPECT_EQ(prompter.messages.size(), shown);
    // Chief differs from the main approver, Boss, so the refusal below can come only from his
    // being the employee himself.
    w.mlRecordID = qint32(chief);  // as when Chief himself is edited
    prompter.answerModal(choosing(chief));
    w.cmdGetApprover2FromList->click();
    EXPECT_TRUE(prompter.messages.back().text.contains("cannot approve his or her own"));
    EXPECT_EQ(w.mlApprovalBy_SecondLevel, 0);
    EXPECT_EQ(prompter.modalForms.size(), 3u);
}

TALLYRA_ON_BOTH_ENGINES(EmployeeFormInputTest);

} // namespace

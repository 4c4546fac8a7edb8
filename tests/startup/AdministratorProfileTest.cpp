// The administrator's profile: his own row, the organisation's name only
// while none is recorded, and a failed save that says so.
#include "StartupDatabases.h"

#include "startup/frmUpdateAdminInfo.h"
#include "support/CommitRelay.h"

#include <QLineEdit>

using namespace modCommon;

namespace {

class AdministratorProfileTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        if (IsSkipped()) return;
        year = addYear("2025", 45658, 46022);
        // A namesake in a fiscal year comes first and must be left alone.
        namesake = addEmployee("ADMIN", "", year, {{"FirstName", "Not"}, {"FamilyName", "Him"}});
        admin = addEmployee("ADMIN", "", 0, {{"FirstName", " Ada "}, {"FamilyName", "Root"}, {"EMailAddress", "a@b.c"}});
        onMain("INSERT INTO Identification (Company) VALUES ('')");
        gsUserName = "ADMIN";
        gblnEnglish = -1;
    }
    QString column(const QString& name, int id) {
        return onMain("SELECT " + name + " FROM Employees WHERE RecordID = ?", {id}).toString();
    }
    int year = 0, namesake = 0, admin = 0;
};

TEST_P(AdministratorProfileTest, SavesHisRowAndTheOrganisationOnce) {
    frmUpdateAdminInfo dialog;
    dialog.Load();
    EXPECT_EQ(dialog.txtFirstName->text(), "Ada");
    EXPECT_EQ(dialog.txtCompany->text(), "");
    dialog.cmdUpdate_Click();  // the company is required
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "You must specify the name of your company or organization!");

    dialog.txtCompany->setText("  Acme  ");
    dialog.txtLastName->setText(" Lovelace ");
    prompter.answerButton(1);  // Yes
    dialog.cmdUpdate_Click();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    EXPECT_EQ(column("FamilyName", admin), "Lovelace");
    EXPECT_EQ(column("FamilyName", namesake), "Him");
    EXPECT_EQ(onMain("SELECT Company FROM Identification").toString(), "Acme");

    frmUpdateAdminInfo again;
    again.Load();
    EXPECT_TRUE(again.txtCompany->isReadOnly());
    EXPECT_FALSE(dialog.txtCompany->isReadOnly());
    again.txtCompany->setText("Other");
    prompter.answerButton(1);
    again.cmdUpdate_Click();
    EXPECT_EQ(onMain("SELECT Company FROM Identification").toString(), "Acme");
}

TEST_P(AdministratorProfileTest, AFailedSaveIsReportedAndKeepsTheDialogOpen) {
    frmUpdateAdminInfo dialog;
    dialog.Load();
    dialog.txtCompany->setText("Acme");
    dialog.txtLastName->setText("Changed");
    onMain("DELETE FROM Employees WHERE RecordID = ?", {admin});
    prompter.answerButton(1);
    dialog.cmdUpdate_Click();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[1].text.startsWith("3021: "));
    EXPECT_TRUE(dialog.txtLastName->text() == "Changed");
    // All or nothing: the organisation's name was not written either.
    EXPECT_EQ(onMain("SELECT Company FROM Identification").toString(), "");
}

TEST_P(AdministratorProfileTest, NoAtTheQuestionWritesNothing) {
    frmUpdateAdminInfo dialog;
    dialog.Load();
    dialog.txtCompany->setText("Acme");
    prompter.answerButton(2);  // No
    dialog.cmdUpdate_Click();
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(onMain("SELECT Company FROM Identification").toString(), "");
}

// The name the window found empty is recorded at another workstation
// before this one saves: the save keeps that name, not what was typed here,
// and says so (never "All modifications ... have been saved!").
TEST_P(AdministratorProfileTest, AnOrganisationRecordedMeanwhileIsNotWrittenOver) {
    frmUpdateAdminInfo dialog;
    dialog.Load();
    ASSERT_FALSE(dialog.txtCompany->isReadOnly());
    onMain("UPDATE Identification SET Company = 'Acme Ltd'");
    dialog.txtCompany->setText("Typed here");
    prompter.answerButton(1);  // Yes
    dialog.cmdUpdate_Click();
    EXPECT_EQ(onMain("SELECT Company FROM Identification").toString(), "Acme Ltd");
    EXPECT_EQ(column("FirstName", admin), "Ada");
    const QString told = prompter.messages.back().text;
    EXPECT_FALSE(told.contains("All modifications")) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8("Your name, phone number and e-mail address have been saved. The name "
                                                "of your company or organization was not: «Acme Ltd» was recorded")))
        << told.toStdString();
}


// The one administrator at two workstations: the phone number saved at
// the other since this dialog opened is not written over by the number
// this one read; nothing is saved here, and it is told.
TEST_P(AdministratorProfileTest, AProfileChangedAtAnotherWorkstationMeanwhileIsNotWrittenOver) {
    onMain("UPDATE Identification SET Company = 'Acme'");
    frmUpdateAdminInfo dialog;
    dialog.Load();
    onMain("UPDATE Employees SET PhoneOffice = '555-0100' WHERE RecordID = ?", {admin});
    dialog.txtEMail->setText("ada@acme.example");
    prompter.messages.clear();
    prompter.answerButton(1);  // Yes
    dialog.cmdUpdate_Click();
    EXPECT_EQ(column("PhoneOffice", admin), "555-0100");
    EXPECT_EQ(column("EMailAddress", admin), "a@b.c");
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "OPERATION DENIED:") << prompter.messages.back().text.toStdString();

    // Opened again, it shows the number saved there, and saves.
    frmUpdateAdminInfo again;
    again.Load();
    EXPECT_EQ(again.txtPhoneNumber->text(), "555-0100");
    again.txtEMail->setText("ada@acme.example");
    prompter.answerButton(1);
    again.cmdUpdate_Click();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    EXPECT_EQ(column("EMailAddress", admin), "ada@acme.example");
    EXPECT_EQ(column("PhoneOffice", admin), "555-0100");
}
// The save's commit answer lost on the server: read back at once, it ends
// as a save does; not known (the server away a moment), pressed again with
// another organisation's name typed, the earlier save is read back first and
// its own name is never told as recorded at another workstation; closed, it
// is read back and told as saved.
TEST_P(AdministratorProfileTest, ASaveWhoseAnswerIsLostIsReadBackBeforeAnythingElse) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    enum class Then { Nothing, UpdateWithOtherName, Close };
    const struct {
        const char* name;
        bool away;
        Then then;
    } cases[] = {{"read back at once", false, Then::Nothing},
                 {"not known, another name typed, pressed again", true, Then::UpdateWithOtherName},
                 {"not known, closed", true, Then::Close}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("UPDATE Identification SET Company = ''");
        onMain("UPDATE Employees SET FamilyName = 'Root' WHERE RecordID = ?", {admin});
        prompter = ui::ScriptedPrompter();
        frmUpdateAdminInfo dialog;
        dialog.Load();
        dialog.txtCompany->setText("Acme");
        dialog.txtLastName->setText("Lovelace");
        prompter.answerButton(1);  // Yes
        relay.loseNextCommitAnswer(c.away);
        dialog.cmdUpdate_Click();
        relay.refuseNewConnections(false);
        if (c.away) {
            ASSERT_EQ(prompter.messages.size(), 2u);
            EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
            EXPECT_TRUE(prompter.messages[1].text.contains("may have been saved"))
                << prompter.messages[1].text.toStdString();
            prompter.messages.clear();
            if (c.then == Then::UpdateWithOtherName) {
                dialog.txtCompany->setText("Acme Inc");
                prompter.answerButton(1);
                dialog.cmdUpdate_Click();
                ASSERT_FALSE(prompter.messages.empty());
                const QString told = prompter.messages.back().text;
                EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
                EXPECT_FALSE(told.contains("another workstation")) << told.toStdString();
                EXPECT_TRUE(told.contains("the database shows that the change was saved")) << told.toStdString();
                EXPECT_TRUE(told.contains("was not written")) << told.toStdString();
            } else {
                dialog.cmdClose_Click();
            }
        }
        ASSERT_FALSE(prompter.messages.empty());
        if (c.then != Then::UpdateWithOtherName) {
            const QString told = prompter.messages.back().text;
            EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
            EXPECT_TRUE(told.startsWith("All modifications to the administrator profile have been saved!"))
                << told.toStdString();
            EXPECT_TRUE(told.contains("the database shows that the change was saved")) << told.toStdString();
        }
        EXPECT_EQ(onMain("SELECT Company FROM Identification").toString(), "Acme");
        EXPECT_EQ(column("FamilyName", admin), "Lovelace");
    }
    EXPECT_EQ(relay.cuts(), 3);
}

TALLYRA_ON_BOTH_ENGINES(AdministratorProfileTest);

} // namespace

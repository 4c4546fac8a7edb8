// The mailer question: each answer over a stored state, what reaches the
// configuration file and the run-time state, and the end of the program
// when that file cannot be written.
#include "support/TallyraTest.h"

#include "core/EndProgram.h"
#include "core/InstallationSettings.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"
#include "mail/MailerSetup.h"

#include <QFile>

using namespace modCommon;

namespace {

class MailerSetupTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        // Ending the program becomes a ProgramEnded exception that a test can catch. TearDown
        // switches this back, as the setting is not held in the fixture and would reach later
        // tests.
        setEndProgramThrows(true);
        gblnEnglish = -1;
    }
    void TearDown() override {
        setEndProgramThrows(false);
        TallyraTest::TearDown();
    }
    // The file is rebuilt from nothing, so its Configuration table holds exactly the one row
    // inserted here. The state is kept in the LastUpgradeDate column, and the two values are bound
    // in column order, which is the reverse of this method's parameters.
    void storeState(qint16 state, qint16 configured) {
        QFile::remove(path("Config.mdb"));
        schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
        onConfig([&](dao::Database db) {
            db.Execute("INSERT INTO Configuration (English, Configured, LastUpgradeDate) VALUES (-1, ?, ?)",
                       {configured, state});
        });
    }
    // Configured and LastUpgradeDate as stored.
    QStringList stored() {
        QStringList values;
        onConfig([&](dao::Database db) {
            dao::Recordset rs = db.OpenRecordset("SELECT Configured, LastUpgradeDate FROM Configuration");
            for (const char* column : {"Configured", "LastUpgradeDate"}) {
                const QVariant v = rs.Fields(column).Value();
                values << QString::number(v.toInt());
            }
        });
        return values;
    }
    // A workspace is opened for this one piece of work and closed after it, so the tests write and
    // read the file apart from any connection the program holds. Work that throws skips the Close
    // call.
    void onConfig(const std::function<void(dao::Database)>& work) {
        auto ws = dao::DBEngine::CreateWorkspace();
        work(ws.OpenDatabase(path("Config.mdb"), false, false, ";PWD=" + settings().configPassword));
        ws.Close();
    }
};

TEST_F(MailerSetupTest, EachAnswerOverEachStoredState) {
    // For answers 1 and 2 the value stored before is the opposite of the one expected after, so a
    // write that did not happen would show. Answers 3 and 0 must leave the stored row alone.
    struct Case {
        int button;  // 1..3 the captions in order, 0 the box closed
        qint16 flag;  // in memory afterwards
        qint16 configuredBefore;
        const char* configuredAfter;
        bool stored;
        qint32 session;
    } cases[] = {
        {1, -1, 0, "-1", true, 0},
        {2, 0, -1, "0", true, 0},
        {3, 5, -1, "-1", false, 1},
        {0, 5, -1, "-1", false, 1},
    };
    // With 666 already stored, an unchanged row and a rewritten one look alike in that column; the
    // run with 0 tells them apart.
    for (const qint16 state : {qint16(0), qint16(666)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("state %1, button %2").arg(state).arg(c.button).toStdString());
            storeState(state, c.configuredBefore);
            giMailerSetupState = state;
            gblnUseMailComponent = 5;  // neither transport: shows whether one was chosen
            // Starts at 1 so that the reset to 0 which goes with choosing a transport can be seen.
            glMAPISession = 1;
            if (c.button == 0)
                prompter.answerClose();
            else
                prompter.answerButton(c.button);
            mail::SpecifyMailerComponent();

            EXPECT_EQ(gblnUseMailComponent, c.flag);
            EXPECT_EQ(giMailerSetupState, 666);
            // Memory and file may differ afterwards: with state 0 and button 3, giMailerSetupState
            // becomes 666 while the file still holds -1 and 0.
            EXPECT_EQ(stored(), (QStringList{c.configuredAfter, c.stored ? "666" : QString::number(state)}));
            EXPECT_EQ(glMAPISession, c.session);
        }
    }
    const ui::MessageBoxRequest& asked = prompter.messages.back();
    EXPECT_EQ(asked.title, "SENDING E-MAIL USING TALLYRA:");
    EXPECT_EQ(asked.buttonSet, 13);
    EXPECT_EQ(asked.picture, 2);
    EXPECT_EQ(asked.captions,
              (QStringList{"SMTP server set in tallyra.ini", "This computer's mail command", "Do not specify at this time"}));
    EXPECT_TRUE(asked.text.endsWith("Please select your mailer program from the following options..."));
}

TEST_F(MailerSetupTest, TheQuestionInFrench) {
    gblnEnglish = 0;
    // Answer 3 stores nothing, so the wording can be checked without preparing a configuration
    // row.
    prompter.answerButton(3);
    mail::SpecifyMailerComponent();
    const ui::MessageBoxRequest& asked = prompter.messages.back();
    EXPECT_EQ(asked.title, "ENVOI DE COURRIELS AVEC TALLYRA:");
    EXPECT_EQ(asked.captions,
              (QStringList{"Serveur SMTP de tallyra.ini", "Commande de courrier de l'ordinateur",
                           "Ne pas spécifier maintenant"}));
    EXPECT_TRUE(asked.text.startsWith("TALLYRA exploite le courrier électronique"));
}

TEST_F(MailerSetupTest, AConfigurationFileThatCannotBeWrittenEndsTheProgramAfterItsMessage) {
    struct Case {
        bool fileExists;
        const char* title;
    } cases[] = {{false, "CONFIGURATION FILE MISSING / FICHIER DE CONFIGURATION MANQUANT"},
                 {true, "AN ERROR HAS OCCURRED / UNE ERREUR EST SURVENUE"}};
    for (const Case& c : cases) {
        // Removed in both rounds, so the first finds no file and the second finds a fresh one with
        // tables but no row.
        QFile::remove(path("Config.mdb"));
        // A file without its Configuration row cannot be written either.
        if (c.fileExists) schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
        // The first answer chooses the SMTP server, which has to be stored; the second dismisses
        // the error message that follows.
        prompter.answerButton(1).answerButton(1);
        EXPECT_THROW(mail::SpecifyMailerComponent(), ProgramEnded);
        // The exception has already been caught here, so finding the title proves that the user
        // was told before the program ended.
        EXPECT_EQ(prompter.messages.back().title, c.title);
    }
}

} // namespace

// A year creation on the server whose COMMIT is carried out but whose
// answer is lost (a relay on 127.0.0.1 drops the connection there): the
// administrator is told in his language that the year may have been
// created and to look before creating it again, not that the database
// cannot be reached; FINISH pressed again creates no second year.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "fiscal/CreationTexts.h"
#include "support/CommitRelay.h"

using fiscal::CreationOutcome;

class CreationLostAnswerTest : public CreationTest {};

TEST_P(CreationLostAnswerTest, TheAdministratorIsToldTheYearMayBeCreatedAndToLookFirst) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    auto relayedWs = dao::DBEngine::CreateWorkspace();
    fiscal::FiscalYearCreation run(relayedWs.OpenServerDatabase(relay.app(serverDatabase())));
    // The server cannot be reached again at once: nothing can be read back.
    run.statementProbe = [&](const QString& sql) {
        if (sql == QLatin1String("COMMIT")) relay.loseNextCommitAnswer(true);
    };
    EXPECT_EQ(run.GenerateNewFiscalYear(keepEverything()).outcome, CreationOutcome::Failed);
    relay.refuseNewConnections(false);
    EXPECT_EQ(relay.cuts(), 1);
    ASSERT_FALSE(prompter.messages.empty());
    const auto& shown = prompter.messages.back();
    EXPECT_EQ(shown.title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(shown.text.contains("the change may have been saved. Look at the data before making the change again."))
        << shown.text.toStdString();
    EXPECT_FALSE(shown.text.contains("cannot be reached")) << shown.text.toStdString();
    EXPECT_FALSE(shown.text.contains("Please try again")) << shown.text.toStdString();
    // It was saved: the year is there, and the status row at rest.
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears").toInt(), 2);
    EXPECT_EQ(sacStatus(), "U-NR-NOCP");

    // FINISH again: the year is found, no second one is made.
    prompter.messages.clear();
    EXPECT_EQ(run.GenerateNewFiscalYear(keepEverything()).outcome, CreationOutcome::Refused);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains("was created in the meantime"));
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears").toInt(), 2);
    relayedWs.Close();

    // The same message in French.
    modCommon::gblnEnglish = 0;
    const QString french = fiscal::CommitFailedMessage(
                               dao::errCommitOutcomeUnknown, dao::errorDescription(dao::errCommitOutcomeUnknown, "h"))
                               .text;
    modCommon::gblnEnglish = -1;
    EXPECT_TRUE(french.contains("la modification a peut-être été enregistrée. Vérifiez les données avant de refaire "
                                "la modification."))
        << french.toStdString();
    EXPECT_FALSE(french.contains("ne peut être jointe")) << french.toStdString();
    EXPECT_FALSE(french.contains("Veuillez essayer")) << french.toStdString();
}

// Read back at once: the year is there, told as created (with what
// reading back found), and the run ends as a completed one.
TEST_P(CreationLostAnswerTest, AYearReadBackAfterALostAnswerIsToldCreated) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    auto relayedWs = dao::DBEngine::CreateWorkspace();
    fiscal::FiscalYearCreation run(relayedWs.OpenServerDatabase(relay.app(serverDatabase())));
    run.statementProbe = [&](const QString& sql) {
        if (sql == QLatin1String("COMMIT")) relay.loseNextCommitAnswer();
    };
    const fiscal::CreationResult result = run.GenerateNewFiscalYear(keepEverything());
    EXPECT_EQ(result.outcome, CreationOutcome::Completed);
    EXPECT_EQ(relay.cuts(), 1);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().title, "OPERATION COMPLETED:");
    EXPECT_TRUE(prompter.messages.back().text.contains("the database shows that the change was saved"))
        << prompter.messages.back().text.toStdString();
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears").toInt(), 2);
    EXPECT_EQ(sacStatus(), "U-NR-NOCP");
    relayedWs.Close();
}

TALLYRA_ON_BOTH_ENGINES(CreationLostAnswerTest);

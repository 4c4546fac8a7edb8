// Who may create a year, what the run tells while it works, and what it
// refuses because the database changed since the wizard opened.
#include "CreationFixture.h"

#include "core/modCommon.h"

using fiscal::CreationOutcome;

class CreationGuardTest : public CreationTest {};

// Runs the same creation in English and then in French and compares the whole list of texts, so a
// step that is missing, added or out of order fails.
TEST_P(CreationGuardTest, ProgressTextsComeInStepOrderInBothLanguages) {
    const QString wait = "***  WAIT!...  ***\r\n";
    const QString patience = QString::fromUtf8("***  VEUILLEZ PATIENTER!...  ***\r\n");
    // The name is shown as typed: "year " followed by " 2027 " gives two blanks before the number
    // and one after.
    const QStringList english = {
        wait + "Setting up fiscal year  2027 ",
        wait + "Reproducing the list of organizations in fiscal year  2027 ",
        wait + "Reproducing the list of departments in fiscal year  2027 ",
        wait + "Reproducing the list of groups in fiscal year  2027 ",
        wait + "Reproducing the list of employees in fiscal year  2027 ",
        wait + "Reproducing the list of categories in fiscal year  2027 ",
        wait + "Reproducing the list of entitlements in fiscal year  2027 ",
        wait + "Associating categories to departments...",
        wait + "Updating employee information...",
        wait + "Verifying data integrity...",
    };
    const QStringList french = {
        patience + QString::fromUtf8("Création de l'année fiscale  2027  en cours..."),
        patience + "Reproduction de la liste des organisations en cours...",
        patience + QString::fromUtf8("Reproduction de la liste des départements en cours..."),
        patience + "Reproduction de la liste des groupes en cours...",
        patience + QString::fromUtf8("Reproduction de la liste des employés en cours..."),
        patience + QString::fromUtf8("Reproduction de la liste des catégories en cours..."),
        patience + QString::fromUtf8("Reproduction du temps alloué aux employés en cours..."),
        patience + QString::fromUtf8("Établissement des liens départements/catégories en cours..."),
        patience + QString::fromUtf8("Mise à jour du profil des employés en cours..."),
        patience + QString::fromUtf8("Vérification de l'intégrité des données en cours..."),
    };
    for (const auto& [language, want] : {std::pair{qint16(-1), english}, std::pair{qint16(0), french}}) {
        SCOPED_TRACE(language);
        modCommon::gblnEnglish = language;
        prompter.messages.clear();
        QStringList seen;
        // The hook keeps a reference to seen, which outlives the run because the creation object
        // ends inside create().
        const auto result = create(keepEverything(), [&seen](fiscal::FiscalYearCreation& run) {
            run.onProgress = [&seen](const QString& text) { seen << text; };
        });
        EXPECT_EQ(result.outcome, CreationOutcome::Completed);
        EXPECT_EQ(seen, want);
        EXPECT_EQ(prompter.messages.back().title,
                  language ? QStringLiteral("OPERATION COMPLETED:") : QString::fromUtf8("OPÉRATION COMPLÉTÉE:"));
        // The next language creates the same year again.
        for (const char* table : {"Organizations", "Departments", "Groups", "Employees", "Categories",
                                  "Entitlements", "CategoriesDepartments"})
            onMain(QStringLiteral("DELETE FROM %1 WHERE FiscalYear = ?").arg(QLatin1String(table)), {result.newFiscalYear});
        // The year row has to go as well: left behind, it would be an open year that starts on 1
        // January 2027, and the second turn would be refused.
        onMain("DELETE FROM FiscalYears WHERE RecordID = ?", {result.newFiscalYear});
    }
}

// Each case sets up one obstacle and expects Denied, with nothing written and the status row at
// rest.
TEST_P(CreationGuardTest, OnlyTheAdministratorCreatesAYearFromAnOpenYear) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* text;
    };
    // The third case closes the year only in the database while the global still says open, so the
    // run has to read the row itself. It stays last because the update is not undone: a case after
    // it would be denied for that reason.
    const Case cases[] = {
        {"another user", [] { modCommon::gsUserName = "MARY"; },
         "The system administrator (Ada Admin) is the only user authorized to perform this operation!"},
        {"closed displayed year", [] { modCommon::glFiscalYearClosedDate = 46000; },
         "Fiscal year «2026» is closed: a new fiscal year may only be created while the displayed fiscal year is open!"},
        {"closed meanwhile", [this] { onMain("UPDATE FiscalYears SET ClosedDate = 46000 WHERE RecordID = ?", {id["year"]}); },
         "Fiscal year «2026» is closed: a new fiscal year may only be created while the displayed fiscal year is open!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        // Undoes the globals of the previous case, so each denial has a single cause.
        modCommon::gsUserName = "ADMIN";
        modCommon::glFiscalYearClosedDate = 0;
        c.arrange();
        EXPECT_EQ(create(keepEverything()).outcome, CreationOutcome::Denied);
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().title, "OPERATION DENIED!");
        EXPECT_EQ(prompter.messages.back().text, QString::fromUtf8(c.text));
        EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
        EXPECT_EQ(sacStatus(), "U-NR-NOCP");
    }
}

TEST_P(CreationGuardTest, NoToTheConfirmationChangesNothing) {
    // Button 2 is No, the second of the captions checked below. One message in all shows that the
    // run stops at the question.
    prompter.answerButton(2);
    EXPECT_EQ(create(keepEverything()).outcome, CreationOutcome::Declined);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Do you wish to proceed with the creation of fiscal year  2027 ?");
    EXPECT_EQ(prompter.messages[0].captions, (QStringList{"Yes", "No"}));
    EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
}

// What changed elsewhere since the wizard opened refuses the run before
// anything is written.
TEST_P(CreationGuardTest, ChangesMadeMeanwhileRefuseTheRun) {
    struct Case {
        const char* name;
        QVariantMap year;  // a year added by another workstation
        const char* title;
        const char* text;
    };
    // The first year is closed (ClosedDate 40400), so its name, equal to Année 2027 but for letter
    // case, is what stops the run. The second has no closing date and is open beside 2026. The
    // third is open as well but starts on the order's first day, and the message about that day is
    // the one expected.
    const Case cases[] = {
        {"name taken, other letter case", {{"FiscalYearName", QString::fromUtf8("ANNÉE 2027")}, {"CommencingDate", 40000},
                                           {"EndingDate", 40364}, {"ClosedDate", 40400}},
         "ERROR:", "This fiscal year name has already been used!"},
        {"two years open", {{"FiscalYearName", "2020"}, {"CommencingDate", 40000}, {"EndingDate", 40364}},
         "ACTION NOT AUTHORIZED!", "you will first be required to close fiscal year «2020»!"},
        {"a year starts that day", {{"FiscalYearName", "Next"}, {"CommencingDate", keepEverything().startDate},
                                    {"EndingDate", keepEverything().endDate}},
         "ACTION NOT AUTHORIZED!", "Another fiscal year («Next») was created in the meantime and already starts on "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        // Goes in before the run and through the setup handle, as a change from elsewhere would.
        const qint64 other = insert("FiscalYears", c.year);
        auto order = keepEverything();
        order.typedName = QString::fromUtf8("Année 2027");
        EXPECT_EQ(create(order).outcome, CreationOutcome::Refused);
        // The first message is the confirmation question, the second the refusal: these refusals
        // come after the administrator has said yes.
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[1].title, c.title);
        EXPECT_TRUE(prompter.messages[1].text.contains(QString::fromUtf8(c.text))) << prompter.messages[1].text.toStdString();
        // Counted directly, since rowsBeyondDisplayedYear() would include the added year: 2 is the
        // displayed year plus that one.
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM FiscalYears").toInt(), 2);
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM Organizations WHERE FiscalYear <> ?", {id["year"]}).toInt(), 0);
        EXPECT_EQ(sacStatus(), "U-NR-NOCP");
        // Without this the next case would meet two causes at once.
        onMain("DELETE FROM FiscalYears WHERE RecordID = ?", {other});
    }
}

// Without its row the status cannot be read: the run stops after the question with error number
// 3021 and writes nothing.
TEST_P(CreationGuardTest, AnEmptyStatusTableRefusesTheRun) {
    onMain("DELETE FROM SAC");
    EXPECT_EQ(create(keepEverything()).outcome, CreationOutcome::Refused);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "UNABLE TO PROCEED:");
    EXPECT_TRUE(prompter.messages[1].text.contains("3021: "));
    EXPECT_EQ(rowsBeyondDisplayedYear(), 0);
}

// The TEST_P bodies above run only through an instantiation such as this one.
TALLYRA_ON_BOTH_ENGINES(CreationGuardTest);

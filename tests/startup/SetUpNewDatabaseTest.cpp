// A new database from the first step to FINISH, and every way its writes
// can fail: nothing may be left in either file.
#include "SetUpWizardFixture.h"

#include "core/Environment.h"
#include "core/PasswordDigest.h"
#include "core/ProgramFolder.h"

#include "main/frmMain.h"
#include "startup/SetUpDatabaseLocation.h"
#include "startup/frmLogin.h"
#include "startup/frmSplashScreen.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Takes the new-database road of the set-up wizard to FINISH against database files on disk, and
// checks the rows, the messages and the state of the wizard afterwards. toAdministrator fills the
// earlier steps and stops at step 7; finish carries the run past the confirmation, while next
// leaves the answers to the test. The rows are written by newdatabase::Write, which tells a hook
// the name of each write before it is done. Tests use that hook to record the order, to throw or
// to end the process, and it stays set until another replaces it.
class SetUpNewDatabaseTest : public SetUpWizardFixture {};

// Compares every kind of row a run leaves with fixed values, so a changed default or column shows
// here first.
TEST_F(SetUpNewDatabaseTest, AFinishedRunStoresExactlyTheRowsOfTheConfiguration) {
    toAdministrator(true);
    ASSERT_EQ(wizard->miStep, 7);
    ASSERT_TRUE(wizard->cmdNext->isEnabled());
    EXPECT_EQ(wizard->cmdNext->text(), "FINISH");
    finish();

    // The confirmation and the notice of success; a third message would mean that something went
    // wrong on the way.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "CONFIRM:");
    EXPECT_EQ(prompter.messages[0].buttonSet, 4);
    // The family name was typed with blanks around it and is shown as typed: "Anne", one joining
    // blank and "  Tremblay " give three blanks before the name and one after.
    EXPECT_EQ(prompter.messages[0].text,
              "Is the configuration of your database completed?\r\n\r\nDatabase type:\tDatabase file\r\n"
              "Fiscal year:  \t  Year 2026-2027   Start: 01-Apr-2026  End: 31-Mar-2027\r\n"
              "Administrator:\tAnne   Tremblay \r\nUsername:     \tADMIN    Password:\t******");
    EXPECT_EQ(prompter.messages[1].title, "CONFIGURATION COMPLETED SUCCESSFULLY:");
    EXPECT_EQ(prompter.messages[1].picture, 3);
    ASSERT_EQ(prompter.modalForms.size(), 1u);
    EXPECT_EQ(prompter.modalForms[0], "frmSplashScreen");
    EXPECT_TRUE(wizard->mblnUnloaded);
    EXPECT_TRUE(wizard->isHidden());

    const auto config = configRows();
    ASSERT_EQ(config.size(), 1);
    EXPECT_EQ(config[0]["English"], -1);
    EXPECT_EQ(config[0]["SQL_Server"], 0);
    // As for an attached database, the folder is stored and not the file.
    EXPECT_EQ(config[0]["DatabasePath"], normalizedFolder(dir.path()));
    for (const char* empty : {"IP_Address", "Username", "Password", "DatabaseName"})
        EXPECT_EQ(config[0][empty], QString()) << empty;
    EXPECT_EQ(config[0]["Configured"], 0);
    EXPECT_EQ(config[0]["LastUpgradeDate"], 0);

    // The day the fixture's clock tells, as a day number; the entry dates below must come from
    // that clock and not from the machine's.
    const qint32 today = dayNumber(QDate(2026, 12, 16));
    const auto years = mainRows("FiscalYears");
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years[0]["FiscalYearName"], "Year 2026-2027");
    EXPECT_EQ(years[0]["CommencingDate"], dayNumber(QDate(2026, 4, 1)));
    EXPECT_EQ(years[0]["EndingDate"], dayNumber(QDate(2027, 3, 31)));
    EXPECT_EQ(years[0]["EnteredDate"], today);
    EXPECT_EQ(years[0]["EnteredBy"], "ADMIN");
    EXPECT_EQ(years[0]["ClosedDate"], 0);
    // Kept for the categories, each of which must point at this year.
    const int yearId = years[0]["RecordID"].toInt();

    const auto admins = mainRows("Employees");
    ASSERT_EQ(admins.size(), 1);
    const QVariantMap& a = admins[0];
    // The administrator carries year 0, not the id of the year just made.
    EXPECT_EQ(a["FiscalYear"], 0);
    EXPECT_EQ(a["FamilyName"], "  Tremblay ");
    EXPECT_EQ(a["FirstName"], "Anne");
    EXPECT_EQ(a["PhoneOffice"], "555-1234");
    EXPECT_EQ(a["LoginID"], "ADMIN");
    EXPECT_EQ(a["EnteredBy"], "SYSTEM");
    EXPECT_EQ(a["DateEntered"], today);
    // These columns hold a single blank, unlike EmployeeID below, which is an empty string. The
    // two are not interchangeable in this comparison.
    for (const char* blank : {"DeactivatedBy", "ReasonForDeactivation", "EMailAddress"}) EXPECT_EQ(a[blank], " ") << blank;
    EXPECT_EQ(a["EmployeeID"], QString());
    EXPECT_EQ(a["Language"], 0);
    for (const char* one : {"IsAuthorizedToApprove", "AccessToRestrictedCategory", "GlobalLevelModify", "SelfLevelRead",
                            "AccessToEmployeesModule", "CanGenerateReports", "CanViewComments"})
        EXPECT_EQ(a[one], 1) << one;
    for (const char* zero : {"HoursWorkedMonday", "MONDAY_FirstHalfStart", "SUNDAY_SecondHalfEnd", "OrganizationID"})
        EXPECT_EQ(a[zero].toDouble(), 0) << zero;
    const QString stored = a["Password"].toString();
    // The password must be stored as a digest. The comparison with "other" guards against a match
    // that accepts whatever it is given.
    EXPECT_TRUE(passwords::IsDigest(stored));
    EXPECT_FALSE(stored.contains("S3CRET"));
    EXPECT_TRUE(passwords::Matches(stored, "s3cret"));
    EXPECT_FALSE(passwords::Matches(stored, "other"));

    // One row for each category in the order of insertion: the four of the wizard's step, then the
    // four of the time bank. A name typed in the step goes into both languages, as "Doc" does,
    // while the time bank's names have a French form of their own.
    struct Expected {
        const char* system;
        const char* english;
        const char* french;
        int absence;
        double entitlement;
        int carryOver, timeBank, monitoring;
        const char* colour;
    } expected[] = {
        {"Vacation", "Vacation", "Vacation", 1, 7.5, 1, 0, 1, "12632064"},
        {"Sick", "Sick", "Sick", 1, 0, 1, 0, 1, "16761024"},
        {"Personal time", "Personal time", "Personal time", 1, 0, 0, 0, 0, "16777152"},
        {"Doctor appointments", "Doc", "Doc", 1, 0.33333, 0, 0, 1, "8421376"},
        {"Time accumulated", "Time accumulated", "Temps accumulé", 0, 0, 0, 1, 0, "12632256"},
        {"Time claimed", "Time claimed", "Temps réclamé", 1, 0, 0, 1, 0, "12632256"},
        {"Time paid", "Time paid", "Temps payé", 0, 0, 0, 1, 0, "12632256"},
        {"Time borrowed", "Time borrowed", "Temps emprunté", 1, 0, 0, 1, 0, "12632256"},
    };
    // Sorted by id so that row i meets expected[i]; without the order the engine could return them
    // in another one.
    const auto cats = mainRows("SELECT * FROM Categories ORDER BY RecordID");
    ASSERT_EQ(cats.size(), 8);
    for (int i = 0; i < 8; ++i) {
        const QVariantMap& c = cats[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.system);
        EXPECT_EQ(c["SystemName"], e.system);
        EXPECT_EQ(c["CategoryEnglishName"], QString::fromUtf8(e.english));
        EXPECT_EQ(c["CategoryFrenchName"], QString::fromUtf8(e.french));
        EXPECT_EQ(c["ConstitutesAnAbsence"], e.absence);
        // Hours and minutes are stored as one fraction, so twenty minutes become 0.33333 and need
        // a tolerance.
        EXPECT_NEAR(c["StandardEntitlement"].toDouble(), e.entitlement, 1e-5);
        EXPECT_EQ(c["CarryOverAtYearEnd"], e.carryOver);
        EXPECT_EQ(c["TimeBankRelated"], e.timeBank);
        EXPECT_EQ(c["RequiresMonitoring"], e.monitoring);
        EXPECT_EQ(c["CategoryColorCode"], e.colour);
        EXPECT_EQ(c["FiscalYear"], yearId);
        EXPECT_EQ(c["CategoryCode"], QString());
        EXPECT_EQ(c["CreatedBy"], "ADMIN");
        EXPECT_EQ(c["CreatedDate"], today);
        EXPECT_EQ(c["Active"], 1);
        EXPECT_EQ(c["IsPublic"], 1);
        EXPECT_EQ(c["CanBeRemoved"], 0);
    }
    const auto ident = mainRows("Identification");
    ASSERT_EQ(ident.size(), 1);
    EXPECT_EQ(ident[0]["Company"], QString());
    // The same count as after a run that failed, so the set-up adds no row to this table.
    EXPECT_EQ(mainRows("SAC").size(), 1);
}

// A name box emptied, or left with blanks or a pasted TAB only, gives its
// category the default name, as the step fills an empty box: an empty name
// would be an entry of the lists that cannot be picked.
TEST_F(SetUpNewDatabaseTest, AFrenchRunNamesTheBasicCategoriesInFrenchButStaysEnglishForTheAdministrator) {
    // The first category keeps the name the step gave it; the next three are emptied in three
    // ways, and all four must end with a default name.
    toAdministrator(false);
    wizard->categories[1].name->setText(" \t ");
    wizard->categories[2].name->setText("  ");
    wizard->categories[3].name->clear();
    // A pasted TAB inside the name becomes a blank and the line break at its end is dropped, which
    // gives "Année 2026" both in the confirmation and in the table.
    wizard->txtFiscalYearName->setText("Année\t2026\r\n");
    finish();
    EXPECT_EQ(prompter.messages[0].title, "VEUILLEZ CONFIRMER:");
    EXPECT_EQ(prompter.messages[0].buttonSet, 9);
    EXPECT_TRUE(prompter.messages[0].text.endsWith("\r\nUsername:     \tADMIN    Password:\t******"));
    EXPECT_EQ(prompter.messages[1].title, QString::fromUtf8("CONFIGURATION INITIALE COMPLÉTÉE:"));
    EXPECT_EQ(configRows()[0]["English"], 0);
    const auto cats = mainRows("SELECT SystemName, CategoryEnglishName, CategoryFrenchName FROM Categories ORDER BY RecordID");
    // The wizard's language supplies the default for both name columns, while SystemName keeps its
    // fixed value, by which the program can still find the category.
    const char* french[] = {"Vacances", "Maladie", "Temps personnel", "Rendez-vous médical"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cats[i]["CategoryEnglishName"], QString::fromUtf8(french[i]));
        EXPECT_EQ(cats[i]["CategoryFrenchName"], QString::fromUtf8(french[i]));
        EXPECT_EQ(cats[i]["SystemName"], QLatin1String(newdatabase::kSystemNames[size_t(i)]));
    }
    EXPECT_EQ(mainRows("Employees")[0]["Language"], 0);
    EXPECT_TRUE(prompter.messages[0].text.contains(QString::fromUtf8("\t\tAnnée 2026    Début: ")));
    EXPECT_EQ(mainRows("FiscalYears")[0]["FiscalYearName"], QString::fromUtf8("Année 2026"));
}

// From FINISH through the start-up window to the login: the database the
// wizard made opens, and the administrator logs in with the password he
// chose, typed in another case.
TEST_F(SetUpNewDatabaseTest, TheWizardsDatabaseLetsTheAdministratorInThroughTheStartUpWindow) {
    toAdministrator();
    prompter.answerButton(1).answerButton(1);  // Yes to the configuration, OK to its completion
    // The first answer plays the start-up window and the second the login. The second is used up
    // while the first is still running, because the start-up road opens the login itself.
    prompter.answerModal([](QDialog& shown) {
        dynamic_cast<frmSplashScreen&>(shown).RunStartupRoad();
        return int(QDialog::Accepted);
    });
    prompter.answerModal([](QDialog& shown) {
        auto& login = dynamic_cast<frmLogin&>(shown);
        login.txtUserName->setText("admin");
        login.txtPassword->setText("s3cret");
        login.cmdOK_Click();
        return login.result();
    });
    next();
    // Takes ownership of the main window the login opened, so that it is destroyed with the test.
    std::unique_ptr<frmMain> main(frmMain::instance());
    ASSERT_EQ(prompter.modalForms.size(), 2u) << "the start-up window, then the login";
    EXPECT_EQ(prompter.messages[1].title, "CONFIGURATION COMPLETED SUCCESSFULLY:");
    for (const auto& m : prompter.messages) EXPECT_FALSE(m.title.contains("ERROR")) << m.text.toStdString();
    // The name was typed in small letters; the session holds it as it is stored.
    EXPECT_EQ(modCommon::gsUserName, "ADMIN");
    EXPECT_EQ(modCommon::gsFiscalYear, "Year 2026-2027");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->msEmployee, "ADMIN");
}

// A No at the confirmation must leave the wizard ready for another try.
TEST_F(SetUpNewDatabaseTest, ADeclinedConfirmationWritesNothingAndAsksAgain) {
    toAdministrator();
    prompter.answerButton(2);
    next();
    EXPECT_EQ(wizard->miStep, 7);
    EXPECT_TRUE(wizard->cmdNext->isEnabled() && wizard->cmdPrevious->isEnabled() && wizard->cmdCancel->isEnabled());
    EXPECT_TRUE(configRows().isEmpty());
    EXPECT_EQ(setUpRowCount(), 0);
    // The second try on the same wizard succeeds, so the declined one left no state that blocks
    // it.
    finish();
    EXPECT_EQ(configRows().size(), 1);
}

// The writes of a run, in order, as the run itself reports them.
QStringList writesOfARun(SetUpNewDatabaseTest&, const std::function<void()>& run) {
    QStringList writes;
    // The hook holds a reference to the local list, so it is cleared below before the function
    // returns.
    newdatabase::setWriteHook([&writes](const QString& w) { writes << w; });
    run();
    newdatabase::setWriteHook({});
    return writes;
}

// Learns the writes from a run that succeeds, then repeats the run once for each of them with a
// failure at that point. A write added later is thus covered without a change to the loop, though
// the count of 13 has to follow.
TEST_F(SetUpNewDatabaseTest, AFailureAtAnyWriteLeavesBothFilesAsTheyWere) {
    toAdministrator();
    newdatabase::Input input;
    input.databaseLocation = path("Tallyra.mdb");
    input.fiscalYearName = "Year";
    input.startDate = 40000;
    // 364 days after the start, so the year has 365 days with both ends counted.
    input.endDate = 40364;
    input.adminFamilyName = input.adminFirstName = input.adminPassword = "X";
    input.categories = wizard->CategoryInputs();

    // A dry run in a copy of the installed files tells every write there is.
    const QString spare = path("spare");
    QDir().mkpath(spare);
    schema::createMainDatabase(spare + "/Tallyra.mdb", settings().mainPassword);
    newdatabase::Input dry = input;
    dry.databaseLocation = spare + "/Tallyra.mdb";
    const QStringList writes = writesOfARun(*this, [&] { newdatabase::Write(dry); });
    // Eleven rows, the commit of the main database and the configuration row make 13.
    ASSERT_EQ(writes.size(), 13) << writes.join(", ").toStdString();
    EXPECT_EQ(writes.front(), "FiscalYears");
    EXPECT_EQ(writes.back(), "Configuration") << "stored once the main database is committed";
    // The dry run had its own main database but wrote its configuration row into the shared file,
    // so that file is made anew before the real rounds.
    QFile::remove(path("Config.mdb"));
    schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);

    for (const QString& failing : writes) {
        SCOPED_TRACE(failing.toStdString());
        newdatabase::setWriteHook([failing](const QString& w) {
            // Thrown in place of the write, as if the engine had refused it.
            if (w == failing) throw dao::DaoError(3051, "injected at " + w);
        });
        try {
            newdatabase::Write(input);
            ADD_FAILURE() << "no failure";
        } catch (const dao::DaoError& e) {
            // The caller must get the first error itself, not one that arises while the run is
            // being undone.
            EXPECT_EQ(e.number(), 3051);
        }
        EXPECT_TRUE(configRows().isEmpty());
        // This also holds for the last write, which comes after the main database is committed:
        // there a rollback is not enough, and the rows have to be taken out again.
        EXPECT_EQ(setUpRowCount(), 0);
        EXPECT_EQ(mainRows("SAC").size(), 1);
    }
}

TEST_F(SetUpNewDatabaseTest, AFailedRunShowsTheErrorAndGivesTheAdministratorStepBack) {
    toAdministrator();
    // Fails the run in the middle, at the administrator's row, when the fiscal year has already
    // been written.
    newdatabase::setWriteHook([](const QString& write) {
        if (write == "Employees") dao::raise(dao::errFieldTooSmall);
    });
    finish();
    ASSERT_EQ(prompter.messages.size(), 2u);
    const auto& failure = prompter.messages[1];
    EXPECT_EQ(failure.title, "AN ERROR HAS OCCURRED:");
    EXPECT_EQ(failure.picture, 0);
    // The text carries the engine's number and description between the wizard's own sentences;
    // 3163 is the number of the error raised above.
    EXPECT_EQ(failure.text, "The following error has occurred as the database configuration was being processed:"
                            "\r\n\r\n3163: " + dao::errorDescription(3163) +
                                "\r\n\r\nPlease try again and if the problem persists, contact the software "
                                "distributor at the following e-mail address:\r\n\r\nsupport@tallyra.example");
    EXPECT_TRUE(configRows().isEmpty());
    EXPECT_EQ(setUpRowCount(), 0);
    // The step and its buttons come back as they were, so the user can correct a value and press
    // FINISH again.
    EXPECT_EQ(wizard->miStep, 7);
    EXPECT_FALSE(wizard->mblnUnloaded);
    EXPECT_TRUE(wizard->cmdNext->isEnabled() && wizard->cmdPrevious->isEnabled() && wizard->cmdCancel->isEnabled() &&
                wizard->fraStep6->isEnabled());
    EXPECT_EQ(wizard->cmdNext->text(), "FINISH");
    EXPECT_TRUE(prompter.modalForms.empty());

    // With the hook removed the same wizard succeeds. A single administrator row shows that the
    // failed attempt left none behind.
    newdatabase::setWriteHook({});
    finish();
    EXPECT_EQ(configRows().size(), 1);
    EXPECT_EQ(mainRows("Employees").size(), 1);
}

TEST_F(SetUpNewDatabaseTest, ALockedFileFailsTheRunWithNothingWritten) {
    // A short timeout, because each round waits it out in full before the lock is reported.
    dao::DBEngine::setBusyTimeout(50);
    for (const char* file : {"Tallyra.mdb", "Config.mdb"}) {
        SCOPED_TRACE(file);
        toAdministrator();
        auto other = dao::DBEngine::CreateWorkspace();
        // Each of the two files has its own password.
        const QString key = QString(file) == "Config.mdb" ? settings().configPassword : settings().mainPassword;
        auto db = other.OpenDatabase(path(file), false, false, ";PWD=" + key);
        // Held by a second workspace until after FINISH, as another workstation would hold it.
        db.BeginTrans(true);
        prompter.messages.clear();
        finish();
        // Closed before the rows are counted, or the counting would meet the same lock.
        other.Close();
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[1].title, "AN ERROR HAS OCCURRED:");
        // Which of the two numbers appears depends on the point at which the lock is met; both are
        // accepted.
        EXPECT_TRUE(prompter.messages[1].text.contains("\r\n\r\n3260: ") ||
                    prompter.messages[1].text.contains("\r\n\r\n3211: "))
            << prompter.messages[1].text.toStdString();
        EXPECT_TRUE(configRows().isEmpty());
        EXPECT_EQ(setUpRowCount(), 0);
    }
    dao::DBEngine::setBusyTimeout(5000);
}

// Each round puts one row into a different one of the four tables the wizard fills, so a check
// that forgot one of them would let its round through.
TEST_F(SetUpNewDatabaseTest, ADatabaseThatHoldsDataIsRefusedInTheWizardsLanguageAndKeepsItsRows) {
    const struct {
        const char* seed;
        bool english;
    } cases[] = {{"INSERT INTO FiscalYears (FiscalYearName) VALUES ('Theirs')", true},
                 {"INSERT INTO Employees (FamilyName) VALUES ('Theirs')", false},
                 {"INSERT INTO Categories (SystemName) VALUES ('Theirs')", true},
                 {"INSERT INTO Identification (Company) VALUES ('Theirs')", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        // Made anew for each round, so that the seed is the only row and the count of 1 below is
        // exact.
        QFile::remove(path("Tallyra.mdb"));
        schema::createMainDatabase(path("Tallyra.mdb"), settings().mainPassword);
        {
            auto ws = dao::DBEngine::CreateWorkspace();
            ws.OpenDatabase(path("Tallyra.mdb"), false, false, ";PWD=" + settings().mainPassword).Execute(c.seed);
            // Closed at once, so that the refusal comes from the row and not from a lock.
            ws.Close();
        }
        toAdministrator(c.english);
        prompter.messages.clear();
        finish();
        ASSERT_EQ(prompter.messages.size(), 2u);
        const auto& refusal = prompter.messages[1];
        // The language alternates between the rounds, and title and advice must both follow it.
        EXPECT_EQ(refusal.title, c.english ? "DATABASE NOT EMPTY:" : "BANQUE DE DONNÉES NON VIDE:");
        EXPECT_TRUE(refusal.text.contains("«" + path("Tallyra.mdb") + "»")) << refusal.text.toStdString();
        EXPECT_TRUE(refusal.text.contains(c.english ? "«...I just want to connect to this existing database...»"
                                                    : "«...Je souhaite seulement exploiter cette banque de données...»"))
            << refusal.text.toStdString();
        EXPECT_FALSE(refusal.text.contains("3204")) << "no raw engine text";
        EXPECT_TRUE(configRows().isEmpty());
        // The one row is the seed: nothing was added and nothing removed.
        EXPECT_EQ(setUpRowCount(), 1);
        EXPECT_TRUE(wizard->cmdNext->isEnabled() && wizard->cmdPrevious->isEnabled());
    }
}

TEST_F(SetUpNewDatabaseTest, TheWizardShowsItsDatesByTheSystemsDateSetting) {
    // Set before the wizard is filled, as the dates are put into words on the way to the last
    // step.
    clock.regionalSetting = QLocale(QLocale::French, QLocale::Canada);
    toAdministrator(true);
    EXPECT_EQ(wizard->lblEndDate_Display->text(), "31-mars-2027");
    prompter.answerButton(2);  // No
    next();
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The labels follow the wizard's language and the month names the system's setting, so English
    // "Start:" stands beside French "avr.".
    EXPECT_TRUE(prompter.messages[0].text.contains("Start: 01-avr.-2026  End: 31-mars-2027"))
        << prompter.messages[0].text.toStdString();
}

// A run cut short at any write (the process killed there) never leaves a
// configuration naming an empty database; a database filled but not yet
// named is refused as a new one and taken as the existing one.
TEST_F(SetUpNewDatabaseTest, ARunKilledAtAnyWriteLeavesNoConfigurationOverAnEmptyDatabase) {
    newdatabase::Input input;
    input.databaseLocation = path("Tallyra.mdb");
    input.fiscalYearName = "Year";
    input.startDate = 40000;
    input.endDate = 40364;
    input.adminFamilyName = input.adminFirstName = input.adminPassword = "X";
    // The wizard serves only to supply its category inputs and is dropped before the files are
    // replaced and the process is split.
    toAdministrator();
    input.categories = wizard->CategoryInputs();
    wizard.reset();
    // The first write, one further on, the commit, and the configuration row that follows it.
    const QStringList writes = {"FiscalYears", "Identification", "Commit", "Configuration"};
    for (const QString& killedAt : writes) {
        SCOPED_TRACE(killedAt.toStdString());
        for (const char* file : {"Tallyra.mdb", "Config.mdb"}) QFile::remove(path(file));
        schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
        schema::createMainDatabase(path("Tallyra.mdb"), settings().mainPassword);
        // The run takes place in a child process, so that it can be ended in mid-write while the
        // test goes on to look at the files.
        const pid_t child = ::fork();
        if (child == 0) {
            newdatabase::setWriteHook([killedAt](const QString& w) {
                // _exit runs no destructors and no exit handlers, so no transaction is rolled back
                // by the program; what remains on disk is what a killed process leaves.
                if (w == killedAt) ::_exit(9);
            });
            try {
                // If the hook is not reached, the child ends with 0 instead, whether the run
                // returned or threw.
                newdatabase::Write(input);
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The status 9 proves that the child ended at the intended write; without this check a
        // misspelt name would pass unnoticed.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        EXPECT_TRUE(configRows().isEmpty());
        // No rows and no configuration: the files are as they were, and there is nothing more to
        // check.
        if (setUpRowCount() == 0) continue;
        // Rows are there only when the commit was done, so the kill must have come at the one
        // write after it.
        EXPECT_EQ(killedAt, "Configuration");
        // The two ways on from there: the filled database can be attached as the existing one, and
        // a second run that would fill it again is refused.
        EXPECT_EQ(setupdb::CheckExistingDatabase(path("Tallyra.mdb")).outcome, setupdb::Outcome::Passed);
        EXPECT_THROW(newdatabase::Write(input), newdatabase::HoldsData);
    }
}

// The administrator's password pasted whole: FINISH refuses, in the
// wizard's language, each character the login's boxes refuse or change as
// they are typed; the password stored opens the login by typing.
TEST_F(SetUpNewDatabaseTest, APastedPasswordIsStoredOnlyWhenItCanBeTypedAtTheLogin) {
    toAdministrator();
    const auto paste = [this](const QString& text) {
        // Goes through the clipboard and the key, not setText, so that the box treats the text as
        // a user's paste. Selecting all first makes it replace the earlier password.
        QLineEdit* box = wizard->txtAdminPassword;
        box->setFocus();
        box->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // A fatal assertion leaves only this lambda, not the test, and needs it to return nothing.
        ASSERT_EQ(box->text(), text) << "pasted whole";
        // Called by hand, so that what the wizard does on leaving the box takes place before
        // FINISH.
        wizard->txtAdminPassword_LostFocus();
    };
    for (const QChar c : QStringLiteral("!\"#$%&'()*+/:;<=>?@[\\]^_{|}~ \t")) {
        SCOPED_TRACE(QString(c).toStdString());
        // One refused character among accepted ones, for instance "p!ss1", so that the refusal can
        // be due to that character alone.
        paste(QStringLiteral("p") + c + QStringLiteral("ss1"));
        prompter.messages.clear();
        next();
        // The single message is the refusal; had the run gone further, the confirmation would have
        // been shown as well.
        ASSERT_EQ(prompter.messages.size(), 1u) << "refused before the confirmation";
        EXPECT_EQ(prompter.messages[0].title, "ERROR!");
        EXPECT_EQ(prompter.messages[0].text, "This password cannot be typed at the login: it may hold letters, digits, "
                                             "the comma, the full stop, the hyphen and the back-quote (`) only.");
        EXPECT_EQ(wizard->miStep, 7);
        EXPECT_TRUE(configRows().isEmpty());
        EXPECT_EQ(setUpRowCount(), 0);
    }
    // The back-quote is among the characters the message allows, so this password must be stored.
    paste("s3c`ret");
    prompter.messages.clear();
    prompter.answerButton(1).answerButton(1);  // Yes to the configuration, OK to its completion
    prompter.answerModal([](QDialog& shown) {
        dynamic_cast<frmSplashScreen&>(shown).RunStartupRoad();
        return int(QDialog::Accepted);
    });
    prompter.answerModal([](QDialog& shown) {
        auto& login = dynamic_cast<frmLogin&>(shown);
        // Typed key by key, so that the boxes' own handling of each character applies; setText
        // would pass it by.
        QTest::keyClicks(login.txtUserName, "admin");
        QTest::keyClicks(login.txtPassword, "s3c'ret");  // the apostrophe arrives as the back-quote
        login.cmdOK_Click();
        return login.result();
    });
    next();
    std::unique_ptr<frmMain> main(frmMain::instance());
    for (const auto& m : prompter.messages) EXPECT_FALSE(m.title.contains("ERROR")) << m.text.toStdString();
    EXPECT_EQ(modCommon::gsUserName, "ADMIN");
    ASSERT_NE(main, nullptr);
}

// Hours of any length typed or pasted into a standard entitlement stop at
// the largest the category window takes, with the message in the wizard's
// language; what is stored is within it.
TEST_F(SetUpNewDatabaseTest, StandardEntitlementsStopAtTheLargestHoursAWindowTakes) {
    // The two languages are set apart on purpose: a message in French can then only come from the
    // wizard's own choice.
    modCommon::gblnEnglish = -1;  // the program's language; the wizard's is French
    toAdministrator(false);
    wizard->cmdPrevious->click();
    ASSERT_EQ(wizard->miStep, 6);
    auto& c = wizard->categories;
    struct Case {
        int category;
        QString typed;
        bool pasted;
        const char* minutes;
        const char* kept;
        double stored;
    };
    // Typing stops after five digits, so a longer number keeps its first five, while a paste that
    // is too long is refused whole and leaves the box empty. The last case is at the limit with 59
    // minutes more, which makes about 99999.98 hours.
    const Case cases[] = {
        {0, QString(19, QLatin1Char('9')), false, "", "99999", 99999},
        {1, QStringLiteral("12345678901234567890"), false, "", "12345", 12345},
        {2, QString(39, QLatin1Char('9')), true, "", "", 0},
        {3, QStringLiteral("99999"), false, "59", "99999", 99999 + 59.0 / 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.category);
        QLineEdit* hours = c[size_t(k.category)].hours;
        hours->clear();
        prompter.messages.clear();
        if (k.pasted) {
            QApplication::clipboard()->setText(k.typed + QStringLiteral(" h"));
            hours->paste();
        } else {
            QTest::keyClicks(hours, k.typed);
        }
        EXPECT_EQ(hours->text(), k.kept);
        // The largest number taken is 99999, so more than five characters means that a message is
        // due. Only its presence and wording are checked, not how often it comes.
        const bool refused = k.typed.size() > 5;
        EXPECT_EQ(prompter.messages.empty(), !refused);
        for (const auto& m : prompter.messages) {
            EXPECT_EQ(m.title, "ERROR!");
            EXPECT_EQ(m.text, QString::fromUtf8("Ce nombre est trop grand: le plus grand accepté ici est 99999."));
        }
        c[size_t(k.category)].minutes->setText(QString::fromLatin1(k.minutes));
    }
    c[2].varies->click();  // its hours were refused whole
    next();
    next();
    ASSERT_EQ(wizard->miStep, 7);
    finish();
    ASSERT_EQ(configRows().size(), 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.category);
        // The rows are found by the name shown in the step, trimmed as it is when stored.
        const QString name = c[size_t(k.category)].name->text().trimmed();
        const auto row = mainRows("SELECT StandardEntitlement FROM Categories WHERE CategoryEnglishName = '" + name + "'");
        ASSERT_EQ(row.size(), 1);
        const double stored = row[0]["StandardEntitlement"].toDouble();
        EXPECT_TRUE(std::isfinite(stored));
        // One minute is about 0.017 of an hour, so this tolerance still notices a lost minute.
        EXPECT_NEAR(stored, k.stored, 0.01);
    }
}

} // namespace

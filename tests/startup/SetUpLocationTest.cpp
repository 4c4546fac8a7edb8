// Attaching an existing database and relocating the new one.
#include "SetUpWizardFixture.h"

#include "core/EndProgram.h"
#include "core/Environment.h"
#include "core/ProgramFolder.h"
#include "employees/EmployeeExportRun.h"
#include "employees/PendingExports.h"
#include "startup/SetUpDatabaseLocation.h"
#include "support/MainRows.h"

#include <QDir>
#include <QLabel>
#include <QFileInfo>
#include <QRadioButton>
#include <QStringList>

namespace {

// Drives the location step of the set-up wizard with scripted answers, for attaching a database
// that exists and for relocating the new one, and checks what reaches the disk and the
// configuration. A test goes to the step with toLocation, whose first flag picks English and whose
// second picks the existing database. It queues a file or button answer on the prompter before the
// click that uses it, then reads the wizard's fields, the recorded messages and the stored rows.
// Most of the files come from databaseIn, in folders below the fixture's own path.
class SetUpLocationTest : public SetUpWizardFixture {
protected:
    // A folder holding a main database, with a fiscal year or empty.
    QString databaseIn(const QString& folder, bool withYear) {
        // Creates the missing parents too, so a nested folder such as "Shared/Data" needs no
        // earlier step.
        QDir().mkpath(path(folder));
        const QString file = path(folder) + "/Tallyra.mdb";
        schema::createMainDatabase(file, settings().mainPassword);
        // One fiscal year separates a database the wizard accepts as existing from one it answers
        // with "DATABASE EMPTY:".
        if (withYear) {
            auto ws = dao::DBEngine::CreateWorkspace();
            ws.OpenDatabase(file, false, false, ";PWD=" + settings().mainPassword)
                .Execute("INSERT INTO FiscalYears (FiscalYearName) VALUES ('2026')");
            // Closed before the path is handed back, because callers go on to rename or copy the
            // file.
            ws.Close();
        }
        return file;
    }
};

// A clock that moves a second each time it is read.
class RunningClock : public FixedEnvironment {
public:
    // The first reading gives the fixed moment itself, the second one second more, so after 31
    // readings the last time told is 30 seconds on and ticks stands at 31.
    QDateTime now() const override { return moment.addSecs(ticks++); }
    // Mutable because now() is const in the base class and still has to count; a test also reads
    // it as the number of readings made.
    mutable int ticks = 0;
};

// Follows one attachment from the file dialog to the stored configuration row.
TEST_F(SetUpLocationTest, AnExistingDatabaseIsStoredByItsFolderWithItsCase) {
    const QString file = databaseIn("Shared/Data", true);
    toLocation(true, true);
    EXPECT_EQ(wizard->cmdRelocateDatabase->text(), "Specify path to existing database");
    // The file on disk is Tallyra.mdb. The answer is spelt otherwise, so the location expected
    // below can only come from looking at the folder and not from echoing the dialog.
    prompter.answerFile(path("Shared/Data/tallyra.MDB"));
    wizard->cmdRelocateDatabase->click();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(wizard->mblnDatabaseReached);
    EXPECT_EQ(wizard->msDatabaseLocation, file);
    EXPECT_EQ(wizard->lblDatabasePath->text(), file);
    EXPECT_EQ(prompter.fileDialogs.at(0).caption, "Locate database:");
    EXPECT_FALSE(prompter.fileDialogs.at(0).save) << "an existing database is opened, not saved";
    EXPECT_FALSE(prompter.fileDialogs.at(0).confirmOverwrite);  // picking the live file asks nothing
    next();
    EXPECT_TRUE(wizard->mblnUnloaded);
    ASSERT_EQ(prompter.modalForms.size(), 1u);
    const auto config = configRows();
    // Fatal, since the lines below index the first row and would read past an empty list.
    ASSERT_EQ(config.size(), 1);
    // The folder alone is stored, without the file name.
    EXPECT_EQ(config[0]["DatabasePath"], path("Shared/Data"));
    EXPECT_EQ(config[0]["English"], -1);
    EXPECT_EQ(config[0]["SQL_Server"], 0);
    EXPECT_EQ(config[0]["Password"], QString());
    // The one row is the fiscal year from databaseIn. Had the wizard put its first content in, the
    // count would be larger.
    EXPECT_EQ(setUpRowCount(file), 1);  // attached, never written
    EXPECT_FALSE(QFile::exists(programFile("Absence.dsn")));
}

TEST_F(SetUpLocationTest, AFileNamedInAnotherCaseIsTheDatabaseOfItsFolder) {
    // Attached as it lies on disk, whatever case the user typed.
    const QString made = databaseIn("Upper", true);
    const QString upper = path("Upper/TALLYRA.MDB");
    // From here the folder holds the upper-case name alone, so a path in the usual spelling names
    // no file on a case-sensitive disk.
    ASSERT_TRUE(QFile::rename(made, upper));
    toLocation(true, true);
    prompter.answerFile(path("Upper/Tallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.back().text.toStdString();
    EXPECT_TRUE(wizard->mblnDatabaseReached);
    EXPECT_EQ(wizard->msDatabaseLocation, upper);
    next();
    ASSERT_TRUE(wizard->mblnUnloaded);
    EXPECT_EQ(configRows().at(0)["DatabasePath"], path("Upper"));

    // A new database is never copied beside one that differs in case alone.
    wizard.reset();
    // The second flag is now false: the same folder is offered as a place for the new database.
    toLocation(true, false);
    prompter.answerFile(path("Upper/Tallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.back().text.startsWith(QString::fromUtf8("«") + upper + QString::fromUtf8("» already exists!")));
    // On a case-sensitive disk a copy under this name would have succeeded and left two databases
    // side by side, so its absence shows that the check ignores case.
    EXPECT_FALSE(QFile::exists(path("Upper/Tallyra.mdb")));
    // After the refusal the location is still the database beside the program.
    EXPECT_EQ(wizard->msDatabaseLocation, path("Tallyra.mdb"));
}

// A folder where two files differ in case alone is refused by both
// choices, naming both: nothing is attached, and no new database is copied
// beside them, whether or not one of them is spelt as the program spells it.
TEST_F(SetUpLocationTest, AFolderWhereTwoFilesDifferInCaseAloneIsRefusedNamingBoth) {
    struct Case {
        bool existing;
        bool english;
        const char* folder;
        const char* twin;  // beside TALLYRA.MDB
        const char* title;
    };
    // The twin is spelt the program's way in the first two cases and all in lower case in the
    // third, where a copy named Tallyra.mdb would find its exact name free.
    const Case cases[] = {{true, false, "Attach", "Tallyra.mdb", "OPÉRATION REFUSÉE:"},
                          {false, true, "Exact", "Tallyra.mdb", "OPERATION DENIED:"},
                          {false, true, "Lower", "tallyra.mdb", "OPERATION DENIED:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString twin = path(c.folder) + "/" + c.twin;
        const QString upper = path(c.folder) + "/TALLYRA.MDB";
        // databaseIn makes Tallyra.mdb, so a rename is due only for the lower-case twin; renaming
        // a file to its own name would fail the assertion.
        if (const QString made = databaseIn(c.folder, true); made != twin) {
            ASSERT_TRUE(QFile::rename(made, twin));
        }
        ASSERT_TRUE(QFile::copy(twin, upper));
        // The prompter outlives each round, and the count of one message below holds only if the
        // earlier refusals are dropped.
        prompter.messages.clear();
        toLocation(c.english, c.existing);
        // Only one of the two files is picked, yet the refusal has to name both.
        prompter.answerFile(upper);
        wizard->cmdRelocateDatabase->click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, QString::fromUtf8(c.title));
        // Capitals sort before small letters, so TALLYRA.MDB comes first in the message whichever
        // twin lies beside it.
        EXPECT_TRUE(prompter.messages[0].text.contains("\r\n\r\n" + upper + "\r\n" + twin + "\r\n\r\n"))
            << prompter.messages[0].text.toStdString();
        EXPECT_FALSE(wizard->mblnDatabaseReached);
        EXPECT_EQ(wizard->msChosenFile, QString());
        EXPECT_EQ(wizard->msDatabaseLocation, path("Tallyra.mdb")) << "neither file is taken";
        // Compares the whole listing, so a third file of whatever name would show up too.
        EXPECT_EQ(QDir(path(c.folder)).entryList(QDir::Files, QDir::Name), (QStringList{"TALLYRA.MDB", QString::fromLatin1(c.twin)}))
            << "nothing copied";
    }
}

// Takes three refusals in a row with one wizard: an empty database, a file that cannot be opened
// and a wrong file name. The step must stay at 3 and no configuration may be written.
TEST_F(SetUpLocationTest, AnEmptyDatabaseOrAFileThatIsNoDatabaseIsRefused) {
    toLocation(true, true);
    // The installed empty database beside the program.
    next();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "ERROR:");
    // The opening words up to the bracket are 28 characters, then come the path and one closing
    // bracket. The rest of the message is left unchecked.
    EXPECT_EQ(prompter.messages[0].text.left(28 + path("Tallyra.mdb").size() + 1),
              "The database you specified (" + path("Tallyra.mdb") + ")");
    EXPECT_EQ(wizard->miStep, 3);

    databaseIn("Empty", false);
    prompter.answerFile(path("Empty/Tallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    EXPECT_EQ(prompter.messages.back().title, "DATABASE EMPTY:");
    EXPECT_EQ(prompter.messages.back().picture, 4);
    EXPECT_FALSE(wizard->mblnDatabaseReached);

    QDir().mkpath(path("Text"));
    QFile text(path("Text/Tallyra.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The name is right and the file is not empty, so the refusal has to come from trying to open
    // it.
    text.write(QByteArray(4096, 'x'));
    text.close();
    prompter.answerFile(path("Text/Tallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages.back().text.contains("Unable to connect to the selected database!\r\n"));
    // The label shows the refused path although the database was not reached.
    EXPECT_EQ(wizard->lblDatabasePath->text(), path("Text/Tallyra.mdb"));
    // Counted before FINISH is pressed, so that a repeated message would show as a difference.
    const size_t shown = prompter.messages.size();
    next();
    EXPECT_EQ(prompter.messages.size(), shown);  // no second message at FINISH
    EXPECT_EQ(wizard->miStep, 3);
    EXPECT_TRUE(configRows().isEmpty());
    // Asks the check directly, to tell a file that does not open from one that opens and is empty.
    EXPECT_EQ(setupdb::CheckExistingDatabase(path("Text/Tallyra.mdb")).outcome, setupdb::Outcome::NotOpened);

    prompter.answerFile(path("Text/Absence.mdb"));
    wizard->cmdRelocateDatabase->click();
    // The message's first line is 22 characters; the 23rd is the carriage return, which proves
    // that the sentence ends there.
    EXPECT_EQ(prompter.messages.back().text.left(23), "Invalid database name!\r");
    // A refused name also clears the choice left by the file picked before it.
    EXPECT_EQ(wizard->msChosenFile, QString());
}

// Another workstation holds the database picked past the busy timeout: the
// wizard says its fiscal years could not be read and why, never that it is
// empty; FINISH stays refused until it is read.
TEST_F(SetUpLocationTest, ADatabaseHeldElsewhereIsToldAsUnreadNotEmpty) {
    const QString file = databaseIn("Held", true);
    toLocation(true, true);
    // The timeout is a setting of the engine, not of one connection, so the old value is kept and
    // put back below.
    const int timeout = dao::DBEngine::busyTimeout();
    dao::DBEngine::setBusyTimeout(50);
    auto other = dao::DBEngine::CreateWorkspace();
    dao::Database holder = other.OpenDatabase(file, false, false, ";PWD=" + settings().mainPassword);
    // Held from a workspace of its own, so the wizard meets the lock as it would another user's.
    // It stays held through both the pick and FINISH.
    holder.BeginTrans(true);
    prompter.answerFile(file);
    wizard->cmdRelocateDatabase->click();
    next();
    holder.Rollback();
    other.Close();
    dao::DBEngine::setBusyTimeout(timeout);
    // One message comes from the pick and one from FINISH, which tries the reading again. A file
    // that does not open, by contrast, gets no second message.
    ASSERT_EQ(prompter.messages.size(), 2u);
    for (const auto& told : prompter.messages) {
        EXPECT_EQ(told.title, "AN ERROR HAS OCCURRED:");
        EXPECT_TRUE(told.text.startsWith("The fiscal years of the selected database could not be read"))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains("The database is busy"));
    }
    EXPECT_FALSE(wizard->mblnDatabaseReached);
    EXPECT_EQ(wizard->miStep, 3);
    EXPECT_TRUE(configRows().isEmpty());

    // With the lock gone, picking the same file again is enough; the failed reading leaves nothing
    // that blocks it.
    prompter.answerFile(file);
    wizard->cmdRelocateDatabase->click();
    EXPECT_TRUE(wizard->mblnDatabaseReached);
}

// Goes through the refusals first and then one successful copy, so that Cancel has both a file of
// its own and files of others to tell apart.
TEST_F(SetUpLocationTest, RelocationCopiesIntoANewFileOnlyAndCancelRemovesOnlyThatCopy) {
    toLocation(true, false);
    // Same file, wrong name, a file already there: refused, nothing copied.
    prompter.answerFile(path("Tallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    EXPECT_EQ(prompter.messages.back().title, "UNABLE TO PROCEED:");
    // The folder is as new as the name, but the message expected is the one about the name.
    prompter.answerFile(path("Other/MyTallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    EXPECT_TRUE(prompter.messages.back().text.startsWith(QString::fromUtf8("If you change the name of your database from «Tallyra.mdb»")));
    const QString theirs = databaseIn("Theirs", true);
    QFile theirsFile(theirs);
    ASSERT_TRUE(theirsFile.open(QIODevice::ReadOnly));
    // Kept to compare byte for byte at the end, after the refusal and after Cancel.
    const QByteArray theirBytes = theirsFile.readAll();
    theirsFile.close();
    prompter.answerFile(theirs);
    wizard->cmdRelocateDatabase->click();
    EXPECT_TRUE(prompter.messages.back().text.startsWith(QString::fromUtf8("«") + theirs +
                                                         QString::fromUtf8("» already exists!\r\n\r\n")));
    EXPECT_EQ(wizard->msChosenFile, QString());
    EXPECT_EQ(wizard->msDatabaseLocation, path("Tallyra.mdb"));

    // A new folder: the copy is made and verified, and becomes the location.
    QDir().mkpath(path("Share"));
    // The typed name differs in case from the program's; the copy is expected under the program's
    // spelling.
    prompter.answerFile(path("Share/TALLYRA.mdb"));
    wizard->cmdRelocateDatabase->click();
    EXPECT_EQ(prompter.messages.back().title, "OPERATION SUCCESSFUL:");
    const QString copy = path("Share/Tallyra.mdb");
    EXPECT_TRUE(QFile::exists(copy));
    // The copy holds everyone's data: its owner's alone, whatever the umask.
    EXPECT_EQ(QFile::permissions(copy) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(wizard->msDatabaseLocation, copy);
    EXPECT_EQ(wizard->lblDatabasePath->text(), copy);

    prompter.answerButton(1);
    // The end of the program arrives as an exception, which lets the test go on and look at the
    // disk.
    EXPECT_THROW(wizard->cmdCancel->click(), ProgramEnded);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(path("Tallyra.mdb")));
    QFile after(theirs);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), theirBytes);
}

TEST_F(SetUpLocationTest, ARelocatedDatabaseReceivesTheFirstContent) {
    toLocation(true, false);
    QDir().mkpath(path("Share"));
    prompter.answerFile(path("Share/Tallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    next();
    wizard->optAccept->click();
    next();
    wizard->txtFiscalYearName->setText("FY");
    wizard->cboStartYear->setEditText("2027");
    wizard->cboStartMonth->setEditText("1");
    // Called by hand, because setting the text from code moves no focus.
    wizard->StartDate_LostFocus(wizard->cboStartMonth);
    next();
    for (auto& c : wizard->categories) c.noEntitlement->click();
    next();
    wizard->txtAdminFamilyName->setText("B");
    wizard->txtAdminFirstName->setText("A");
    wizard->txtAdminPassword->setText("P");
    finish();
    EXPECT_EQ(configRows().at(0)["DatabasePath"], path("Share"));
    // Eleven rows: one fiscal year, one administrator, eight categories and one identification.
    EXPECT_EQ(setUpRowCount(path("Share/Tallyra.mdb")), 11);
    // The database beside the program served as the source of the copy and stays without content.
    EXPECT_EQ(setUpRowCount(), 0);
}

// Waits out the retries on a copy that cannot open, on a clock that advances with each reading.
TEST_F(SetUpLocationTest, ACopyThatNeverOpensFailsOnceAfterThirtySecondsAndStaysUntilCancel) {
    RunningClock running;
    setEnvironment(&running);
    QFile::remove(path("Tallyra.mdb"));
    QFile broken(path("Tallyra.mdb"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The copying itself succeeds with these bytes; what fails is opening the result.
    broken.write(QByteArray(8192, 'z'));
    broken.close();
    toLocation(true, false);
    QDir().mkpath(path("Share"));
    prompter.answerFile(path("Share/Tallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages[0].text.contains("\r\n\r\n3031: ") || prompter.messages[0].text.contains("\r\n\r\n3343: "))
        << prompter.messages[0].text.toStdString();
    // A first reading at 0 and a last one at 30 seconds already make 31 ticks, so a smaller count
    // would mean that the wizard gave up early.
    EXPECT_GT(running.ticks, 30);
    // The failed copy is left in place and removed by Cancel below.
    EXPECT_TRUE(QFile::exists(path("Share/Tallyra.mdb")));
    EXPECT_EQ(wizard->msDatabaseLocation, path("Tallyra.mdb"));
    prompter.answerButton(1);
    EXPECT_THROW(wizard->cmdCancel->click(), ProgramEnded);
    EXPECT_FALSE(QFile::exists(path("Share/Tallyra.mdb")));
    // The environment is held by address, so it must point back at the fixture's clock before the
    // local one goes out of scope.
    setEnvironment(&clock);
}

// The database beside the program exports an employee and loses the
// file's rename after the commit; then the set-up wizard relocates it. The
// copy the wizard made and then uses is that database: the next export
// from it names the pending file. Cancelled, the relocation gives the
// identity back. Neither the file left behind nor a copy someone else
// makes of the new one touches the pending file.
TEST_F(SetUpLocationTest, ARelocatedDatabaseKeepsThePendingFilesOfItsExports) {
    const QString origin = path("Tallyra.mdb");
    auto ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(origin, false, false, ";PWD=" + settings().mainPassword);
    // The two day numbers lie 364 apart, which makes a year of 365 days with both ends counted.
    const qint64 year = insertRow(db, "FiscalYears", {{"FiscalYearName", "2026"}, {"CommencingDate", 46023},
                                                      {"EndingDate", 46387}, {"ClosedDate", 0}});
    const qint64 admin = insertRow(db, "Employees", {{"FiscalYear", 0}, {"LoginID", "ADMIN"},
                                                     {"AccessToEmployeesModule", 1}});
    // An export of `first` that committed and lost its rename: its file.
    const auto exportLosingItsName = [&](const char* first) {
        employees::ExportRunRequest r;
        r.employee = qint32(insertRow(db, "Employees", {{"FiscalYear", year}, {"FamilyName", "Roy"},
                                                        {"FirstName", first}, {"DeactivatedDate", 0}}));
        r.fiscalYear = qint16(year);
        r.file = path(QString("out/%1.exp").arg(first));
        r.userId = qint32(admin);
        r.user = "ADMIN";
        r.today = clock.today();
        r.regional = clock.regionalSetting;
        // Throws when the export reports its rename step, so the rows are committed while the file
        // keeps its provisional name.
        employees::setExportStepHook([](const QString& step) {
            if (step == "Rename") throw dao::DaoError(5, "Input/output error");
        });
        const employees::ExportRunResult result = employees::RunEmployeeExport(db, r);
        // Taken off at once, or the next rename anywhere in the test would fail as well.
        employees::setExportStepHook({});
        EXPECT_EQ(result.outcome, employees::ExportRunResult::Outcome::NamingFailed);
        return result.keptFile;
    };
    QDir().mkpath(path("out"));
    QDir().mkpath(path("Share"));
    const QString kept = exportLosingItsName("Luc");
    ASSERT_TRUE(QFile::exists(kept));
    // Closed so that the wizard finds the file free when it copies it.
    ws.Close();
    const auto settle = [this](const QString& file) {
        auto settleWs = dao::DBEngine::CreateWorkspace();
        const employees::SettledExports settled = employees::SettlePendingExports(
            settleWs.OpenDatabase(file, false, false, ";PWD=" + settings().mainPassword), path("out"));
        settleWs.Close();
        QStringList named;
        for (const auto& [target, employee] : settled.finished) named << QFileInfo(target).fileName() + " " + employee;
        // With the other lists empty, an empty result means that nothing was touched, not that a
        // file was removed or blocked.
        EXPECT_TRUE(settled.removed.isEmpty() && settled.blocked.empty() && settled.unnamed.empty());
        return named;
    };

    // Relocated, then cancelled: the file beside the program is the
    // database again.
    toLocation(true, false);
    prompter.answerFile(path("Share/Tallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    ASSERT_EQ(prompter.messages.back().title, "OPERATION SUCCESSFUL:");
    EXPECT_EQ(settle(origin), QStringList{}) << "while the copy holds it";
    prompter.answerButton(1);
    EXPECT_THROW(wizard->cmdCancel->click(), ProgramEnded);
    ASSERT_FALSE(QFile::exists(path("Share/Tallyra.mdb")));
    // Each entry is the final file name, a blank and the employee, here Luc.exp and Luc Roy.
    EXPECT_EQ(settle(origin), QStringList{"Luc.exp Luc Roy"});

    // Relocated, then attached as the existing database and finished.
    db = ws.OpenDatabase(origin, false, false, ";PWD=" + settings().mainPassword);
    // The lambda captures db by reference, so this export runs in the database just opened again.
    const QString keptAgain = exportLosingItsName("Eve");
    ws.Close();
    toLocation(true, false);
    prompter.answerFile(path("Share/Tallyra.mdb"));
    wizard->cmdRelocateDatabase->click();
    ASSERT_EQ(prompter.messages.back().title, "OPERATION SUCCESSFUL:");
    // Goes back to the choice of database and takes the existing one, so the copy made a moment
    // ago is attached instead of filled.
    wizard->cmdPrevious->click();
    wizard->optExistingAccessDatabase->click();
    next();
    EXPECT_EQ(wizard->lblDatabasePath->text(), path("Share/Tallyra.mdb"));
    next();
    ASSERT_TRUE(wizard->mblnUnloaded);
    EXPECT_EQ(configRows().at(0)["DatabasePath"], path("Share"));
    QDir().mkpath(path("Backup"));
    ASSERT_TRUE(QFile::copy(path("Share/Tallyra.mdb"), path("Backup/Tallyra.mdb")));
    // The order matters: the two files that must not claim the export are tried first, while it is
    // still pending. After the rightful one has settled it, they would find nothing in any case.
    EXPECT_EQ(settle(origin), QStringList{}) << "the file left behind";
    EXPECT_EQ(settle(path("Backup/Tallyra.mdb")), QStringList{}) << "someone else's copy";
    EXPECT_TRUE(QFile::exists(keptAgain));
    EXPECT_EQ(settle(path("Share/Tallyra.mdb")), QStringList{"Eve.exp Eve Roy"});
    EXPECT_FALSE(QFile::exists(keptAgain));
}

} // namespace

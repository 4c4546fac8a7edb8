// Hostile or damaged export files through the real reader, the import and
// the import wizard: control characters in texts, hours no day or
// entitlement box can hold, a named pipe or a device chosen as the file,
// and password digests whose own cost would freeze the login.
#include "ExportFixture.h"

#include "attendance/TimeSpan.h"
#include "core/EndProgram.h"
#include "core/PasswordDigest.h"
#include "employees/EmployeeImport.h"
#include "employees/ExportFile.h"
#include "employees/frmEmployeeImportWizard.h"
#include "main/MainWindowHooks.h"
#include "main/frmMain.h"
#include "startup/UserLogin.h"
#include "support/TestCosts.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace modCommon;

namespace {

// The cast gives the constant the element type of QByteArray. Where char is signed, 0xAE as an int
// (174) would not equal the byte in the file.
const char kFieldSeparator = char(0xAE);

// The golden export of Hélène Bœuf: line 1 her employee line, 2 to 8 the
// entitlement lines (the time-bank lines from 5), 9 the section line, 10
// to 13 her records (11 one of "Time claimed").
QByteArray Golden() {
    // A file that does not open gives an empty array, which a caller can test for before it edits
    // lines.
    QFile f(QStringLiteral(TALLYRA_TEST_SUPPORT_DIR "/../../fuzz/export-reader-corpus/golden-small.exp"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file with value `value` of line `line` replaced.
QByteArray WithValue(QByteArray file, int line, int value, const QByteArray& text) {
    // Lines and values count from 1, and both must exist, since the indexes are not checked.
    // Splitting at LF leaves the CR at the end of each line, so the file can be joined again
    // unchanged.
    QList<QByteArray> lines = file.split('\n');
    // The CR is cut off before the split and put back after the join. The separator that ends a
    // line gives an empty last value, which keeps it in place: "a®b®" with value 2 set to x splits
    // into a, b and an empty value, and becomes "a®x®".
    QList<QByteArray> values = lines[line - 1].chopped(1).split(kFieldSeparator);
    values[value - 1] = text;
    lines[line - 1] = values.join(kFieldSeparator) + '\r';
    return lines.join('\n');
}

using RefusalKind = exportfile::ExportReadError::Kind;

// A named pipe whose writer waits for a reader: a reader that opens it
// gets the golden file and its end, so that it cannot hang.
class FedPipe {
public:
    // On failure no thread is started and ok() stays false, so a test must check ok() before it
    // uses the pipe.
    explicit FedPipe(const QString& path) : path_(QFile::encodeName(path)) {
        ok_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (!ok_) return;
        // Opening a pipe for writing waits until someone opens it for reading, so it has to happen
        // on a thread of its own. The thread uses this object through the captured pointer, so the
        // object must outlive it.
        writer_ = std::thread([this] {
            const int fd = ::open(path_.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            const QByteArray bytes = Golden();
            // The result is looked at and then dropped: a write that fails shows in what the
            // reader gets.
            if (::write(fd, bytes.constData(), std::size_t(bytes.size())) < 0) {}
            ::close(fd);
        });
    }
    ~FedPipe() {
        // Without a pipe there is no thread to join and no file to remove.
        if (!ok_) return;
        // Releases a writer still waiting for its reader.
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The reading end stays open until the thread has finished. Closed earlier, it could make
        // the write raise SIGPIPE, which by default ends the whole test program.
        writer_.join();
        if (fd >= 0) ::close(fd);
        ::unlink(path_.constData());
    }
    bool ok() const { return ok_; }

private:
    // Filled before the thread starts and not changed afterwards, so both threads can read it
    // without a lock.
    QByteArray path_;
    bool ok_ = false;
    std::thread writer_;
};

// Each case changes one or a few values of the golden file, writes it to disk and reads it with
// ReadExportFile, so that whatever is refused is refused for that change. Cases just inside a
// limit stand beside cases just beyond it, to fix the limit from both sides.
TEST(HostileImportFile, TheReaderRefusesEachNamingTheLineAndTheField) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray golden = Golden();
    ASSERT_FALSE(golden.isEmpty());
    struct Case {
        const char* name;
        // Texts with a NUL are built with their length, as "B\0euf" with 5, because a plain C
        // string would end at the NUL.
        QByteArray bytes;
        std::optional<RefusalKind> refusal;  // nullopt: read
        // The place the refusal must name, counted from 1 like the arguments of WithValue. Cases
        // that are read leave both at 0, and they are not looked at.
        int line = 0, value = 0;
        const char* english = "";     // the description, when given
        const char* french = "";
    } cases[] = {
        {"a NUL in the family name", WithValue(golden, 1, 1, QByteArray("B\0euf", 5)), RefusalKind::ControlCharacter, 1, 1,
         "Line 1, value 1 (family name): the text holds a control character (code 0).",
         "Ligne 1, valeur 1 (nom de famille): le texte contient un caractère de contrôle (code 0)."},
        {"a BEL in the family name", WithValue(golden, 1, 1, "Bo\aeuf"), RefusalKind::ControlCharacter, 1, 1},
        {"a tab in the login name", WithValue(golden, 1, 48, "HB\tOEUF"), RefusalKind::ControlCharacter, 1, 48,
         "Line 1, value 48 (login name): the text holds a control character (code 9)."},
        {"an escape in a category name", WithValue(golden, 2, 2, "Vac\x1B" "ances"), RefusalKind::ControlCharacter, 2, 2},
        {"a lone carriage return in a comment", WithValue(golden, 10, 10, "Trip\rnorth"), RefusalKind::ControlCharacter, 10,
         10},
        {"an undefined byte of the code page (a C1 control) in a city", WithValue(golden, 1, 5, "Qu\x81" "bec"),
         RefusalKind::ControlCharacter, 1, 5},
        {"a tab in a comment", WithValue(golden, 10, 10, "Trip,\tnorth"), std::nullopt},
        {"a tab in the address", WithValue(golden, 1, 4, "12,\true"), std::nullopt},
        {"3E+38 hours in a record", WithValue(golden, 10, 4, "3E+38"), RefusalKind::TooManyHours, 10, 4,
         "Line 10, value 4 (duration): 3E+38 is beyond 24, the most this value can hold.",
         "Ligne 10, valeur 4 (durée): 3E+38 dépasse 24, le plus que cette valeur puisse contenir."},
        {"a whole day of 24 hours", WithValue(WithValue(golden, 10, 4, "24"), 10, 8, "24"), std::nullopt},
        {"24 hours and a minute", WithValue(golden, 10, 4, "24.02"), RefusalKind::TooManyHours, 10, 4},
        {"a day of -25 hours", WithValue(golden, 13, 4, "-25"), RefusalKind::TooManyHours, 13, 4},
        {"a total beyond a day times the multiplicator",
         WithValue(WithValue(WithValue(golden, 10, 4, "24"), 10, 7, "1.5"), 10, 8, "36.5"), RefusalKind::TooManyHours, 10, 8,
         "Line 10, value 8 (total duration): 36.5 is beyond 36, the most this value can hold."},
        {"a total of a day times the multiplicator",
         WithValue(WithValue(WithValue(golden, 10, 4, "24"), 10, 7, "1.5"), 10, 8, "36"), std::nullopt},
        {"a day times 1.67 as seven digits carry it",
         WithValue(WithValue(WithValue(golden, 10, 4, "24"), 10, 7, "1.67"), 10, 8, "40.08"), std::nullopt},
        {"a multiplicator never set, with a day's total", WithValue(golden, 13, 7, "0"), std::nullopt},
        {"a multiplicator never set, with more than a day",
         WithValue(WithValue(golden, 13, 7, "0"), 13, 8, "24.5"), RefusalKind::TooManyHours, 13, 8},
        {"a multiplicator beyond the dialog's", WithValue(golden, 10, 7, "1E+30"), RefusalKind::TooManyHours, 10, 7,
         "Line 10, value 7 (multiplicator): 1E+30 is beyond 3.75, the most this value can hold."},
        {"an end time beyond the next day", WithValue(golden, 10, 6, "48.5"), RefusalKind::TooManyHours, 10, 6},
        {"25 hours worked on Monday", WithValue(golden, 1, 14, "25"), RefusalKind::TooManyHours, 1, 14,
         "Line 1, value 14 (hours worked on Monday): 25 is beyond 24, the most this value can hold.",
         "Ligne 1, valeur 14 (heures travaillées le lundi): 25 dépasse 24, le plus que cette valeur puisse "
         "contenir."},
        {"a schedule time of 1E+20", WithValue(golden, 1, 24, "1E+20"), RefusalKind::TooManyHours, 1, 24,
         "Line 1, value 24 (Monday, start of the first half): 1E+20 is beyond 48, the most this value can hold."},
        {"daily hours of 3E+38", WithValue(golden, 1, 51, "3E+38"), RefusalKind::TooManyHours, 1, 51},
        {"an entitlement of 3E+38", WithValue(golden, 2, 3, "3E+38"), RefusalKind::TooManyHours, 2, 3,
         "Line 2, value 3 (annual entitlement): 3E+38 is beyond 99999.98, the most this value can hold."},
        {"an entitlement of 100000 hours", WithValue(golden, 2, 3, "100000"), RefusalKind::TooManyHours, 2, 3},
        {"a carried-over balance the boxes hold", WithValue(golden, 3, 4, "-99999.98"), std::nullopt},
        {"a carried-over balance beyond them", WithValue(golden, 3, 4, "-100000"), RefusalKind::TooManyHours, 3, 4},
        // The closing carries a year's time-bank balance as one record.
        {"a time-bank record of a year's balance",
         WithValue(WithValue(WithValue(golden, 11, 4, "-150"), 11, 7, "1"), 11, 8, "-150"), std::nullopt},
        {"an ordinary record of 150 hours",
         WithValue(WithValue(WithValue(golden, 10, 4, "150"), 10, 7, "1"), 10, 8, "150"), RefusalKind::TooManyHours, 10, 4},
        {"a time-bank record of 3E+38", WithValue(golden, 11, 8, "-3E+38"), RefusalKind::TooManyHours, 11, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("hostile.exp"));
        {
            // The inner block closes the file, and so writes out its buffer, before the reader
            // opens it. Truncate matters because every case uses the same name: a shorter text
            // would otherwise keep the tail of a longer one.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        const exportfile::ExportReadResult r = exportfile::ReadExportFile(file);
        // A case that is read has no error to compare, so the round ends here.
        if (!c.refusal) {
            EXPECT_TRUE(r.ok()) << r.error.description(true).toStdString();
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.kind, *c.refusal) << r.error.description(true).toStdString();
        EXPECT_EQ(r.error.line, c.line);
        EXPECT_EQ(r.error.value, c.value);
        // An empty literal starts with its terminating NUL, so this is false for the cases that
        // give no description.
        if (*c.english) {
            EXPECT_EQ(r.error.description(true), QString::fromUtf8(c.english));
        }
        if (*c.french) {
            EXPECT_EQ(r.error.description(false), QString::fromUtf8(c.french));
        }
        // Whatever the kind of refusal, the user must see it under this one title.
        const exportfile::ReadMessage m = exportfile::ReadErrorMessage(r.error, true);
        EXPECT_EQ(m.title, "UNABLE TO PROCEED:");
    }
    // The reader's largest multiplicator is the attendance dialog's.
    EXPECT_EQ(float(exportfile::kMostMultiplicator), attendance::Multiplicators().back());
}

// The pipe is fed with a valid export on purpose. A reader that opened it all the same would get a
// complete file and fail the check for an error, instead of hanging the test.
TEST(HostileImportFile, OnlyAnOrdinaryFileIsReadAndAnythingElseIsRefusedAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath("pipe.exp");
    const QString folder = dir.filePath("folder.exp");
    const QString real = dir.filePath("real.exp");
    const QString link = dir.filePath("link.exp");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Golden());
    }
    // The link points to the ordinary file, so the reader has to judge the target and not the link
    // itself.
    ASSERT_TRUE(QFile::link(real, link));
    // Declared after the temporary folder and so destroyed before it: the pipe is released and
    // removed while its folder still exists.
    FedPipe fed(pipe);
    ASSERT_TRUE(fed.ok());
    // A pipe, a device and a folder must give the same error, number 75, and the same text in each
    // language.
    for (const QString& refused : {pipe, QStringLiteral("/dev/null"), folder}) {
        SCOPED_TRACE(refused.toStdString());
        const exportfile::ExportReadResult r = exportfile::ReadExportFile(refused);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.kind, RefusalKind::Unreadable);
        EXPECT_EQ(exportfile::ReadErrorMessage(r.error, true).text,
                  "The following error has occurred:\r\n\r\n75: The file cannot be read: it is not an ordinary file "
                  "(a named pipe, a device or a folder).");
        EXPECT_EQ(exportfile::ReadErrorMessage(r.error, false).text,
                  QStringLiteral("L'erreur suivante est survenue:\r\n\r\n75: Le fichier ne peut être lu: ce n'est pas "
                                 "un fichier ordinaire (un tube nommé, un périphérique ou un dossier)."));
    }
    EXPECT_TRUE(exportfile::ReadExportFile(link).ok()) << "a link to an ordinary file is read";
}

// The import on both engines, from files read by the real reader.
class HostileImportTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the
        // inserts below would run on a fixture that is not set up.
        if (IsSkipped()) return;
        organization = qint16(insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Head"},
                                                              {"OrganizationFrenchName", "Siège"}, {"Active", 1}}));
        db.Execute("UPDATE Categories SET IsPublic = 1");
    }
    // The file read from disk, imported into the head office.
    employees::ImportResult importFile(const QByteArray& bytes) {
        // The answer for each early return. Its description is empty when the file could not be
        // written, and holds the reader's message when the reader refused it, so a failed check
        // tells which it was.
        employees::ImportResult notRead;
        notRead.outcome = employees::ImportResult::Outcome::Failed;
        const QString file = path("out/hostile.exp");
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return notRead;
        f.write(bytes);
        // Closed by hand because the reader opens the same path while f is still in scope, and
        // buffered bytes would be missing.
        f.close();
        exportfile::ExportReadResult read = exportfile::ReadExportFile(file);
        notRead.description = read.error.description(true);
        if (!read.ok()) return notRead;
        employees::ImportRequest r;
        // The data is moved out of the read result, which is not used again. The reference below
        // points into the request, where the data now lives.
        r.file = std::move(*read.data);
        const exportfile::ExportedEmployee& e = r.file.employee;
        // The names go into the review as the file gives them, as if the user had changed nothing
        // on that page.
        r.review.familyName = e.familyName;
        r.review.firstName = e.firstName;
        r.organization = organization;
        r.fiscalYear = year;
        // The year as day numbers, both ends included: 46023 to 46387 is 365 days.
        r.yearStart = 46023;
        r.yearEnd = 46387;
        r.userId = qint32(admin);
        // A fixed day keeps the result independent of the date on which the test runs.
        r.today = QDate(2026, 12, 16);
        r.regional = QLocale(QLocale::English, QLocale::Canada);
        // Needs r.file filled first, since it pairs the entitlement lines of the file with the
        // categories of the database.
        r.match = employees::AutomaticMatch(r.file.entitlements, true,
                                            employees::LoadImportCategories(db, year, 0, true, true));
        return employees::RunEmployeeImport(db, r);
    }
    qint16 organization = 0;
};

// An import must succeed with every one of these digests. What differs is the password stored: the
// digest unchanged, or nothing.
TEST_P(HostileImportTest, ADigestIsKeptOnlyAtTheProgramsOwnCostOrACheaperOne) {
    const QString cheap = FixtureDigest(QStringLiteral("secret"));
    // The salt and the hash, the last two parts of an encoded Argon2 string. Shared by most cases,
    // they leave the algorithm and the cost as the difference. In the part before them, m is
    // memory in KiB, t the passes and p the lanes: m=65536 is 64 MiB, m=1048576 is 1 GiB.
    const QByteArray salt = "$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA";
    struct Case {
        const char* name;
        QByteArray digest;
        // False means that the employee arrives with an empty password, not that the file is
        // refused.
        bool kept;
    } cases[] = {
        {"the program's own cost", "$argon2id$v=19$m=65536,t=2,p=1" + salt, true},
        {"the cheapest cost", cheap.toLatin1(), true},
        {"less memory and one pass", "$argon2id$v=19$m=4096,t=1,p=1" + salt, true},
        {"1 GiB of memory", "$argon2id$v=19$m=1048576,t=2,p=1" + salt, false},
        {"four million passes", "$argon2id$v=19$m=65536,t=4000000,p=1" + salt, false},
        {"the 32-bit largest number of passes", "$argon2id$v=19$m=8,t=4294967295,p=1" + salt, false},
        {"four lanes", "$argon2id$v=19$m=65536,t=2,p=4" + salt, false},
        {"another algorithm", "$argon2i$v=19$m=65536,t=2,p=1" + salt, false},
        {"a digest too short to be one", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA", false},
        {"a password in clear", "SECRET", false},
    };
    // Numbers the family names Roy1, Roy2 and so on, so that no case imports an employee of the
    // same name as the one before.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Value 49 of the employee line is the password, next to the login name in value 48.
        const QByteArray file = WithValue(WithValue(Golden(), 1, 1, "Roy" + QByteArray::number(++n)), 1, 49, c.digest);
        const employees::ImportResult r = importFile(file);
        ASSERT_EQ(r.outcome, employees::ImportResult::Outcome::Imported) << r.description.toStdString();
        // An empty text and a NULL both read as an empty QString, so either passes for a digest
        // that was dropped.
        EXPECT_EQ(db.Scalar("SELECT Password FROM Employees WHERE RecordID = ?", {r.newEmployee}).toString(),
                  c.kept ? QString::fromLatin1(c.digest) : QString());
    }
    // What is kept is checked at the login like the program's own.
    EXPECT_TRUE(passwords::Matches(cheap, QStringLiteral("secret")));
}

// The counterpart of the refusals: values at the very edge of the limits must pass the reader and
// reach the database unchanged.
TEST_P(HostileImportTest, TheLimitsOfTheReaderStillLetTheProgramsOwnExportsThrough) {
    // A year's time-bank balance carried by the closing, and a full day.
    QByteArray file = WithValue(WithValue(WithValue(Golden(), 11, 4, "-150"), 11, 7, "1"), 11, 8, "-150");
    file = WithValue(WithValue(file, 10, 4, "24"), 10, 8, "24");
    // The largest entitlement the reader takes; 100000 is refused.
    file = WithValue(file, 2, 3, "99999.98");
    const employees::ImportResult r = importFile(file);
    ASSERT_EQ(r.outcome, employees::ImportResult::Outcome::Imported) << r.description.toStdString();
    // The lowest total can only be the time-bank record: an ordinary one is held to 24 hours times
    // at most 3.75, which is 90 either way.
    EXPECT_FLOAT_EQ(db.Scalar("SELECT MIN(TotalDuration) FROM Attendance WHERE EmployeeID = ?", {r.newEmployee})
                        .toFloat(),
                    -150.0f);
    EXPECT_FLOAT_EQ(db.Scalar("SELECT MAX(Duration) FROM Attendance WHERE EmployeeID = ?", {r.newEmployee}).toFloat(),
                    24.0f);
}

// The wizard of the Special menu, as the administrator meets a hostile file.
class HostileWizardTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        if (IsSkipped()) return;
        // Set before anything of the program starts, so that a path that ends the program throws
        // into the test instead of ending the process.
        setEndProgramThrows(true);
        connectProgram();
        // Comes after connectProgram, because it reads the user through the program's own
        // database.
        login::LoadUser(gdbDatabase, qint32(admin), "ADMIN");
        gwsWorkspace.Close();
        // Hooks left by an earlier test are cleared before the window is built, and TearDown
        // clears them again for the next one.
        mainwin::resetHooks();
        main = std::make_unique<frmMain>();
        main->Load();
        // Stopped right after Load, so that neither timer can fire while the wizard waits for its
        // answers.
        main->timAbsence->stop();
        main->timTimeOut->stop();
    }
    void TearDown() override {
        // The window goes first, while the hooks and the fixture's database are still there. After
        // a skip the pointer is null and the reset does nothing.
        main.reset();
        mainwin::resetHooks();
        ExportFixture::TearDown();
    }
    std::unique_ptr<frmMain> main;
};

TEST_P(HostileWizardTest, AHostileFileIsRefusedAtOnceAndNothingReachesTheDatabase) {
    const QByteArray golden = Golden();
    const QString pipe = path("out/pipe.exp");
    // Outlives the loop, as the last case needs it. If the wizard refuses the pipe without opening
    // it, the destructor releases the waiting writer.
    FedPipe fed(pipe);
    ASSERT_TRUE(fed.ok());
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: the named pipe
        // A part of the message that must appear. The name with a NUL and a BEL expects code 0,
        // since the first control character is the one reported.
        const char* told;
    } cases[] = {
        {"3E+38 hours", WithValue(golden, 10, 4, "3E+38"), "6: Line 10, value 4 (duration): 3E+38 is beyond 24"},
        {"a NUL and a BEL in the family name", WithValue(golden, 1, 1, QByteArray("B\0e\auf", 6)),
         "5: Line 1, value 1 (family name): the text holds a control character (code 0)."},
        {"a named pipe", {}, "75: The file cannot be read: it is not an ordinary file"},
    };
    // Taken before the first case and compared after the last, so an employee added by any of them
    // shows.
    const int employees = db.Scalar("SELECT COUNT(*) FROM Employees").toInt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString file = pipe;
        if (!c.bytes.isEmpty()) {
            file = path("out/hostile.exp");
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        // The count of messages further down is for this case alone.
        prompter.messages.clear();
        // Both answers are laid ready before the menu item is triggered, because the file choice
        // and the wizard run inside that one call.
        prompter.answerFile(file);
        prompter.answerModal([](QDialog& d) {
            // A cast to a reference throws if another dialog opens, so the checks cannot run on
            // the wrong window.
            auto& w = dynamic_cast<frmEmployeeImportWizard&>(d);
            w.cmdNext->click();
            // The wizard has to stay on its first page with no file name and no family name taken
            // over: a refusal leaves nothing of the file behind.
            EXPECT_EQ(w.pages->currentIndex(), 0);
            EXPECT_TRUE(w.msImportFile.isEmpty());
            EXPECT_EQ(w.txtFamilyName->text(), "");
            return int(QDialog::Rejected);
        });
        main->menuItem("mnuSpecialImportEmployee")->trigger();
        // Shows that the wizard really opened. Otherwise the checks in the answer above would have
        // been passed over without a failure.
        EXPECT_TRUE(prompter.allAnswered());
        // An ASSERT, because the lines below index the first message. It also rules out a second
        // message for the same fault.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED:");
        EXPECT_TRUE(prompter.messages[0].text.contains(QString::fromUtf8(c.told)))
            << prompter.messages[0].text.toStdString();
    }
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Employees").toInt(), employees);
}

// One line for each of the two parameterized suites; the plain TESTs above need no database and
// run once.
TALLYRA_ON_BOTH_ENGINES(HostileImportTest);
TALLYRA_ON_BOTH_ENGINES(HostileWizardTest);

} // namespace

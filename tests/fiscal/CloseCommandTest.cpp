// The Special menu's close command: which year is due, the refusals, the
// announcement of a closing date and the opening of the closing wizard, as
// the administrator answers its questions; and the reads of the years that
// fail.
#include "core/modCommon.h"
#include "fiscal/CloseCommand.h"
#include "fiscal/ClosingSchedule.h"
#include "fiscal/frmGetFYClosingDate.h"
#include "fiscal/frmRenameFiscalYear.h"
#include "support/CommitRelay.h"
#include "support/EngineTest.h"
#include "ui/DataWindow.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using namespace modCommon;
using fiscal::CloseCommandOutcome;

namespace {

// Dates are offsets in days from the fixture's clock, so a row means the same on whatever day the
// tests run. An end of -16 with a successor starting at -15 leaves no gap between the two years.
struct Year {
    const char* name;
    int startFromToday;  // days from today
    int endFromToday;
    // Used as a flag: any nonzero value makes addYears store yesterday as the closing date, and 0
    // stores 0, an open year.
    int closed = 0;
    int scheduledFromToday = 0;  // 0: not announced
    // This flag, not the offset, decides whether a date is stored. An offset of 0 with the flag
    // set means announced for today.
    bool scheduled = false;
};

// The closing date dialog's answer.
enum class DateDialog { NotShown, OkWithoutPick, PickThird, CancelConfirmed };
// The targeted e-mail window's answer.
enum class Notice { NotShown, Sent, Dropped };

// One row of the decision table: the years and answers going in, then what must come out. Rows may
// stop early; the members left out keep their defaults, which expect no wizard and no stored date.
struct CloseCase {
    const char* name;
    std::vector<Year> years;
    int displayed;  // index of the displayed year; its next one follows it
    const char* user = "ADMIN";
    std::vector<int> buttons;  // message box answers, in order (1 Yes, 2 No)
    DateDialog dialog = DateDialog::NotShown;
    Notice notice = Notice::NotShown;
    CloseCommandOutcome outcome;
    QStringList titles;  // every message box shown
    int wizardYear = -1;  // index of the year the wizard opened on
    int storedFromToday = 0;  // the due year's ScheduledClosingDate after the run
    // Tells an expected date of today (offset 0, true) from no date at all (offset 0, false).
    bool stored = false;
};

} // namespace

// Runs the real command and the real closing date dialog against a database, while the e-mail
// window and the wizard are replaced by lambdas that record what they were given.
class CloseCommandTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for here
        // before the rest is set up.
        if (IsSkipped()) return;
        gblnEnglish = -1;
        gsAdministratorName = QStringLiteral("Ada Root");
        gsUserName = QStringLiteral("ADMIN");
        // The years are laid out around the fixture's clock, not the computer's date.
        today = dayNumber(clock.today());
    }

    // Appends the new record numbers to ids in the order of the list, so ids[i] belongs to
    // years[i]. A test that adds a second set must clear ids first, or the indexes no longer
    // match.
    void addYears(const std::vector<Year>& years) {
        for (const Year& y : years)
            ids.push_back(qint16(onMain("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, "
                                        "ClosedDate, ScheduledClosingDate) VALUES (?, ?, ?, ?, ?)",
                                        {y.name, today + y.startFromToday, today + y.endFromToday,
                                         y.closed ? today - 1 : 0, y.scheduled ? today + y.scheduledFromToday : 0})
                                     .toInt()));
    }
    // Sets the program's globals for the displayed year and its successor. Call addYears first,
    // since the record numbers come from ids; the last year of the list gets 0 as its next year.
    void display(const std::vector<Year>& years, int index) {
        giFiscalYear = ids[index];
        glFiscalYearStartDate = today + years[index].startFromToday;
        giNextFiscalYear = index + 1 < int(ids.size()) ? ids[index + 1] : 0;
    }
    // Reads the date from the database, not from the program's globals; 0 means none is stored.
    qint32 scheduled(qint16 year) const {
        return onMain("SELECT ScheduledClosingDate FROM FiscalYears WHERE RecordID = ?", {year}).toInt();
    }

    // The defaults are for runs in which neither the date dialog nor the notice is expected.
    CloseCommandOutcome run(DateDialog dialog = DateDialog::NotShown, Notice notice = Notice::NotShown) {
        // The command works on the fixture's own reply and suspended, so the tests can read both
        // while it runs and after it returns.
        fiscal::CloseCommandLinks links(main, reply, suspended);
        // Notes the first day offered, then opens the real dialog, which leaves its answer in the
        // same reply that the command reads.
        links.closingDateDialog = [&](qint32 firstDay, const QString& name) {
            dialogFirstDay = firstDay;
            fiscal::ShowClosingDateDialog(nullptr, firstDay, name, reply);
        };
        // The dialog choice is captured by value because an answer that is not used stays in the
        // prompter after run has returned, when a reference to the parameter would be dead.
        prompter.answerModal([dialog](QDialog& d) {
            auto& f = static_cast<frmGetFYClosingDate&>(d);
            if (dialog == DateDialog::PickThird) {
                // Index 2 is the third day offered. With a year that ended at -16 the first is
                // -15, so this picks -13.
                f.cboScheduledClosingDate->setCurrentIndex(2);
                // Setting the index from code does not emit Qt's activated signal, so the handler
                // is called by hand as a user's pick would.
                f.cboScheduledClosingDate_Click(2);
            }
            (dialog == DateDialog::CancelConfirmed ? f.cmdCancel : f.cmdOK)->click();
            return f.result();
        });
        links.closingNotice = [&, notice](qint32 date, const QString& name) {
            noticeDate = date;
            noticeYear = name;
            // A reply of 0 is how the command learns that the notice was dropped. When it is sent,
            // the reply stays as the date dialog left it.
            if (notice == Notice::Dropped) reply = 0;
        };
        links.closingWizard = [&](const QString& name, qint16 year, qint32 end) {
            wizard = {name, year, end};
            // Checked here because the flag must already be back to false once the command
            // returns.
            EXPECT_TRUE(suspended) << "the timer works while the wizard is open";
        };
        links.announced = [&] { ++announcements; };
        return fiscal::CloseFiscalYearCommand(links);
    }

    QStringList titles() const {
        QStringList out;
        for (const auto& m : prompter.messages) out << m.title;
        return out;
    }

    DataWindow main{QStringLiteral("frmMain")};
    // Shared by the command, the date dialog and the notice; the tests expect 0 after a run.
    qint32 reply = 0;
    bool suspended = false;
    qint32 today = 0;
    // Record numbers in the order the years were added, parallel to the test's list of years.
    std::vector<qint16> ids;
    qint32 dialogFirstDay = 0;
    // Stays 0 while no notice was shown, which the decision table relies on.
    qint32 noticeDate = 0;
    QString noticeYear;
    struct Wizard {
        QString name;
        qint16 year = 0;
        qint32 end = 0;
    };
    // Empty until the wizard link is called, so it also tells whether the wizard was opened.
    std::optional<Wizard> wizard;
    int announcements = 0;
};

// Two workstations: the successor was created at the other one after this
// run read its years. The command finds it and offers the closing.
TEST_P(CloseCommandTest, ASuccessorCreatedElsewhereSinceTheLoginIsFound) {
    const std::vector<Year> years = {{"2025-2026", -381, -16}, {"2026-2027", -15, 349}};
    addYears(years);
    display(years, 0);
    // Overwrites what display has just set, so the globals know of no successor although its row
    // is in the database.
    giNextFiscalYear = 0;  // as this run read the years
    gsNextFiscalYear.clear();
    glFiscalYearEndDate = today - 16;
    prompter.answerButton(2);  // no announcement: the wizard
    EXPECT_EQ(run(), CloseCommandOutcome::WizardShown);
    EXPECT_EQ(titles(), QStringList({"IMPORTANT!"}));
    // The successor found is also written back to the program's global, not just used for this
    // run.
    EXPECT_EQ(giNextFiscalYear, ids[1]);
}

// Each row runs on a freshly filled table. After the outcome, the test checks the messages, the
// windows opened, the stored date and that the shared state was put back.
TEST_P(CloseCommandTest, DecisionTable) {
    // The first year ended 16 days ago and is still open, so it is the due one; the second is
    // running. Most rows display index 1, the year after the due one.
    const std::vector<Year> endedAndNext = {{"2025-2026", -381, -16}, {"2026-2027", -15, 349}};
    std::vector<Year> announcedLater = endedAndNext;
    announcedLater[0].scheduled = true;
    announcedLater[0].scheduledFromToday = 10;
    std::vector<Year> announcedToday = endedAndNext;
    // The offset stays 0, so the stored date is today, which already counts as arrived.
    announcedToday[0].scheduled = true;
    // After the titles come the wizard's year, the stored offset and the stored flag. For example,
    // "-1, -13, true" expects no wizard and a date 13 days back, while "0, 10, true" expects the
    // wizard on the first year with its later date left as it was.
    const std::vector<CloseCase> cases = {
        {"not the administrator", endedAndNext, 1, "MARY", {}, DateDialog::NotShown, Notice::NotShown,
         CloseCommandOutcome::Denied, {"OPERATION DENIED!"}},
        {"no year has ended", {{"2026-2027", -15, 349}}, 0, "ADMIN", {}, DateDialog::NotShown, Notice::NotShown,
         CloseCommandOutcome::NothingDue, {"UNABLE TO PROCEED:"}},
        {"a year ending today is not due yet", {{"2026", -364, 0}}, 0, "ADMIN", {}, DateDialog::NotShown,
         Notice::NotShown, CloseCommandOutcome::NothingDue, {"UNABLE TO PROCEED:"}},
        {"of two ended open years the earlier is offered",
         {{"2024-2025", -746, -382}, {"2025-2026", -381, -16}, {"2026-2027", -15, 349}}, 1, "ADMIN", {2},
         DateDialog::NotShown, Notice::NotShown, CloseCommandOutcome::WizardShown,
         {"IMPORTANT!"}, 0},
        {"the displayed year is older than the due year",
         {{"2024-2025", -746, -382, 1}, {"2025-2026", -381, -16}, {"2026-2027", -15, 349}}, 0, "ADMIN", {},
         DateDialog::NotShown, Notice::NotShown, CloseCommandOutcome::NoSuccessor, {"UNABLE TO PROCEED:"}},
        {"the due year on display with its successor", endedAndNext, 0, "ADMIN", {2}, DateDialog::NotShown,
         Notice::NotShown, CloseCommandOutcome::WizardShown, {"IMPORTANT!"}, 0},
        {"announced with OK and no pick", endedAndNext, 1, "ADMIN", {1}, DateDialog::OkWithoutPick, Notice::Sent,
         CloseCommandOutcome::Announced, {"IMPORTANT!"}, -1, -15, true},
        {"announced with the third day picked", endedAndNext, 1, "ADMIN", {1}, DateDialog::PickThird, Notice::Sent,
         CloseCommandOutcome::Announced, {"IMPORTANT!"}, -1, -13, true},
        {"date dialog cancelled and confirmed", endedAndNext, 1, "ADMIN", {1, 1}, DateDialog::CancelConfirmed,
         Notice::NotShown, CloseCommandOutcome::DateCancelled, {"IMPORTANT!", "CONFIRM:"}},
        {"notice dropped in the e-mail window", endedAndNext, 1, "ADMIN", {1}, DateDialog::OkWithoutPick,
         Notice::Dropped, CloseCommandOutcome::NoticeDropped, {"IMPORTANT!"}},
        {"announced for later, early closing declined", announcedLater, 1, "ADMIN", {2}, DateDialog::NotShown,
         Notice::NotShown, CloseCommandOutcome::EarlyDeclined, {"WARNING:"}, -1, 10, true},
        {"announced for later, early closing accepted", announcedLater, 1, "ADMIN", {1}, DateDialog::NotShown,
         Notice::NotShown, CloseCommandOutcome::WizardShown, {"WARNING:"}, 0, 10, true},
        {"announced for today: the wizard at once", announcedToday, 1, "ADMIN", {}, DateDialog::NotShown,
         Notice::NotShown, CloseCommandOutcome::WizardShown, {}, 0, 0, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("DELETE FROM FiscalYears");
        // Without this, ids[0] would still be a deleted row of the case before.
        ids.clear();
        // A new prompter drops the messages and any unused answers of the case before, which would
        // otherwise reach this one.
        prompter = ui::ScriptedPrompter();
        wizard.reset();
        noticeDate = 0;
        announcements = 0;
        addYears(c.years);
        display(c.years, c.displayed);
        gsUserName = QLatin1String(c.user);
        for (int b : c.buttons) prompter.answerButton(b);
        reply = 12345;  // whatever a run left: the command starts afresh

        EXPECT_EQ(run(c.dialog, c.notice), c.outcome);

        EXPECT_EQ(titles(), c.titles);
        // Holds for every outcome, the refusals included: the timer must not stay suspended.
        EXPECT_FALSE(suspended);
        EXPECT_EQ(reply, 0);
        // Counts the date dialog alone, since the wizard is replaced by a lambda and never becomes
        // a modal form here.
        EXPECT_EQ(prompter.modalForms.size(), c.dialog == DateDialog::NotShown ? 0u : 1u);
        const bool noticeShown = c.notice != Notice::NotShown;
        EXPECT_EQ(noticeDate != 0, noticeShown);
        // Asserted, not just expected, so that the wizard's details are compared only where a
        // wizard was due.
        ASSERT_EQ(wizard.has_value(), c.wizardYear >= 0);
        if (wizard) {
            const Year& y = c.years[c.wizardYear];
            EXPECT_EQ(wizard->name, QLatin1String(y.name));
            EXPECT_EQ(wizard->year, ids[c.wizardYear]);
            EXPECT_EQ(wizard->end, today + y.endFromToday);
        }
        // The due year: the years are listed oldest first.
        for (size_t i = 0; i < c.years.size(); ++i) {
            // Passes over closed years and those not yet ended, a year ending today included. The
            // first one left is the due year, and the loop stops after it.
            if (c.years[i].closed || c.years[i].endFromToday >= 0) continue;
            // Also checked where the command refused or was cancelled: the due year must then
            // still have no date.
            EXPECT_EQ(scheduled(ids[i]), c.stored ? today + c.storedFromToday : 0);
            if (c.dialog != DateDialog::NotShown) {
                // The first day offered is the day after the year's end: -16 + 1 gives -15.
                EXPECT_EQ(dialogFirstDay, today + c.years[i].endFromToday + 1);
            }
            if (noticeShown) {
                EXPECT_EQ(noticeYear, QLatin1String(c.years[i].name));
            }
            break;
        }
        if (noticeShown) {
            // The fixed offsets fit because the rows with a notice all use the pair whose due year
            // ended at -16: -15 is the first day, -13 the third.
            EXPECT_EQ(noticeDate, today + (c.dialog == DateDialog::PickThird ? -13 : -15));
        }
        EXPECT_EQ(announcements, c.outcome == CloseCommandOutcome::Announced ? 1 : 0);
    }
}

// Two runs on the same database: the second has to find the date that the first one stored.
TEST_P(CloseCommandTest, AnAnnouncedYearIsNotAnnouncedAgainAndItsDayOpensTheWizard) {
    const std::vector<Year> years = {{"2025-2026", -381, -16}, {"2026-2027", -15, 349}};
    addYears(years);
    display(years, 1);
    prompter.answerButton(1);
    ASSERT_EQ(run(DateDialog::OkWithoutPick, Notice::Sent), CloseCommandOutcome::Announced);
    EXPECT_FALSE(wizard);
    // OK without a pick takes the first day offered, 15 days ago. That day has passed, so the next
    // run goes straight to the wizard.
    EXPECT_EQ(scheduled(ids[0]), today - 15);

    // The next run: the announced day has come, so no question at all.
    prompter = ui::ScriptedPrompter();
    EXPECT_EQ(run(), CloseCommandOutcome::WizardShown);
    EXPECT_TRUE(prompter.messages.empty());
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->year, ids[0]);
}

TEST_P(CloseCommandTest, ADateThatCannotBeStoredIsReportedWithItsError) {
    const std::vector<Year> years = {{"2025-2026", -381, -16}, {"2026-2027", -15, 349}};
    addYears(years);
    display(years, 1);
    // The timeout belongs to the engine as a whole, so it is kept here and put back before the
    // checks.
    const int busy = dao::DBEngine::busyTimeout();
    // A short wait lets the blocked update fail soon instead of holding up the test.
    dao::DBEngine::setBusyTimeout(200);
    // Another workstation holds the year's row in an open transaction.
    auto other = dao::DBEngine::CreateWorkspace();
    dao::Database db = openMain(other);
    db.BeginTrans();
    // Writes the 0 that is already there: the row is held without its value changing.
    db.Execute("UPDATE FiscalYears SET ScheduledClosingDate = 0 WHERE RecordID = ?", {ids[0]});
    prompter.answerButton(1);

    EXPECT_EQ(run(DateDialog::OkWithoutPick, Notice::Sent), CloseCommandOutcome::DateNotStored);
    // Ends the other transaction before the date is read back below.
    db.Rollback();
    other.Close();
    dao::DBEngine::setBusyTimeout(busy);

    // Must hold before messages[1] is read, or the index would run past the end.
    ASSERT_EQ(titles(), QStringList({"IMPORTANT!", "AN ERROR HAS OCCURRED:"}));
    const QString text = prompter.messages[1].text;
    // The message has to name the year and carry one of two error numbers; the test runs on both
    // engines and accepts either.
    EXPECT_TRUE(text.contains("2025-2026") && (text.contains("3260: ") || text.contains("3211: ")))
        << text.toStdString();
    EXPECT_EQ(scheduled(ids[0]), 0);
    EXPECT_EQ(announcements, 0);
    EXPECT_FALSE(suspended);
    EXPECT_EQ(reply, 0);
}

// On the server, the date's commit answer lost: read back by that commit's
// own mark, a date found stored is announced as any stored date (never
// "could not be saved", the session's reminder taken as done); not known,
// the server away, it is told that it may have been saved.
TEST_P(CloseCommandTest, ADateWhoseCommitAnswerIsLostIsToldForWhatReadingBackFound) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    // From here the program reaches the server through the relay, which can cut a commit or its
    // answer.
    pointProgramAtServer(relay.app(serverDatabase()));
    const std::vector<Year> years = {{"2025-2026", -381, -16}, {"2026-2027", -15, 349}};
    addYears(years);
    display(years, 1);
    enum class Cut { AnswerLost, AnswerLostServerAway, CommitDropped };
    const struct {
        const char* what;
        Cut cut;
        CloseCommandOutcome outcome;
        const char* title;
        const char* says;
        bool stored;
    } cases[] = {
        {"saved, read back", Cut::AnswerLost, CloseCommandOutcome::Announced, "OPERATION COMPLETED:",
         "the database shows that the change was saved", true},
        {"saved, the server away", Cut::AnswerLostServerAway, CloseCommandOutcome::DateNotKnown,
         "AN ERROR HAS OCCURRED:", "may have been saved", true},
        {"never committed", Cut::CommitDropped, CloseCommandOutcome::DateNotStored, "AN ERROR HAS OCCURRED:",
         "the change was not saved", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the date stored by the case before. It runs before the relay is armed, so the
        // cut falls on the command's commit and not on this one.
        onMain("UPDATE FiscalYears SET ScheduledClosingDate = 0 WHERE RecordID = ?", {ids[0]});
        gdbDatabase = dao::Database();  // the command connects through the relay
        prompter = ui::ScriptedPrompter();
        prompter.answerButton(1);
        announcements = 0;
        if (c.cut == Cut::CommitDropped) relay.dropNextCommit();
        else relay.loseNextCommitAnswer(c.cut == Cut::AnswerLostServerAway);
        EXPECT_EQ(run(DateDialog::OkWithoutPick, Notice::Sent), c.outcome);
        // One case leaves the server refusing connections; it must accept them again before the
        // date can be read below.
        relay.refuseNewConnections(false);
        ASSERT_EQ(titles(), QStringList({"IMPORTANT!", c.title}));
        const QString text = prompter.messages[1].text;
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        if (c.stored) {
            EXPECT_FALSE(text.contains("could not be saved")) << text.toStdString();
        }
        // The row shows what really happened, even where the command could not know: with the
        // server away the date is stored, yet the outcome is DateNotKnown.
        EXPECT_EQ(scheduled(ids[0]), c.stored ? today - 15 : 0);
        EXPECT_EQ(announcements, c.outcome == CloseCommandOutcome::Announced ? 1 : 0);
        EXPECT_FALSE(suspended);
        EXPECT_EQ(reply, 0);
    }
    // One cut for each of the three cases, which proves that no case passed without its failure
    // taking place.
    EXPECT_EQ(relay.cuts(), 3);
}

// The command, the reminder and the renaming list each show a failed read
// of the years: none of them takes it for "no year".
TEST_P(CloseCommandTest, AFailedReadOfTheYearsIsShownNeverTakenForNoYear) {
    // Ended, open and announced for three days ago, so the years table does hold something to
    // report when the reads fail.
    addYears({{"2025-2026", -381, -16, 0, -3, true}});
    // With the table renamed, a query on FiscalYears fails instead of returning no rows, which is
    // the difference under test.
    structureOnMain("ALTER TABLE FiscalYears RENAME TO FiscalYearsGone");
    EXPECT_EQ(run(), CloseCommandOutcome::ReadFailed);
    EXPECT_FALSE(suspended);
    fiscal::IsFYClosingScheduled(main);
    frmRenameFiscalYear rename(nullptr);
    rename.Form_Load();
    // The empty list alone would look like a database without years, so the error message is what
    // tells the two apart.
    EXPECT_EQ(rename.lstFiscalYear->count(), 0);
    // Three equal titles, one from each reader in turn: the command, the reminder and the renaming
    // form.
    ASSERT_EQ(titles(), QStringList(3, "AN ERROR HAS OCCURRED:"));
    for (const auto& m : prompter.messages) EXPECT_TRUE(m.text.contains("FiscalYears", Qt::CaseInsensitive)) << m.text.toStdString();
}

// TEST_P bodies run only once they are instantiated with parameters, here the two engines.
TALLYRA_ON_BOTH_ENGINES(CloseCommandTest);

// The reminder of an announced closing at the main window's timer, and the
// close command run from the Special menu: the reminder's rights, rows and
// once-per-run rule, and the displayed year's tools after its closing.
#include "main/MainWindowFixture.h"

#include "fiscal/CloseCommand.h"
#include "fiscal/frmGetFYClosingDate.h"

#include <QLabel>
#include <QPushButton>

using namespace modCommon;

namespace {

// One FiscalYears row of a case. scheduledFromToday counts days from today: 20 is stored as today
// + 20 and -3 as today - 3, while 0 is stored as 0, no date announced, so a closing due today
// cannot be expressed here.
struct DatedYear {
    const char* name;
    int scheduledFromToday;
    bool closed = false;
};

struct ReminderCase {
    const char* name;
    std::vector<DatedYear> years;
    const char* expectedYear;  // nullptr: no reminder
    // Must repeat the offset of the year named in expectedYear, since the expected text is built
    // from it; unused when that is nullptr.
    int expectedFromToday = 0;
};

class ClosingReminderTest : public MainWindowTest {
protected:
    void SetUp() override {
        // Saved before the skip check, because GoogleTest runs TearDown for a skipped test too and
        // would otherwise put back an empty set.
        builtWindows = fiscal::closingWindows();
        MainWindowTest::SetUp();
        if (IsSkipped()) return;
        // The ticks in these tests reach the real closing check through this hook.
        mainwin::hooks().isFYClosingScheduled = [](frmMain& m) { fiscal::IsFYClosingScheduled(m); };
        today = dayNumber(clock.today());
    }
    void TearDown() override {
        // Tests put in lambdas that capture their locals by reference; left in this shared set,
        // they would outlive those locals.
        fiscal::closingWindows() = builtWindows;
        MainWindowTest::TearDown();
    }

    // The displayed year, and a user of it with these rights; the
    // first-use guidance has nothing to say to him.
    void startAs(const QString& login, const QStringList& rights, qint16 year) {
        giFiscalYear = year;
        logIn(addEmployee(year, login, rights), login);
        onMain("INSERT INTO Organizations (FiscalYear) VALUES (?)", {year});
        onMain("INSERT INTO Departments (FiscalYear) VALUES (?)", {year});
        onMain("INSERT INTO Attendance (EnteredBy) VALUES (?)", {login});
    }
    // Picks by title, so other messages do not disturb the count, and keeps repeats, so a second
    // reminder shows up as a second entry.
    QStringList reminders() const {
        QStringList out;
        for (const auto& m : prompter.messages)
            if (m.title == QLatin1String("REMINDER:")) out << m.text;
        return out;
    }
    // Day and month names come from the system locale, so the expected text varies with the
    // machine.
    QString reminderOf(const char* year, qint32 date) const {
        return QStringLiteral("Fiscal year %1 is scheduled to be closed on %2. All attendance records which belong "
                              "under that fiscal year must be entered before that date.")
            .arg(QLatin1String(year), QLocale::system().toString(dateFromDayNumber(date), "ddd dd-MMM-yyyy"));
    }

    qint32 today = 0;
    fiscal::ClosingWindows builtWindows;  // the windows wired by their areas
};

TEST_P(ClosingReminderTest, ShownOncePerRunToUsersWhoCreateRecords) {
    const ReminderCase cases[] = {
        {"no announced closing", {{"2025", 0}}, nullptr},
        {"one announced closing", {{"2025", 20}}, "2025", 20},
        {"a date already past", {{"2025", -3}}, "2025", -3},
        {"two open years: the earlier date", {{"2025", 40}, {"2026", 12}}, "2026", 12},
        {"a closed year is never reminded", {{"2025", 5, true}}, nullptr},
    };
    const std::pair<const char*, QStringList> users[] = {
        {"none", {}}, {"group", {"GroupLevelCreate"}}, {"self", {"SelfLevelCreate"}}};
    // Five cases by three users give USER1 to USER15, so no login recurs between passes.
    int logins = 0;
    for (const ReminderCase& c : cases) {
        for (const auto& [who, rights] : users) {
            SCOPED_TRACE(std::string(c.name) + ", create right: " + who);
            // Each pass is a run of its own: the old window goes, and window() below supplies a
            // new one.
            main_.reset();
            // A year left behind would leak into the next case: the 2026 row due in 12 days would
            // still be reminded where only a closed year is expected.
            onMain("DELETE FROM FiscalYears");
            prompter = ui::ScriptedPrompter();
            qint16 displayed = 0;
            // displayed ends as the last year inserted, so with two open years the user works in
            // 2026.
            for (const DatedYear& y : c.years)
                displayed = qint16(onMain("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, "
                                          "ClosedDate, ScheduledClosingDate) VALUES (?, ?, ?, ?, ?)",
                                          {y.name, today - 300, today + 60, y.closed ? today - 1 : 0,
                                           y.scheduledFromToday ? today + y.scheduledFromToday : 0})
                                       .toInt());
            startAs(QStringLiteral("USER%1").arg(++logins), rights, displayed);
            frmMain& m = window();
            m.timAbsence_Timer();
            // The second tick must add nothing; the comparison with a one-entry list fails on a
            // repeat.
            m.timAbsence_Timer();
            // Either create right is enough; the user without rights sees nothing in any case.
            const bool shown = c.expectedYear && !rights.isEmpty();
            EXPECT_EQ(reminders(), shown ? QStringList{reminderOf(c.expectedYear, today + c.expectedFromToday)}
                                         : QStringList{});
        }
    }
}

TEST_P(ClosingReminderTest, ASuspendedTickPutsTheReminderOff) {
    const qint16 year = addYear("2026", today - 300, today + 60);
    onMain("UPDATE FiscalYears SET ScheduledClosingDate = ? WHERE RecordID = ?", {today + 61, year});
    startAs("JDOE", {"SelfLevelCreate"}, year);
    frmMain& m = window();
    m.mblnSuspendTimer = true;  // a dialog is open
    m.timAbsence_Timer();
    EXPECT_TRUE(reminders().isEmpty());
    m.mblnSuspendTimer = false;
    // The suspended tick must not use up the run's one reminder, so the first free tick still
    // shows it.
    m.timAbsence_Timer();
    EXPECT_EQ(reminders().size(), 1);
}

TEST_P(ClosingReminderTest, TheRunsOwnAnnouncementIsNotRemindedInThatRun) {
    const qint16 ended = addYear("2025", today - 380, today - 16);
    const qint16 current = addYear("2026", today - 15, today + 349);
    startAs("ADMIN", {"GroupLevelCreate", "SelfLevelCreate"}, current);
    glFiscalYearStartDate = today - 15;
    glFiscalYearEndDate = today + 349;
    giPreviousFiscalYear = ended;
    frmMain& m = window();
    prompter.answerButton(1);  // Yes: announce the closing first
    // Only OK is clicked and no date is entered, so the date stored is the one the dialog
    // proposes.
    prompter.answerModal([](QDialog& d) {
        auto& dialog = static_cast<frmGetFYClosingDate&>(d);
        dialog.cmdOK->click();
        return dialog.result();
    });
    bool noticeShown = false;
    fiscal::closingWindows().closingNotice = [&](QWidget*, qint32, const QString&, qint32&) { noticeShown = true; };
    m.RunMenuCommand("mnuSpecialFiscalYearClose");
    EXPECT_TRUE(noticeShown);
    // The ended year's last day is today - 16, so the proposed date is the day after it.
    EXPECT_EQ(onMain("SELECT ScheduledClosingDate FROM FiscalYears WHERE RecordID = ?", {ended}).toInt(),
              today - 15);
    // The row now holds a date but the window keeps none to remind of.
    EXPECT_EQ(m.mlScheduledClosingDate, 0);
    EXPECT_FALSE(m.mblnSuspendTimer);

    // The test's first tick, so the silence cannot come from a reminder already shown.
    m.timAbsence_Timer();
    EXPECT_TRUE(reminders().isEmpty());
}

TEST_P(ClosingReminderTest, ClosingTheDisplayedYearWithdrawsItsToolsAtOnce) {
    const qint16 ended = addYear("2025", today - 380, today - 16);
    const qint16 next = addYear("2026", today - 15, today + 349);
    QStringList every;
    // With every right granted, a missing right cannot explain a disabled item below.
    for (const auto& r : Rights()) every << QLatin1String(r.column);
    startAs("ADMIN", every, ended);
    gsFiscalYear = "2025";
    glFiscalYearStartDate = today - 380;
    glFiscalYearEndDate = today - 16;
    giNextFiscalYear = next;
    frmMain& m = window();
    m.timAbsence_Timer();
    // Enabled beforehand, or the checks after the closing would prove nothing.
    ASSERT_TRUE(m.menuItem("mnuSpecialFiscalYearCreate")->isEnabled());
    ASSERT_TRUE(m.menuItem("mnuFileHolidays")->isEnabled());

    prompter.answerButton(2);  // No: close without announcing
    // Writes the closing to the database only; the program's globals and menus are left for the
    // command to bring up to date.
    fiscal::closingWindows().closingWizard = [&](QWidget*, const QString& name, qint16 year, qint32 end) {
        EXPECT_EQ(name, "2025");
        EXPECT_EQ(year, ended);
        EXPECT_EQ(end, today - 16);
        onMain("UPDATE FiscalYears SET ClosedDate = ?, ClosedBy = 'ADMIN' WHERE RecordID = ?", {today, year});
    };
    m.RunMenuCommand("mnuSpecialFiscalYearClose");

    // No tick runs after the command, so the new closing date and the withdrawn tools are its own
    // work.
    EXPECT_EQ(glFiscalYearClosedDate, today);
    EXPECT_FALSE(m.menuItem("mnuSpecialFiscalYearCreate")->isEnabled());
    EXPECT_FALSE(m.menuItem("mnuFileHolidays")->isEnabled());
    // This test does not show the window, so isVisible() could be false for that reason alone;
    // isHidden() tells that the picture itself was hidden.
    EXPECT_TRUE(m.imgCreateSingle->isHidden());
    EXPECT_FALSE(m.mblnSuspendTimer);
}

} // namespace

TALLYRA_ON_BOTH_ENGINES(ClosingReminderTest);

// First-use guidance for a new administrator and a new user, and the
// placeholder rows a stop-asking answer writes: counted by their offer,
// seen by no reader.
#include "main/MainWindowFixture.h"

#include "core/InstallationSettings.h"
#include "main/CalendarData.h"
#include "main/FirstUseData.h"
#include "structure/CategoryAvailability.h"
#include "structure/CategoryLists.h"
#include "structure/HolidayStore.h"

using namespace modCommon;
using mainwin::FirstUseCheck;

namespace {

// Each test queues the answers to the message boxes, runs DoesUserNeedTraining, then compares the
// recorded messages, the hooks that ran and the rows left in the database. Answers are used in the
// order the boxes appear, so a box more or less shifts the later answers onto the wrong question.
class FirstUseGuidanceTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The base set-up may skip the test; nothing below may then touch the database.
        if (IsSkipped()) return;
        // The tutorial addresses checked below are built on this host.
        writeSettings({{"Help/Site", "help.example.org"}});
        year = addYear("2026", 46023, 46387);
        giFiscalYear = year;
        glFiscalYearStartDate = 46023;
        glFiscalYearEndDate = 46387;
    }
    // The department refers to organisation 1, so this relies on the organisation above it being
    // the first row of a fresh table. With a department and an employee of the year in place, the
    // guidance passes over the initial configuration and goes on to the offers.
    void addHierarchy() {
        onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName) VALUES (?, 'Head office')", {year});
        onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, Active) "
               "VALUES (?, 1, 'Sales', 1)",
               {year});
        addEmployee(year, "STAFF");
    }
    // The administrator's row belongs to fiscal year 0, not to the displayed year, and holds each
    // right listed in Rights().
    void logInAdministrator() {
        QStringList every;
        for (const auto& r : Rights()) every << QLatin1String(r.column);
        logIn(addEmployee(0, "ADMIN", every, 0), "ADMIN");
    }
    QStringList titles() const {
        QStringList t;
        for (const auto& m : prompter.messages) t << m.title;
        return t;
    }
    qint16 year = 0;
};

// Four boxes take the four answers: organisations, departments, the question whether to proceed
// (under the departments title again), and the warning.
TEST_P(FirstUseGuidanceTest, NewAdministratorIsLedThroughTheHierarchyAndStopsWhenHeDeclines) {
    logInAdministrator();
    frmMain& m = window();
    // Stands in for the organisations window. The row it adds is what lets the guidance move on to
    // departments instead of asking for an organisation again.
    mainwin::hooks().organizations = [&](frmMain& w) {
        ran << "organizations";
        EXPECT_TRUE(w.mblnSuspendTimer);
        onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName) VALUES (?, 'Head office')", {year});
    };
    prompter.answerButton(2);  // "Open organizations creation program"
    prompter.answerButton(1);  // departments: "Open tutorial"
    prompter.answerButton(2);  // No to "Do you wish to proceed ..."
    prompter.answerButton(1);  // the warning
    m.DoesUserNeedTraining();
    EXPECT_EQ(titles(), QStringList({"INITIAL CONFIGURATION  -  Identifying your organizations:",
                                     "INITIAL CONFIGURATION  -  Identifying your departments:",
                                     "INITIAL CONFIGURATION  -  Identifying your departments:", "WARNING!"}));
    EXPECT_EQ(prompter.messages[0].captions,
              QStringList({"Open tutorial", "Open organizations creation program", "Cancel"}));
    EXPECT_EQ(prompter.messages[3].text,
              "You will not be able to start using TALLYRA until you have created at least one department!");
    // The tutorial answer reaches the webAccess hook, so the order shows the organisations step
    // came first.
    EXPECT_EQ(ran, QStringList({"organizations", "webAccess"}));
    EXPECT_EQ(gsWebAddress, "https://help.example.org/tutorial/english/chapitre02_06.html");
    // Declining must also let the timer run again, or the window would stay suspended.
    EXPECT_FALSE(m.mblnSuspendTimer);
}

TEST_P(FirstUseGuidanceTest, AdministratorWithAHierarchyGetsTheOffersAndAStopAskingAnswerSilencesOne) {
    addHierarchy();
    logInAdministrator();
    frmMain& m = window();
    // The third argument ticks the stop-asking box along with the answer No.
    prompter.answerButton(2, {}, true);  // categories: No, stop asking
    prompter.answerButton(1);            // holidays: Yes
    prompter.answerButton(2);            // entitlements: No
    prompter.answerClose();              // attendance records: closed
    m.DoesUserNeedTraining();
    EXPECT_EQ(titles(), QStringList({"CREATING YOUR OWN CATEGORIES OF ATTENDANCE",
                                     "IDENTIFYING YOUR STATUTORY HOLIDAYS",
                                     "MANAGING YOUR EMPLOYEES' ANNUAL ENTITLEMENTS", "RECORDING ABSENCES WITH TALLYRA"}));
    EXPECT_TRUE(prompter.messages[0].showStopAsking);
    EXPECT_TRUE(prompter.messages[1].outline);
    // Only the holidays offer was answered Yes, so this address comes from it.
    EXPECT_EQ(gsWebAddress, "https://help.example.org/tutorial/english/chapitre07.html");
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Categories").toInt(), 1) << "one placeholder row, nothing else";
    // The tick must not outlast its own box, or the next offers would be taken as silenced too.
    EXPECT_EQ(gblnStopAsking, 0);

    // Cleared so that titles() holds the second run only. The categories placeholder now makes
    // that count 1, which silences the offer, while holidays still counts 0.
    prompter.messages.clear();
    m.DoesUserNeedTraining();  // the next start
    EXPECT_EQ(titles().count("CREATING YOUR OWN CATEGORIES OF ATTENDANCE"), 0);
    EXPECT_EQ(titles().count("IDENTIFYING YOUR STATUTORY HOLIDAYS"), 1) << "Yes stores nothing";
}

// A count that fails while no error line can be written (the log on a
// full device; on the server no right to add to its error table as well):
// its hint is left out and the guidance goes on with the next one.
TEST_P(FirstUseGuidanceTest, ACountWhoseFailureCannotBeLoggedLeavesItsHintOut) {
    addHierarchy();
    logInAdministrator();
    frmMain& m = window();
    // Logging is broken before the table is renamed, so the failed count already finds no place to
    // write its error.
    makeErrorLogFail();
    structureOnMain("ALTER TABLE Holidays RENAME TO Away");
    // Three answers for four offers: the holidays hint, whose count fails, shows no box and takes
    // none.
    prompter.answerButton(2);  // categories: No
    prompter.answerButton(2);  // entitlements: No
    prompter.answerClose();    // attendance records: closed
    EXPECT_NO_THROW(m.DoesUserNeedTraining());
    // The table gets its name back before the checks, so a failed expectation does not leave it
    // renamed.
    structureOnMain("ALTER TABLE Away RENAME TO Holidays");
    EXPECT_EQ(titles(), QStringList({"CREATING YOUR OWN CATEGORIES OF ATTENDANCE",
                                     "MANAGING YOUR EMPLOYEES' ANNUAL ENTITLEMENTS", "RECORDING ABSENCES WITH TALLYRA"}));
}

TEST_P(FirstUseGuidanceTest, NewUserWhoSubmitsRequestsGetsTheRequestsOfferOnly) {
    addHierarchy();
    const qint32 approver = addEmployee(year, "BOSS");
    const qint32 user = addEmployee(year, "REQ", {"SelfLevelRead"});
    // The main approver is what makes this user one who submits requests; the approver's row is
    // added first because its number is needed here.
    onMain("UPDATE Employees SET AttendanceApprovedBy_Main = ? WHERE RecordID = ?", {approver, user});
    logIn(user, "REQ");
    gblnEnglish = 0;
    frmMain& m = window();
    prompter.answerButton(2, {}, true);
    m.DoesUserNeedTraining();
    ASSERT_EQ(titles(), QStringList({"SOUMETTRE UNE DEMANDE DE CONGÉ À L'AIDE DE TALLYRA"}));
    // The placeholder carries the user's own number, with fiscal year 0 and a SYSTEM cancellation
    // setting it apart from a real request.
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE SubmittedBy = ? AND FiscalYear = 0 AND "
                     "CancelledBy = 'SYSTEM'",
                     {user})
                  .toInt(),
              1);
}

TEST_P(FirstUseGuidanceTest, PlaceholdersSilenceTheirOffersAndNoReaderShowsThem) {
    logInAdministrator();
    // A real time bank category, selected through glCategory, gives the time bank offer and the
    // balance below something to work on.
    const qint32 timeBank = onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, SystemName, "
                                   "TimeBankRelated, Active, IsPublic) VALUES (?, 'Time accumulated', "
                                   "'Time accumulated', 1, 1, 1)",
                                   {year})
                                .toInt();
    glCategory = timeBank;
    connectProgram();
    const FirstUseCheck offers[] = {FirstUseCheck::Categories,        FirstUseCheck::Holidays,
                                    FirstUseCheck::Entitlements,      FirstUseCheck::AttendanceRecords,
                                    FirstUseCheck::Requests,          FirstUseCheck::TimeBank};
    // Each count is taken after the earlier offers' placeholders were written. Requests, the
    // fifth, must still count 0 with four of them in place, so no placeholder silences another
    // offer.
    for (FirstUseCheck c : offers) {
        EXPECT_EQ(mainwin::CountFor(gdbDatabase, c), 0) << int(c);
        mainwin::WritePlaceholder(gdbDatabase, c);
        EXPECT_EQ(mainwin::CountFor(gdbDatabase, c), 1) << int(c);
    }

    // Category lists, the category rule and the legend.
    for (const auto& row : lists::CategoryRows(gdbDatabase)) EXPECT_NE(row[0], "---");
    // Checked by name, not by emptiness, since the real time bank category may rightly be listed.
    categories::AvailabilityInput in{year, 0, true, true};
    for (const auto& c : categories::AvailableCategories(gdbDatabase, in)) EXPECT_NE(c.name, "---");
    for (const auto& c : calendar::ReadLegendCategories(gdbDatabase, year, true, true)) EXPECT_NE(c.name, "---");
    // Holidays of any year.
    EXPECT_TRUE(calendar::ReadHolidays(gdbDatabase, 0, 99999).empty());
    // The range starts at 0, so a placeholder without a real date is not left out merely by its
    // date.
    EXPECT_TRUE(holidays::ReadLiveHolidays(gdbDatabase, 0, 99999).empty());
    // The time-bank balance and the calendar of the whole organisation base.
    calendar::Selection everything;
    // Hidden entries are allowed, so a placeholder cannot pass unseen just because the selection
    // hides it.
    everything.hiddenAllowed = true;
    EXPECT_EQ(calendar::ReadTimeBankBalance(gdbDatabase, everything), 0);
    EXPECT_TRUE(calendar::ReadDayColours(gdbDatabase, 0, 99999, everything).empty());
    // Read a second time without approved records, so that a placeholder taken for a pending
    // request would show.
    everything.showApproved = false;
    EXPECT_TRUE(calendar::ReadDayColours(gdbDatabase, 0, 99999, everything).empty()) << "no pending request";
    // The approver's poll looks for Submitted 1 and RequestStatus 0.
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE Submitted = 1").toInt(), 0);
    // Closes the program's connection opened by connectProgram, once the last reader is done.
    gwsWorkspace.Close();
}

// A TEST_P has no cases until its suite is instantiated; this runs each test above on the file and
// on the server.
TALLYRA_ON_BOTH_ENGINES(FirstUseGuidanceTest);

} // namespace

// Building a schedule on both engines: the mark of a cell, the unit blocks
// of each scope, the title area, the window's bookkeeping once built, a
// cancel at every picker, the reach check of a preset unit and a read that
// fails.
#include "ScheduleFixture.h"

#include "core/EmployeesListCache.h"
#include "reports/CategoryChoice.h"
#include "reports/PeriodChoice.h"
#include "schedules/ScheduleReads.h"
#include "schedules/ScheduleScopes.h"
#include "ui/DataWindow.h"
#include "support/PdfWords.h"

#include <QDir>
#include <QFile>

#include <map>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

namespace {

// Builds schedules through the real window, with the unit, category, period and weekday pickers
// answered from a script, and reads the grid, titles and bookkeeping back. Answers are queued
// before open(), which runs the whole build, so a test finds the window either compiled or
// unloaded. Where the rule for a cell is at stake, the marks are also compared with a second way
// of reading the same rows. Each test adds its own employees and records to the units and
// categories of SetUp. Globals such as the language, the user's rights and the picker modes steer
// the build and must be set before it.
class ScheduleBuildTest : public ScheduleTest {
public:
    void SetUp() override {
        ScheduleTest::SetUp();
        // The base may have skipped the test, which does not end this function; the rows below are
        // then not to be written.
        if (IsSkipped()) return;
        acme = organization("Acme", "Acmé");
        // The second name is the French one. Counter is given none, and the French test finds it
        // under its only name.
        sales = department(acme, "Sales", "Ventes");
        buying = department(acme, "Buying", "Achats");
        counter = group(acme, sales, "Counter");
        vacation = category("Vacation", "Vacances");
        sick = category("Sick leave", "Maladie");
    }
    qint16 acme = 0;
    // An id of 0 means no unit in the calls that add an employee or open a window.
    qint32 sales = 0, buying = 0, counter = 0, vacation = 0, sick = 0;
};

// Each case takes a day of its own for the same employee, so one build shows all ten cases side by
// side, case k in column k + 1.
TEST_P(ScheduleBuildTest, TheLongestEffectiveRecordOfTheChosenCategoriesMarksTheDay) {
    const qint32 ann = employee(acme, 0, 0, "Doe", "Ann");
    struct Record {
        // 0 stands for Training, the category that is left unticked.
        qint32 category;
        double total;
        int wholeDay, submitted, cancelled;
    };
    struct Case {
        const char* what;
        std::vector<Record> records;  // in RecordID order
        const char* mark;
    };
    // In the first case 7.5 hours outlast 2, so the whole day decides and gives X; in the second
    // the part of 8 outlasts the whole day of 7.5 and gives O. A record with WholeDay 2 gives no
    // mark, yet it still takes part: as the longest it decides the day, and the part of 1 hour
    // beside it does not show.
    const Case cases[] = {
        {"whole day of 7.5 beside a part of 2", {{vacation, 7.5, 1, 0, 0}, {vacation, 2, 0, 0, 0}}, "X"},
        {"part of 8 beside a whole day of 7.5", {{vacation, 7.5, 1, 0, 0}, {sick, 8, 0, 0, 0}}, "O"},
        {"a pending request", {{vacation, 7.5, 1, 1, 0}}, ""},
        {"a cancelled record", {{vacation, 7.5, 1, 0, 46000}}, ""},
        {"a category not chosen", {{0, 7.5, 1, 0, 0}}, ""},
        {"WholeDay 2", {{vacation, 7.5, 2, 0, 0}}, ""},
        {"WholeDay 2 longest beside a part", {{vacation, 7.5, 2, 0, 0}, {vacation, 1, 0, 0, 0}}, ""},
        {"equal durations, the lower RecordID whole", {{vacation, 4, 1, 0, 0}, {sick, 4, 0, 0, 0}}, "X"},
        {"equal durations, the lower RecordID part", {{sick, 4, 0, 0, 0}, {vacation, 4, 1, 0, 0}}, "O"},
        {"no record", {}, ""},
    };
    // Left out of the categories ticked below, so its record must not mark the day.
    const qint32 other = category("Training");
    const qint32 first = day(2027, 3, 1);
    int i = 0;
    for (const Case& c : cases) {
        for (const Record& r : c.records)
            record(ann, r.category ? r.category : other, first + i, r.total, r.wholeDay, r.submitted, r.cancelled);
        // Counted for the case without records too, which keeps days and cases in step.
        ++i;
    }
    // All seven weekdays are shown: the ten days from Monday 1 March cross a weekend, and a day
    // left out would shift the columns after it.
    answerAll({vacation, sick}, first, first + i - 1, {0, 1, 2, 3, 4, 5, 6});
    const auto w = open("GLOBAL");
    ASSERT_TRUE(w->mblnCompiled);
    // One column for each day and column 0 for the names.
    ASSERT_EQ(w->flxSchedule->cols(), i + 1);
    // Row 0 is the header and row 1 the organisation's heading, so the only employee stands in row
    // 2.
    ASSERT_EQ(w->flxSchedule->textMatrix(2, 0), "Doe, Ann");
    const std::vector<qint32> chosen{vacation, sick};
    for (int k = 0; k < i; ++k) {
        SCOPED_TRACE(cases[k].what);
        EXPECT_EQ(w->flxSchedule->textMatrix(2, k + 1), cases[k].mark);
        // The one statement and the query of the cell alone agree.
        EXPECT_EQ(schedules::ReadDayMark(db, ann, first + k, chosen), cases[k].mark);
    }
}

// Another workstation moves an employee to another department (or
// deactivates him) and rebuilds the employee list between the schedule's
// two reads: the employees it listed keep their marks, read by their ids.
TEST_P(ScheduleBuildTest, AnEmployeeMovedOrDeactivatedBetweenTheReadsKeepsHisMarks) {
    const qint32 ann = employee(acme, sales, counter, "Doe", "Ann");
    const qint32 bob = employee(acme, sales, 0, "Roe", "Bob");
    const qint32 first = day(2027, 3, 1);
    record(ann, vacation, first, 7.5, 1);
    record(bob, vacation, first + 1, 2, 0);
    const char* const changes[] = {"UPDATE Employees SET DepartmentID = ?, GroupID = 0 WHERE RecordID = ?",
                                   "UPDATE Employees SET DeactivatedDate = 46100 WHERE RecordID = ?"};
    // In the departmental scope the move takes Ann out of the very unit shown; in the global one
    // she stays in reach but changes her block.
    for (const char* word : {"DEPARTMENTAL", "GLOBAL"}) {
        for (const char* change : changes) {
            SCOPED_TRACE(std::string(word) + " / " + change);
            // Brings Ann back to Sales, active, as the round before left her moved or deactivated.
            // The list is rebuilt next, so that the first read finds her again.
            db.Execute("UPDATE Employees SET DepartmentID = ?, GroupID = ?, DeactivatedDate = 0 WHERE RecordID = ?",
                       {sales, counter, ann});
            employeeslist::ReloadEmployeesList(db, year);
            // The two reads go through this window's own connection while the changes go through
            // db, as they would from another workstation.
            DataWindow program("frmSchedules");
            program.ConnectToDatabase();
            const schedules::ScopeDefinition* scope = schedules::ScopeByWord(word);
            ASSERT_TRUE(scope);
            // The first read. What it returns is kept across the change and handed to the second
            // read below.
            const auto entries = schedules::ReadScheduleEmployees(program.datAbsence, *scope, sales, year, true);
            ASSERT_EQ(entries.size(), 2u);
            const QString sql = QString::fromLatin1(change);
            // The move has two placeholders, the new department and the employee; the deactivation
            // has one.
            db.Execute(sql, sql.contains("DepartmentID") ? QVariantList{buying, ann} : QVariantList{ann});
            // From here on the employee list no longer agrees with the entries read before.
            employeeslist::ReloadEmployeesList(db, year);
            schedules::ScheduleMarks marks;
            // The second read must go by the ids in the entries: a fresh look at the unit would
            // miss Ann and lose her X.
            marks.read(program.datAbsence, *scope, entries, year, first, first + 1, {vacation});
            // Ann's 7.5 hours are a whole day on the first day, Bob's 2 hours a part on the
            // second. The empty third answer shows that a day without a record stays without a
            // mark.
            EXPECT_EQ(marks.mark(ann, first), "X");
            EXPECT_EQ(marks.mark(bob, first + 1), "O");
            EXPECT_EQ(marks.mark(ann, first + 1), "");
            program.DisconnectFromDatabase();
        }
    }
}

// The window's choice among records of equal length is compared with a plain statement that sorts
// by duration and then by RecordID. The days hold ties of two to four records, zero, negative and
// fractional durations, and longer records that come late.
TEST_P(ScheduleBuildTest, EachDayTakesTheRecordTheOrderedStatementPutFirstAmongItsTies) {
    const qint32 ann = employee(acme, 0, 0, "Doe", "Ann");
    const qint32 bo = employee(acme, sales, 0, "Roe", "Bo");
    // Each day's durations in the order the records are written; the days
    // and the two employees interleaved, so the ids follow no reading order.
    const std::vector<std::vector<double>> days = {
        {4, 4},       {4, 4, 4},     {2, 4, 4},   {4, 2, 4},  {7.5, 7.5, 8}, {0, 0},
        {-1, 0},      {-1, -1, -2},  {0.25, 0.5}, {0.001, 0}, {6, 6, 6, 6},  {8},
    };
    const qint32 first = day(2027, 3, 1);
    // Twelve days, so the period runs from 1 to 12 March.
    const qint32 last = first + qint32(days.size()) - 1;
    int written = 0;
    // All first records are written before any second one, the days from last to first and Bo
    // before Ann. Four rounds suffice, as the longest day has four records.
    for (size_t k = 0; k < 4; ++k)
        for (size_t d = days.size(); d-- > 0;)
            for (qint32 who : {bo, ann})
                if (k < days[d].size()) {
                    // WholeDay 1, 0 and 2 in turn: X, O and no mark.
                    const int wholeDay = (written + int(d)) % 3;
                    // The first two writes fall on the last day: Bo's gets (0 + 11) % 3 = 2 and no
                    // mark, Ann's (1 + 11) % 3 = 0 and an O. The category alternates between two
                    // that are both ticked, so it must not influence the result.
                    record(who, written % 2 ? vacation : sick, first + qint32(d), days[d][k], wholeDay);
                    ++written;
                }
    answerAll({vacation, sick}, first, last, {0, 1, 2, 3, 4, 5, 6});
    const auto w = open("GLOBAL");
    ASSERT_TRUE(w->mblnCompiled);

    // The marks as the statement ordered by duration and id gave them.
    std::map<std::pair<qint32, qint32>, QString> ordered;
    // The rows come with the deciding record first for each employee and day. emplace keeps the
    // entry it already has for a key, so the later records of the same day are ignored.
    for (auto rs = db.OpenRecordset("SELECT EmployeeID, RecordDate, WholeDay FROM Attendance WHERE RecordDate >= ? AND "
                                    "RecordDate <= ? ORDER BY EmployeeID, RecordDate, TotalDuration DESC, RecordID",
                                    {first, last});
         !rs.isEOF(); rs.MoveNext())
        ordered.emplace(std::pair{rs.Fields("EmployeeID").toInt(), rs.Fields("RecordDate").toInt()},
                        schedules::MarkOf(rs.Fields("WholeDay").Value()));
    const QStringList names = column0(*w->flxSchedule);
    int marked = 0;
    for (const auto& [who, name] : {std::pair{ann, "Doe, Ann"}, std::pair{bo, "Roe, Bo"}}) {
        // The names leave out the header row, hence the 1 added. A name that is not found gives -1
        // + 1 = 0, which the next line refuses.
        const int r = int(names.indexOf(name)) + 1;
        ASSERT_GT(r, 0) << name;
        for (qint32 d = first; d <= last; ++d) {
            SCOPED_TRACE(QString("%1 day %2").arg(name).arg(d - first).toStdString());
            // Every day has at least one record for both employees, so at() finds an entry, and an
            // empty text there means a deciding record without a mark.
            EXPECT_EQ(w->flxSchedule->textMatrix(r, d - first + 1), ordered.at({who, d}));
            marked += !ordered.at({who, d}).isEmpty();
        }
    }
    // Guards against a comparison of blanks with blanks: at least 8 of the 24 cells must carry a
    // mark.
    EXPECT_GE(marked, 8);
}

// Tests the comparison on its own, without a window or a database: does the first record decide
// the day against the other one?
TEST(ScheduleDecidingRecord, ALongerDurationThenALowerIdDecideAndNoDurationDecidesLast) {
    struct Case {
        bool timed;
        double duration;
        qint64 id;
        bool otherTimed;
        double otherDuration;
        qint64 otherId;
        bool decides;
    };
    // The duration goes before the id: 8 with id 9 beats 7.5 with id 1. Equal durations leave it
    // to the lower id, and -0.0 counts as equal to 0.0, so id 2 loses to id 1 there. A record
    // without a duration loses even to one of -3, and between two such records the lower id
    // decides.
    const Case cases[] = {
        {true, 8, 9, true, 7.5, 1, true},   {true, 7.5, 1, true, 8, 9, false},  {true, 4, 1, true, 4, 2, true},
        {true, 4, 2, true, 4, 1, false},    {true, 0, 5, false, 0, 1, true},    {false, 0, 1, true, -3, 5, false},
        {false, 0, 1, false, 0, 2, true},   {true, -0.0, 2, true, 0.0, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(schedules::Decides(c.timed, c.duration, c.id, c.otherTimed, c.otherDuration, c.otherId), c.decides)
            << c.duration << " #" << c.id << " against " << c.otherDuration << " #" << c.otherId;
}

// The employees cover an organisation alone, a department without a group and a department with
// one. Names with and without an e-mail address show that the row for it exists in both cases.
TEST_P(ScheduleBuildTest, EveryUnitCombinationOpensABlockWithItsOrganizationHeading) {
    employee(acme, sales, counter, "Doe", "Ann", "ann@example.org");
    employee(acme, buying, 0, "Roe", "Bo");
    employee(acme, buying, 0, "Poe", "Cy");
    employee(acme, 0, 0, "Organa", "Leia", "leia@example.org");
    answerAll({vacation}, day(2027, 3, 1), day(2027, 3, 5));
    const auto w = open("GLOBAL");
    ASSERT_TRUE(w->mblnCompiled);
    const ui::GridWidget& g = *w->flxSchedule;
    const QString org = "ORGANIZATION (DIVISION):  Acme";
    // Each employee takes two rows, the name and the address or a blank, and a further blank row
    // separates a block from the next. Employees without a department come first, then Buying
    // before Sales, and each block repeats the organisation's heading.
    EXPECT_EQ(column0(g), (QStringList{org, "Organa, Leia", "leia@example.org", "",  // its row 1 removed
                                       org, "DEPARTMENT:  Buying", "Poe, Cy", "", "Roe, Bo", "", "",  //
                                       org, "DEPARTMENT:  Sales", "GROUP:  Counter", "Doe, Ann", "ann@example.org",
                                       ""}));
    for (int r = 1; r < g.rows(); ++r) {
        const QString text = g.textMatrix(r, 0);
        // A colon followed by two spaces occurs in headings only, not in names or addresses.
        const bool heading = text.contains(":  ");
        SCOPED_TRACE(r);
        EXPECT_EQ(g.cellFontBold(r, 0), heading);
        // The row under a name is the one for the address; it has height 0 whether it is filled or
        // blank. The check of r keeps the header row from being taken for a name.
        if (text.contains('@') || (r > 1 && g.textMatrix(r - 1, 0).contains(", "))) {
            EXPECT_EQ(g.rowHeight(r), 0);
        }
        if (heading) {
            // The heading's text stands in the last column as well as in the first.
            EXPECT_EQ(g.textMatrix(r, g.cols() - 1), text);
        }
    }
    // The last organisation heading as found before row 1 went.
    EXPECT_EQ(w->mlLastOrganizationRow, 13);
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    EXPECT_TRUE(w->cmdQuit->isEnabled());
    EXPECT_TRUE(g.updatesEnabled());  // not drawn while built, drawn once built
    EXPECT_EQ(w->txtScheduleTitle->text(), "Global schedule");
    EXPECT_EQ(w->lblScheduleTitle->text(), "Schedule name:");
    EXPECT_EQ(w->txtScheduleScope->text(), "Vacation");
    EXPECT_EQ(w->txtScheduleSubtitle->text(), "From Mon 01-Mar-2027 to Fri 05-Mar-2027");
    EXPECT_EQ(w->lblScheduleSubtitle->text(), "Period covered:");
    // A later activation builds nothing again.
    const int rows = g.rows();
    // A second build would ask the pickers again, for which no answers are queued, and would
    // change the number of rows.
    w->Form_Activate();
    EXPECT_EQ(g.rows(), rows);
    EXPECT_TRUE(prompter.allAnswered());
}

// The same five checks for each scope, with the unit passed to open() or chosen in the picker;
// each case gives the one unit id its scope needs.
TEST_P(ScheduleBuildTest, EachScopeListsItsUnitAndTitlesTheSchedule) {
    const qint16 beta = organization("Beta");
    employee(acme, sales, counter, "Doe", "Ann");
    employee(acme, buying, 0, "Roe", "Bo");
    employee(beta, 0, 0, "Zed", "Al");
    struct Case {
        const char* scope;
        qint16 org;
        qint32 dept, grp;
        bool picked;  // the unit chosen in the picker rather than preset
        QStringList names;
        const char* label;
        const char* title;
    };
    // The global list follows the units and not the names: Roe of Buying, Doe of Sales, then Zed
    // of Beta. The narrower scopes keep that order for the part they show.
    const Case cases[] = {
        {"GLOBAL", 0, 0, 0, false, {"Roe, Bo", "Doe, Ann", "Zed, Al"}, "Schedule name:", "Global schedule"},
        {"ORGANIZATIONAL", acme, 0, 0, true, {"Roe, Bo", "Doe, Ann"}, "Organizational schedule:", "Acme"},
        {"ORGANIZATIONAL", beta, 0, 0, false, {"Zed, Al"}, "Organizational schedule:", "Beta"},
        {"DEPARTMENTAL", 0, sales, 0, true, {"Doe, Ann"}, "Departmental schedule:", "Sales"},
        {"GROUP", 0, 0, counter, false, {"Doe, Ann"}, "Group schedule:", "Counter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scope) + (c.picked ? " picked" : " preset"));
        // Takes the one id that is not 0. It is queued before the other answers, because the unit
        // picker comes first.
        if (c.picked) pickUnit(c.org ? c.org : c.dept ? c.dept : c.grp);
        answerAll({vacation}, day(2027, 3, 1), day(2027, 3, 5));
        prompter.modalForms.clear();
        // A picked unit is not passed to open(), since a preset one would keep its picker from
        // opening.
        const auto w = c.picked ? open(c.scope) : open(c.scope, c.org, c.dept, c.grp);
        ASSERT_TRUE(w->mblnCompiled);
        QStringList names;
        // A comma and a space mark the employee rows here, so headings, addresses and blanks are
        // passed over.
        for (int r = 1; r < w->flxSchedule->rows(); ++r)
            if (w->flxSchedule->textMatrix(r, 0).contains(", ")) names << w->flxSchedule->textMatrix(r, 0);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(w->lblScheduleTitle->text(), c.label);
        EXPECT_EQ(w->txtScheduleTitle->text(), c.title);
        // Categories, period and weekdays make three windows; the unit picker is the fourth.
        EXPECT_EQ(prompter.modalForms.size(), c.picked ? 4u : 3u);
        EXPECT_TRUE(prompter.allAnswered());
        // The picker mode flags must all be off again after the build, or a picker opened later
        // would start in a schedule's mode.
        EXPECT_EQ(gblnScheduleOrganization + gblnScheduleDepartment + gblnScheduleGroup + gblnScheduleCategories, 0);
    }
}

// The family name begins like the heading word ORGANIZATION, so a search for headings by their
// first letters alone would stop at the employee.
TEST_P(ScheduleBuildTest, OneEmployeeNoEmployeeAndAnOrganaNeverTakenForAHeading) {
    struct Case {
        const char* what;
        int employees;
        int rows;
        qint32 lastOrganizationRow;
    };
    // One employee gives the header, the heading, the name, the address row and a blank, five rows
    // in all. The heading was row 2 before the removal of row 1; had the name been taken for a
    // heading, the value would be 3.
    const Case cases[] = {{"no employee", 0, 2, 0}, {"one employee", 1, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Added for the second case only, so the empty case has to run first.
        if (c.employees) employee(acme, 0, 0, "ORGANA", "Bail");
        answerAll({vacation}, day(2027, 3, 1), day(2027, 3, 5));
        const auto w = open("GLOBAL");
        ASSERT_TRUE(w->mblnCompiled);
        // A schedule without employees still opens; it only leaves nothing to print or save, as
        // the disabled buttons below show.
        EXPECT_FALSE(w->unloaded());
        EXPECT_EQ(w->flxSchedule->rows(), c.rows);
        EXPECT_EQ(w->mlLastOrganizationRow, c.lastOrganizationRow);
        EXPECT_EQ(w->cmdPrint->isEnabled(), c.employees > 0);
        EXPECT_EQ(w->cmdSaveAsHTML->isEnabled(), c.employees > 0);
        EXPECT_TRUE(w->cmdQuit->isEnabled());
    }
}

// Each case answers the pickers up to one point and cancels there; the last answers them all but
// leaves no day to show.
TEST_P(ScheduleBuildTest, ACancelAtEveryStepClosesTheWindowAndLeavesNoPickerModeOn) {
    employee(acme, sales, 0, "Doe", "Ann");
    struct Case {
        const char* what;
        const char* scope;
        std::function<void(ScheduleBuildTest&)> answers;
        int messages;
    };
    // A cancel closes the window without a message. 3 and 4 April 2027 are a Saturday and a
    // Sunday, outside the weekdays answerAll ticks by default, so that case ends with the one
    // message.
    const Case cases[] = {
        {"unit picker", "DEPARTMENTAL", [](ScheduleBuildTest& t) { t.cancelPicker(); }, 0},
        {"category picker", "GLOBAL", [](ScheduleBuildTest& t) { t.cancelPicker(); }, 0},
        {"period picker", "GLOBAL",
         [](ScheduleBuildTest& t) {
             t.tickCategories({t.vacation});
             t.cancelPicker();
         },
         0},
        {"weekday picker", "GLOBAL",
         [](ScheduleBuildTest& t) {
             t.tickCategories({t.vacation});
             t.choosePeriod(day(2027, 3, 1), day(2027, 3, 5));
             t.cancelPicker();
         },
         0},
        {"no shown day", "GLOBAL",
         [](ScheduleBuildTest& t) { t.answerAll({t.vacation}, day(2027, 4, 3), day(2027, 4, 4)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        c.answers(*this);
        const auto w = open(c.scope);
        // Unloaded but not destroyed: w still owns the window, so its fields can be read below.
        EXPECT_TRUE(w->unloaded());
        EXPECT_TRUE(prompter.allAnswered());
        ASSERT_EQ(prompter.messages.size(), size_t(c.messages));
        if (c.messages) {
            EXPECT_EQ(prompter.messages[0].title, "UNABLE TO PROCEED:");
        }
        // A cancel must leave no trace of the build that was under way, neither in the flags nor
        // in the dates, unit and heading row.
        EXPECT_FALSE(w->mblnCancelled || w->mblnCompiling || w->mblnCompiled);
        EXPECT_EQ(w->mlStartDate + w->mlDepartment + w->mlLastOrganizationRow, 0);
        EXPECT_EQ(gblnScheduleOrganization + gblnScheduleDepartment + gblnScheduleGroup + gblnScheduleCategories, 0);
        // The opener clears the scope word; a report's pickers then take a
        // whole year and more than 25 categories.
        gsScheduleType.clear();
        EXPECT_TRUE(pickers::PeriodControlsFor(pickers::CurrentPeriodMode()).wholeYear);
        // Switched on by hand as a report would do it, and off again below so that the next case
        // starts without it.
        gblnSelectCategories = -1;
        EXPECT_FALSE(pickers::TickRefusal(pickers::CurrentCategoryMode(), 26, true).has_value());
        gblnSelectCategories = 0;
    }
}

// The refusal must come first: no picker opens, the grid keeps only its header row and the
// employee list is left alone.
TEST_P(ScheduleBuildTest, AUnitOutsideTheUsersReachIsRefusedBeforeAnythingIsRead) {
    const qint16 beta = organization("Beta");
    const qint32 betaDept = department(beta, "Far");
    employee(beta, betaDept, 0, "Zed", "Al");
    // Organisation read on his own organisation only.
    giGlobalLevelRead = 0;
    giUserOrganization = acme;
    // Marks the list as stale, so that a build that got as far as reading employees would give
    // itself away by clearing the mark.
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
    struct Case {
        const char* what;
        const char* scope;
        qint16 org;
        qint32 dept;
        qint16 reports;
    };
    // The user may read Acme only. The first two units belong to Beta, one directly and one
    // through its department; the third needs the global right, and the last is within reach but
    // lacks the right to reports.
    const Case cases[] = {
        {"another organisation preset", "ORGANIZATIONAL", beta, 0, 1},
        {"a department of another organisation", "DEPARTMENTAL", 0, betaDept, 1},
        {"the global schedule without global read", "GLOBAL", 0, 0, 1},
        {"his own organisation without the report right", "ORGANIZATIONAL", acme, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because the last one withdraws it.
        giCanGenerateReports = c.reports;
        prompter.messages.clear();
        prompter.modalForms.clear();
        const auto w = open(c.scope, c.org, c.dept);
        EXPECT_TRUE(w->unloaded());
        EXPECT_TRUE(prompter.modalForms.empty());
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "OPERATION DENIED!");
        // Only the header row, so nothing was put into the grid.
        EXPECT_EQ(w->flxSchedule->rows(), 1);
        // The employee list was not even brought up to date.
        EXPECT_EQ(db.Scalar("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 1);
    }
}

// Two builds in one test: the first has to bring the list up to date, the second meets a table
// that is no longer there.
TEST_P(ScheduleBuildTest, AStaleListIsRebuiltFirstAndAFailedReadStopsTheBuild) {
    // Written straight into the table, with the list marked stale afterwards, so that Nia appears
    // only if the build acts on the mark.
    insertRow(db, "Employees", {{"FiscalYear", year}, {"OrganizationID", acme}, {"FamilyName", "New"},
                                {"FirstName", "Nia"}});
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 1 WHERE RecordID = ?", {year});
    answerAll({vacation}, day(2027, 3, 1), day(2027, 3, 5));
    {
        const auto w = open("GLOBAL");
        ASSERT_TRUE(w->mblnCompiled);
        EXPECT_TRUE(column0(*w->flxSchedule).contains("New, Nia"));
        EXPECT_EQ(w->mlEmployeeCount, 1);
        // The rebuild clears the mark, so the next window need not repeat it.
        EXPECT_EQ(db.Scalar("SELECT ReloadEmployeesList FROM FiscalYears WHERE RecordID = ?", {year}).toInt(), 0);
        // The first window is closed, and at the end of the block destroyed, before the table is
        // renamed.
        w->cmdQuit_Click();
        EXPECT_TRUE(w->unloaded());
    }
    // The pickers can still be answered, but the read of the attendance records fails; the build
    // then shows one error and unloads the window.
    structureOnMain("ALTER TABLE Attendance RENAME TO AttendanceGone");
    answerAll({vacation}, day(2027, 3, 1), day(2027, 3, 5));
    prompter.messages.clear();
    const auto w = open("GLOBAL");
    EXPECT_TRUE(w->unloaded());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "AN ERROR HAS OCCURRED:");
}

// The language is set before the window opens, as its texts and the units' names are taken from
// it.
TEST_P(ScheduleBuildTest, FrenchTextsAndNames) {
    gblnEnglish = 0;
    employee(acme, sales, counter, "Doe", "Ann");
    answerAll({vacation, sick}, day(2027, 3, 1), day(2027, 3, 5));
    const auto w = open("GLOBAL");
    ASSERT_TRUE(w->mblnCompiled);
    EXPECT_EQ(w->windowTitle(), "Horaires");
    EXPECT_EQ(w->cmdSaveAsHTML->text(), "Sauvegarder horaire en page Web");
    // The only employee belongs to a group, so the first block opens with all three headings.
    // Counter has no French name and keeps its own.
    EXPECT_EQ(column0(*w->flxSchedule).mid(0, 3),
              (QStringList{"ORGANISATION (DIVISION):  Acmé", "DÉPARTEMENT:  Ventes", "GROUPE:  Counter"}));
    EXPECT_EQ(w->flxSchedule->textMatrix(0, 1), " Lu 1");
    EXPECT_EQ(w->lblScheduleTitle->text(), "Horaire:");
    EXPECT_EQ(w->txtScheduleTitle->text(), "Horaire global");
    EXPECT_EQ(w->lblScheduleScope->text(), "Catégorie(s):");
    // The names in the language's order.
    EXPECT_EQ(w->txtScheduleScope->text(), "Maladie, Vacances");
    EXPECT_TRUE(w->txtScheduleSubtitle->text().startsWith("Du "));
    EXPECT_TRUE(w->txtScheduleSubtitle->text().contains(" au "));
}

// Prints the same window twice, first cancelled and then into a file, to show that a cancel leaves
// no file, no message and no disabled control.
TEST_P(ScheduleBuildTest, TheWindowPrintsToPdfAndACancelledPrintLeavesItUsable) {
    const qint32 ann = employee(acme, sales, 0, "Doe", "Ann");
    employee(acme, sales, 0, "Roe", "Bo");
    // A whole day on Tuesday and a part on Wednesday give the X and the O looked for in the
    // printed page.
    record(ann, vacation, day(2027, 3, 2), 7.5, 1);
    record(ann, vacation, day(2027, 3, 3), 2, 0);
    answerAll({vacation}, day(2027, 3, 1), day(2027, 3, 5));
    const auto w = open("GLOBAL");
    ASSERT_TRUE(w->mblnCompiled);
    // Shown so that the picture saved below is that of a window laid out on screen.
    w->show();
    const QString folder = QDir::current().filePath(QStringLiteral("test-output"));
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(QDir(folder).filePath(QStringLiteral("frmSchedules.png"))));

    const QString pdf = path("printed.pdf");
    prompter.answerPrintToPdf("");  // Cancel in the print dialog
    w->cmdPrint_Click();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(prompter.messages.empty());
    for (QWidget* control : std::initializer_list<QWidget*>{w->cmdPrint, w->cmdQuit, w->flxSchedule})
        EXPECT_TRUE(control->isEnabled());

    // Edited after the build: finding "(edited)" in the file shows that the print takes the
    // field's text as it stands at that moment.
    w->txtScheduleScope->setText("Vacation (edited)");
    prompter.answerPrintDialogWithPdf(pdf);
    w->cmdPrint_Click();
    const auto doc = PdfWords(pdf);
    ASSERT_EQ(doc.size(), 1u);
    // The words are looked up one by one, so "Doe, Ann" is split in two and its comma stays with
    // the first.
    for (const char* word : {"Doe,", "Ann", "Roe,", "Sales", "(edited)", "Whole", "Part", "X", "O"})
        EXPECT_NE(Find(doc[0], word), nullptr) << word;
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    EXPECT_TRUE(w->cmdQuit->isEnabled());
}

// Instantiates the TEST_P tests for both engines. The test of the deciding record is a plain TEST
// and runs once without it.
TALLYRA_ON_BOTH_ENGINES(ScheduleBuildTest);

} // namespace

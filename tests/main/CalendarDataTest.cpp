// What the calendar reads: day colours, the year total, the time-bank
// balance, holidays, the category lists and the day panel's text.
#include "CalendarFixture.h"

#include "attendance/AttendanceChecks.h"
#include "main/CalendarData.h"

#include <limits>
#include <string>

using namespace calendar;

namespace {

// Checks what the calendar shows, from single values up to whole-year reads. The first tests pass
// plain values to the colour and hours functions; the CalendarDataTest cases write attendance,
// category and holiday rows, describe the viewer's choice in a Selection and read the result back.
// The Selection carries the unit, the employee, the category filter, the right to see hidden
// categories and the choice between records and requests. The combined reads, ReadCalendarYear and
// ReadCalendarBuild, are held to the results of the separate readers, so a rule changed in one
// place must change in the other.
TEST(CategoryColourTest, OneRuleForEveryCode) {
    struct Case { QVariant code; quint32 colour; };
    const std::vector<Case> cases = {
        {QVariant(), kNoColour},          {QString(""), kNoColour},        {QString("0"), kNoColour},
        {QString("-5"), kNoColour},       {QString("blue"), kNoColour},    {QString("16777216"), kNoColour},
        {QString("12632256"), 12632256u}, {QString(" 255 "), 255u},         {QString("&HC0C000"), 0xC0C000u},
        {QString("&H80C0FF&"), 0x80C0FFu}, {QString("8421376.4"), 8421376u},
        // Codes the engine gives as numbers follow the same rule.
        {QVariant(12632256), 12632256u},   {QVariant(0), kNoColour},        {QVariant(-5), kNoColour},
        {QVariant(qint64(16777216)), kNoColour}, {QVariant(8421376.4), 8421376u}, {QVariant(qint64(255)), 255u},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), kNoColour},
    };
    for (const Case& c : cases) EXPECT_EQ(CategoryColour(c.code), c.colour) << c.code.toString().toStdString();
}

// Two results must stay apart: 0 means the day has nothing to show, while kNoColour means it has a
// record whose category gives no usable colour.
TEST(DayColourTest, ScanRulesOfOneDay) {
    const qint32 d = 100;
    EXPECT_EQ(DayColour({}), 0u);
    EXPECT_EQ(DayColour({{d, 1, QString("255")}}), 255u);
    // Two categories with usable codes give the shared colour. In the last case below the first
    // row has no code, so the day takes 65280 although the categories differ there too.
    EXPECT_EQ(DayColour({{d, 1, QString("255")}, {d, 2, QString("65280")}}), kSeveralColours);
    // A row without a code gives yellow and lets the next row colour the day.
    EXPECT_EQ(DayColour({{d, 1, QVariant()}}), kNoColour);
    EXPECT_EQ(DayColour({{d, 1, QVariant()}, {d, 2, QString("65280")}}), 65280u);
}

TEST(HoursTextTest, DaysOfTheShownEmployeeAndSigns) {
    modCommon::gblnEnglish = -1;
    // A day length of 6 would turn 19.5 hours into 3 days 01:30. The expected 2 days 03:30 (2 x 8
    // = 16, rest 3.5) proves the argument is used, and the check further down proves the global is
    // left alone.
    modCommon::gsngHoursWorkedDaily = 6;  // another employee's day length
    EXPECT_EQ(HoursText(19.5, 8, true), "2 days 03:30");
    // A day length of 0 gives plain hours even when days are asked for, so an unknown day length
    // never leads to a division by zero.
    EXPECT_EQ(HoursText(19.5, 0, true), "19:30");
    EXPECT_EQ(HoursText(19.5, 8, false), "19:30");
    EXPECT_EQ(HoursText(-1.25, 0, false), "-(01:15)");
    EXPECT_EQ(HoursText(0, 8, true), "00:00");
    EXPECT_EQ(modCommon::gsngHoursWorkedDaily, 6.0f);
    modCommon::gblnEnglish = 0;
    EXPECT_EQ(HoursText(19.5, 8, true), "2 jours 03:30");
}

class CalendarDataTest : public CalendarFixture {
protected:
    // Cid sits in the other department without a group, while Ann and Bob share one department and
    // group. The filter, hidden and approved fields keep their defaults, which the tests count on:
    // no filter, hidden categories left out, approved records shown.
    Selection of(qint32 who) const {
        Selection s;
        s.organization = org;
        s.department = qint32(who == cid ? otherDept : dept);
        s.group = who == cid ? 0 : qint32(group);
        s.employee = who;
        return s;
    }
    quint32 colourOn(const Selection& s, qint32 date) {
        // Reads the whole of 2004 and looks up one day. A date missing from the map becomes 0, the
        // value DayColour gives for a day without rows.
        const auto colours = ReadDayColours(db, day(2004, 1, 1), day(2004, 12, 31), s);
        const auto it = colours.find(date);
        return it == colours.end() ? 0u : it->second;
    }
};

TEST_P(CalendarDataTest, DaysTakeTheColourOfWhatTheCalendarShows) {
    const qint32 one = day(2004, 3, 1), twice = day(2004, 3, 2), two = day(2004, 3, 3), yellow = day(2004, 3, 4),
                 secret = day(2004, 3, 5), mixed = day(2004, 3, 8), pending = day(2004, 3, 9), gone = day(2004, 3, 10);
    // After the hours, record takes a submitted flag and a cancelled date; left out, they give an
    // approved record that still stands.
    record(ann, vacation, one, 8);
    record(ann, vacation, twice, 4);
    record(ann, vacation, twice, 4);
    record(ann, vacation, two, 4);
    record(ann, sick, two, 4);
    record(ann, training, yellow, 2);
    record(ann, hidden, secret, 1);
    record(ann, hidden, mixed, 1);
    record(ann, sick, mixed, 1);
    record(ann, vacation, pending, 8, 1);
    record(ann, vacation, gone, 8, 0, day(2004, 2, 1));
    record(bob, sick, one, 8);

    // With the default selection a hidden category must leave no trace: beside a visible one the
    // day keeps the visible colour 255 instead of turning to the shared colour.
    Selection s = of(ann);
    struct Case { const char* what; qint32 date; quint32 colour; };
    for (const Case& c : {Case{"one category", one, 12632256u}, Case{"same category twice", twice, 12632256u},
                          Case{"two categories", two, kSeveralColours}, Case{"colour code 0", yellow, kNoColour},
                          Case{"hidden only", secret, 0u}, Case{"hidden beside visible", mixed, 255u},
                          Case{"pending request", pending, 0u}, Case{"cancelled", gone, 0u},
                          Case{"no record", day(2004, 3, 11), 0u}})
        EXPECT_EQ(colourOn(s, c.date), c.colour) << c.what;

    s.hiddenAllowed = true;
    EXPECT_EQ(colourOn(s, secret), 65280u);
    EXPECT_EQ(colourOn(s, mixed), kSeveralColours);
    // The right to see hidden categories is taken back before the filter is set, so that each rule
    // is tried by itself.
    s.hiddenAllowed = false;
    s.category = sick;
    // The filter is applied before the colours are combined: the day holds vacation and sick, but
    // only sick passes, so it shows 255 and not the shared colour.
    EXPECT_EQ(colourOn(s, two), 255u);
    EXPECT_EQ(colourOn(s, one), 0u);
    s.category = 0;
    s.showApproved = false;
    EXPECT_EQ(colourOn(s, pending), 12632256u);
    EXPECT_EQ(colourOn(s, one), 0u);
    // The department sees Bob's day too: two categories on 1 March.
    Selection unit;
    // Group and employee stay 0, which means no narrowing below the department.
    unit.organization = org;
    unit.department = qint32(dept);
    EXPECT_EQ(colourOn(unit, one), kSeveralColours);
}

TEST_P(CalendarDataTest, ColouringFromOneReadMatchesTheQueryOfEachDay) {
    for (int i = 0; i < 40; ++i) {
        // 2004 has 366 days and 37 shares no factor with 366, so the forty records fall on forty
        // different days. For i = 10, 370 % 366 = 4 gives 5 January.
        const qint32 date = day(2004, 1, 1) + (i * 37) % 366;
        const qint32 cats[] = {vacation, sick, training, hidden};
        // The different divisors mix employee, category, length and request state: each third
        // record is Bob's, each seventh is a pending request.
        record(i % 3 == 0 ? bob : ann, cats[i % 4], date, 1 + i % 5, i % 7 == 0 ? 1 : 0);
    }
    for (Selection s : {of(ann), of(bob), Selection{org, 0, 0, 0, 0, true, true}, Selection{org, 0, 0, 0, 0, false, false}}) {
        const auto all = ReadDayColours(db, day(2004, 1, 1), day(2004, 12, 31), s);
        // Every day of the year is compared, empty ones included, so a colour on a day without
        // records would be noticed as well as a missing one.
        for (qint32 d = day(2004, 1, 1); d <= day(2004, 12, 31); ++d) {
            const auto it = all.find(d);
            EXPECT_EQ(it == all.end() ? 0u : it->second, DayColour(ReadDayCategories(db, d, d, s))) << d;
        }
    }
}

TEST_P(CalendarDataTest, YearTotalCountsWhatIsShown) {
    record(ann, vacation, day(2004, 3, 1), 8);
    record(ann, sick, day(2004, 3, 2), 11.5);
    record(ann, hidden, day(2004, 3, 3), 3);
    record(ann, vacation, day(2004, 3, 4), 7, 1);
    record(ann, vacation, day(2004, 3, 5), 9, 0, day(2004, 3, 6));
    Selection s = of(ann);
    // 8 + 11.5 = 19.5. The hidden 3 hours, the pending 7 and the cancelled 9 stay out; the checks
    // below let the first two in by changing the selection.
    EXPECT_DOUBLE_EQ(ReadYearTotal(db, year, s), 19.5);
    EXPECT_EQ(HoursText(ReadYearTotal(db, year, s), ReadDailyHours(db, ann), true), "2 days 03:30");
    s.hiddenAllowed = true;
    EXPECT_DOUBLE_EQ(ReadYearTotal(db, year, s), 22.5);
    s.category = vacation;
    EXPECT_DOUBLE_EQ(ReadYearTotal(db, year, s), 8);
    s.showApproved = false;
    // The vacation filter is still on, so in request mode the total is the pending 7 hours alone.
    EXPECT_DOUBLE_EQ(ReadYearTotal(db, year, s), 7);
    EXPECT_DOUBLE_EQ(ReadYearTotal(db, year, of(cid)), 0);
}

TEST_P(CalendarDataTest, TimeBankBalanceCountsPendingClaimsButNotCancelledOnes) {
    record(ann, accumulated, day(2004, 2, 2), 10);
    record(ann, claimed, day(2004, 2, 3), -2.5);
    Selection s = of(ann);
    s.category = vacation;  // the filter and the mode do not matter
    s.showApproved = false;
    EXPECT_DOUBLE_EQ(ReadTimeBankBalance(db, s), 7.5);
    EXPECT_EQ(HoursText(ReadTimeBankBalance(db, s), 8, false), "07:30");
    const qint64 request = record(ann, claimed, day(2004, 2, 4), -8.75, 1);
    // The pending claim already lowers the balance: 10 - 2.5 - 8.75 = -1.25. Cancelling it brings
    // back 7.5.
    EXPECT_DOUBLE_EQ(ReadTimeBankBalance(db, s), -1.25);
    EXPECT_EQ(HoursText(ReadTimeBankBalance(db, s), 8, false), "-(01:15)");
    db.Execute("UPDATE Attendance SET CancelledDate = ? WHERE RecordID = ?", {day(2004, 2, 5), request});
    EXPECT_DOUBLE_EQ(ReadTimeBankBalance(db, s), 7.5);
    // The group sums Bob's records as well; no organisation: no balance.
    record(bob, accumulated, day(2004, 2, 2), 1);
    Selection unit{org, qint32(dept), qint32(group), 0, 0, false, true};
    EXPECT_DOUBLE_EQ(ReadTimeBankBalance(db, unit), 8.5);
    EXPECT_DOUBLE_EQ(ReadTimeBankBalance(db, Selection{}), 0);
}

// The balance beside the calendar is the figure a claim is checked
// against: a hidden time-bank category counts in it whoever looks, though
// its days and hours stay out of the calendar of a user who may not see it.
TEST_P(CalendarDataTest, AHiddenTimeBankCategoryCountsInTheBalanceTheClaimIsCheckedAgainst) {
    // The last two arguments mark the category as hidden and as part of the time bank.
    const qint32 secretBank = category("Overtime", "Surtemps", "", "65280", "", 1, 1);
    record(ann, accumulated, day(2004, 2, 2), 4);
    record(ann, secretBank, day(2004, 2, 3), 3);
    for (const bool hiddenAllowed : {false, true}) {
        SCOPED_TRACE(hiddenAllowed);
        Selection s = of(ann);
        s.hiddenAllowed = hiddenAllowed;
        EXPECT_DOUBLE_EQ(ReadTimeBankBalance(db, s), 7);
        const YearReading reading = ReadCalendarYear(db, year, day(2004, 1, 1), day(2004, 12, 31), s);
        // The expected figure comes from the attendance code itself, so the calendar and the claim
        // check cannot drift apart unnoticed.
        EXPECT_DOUBLE_EQ(reading.timeBank, double(attendance::TimeBankOf(db, ann)));
        EXPECT_EQ(HoursText(reading.timeBank, 0, false), "07:00");
        // The map must hold no entry at all for the hidden day, rather than an entry with colour
        // 0.
        EXPECT_EQ(reading.colours.count(day(2004, 2, 3)), hiddenAllowed ? 1u : 0u);
        EXPECT_DOUBLE_EQ(reading.yearTotal, hiddenAllowed ? 7 : 4);
        // The department's balance sums the same records.
        const Selection unit{org, qint32(dept), 0, 0, 0, hiddenAllowed, true};
        EXPECT_DOUBLE_EQ(ReadCalendarYear(db, year, day(2004, 1, 1), day(2004, 12, 31), unit).timeBank, 7);
    }
}

// The one read of a build gives what the separate statements gave: the
// colours, the year total and the balance, for every kind of selection, on
// records that make each rule count.
TEST_P(CalendarDataTest, OneReadOfTheYearGivesWhatTheSeparateStatementsGave) {
    const qint16 before = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2003"}, {"CommencingDate", day(2003, 1, 1)},
                                                               {"EndingDate", day(2003, 12, 31)}}));
    const qint32 bankedBefore = category("Time accumulated", "Temps accumulé", "", "", "TimeAccumulated", 0, 1);
    const qint32 secretBank = category("Overtime", "Surtemps", "", "7", "", 1, 1);
    const qint32 noCode = category("Other", "Autre", "", "", "");
    // The category is moved to the earlier year after its creation, because the helper takes no
    // year.
    db.Execute("UPDATE Categories SET FiscalYear = ? WHERE RecordID = ?", {before, bankedBefore});
    const qint32 mar1 = day(2004, 3, 1), mar2 = day(2004, 3, 2), mar3 = day(2004, 3, 3);
    // An fy of 0 leaves the record in the fixture's year; another value is written over it after
    // the insert.
    struct Row { qint32 who; qint32 cat; qint32 date; double hours; int submitted; qint32 cancelled; qint16 fy; };
    const Row rows[] = {
        // several records and categories on one day, the same category twice
        {ann, vacation, mar1, 4, 0, 0, 0},          {ann, vacation, mar1, 3.5, 0, 0, 0},
        {ann, sick, mar1, 0.25, 0, 0, 0},           {ann, training, mar2, 2, 0, 0, 0},
        {ann, noCode, mar2, 1, 0, 0, 0},            {ann, noCode, mar3, 1.5, 0, 0, 0},
        // cancelled records and requests, pending and denied ones
        {ann, sick, mar3, 8, 0, day(2004, 3, 4), 0}, {ann, vacation, mar3, 7.75, 1, 0, 0},
        {ann, claimed, mar3, -8, 1, day(2004, 3, 5), 0}, {ann, claimed, day(2004, 3, 9), -2.5, 1, 0, 0},
        // hidden categories, alone and beside a visible one, and a hidden bank
        {ann, hidden, day(2004, 4, 1), 2, 0, 0, 0}, {ann, hidden, day(2004, 4, 2), 1, 0, 0, 0},
        {ann, sick, day(2004, 4, 2), 1, 0, 0, 0},   {ann, secretBank, day(2004, 4, 3), 3.25, 0, 0, 0},
        // time-bank records of this year and of the year before
        {ann, accumulated, day(2004, 5, 3), 10, 0, 0, 0}, {ann, claimed, day(2004, 5, 4), -1.5, 0, 0, 0},
        {ann, bankedBefore, day(2003, 6, 2), 6, 0, 0, before}, {ann, bankedBefore, day(2003, 6, 3), 2, 1, 0, before},
        // records of the year before, and dates and years that disagree
        {ann, vacation, day(2003, 7, 1), 8, 0, 0, before}, {ann, sick, day(2004, 6, 1), 2, 0, 0, before},
        {ann, sick, day(2005, 1, 3), 4, 0, 0, 0},
        // the others of the unit
        {bob, vacation, mar1, 7.5, 0, 0, 0},        {bob, sick, mar2, 7.5, 1, 0, 0},
        {bob, accumulated, day(2004, 5, 3), 2.5, 0, 0, 0}, {cid, training, mar1, 1, 0, 0, 0},
        {cid, claimed, day(2004, 8, 2), -4, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const qint64 id = record(r.who, r.cat, r.date, r.hours, r.submitted, r.cancelled);
        // The year is changed without touching the date, which is how a record dated 1 June 2004
        // comes to belong to the 2003 year.
        if (r.fy) db.Execute("UPDATE Attendance SET FiscalYear = ? WHERE RecordID = ?", {r.fy, id});
    }
    // A denied request keeps its place: only the cancelled date and the mode count.
    db.Execute("UPDATE Attendance SET RequestStatus = 2, DeniedBy = 'BOSS', DeniedDateTime = ? WHERE Submitted = 1 "
               "AND CategoryID = ?", {double(day(2004, 3, 6)), vacation});

    // The units go from one employee up to the whole organization, then cover no organization at
    // all and an employee given without one.
    const Selection units[] = {of(ann), of(bob), of(cid), {org, qint32(dept), qint32(group), 0, 0, false, true},
                               {org, qint32(dept), 0, 0, 0, false, true}, {org, 0, 0, 0, 0, false, true},
                               {0, 0, 0, 0, 0, false, true}, {0, 0, 0, ann, 0, false, true}};
    const qint32 filters[] = {0, vacation, sick, accumulated, hidden, noCode};
    const qint32 first = day(2004, 1, 1), last = day(2004, 12, 31);
    // The build's reads sent together give what each gives on its own.
    db.Execute("UPDATE Employees SET HoursWorkedDaily = 7.5 WHERE RecordID = ?", {ann});
    // One holiday stands on 1 March and one on 1 July, a cancelled one shares the 1 July date, and
    // one lies a day past the year's end. Two dates must remain.
    for (const auto& [date, cancelled] : {std::pair{mar1, 0}, std::pair{day(2004, 7, 1), 0},
                                          std::pair{day(2004, 7, 1), mar1}, std::pair{day(2005, 1, 1), 0}})
        insertRow(db, "Holidays", {{"HolidayDate", date}, {"HolidayName", "Day"}, {"CancelledDate", cancelled}});
    auto dates = [](const std::vector<Holiday>& holidays) {
        std::vector<qint32> out;
        for (const Holiday& h : holidays) out.push_back(h.date);
        return out;
    };
    const std::vector<qint32> holidays = dates(ReadHolidays(db, first, last));
    // The list is pinned down before the loops, since two reads that both came back empty would
    // also agree.
    ASSERT_EQ(holidays, (std::vector<qint32>{mar1, day(2004, 7, 1)}));
    int compared = 0;
    for (Selection s : units)
        for (const qint32 filter : filters)
            for (const bool hiddenAllowed : {false, true})
                for (const bool approved : {true, false}) {
                    s.category = filter;
                    s.hiddenAllowed = hiddenAllowed;
                    s.showApproved = approved;
                    const std::string what = "unit " + std::to_string(s.organization) + "/" +
                                             std::to_string(s.department) + "/" + std::to_string(s.group) + "/" +
                                             std::to_string(s.employee) + " category " + std::to_string(filter) +
                                             (hiddenAllowed ? " hidden" : "") + (approved ? " records" : " requests");
                    const YearReading one = ReadCalendarYear(db, year, first, last, s);
                    EXPECT_EQ(one.colours, ReadDayColours(db, first, last, s)) << what;
                    // Exact comparison of the sums is sound here because the hours are multiples
                    // of a quarter, which binary fractions hold exactly whatever the order of
                    // addition.
                    EXPECT_EQ(one.yearTotal, ReadYearTotal(db, year, s)) << what;
                    EXPECT_EQ(one.timeBank, ReadTimeBankBalance(db, s)) << what;
                    const BuildReading build = ReadCalendarBuild(db, year, first, last, s);
                    // This must be fatal: the lines below dereference the optional.
                    ASSERT_TRUE(build.year.has_value()) << what;
                    EXPECT_EQ(build.year->colours, one.colours) << what;
                    EXPECT_EQ(build.year->yearTotal, one.yearTotal) << what;
                    EXPECT_EQ(build.year->timeBank, one.timeBank) << what;
                    EXPECT_EQ(dates(build.holidays), holidays) << what;
                    EXPECT_EQ(build.dailyHours, ReadDailyHours(db, s.employee)) << what;
                    ++compared;
                }
    // The final false leaves out the year's figures, while the holidays and the daily hours are
    // still read.
    const BuildReading withoutYear = ReadCalendarBuild(db, year, first, last, of(ann), false);
    EXPECT_FALSE(withoutYear.year.has_value());
    EXPECT_EQ(dates(withoutYear.holidays), holidays);
    EXPECT_EQ(withoutYear.dailyHours, 7.5f);
    // The rows make every rule count: what the first selections show.
    Selection s = of(ann);
    const YearReading shown = ReadCalendarYear(db, year, first, last, s);
    EXPECT_EQ(shown.colours.at(mar1), kSeveralColours);
    EXPECT_EQ(shown.colours.at(mar3), kNoColour);
    EXPECT_EQ(shown.colours.count(day(2004, 4, 1)), 0u);
    // The total goes by the record's fiscal year, not its date: the 4 hours of 3 January 2005
    // count, while the 2 hours dated 1 June 2004 but filed under 2003 do not. The result is 25.75.
    EXPECT_EQ(shown.yearTotal, 4 + 3.5 + 0.25 + 2 + 1 + 1.5 + 1 + 10 - 1.5 + 4);
    // The balance crosses fiscal years, so the 6 and the pending 2 hours of 2003 count. The
    // cancelled claim of -8 does not, which leaves 17.25.
    EXPECT_EQ(shown.timeBank, 10 - 1.5 - 2.5 + 6 + 2 + 3.25);  // the hidden bank counts
    // Guards against a loop that quietly runs short: 8 units, 6 filters, 2 hidden settings and 2
    // modes make 192 comparisons.
    EXPECT_EQ(compared, 8 * 6 * 2 * 2);
}

// An employee's records are read apart from their categories: a record of
// a category of another year still counts, and one whose category is gone
// counts nowhere, as in the statements that join each record to its category.
TEST_P(CalendarDataTest, RecordsOfAnotherYearsCategoryOrOfNoneCountAsTheJoinedStatementsCountThem) {
    const qint16 before = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2003"}, {"CommencingDate", day(2003, 1, 1)},
                                                               {"EndingDate", day(2003, 12, 31)}}));
    const qint32 leaveBefore = category("Leave", "Congé", "", "16711680", "");
    db.Execute("UPDATE Categories SET FiscalYear = ? WHERE RecordID = ?", {before, leaveBefore});
    const qint32 gone = category("Gone", "Disparue", "", "4210752", "", 0, 1);
    // The category is deleted before the record that names it is written, so that record points at
    // a category id that no longer exists.
    db.Execute("DELETE FROM Categories WHERE RecordID = ?", {gone});
    const qint32 mar1 = day(2004, 3, 1), mar2 = day(2004, 3, 2), mar3 = day(2004, 3, 3);
    record(ann, leaveBefore, mar1, 2);
    record(ann, vacation, mar1, 1);
    record(ann, leaveBefore, mar2, 3);
    record(ann, gone, mar3, 5);
    record(ann, accumulated, day(2004, 5, 3), 4);
    const qint32 first = day(2004, 1, 1), last = day(2004, 12, 31);
    // The deleted category also serves as a filter: asking for it by its id must not bring its
    // record back.
    for (const qint32 filter : {0, leaveBefore, gone})
        for (const bool hiddenAllowed : {false, true}) {
            Selection s = of(ann);
            s.category = filter;
            s.hiddenAllowed = hiddenAllowed;
            SCOPED_TRACE(std::to_string(filter) + (hiddenAllowed ? " hidden" : ""));
            const YearReading one = ReadCalendarYear(db, year, first, last, s);
            EXPECT_EQ(one.colours, ReadDayColours(db, first, last, s));
            EXPECT_EQ(one.yearTotal, ReadYearTotal(db, year, s));
            EXPECT_EQ(one.timeBank, ReadTimeBankBalance(db, s));
            const BuildReading build = ReadCalendarBuild(db, year, first, last, s);
            ASSERT_TRUE(build.year.has_value());
            EXPECT_EQ(build.year->colours, one.colours);
            EXPECT_EQ(build.year->yearTotal, one.yearTotal);
            EXPECT_EQ(build.year->timeBank, one.timeBank);
        }
    const YearReading shown = ReadCalendarYear(db, year, first, last, of(ann));
    // 3 March is absent because its one record has no category left. 3 May has a time-bank
    // category without a colour code, so it is present with kNoColour.
    EXPECT_EQ(shown.colours, (std::map<qint32, quint32>{{mar1, kSeveralColours}, {mar2, 16711680u},
                                                        {day(2004, 5, 3), kNoColour}}));
    EXPECT_EQ(shown.yearTotal, 2 + 1 + 3 + 4);
    // The deleted category was a time-bank one, yet its 5 hours add nothing here.
    EXPECT_EQ(shown.timeBank, 4);
}

TEST_P(CalendarDataTest, HolidaysOfTheYearThatStillStand) {
    auto holiday = [&](qint32 date, const char* name, qint32 cancelled) {
        insertRow(db, "Holidays", {{"HolidayDate", date}, {"HolidayName", name}, {"CancelledDate", cancelled}});
    };
    // Christmas is entered before New Year, so finding New Year first shows that the reader sorts
    // by date.
    holiday(day(2004, 12, 25), "Christmas", 0);
    holiday(day(2004, 1, 1), "New Year", 0);
    holiday(day(2004, 7, 1), "Cancelled", day(2004, 6, 1));
    holiday(day(2005, 1, 1), "Next year", 0);
    const std::vector<Holiday> h = ReadHolidays(db, day(2004, 1, 1), day(2004, 12, 31));
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].name, "New Year");
    EXPECT_EQ(h[1].date, day(2004, 12, 25));
}

TEST_P(CalendarDataTest, CategoryListsOfTheFilterAndTheLegend) {
    // Sick is no longer public but is tied to the department, which separates the two ways a
    // category gets into the filter list.
    db.Execute("UPDATE Categories SET IsPublic = 0 WHERE RecordID = ?", {sick});
    insertRow(db, "CategoriesDepartments", {{"FiscalYear", year}, {"CategoryID", sick}, {"DepartmentID", dept}, {"IsUsed", 1}});
    insertRow(db, "CategoriesDepartments", {{"FiscalYear", year}, {"CategoryID", hidden}, {"DepartmentID", dept}, {"IsUsed", 1}});
    insertRow(db, "CategoriesDepartments", {{"FiscalYear", year}, {"CategoryID", training}, {"DepartmentID", dept}, {"IsUsed", 0}});
    auto names = [](const std::vector<CategoryEntry>& list) {
        QStringList out;
        for (const CategoryEntry& e : list) out << e.name;
        return out;
    };
    // With a department given, the list follows its own rows marked as used: Training is marked
    // unused, and the public Vacation has no row, so both are left out.
    EXPECT_EQ(names(ReadFilterCategories(db, year, qint32(dept), false, true)), QStringList({"Sick"}));
    EXPECT_EQ(names(ReadFilterCategories(db, year, qint32(dept), true, true)), QStringList({"Counselling", "Sick"}));
    EXPECT_EQ(names(ReadFilterCategories(db, year, qint32(otherDept), true, true)), QStringList());
    // Department 0 lists the public categories instead, so Sick drops out. The names are the
    // French ones, in alphabetical order.
    EXPECT_EQ(names(ReadFilterCategories(db, year, 0, false, false)),
              QStringList({"Formation", "Temps accumulé", "Temps réclamé", "Vacances"}));

    // Legend: system categories first (name descending), then by name; no
    // time-bank category; the code when there is one.
    category("Archery", "Tir", "", "", "");
    // Sick remains in the legend although it is not public, so that mark affects the filter list
    // and not the legend.
    const std::vector<CategoryEntry> legend = ReadLegendCategories(db, year, false, true);
    QStringList captions;
    for (const CategoryEntry& e : legend) captions << e.caption;
    EXPECT_EQ(captions, QStringList({"VAC", "Sick", "Archery", "TR"}));
    EXPECT_EQ(legend[2].colour, kNoColour);
    EXPECT_EQ(legend[3].colour, kNoColour);  // code "0": yellow, as on the calendar
    for (int i = 0; i < 60; ++i) category(QStringLiteral("Extra %1").arg(i, 2, 10, QLatin1Char('0')), "x", "", "1", "");
    // The legend stops at 50 entries; the sixty added here already exceed that.
    EXPECT_EQ(ReadLegendCategories(db, year, true, true).size(), 50u);
}

TEST_P(CalendarDataTest, DayPanelListsEachRecordOfTheDay) {
    const qint32 d = day(2004, 4, 5);
    record(bob, vacation, d, 8);
    const qint64 night = record(ann, sick, d, 3);
    // An end time past 24 stands for the next day and is printed as it is: 26.5 becomes 26:30, not
    // 02:30.
    db.Execute("UPDATE Attendance SET StartTime = ?, EndTime = ? WHERE RecordID = ?", {23.5, 26.5, night});
    const qint64 midnight = record(ann, training, d, 1);
    // A tiny start time above zero still gets a From line and is shown as 00:00, unlike Bob's
    // record, which has no times set and no such line.
    db.Execute("UPDATE Attendance SET StartTime = ?, EndTime = ? WHERE RecordID = ?", {0.0000001, 1.0, midnight});
    record(ann, claimed, d, -2.25);
    Selection unit{org, qint32(dept), 0, 0, 0, false, true};
    const QString text = DayRecordsText(db, d, unit, true);
    // Blocks are sorted by employee name. Ann's three keep the order in which they were entered,
    // so the 23:30 start comes before the 00:00 one.
    EXPECT_EQ(text, QStringLiteral("Brown, Bob\r\nVacation\r\nDuration: 08:00\r\n\r\n"
                                   "Smith, Ann\r\nSick\r\nFrom: 23:30\t To: 26:30\r\nDuration: 03:00\r\n\r\n"
                                   "Smith, Ann\r\nTraining\r\nFrom: 00:00\t To: 01:00\r\nDuration: 01:00\r\n\r\n"
                                   "Smith, Ann\r\nTime claimed\r\nDuration: -(02:15)\r\n\r\n"));
    unit.category = vacation;
    EXPECT_EQ(DayRecordsText(db, d, unit, false), QStringLiteral("Brown, Bob\r\nVacances\r\nDurée: 08:00\r\n\r\n"));
    // A name with an accent takes its place in the alphabet.
    db.Execute("UPDATE Employees SET FamilyName = ? WHERE RecordID = ?", {QStringLiteral("Émond"), bob});
    // A comparison by character code would put É after S and list Smith first.
    EXPECT_TRUE(DayRecordsText(db, d, {org, qint32(dept), 0, 0, 0, false, true}, true).startsWith("Émond, Bob"));
}

TALLYRA_ON_BOTH_ENGINES(CalendarDataTest);

}  // namespace

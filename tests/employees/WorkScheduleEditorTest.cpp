// The working-schedule editor: day totals from the halves, the order of
// the times, typed totals, proposals and irregular hours.
#include "support/TallyraTest.h"

#include "core/modCommon.h"
#include "employees/WorkScheduleEditor.h"

using namespace employees;
using namespace modCommon;
using B = HalfBox;

namespace {

// The editor keeps the texts of the boxes, while the times, the hours worked and the typed marks
// are in global arrays indexed by day, Sunday being 0. The tests look at both sides, since a
// choice has to change them together.
class WorkScheduleEditorTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        // The refusals are compared word for word in English.
        gblnEnglish = -1;
    }
    WorkScheduleEditor editor;
};

struct Pick {
    B box;
    const char* time;
};

// Each case has a weekday to itself, so the times of one cannot enter the total of another.
TEST_F(WorkScheduleEditorTest, DayTotalsComeFromTheHalves) {
    struct Case {
        const char* day;
        std::vector<Pick> picks;
        float total;
        QString hours, minutes;
    };
    // The odd minutes even out: 08:10 to 12:05 is 3:55 and 13:00 to 17:05 is 4:05, together 8:00.
    // The total texts carry no leading zeros, as in "4" and "30".
    const std::vector<Case> cases = {
        {"midnight start", {{B::FirstHalfStart, "00:00"}, {B::FirstHalfEnd, "08:00"}}, 8.0f, "8", "0"},
        {"first half alone", {{B::FirstHalfStart, "08:00"}, {B::FirstHalfEnd, "12:00"}}, 4.0f, "4", "0"},
        {"second half alone", {{B::SecondHalfStart, "13:00"}, {B::SecondHalfEnd, "17:30"}}, 4.5f, "4", "30"},
        {"both halves",
         {{B::FirstHalfStart, "08:00"}, {B::FirstHalfEnd, "12:00"}, {B::SecondHalfStart, "13:00"},
          {B::SecondHalfEnd, "17:30"}},
         8.5f, "8", "30"},
        {"odd minutes",
         {{B::FirstHalfStart, "08:10"}, {B::FirstHalfEnd, "12:05"}, {B::SecondHalfStart, "13:00"},
          {B::SecondHalfEnd, "17:05"}},
         8.0f, "8", "0"},
    };
    for (int day = 0; day < int(cases.size()); ++day) {
        const Case& c = cases[size_t(day)];
        SCOPED_TRACE(c.day);
        // Every single pick must be accepted, also while the other end of its half is still empty.
        for (const Pick& p : c.picks) EXPECT_FALSE(editor.ChooseTime(day, p.box, p.time).has_value());
        EXPECT_NEAR(gsngHoursWorked[size_t(day)], c.total, 1e-4);
        EXPECT_EQ(editor.totalTexts[size_t(day)].hours, c.hours);
        EXPECT_EQ(editor.totalTexts[size_t(day)].minutes, c.minutes);
    }
    // Midnight is held as a tiny number because 0 means that no time was chosen.
    EXPECT_EQ(gsngFirstHalfStart[0], 0.0000001f);
}

// A refused pick empties its own box and the shown total, but leaves the other times and the
// stored hours as they were. Halves that touch, 12:00 and 12:00, are in order.
TEST_F(WorkScheduleEditorTest, PicksOutOfOrderAreRefusedAndEmptied) {
    const QString endBeforeStart = "The end time cannot be prior or equal to the start time!";
    const QString overlap = "The START TIME of the second half of the working day cannot be earlier than the END "
                            "TIME of the first half of the working day!";
    struct Case {
        const char* what;
        std::vector<Pick> before;
        Pick pick;
        QString refusal;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {"an end at 00:00", {{B::FirstHalfStart, "00:00"}}, {B::FirstHalfEnd, "00:00"}, endBeforeStart},
        {"an end equal to its start", {{B::SecondHalfStart, "13:00"}}, {B::SecondHalfEnd, "13:00"}, endBeforeStart},
        {"a start after its end", {{B::FirstHalfEnd, "12:00"}}, {B::FirstHalfStart, "12:30"}, endBeforeStart},
        {"a second half starting as the first ends", {{B::FirstHalfEnd, "12:00"}}, {B::SecondHalfStart, "12:00"}, ""},
        {"a second half starting before the first ends", {{B::FirstHalfEnd, "12:00"}}, {B::SecondHalfStart, "11:55"},
         overlap},
        {"a first half ending after the second starts",
         {{B::FirstHalfStart, "08:00"}, {B::FirstHalfEnd, "12:00"}, {B::SecondHalfStart, "13:00"},
          {B::SecondHalfEnd, "17:00"}},
         {B::FirstHalfEnd, "14:00"}, overlap},
    };
    for (int day = 0; day < int(cases.size()); ++day) {
        const Case& c = cases[size_t(day)];
        SCOPED_TRACE(c.what);
        for (const Pick& p : c.before) ASSERT_FALSE(editor.ChooseTime(day, p.box, p.time).has_value());
        // Taken before the pick under test. In the last case it is 4 + 4 = 8, and it must stay 8
        // although the total's text is emptied.
        const float totalBefore = gsngHoursWorked[size_t(day)];
        const auto refusal = editor.ChooseTime(day, c.pick.box, c.pick.time);
        EXPECT_EQ(refusal ? refusal->text : QString(), c.refusal);
        if (!refusal) continue;
        EXPECT_EQ(refusal->title, "ERROR:");
        // The refused box does not go back to its former time: in the last case the earlier 12:00
        // is gone as well.
        EXPECT_EQ(WorkScheduleEditor::Time(day, c.pick.box), 0);
        EXPECT_EQ(editor.timeTexts[size_t(day)][size_t(c.pick.box)], "");
        EXPECT_EQ(editor.totalTexts[size_t(day)].hours, "");
        EXPECT_EQ(gsngHoursWorked[size_t(day)], totalBefore);
        // Holds for a start at midnight too, whose stored value is just above 0.
        EXPECT_GT(WorkScheduleEditor::Time(day, c.before.front().box), 0);  // the other end stays
    }
}

TEST_F(WorkScheduleEditorTest, ATypedTotalHoldsUntilBothBoxesAreEmptied) {
    // Marks the total as typed by the user; leaving the box then reads both texts and turns them
    // into hours, here 7 + 30/60 = 7.5.
    editor.TotalTyped(1);
    editor.totalTexts[1] = {"7", "30"};
    EXPECT_TRUE(editor.LeaveTotalBox(1, false));
    EXPECT_FLOAT_EQ(gsngHoursWorked[1], 7.5f);
    EXPECT_EQ(gblnHoursTyped[1], -1);
    // These times alone make 4 hours, yet the typed 7.5 has to win.
    editor.ChooseTime(1, B::FirstHalfStart, "08:00");
    editor.ChooseTime(1, B::FirstHalfEnd, "12:00");
    EXPECT_FLOAT_EQ(gsngHoursWorked[1], 7.5f);
    EXPECT_EQ(editor.totalTexts[1].hours, "7");

    editor.TotalTyped(1);
    // Both boxes empty gives the day back to its times: the mark falls, and the next calculation
    // finds the 4 hours from 08:00 to 12:00.
    editor.totalTexts[1] = {};
    EXPECT_TRUE(editor.LeaveTotalBox(1, true));
    EXPECT_EQ(gblnHoursTyped[1], 0);
    editor.CalculateWorkingDay(1);
    EXPECT_FLOAT_EQ(gsngHoursWorked[1], 4.0f);
    EXPECT_EQ(editor.totalTexts[1].hours, "4");

    editor.TotalTyped(2);
    // 24:10 is longer than a day, so leaving the box is refused and its text emptied.
    editor.totalTexts[2] = {"24", "10"};
    EXPECT_FALSE(editor.LeaveTotalBox(2, true));
    EXPECT_EQ(editor.totalTexts[2].hours, "");
    // Digits past a whole number's range are more than a day too, never 0.
    for (bool hoursBox : {true, false}) {
        editor.TotalTyped(2);
        // 4294967296 is 2 to the power of 32, which cut to 32 bits would read as 0 and pass as ten
        // minutes; the twenty nines do not fit in 64 bits either. Just the box being left is
        // emptied.
        editor.totalTexts[2] = hoursBox ? WorkScheduleEditor::Total{"4294967296", "10"} : WorkScheduleEditor::Total{"8", "99999999999999999999"};
        EXPECT_FALSE(editor.LeaveTotalBox(2, hoursBox));
        EXPECT_EQ(hoursBox ? editor.totalTexts[2].hours : editor.totalTexts[2].minutes, "");
    }
    editor.TotalTyped(2);
    editor.totalTexts[2] = {"23", "59"};
    EXPECT_TRUE(editor.LeaveTotalBox(2, false));
    EXPECT_NEAR(gsngHoursWorked[2], 23.98333, 1e-4);
    editor.TotalTyped(3);
    // A typed zero is a total in its own right and keeps the mark, unlike two empty boxes.
    editor.totalTexts[3] = {"0", "0"};
    EXPECT_TRUE(editor.LeaveTotalBox(3, true));
    EXPECT_EQ(gsngHoursWorked[3], 0);
    EXPECT_EQ(gblnHoursTyped[3], -1);
}

// An empty box may be offered the same box of the day before. The offer is made only if it fits
// the times already there, and the total is looked at after the box has been left.
TEST_F(WorkScheduleEditorTest, ProposalsFollowThePreviousDayOnlyWhenTheyKeepTheOrder) {
    editor.ChooseTime(0, B::FirstHalfStart, "08:00");
    editor.ChooseTime(1, B::FirstHalfEnd, "12:00");
    EXPECT_TRUE(editor.ProposeTime(1, B::FirstHalfStart));
    EXPECT_EQ(editor.timeTexts[1][0], "08:00");
    editor.LeaveTimeBox(1, B::FirstHalfStart);
    EXPECT_FLOAT_EQ(gsngHoursWorked[1], 4.0f);

    editor.ChooseTime(6, B::FirstHalfStart, "09:00");
    EXPECT_FALSE(editor.ProposeTime(0, B::SecondHalfStart));  // Sunday has no previous day, nor a first half end

    // Monday's start would fall after Tuesday's end: no proposal.
    editor.ChooseTime(2, B::FirstHalfEnd, "07:00");
    EXPECT_FALSE(editor.ProposeTime(2, B::FirstHalfStart));
    // A proposal not made must store nothing either.
    EXPECT_EQ(gsngFirstHalfStart[2], 0);

    // An empty end takes the day's start, and left so the half lasts 0 hours.
    editor.ChooseTime(4, B::FirstHalfStart, "08:00");
    EXPECT_TRUE(editor.ProposeTime(4, B::FirstHalfEnd));
    EXPECT_EQ(editor.timeTexts[4][1], "08:00");
    // ChooseTime() refuses an end equal to its start, but a proposed one may be left standing:
    // 08:00 to 08:00 counts as 0 hours.
    editor.LeaveTimeBox(4, B::FirstHalfEnd);
    EXPECT_EQ(gsngHoursWorked[4], 0);
}

TEST_F(WorkScheduleEditorTest, IrregularHoursEmptyTheWholeSchedule) {
    editor.ChooseTime(3, B::SecondHalfStart, "13:00");
    editor.ChooseTime(3, B::SecondHalfEnd, "17:00");
    // A mark on a day without times, so that clearing has to reach it even where no hours were
    // chosen.
    gblnHoursTyped[5] = -1;
    editor.ClearSchedule();
    for (size_t day = 0; day < 7; ++day) {
        // None of the three is negative, so a sum of 0 means that each of them is 0.
        EXPECT_EQ(gsngSecondHalfStart[day] + gsngSecondHalfEnd[day] + gsngHoursWorked[day], 0);
        EXPECT_EQ(gblnHoursTyped[day], 0);
        EXPECT_EQ(editor.totalTexts[day].hours, "");
    }
}

} // namespace

// The batch schedule copy's arithmetic: a record re-timed from the old day
// to the new one, and an entitlement of whole old days rescaled.
#include "employees/BatchRetiming.h"

#include <gtest/gtest.h>

using batch::RecordTiming;
using batch::Retimed;
using batch::ScheduleDay;

namespace {

// The worked example: old Monday 08:00-12:00 and 13:00-17:00, 8 hours; new
// Monday 07:30-11:30 and 12:30-15:30, 7 hours.
const ScheduleDay kBatchOldMonday{8, 8, 12, 13, 17};
const ScheduleDay kBatchNewMonday{7, 7.5f, 11.5f, 12.5f, 15.5f};
// With its fields at their defaults this is a day with no hours and neither half, used both as an
// old and as a new day.
const ScheduleDay kBatchDayOff{};

// An empty optional stands for an empty column, which is not the same as 0: no duration differs
// from a duration of zero hours.
RecordTiming batchTiming(std::optional<int> whole, std::optional<float> duration, std::optional<float> start,
                    std::optional<float> end, float multiplier = 1) {
    return {whole, duration, start, end, multiplier};
}

} // namespace

// The whole-day and full-day rules come first, then the first half, then the second; a record that
// fits none yields nothing and is to be left alone. The total is the new duration times the
// multiplier, as in 7 * 1.5 = 10.5.
TEST(BatchRetimingTest, RecordsFollowTheFirstRuleThatFits) {
    struct Case {
        const char* what;
        ScheduleDay oldDay, newDay;
        RecordTiming record;
        std::optional<Retimed> want;
    };
    // A time of 0 means that the half does not exist, so a half that really starts at midnight
    // carries a tiny value instead. Its case below must still be matched by its times.
    const float midnight = 0.0000001f;
    // A full day is a duration equal to the old hours, not one that reaches them: 2 hours on an
    // old day off of 0 hours fit no rule, while 0 hours do. In the same way 7.99 is not 8. A half
    // matches by its start and end together, so 10 to 12 is not the first half of 8 to 12, and an
    // empty start matches nothing.
    const Case cases[] = {
        {"whole day", kBatchOldMonday, kBatchNewMonday, batchTiming(1, 8, 8, 17), Retimed{7, 7.5f, 15.5f, 7}},
        {"full day", kBatchOldMonday, kBatchNewMonday, batchTiming(0, 8, 9, 17), Retimed{7, 7.5f, 15.5f, 7}},
        {"first half", kBatchOldMonday, kBatchNewMonday, batchTiming(0, 4, 8, 12), Retimed{4, 7.5f, 11.5f, 4}},
        {"second half", kBatchOldMonday, kBatchNewMonday, batchTiming(0, 4, 13, 17), Retimed{3, 12.5f, 15.5f, 3}},
        {"no rule", kBatchOldMonday, kBatchNewMonday, batchTiming(0, 2, 10, 12), std::nullopt},
        {"claimed -8 keeps its sign", kBatchOldMonday, kBatchNewMonday, batchTiming(1, -8, 0, 0, 1), Retimed{-7, 7.5f, 15.5f, -7}},
        {"multiplier 1.5", kBatchOldMonday, kBatchNewMonday, batchTiming(1, 8, 8, 17, 1.5f), Retimed{7, 7.5f, 15.5f, 10.5f}},
        {"new day off", kBatchOldMonday, kBatchDayOff, batchTiming(1, 8, 8, 17, 2), Retimed{0, 0, 0, 0}},
        {"half the new day lacks", kBatchOldMonday, ScheduleDay{3, 0, 0, 12.5f, 15.5f}, batchTiming(0, 4, 8, 12),
         Retimed{0, 0, 0, 0}},
        {"whole day, new second half only", kBatchOldMonday, ScheduleDay{3, 0, 0, 12.5f, 15.5f}, batchTiming(1, 8, 8, 17),
         Retimed{3, 12.5f, 15.5f, 3}},
        {"whole day, new first half only", kBatchOldMonday, ScheduleDay{4, 7.5f, 11.5f, 0, 0}, batchTiming(1, 8, 8, 17),
         Retimed{4, 7.5f, 11.5f, 4}},
        {"empty WholeDay and Duration, first-half times", kBatchOldMonday, kBatchNewMonday,
         batchTiming(std::nullopt, std::nullopt, 8, 12), Retimed{4, 7.5f, 11.5f, 4}},
        {"empty times fail the half rules", kBatchOldMonday, kBatchNewMonday, batchTiming(0, 4, std::nullopt, 12), std::nullopt},
        {"7.99 hours is no full day", kBatchOldMonday, kBatchNewMonday, batchTiming(0, 7.99f, 9, 17), std::nullopt},
        {"old day off, hours without times", kBatchDayOff, kBatchNewMonday, batchTiming(0, 2, 0, 0), std::nullopt},
        {"old day off, zero hours is a full day", kBatchDayOff, kBatchNewMonday, batchTiming(0, 0, 0, 0), Retimed{7, 7.5f, 15.5f, 7}},
        {"a half starting at midnight", ScheduleDay{4, midnight, 4, 0, 0}, ScheduleDay{4, 1, 5, 0, 0},
         batchTiming(0, 4.5f, midnight, 4), Retimed{4, 1, 5, 4}},
        {"a day of one half is a full day first", ScheduleDay{4, 8, 12, 0, 0}, ScheduleDay{5, 7, 12, 0, 0},
         batchTiming(0, 4, 8, 12), Retimed{5, 7, 12, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Retimed> got = batch::RetimeRecord(c.oldDay, c.newDay, c.record);
        // Ends the test on a mismatch, so the comparisons below can read "want" whenever "got"
        // holds a value.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_FLOAT_EQ(got->duration, c.want->duration);
            EXPECT_FLOAT_EQ(got->startTime, c.want->startTime);
            EXPECT_FLOAT_EQ(got->endTime, c.want->endTime);
            EXPECT_FLOAT_EQ(got->totalDuration, c.want->totalDuration);
        }
    }
}

// Day 1 is a Sunday with index 0, so the index is the remainder of (day - 1) by 7. For 46027 that
// is 46026 = 6575 * 7 + 1, a Monday. A wrong start would re-time each record by its neighbour's
// hours.
TEST(BatchRetimingTest, WeekdaysCountFromTheSundayOfDayOne) {
    EXPECT_EQ(batch::WeekdayIndex(1), 0);    // Sunday 31 December 1899
    EXPECT_EQ(batch::WeekdayIndex(2), 1);    // Monday
    EXPECT_EQ(batch::WeekdayIndex(7), 6);    // Saturday
    EXPECT_EQ(batch::WeekdayIndex(8), 0);
    EXPECT_EQ(batch::WeekdayIndex(46027), 1);  // Monday 5 January 2026
}

// The entitlement is divided by the old day; if that gives whole days, they are multiplied by the
// new one. 140 at 7 hours are 20 days, so 160 at 8. 143.5 at 7 are 20.5 days and yield nothing.
TEST(BatchRetimingTest, EntitlementsOfWholeOldDaysTakeTheNewDay) {
    struct Case {
        float entitlement, oldDay, newDay;
        std::optional<float> want;
    };
    // An old day of 0 yields nothing, as there is nothing to divide by. 7.2 has no exact float,
    // yet 144 must still count as 20 whole days. An unchanged day of 8 returns 120, a result and
    // not an empty one, so the caller counts that row as revised.
    const Case cases[] = {
        {140, 7, 8, 160.0f},        {150, 7.5f, 8, 160.0f}, {143.5f, 7, 8, std::nullopt},
        {120, 8, 8, 120.0f},        {140, 0, 8, std::nullopt}, {144, 7.2f, 8, 160.0f},
        {20, 7, 8, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entitlement << " at " << c.oldDay << " to " << c.newDay);
        const std::optional<float> got = batch::RescaledEntitlement(c.entitlement, c.oldDay, c.newDay);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.want);
        }
    }
}

// The time span of the attendance dialog: list times, halves and whole day,
// typed durations, the multiplicator, the sign rule and the costs.
#include "attendance/AttendanceWriter.h"
#include "attendance/HoursText.h"
#include "attendance/TimeSpan.h"
#include "core/modCommon.h"
#include "support/TallyraTest.h"

using namespace attendance;

namespace {

// Drives TimeSpan the way the dialog does: a test fills in list times, day halves or a typed
// duration, calls Recalculate, then reads the public fields. Times are decimal hours on one
// running scale, so an end on the next day lies at 24 or above. HoursText turns such a number into
// text, and ComputeCosts turns a rate and hours into hundredths. The fixture adds nothing to its
// base, so the tests share only what that base and the modCommon globals hold.
class TimeSpanTest : public TallyraTest {};

TEST_F(TimeSpanTest, ListTimesGiveTheSpanWithTheNextDayAdded) {
    struct Case {
        const char *start, *end;
        float wantStart, wantEnd, wantDuration;
    };
    // 02:00 lies before 22:00, so the end becomes 2 + 24 = 26 and the span 4 hours. Equal times
    // give 0 hours, not 24. In the last row no start is chosen; it counts as 0, which leaves 17
    // hours.
    const Case cases[] = {
        {"22:00", "02:00", 22.0f, 26.0f, 4.0f},
        {"00:00", "00:00", 0.0000001f, 0.0000001f, 0.0f},
        {"00:05", "00:00", 0.08333f, 24.0000001f, 23.91667f},
        {"08:00", "12:30", 8.0f, 12.5f, 4.5f},
        {nullptr, "17:00", 0.0f, 17.0f, 17.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        TimeSpan span;
        if (c.start) span.ChooseStart(QString::fromLatin1(c.start));
        span.ChooseEnd(QString::fromLatin1(c.end));
        span.Recalculate(1, QString(), 0);
        EXPECT_NEAR(span.start, c.wantStart, 1e-5);
        EXPECT_NEAR(span.end, c.wantEnd, 1e-5);
        EXPECT_NEAR(span.duration, c.wantDuration, 1e-4);
    }
    // A later start that is not after the end's time of day drops the day.
    TimeSpan span;
    span.ChooseStart(QStringLiteral("22:00"));
    span.ChooseEnd(QStringLiteral("02:00"));
    // The end stands at 26 until now. With the start at 1.0 it must fall back to 2.0, giving 2 - 1
    // = 1 hour instead of 25.
    span.ChooseStart(QStringLiteral("01:00"));
    span.Recalculate(1, QString(), 0);
    EXPECT_FLOAT_EQ(span.end, 2.0f);
    EXPECT_FLOAT_EQ(span.duration, 1.0f);
    EXPECT_EQ(HoursText(26.0f), "26:00");
}

TEST_F(TimeSpanTest, WholeDayDeductsTheBreakAndTypedDurationsTakeTheMultiplicator) {
    // 8 to 17 is 9 hours; the gap from 12 to 13 between the halves is the break, which leaves 8.
    const DayHalves monday{8.0f, 12.0f, 13.0f, 17.0f};
    TimeSpan whole;
    whole.TakeWholeDay(monday, true, true);
    whole.Recalculate(1, QString(), 0);
    EXPECT_FLOAT_EQ(whole.start, 8.0f);
    EXPECT_FLOAT_EQ(whole.end, 17.0f);
    EXPECT_FLOAT_EQ(whole.breakHours, 1.0f);
    EXPECT_FLOAT_EQ(whole.duration, 8.0f);

    TimeSpan typed;
    // Entry 3 is 1.5, so 7.5 typed hours make a total of 11.25, and the 3 passed to Recalculate
    // makes 33.75, shown as 33:45.
    typed.multiplicator = Multiplicators()[3];
    typed.TypeDuration(7, 30);
    typed.Recalculate(3, QString(), 0);
    EXPECT_FLOAT_EQ(typed.duration, 7.5f);
    EXPECT_FLOAT_EQ(typed.total, 11.25f);
    EXPECT_EQ(HoursText(typed.grandTotal), "33:45");
    EXPECT_EQ(MultiplicatorText(3), " x 1.50");
    typed.TypeDuration(7, 20);
    EXPECT_NEAR(typed.duration, 7.33333f, 1e-5);
}

TEST_F(TimeSpanTest, HoursShownAgainKeepTheirTextAndLeaveTheRegistersClear) {
    using namespace modCommon;
    for (const auto& [hours, text] : std::initializer_list<std::pair<float, QString>>{
             {26.0f, "26:00"}, {-7.25f, "-(07:15)"}, {0.0f, "00:00"}, {1.0f / 60, "00:01"}}) {
        // The globals are spoiled before both calls, so a HoursText that reads leftovers or leaves
        // its own behind fails. One sixtieth must show as 00:01: cutting the minutes off instead
        // of rounding could lose it.
        for (int time = 0; time < 2; ++time) {
            gblnShowDays = -1;
            gsngHoursWorkedDaily = 7.5f;
            gsngHours = gsngMinutes = gsngDecimalHours = 99;
            gsTimeText = QStringLiteral("left over");
            EXPECT_EQ(HoursText(hours), text) << hours;
            EXPECT_EQ(gblnShowDays, 0);
            EXPECT_EQ(gsngHours + gsngMinutes + gsngDecimalHours, 0);
            EXPECT_TRUE(gsTimeText.isEmpty());
        }
    }
}

TEST_F(TimeSpanTest, SignFollowsTheTimeBankCategory) {
    struct Case {
        const char* system;
        int timeBank;
        float typed, want;
    };
    // The first three names force a minus and "Time accumulated" a plus. Without the time bank
    // flag the result is positive, and an unknown bank name keeps the sign as typed.
    const Case cases[] = {{"Time claimed", 1, 2.0f, -2.0f},   {"Time borrowed", 1, 2.0f, -2.0f},
                          {"Time paid", 1, 2.0f, -2.0f},      {"Time accumulated", 1, -2.0f, 2.0f},
                          {"Vacation", 0, -2.0f, 2.0f},       {"Other bank", 1, -2.0f, -2.0f}};
    for (const Case& c : cases) {
        TimeSpan span;
        span.duration = c.typed;
        span.Recalculate(2, QString::fromLatin1(c.system), c.timeBank);
        EXPECT_FLOAT_EQ(span.duration, c.want) << c.system;
        EXPECT_FLOAT_EQ(span.grandTotal, 2 * c.want) << c.system;
    }
}

TEST_F(TimeSpanTest, CostsAreWholeHundredthsAndOverflowIsAnError) {
    // 1.25 is 125 hundredths, times 8 hours 1000. The last product, 3.0e40, is beyond even a
    // float's range and must throw.
    const Costs c = ComputeCosts(1.25f, 8.0f);
    EXPECT_EQ(c.hourlyRate, "1.25");
    EXPECT_EQ(c.unitCost, 125);
    EXPECT_EQ(c.extendedCost, 1000);
    EXPECT_EQ(ComputeCosts(12.5f, -2.0f).extendedCost, -2500);
    EXPECT_THROW(ComputeCosts(3.0e30f, 1.0e10f), dao::DaoError);
}

} // namespace

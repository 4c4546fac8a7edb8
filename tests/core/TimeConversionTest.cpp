/*
 * Exercises the conversion between decimal hours and hours with minutes, which works on globals
 * instead of arguments. Each case therefore calls ResetState, fills the input globals, converts,
 * and compares what is left in them. With the hours and minutes at 0, ConvertTime reads gsTimeText
 * and writes back a text, with days if asked; with either of them set and no text, it fills
 * gsngDecimalHours. A figure it cannot hold raises a DaoError with number 6. The last test sets
 * ConvertFigure against ConvertTime, whose result from the written text is the measure.
 */
#include "db/DaoError.h"
#include "core/TimeConversion.h"
#include "core/modCommon.h"

#include "support/CoreTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace modCommon;

namespace {

// The hours and minutes are what remains once whole days are taken off, and they carry no sign:
// "-2.75" leaves 2 and 45, with the minus in the text alone.
struct ToText {
    const char* in;
    bool showDays;
    float dayLength;
    bool english;
    const char* text;
    float hours;
    float minutes;
    int days;  // -1: not counted
};

// ResetState comes first so that it cannot undo the inputs. The -1 in giDays is a marker: it stays
// when no days are counted, which tells that case from a count of 0, as for 3.5 hours in days of
// 7.5.
void convertToText(const ToText& c) {
    ResetState();
    gsTimeText = QString::fromUtf8(c.in);
    gblnShowDays = c.showDays ? -1 : 0;
    gsngHoursWorkedDaily = c.dayLength;
    gblnEnglish = c.english ? -1 : 0;
    giDays = -1;
    ConvertTime();
}

} // namespace

// With days of 7.5 hours, 20 hours are 2 days (15 hours) and 5 hours over. Minutes are rounded and
// carried: 0.99999 hours are 59.9994 minutes, so "01:00". Days are counted before that carry, so
// 7.99999 hours in days of 8 show as "0 days 08:00". A day length of 0 counts no days even when
// they are asked for.
TEST(ConvertTime, DecimalHoursToText) {
    const ToText cases[] = {
        {"7.5", false, 0, true, "07:30", 7, 30, -1},
        {"12,25", false, 0, true, "12:15", 12, 15, -1},
        {"125.5", false, 0, true, "125:30", 125, 30, -1},
        {"0.0000001", false, 0, true, "00:00", 0, 0, -1},
        {"-2.75", false, 0, true, "-(02:45)", 2, 45, -1},
        {"7.00833", false, 0, true, "07:00", 7, 0, -1},
        {"0.99999", false, 0, true, "01:00", 1, 0, -1},
        {"20", true, 7.5f, true, "2 days 05:00", 5, 0, 2},
        {"20", true, 7.5f, false, "2 jours 05:00", 5, 0, 2},
        {"3.5", true, 7.5f, true, "0 days 03:30", 3, 30, 0},
        {"-20", true, 7.5f, true, "-(2 days 05:00)", 5, 0, 2},
        {"20", true, 0, true, "20:00", 20, 0, -1},
        {"20", false, 7.5f, true, "20:00", 20, 0, -1},
        // Edge cases: rounding, carries, exponent form, no number at all.
        {"-0.000001", false, 0, true, "-(00:00)", 0, 0, -1},
        {"7.99999", true, 8, true, "0 days 08:00", 8, 0, 0},
        {"7.999996", false, 0, true, "08:00", 8, 0, -1},
        {"1E-07", false, 0, true, "00:00", 0, 0, -1},
        {"1.5e1", false, 0, true, "15:00", 15, 0, -1},
        {"abc", false, 0, true, "00:00", 0, 0, -1},
        {"", false, 0, true, "00:00", 0, 0, -1},
        {"8 h", false, 0, true, "08:00", 8, 0, -1},
        {"7.5", true, 7.5f, true, "1 days 00:00", 0, 0, 1},
        // More whole hours than any integer holds.
        {"1E+20", false, 0, true, "100000000000000000000:00", 1e20f, 0, -1},
    };
    for (const auto& c : cases) {
        convertToText(c);
        EXPECT_EQ(gsTimeText, QString::fromUtf8(c.text)) << c.in;
        EXPECT_EQ(gsngHours, c.hours) << c.in;
        EXPECT_EQ(gsngMinutes, c.minutes) << c.in;
        EXPECT_EQ(giDays, c.days) << c.in;
        EXPECT_EQ(gsngDecimalHours, 0.0f) << "the text direction leaves the decimal hours alone";
    }
}

// The result is rounded to five decimals: one minute is 0.016666... hours and gives 0.01667.
// Minutes past 59 are taken as they are, so 1 and 90 give 1 + 90 / 60 = 2.5.
TEST(ConvertTime, HoursAndMinutesToDecimalHours) {
    const struct {
        float hours;
        float minutes;
        float decimal;
    } cases[] = {
        {7, 20, 7.33333f}, {0, 45, 0.75f}, {1, 0, 1.0f}, {0, 1, 0.01667f},
        {7, 59, 7.98333f}, {1, 90, 2.5f},
    };
    for (const auto& c : cases) {
        ResetState();
        gsngHours = c.hours;
        gsngMinutes = c.minutes;
        ConvertTime();
        EXPECT_FLOAT_EQ(gsngDecimalHours, c.decimal) << c.hours << ":" << c.minutes;
        EXPECT_TRUE(gsTimeText.isEmpty());
    }
}

TEST(ConvertTime, EveryTimeUpToFourDigitHoursComesBackUnchanged) {
    for (int hours : {0, 1, 9, 23, 125, 9999})
        for (int minutes = 0; minutes < 60; ++minutes) {
            // With both registers at 0 ConvertTime takes the text direction, so 00:00 has no
            // decimal form to bring back.
            if (hours == 0 && minutes == 0) continue;
            ResetState();
            gsngHours = float(hours);
            gsngMinutes = float(minutes);
            ConvertTime();
            const float decimal = gsngDecimalHours;
            ResetState();
            // Nine significant digits are enough to read a float back as the same float. Near 9999
            // neighbouring floats lie about 0.001 hours apart, some 0.06 minutes, so rounding
            // still finds the right minute.
            gsTimeText = QString::number(decimal, 'g', 9);
            ConvertTime();
            ASSERT_EQ(gsngHours, float(hours)) << gsTimeText;
            ASSERT_EQ(gsngMinutes, float(minutes)) << gsTimeText;
        }
}

TEST(ConvertTime, ThreeTwentyMinuteRecordsShowAsOneHour) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) sum += 0.33333f;
    ResetState();
    gsTimeText = QString::number(sum, 'g', 9);
    ConvertTime();
    EXPECT_EQ(gsTimeText, QStringLiteral("01:00"));
}

// The text gives the full count while giDays stops at 32767. In the third case 40.25 hours are
// divided by days of 1/1024 hour: 40.25 * 1024 = 41216 days.
TEST(ConvertTime, DayCountsPastTheSixteenBitRegisterAreCountedWhole) {
    const ToText cases[] = {
        {"32767", true, 1, true, "32767 days 00:00", 0, 0, 32767},
        {"40000", true, 1, true, "40000 days 00:00", 0, 0, 32767},
        {"40.25", true, 0.0009765625f, true, "41216 days 00:00", 0, 0, 32767},
        {"-40000.5", true, 1, false, "-(40000 jours 00:30)", 0, 30, 32767},
        // 2^100 hours in days of 8.
        {"1.2676506002282294E+30", true, 8, true, "158456325028528675187087900672 days 00:00", 0, 0, 32767},
    };
    for (const auto& c : cases) {
        convertToText(c);
        EXPECT_EQ(gsTimeText, QString::fromUtf8(c.text)) << c.in;
        EXPECT_EQ(gsngMinutes, c.minutes) << c.in;
        EXPECT_EQ(giDays, c.days) << c.in;
    }
}

// "1E999" lies beyond the largest double, about 1.8E308, and raises error 6 with or without days.
// A negative day length raises it too, whereas 0 only switches the days off.
TEST(ConvertTime, ANumberPastTheRangeOrANegativeDayLengthOverflows) {
    struct Case {
        const char* text;
        bool showDays;
        float dayLength;
    };
    for (const Case& c : {Case{"1E999", false, 0}, Case{"1E999", true, 7.5f}, Case{"20", true, -7.5f}}) {
        ResetState();
        gsTimeText = QString::fromLatin1(c.text);
        gblnShowDays = c.showDays ? -1 : 0;
        gsngHoursWorkedDaily = c.dayLength;
        try {
            ConvertTime();
            ADD_FAILURE() << c.text << ": no overflow, " << gsTimeText.toStdString();
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), 6) << c.text;
        }
    }
}

namespace {

// What ConvertTime leaves of a figure: its text and registers, or the error.
struct Converted {
    QString text;
    float hours = 0, minutes = 0;
    int days = -1;
    // Stays 0 when nothing was raised, so a conversion that fails on one route alone makes the two
    // results differ.
    int error = 0;
    // Compares every member, so one assertion covers the text, the three registers and the error
    // number together.
    bool operator==(const Converted&) const = default;
};

// The callback has to set its own input, since ResetState runs before it. When it raises, the line
// that copies the text is skipped and the text stays empty.
Converted converted(bool english, bool showDays, float dayLength, const std::function<void()>& convert) {
    ResetState();
    gblnEnglish = english ? -1 : 0;
    gblnShowDays = showDays ? -1 : 0;
    gsngHoursWorkedDaily = dayLength;
    giDays = -1;
    Converted out;
    try {
        convert();
        out.text = gsTimeText;
    } catch (const dao::DaoError& e) {
        out.error = int(e.number());
    }
    // Read after an error as well: both routes must leave the same registers behind even when they
    // fail.
    out.hours = gsngHours;
    out.minutes = gsngMinutes;
    out.days = giDays;
    return out;
}

} // namespace

// The number of digits is part of the input: ConvertFigure(figure, 9) must give what the figure
// written with nine significant digits gives, including for infinities, NaN, negative zero and the
// smallest doubles.
TEST(ConvertTime, AFigureGivesWhatItsWrittenTextGives) {
    const std::vector<double> named = {0.0, -0.0, 7.5, 0.1f, 0.33333f * 3, -2.75, 1e-7, 7.999996, 7.99999f, 0.99999,
                                   7.00833, 40000.5, -40000.5, 1e20, 1.2676506002282294e30, 3.4028234663852886e38,
                                   1.7976931348623157e308, -1.7976931348623157e308, 4.9e-324, -4.9e-324,
                                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(), 0.000005, 0.0000049999, 12.008333333333333};
    // The named figures must stay at the front, because the loop below knows them by their index.
    std::vector<double> figures = named;
    // Sums of minutes and quarter hours as records add them up, both signs.
    float sum = 0;
    // Adding in float gathers small rounding errors, as a running total does. The factor 1.37 on
    // the negative copies gives fractions that seldom fall on a whole minute.
    for (int i = 1; i <= 400; ++i) {
        sum += float(i % 7) / 60.0f + (i % 3 == 0 ? 0.25f : 0.0f);
        figures.push_back(sum);
        figures.push_back(-double(sum) * 1.37);
    }
    for (size_t i = 0; i < figures.size(); ++i)
        for (const int digits : {9, 15})
            for (const float dayLength : {0.0f, 7.5f, 8.0f, -7.5f})
                for (const bool english : {true, false}) {
                    if (dayLength < 0 && i >= named.size()) continue;  // the overflow once per named figure
                    const double figure = figures[i];
                    const bool showDays = dayLength != 0;
                    const Converted byText = converted(english, showDays, dayLength, [&] {
                        gsTimeText = QString::number(figure, 'g', digits);
                        ConvertTime();
                    });
                    const Converted byFigure =
                        converted(english, showDays, dayLength, [&] { ConvertFigure(figure, digits); });
                    // Seventeen significant digits identify a double exactly, so a failing figure
                    // can be copied from the message into the named list.
                    ASSERT_EQ(byFigure, byText) << QString::number(figure, 'g', 17).toStdString() << " digits "
                                                << digits << " day " << dayLength << " -> "
                                                << byText.text.toStdString() << " / " << byFigure.text.toStdString();
                }
}

// The day and hour texts every report shows: a text made once and shown
// again must be the text the conversion makes, in the regional setting in
// use at the time, with the conversion's figures left as it leaves them.
#include "support/TallyraTest.h"

#include "core/Environment.h"

#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "reports/ListReport.h"


using namespace modCommon;

namespace {

struct ConversionFigures {
    QString text;
    float hours;
    float minutes;
    float decimalHours;
    qint16 showDays;
    float dailyHours;
    bool operator==(const ConversionFigures&) const = default;
};

ConversionFigures figuresNow() {
    return {gsTimeText, gsngHours, gsngMinutes, gsngDecimalHours, qint16(gblnShowDays), gsngHoursWorkedDaily};
}

class ReportTexts : public TallyraTest {};

TEST_F(ReportTexts, HoursShownAgainAreTheConversionsTextAndFigures) {
    gsngHoursWorkedDaily = 7.5f;
    for (const auto& [hours, text] : std::initializer_list<std::pair<double, QString>>{
             {7.5, "07:30"}, {26.5, "26:30"}, {-1.25, "-(01:15)"}, {0.0, "00:00"}, {1.0 / 60, "00:01"},
             {0.999999, "01:00"}, {-0.0, "00:00"}, {1234567.75, "1234567:45"}}) {
        SCOPED_TRACE(hours);
        gblnShowDays = -1;  // left by some other conversion
        EXPECT_EQ(reports::HoursText(hours), text);
        const ConversionFigures first = figuresNow();
        gsngHours = 99;
        gsngMinutes = 99;
        gsngDecimalHours = 99;
        gblnShowDays = -1;
        EXPECT_EQ(reports::HoursText(hours), text);
        EXPECT_EQ(figuresNow(), first);
        EXPECT_EQ(gsngHoursWorkedDaily, 7.5f);
    }
}

TEST_F(ReportTexts, DaysFollowTheRegionalSettingInUseWhenShown) {
    const qint32 day = dayNumber(QDate(2004, 1, 5));
    for (const QLocale& setting : {QLocale(QLocale::English, QLocale::UnitedStates),
                                   QLocale(QLocale::French, QLocale::Canada),
                                   QLocale(QLocale::English, QLocale::UnitedStates)}) {
        clock.regionalSetting = setting;
        const QString expected = setting.toString(QDate(2004, 1, 5), QStringLiteral("dd-MMM-yyyy"));
        EXPECT_EQ(reports::DayText(day), expected);
        EXPECT_EQ(reports::MomentDayText(day + 0.75), expected);
    }
    EXPECT_EQ(reports::DayText(day), "05-Jan-2004");
    EXPECT_NE(QLocale(QLocale::French, QLocale::Canada).toString(QDate(2004, 1, 5), QStringLiteral("dd-MMM-yyyy")),
              "05-Jan-2004");
}

}  // namespace

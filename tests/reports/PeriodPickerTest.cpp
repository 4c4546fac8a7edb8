// The period picker: its modes, the month options of a fiscal year, the
// rules that keep a period in order, and what each way out answers.
#include "reports/PeriodChoice.h"
#include "reports/PickerCallers.h"
#include "reports/frmSelectPeriod.h"
#include "support/TallyraTest.h"

#include "core/Environment.h"
#include "core/modCommon.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace modCommon;
using pickers::PeriodChoice;
using pickers::PeriodMode;

namespace {

// Dates are handled as whole day numbers, so the tests can calculate with them: the last day of a
// week is its first day plus 6.
qint32 day(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

// Each OpenCaller ties one of the picker's callers to a struct of this fixture, where the test
// reads the answer given by OK. The structs have to stay declared before the callers: members are
// destroyed in reverse order, so the callers go while the structs they point to still exist.
class PeriodPickerTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        gblnEnglish = -1;
        // The fiscal year is the calendar year 2004. The expected weekday texts and the week that
        // runs into 2005 rest on these two dates.
        glFiscalYearStartDate = day(2004, 1, 1);
        glFiscalYearEndDate = day(2004, 12, 31);
    }
    pickers::ReportMembers report;
    pickers::ScheduleMembers schedule;
    pickers::FluctuationMembers variance;
    pickers::OpenCaller<pickers::ReportMembers> r{pickers::callers().reports, &report, nullptr};
    pickers::OpenCaller<pickers::ScheduleMembers> s{pickers::callers().schedules, &schedule, nullptr};
    pickers::OpenCaller<pickers::FluctuationMembers> v{pickers::callers().variance, &variance, nullptr};
};

// The picker learns its mode from these globals, not from an argument. They are all cleared first,
// because a flag left from an earlier mode would leave two modes set at once; Report is the mode
// with none of them set.
void setMode(PeriodMode mode) {
    gblnWeeklyVariance = gblnScheduleChangeDate = gblnHourlyRateDate = gblnScheduleCategories = 0;
    gsScheduleType.clear();
    switch (mode) {
    case PeriodMode::Report: break;
    case PeriodMode::Schedule:
        gsScheduleType = QStringLiteral("GLOBAL");
        gblnScheduleCategories = -1;
        break;
    case PeriodMode::WeeklyVariance: gblnWeeklyVariance = -1; break;
    case PeriodMode::HourlyRate:
        gblnHourlyRateDate = -1;
        // This mode and ScheduleChange answer into a global date, which is preset to the year's
        // first day. Leaving the picker without OK turns it into 0, so it needs a new value before
        // another picker is opened.
        glHourlyRateDate = glFiscalYearStartDate;
        break;
    case PeriodMode::ScheduleChange:
        gblnScheduleChangeDate = -1;
        glEffectiveDate = glFiscalYearStartDate;
        break;
    }
}

TEST_F(PeriodPickerTest, EachModeHasItsCaptionControlsAndAnswerPlace) {
    struct Case {
        PeriodMode mode;
        const char* caption;
        bool wholeYear, months, toList, okAtOnce;
    };
    // ScheduleChange alone can be accepted at once, with its preset date; the other four wait for
    // a pick. The To list is open in the two modes where the user sets the length of the period.
    const Case cases[] = {
        {PeriodMode::Report, "Specifying a period for the report", true, true, true, false},
        {PeriodMode::Schedule, "Specifying a period for the report", false, true, true, false},
        {PeriodMode::WeeklyVariance, "Specifying a period for the report", false, false, false, false},
        {PeriodMode::HourlyRate, "Applying new hourly rate to attendance records", false, false, false, false},
        {PeriodMode::ScheduleChange, "Updating attendance records according to new schedule", false, false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        setMode(c.mode);
        report = {};
        schedule = {};
        variance = {};
        frmSelectPeriod picker;
        picker.Form_Load();
        EXPECT_EQ(picker.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(picker.optFiscalYear->isEnabled(), c.wholeYear);
        EXPECT_EQ(picker.optMonth[3]->isEnabled(), c.months);
        EXPECT_EQ(picker.cboTo->isEnabled(), c.toList);
        EXPECT_EQ(picker.cmdOK->isEnabled(), c.okAtOnce);
        EXPECT_TRUE(picker.cboFrom->isEnabled());

        const qint32 pickDay = day(2004, 3, 10);
        if (!c.okAtOnce) {
            // The list entries carry their day number as data, so the pick is found by date and
            // not by position. The click handler is then called by hand.
            picker.cboFrom->setCurrentIndex(picker.cboFrom->findData(pickDay));
            picker.cboFrom_Click();
        }
        ASSERT_TRUE(picker.cmdOK->isEnabled());
        picker.cmdOK_Click();
        // Without a pick ScheduleChange answers its preset, 1 January; the others answer 10 March.
        // For Report a From alone makes a one-day period, and for WeeklyVariance a week, 10 to 16
        // March.
        const qint32 want = c.okAtOnce ? glFiscalYearStartDate : pickDay;
        switch (c.mode) {
        case PeriodMode::Report: EXPECT_EQ(report.mlStartDate, want); EXPECT_EQ(report.mlEndDate, want); break;
        // The report's struct is open at the same time, so its untouched 0 shows that the answer
        // went to the right caller.
        case PeriodMode::Schedule: EXPECT_EQ(schedule.mlStartDate, want); EXPECT_EQ(report.mlStartDate, 0); break;
        case PeriodMode::WeeklyVariance:
            EXPECT_EQ(variance.mlStartDate, want);
            EXPECT_EQ(variance.mlEndDate, want + 6);
            break;
        case PeriodMode::HourlyRate: EXPECT_EQ(glHourlyRateDate, want); break;
        case PeriodMode::ScheduleChange: EXPECT_EQ(glEffectiveDate, want); break;
        }
    }
}

TEST_F(PeriodPickerTest, EveryWayOutButOkAnswersNothing) {
    for (PeriodMode mode : {PeriodMode::Report, PeriodMode::Schedule, PeriodMode::WeeklyVariance,
                            PeriodMode::HourlyRate, PeriodMode::ScheduleChange}) {
        setMode(mode);
        for (int way = 0; way < 3; ++way) {
            // Each way out sets the date to 0. Without a fresh preset the second and third way
            // would find a 0 that was there already, and the checks would prove nothing.
            if (mode == PeriodMode::HourlyRate) glHourlyRateDate = glFiscalYearStartDate;
            if (mode == PeriodMode::ScheduleChange) glEffectiveDate = glFiscalYearStartDate;
            report = {};
            frmSelectPeriod picker;
            picker.Form_Load();
            picker.show();
            // Where months are offered one is chosen first, so there is a period that a wrong way
            // out could hand over.
            if (picker.optMonth[2]->isEnabled()) picker.optMonth_Click(2);
            if (way == 0) picker.cmdCancel_Click();
            else if (way == 1) picker.close();  // the window manager's close
            else QTest::keyClick(&picker, Qt::Key_Escape);
            EXPECT_EQ(glHourlyRateDate, 0);
            EXPECT_EQ(glEffectiveDate, 0);
            EXPECT_EQ(report.mlStartDate, 0);
            EXPECT_EQ(schedule.mlStartDate, 0);
        }
    }
}

TEST(PeriodMonthOptions, FollowTheYearsFirstDayAndStopAtItsLastDay) {
    // A year from 1 April covers whole months.
    auto april = pickers::MonthOptions(day(2004, 4, 1), day(2005, 3, 31), true);
    EXPECT_EQ(april[0].caption, "April");
    EXPECT_EQ(april[0].from, day(2004, 4, 1));
    EXPECT_EQ(april[0].to, day(2004, 4, 30));
    EXPECT_EQ(april[11].caption, "March");
    EXPECT_EQ(april[11].to, day(2005, 3, 31));

    // A year from inside a month: its first option is the rest of that month.
    auto mid = pickers::MonthOptions(day(2004, 4, 15), day(2005, 4, 14), false);
    EXPECT_EQ(mid[0].caption, "Avril");
    EXPECT_EQ(mid[0].from, day(2004, 4, 15));
    EXPECT_EQ(mid[0].to, day(2004, 4, 30));
    EXPECT_EQ(mid[10].caption, "Février");
    EXPECT_EQ(mid[11].caption, "Mars");
    // The year runs to 14 April 2005, but twelve options that start in April end with March. The
    // last 14 days of such a year have no option of their own.
    EXPECT_EQ(mid[11].from, day(2005, 3, 1));
    EXPECT_EQ(mid[11].to, day(2005, 3, 31));

    // A year of four and a half months: nothing reaches past its end.
    auto shortYear = pickers::MonthOptions(day(2004, 1, 1), day(2004, 5, 14), true);
    EXPECT_TRUE(shortYear[4].enabled);
    EXPECT_EQ(shortYear[4].to, day(2004, 5, 14));
    for (size_t i = 5; i < 12; ++i) EXPECT_FALSE(shortYear[i].enabled) << i;
}

TEST(PeriodDayTexts, ShowWeekdayDayMonthAndYearInTheLanguage) {
    EXPECT_EQ(pickers::PeriodDayText(day(2004, 1, 5), true), "Mon 05-Jan-2004");
    EXPECT_EQ(pickers::PeriodDayText(day(2004, 1, 5), false), "lun 05-janv-2004");
}

// Drives PeriodChoice without a window. The steps of a case run in order on one object, since the
// outcome depends on what was chosen before: a To earlier than the From pulls the From back, and a
// From later than the To pushes the To on.
TEST(PeriodChoosingRules, KeepThePeriodInOrderAndWithinItsLimit) {
    const qint32 start = day(2004, 1, 1), end = day(2004, 12, 31);
    enum Step { From, To, Year, Month };
    struct Case {
        const char* name;
        PeriodMode mode;
        std::vector<std::pair<Step, qint32>> steps;
        qint32 wantFrom, wantTo;
        bool refused;
    };
    // Both ends count towards the limit: 1 to 31 March is 31 days and passes, while 1 March to 1
    // April is 32 and is refused. The To then falls back to the From, 1 March. A Month step takes
    // a zero-based index, so 1 is February, which has 29 days in 2004.
    const Case cases[] = {
        {"a To before the From moves the From", PeriodMode::Report,
         {{From, day(2004, 3, 10)}, {To, day(2004, 3, 2)}}, day(2004, 3, 2), day(2004, 3, 2), false},
        {"a From alone is a one-day period", PeriodMode::Report, {{From, day(2004, 6, 1)}}, day(2004, 6, 1),
         day(2004, 6, 1), false},
        {"a From after the To moves the To", PeriodMode::Report,
         {{From, day(2004, 3, 1)}, {To, day(2004, 3, 5)}, {From, day(2004, 3, 9)}}, day(2004, 3, 9),
         day(2004, 3, 9), false},
        {"a To without a From", PeriodMode::Report, {{To, day(2004, 7, 4)}}, day(2004, 7, 4), day(2004, 7, 4),
         false},
        {"the whole year", PeriodMode::Report, {{Year, 0}}, start, end, false},
        {"a month", PeriodMode::Report, {{Month, 1}}, day(2004, 2, 1), day(2004, 2, 29), false},
        {"a schedule of 31 days", PeriodMode::Schedule, {{From, day(2004, 3, 1)}, {To, day(2004, 3, 31)}},
         day(2004, 3, 1), day(2004, 3, 31), false},
        {"a schedule of 32 days", PeriodMode::Schedule, {{From, day(2004, 3, 1)}, {To, day(2004, 4, 1)}},
         day(2004, 3, 1), day(2004, 3, 1), true},
        {"a schedule To without a From", PeriodMode::Schedule, {{To, day(2004, 5, 20)}}, day(2004, 5, 20),
         day(2004, 5, 20), false},
        {"a month is never refused", PeriodMode::Schedule, {{Month, 0}}, day(2004, 1, 1), day(2004, 1, 31), false},
        {"a week from the year's last day", PeriodMode::WeeklyVariance, {{From, end}}, end, end + 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeriodChoice choice(c.mode, start, end, true);
        // ChooseFrom and ChooseTo return a value only when they refuse. The results are gathered
        // over all steps, so a refusal is noticed even if a later step succeeds.
        bool refused = false;
        for (const auto& [step, value] : c.steps) {
            if (step == From) refused |= choice.ChooseFrom(value).has_value();
            if (step == To) refused |= choice.ChooseTo(value).has_value();
            if (step == Year) choice.ChooseWholeYear();
            if (step == Month) choice.ChooseMonth(value);
        }
        EXPECT_EQ(choice.fromDate(), c.wantFrom);
        EXPECT_EQ(choice.toDate(), c.wantTo);
        EXPECT_EQ(choice.shownFrom(), c.wantFrom);
        EXPECT_EQ(choice.shownTo(), c.wantTo);
        EXPECT_EQ(refused, c.refused);
        // OK stays available after a refusal too, because a valid one-day period is left.
        EXPECT_TRUE(choice.okEnabled());
    }
}

TEST_F(PeriodPickerTest, ScheduleRefusalIsShownAndTheWeekPastTheYearStandsInTheDisabledList) {
    setMode(PeriodMode::Schedule);
    {
        frmSelectPeriod picker;
        picker.Form_Load();
        picker.cboFrom->setCurrentIndex(picker.cboFrom->findData(day(2004, 3, 1)));
        picker.cboFrom_Click();
        // 1 March to 1 April is one day over the limit. The picker has to show the message and
        // also put its To list back to the From day, or the screen would differ from the period
        // held.
        picker.cboTo->setCurrentIndex(picker.cboTo->findData(day(2004, 4, 1)));
        picker.cboTo_Click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "ERROR:");
        EXPECT_EQ(prompter.messages[0].text, "The period covered by a schedule cannot exceed 31 days!");
        EXPECT_EQ(picker.cboTo->currentText(), "Mon 01-Mar-2004");
    }
    setMode(PeriodMode::WeeklyVariance);
    frmSelectPeriod picker;
    picker.Form_Load();
    // The last entry is 31 December 2004, so the week ends on 6 January 2005, outside the fiscal
    // year. The To list still has to show that day although it is disabled.
    picker.cboFrom->setCurrentIndex(picker.cboFrom->count() - 1);
    picker.cboFrom_Click();
    EXPECT_FALSE(picker.cboTo->isEnabled());
    EXPECT_EQ(picker.cboTo->currentText(), "Thu 06-Jan-2005");
}

// The lists open on the year's first and last day, but that is only a display: OK stays off until
// a From is picked, so the rate's start date is a deliberate choice.
TEST_F(PeriodPickerTest, HourlyRateWaitsForAPickAndTypingIsUndone) {
    setMode(PeriodMode::HourlyRate);
    frmSelectPeriod picker;
    picker.Form_Load();
    EXPECT_EQ(picker.cboFrom->currentText(), "Thu 01-Jan-2004");
    EXPECT_EQ(picker.cboTo->currentText(), "Fri 31-Dec-2004");
    EXPECT_FALSE(picker.cmdOK->isEnabled());
    picker.cboFrom->setCurrentIndex(picker.cboFrom->findData(day(2004, 2, 2)));
    picker.cboFrom_Click();
    EXPECT_TRUE(picker.cmdOK->isEnabled());

    picker.show();
    picker.cboFrom->setFocus();
    // The list has a line edit, so keys do reach it. Typed text must change neither the text shown
    // nor the date held, since only a listed day is a valid answer.
    QTest::keyClicks(picker.cboFrom->lineEdit(), QStringLiteral("zz"));
    EXPECT_EQ(picker.cboFrom->currentText(), "Mon 02-Feb-2004");
    EXPECT_EQ(picker.choice().fromDate(), day(2004, 2, 2));
}

} // namespace

// A changed hourly rate applied to the records already entered: the rate
// text, both costs with the record's sign, the day it counts from, and the
// answers that change nothing.
#include "employees/RetroactiveRate.h"

#include "attendance/AttendanceWriter.h"

#include "core/modCommon.h"
#include "reports/frmSelectPeriod.h"
#include "support/MainRows.h"

#include <QComboBox>

using namespace modCommon;

namespace {

// The text has no fixed number of decimals: 15.50 gives "15.5" and 20 gives "20" without a point,
// while a rate below one keeps its leading zero, as in "0.05".
TEST(RateTextTest, APlainNumberWithAFullStopAndNoTrailingZeros) {
    const std::pair<double, const char*> cases[] = {{15.5, "15.5"}, {15.50, "15.5"}, {3.4, "3.4"}, {20, "20"},
                                                    {0, "0"},       {0.05, "0.05"},  {1234.56, "1234.56"}};
    for (const auto& [rate, text] : cases) EXPECT_EQ(employees::RateText(rate), text) << rate;
}

constexpr qint32 kEmployee = 9;
// Days are plain day numbers, and the records and the picker both count their offsets from this
// one.
constexpr qint32 kYearStart = 45000;

// Each test starts with five records of one employee, spread around day 40 of the year, and one of
// another employee. The members keep the record ids, so a test can name the row whose costs it
// reads.
class RetroactiveRateTest : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        if (IsSkipped()) return;
        gblnEnglish = -1;
        gsFiscalYear = QStringLiteral("2023");
        glFiscalYearStartDate = kYearStart;
        // The last day is included: 45000 to 45364 makes 365 days.
        glFiscalYearEndDate = kYearStart + 364;
        before = record(kYearStart + 10, 7.5);
        worked = record(kYearStart + 40, 2.5);
        claimed = record(kYearStart + 41, -2);
        // A cancelled record is not left out: it takes the new rate like the others.
        cancelled = record(kYearStart + 42, 4, "ADMIN");
        future = record(kYearStart + 300, 1);
        // Its id is not kept; the first test finds it by its employee and checks that its rate is
        // still "1".
        record(kYearStart + 40, 3, {}, kEmployee + 1);  // another employee's
    }
    // Every record starts at rate 1, so its unit cost is 100 hundredths and its extended cost the
    // total times 100, as 7.5 hours give 750. A negative total gives a negative cost.
    qint32 record(qint32 day, double total, const QString& cancelledBy = {}, qint32 employee = kEmployee) {
        return qint32(insertRow(db, "Attendance",
                                {{"FiscalYear", 1}, {"EmployeeID", employee}, {"CategoryID", 1}, {"RecordDate", day},
                                 {"TotalDuration", total}, {"CancelledBy", cancelledBy},
                                 {"CancelledDate", cancelledBy.isEmpty() ? 0 : day}, {"HourlyRate", "1"},
                                 {"UnitCost", 100}, {"ExtendedCost", qint32(total * 100)}}));
    }
    // HourlyRate|UnitCost|ExtendedCost of a row.
    QString costs(qint32 id) const {
        return onMain("SELECT HourlyRate FROM Attendance WHERE RecordID = ?", {id}).toString() + "|" +
               onMain("SELECT UnitCost FROM Attendance WHERE RecordID = ?", {id}).toString() + "|" +
               onMain("SELECT ExtendedCost FROM Attendance WHERE RecordID = ?", {id}).toString();
    }
    // The picker answers by choosing the day `offset` days into the year
    // (negative: Cancel).
    void answerPicker(int offset) {
        // The answer is queued and runs when the next modal dialog opens, so this must be called
        // before the code that opens it. The cast holds only if that dialog is the period picker.
        prompter.answerModal([offset](QDialog& d) {
            auto& picker = static_cast<frmSelectPeriod&>(d);
            if (offset < 0) {
                picker.cmdCancel_Click();
                return 0;
            }
            // The index in the list is the day's offset from the start of the year: 41 selects day
            // 45041. The click handler is then called by hand, as a user's choice would do.
            picker.cboFrom->setCurrentIndex(offset);
            picker.cboFrom_Click();
            picker.cmdOK_Click();
            return 1;
        });
    }
    // The old rate is 1, the one the records carry. The new rate goes in twice, as typed text with
    // two decimals ("3.40") and as a number; the question shows the text, while the records get
    // "3.4".
    employees::RateChange change(double rate) const { return {kEmployee, 1.0f, QString::number(rate, 'f', 2), rate}; }

    qint32 before = 0, worked = 0, claimed = 0, cancelled = 0, future = 0;
};

TEST_P(RetroactiveRateTest, RecordsFromTheChosenDayTakeTheRateAndCostsWithTheirSign) {
    // Four of the five records count: the chosen day itself is included, as `worked` lies on it,
    // and only `before`, thirty days earlier, is left out.
    EXPECT_EQ(employees::ApplyRetroactiveRate(db, kEmployee, kYearStart + 40, 3.40), 4);
    EXPECT_EQ(costs(worked), "3.4|340|850");
    EXPECT_EQ(costs(future), "3.4|340|340");
    EXPECT_EQ(costs(cancelled), "3.4|340|1360");
    EXPECT_EQ(costs(before), "1|100|750");
    // The sign of the total carries over: -2 hours at 3.40 give -680.
    EXPECT_EQ(costs(claimed), "3.4|340|-680");

    // A second rate replaces the first and does not build on it: -2 x 4.50 gives -900.
    employees::ApplyRetroactiveRate(db, kEmployee, kYearStart + 41, 4.50);
    EXPECT_EQ(costs(claimed), "4.5|450|-900");
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE EmployeeID <> ? AND HourlyRate <> '1'", {kEmployee}).toInt(), 0);
}

// A rate applied retroactively gives a record the costs a new record of the
// same rate and total gets (10.02 x 3.75 h: 3758 hundredths on both roads).
TEST_P(RetroactiveRateTest, TheCostsAreThoseANewRecordGets) {
    // Three of these products end on exactly half a hundredth (37.575, 30.875 and 0.525), where
    // two ways of rounding would part; 19.99 x -1.25 adds a negative total.
    const struct {
        double rate;
        double total;
    } cases[] = {{10.02, 3.75}, {12.35, 2.5}, {0.07, 7.5}, {19.99, -1.25}, {33.33, 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const qint32 row = record(kYearStart + 200, c.total);
        employees::ApplyRetroactiveRate(db, kEmployee, kYearStart + 200, c.rate);
        // A new record's costs are computed from floats, while the retroactive road is given the
        // rate as a double, so the two could differ in the last hundredth.
        const attendance::Costs asNew = attendance::ComputeCosts(float(c.rate), float(c.total));
        EXPECT_EQ(costs(row), asNew.hourlyRate + "|" + QString::number(asNew.unitCost) + "|" +
                                  QString::number(asNew.extendedCost));
        onMain("DELETE FROM Attendance WHERE RecordID = ?", {row});
    }
    // A fixed figure besides the comparison: two roads that agreed on the same wrong amount would
    // otherwise pass.
    EXPECT_EQ(attendance::ComputeCosts(10.02f, 3.75f).extendedCost, 3758);
}

// First the three ways of backing out, then one run to the end. Answers are queued before each
// call in the order in which the boxes appear, the question first and the picker after it.
TEST_P(RetroactiveRateTest, TheQuestionAndThePickerDecideWhetherAndFromWhen) {
    // No, a closed box and a cancelled picker change nothing.
    prompter.answerButton(2);
    employees::UpdateHourlyRate(db, change(3.40));
    prompter.answerClose();
    employees::UpdateHourlyRate(db, change(3.40));
    prompter.answerButton(1);
    answerPicker(-1);
    employees::UpdateHourlyRate(db, change(3.40));
    EXPECT_EQ(costs(worked), "1|100|250");
    EXPECT_EQ(glHourlyRateDate, 0);
    EXPECT_EQ(gblnHourlyRateDate, 0);

    ASSERT_GE(prompter.messages.size(), 1u);
    // The first question asked; the same rate is offered in all three refused runs.
    const auto& question = prompter.messages[0];
    EXPECT_EQ(question.title, "New hourly rate specified:");
    EXPECT_TRUE(question.text.contains(" » Previous rate:\t1.00\r\n » New rate:\t\t3.40\r\n"));
    EXPECT_TRUE(question.text.contains("entered so far in fiscal year 2023?"));

    prompter.answerButton(1);
    answerPicker(41);
    employees::UpdateHourlyRate(db, change(4.50));
    // Day 41 was chosen and `worked` lies on day 40, so it keeps its old costs while `claimed`, on
    // day 41, changes.
    EXPECT_EQ(costs(worked), "1|100|250");
    EXPECT_EQ(costs(claimed), "4.5|450|-900");
    EXPECT_EQ(gblnHourlyRateDate, 0);
    // No queued answer is left over, which shows that both the question and the picker really came
    // up.
    EXPECT_TRUE(prompter.allAnswered());
}

TALLYRA_ON_BOTH_ENGINES(RetroactiveRateTest);

} // namespace

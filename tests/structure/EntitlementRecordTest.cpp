// Entitlement amounts shown as hours and minutes, and the row editor's
// recalculation of the hidden numbers.
#include "structure/EntitlementRecord.h"

#include "support/TallyraTest.h"

#include <QLocale>

using namespace entitlements;

namespace {

using EntitlementRecordTest = TallyraTest;

// Twenty minutes are stored as 0.33333 of an hour, and 0.33333 x 60 gives 19.9998, so the way back
// must round to the nearest minute: cutting off would show 19.
TEST_F(EntitlementRecordTest, ConversionAndDisplay) {
    const float stored = DecimalHours(7, 20);
    EXPECT_FLOAT_EQ(stored, 7.33333f);
    const HoursMinutes back = HoursMinutesOf(stored);
    EXPECT_EQ(TwoDigits(back.hours), "07");
    EXPECT_EQ(TwoDigits(back.minutes), "20");
    EXPECT_EQ(DecimalHours(0, 0), 0.0f);

    struct Case {
        float carried, annual;
        int mayCarry;
        bool english;
        std::array<QString, 8> cells;
    };
    // The total is the annual amount plus the signed carry-over: 70 - 3.25 = 66.75, shown as
    // 66:45, and 4 - 10 = -6, shown as -(06:00). The hour and minute cells hold the amount without
    // its sign, which has a cell of its own; zero counts as plus. A flag of 2 reads as NO, like 0.
    const std::vector<Case> cases = {
        {-3.25f, 70, 1, true, {"Vacation", "03", "15", " - ", "70", "00", "66:45", "YES"}},
        {-10, 4, 0, false, {"Vacation", "10", "00", " - ", "04", "00", "-(06:00)", "NON"}},
        {0, 37.5f, 2, true, {"Vacation", "00", "00", " + ", "37", "30", "37:30", "NO"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayCells(" Vacation ", c.carried, c.annual, c.mayCarry, c.english), c.cells) << c.carried;
}

TEST_F(EntitlementRecordTest, RecalculationFollowsTheSignAndEmptyBoxesCountZero) {
    EditorValues boxes{"2", "30", kPlus, "35", "0"};
    Recalculated r = RecalculateEntitlement(boxes);
    EXPECT_FLOAT_EQ(r.carriedOver, 2.5f);
    EXPECT_EQ(r.totalText, "37:30");
    boxes.sign = kMinus;
    r = RecalculateEntitlement(boxes);
    EXPECT_FLOAT_EQ(r.carriedOver, -2.5f);
    EXPECT_FLOAT_EQ(r.total, 32.5f);
    EXPECT_EQ(r.totalText, "32:30");
    // Empty boxes under a minus sign must give a plain 00:00, with no sign or brackets.
    r = RecalculateEntitlement({"", "", kMinus, "", ""});
    EXPECT_EQ(r.carriedOver, 0.0f);
    EXPECT_EQ(r.annual, 0.0f);
    EXPECT_EQ(r.totalText, "00:00");
}

TEST_F(EntitlementRecordTest, HiddenNumbersReadBackExactlyOnAnyLocale) {
    const QLocale before;
    // French writes decimals with a comma, so a number formatted or parsed by the default locale
    // would show up here. The comparison below is exact, not approximate: the text must carry
    // enough digits to give back the same float.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    for (float v : {7.33333f, -2.5f, 0.1f, 1234.56789f})
        EXPECT_EQ(GridNumberValue(GridNumber(v)), v) << GridNumber(v).toStdString();
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // later.
    QLocale::setDefault(before);
    EXPECT_EQ(MayBeCarriedOverFrom("NON"), 0);
    EXPECT_EQ(MayBeCarriedOverFrom("NO"), 0);
    EXPECT_EQ(MayBeCarriedOverFrom("OUI"), 1);
    EXPECT_EQ(MayBeCarriedOverFrom("YES"), 1);
}

} // namespace

// Statutory holidays: the shared arrays, the lines, and additions and
// removals that never leave a day with two live holidays.
#include "CategoryFixture.h"

#include "structure/HolidayStore.h"

#include "core/Environment.h"

using namespace holidays;

namespace {

// Checks how holidays are loaded into the per-day arrays, worded, added and removed. A row is live
// while its CancelledDate is 0, and addRow() lets a test plant live and cancelled rows directly,
// without the checks that AddHolidays makes. The tests then call the store functions and look at
// the arrays or the table. SetUp signs in as ADMIN once the base fixture is ready.
class HolidayStoreTest : public CategoryFixture {
protected:
    // The holidays are the administrator's.
    void SetUp() override {
        CategoryFixture::SetUp();
        if (IsSkipped()) return;
        modCommon::gsUserName = QStringLiteral("ADMIN");
        storeSession();
    }
    qint32 day(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }
    // Takes any day, even one already taken, so tests can build states that AddHolidays refuses. A
    // cancelled value other than 0 makes the row a cancelled one.
    void addRow(qint32 date, const QString& name, qint32 cancelled = 0) {
        db.Execute("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, "
                   "CancelledDate) VALUES (?, ?, 'ADMIN', 1, '', ?)", {date, name, cancelled});
    }
};

TEST_P(HolidayStoreTest, LoadFillsTheSlotsOfALeapYearWithLiveHolidaysOnly) {
    const qint32 first = day(2004, 1, 1), last = day(2004, 12, 31);
    // 2004 is a leap year, so its 366 days use slots 0 to 365.
    ASSERT_EQ(last - first, 365);
    addRow(first, "New Year");
    addRow(last, "Eve");
    addRow(day(2004, 7, 1), "Cancelled", 5);
    addRow(day(2005, 1, 1), "Next year");
    addRow(0, "---", 5);  // the first-use placeholder
    modCommon::DayNumbers dates{};
    modCommon::DayTexts names{};
    // A marker that is neither 0 nor a date used here: afterwards a slot that was cleared can be
    // told from one that was never touched.
    dates.fill(7);
    auto live = LoadHolidays(db, first, last, dates, names);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(dates[0], first);
    EXPECT_EQ(names[0], "New Year");
    EXPECT_EQ(dates[365], last);
    EXPECT_EQ(names[365], "Eve");
    // 1 July is 182 days after 1 January in a leap year (31+29+31+30+31+30). Its holiday is
    // cancelled, so the slot must be cleared to 0 rather than filled.
    EXPECT_EQ(dates[182], 0);
    EXPECT_EQ(dates[366], 7);  // slot 366 is never cleared
}

TEST_P(HolidayStoreTest, LinesAndConfirmationDatesInBothLanguages) {
    EXPECT_EQ(DayLineText(day(2004, 12, 25), true), "Sat 25-Dec-2004");
    EXPECT_EQ(HolidayLineText(day(2004, 12, 25), "Christmas", true), "Sat 25-Dec-2004  (Christmas)");
    EXPECT_EQ(HolidayEntryText({day(2004, 12, 25), "Christmas"}, true), "Christmas  (Sat 25-Dec-2004)");
    // The days are given out of order and come back sorted, without the year.
    EXPECT_EQ(ConfirmationDates({day(2004, 12, 26), day(2004, 12, 24), day(2004, 12, 25)}, true),
              "Fri 24-Dec, Sat 25-Dec, Sun 26-Dec");
    EXPECT_EQ(DayLineText(day(2004, 12, 25), false), "sam. 25-déc.-2004");
}

TEST_P(HolidayStoreTest, AnAdditionIsAllOrNothingAndRefusesATakenDay) {
    const std::vector<qint32> days{day(2004, 12, 26), day(2004, 12, 24), day(2004, 12, 25)};
    // The name is stored without its outer blanks, while the backquote inside it stays as typed.
    ASSERT_EQ(AddHolidays(db, "  Christmas`s  ", days, "ADMIN", 46000), AddResult::Added);
    EXPECT_EQ(count("Holidays WHERE HolidayName = 'Christmas`s' AND EnteredBy = 'ADMIN' AND EnteredDate = 46000"), 3);
    // One of the days added meanwhile from another workstation.
    auto otherWs = dao::DBEngine::CreateWorkspace();
    openMain(otherWs).Execute("INSERT INTO Holidays (HolidayDate, HolidayName, EnteredBy, EnteredDate, CancelledBy, "
                              "CancelledDate) VALUES (?, 'Theirs', 'X', 1, '', 0)", {day(2005, 1, 2)});
    otherWs.Close();
    // 1 January is free and comes first, but 2 January is taken. The whole addition is refused, so
    // the free day must not be left behind as a row.
    EXPECT_EQ(AddHolidays(db, "Mine", {day(2005, 1, 1), day(2005, 1, 2)}, "ADMIN", 46000), AddResult::DayTaken);
    EXPECT_EQ(count("Holidays WHERE HolidayName = 'Mine'"), 0);
}

// Two live rows on one day cannot come from AddHolidays, so they are planted here. Each removal
// cancels a single row, the first live one, and passes over the row cancelled earlier, whose date
// of 3 must survive. After First and then Second are cancelled, no live row is left and the third
// call returns false.
TEST_P(HolidayStoreTest, RemovalCancelsTheFirstLiveRowOfTheDay) {
    const qint32 d = day(2004, 12, 25);
    addRow(d, "Old", 3);
    addRow(d, "First");
    addRow(d, "Second");
    ASSERT_TRUE(RemoveHoliday(db, d, "ADMIN", 46000));
    EXPECT_EQ(value("SELECT CancelledBy FROM Holidays WHERE HolidayName = 'First'").toString(), "ADMIN");
    EXPECT_EQ(value("SELECT CancelledDate FROM Holidays WHERE HolidayName = 'Second'").toInt(), 0);
    EXPECT_EQ(value("SELECT CancelledDate FROM Holidays WHERE HolidayName = 'Old'").toInt(), 3);
    ASSERT_TRUE(RemoveHoliday(db, d, "ADMIN", 46000));
    EXPECT_FALSE(RemoveHoliday(db, d, "ADMIN", 46000));
}

TALLYRA_ON_BOTH_ENGINES(HolidayStoreTest);

} // namespace

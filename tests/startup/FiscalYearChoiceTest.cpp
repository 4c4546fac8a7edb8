// Which fiscal year the start-up opens, and its neighbours.
#include "StartupDatabases.h"

#include "startup/FiscalYearChoice.h"

namespace {

// Checks the choice of a fiscal year against a table of year sets, each with a day to open on.
// Every round empties FiscalYears, inserts its set in the listed order, turns the expected
// positions into record ids and compares them with the choice. A choice that found a year is then
// applied and the global values read back. A last test makes the read itself fail.
struct YearSet {
    const char* name;
    std::vector<std::array<int, 2>> years;  // start, end; inserted in this order
    int today;
    int chosen;    // 1-based position in `years`, 0 = none
    int previous;  // 1-based, 0 = none
    int next;
};

class FiscalYearChoiceTest : public StartupTest {};

TEST_P(FiscalYearChoiceTest, ChoosesOverYearSetsAndTodays) {
    // A neighbour has to adjoin: 199 is followed by 200, but across the gap from 199 to 300
    // neither year counts as the other's previous or next.
    const YearSet cases[] = {
        // Three consecutive years 100-199, 200-299, 300-399.
        {"today at a start", {{100, 199}, {200, 299}, {300, 399}}, 200, 2, 1, 3},
        {"today at an end", {{100, 199}, {200, 299}, {300, 399}}, 299, 2, 1, 3},
        {"first year, no previous", {{100, 199}, {200, 299}}, 150, 1, 0, 2},
        {"in a gap: the next to start", {{100, 199}, {300, 399}}, 250, 2, 0, 0},
        {"before the first year", {{300, 399}, {100, 199}}, 50, 2, 0, 0},
        // Only past years: the one created last, although another ended later.
        {"only past years", {{300, 399}, {100, 199}}, 500, 2, 0, 0},
        {"none at all", {}, 150, 0, 0, 0},
    };
    for (const YearSet& c : cases) {
        SCOPED_TRACE(c.name);
        onMain("DELETE FROM FiscalYears");
        std::vector<int> ids;
        // Only the year starting at 100 gets a closing date, so closed and open years are both
        // applied.
        for (const auto& y : c.years)
            ids.push_back(addYear(QString("Y%1").arg(y[0]), y[0], y[1], y[0] == 100 ? 123 : 0));
        // Position 2 gives ids[1]; 0 stays 0, the id of a year not found.
        auto id = [&](int position) { return position ? ids[position - 1] : 0; };
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = openMain(ws);
        const auto choice = startup::ChooseFiscalYear(db, c.today);
        ws.Close();
        EXPECT_EQ(choice.year.id, id(c.chosen));
        EXPECT_EQ(choice.previous.id, id(c.previous));
        EXPECT_EQ(choice.next.id, id(c.next));
        if (c.chosen) {
            startup::ApplyFiscalYear(choice);
            EXPECT_EQ(modCommon::gsFiscalYear, QString("Y%1").arg(c.years[c.chosen - 1][0]));
            EXPECT_EQ(modCommon::glFiscalYearStartDate, c.years[c.chosen - 1][0]);
            EXPECT_EQ(modCommon::glFiscalYearEndDate, c.years[c.chosen - 1][1]);
            EXPECT_EQ(modCommon::glFiscalYearClosedDate, c.years[c.chosen - 1][0] == 100 ? 123 : 0);
            // Without a next year the name must be emptied: the third set leaves "Y200" behind,
            // and the fourth expects nothing.
            EXPECT_EQ(modCommon::gsNextFiscalYear, c.next ? QString("Y%1").arg(c.years[c.next - 1][0]) : QString());
        }
    }
}

TEST_P(FiscalYearChoiceTest, AFailedReadIsNotADatabaseWithoutYears) {
    onMain("DROP TABLE FiscalYears");
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = openMain(ws);
    EXPECT_THROW(startup::ChooseFiscalYear(db, 150), dao::DaoError);
    ws.Close();
}

TALLYRA_ON_BOTH_ENGINES(FiscalYearChoiceTest);

} // namespace

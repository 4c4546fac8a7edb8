// The report commands, the work-list slots and the button rules.
#include "reports/ReportCommands.h"

#include <gtest/gtest.h>

using namespace reports;

TEST(ReportCommandsTest, SlotsAreAQuarterMoreRoundedHalfToEven) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {10, 12}, {12, 15}};
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(reportSlots(count), expected) << count;
}

TEST(ReportCommandsTest, ButtonRules) {
    ReportGrid sections;
    sections.setHeader({{"Category", 19, CellAlign::LeftCentre}}, 100);
    for (int i = 0; i < 3; ++i)
        sections.addSection({"Org", "", "", "Employee", ""}, 7, true);
    const ReportGrid empty;

    struct Case {
        const char* command;
        const ReportGrid* grid;
        int employees;
        bool hidden, listed;
        ReportButtons expected;
    };
    // Hiding switches off the third flag alone. An empty grid switches off the first three, unless
    // listed is set, which brings back the first two.
    const Case cases[] = {
        {"YTD STATS GLOBAL", &sections, 3, false, false, {true, true, true, true}},
        {"YTD STATS GLOBAL", &sections, 3, true, false, {true, true, false, true}},
        {"YTD STATS GLOBAL", &empty, 0, false, false, {false, false, false, true}},
        {"ABSENTEEISM COST GROUP", &sections, 3, false, false, {true, true, false, true}},
        {"ABSENTEEISM REPORT GLOBAL", &empty, 0, false, false, {false, false, false, true}},
        {"ABSENTEEISM REPORT GLOBAL", &empty, 0, false, true, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.employees) + (c.hidden ? " hidden" : ""));
        const ReportButtons b = reportButtons(c.command, *c.grid, c.employees, c.hidden, c.listed);
        EXPECT_EQ(b.print, c.expected.print);
        EXPECT_EQ(b.exportFile, c.expected.exportFile);
        EXPECT_EQ(b.eMail, c.expected.eMail);
        EXPECT_TRUE(b.quit);
    }
    // Each section takes four rows here: blank, organisation, employee and e-mail. With the header
    // and the closing row that makes 14, so the result is row 10, the organisation row of the last
    // section.
    EXPECT_EQ(lastSectionRow(sections), sections.rowCount() - 4);
}

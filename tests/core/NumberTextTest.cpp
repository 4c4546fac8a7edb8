/*
 * Runs LeadingNumber over a table of texts under three sets of rules and compares the number it
 * reads from the start of each; a text that begins with none gives 0.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

using numbertext::LeadingNumber;

TEST(LeadingNumber, ReadsTheNumberABoxBeginsWithUnderEachRule) {
    const numbertext::LeadingNumberRules whole{};
    const auto decimal = numbertext::kWithDecimalPoint;
    const auto spaces = numbertext::kAfterSpacesOnly;
    // Reading stops at the first character that does not fit: "3.2.1" gives 3.2 with the decimal
    // point and "12.5" gives 12 without. A minus sign does not fit either, so "-3" gives 0.
    const struct {
        const char* text;
        numbertext::LeadingNumberRules rules;
        double expected;
    } cases[] = {
        {"", whole, 0},          {"abc", whole, 0},      {"08", whole, 8},
        {"12ab", whole, 12},     {"12.5", whole, 12},    {" \t 7 ", whole, 7},
        {"-3", whole, 0},        {"12.5", decimal, 12.5}, {".5", decimal, 0.5},
        {"3.2.1", decimal, 3.2}, {".", decimal, 0},      {"\t4.25h", decimal, 4.25},
        {"  45", spaces, 45},    {"\t45", spaces, 0},    {"1.5", spaces, 1},
        {"٣", whole, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text), c.rules), c.expected)
            << c.text << " decimal=" << c.rules.decimalPoint << " spacesOnly=" << c.rules.spacesOnly;
    }
}

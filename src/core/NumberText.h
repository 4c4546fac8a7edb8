#pragma once
// The number a typed box's text begins with, read the same way by every
// window that accepts hours, minutes or a rate as free text.
#include <QString>

namespace numbertext {

struct LeadingNumberRules {
    // One '.' may mark decimals ("12.5" gives 12.5; otherwise 12).
    bool decimalPoint = false;
    // Only plain spaces before the number are skipped; a tab or another
    // blank ends the reading at once (the set-up wizard's boxes).
    bool spacesOnly = false;
};
inline constexpr LeadingNumberRules kWithDecimalPoint{.decimalPoint = true, .spacesOnly = false};
inline constexpr LeadingNumberRules kAfterSpacesOnly{.decimalPoint = false, .spacesOnly = true};

// The number at the start of the text after leading blanks; 0 when the text
// is empty or begins with no digit. Only ASCII digits count.
double LeadingNumber(const QString& text, LeadingNumberRules rules = {});

// The largest whole number of hours a box takes: an hours column is single
// precision, which keeps the minutes of up to this many hours, and every
// sum of them a report makes stays far inside what it can hold.
inline constexpr double kMostHours = 99999;
// The largest hourly rate: its cost in cents for a day of up to 99 hours
// stays inside the 32-bit cost columns.
inline constexpr double kMostHourlyRate = 99999.99;

} // namespace numbertext

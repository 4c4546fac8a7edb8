#pragma once
// The set-up wizard's input rules that need no widget: the number a box
// holds, the first fiscal year's start and end, the readiness rules, and the
// conversion of a standard entitlement to decimal hours.
#include <QString>
#include <array>
#include <optional>

namespace wizardinputs {

// The number a box's text begins with; an empty box, or one that begins
// with no digit, counts 0.
double LeadingNumber(const QString& text);

// The first fiscal year: day 1 of the month to the day before the same day
// a year later, as day numbers. None when the year and month do not make a
// date (a month outside 1..12, or a year not typed with four digits).
struct FiscalYearSpan {
    qint32 start = 0;
    qint32 end = 0;
};
std::optional<FiscalYearSpan> FiscalYearFrom(const QString& yearText, const QString& monthText);

// A day number as "dd-mmm-yyyy" under the system's date setting.
QString FormatDate(qint32 dayNumber);

// The fiscal-year readiness rule. The non-zero form counts a date as set
// when it is not 0, the other when it is above 0.
bool FiscalYearReady(const QString& name, qint32 start, qint32 end, bool nonZeroForm);

// One basic category as the categories step holds it.
struct CategoryInput {
    QString name;
    QString hours;
    QString minutes;
    bool varies = false;
    bool noEntitlement = false;
    bool carryOver = false;

    bool hasTime() const { return LeadingNumber(hours) > 0 || LeadingNumber(minutes) > 0; }
    bool ready() const { return hasTime() || varies || noEntitlement; }
};
bool CategoriesReady(const std::array<CategoryInput, 4>& categories);

// The administrator readiness rule: untrimmed texts, so blanks count.
bool AdministratorReady(const QString& familyName, const QString& firstName, const QString& password);

// Hours plus minutes as decimal hours through the shared time conversion
// (its registers are cleared afterwards); 0 when both are 0, unconverted.
float DecimalHours(double hours, double minutes);

// A minutes box left above 59 is emptied.
bool MinutesOutOfRange(const QString& minutes);

} // namespace wizardinputs

#pragma once
// An entitlement row as the editor shows and edits it: amounts in decimal
// hours shown as whole hours and minutes, the sign of the carried-over
// balance apart, the total (never stored) as text, and the hidden numbers
// of a grid row written so that they read back exactly on any locale.
#include "core/NumberText.h"

#include <QString>
#include <array>

namespace entitlements {

struct HoursMinutes {
    long hours = 0;
    long minutes = 0;
};

// The whole hours and minutes of |value| (ConvertTime's text direction).
HoursMinutes HoursMinutesOf(float value);
// "66:45", "-(06:00)".
QString TimeText(float value);
// h + m / 60 with the fraction rounded to five decimals; 0 for 0 and 0.
float DecimalHours(double hours, double minutes);
// The whole number a box's text begins with; 0 for none.
using numbertext::LeadingNumber;
// At least two digits: 3 gives "03".
QString TwoDigits(long value);

// " + " for a balance owed to the employee (and 0), " - " when owed by him.
QString SignText(float carriedOver);
inline const QString kPlus = QStringLiteral(" + ");
inline const QString kMinus = QStringLiteral(" - ");
QString YesNoText(int mayBeCarriedOver, bool english);
// "N..." (NO, NON) means 0; anything else 1.
int MayBeCarriedOverFrom(const QString& cell);

// The eight visible cells of a row.
std::array<QString, 8> DisplayCells(const QString& categoryName, float carriedOver, float annual,
                                    int mayBeCarriedOver, bool english);

// What the row editor's boxes hold.
struct EditorValues {
    QString carriedHours, carriedMinutes, sign, annualHours, annualMinutes;
};
// The recalculated row: signed balance, annual, total and its text.
struct Recalculated {
    float carriedOver = 0;
    float annual = 0;
    float total = 0;
    QString totalText;
};
Recalculated RecalculateEntitlement(const EditorValues& boxes);

// Hidden grid numbers: text that reads back to the same float anywhere.
QString GridNumber(float value);
float GridNumberValue(const QString& text);

} // namespace entitlements

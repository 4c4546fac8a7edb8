/*
 * Converts between decimal hours, hours with minutes, and text, and builds the editor's cells and
 * totals from these. ConvertTime works on global registers in modCommon, so each conversion clears
 * them, fills its input, copies the result out and clears them again. Skipping a step would let
 * one conversion's values leak into the next.
 */
#include "structure/EntitlementRecord.h"

#include "core/TimeConversion.h"
#include "core/modCommon.h"

#include <QLocale>

using namespace modCommon;

namespace entitlements {

namespace {

void clearRegisters() {
    gsngHours = 0;
    gsngMinutes = 0;
    gsngDecimalHours = 0;
    gsTimeText.clear();
    gblnShowDays = 0;
    giDays = 0;
}

// Runs the text direction on a value; the registers are cleared after.
void convertToText(float value) {
    clearRegisters();
    gsTimeText = GridNumber(value);
    ConvertTime();
}

} // namespace

HoursMinutes HoursMinutesOf(float value) {
    convertToText(value);
    // Copied out first, because clearRegisters sets both registers back to 0.
    HoursMinutes hm{long(gsngHours), long(gsngMinutes)};
    clearRegisters();
    return hm;
}

QString TimeText(float value) {
    convertToText(value);
    const QString text = gsTimeText;
    clearRegisters();
    return text;
}

float DecimalHours(double hours, double minutes) {
    clearRegisters();
    gsngHours = float(hours);
    gsngMinutes = float(minutes);
    // With both at 0 there is nothing to convert, and the cleared register already gives 0.
    if (hours != 0 || minutes != 0) ConvertTime();
    const float value = gsngDecimalHours;
    clearRegisters();
    return value;
}

// Pads single digits only: 7 becomes "07", while 12 and 123 stay as they are.
QString TwoDigits(long value) { return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value); }

QString SignText(float carriedOver) { return carriedOver < 0 ? kMinus : kPlus; }

QString YesNoText(int mayBeCarriedOver, bool english) {
    if (mayBeCarriedOver == 1) return english ? QStringLiteral("YES") : QStringLiteral("OUI");
    return english ? QStringLiteral("NO") : QStringLiteral("NON");
}

// Reverses YesNoText in both languages, since "NO" and "NON" share their first letter. Any other
// text, an empty cell included, counts as yes.
int MayBeCarriedOverFrom(const QString& cell) { return cell.startsWith(QLatin1Char('N')) ? 0 : 1; }

std::array<QString, 8> DisplayCells(const QString& categoryName, float carriedOver, float annual,
                                    int mayBeCarriedOver, bool english) {
    const HoursMinutes carried = HoursMinutesOf(carriedOver);
    const HoursMinutes yearly = HoursMinutesOf(annual);
    return {categoryName.trimmed(),
            TwoDigits(carried.hours),
            TwoDigits(carried.minutes),
            SignText(carriedOver),
            TwoDigits(yearly.hours),
            TwoDigits(yearly.minutes),
            TimeText(carriedOver + annual),
            YesNoText(mayBeCarriedOver, english)};
}

Recalculated RecalculateEntitlement(const EditorValues& boxes) {
    Recalculated r;
    const float magnitude = DecimalHours(LeadingNumber(boxes.carriedHours), LeadingNumber(boxes.carriedMinutes));
    // Any sign other than kPlus counts as minus. With 2:30 carried over as minus and 10:00 annual,
    // carriedOver is -2.5 and total 7.5.
    const bool plus = boxes.sign == kPlus;
    r.carriedOver = plus ? magnitude : -magnitude;
    r.annual = DecimalHours(LeadingNumber(boxes.annualHours), LeadingNumber(boxes.annualMinutes));
    r.total = plus ? r.annual + magnitude : r.annual - magnitude;
    r.totalText = TimeText(r.total);
    return r;
}

// Nine significant digits are enough to give back the same float, and the decimal point does not
// depend on the locale; GridNumberValue reads it by the same C rules.
QString GridNumber(float value) { return QString::number(double(value), 'g', 9); }

float GridNumberValue(const QString& text) { return QLocale::c().toFloat(text); }

} // namespace entitlements

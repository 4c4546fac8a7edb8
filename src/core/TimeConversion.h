#pragma once
// Decimal hours to and from hours and minutes, on the time-conversion
// registers of the shared state. Both gsngHours and gsngMinutes 0 selects
// the direction to text (gsTimeText in, "HH:MM" with its day count and sign
// out); otherwise they are turned into gsngDecimalHours.
namespace modCommon {

// Throws dao::DaoError 6 (overflow) past 32767 whole days.
void ConvertTime();

} // namespace modCommon

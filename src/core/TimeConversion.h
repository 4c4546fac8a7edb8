#pragma once
// Decimal hours to and from hours and minutes, on the time-conversion
// registers of the shared state. Both gsngHours and gsngMinutes 0 selects
// the direction to text (gsTimeText in, "HH:MM" with its day count and sign
// out); otherwise they are turned into gsngDecimalHours.
namespace modCommon {

// Throws dao::DaoError 6 (overflow) for a figure past the range of a
// number, or a day count by a day length below zero. giDays holds at most
// 32767; a longer count stands in the text only.
void ConvertTime();

// ConvertTime to text of gsTimeText = QString::number(value, 'g', digits),
// without writing the figure out and reading it back.
void ConvertFigure(double value, int digits);

} // namespace modCommon

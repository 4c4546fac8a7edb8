#pragma once
// Hours as the attendance dialog shows them ("HH:MM", a negative value in
// "-(" and ")", never days) and back, through the shared time conversion.
#include <QString>

namespace attendance {

QString HoursText(float hours);
// "HH:MM" of a time list (00:00 is held as 0.0000001).
float ListTimeHours(const QString& text);
// Hours and minutes as decimal hours, the fraction rounded to 5 decimals.
float DecimalHours(int hours, int minutes);

} // namespace attendance

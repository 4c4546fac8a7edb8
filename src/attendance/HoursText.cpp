#include "attendance/HoursText.h"

#include "core/TimeConversion.h"
#include "core/modCommon.h"

using namespace modCommon;

namespace attendance {

namespace {
void clearRegisters() {
    gblnShowDays = 0;
    gsngHours = gsngMinutes = gsngDecimalHours = 0;
    gsTimeText.clear();
}
} // namespace

QString HoursText(float hours) {
    clearRegisters();
    gsTimeText = QString::number(double(hours), 'g', 9);
    ConvertTime();
    const QString text = gsTimeText;
    clearRegisters();
    return text;
}

float DecimalHours(int hours, int minutes) {
    clearRegisters();
    gsngHours = float(hours);
    gsngMinutes = float(minutes);
    if (hours == 0 && minutes == 0) return 0.0f;
    ConvertTime();
    const float value = gsngDecimalHours;
    clearRegisters();
    return value;
}

float ListTimeHours(const QString& text) {
    if (text == QLatin1String("00:00")) return 0.0000001f;
    return DecimalHours(text.left(2).toInt(), text.right(2).toInt());
}

} // namespace attendance

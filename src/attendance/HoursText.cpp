/*
 * Converts through shared registers: the input goes into them, ConvertTime runs, and the result is
 * read out before they are cleared. Clearing beforehand as well keeps a leftover value out of the
 * next conversion.
 */
#include "attendance/HoursText.h"

#include "core/TimeConversion.h"
#include "core/modCommon.h"

#include <QHash>

#include <bit>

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
    // Lists show the same few figures again and again, and the conversion
    // costs far more than finding its text again.
    thread_local QHash<quint32, QString> kept;
    clearRegisters();
    // The bit pattern is the key, so the float matches exactly, without rounding.
    const quint32 key = std::bit_cast<quint32>(hours);
    if (const auto found = kept.constFind(key); found != kept.constEnd()) return *found;
    // Nine significant digits are enough to tell any two floats apart.
    gsTimeText = QString::number(double(hours), 'g', 9);
    ConvertTime();
    const QString text = gsTimeText;
    clearRegisters();
    if (kept.size() >= 4096) kept.clear();
    kept.insert(key, text);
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
    // Midnight gets a tiny value of its own, because DecimalHours returns plain 0 for it.
    if (text == QLatin1String("00:00")) return 0.0000001f;
    return DecimalHours(text.left(2).toInt(), text.right(2).toInt());
}

} // namespace attendance

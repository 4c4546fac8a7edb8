#pragma once
// The time span of the records the attendance dialog enters: start and end
// chosen from the lists, a half or the whole scheduled day, or a typed
// duration, times a multiplicator, for every chosen date; and the sign rule
// of the time-bank categories. The dialog's controls only show what this
// holds.
#include <QString>
#include <array>

namespace attendance {

// The 18 multiplicators of the list, in single precision.
const std::array<float, 18>& Multiplicators();
// " x 1.50"
QString MultiplicatorText(int position);
// The 288 list times "00:00" .. "23:55".
const std::array<QString, 288>& ListTimes();

// The employee's schedule of one weekday.
struct DayHalves {
    float firstStart = 0, firstEnd = 0, secondStart = 0, secondEnd = 0;
};

struct TimeSpan {
    float start = 0;        // 0 none; 00:00 held as 0.0000001
    float end = 0;          // +24 when the span ends on the next day
    float breakHours = 0;
    float duration = 0;     // 0: still to be taken from the times
    float total = 0;        // one record: duration x multiplicator
    float grandTotal = 0;   // every date
    float multiplicator = 1.0f;

    void Clear();  // start, end, break and the durations back to 0
    // A list time chosen for the start or the end; the end carries 24 hours
    // exactly when its time of day is earlier than the start.
    void ChooseStart(const QString& listTime);
    void ChooseEnd(const QString& listTime);
    // The list time the end box shows ("" when none).
    QString endListText() const;
    void TakeHalf(const DayHalves& day, bool second);
    // Whole day: from the first enabled half's start to the last enabled
    // half's end, less the break between the halves.
    void TakeWholeDay(const DayHalves& day, bool firstEnabled, bool secondEnabled);
    void TypeDuration(int hours, int minutes);
    // A part of a day given by its hours alone (a schedule of daily totals).
    void TakeHours(float hours);
    // The duration the dialog shows: the typed or taken hours, or else the
    // span of the times.
    float shownDuration() const { return start == 0 && end == 0 && duration != 0 ? duration : shownSpan(); }
    // A stored record's span, as modify mode loads it: the end box then
    // shows the stored end, which a later start is weighed against.
    void LoadStored(float storedStart, float storedEnd, float storedDuration, float storedTotal);

    // Totals for `dates` days, then the sign rule of the category.
    void Recalculate(int dates, const QString& systemName, int timeBankRelated);
    // The span end - start - break shown in the duration boxes.
    float shownSpan() const { return end - start - breakHours; }

private:
    void RelateEndToStart();
    float endTimeOfDay_ = 0;
};

} // namespace attendance

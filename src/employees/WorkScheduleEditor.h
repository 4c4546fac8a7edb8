#pragma once
// The working-schedule tab without widgets: per weekday (0 Sunday .. 6
// Saturday) two halves with a start and an end, and the day's total,
// calculated from the halves or typed. Times live in modCommon's schedule
// arrays as decimal hours (0 = not set, 00:00 held as 0.0000001); the tab
// shows `timeTexts` and `totalTexts` and forwards its events here.
#include <QString>
#include <array>
#include <optional>

namespace employees {

enum class HalfBox { FirstHalfStart, FirstHalfEnd, SecondHalfStart, SecondHalfEnd };

struct ScheduleRefusal {
    QString title;
    QString text;
};

class WorkScheduleEditor {
public:
    // What the boxes show: "HH:MM" or empty; the totals as typed or shown.
    std::array<std::array<QString, 4>, 7> timeTexts{};
    struct Total {
        QString hours, minutes;
    };
    std::array<Total, 7> totalTexts{};
    qint16 mblnScheduleEdited = 0;
    qint16 mblnScheduleMismatchAccepted = 0;

    static float& Time(int day, HalfBox box);
    // "00:00" gives 0.0000001; "HH:MM" hours + minutes / 60 (5 decimals).
    static float TimeFromText(const QString& text);

    // The day's total from its halves; a typed day keeps its total.
    void CalculateWorkingDay(int day);
    // A time picked from a box's list. A refusal leaves the box empty and
    // the day's total boxes empty; nothing is recalculated then. A first-half
    // end later than a second-half start already set is refused like the
    // second-half start earlier than the first-half end.
    std::optional<ScheduleRefusal> ChooseTime(int day, HalfBox box, const QString& text);
    // Text typed into a time box is erased at once.
    void EraseTime(int day, HalfBox box);
    // An empty box entered gets the previous day's time or the day's other
    // end, only when that passes the order checks a choice passes.
    bool ProposeTime(int day, HalfBox box);
    void LeaveTimeBox(int day, HalfBox box);
    // A key typed into a total box.
    void TotalTyped(int day);
    // Leaving a total box; false when its value was above its limit (23
    // hours, 59 minutes): the box is emptied and keeps the focus.
    bool LeaveTotalBox(int day, bool hoursBox);
    // Irregular hours confirmed: every time, total and typed mark emptied.
    void ClearSchedule();
    // Shows a day as it stands in modCommon (a loaded employee): each set
    // time as "HH:MM", a total that is not 0 as its hours and minutes.
    void ShowStoredDay(int day);
    // "HH:MM" of a set time (00:00 for the held midnight).
    static QString TimeText(float time);

private:
    std::optional<ScheduleRefusal> OrderRefusal(int day, HalfBox box, float value, bool equalEnds = false) const;
    void EmptyTotals(int day);
};

} // namespace employees

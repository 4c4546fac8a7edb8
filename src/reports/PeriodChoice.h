#pragma once
// What the period picker asks and answers, without its window: the mode
// taken from the shared state, the twelve month options of the displayed
// fiscal year, the rules that keep the chosen first and last days in order
// (and within 31 days for a schedule), and where OK writes the answer.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace pickers {

enum class PeriodMode { Report, Schedule, WeeklyVariance, HourlyRate, ScheduleChange };

// The mode the shared state sets, by the order in which OK writes.
PeriodMode CurrentPeriodMode();

struct MonthOption {
    qint32 from = 0;
    qint32 to = 0;
    QString caption;
    bool enabled = true;
};

// Option 0 runs from the year's first day to the end of its calendar month,
// options 1..11 are the whole months after it. No option reaches past the
// year's last day: one that would is cut there, and one that would start
// after it is disabled.
std::array<MonthOption, 12> MonthOptions(qint32 yearStart, qint32 yearEnd, bool english);

// A day as the lists show it: "Mon 05-Jan-2004", in the language.
QString PeriodDayText(qint32 day, bool english);

// The window's captions for a mode, in the language.
struct PeriodCaptions {
    QString window, instructions, from, to, wholeYear, cancel;
};
PeriodCaptions PeriodCaptionsFor(PeriodMode mode, bool english);

// Which controls can be used when the window opens.
struct PeriodControls {
    bool wholeYear = true;
    bool months = true;
    bool toList = true;
    bool ok = false;
};
PeriodControls PeriodControlsFor(PeriodMode mode);

// The choice being made: the first and last days, and the texts the two
// lists show. Every rule answers what changed so the window can follow.
class PeriodChoice {
public:
    PeriodChoice(PeriodMode mode, qint32 yearStart, qint32 yearEnd, bool english);

    void ChooseWholeYear();
    void ChooseMonth(int index);
    // A day picked from the From or the To list. Returns the refusal message
    // text when a schedule period would pass 31 days (the choice is then
    // narrowed to one day).
    std::optional<QString> ChooseFrom(qint32 day);
    std::optional<QString> ChooseTo(qint32 day);

    qint32 fromDate() const { return from_; }
    qint32 toDate() const { return to_; }
    // The day each list shows (0: as it was).
    qint32 shownFrom() const { return shownFrom_; }
    qint32 shownTo() const { return shownTo_; }
    bool okEnabled() const { return ok_; }
    const std::array<MonthOption, 12>& months() const { return months_; }

    // Writes the answer where the mode's caller reads it.
    void WriteAnswer() const;
    // What any close other than OK writes: no answer, in every mode.
    static void WriteCancel();

private:
    std::optional<QString> LimitRefusal() const;

    PeriodMode mode_;
    qint32 yearStart_, yearEnd_;
    bool english_;
    std::array<MonthOption, 12> months_;
    qint32 from_ = 0, to_ = 0;
    qint32 shownFrom_ = 0, shownTo_ = 0;
    bool ok_ = false;
};

} // namespace pickers

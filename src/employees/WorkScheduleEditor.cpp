/*
 * Keeps the weekly schedule's times, totals and box texts in step while times are picked, erased
 * or proposed and totals are typed. A picked or proposed time passes OrderRefusal before it is
 * stored; once its half has both ends, CalculateWorkingDay works out the day's total, unless that
 * was typed. mblnScheduleEdited links the events: a proposal or a typed key sets it, and leaving a
 * box acts on it. The numbers sit in modCommon's global arrays and are shared by all editors,
 * while the texts belong to one editor. Conversions use ConvertTime's global registers, emptied
 * before and after.
 */
#include "employees/WorkScheduleEditor.h"

#include "employees/EmployeeRecord.h"

#include "core/NumberText.h"
#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace employees {
namespace {

void clearRegisters() {
    giDays = 0;
    gsngHours = 0;
    gsngMinutes = 0;
    gsTimeText.clear();
}

// ConvertTime takes the hours and minutes from the registers and leaves its answer in
// gsngDecimalHours: 8 and 30 give 8.5. Zero hours and zero minutes skip the conversion and give a
// plain 0, which the schedule reads as not set.
float decimalHours(int hours, int minutes) {
    if (hours == 0 && minutes == 0) return 0;
    clearRegisters();
    gsngHours = float(hours);
    gsngMinutes = float(minutes);
    ConvertTime();
    const float value = gsngDecimalHours;
    clearRegisters();
    return value;
}

bool isSet(float time) { return time > 0; }

// Decimal hours as whole hours and minutes, through the time conversion.
WorkScheduleEditor::Total splitHours(float value) {
    clearRegisters();
    // Seven decimals are needed for the held midnight: 0.0000001 keeps its last digit, while six
    // decimals would write it as zero.
    gsTimeText = QString::number(double(value), 'f', 7);
    ConvertTime();
    WorkScheduleEditor::Total t{QString::number(int(gsngHours)), QString::number(int(gsngMinutes))};
    clearRegisters();
    return t;
}

ScheduleRefusal endBeforeStart() {
    return {Tr("ERROR:", "ERREUR:"), Tr("The end time cannot be prior or equal to the start time!",
                                        "L'heure de fin ne peut pas être antérieure ou la même que l'heure de début!")};
}

ScheduleRefusal halvesOverlap() {
    return {Tr("ERROR:", "ERREUR:"),
            Tr("The START TIME of the second half of the working day cannot be earlier than the END TIME of the first "
               "half of the working day!",
               "L'HEURE DE DÉBUT de la seconde moitié de la journée ne peut pas être antérieure à l'HEURE DE FIN de la "
               "première moitié de la journée!")};
}

} // namespace

// Returns a reference into modCommon's arrays, so assigning to the result stores the time. The day
// is not checked and must be 0 to 6.
float& WorkScheduleEditor::Time(int day, HalfBox box) {
    const size_t d = size_t(day);
    switch (box) {
    case HalfBox::FirstHalfStart: return gsngFirstHalfStart[d];
    case HalfBox::FirstHalfEnd: return gsngFirstHalfEnd[d];
    case HalfBox::SecondHalfStart: return gsngSecondHalfStart[d];
    case HalfBox::SecondHalfEnd: break;
    }
    return gsngSecondHalfEnd[d];
}

float WorkScheduleEditor::TimeFromText(const QString& text) {
    // Midnight needs a value of its own because 0 means not set. Other texts are cut by position:
    // "08:15" gives 8 and 15, so 8.25. Parts that are not numbers count as 0.
    if (text == QLatin1String("00:00")) return kMidnight;
    return decimalHours(text.left(2).toInt(), text.right(2).toInt());
}

// Needs at least one half with both ends set, which ChooseTime and LeaveTimeBox make sure of,
// because the last branch subtracts without a test. Halves of 8 to 12 and 13 to 17 give (12 - 8) +
// (17 - 13) = 8.
void WorkScheduleEditor::CalculateWorkingDay(int day) {
    const float fs = Time(day, HalfBox::FirstHalfStart), fe = Time(day, HalfBox::FirstHalfEnd);
    const float ss = Time(day, HalfBox::SecondHalfStart), se = Time(day, HalfBox::SecondHalfEnd);
    const bool firstComplete = fs != 0 && fe != 0, secondComplete = ss != 0 && se != 0;
    float total = 0;
    if (firstComplete && secondComplete) total = (fe - fs) + (se - ss);
    else if (secondComplete) total = se - ss;
    else total = fe - fs;
    const size_t d = size_t(day);
    // A typed total is left alone, but the edit mark below is cleared either way.
    if (gblnHoursTyped[d] == 0) {
        gsngHoursWorked[d] = total;
        clearRegisters();
        totalTexts[d] = splitHours(total);
    }
    clearRegisters();
    mblnScheduleEdited = 0;
}

// Compares the value with the day's other times, not with what the box itself holds, and changes
// nothing. Times not yet set are skipped. The halves may touch: a first half ending at 12 and a
// second one starting at 12 pass.
std::optional<ScheduleRefusal> WorkScheduleEditor::OrderRefusal(int day, HalfBox box, float value,
                                                               bool equalEnds) const {
    // An end equal to its start is refused for a pick; a proposal from the
    // same day may put the list on the start's entry (a half of 0 hours,
    // which validation refuses if it is saved so).
    auto notAfter = [equalEnds](float end, float start) { return equalEnds ? end < start : end <= start; };
    const float fs = Time(day, HalfBox::FirstHalfStart), fe = Time(day, HalfBox::FirstHalfEnd);
    const float ss = Time(day, HalfBox::SecondHalfStart), se = Time(day, HalfBox::SecondHalfEnd);
    switch (box) {
    case HalfBox::FirstHalfStart:
        if (isSet(fe) && notAfter(fe, value)) return endBeforeStart();
        break;
    case HalfBox::FirstHalfEnd:
        if (isSet(fs) && notAfter(value, fs)) return endBeforeStart();
        // Overlapping halves would count twice.
        if (isSet(ss) && value > ss) return halvesOverlap();
        break;
    case HalfBox::SecondHalfStart:
        if (isSet(fe) && fe > value) return halvesOverlap();
        if (isSet(se) && notAfter(se, value)) return endBeforeStart();
        break;
    case HalfBox::SecondHalfEnd:
        if (isSet(ss) && notAfter(value, ss)) return endBeforeStart();
        break;
    }
    return std::nullopt;
}

// The accepted mismatch is withdrawn as well, since it was given for totals that are no longer
// shown.
void WorkScheduleEditor::EmptyTotals(int day) {
    totalTexts[size_t(day)] = {};
    mblnScheduleMismatchAccepted = 0;
}

std::optional<ScheduleRefusal> WorkScheduleEditor::ChooseTime(int day, HalfBox box, const QString& text) {
    if (text.isEmpty()) {
        EmptyTotals(day);
        return std::nullopt;
    }
    const float value = TimeFromText(text);
    mblnScheduleMismatchAccepted = 0;
    // A refused pick also costs the box the time it held before; the old time is not brought back.
    if (auto refusal = OrderRefusal(day, box, value)) {
        EraseTime(day, box);
        return refusal;
    }
    Time(day, box) = value;
    timeTexts[size_t(day)][size_t(box)] = text;
    const bool first = box == HalfBox::FirstHalfStart || box == HalfBox::FirstHalfEnd;
    const HalfBox other = first ? (box == HalfBox::FirstHalfStart ? HalfBox::FirstHalfEnd : HalfBox::FirstHalfStart)
                                : (box == HalfBox::SecondHalfStart ? HalfBox::SecondHalfEnd : HalfBox::SecondHalfStart);
    // Without the half's other end there is no duration to add yet, so the total waits for the
    // second pick.
    if (Time(day, other) == 0) return std::nullopt;
    CalculateWorkingDay(day);
    return std::nullopt;
}

void WorkScheduleEditor::EraseTime(int day, HalfBox box) {
    Time(day, box) = 0;
    timeTexts[size_t(day)][size_t(box)].clear();
    EmptyTotals(day);
}

// The previous day's same box is tried first, then the day's preceding time; Sunday has no
// previous day and a first-half start has no preceding time. If Monday's second half starts at
// 13:00 but Tuesday's first half ends at 14:00, 13:00 fails the order check and Tuesday gets
// 14:00.
bool WorkScheduleEditor::ProposeTime(int day, HalfBox box) {
    if (Time(day, box) != 0) return false;
    struct Source {
        int day;
        HalfBox box;
    };
    std::optional<Source> previous;
    if (day > 0) previous = Source{day - 1, box};
    std::optional<Source> sameDay;
    if (box == HalfBox::FirstHalfEnd) sameDay = Source{day, HalfBox::FirstHalfStart};
    if (box == HalfBox::SecondHalfStart) sameDay = Source{day, HalfBox::FirstHalfEnd};
    if (box == HalfBox::SecondHalfEnd) sameDay = Source{day, HalfBox::SecondHalfStart};

    auto take = [&](const Source& s, bool sameDayCopy) {
        const float value = Time(s.day, s.box);
        // A proposal passes the order checks a pick passes.
        if (!isSet(value) || OrderRefusal(day, box, value, sameDayCopy)) return false;
        Time(day, box) = value;
        timeTexts[size_t(day)][size_t(box)] = timeTexts[size_t(s.day)][size_t(s.box)];
        // A proposal calculates nothing itself; this mark makes LeaveTimeBox do it.
        mblnScheduleEdited = -1;
        return true;
    };
    if (previous && take(*previous, false)) return true;
    return sameDay && take(*sameDay, true);
}

// While the half lacks an end the mark stays set, so a later leave can still calculate.
void WorkScheduleEditor::LeaveTimeBox(int day, HalfBox box) {
    if (mblnScheduleEdited == 0) return;
    const bool first = box == HalfBox::FirstHalfStart || box == HalfBox::FirstHalfEnd;
    const HalfBox start = first ? HalfBox::FirstHalfStart : HalfBox::SecondHalfStart;
    const HalfBox end = first ? HalfBox::FirstHalfEnd : HalfBox::SecondHalfEnd;
    if (Time(day, start) > 0 && Time(day, end) > 0) CalculateWorkingDay(day);
}

// The typed mark is lifted during typing and set again by LeaveTotalBox once the value has been
// read.
void WorkScheduleEditor::TotalTyped(int day) {
    mblnScheduleEdited = -1;
    gblnHoursTyped[size_t(day)] = 0;
    mblnScheduleMismatchAccepted = 0;
}

bool WorkScheduleEditor::LeaveTotalBox(int day, bool hoursBox) {
    Total& t = totalTexts[size_t(day)];
    QString& text = hoursBox ? t.hours : t.minutes;
    // Read without a limit of its own: digits past a whole number's range
    // are more than a day, not 0.
    if (!text.isEmpty() && numbertext::LeadingNumber(text) > (hoursBox ? 23 : 59)) {
        text.clear();
        mblnScheduleEdited = 0;
        gblnHoursTyped[size_t(day)] = 0;
        return false;
    }
    // Both boxes are read together, whichever one is left: 7 and 45 give 7.75, and an empty box
    // counts as 0.
    if (mblnScheduleEdited == -1) {
        gsngHoursWorked[size_t(day)] = decimalHours(t.hours.toInt(), t.minutes.toInt());
        gblnHoursTyped[size_t(day)] = -1;
        mblnScheduleEdited = 0;
    }
    // Has to follow the block above, which has just marked the day as typed. With both boxes empty
    // the mark is taken back, and the halves determine the total again.
    if (t.hours.isEmpty() && t.minutes.isEmpty()) gblnHoursTyped[size_t(day)] = 0;
    return true;
}

void WorkScheduleEditor::ClearSchedule() {
    for (int day = 0; day < 7; ++day) {
        for (HalfBox box : {HalfBox::FirstHalfStart, HalfBox::FirstHalfEnd, HalfBox::SecondHalfStart,
                            HalfBox::SecondHalfEnd})
            Time(day, box) = 0;
        timeTexts[size_t(day)] = {};
        totalTexts[size_t(day)] = {};
        gsngHoursWorked[size_t(day)] = 0;
        gblnHoursTyped[size_t(day)] = 0;
    }
}

// 8.25 splits into 8 and 15 and is padded to "08:15", the two-digit form TimeFromText cuts apart.
QString WorkScheduleEditor::TimeText(float time) {
    const Total t = splitHours(time);
    return QStringLiteral("%1:%2").arg(t.hours.toInt(), 2, 10, QLatin1Char('0')).arg(t.minutes.toInt(), 2, 10, QLatin1Char('0'));
}

void WorkScheduleEditor::ShowStoredDay(int day) {
    const size_t d = size_t(day);
    for (HalfBox box : {HalfBox::FirstHalfStart, HalfBox::FirstHalfEnd, HalfBox::SecondHalfStart,
                        HalfBox::SecondHalfEnd}) {
        // The held midnight is greater than 0 and so shows as a time, while a plain 0 leaves the
        // box empty.
        const float time = Time(day, box);
        timeTexts[d][size_t(box)] = time > 0 ? TimeText(time) : QString();
    }
    totalTexts[d] = gsngHoursWorked[d] != 0 ? splitHours(gsngHoursWorked[d]) : Total{};
}

} // namespace employees

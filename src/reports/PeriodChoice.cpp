/*
 * Works out a period from the user's picks, with days held as whole day numbers so that lengths
 * are plain subtractions. CurrentPeriodMode reads the shared flags, and the mode then decides the
 * captions, the usable controls and the rules. PeriodChoice keeps the chosen days beside the days
 * the two lists show, and its Choose methods change both together. WriteAnswer finally stores the
 * result in the registered caller's members or in a global date, depending on the mode.
 */
#include "reports/PeriodChoice.h"

#include "core/Environment.h"
#include "core/modCommon.h"
#include "reports/PickerCallers.h"

#include <QLocale>

using namespace modCommon;

namespace pickers {

namespace {

// Both month tables are indexed by the calendar month less one, whatever month the fiscal year
// starts in.
const char* const kEnglishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
const char* const kFrenchMonths[12] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                       "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};

QString periodPick(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}

} // namespace

// The first test that holds wins, so the order matters: with both the variance flag and a schedule
// type set, the answer is WeeklyVariance. The flags count as set at -1, not at 1.
PeriodMode CurrentPeriodMode() {
    if (gblnWeeklyVariance == -1) return PeriodMode::WeeklyVariance;
    if (gblnScheduleChangeDate == -1) return PeriodMode::ScheduleChange;
    if (gblnHourlyRateDate == -1) return PeriodMode::HourlyRate;
    if (!gsScheduleType.isEmpty() || gblnScheduleCategories == -1) return PeriodMode::Schedule;
    return PeriodMode::Report;
}

std::array<MonthOption, 12> MonthOptions(qint32 yearStart, qint32 yearEnd, bool english) {
    std::array<MonthOption, 12> options;
    QDate d = dateFromDayNumber(yearStart);
    for (int i = 0; i < 12; ++i) {
        // Going back to day 1 before adding a month makes every later option start on a first. A
        // year starting on 15 January gives 15 to 31 January, then 1 February to the end of
        // February.
        const QDate next = QDate(d.year(), d.month(), 1).addMonths(1);
        MonthOption& o = options[size_t(i)];
        o.from = dayNumber(d);
        o.to = dayNumber(next) - 1;
        o.caption = periodPick(english, kEnglishMonths[d.month() - 1], kFrenchMonths[d.month() - 1]);
        // A year shorter than twelve months: its options stop at its end.
        if (o.to > yearEnd) o.to = yearEnd;
        // An option starting after the year's end has had its last day cut to before its first;
        // ChooseMonth ignores it because it is disabled here.
        o.enabled = o.from <= yearEnd;
        d = next;
    }
    return options;
}

// The day is padded to two digits, so the 5th reads "05".
QString PeriodDayText(qint32 day, bool english) {
    const QLocale locale(english ? QLocale::English : QLocale::French, QLocale::Canada);
    const QDate date = dateFromDayNumber(day);
    // Abbreviations without the French abbreviation point, so every text
    // keeps the one shape "ddd dd-mmm-yyyy".
    auto bare = [](QString s) { return s.remove(QLatin1Char('.')); };
    return bare(locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) + QLatin1Char('-') +
           bare(locale.monthName(date.month(), QLocale::ShortFormat)) + QLatin1Char('-') +
           QString::number(date.year());
}

PeriodCaptions PeriodCaptionsFor(PeriodMode mode, bool english) {
    PeriodCaptions c;
    switch (mode) {
    case PeriodMode::ScheduleChange:
        c.window = periodPick(english, "Updating attendance records according to new schedule",
                        "Mise à jour des absences en fonction du nouvel horaire");
        c.instructions = periodPick(english, "Specify as of when the new work schedule became or will become effective.",
                              "Spécifiez à compter de quelle date le nouvel horaire de travail est entré ou "
                              "entrera en vigueur.");
        break;
    case PeriodMode::HourlyRate:
        c.window = periodPick(english, "Applying new hourly rate to attendance records",
                        "Mise à jour du tarif horaire associé aux absences");
        c.instructions = periodPick(english,
                              "Specify how far back you want to apply the new hourly rate to existing attendance "
                              "records.",
                              "Spécifiez à compter de quelle date le nouveau taux horaire de l'employé(e) entre en "
                              "vigueur.");
        break;
    // Report, Schedule and WeeklyVariance share these texts.
    default:
        c.window = periodPick(english, "Specifying a period for the report", "Période du rapport");
        c.instructions = periodPick(english, "Specify the period covered by the report",
                              "Spécifiez la période couverte par le rapport");
        break;
    }
    c.from = periodPick(english, "Start date", "Date de début:");
    c.to = periodPick(english, "End date", "Date de fin:");
    c.wholeYear = periodPick(english, "ENTIRE FISCAL YEAR", "Du début à la fin de l'année fiscale");
    c.cancel = periodPick(english, "Cancel", "Annuler");
    return c;
}

// Starts from the defaults, where all but OK can be used, and switches off what the mode has no
// use for. ScheduleChange opens with OK enabled because the constructor has already chosen a first
// day; HourlyRate has that day too, but waits for a pick.
PeriodControls PeriodControlsFor(PeriodMode mode) {
    PeriodControls c;
    switch (mode) {
    case PeriodMode::Report: break;
    case PeriodMode::Schedule: c.wholeYear = false; break;
    case PeriodMode::WeeklyVariance:
    case PeriodMode::HourlyRate: c.wholeYear = c.months = c.toList = false; break;
    case PeriodMode::ScheduleChange:
        c.wholeYear = c.months = c.toList = false;
        c.ok = true;
        break;
    }
    return c;
}

PeriodChoice::PeriodChoice(PeriodMode mode, qint32 yearStart, qint32 yearEnd, bool english)
    : mode_(mode), yearStart_(yearStart), yearEnd_(yearEnd), english_(english),
      months_(MonthOptions(yearStart, yearEnd, english)) {
    ok_ = PeriodControlsFor(mode).ok;
    // to_ stays 0 in these two modes, which does no harm to the answer: WriteAnswer reads only
    // from_ for them.
    if (mode == PeriodMode::HourlyRate || mode == PeriodMode::ScheduleChange) {
        // The year's first day stands chosen; the To list only shows the end.
        from_ = yearStart;
        shownFrom_ = yearStart;
        shownTo_ = yearEnd;
    }
}

void PeriodChoice::ChooseWholeYear() {
    from_ = shownFrom_ = yearStart_;
    to_ = shownTo_ = yearEnd_;
    ok_ = true;
}

void PeriodChoice::ChooseMonth(int index) {
    // An index outside 0 to 11, negative ones included, makes at() throw. No 31-day check is
    // needed below, since an option never exceeds one calendar month.
    const MonthOption& o = months_.at(size_t(index));
    if (!o.enabled) return;
    from_ = shownFrom_ = o.from;
    to_ = shownTo_ = o.to;
    ok_ = true;
}

std::optional<QString> PeriodChoice::LimitRefusal() const {
    // Both end days count, so a difference of 30 is 31 days: the 1st to the 31st passes, while 1
    // March to 1 April differs by 31 and is refused.
    if (mode_ != PeriodMode::Schedule || to_ - from_ <= 30) return std::nullopt;
    return periodPick(english_, "The period covered by a schedule cannot exceed 31 days!",
                "La période spécifiée pour la préparation d'un horaire ne peut excéder 31 jours!");
}

// The order of the steps matters: the last day is first pulled up to the new first day, and only
// then is the length tested. On the first pick to_ is 0, so the period becomes that single day.
std::optional<QString> PeriodChoice::ChooseFrom(qint32 day) {
    from_ = shownFrom_ = day;
    if (to_ < from_) to_ = shownTo_ = from_;
    std::optional<QString> refusal = LimitRefusal();
    // A refusal keeps the other end: with to_ at 140, picking 100 gives a difference of 40, and
    // both days become 140.
    if (refusal) from_ = shownFrom_ = to_;
    // A variance period is seven days, first and last included: 100 gives 100 to 106. This
    // replaces whatever last day was set above.
    if (mode_ == PeriodMode::WeeklyVariance) to_ = shownTo_ = from_ + 6;
    ok_ = true;
    return refusal;
}

std::optional<QString> PeriodChoice::ChooseTo(qint32 day) {
    to_ = shownTo_ = day;
    // A last day picked first is also the first day, as a first day picked
    // alone is also the last.
    if (from_ == 0 || to_ < from_) from_ = shownFrom_ = to_;
    std::optional<QString> refusal = LimitRefusal();
    // Here the first day is the end kept: from 100, picking 140 is refused and leaves 100 to 100.
    if (refusal) to_ = shownTo_ = from_;
    ok_ = true;
    return refusal;
}

void PeriodChoice::WriteAnswer() const {
    Callers& c = callers();
    switch (mode_) {
    case PeriodMode::WeeklyVariance:
        // The braces fill the members in their declared order, first day then last. As in the
        // other window modes, nothing is written when no window is registered.
        if (c.variance.members) *c.variance.members = {from_, to_};
        break;
    case PeriodMode::ScheduleChange: glEffectiveDate = from_; break;
    case PeriodMode::HourlyRate: glHourlyRateDate = from_; break;
    case PeriodMode::Schedule:
        if (c.schedules.members) {
            c.schedules.members->mlStartDate = from_;
            c.schedules.members->mlEndDate = to_;
        }
        break;
    case PeriodMode::Report:
        if (c.reports.members) {
            c.reports.members->mlStartDate = from_;
            c.reports.members->mlEndDate = to_;
        }
        break;
    }
}

// Only the two global dates are cleared; the members of a registered window keep what they held.
void PeriodChoice::WriteCancel() {
    glHourlyRateDate = 0;
    glEffectiveDate = 0;
}

} // namespace pickers

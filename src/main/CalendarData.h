#pragma once
// What the year calendar reads: the selection's records, coloured by
// category, the year total, the time-bank balance, the holidays, the
// categories of the filter and the legend, and the records of one day.
// Plain functions on an open database; a failed read throws dao::DaoError
// (never passes for "no records").
#include "db/Dao.h"
#include "main/CalendarLayout.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace calendar {

// Which records the calendar shows.
struct Selection {
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    qint32 employee = 0;
    qint32 category = 0;          // 0: every category
    bool hiddenAllowed = false;   // the user may see hidden categories
    bool showApproved = true;     // records (true) or pending requests
    // The calendar selection, filter, right and mode of the shared state.
    static Selection FromState();
    bool operator==(const Selection&) const = default;
};

// The one colour of a category, for the calendar and the legend alike: the
// number its colour code holds (decimal, or &H hexadecimal), or yellow when
// the code is empty, not a number, 0, negative or beyond 24 bits.
quint32 CategoryColour(const QVariant& code);

// One row of the day query: a day and a category of it with its colour code.
struct DayCategory {
    qint32 date;
    qint32 category;
    QVariant colourCode;
};

// The colour of one day from its rows, in query order: the first row with
// a colour code gives the day its colour, unless the next row is of the same
// day (several categories); rows without a code give yellow and the scan
// goes on. 0 when there is no row.
quint32 DayColour(const std::vector<DayCategory>& rowsOfTheDay);

// The distinct (day, category) rows of the selection between two days.
std::vector<DayCategory> ReadDayCategories(dao::Database db, qint32 first, qint32 last, const Selection& s);
// Every day's colour between two days, from one read of the rows.
std::map<qint32, quint32> ReadDayColours(dao::Database db, qint32 first, qint32 last, const Selection& s);
// The sum of TotalDuration of the selection in a fiscal year (0 for none).
double ReadYearTotal(dao::Database db, qint16 fiscalYear, const Selection& s);
// The time-bank balance of the selection: every live record of the four
// time-bank categories, pending requests included, any fiscal year, hidden
// ones too: the figure a claim is checked against.
double ReadTimeBankBalance(dao::Database db, const Selection& s);

// What one build of the calendar shows, from one read of the selection's
// records joined to their categories (grouped by day and category for a
// unit, one row per record for an employee): every day's colour between
// two days, the year total and the time-bank balance, as ReadDayColours,
// ReadYearTotal and ReadTimeBankBalance give them.
struct YearReading {
    std::map<qint32, quint32> colours;
    double yearTotal = 0;
    double timeBank = 0;
};
YearReading ReadCalendarYear(dao::Database db, qint16 fiscalYear, qint32 first, qint32 last, const Selection& s);

// The day length of an employee (0 for none or a unit).
float ReadDailyHours(dao::Database db, qint32 employee);

// Hours as the calendar writes them: "HH:MM", "-(HH:MM)", with whole days
// of `dailyHours` first when showDays is set ("2 days 03:30"); "00:00" for 0.
QString HoursText(double hours, float dailyHours, bool showDays);

struct Holiday {
    qint32 date;
    QString name;
};
// The live holidays between two days, in date order.
std::vector<Holiday> ReadHolidays(dao::Database db, qint32 first, qint32 last);

// What one build of the calendar reads, as ReadHolidays, ReadDailyHours
// (the selection's employee) and ReadCalendarYear give it, the year left
// out when `withYear` is false (a balance just read it); on the server in
// one trip.
struct BuildReading {
    std::vector<Holiday> holidays;
    float dailyHours = 0;
    std::optional<YearReading> year;
};
BuildReading ReadCalendarBuild(dao::Database db, qint16 fiscalYear, qint32 first, qint32 last, const Selection& s,
                               bool withYear = true);

struct CategoryEntry {
    qint32 id = 0;
    QString name;      // in the current language, trimmed
    QString caption;   // the legend's caption: the code, else the name
    quint32 colour = 0;
    bool timeBank = false;
};
// The categories the selection may use: those of its department, or the
// public ones without a department; hidden ones only with the right.
std::vector<CategoryEntry> ReadFilterCategories(dao::Database db, qint16 fiscalYear, qint32 department,
                                                bool hiddenAllowed, bool english);
// The legend: active categories other than time-bank ones, system ones
// first, at most 50.
std::vector<CategoryEntry> ReadLegendCategories(dao::Database db, qint16 fiscalYear, bool hiddenAllowed, bool english);
// Whether a category is one of the time-bank categories.
bool IsTimeBankCategory(dao::Database db, qint32 category);

// The day panel's list: one entry per record of the day.
QString DayRecordsText(dao::Database db, qint32 date, const Selection& s, bool english);

}  // namespace calendar

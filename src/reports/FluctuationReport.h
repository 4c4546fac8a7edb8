#pragma once
// The weekly variance report without its window: the weeks it compares,
// the chosen categories and their column labels, the heading texts and
// column widths of its two grids, the rows that fill them and its texts.
// Every value reaches SQL as a bound parameter.
#include "db/Dao.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace fluctuation {

// The chosen week and the ends of the three weeks before it; an end of 0
// means that week does not lie wholly in the fiscal year.
struct Weeks {
    qint32 mlStartDate = 0;
    qint32 mlEndDate = 0;
    std::array<qint32, 3> previousEnds{};  // mlPreviousWeek1End .. 3End
};
Weeks WeeksFrom(qint32 startDate, qint32 fiscalYearStart);

// Slots 0 to 5 in the name order of the language; a 0 id ends the chosen
// ones, slot 5 always stays free.
struct Categories {
    std::array<qint32, 6> miCategoryIDs{};
    std::array<QString, 6> msCategoryLabels;
    QStringList withoutCode;  // names of the chosen categories without a code, in slot order
};
// Reads the chosen categories; at most five are kept. Throws on a failed read.
Categories ReadCategories(dao::Database db, const std::vector<qint32>& chosen, bool english);

// Whether the logged-in user is the administrator by identity: his own row
// of fiscal year 0. Throws on a failed read.
bool IsAdministratorRow(dao::Database db, qint32 userId);

// "dd-mmm", "YYYY-MM-DD", "ddd dd-mmm-yyyy" and "ddd- dd-mmm-yyyy" with the
// system's names.
QString DayMonthText(qint32 day);
QString IsoDateText(qint32 day);
QString LongDateText(qint32 day);
QString PrintedDateText(qint32 day);

// Heading rows of the two grids, eleven cells each.
QStringList SummaryHeadings(const Categories& categories, const Weeks& weeks, bool english);
QStringList DetailHeadings(qint32 startDate, bool english);
// Column widths in twips for an "X" of `xWidthTwips`.
std::vector<int> SummaryWidths(double xWidthTwips);
std::vector<int> DetailWidths(double xWidthTwips);

// The employee list size the preparation takes: the year's rows of the
// list times 1.25, a half to even. Throws on a failed read.
qint32 ListSize(dao::Database db, qint16 fiscalYear);

struct Rows {
    std::vector<QStringList> summary;  // eleven cells per row
    std::vector<QStringList> details;
};
// The rows of both grids, from one read of the employees, one grouped read
// of the chosen week, one per previous week and one read of the week's
// effective records of the chosen categories. A failed read throws: it is
// never shown as a week without absence.
Rows ComputeRows(dao::Database db, qint16 fiscalYear, const Weeks& weeks, const Categories& categories, bool english);

// Decimal hours as "HH:MM" through the time conversion.
QString HoursText(double hours);

// The texts of the window, its messages and its outputs.
QString WindowCaption(bool english);
QString SummaryCaption(bool english);
QString DetailsCaption(const Weeks& weeks, bool english);
QString CodeNotice(const QStringList& withoutCode, bool english);
struct MessageTexts {
    QString title, text;
};
MessageTexts UnableToProceed(long number, const QString& description, const QString& support, bool english);
MessageTexts AdministratorOnly(const QString& administratorName, bool english);
QString PeriodLine(const Weeks& weeks, bool english);
QString DefaultFileName(const Weeks& weeks, bool english);
MessageTexts ReplaceQuestion(const QString& path, bool english);
MessageTexts ExportFailure(long number, const QString& description, bool english);
QString WeekEndingLine(qint32 endDate, bool english);
QString ReportDateLine(qint32 today, bool english);

}  // namespace fluctuation

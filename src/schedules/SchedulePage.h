#pragma once
// The schedule as a web page: the head, the title row, one block per run of
// heading rows with its day headings, the employee rows and the legend,
// CR LF line ends, in the Windows-1252 code page with no character set
// declared. Read from the window's texts and grid only.
#include <QByteArray>
#include <QDate>
#include <QString>

namespace ui {
class GridWidget;
}

namespace schedules {

struct SchedulePageTexts {
    QString titleLabel, title;
    QString scopeLabel, scope;
    QString subtitleLabel, subtitle;
};

// "&", then "<" and ">" as their references.
QString EscapeForPage(const QString& text);

QByteArray SchedulePage(const ui::GridWidget& grid, const SchedulePageTexts& texts, bool english, const QDate& today);

// Windows-1252; a character the code page cannot hold becomes its numeric
// character reference.
QByteArray ToWindows1252(const QString& text);

// The page's file name from the name the save dialog gave: lower case, a
// final ".html" (any case) taken off, blanks, "/", "\" and "." turned into
// "_", ".html" appended; empty when no name is left.
QString CleanPageName(const QString& chosenFileName);

// The name the save dialog proposes, one the user can keep: the schedule's
// title (its scope when it has none) and its period, as a clean page name
// ("sales_2027-03-01_2027-03-05.html").
QString ProposedPageName(const QString& title, const QString& scope, qint32 startDay, qint32 endDay);

} // namespace schedules

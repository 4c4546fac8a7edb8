/*
 * Computes the rows of the weekly variance report and words its headings, captions and messages.
 * WeeksFrom and ReadCategories prepare the weeks and category slots; ComputeRows reads employees
 * and hours in one transaction and joins them in memory. Rows, headings and widths are all eleven
 * columns in the same order, so a change to one must be made in the others. Days are carried as
 * day numbers and become dates only in the text functions. A category id of 0 marks a free slot,
 * and a previous week's end below 1 marks a week left out.
 */
#include "reports/FluctuationReport.h"
#include "db/BoundList.h"

#include "core/Environment.h"
#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include <QDate>
#include <QLocale>
#include <map>
#include <tuple>

namespace fluctuation {

namespace {

const QString kVarianceCrLf = QStringLiteral("\r\n");

QString Pick(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}


// Drops the dots some languages put in short names, so "janv." becomes "janv" and reads well
// between dashes.
QString BareName(QString name) { return name.remove(QLatin1Char('.')); }

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Chosen categories in slot order, ended by the first free slot.
std::vector<qint32> ChosenIds(const Categories& categories) {
    std::vector<qint32> ids;
    for (qint32 id : categories.miCategoryIDs) {
        // Nothing is skipped before the first free slot, so an index in the result is also the
        // slot number; ComputeRows uses it for both the ids and the labels.
        if (id == 0) break;
        ids.push_back(id);
    }
    return ids;
}

// One employee as listed: the ids find his hours and days, the names and staff number are only
// shown.
struct ListedEmployee {
    qint32 department = 0, group = 0, employee = 0;
    QString departmentName, groupName, employeeName, staffNumber;
};

// The ordering keeps the employees of one group together, and ComputeRows depends on it to write
// one summary row per group. The inner join leaves out a listed employee who has no Employees
// record.
std::vector<ListedEmployee> ReadListedEmployees(dao::Database db, qint16 fiscalYear, bool english) {
    const QString dept = english ? QStringLiteral("DeptEnglishName") : QStringLiteral("DeptFrenchName");
    const QString grp = english ? QStringLiteral("GroupEnglishName") : QStringLiteral("GroupFrenchName");
    // Ids after the names keep two units of one name apart, and the order
    // the same on both engines.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Employees_List.DeptID, Employees_List.GroupID, Employees_List.EmplID, "
                       "Employees_List.%1 AS DeptName, Employees_List.%2 AS GroupName, "
                       "Employees_List.FamilyName, Employees_List.FirstName, Employees.EmployeeID "
                       "FROM Employees_List INNER JOIN Employees ON Employees_List.EmplID = Employees.RecordID "
                       "WHERE Employees_List.FiscalYear = ? AND Employees_List.DeptID > 0 "
                       "ORDER BY Employees_List.%1 COLLATE LOCALE, Employees_List.DeptID, "
                       "Employees_List.%2 COLLATE LOCALE, Employees_List.GroupID, "
                       "Employees_List.FamilyName COLLATE LOCALE, Employees_List.FirstName COLLATE LOCALE, "
                       "Employees_List.EmplID")
            .arg(dept, grp),
        {fiscalYear});
    std::vector<ListedEmployee> list;
    for (; !rs.isEOF(); rs.MoveNext()) {
        ListedEmployee e;
        e.department = rs.Fields(QStringLiteral("DeptID")).toInt();
        e.group = rs.Fields(QStringLiteral("GroupID")).toInt();
        e.employee = rs.Fields(QStringLiteral("EmplID")).toInt();
        e.departmentName = rs.Fields(QStringLiteral("DeptName")).toString();
        e.groupName = rs.Fields(QStringLiteral("GroupName")).toString();
        e.employeeName = rs.Fields(QStringLiteral("FamilyName")).toString() + QStringLiteral(", ") +
                         rs.Fields(QStringLiteral("FirstName")).toString();
        e.staffNumber = rs.Fields(QStringLiteral("EmployeeID")).toString();
        list.push_back(std::move(e));
    }
    return list;
}

using UnitKey = std::pair<qint32, qint32>;                  // department, group
using UnitCategoryKey = std::tuple<qint32, qint32, qint32>;  // department, group, category

// Brings two placeholders of its own, first and last day, so they must stand in the parameter list
// exactly where this text stands in the query.
const QString kEffectiveRecords = QStringLiteral("RecordDate BETWEEN ? AND ? AND CancelledDate = 0 AND Submitted = 0");

// A missing key means that no hours were found, which the report shows as a blank cell and not as
// zero. Index 0 of the earlier weeks is the one just before the report week.
struct WeekSums {
    std::map<UnitCategoryKey, double> week;          // the chosen categories of the report week
    std::array<std::map<UnitKey, double>, 3> before;  // every category of each week before
};

// One grouped read: the report week's hours per department, group and
// chosen category, and each previous week's hours per department and group.
WeekSums ReadWeekSums(dao::Database db, const Weeks& weeks, const std::vector<qint32>& ids) {
    WeekSums sums;
    int previous = 0;  // the weeks dropped are always the farthest back
    while (previous < 3 && weeks.previousEnds[size_t(previous)] >= 1) ++previous;
    const qint32 start = weeks.mlStartDate;
    // The values follow the question marks from left to right. For a start of 1000 with three
    // previous weeks: 1000 for the category case; 1000, 993 and 986 for the week case; 979 to 1006
    // as the range read; and 1000 to tell earlier records from the report week. A record of day
    // 990 thus falls in week 2. With one previous week the range starts at 993, so weeks 2 and 3
    // do not come up.
    QVariantList params{start, start, start - 7, start - 14, start - 7 * previous, weeks.mlEndDate, start};
    for (qint32 id : ids) params << id;
    // An empty IN list is not valid SQL. The replacement keeps the query whole for the previous
    // weeks, which count whatever the choice; a row it lets through for the report week lands
    // under category 0, which ComputeRows never looks up.
    const QString chosen = ids.empty() ? QStringLiteral("CategoryID IS NULL")
                                       : QStringLiteral("CategoryID IN (") + dao::Placeholders(ids.size()) + QLatin1Char(')');
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT DepartmentID, GroupID, CASE WHEN RecordDate >= ? THEN CategoryID ELSE 0 END AS Cat, "
                       "CASE WHEN RecordDate >= ? THEN 0 WHEN RecordDate >= ? THEN 1 WHEN RecordDate >= ? THEN 2 "
                       "ELSE 3 END AS Wk, SUM(TotalDuration) AS TotalTime FROM Attendance WHERE ") +
            kEffectiveRecords + QStringLiteral(" AND (RecordDate < ? OR ") + chosen +
            QStringLiteral(") GROUP BY DepartmentID, GroupID, Cat, Wk"),
        params);
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QVariant total = rs.Fields(QStringLiteral("TotalTime"));
        // A sum is null when none of its records has a duration; the group is then treated as
        // having no hours.
        if (total.isNull()) continue;
        const qint32 dept = rs.Fields(QStringLiteral("DepartmentID")).toInt();
        const qint32 grp = rs.Fields(QStringLiteral("GroupID")).toInt();
        const int week = rs.Fields(QStringLiteral("Wk")).toInt();
        // Only the report week is kept by category. In earlier weeks the query sets the category
        // to 0, so department and group alone identify the sum.
        if (week == 0) sums.week[{dept, grp, rs.Fields(QStringLiteral("Cat")).toInt()}] = total.toDouble();
        else if (week <= 3) sums.before[size_t(week - 1)][{dept, grp}] = total.toDouble();
    }
    return sums;
}

// Per employee and day of the week, the first slot of a chosen category he
// has an effective record of.
std::map<std::pair<qint32, qint32>, size_t> ReadDailySlots(dao::Database db, const Weeks& weeks,
                                                             const std::vector<qint32>& ids) {
    std::map<std::pair<qint32, qint32>, size_t> daySlots;
    // No chosen category means no day to mark, and the IN list below would be empty.
    if (ids.empty()) return daySlots;
    QVariantList params{weeks.mlStartDate, weeks.mlEndDate};
    for (qint32 id : ids) params << id;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT EmployeeID, RecordDate, CategoryID FROM Attendance WHERE ") + kEffectiveRecords +
            QStringLiteral(" AND CategoryID IN (") + dao::Placeholders(ids.size()) +
            QStringLiteral(") GROUP BY EmployeeID, RecordDate, CategoryID"),
        params);
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint32 category = rs.Fields(QStringLiteral("CategoryID")).toInt();
        size_t slot = 0;
        while (slot < ids.size() && ids[slot] != category) ++slot;
        if (slot == ids.size()) continue;
        const std::pair<qint32, qint32> key{rs.Fields(QStringLiteral("EmployeeID")).toInt(),
                                            rs.Fields(QStringLiteral("RecordDate")).toInt()};
        const auto found = daySlots.find(key);
        // The query sets no order, so slots are compared: if an employee has records in slots 3
        // and 1 on one day, slot 1 stays whichever is read first.
        if (found == daySlots.end() || slot < found->second) daySlots[key] = slot;
    }
    return daySlots;
}

}  // namespace

// A previous week counts only if it begins on or after the fiscal year's first day. With a start
// of 1000 and a year beginning at 990, the first week back begins at 993 and its end is 999; the
// second would begin at 986, so its end is not set.
Weeks WeeksFrom(qint32 startDate, qint32 fiscalYearStart) {
    Weeks w;
    w.mlStartDate = startDate;
    w.mlEndDate = startDate + 6;
    for (int n = 1; n <= 3; ++n)
        if (startDate - 7 * n >= fiscalYearStart) w.previousEnds[size_t(n - 1)] = startDate - 7 * (n - 1) - 1;
    return w;
}

// Slots are filled in the order of the names in the chosen language, not in the order of the
// choice. An id without a record takes no slot, so no gap arises, and a sixth category is not
// read.
Categories ReadCategories(dao::Database db, const std::vector<qint32>& chosen, bool english) {
    Categories c;
    if (chosen.empty()) return c;
    QVariantList params;
    for (qint32 id : chosen) params << id;
    const QString name = english ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT RecordID, %1 AS Categ, CategoryCode FROM Categories WHERE RecordID IN (%2) "
                       "ORDER BY %1 COLLATE LOCALE, RecordID")
            .arg(name, dao::Placeholders(chosen.size())),
        params);
    for (size_t slot = 0; slot < 5 && !rs.isEOF(); ++slot, rs.MoveNext()) {
        c.miCategoryIDs[slot] = rs.Fields(QStringLiteral("RecordID")).toInt();
        const QVariant code = rs.Fields(QStringLiteral("CategoryCode"));
        const QString categ = rs.Fields(QStringLiteral("Categ")).toString();
        // A category without a code goes by its full name, and is also collected for the message
        // that CodeNotice writes.
        if (code.isNull() || code.toString().isEmpty()) {
            c.msCategoryLabels[slot] = categ;
            c.withoutCode << categ;
        } else {
            c.msCategoryLabels[slot] = code.toString();
        }
    }
    return c;
}

// The id, the fiscal year 0 and the login must all match in one record; an id alone is not enough.
bool IsAdministratorRow(dao::Database db, qint32 userId) {
    return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ? AND FiscalYear = 0 "
                                    "AND LoginID = ?"),
                     {userId, QStringLiteral("ADMIN")})
               .toInt() > 0;
}

// Gives "05-Jan". The month name comes from the default locale, not from the report's language, so
// it may differ from the words around it.
QString DayMonthText(qint32 day) {
    const QDate d = dateFromDayNumber(day);
    return TwoDigits(d.day()) + QLatin1Char('-') + BareName(QLocale().monthName(d.month(), QLocale::ShortFormat));
}

// Digits only, so this form does not change with the regional settings.
QString IsoDateText(qint32 day) { return dateFromDayNumber(day).toString(QStringLiteral("yyyy-MM-dd")); }

// Gives "Mon 05-Jan-2026" for the window and its period line; PrintedDateText puts a dash after
// the day name instead.
QString LongDateText(qint32 day) {
    const QDate d = dateFromDayNumber(day);
    return BareName(QLocale().dayName(d.dayOfWeek(), QLocale::ShortFormat)) + QLatin1Char(' ') + DayMonthText(day) +
           QLatin1Char('-') + QString::number(d.year());
}

QString PrintedDateText(qint32 day) {
    const QDate d = dateFromDayNumber(day);
    return BareName(QLocale().dayName(d.dayOfWeek(), QLocale::ShortFormat)) + QStringLiteral("- ") +
           DayMonthText(day) + QLatin1Char('-') + QString::number(d.year());
}

// Two names, five category slots, the report week and three earlier weeks make eleven headings in
// every case; unused ones are empty texts, so the columns keep their places. An empty week heading
// is also what the printed report tests to leave out a "TOTAL".
QStringList SummaryHeadings(const Categories& categories, const Weeks& weeks, bool english) {
    QStringList h{Pick(english, "Department", "Département"), Pick(english, "Group", "Groupe")};
    size_t slot = 0;
    for (; slot < 5 && !categories.msCategoryLabels[slot].isEmpty(); ++slot) h << categories.msCategoryLabels[slot];
    for (; slot < 5; ++slot) h << QString();
    h << QStringLiteral("Total ") + DayMonthText(weeks.mlEndDate);
    for (qint32 end : weeks.previousEnds) h << (end >= 1 ? QStringLiteral("Total ") + DayMonthText(end) : QString());
    return h;
}

QStringList DetailHeadings(qint32 startDate, bool english) {
    static const char* const kVarianceDaysEn[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    static const char* const kVarianceDaysFr[] = {"LUN", "MAR", "MER", "JEU", "VEN", "SAM", "DIM"};
    QStringList h{Pick(english, "Department", "Département"), Pick(english, "Group", "Groupe"),
                  Pick(english, "Employee", "Employé(e)"), Pick(english, "ID", "Identité")};
    for (qint32 d = startDate; d < startDate + 7; ++d) {
        // The day name is taken from each date, not from its position, so a week that starts on a
        // Wednesday is headed WED to TUE.
        const int weekday = dateFromDayNumber(d).dayOfWeek() - 1;  // Monday 0
        h << QString::fromLatin1(english ? kVarianceDaysEn[weekday] : kVarianceDaysFr[weekday]);
    }
    return h;
}

namespace {
// Each width is a multiple of the width of an "X" in twips: at 100 twips, 6.5 gives 650.
std::vector<int> WidthsOf(std::initializer_list<double> multiples, double xWidthTwips) {
    std::vector<int> widths;
    for (double m : multiples) widths.push_back(int(roundHalfEven(m * xWidthTwips)));
    return widths;
}
}  // namespace

// One factor per grid column, in heading order. The grid code indexes this list by column, so
// fewer than eleven factors would make it read past the end.
std::vector<int> SummaryWidths(double x) { return WidthsOf({18, 17.25, 9, 9, 9, 9, 9, 6.5, 6.5, 6.5, 6.5}, x); }

std::vector<int> DetailWidths(double x) { return WidthsOf({18, 18, 18, 7, 6.5, 6.5, 6.5, 6.5, 6.5, 6.5, 6.5}, x); }

qint32 ListSize(dao::Database db, qint16 fiscalYear) {
    const qint64 count =
        db.Scalar(QStringLiteral("SELECT COUNT(FiscalYear) AS Empl FROM Employees_List WHERE FiscalYear = ?"),
                  {fiscalYear})
            .toLongLong();
    // Returns a quarter more than the number of listed employees: 80 give 100.
    return qint32(roundHalfEven(double(count) * 1.25));
}

// ConvertTime takes no arguments: the number goes in through the shared gsTimeText, with a point
// as decimal sign, and the result comes back in it. The other figures are cleared first so that
// none remains from an earlier conversion. Whatever these globals held before the call is lost.
QString HoursText(double hours) {
    using namespace modCommon;
    gsTimeText = QString::number(hours, 'g', 9);
    gsngHours = gsngMinutes = gsngDecimalHours = 0;
    gblnShowDays = 0;
    ConvertTime();
    return gsTimeText;
}

// Both tables come from one employee list: the summary takes one row for each run of the same
// group, the details one row per employee. The hours and days are looked up by key, so an employee
// or group without records still gets its row, with blanks.
Rows ComputeRows(dao::Database db, qint16 fiscalYear, const Weeks& weeks, const Categories& categories, bool english) {
    const std::vector<qint32> ids = ChosenIds(categories);
    // The summary's totals and the details' days are read apart: one
    // moment of the database for all three reads, so that a record saved
    // at another workstation meanwhile is in both or in neither.
    dao::ReadTransaction together(db);
    const std::vector<ListedEmployee> list = ReadListedEmployees(db, fiscalYear, english);
    const WeekSums sums = ReadWeekSums(db, weeks, ids);
    const std::map<UnitCategoryKey, double>& weekSums = sums.week;
    const std::array<std::map<UnitKey, double>, 3>& previous = sums.before;
    const auto daily = ReadDailySlots(db, weeks, ids);
    // All reads are done by now; ending here keeps the building of the texts out of the
    // transaction.
    together.End();

    Rows rows;
    // The query returns only departments above 0, so the first employee differs from these start
    // values and opens a row.
    qint32 lastDepartment = 0, lastGroup = 0;
    for (const ListedEmployee& e : list) {
        // Only the row before is compared, which is enough because the list keeps each group
        // together.
        if (e.department == lastDepartment && e.group == lastGroup) continue;
        lastDepartment = e.department;
        lastGroup = e.group;
        QStringList cells{e.departmentName, e.groupName};
        float total = 0;  // the week total adds up in single precision
        for (size_t slot = 0; slot < 5; ++slot) {
            // A free slot still adds a blank cell; otherwise the totals would slide to the left
            // under the wrong headings.
            if (slot >= ids.size()) {
                cells << QString();
                continue;
            }
            const auto found = weekSums.find({e.department, e.group, ids[slot]});
            if (found == weekSums.end()) {
                cells << QString();
                continue;
            }
            total += float(found->second);
            cells << HoursText(found->second);
        }
        // The week's total is written even when no category had hours, unlike the category cells,
        // which stay blank.
        cells << HoursText(double(total));
        for (size_t n = 0; n < 3; ++n) {
            const auto found = previous[n].find({e.department, e.group});
            // Blank both for a week outside the fiscal year and for one in which the group has no
            // hours.
            cells << (weeks.previousEnds[n] >= 1 && found != previous[n].end() ? HoursText(found->second) : QString());
        }
        rows.summary.push_back(cells);
    }
    for (const ListedEmployee& e : list) {
        QStringList cells{e.departmentName, e.groupName, e.employeeName, e.staffNumber};
        for (qint32 d = weeks.mlStartDate; d <= weeks.mlEndDate; ++d) {
            const auto found = daily.find({e.employee, d});
            // A day shows the label of its winning slot, cut to five characters: a category
            // without a code named "Vacation" appears as "VACAT".
            cells << (found == daily.end() ? QString() : categories.msCategoryLabels[found->second].left(5).toUpper());
        }
        rows.details.push_back(cells);
    }
    return rows;
}

QString WindowCaption(bool english) {
    return Pick(english, "WEEKLY VARIANCE REPORT BY CATEGORIES OF ATTENDANCE", "RAPPORT COMPARATIF HEBDOMADAIRE");
}

QString SummaryCaption(bool english) { return Pick(english, "REPORT SUMMARY BY DEPARTMENT", "SOMMAIRE PAR DÉPARTEMENT"); }

QString DetailsCaption(const Weeks& weeks, bool english) {
    return Pick(english, "List of attendance records for the for the period of ",
                "Liste des enregistrements pour la période du ") +
           IsoDateText(weeks.mlStartDate) + Pick(english, " to ", " au ") + IsoDateText(weeks.mlEndDate);
}

// Names each category on a line of its own. An empty list still gives the full text, with nothing
// between the first sentence and the explanation.
QString CodeNotice(const QStringList& withoutCode, bool english) {
    QString text = Pick(english, "You did not specify a category code for the following categories:",
                        "Aucun code de catégorie n'est disponible pour les catégories suivantes:") +
                   kVarianceCrLf + kVarianceCrLf;
    for (const QString& name : withoutCode) text += name + kVarianceCrLf;
    text += kVarianceCrLf;
    text += Pick(english,
                 "When available, category codes are used in schedules and in this report in lieu of the full "
                 "category names as they require less space in grids or on printed reports (e.g. Vacation can be "
                 "abbreviated to VAC).",
                 "Lorsqu'il est disponible, le code d'une catégorie est utilisé plutôt que le nom de la catégorie "
                 "dans la production des horaires et de ce rapport. Un code nécessite moins d'espace dans les "
                 "grilles et sur les rapports imprimés (par exemple, Vacances peut être abrégé à VAC).");
    text += kVarianceCrLf + kVarianceCrLf;
    text += Pick(english,
                 "To assign category codes to your existing categories, just select the «Update list of "
                 "categories» option  under the «File» menu.",
                 "Pour assigner des codes à vos catégories, il vous suffit de sélectionner l'option «Mise à jour "
                 "de la liste des catégories» sous le menu «Fichier».");
    return text;
}

// The error number is used twice: as part of the visible line, and as the argument by which
// WithReadBusyNotice can tell one error from another.
MessageTexts UnableToProceed(long number, const QString& description, const QString& support, bool english) {
    MessageTexts m;
    m.title = Pick(english, "Unable to proceed!...", "Cette opération ne peut être complétée!...");
    m.text = Pick(english, "TALLYRA was unable to retrieve the selected categories due to the following error:",
                  "TALLYRA est incapable d'accéder aux catégories sélectionnées en raison de l'erreur suivante:") +
             kVarianceCrLf + kVarianceCrLf +
             modCommon::WithReadBusyNotice(QString::number(number) + QStringLiteral(": ") + description, number) +
             kVarianceCrLf + kVarianceCrLf +
             Pick(english,
                  "Please try again  and if the problem persists, contact the software distributor at the "
                  "following e-mail address: ",
                  "Veuillez essayer à nouveau et si le problème persiste, contactez le distributeur du logiciel à "
                  "l'adresse suivante: ") +
             support;
    return m;
}

MessageTexts AdministratorOnly(const QString& administratorName, bool english) {
    return {Pick(english, "OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
            Pick(english, "The system administrator (", "L'administrateur du système (") + administratorName +
                Pick(english, ") is the only user authorized to perform this operation!",
                     ") est la seule personne autorisée à effecturer cette opération!")};
}

QString PeriodLine(const Weeks& weeks, bool english) {
    return Pick(english, "Period covered: ", "Période couverte: ") + LongDateText(weeks.mlStartDate) +
           Pick(english, " to ", " au ") + LongDateText(weeks.mlEndDate);
}

// Dates are joined with dashes and carry no slashes, which could not stand in a file name:
// "Comparative report  -  05-Jan to 11-Jan.txt".
QString DefaultFileName(const Weeks& weeks, bool english) {
    return Pick(english, "Comparative report  -  ", "Rapport comparatif  -  ") + DayMonthText(weeks.mlStartDate) +
           Pick(english, " to ", " au ") + DayMonthText(weeks.mlEndDate) + QStringLiteral(".txt");
}

// Only words the question; asking it before the file is replaced is up to the caller.
MessageTexts ReplaceQuestion(const QString& path, bool english) {
    return {Pick(english, "WARNING:", "ATTENTION:"),
            path + kVarianceCrLf + kVarianceCrLf + Pick(english, "This file already exists!", "Ce fichier existe déjà!") +
                kVarianceCrLf + kVarianceCrLf + Pick(english, "Replace existing file?", "Souhaitez-vous le remplacer?")};
}

// Shows number and description as they were raised, so a failed export can name the very character
// that could not be written.
MessageTexts ExportFailure(long number, const QString& description, bool english) {
    return {Pick(english, "UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
            Pick(english, "The following error has occurred:", "L'erreur suivante est survenue:") + kVarianceCrLf +
                kVarianceCrLf + QString::number(number) + QStringLiteral(": ") + description};
}

// Expects the week's last day, mlEndDate, and not its first; the printed header uses this line
// above the report date.
QString WeekEndingLine(qint32 endDate, bool english) {
    return Pick(english, "Week ending ", "Semaine finissant le ") + PrintedDateText(endDate);
}

QString ReportDateLine(qint32 today, bool english) {
    return Pick(english, "Report date: ", "Date du rapport: ") + PrintedDateText(today);
}

}  // namespace fluctuation

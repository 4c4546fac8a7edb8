#include "main/CalendarData.h"


#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "structure/CategoryAvailability.h"
#include "structure/HolidayStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace calendar {

using namespace modCommon;

Selection Selection::FromState() {
    Selection s;
    s.organization = giOrganization;
    s.department = glDepartment;
    s.group = glGroup;
    s.employee = glEmployee;
    s.category = glCategory;
    s.hiddenAllowed = giAccessToRestrictedCategory != 0;
    s.showApproved = gblnShowApproved == -1;
    return s;
}

namespace {

// The narrowest unit of the selection as a condition on Attendance: its
// text (none for every record) and its value.
struct UnitCondition {
    int kind;  // 0: none, then employee, group, department, organisation
    const char* sql;
    QVariant value;
};
UnitCondition unitCondition(const Selection& s) {
    if (s.employee != 0) return {1, " AND Attendance.EmployeeID = ?", s.employee};
    if (s.group != 0) return {2, " AND Attendance.GroupID = ?", s.group};
    if (s.department != 0) return {3, " AND Attendance.DepartmentID = ?", s.department};
    if (s.organization != 0) return {4, " AND Attendance.OrganizationID = ?", s.organization};
    return {0, "", {}};
}

void appendUnit(QString& sql, QVariantList& params, const Selection& s) {
    const UnitCondition unit = unitCondition(s);
    if (unit.kind == 0) return;
    sql += QLatin1String(unit.sql);
    params << unit.value;
}

// The conditions the calendar, its total and the day panel share.
void appendShown(QString& sql, QVariantList& params, const Selection& s) {
    appendUnit(sql, params, s);
    if (s.category > 0) {
        sql += QStringLiteral(" AND Attendance.CategoryID = ?");
        params << s.category;
    }
    if (!s.hiddenAllowed) sql += QStringLiteral(" AND Categories.Restricted = 0");
    sql += QStringLiteral(" AND Attendance.CancelledDate = 0 AND Attendance.Submitted = ?");
    params << (s.showApproved ? 0 : 1);
}

QString dayQuery(QVariantList& params, qint32 first, qint32 last, const Selection& s) {
    QString sql = QStringLiteral(
        "SELECT DISTINCT Attendance.RecordDate, Attendance.CategoryID, Categories.SystemName, "
        "Categories.CategoryColorCode FROM Attendance, Categories "
        "WHERE Attendance.CategoryID = Categories.RecordID AND Attendance.RecordDate BETWEEN ? AND ?");
    params << first << last;
    appendShown(sql, params, s);
    return sql + QStringLiteral(" ORDER BY Attendance.RecordDate, Attendance.CategoryID");
}

// A number as the colour code column may hold it: decimal or &H hex.
bool codeNumber(const QString& text, double& value) {
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&'))) digits.chop(1);
        value = double(digits.toLongLong(&ok, 16));
    } else {
        value = t.toDouble(&ok);
    }
    return ok && std::isfinite(value);
}

QVariant scalar(dao::Database db, const QString& sql, const QVariantList& params) { return db.Scalar(sql, params); }

QString trimmedName(const dao::Recordset& rs, bool english, const char* englishColumn, const char* frenchColumn) {
    return rs.Fields(QLatin1String(english ? englishColumn : frenchColumn)).toString().trimmed();
}

}  // namespace

quint32 CategoryColour(const QVariant& code) {
    double value = 0;
    if (code.isNull()) return kNoColour;
    // A number read as a number is the number its text would give.
    const int type = code.typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double) {
        value = code.toDouble();
        if (!std::isfinite(value)) return kNoColour;
    } else if (!codeNumber(code.toString(), value)) {
        return kNoColour;
    }
    const double whole = std::nearbyint(value);
    if (whole <= 0 || whole > 0xFFFFFF) return kNoColour;
    return quint32(whole);
}

quint32 DayColour(const std::vector<DayCategory>& rows) {
    quint32 colour = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].colourCode.isNull()) {
            colour = kNoColour;
            continue;
        }
        colour = CategoryColour(rows[i].colourCode);
        if (i + 1 < rows.size()) colour = kSeveralColours;
        return colour;
    }
    return colour;
}

std::vector<DayCategory> ReadDayCategories(dao::Database db, qint32 first, qint32 last, const Selection& s) {
    QVariantList params;
    const QString sql = dayQuery(params, first, last, s);
    dao::Recordset rs = db.OpenRecordset(sql, params);
    std::vector<DayCategory> rows;
    for (; !rs.isEOF(); rs.MoveNext())
        rows.push_back({rs.Fields(QStringLiteral("RecordDate")).toInt(), rs.Fields(QStringLiteral("CategoryID")).toInt(),
                        rs.Fields(QStringLiteral("CategoryColorCode")).Value()});
    rs.Close();
    return rows;
}

std::map<qint32, quint32> ReadDayColours(dao::Database db, qint32 first, qint32 last, const Selection& s) {
    const std::vector<DayCategory> rows = ReadDayCategories(db, first, last, s);
    std::map<qint32, quint32> colours;
    for (size_t i = 0; i < rows.size();) {
        size_t end = i;
        while (end < rows.size() && rows[end].date == rows[i].date) ++end;
        const quint32 colour = DayColour(std::vector<DayCategory>(rows.begin() + long(i), rows.begin() + long(end)));
        if (colour != 0) colours[rows[i].date] = colour;
        i = end;
    }
    return colours;
}

double ReadYearTotal(dao::Database db, qint16 fiscalYear, const Selection& s) {
    // The unary plus keeps the engine from walking the whole year by its
    // fiscal-year index when the employee's index narrows far better.
    QString sql = QStringLiteral(
        "SELECT SUM(Attendance.TotalDuration) AS TotalTime FROM Attendance, Categories "
        "WHERE Attendance.CategoryID = Categories.RecordID AND +Attendance.FiscalYear = ?");
    QVariantList params{fiscalYear};
    appendShown(sql, params, s);
    return scalar(db, sql, params).toDouble();
}

double ReadTimeBankBalance(dao::Database db, const Selection& s) {
    if (s.organization == 0) return 0;
    QString sql = QStringLiteral(
        "SELECT SUM(Attendance.TotalDuration) AS Banked FROM Attendance, Categories "
        "WHERE Attendance.CategoryID = Categories.RecordID AND Categories.TimeBankRelated = 1 "
        "AND Attendance.CancelledDate = 0");
    QVariantList params;
    appendUnit(sql, params, s);
    return double(float(scalar(db, sql, params).toDouble()));
}

namespace {

// The records one build reads: those of the selection's unit, live, of
// categories the user may see or of the time bank, and among them only
// those a result needs (the shown days, the fiscal year, the time-bank
// categories). Cancelled records are left out by the statement, as the
// separate statements did; a hidden time-bank category counts in the
// balance only. What each row counts for comes as one number, worked out
// by the same comparisons the separate statements make (kShown, kOfTheYear,
// kBanked), so that a row converts five columns rather than seven.
enum RowCounts { kShown = 1, kOfTheYear = 2, kBanked = 4 };

QString yearReadingText(const Selection& s, const UnitCondition& unit, bool grouped, bool timeBank) {
    QString sql = QStringLiteral("SELECT Attendance.RecordDate, Attendance.CategoryID, Categories.CategoryColorCode, "
                                 "CASE WHEN Attendance.Submitted = ?");
    if (s.category > 0) sql += QStringLiteral(" AND Attendance.CategoryID = ?");
    if (!s.hiddenAllowed && timeBank) sql += QStringLiteral(" AND Categories.Restricted = 0");
    sql += QStringLiteral(" THEN 1 ELSE 0 END + CASE WHEN Attendance.FiscalYear = ? THEN 2 ELSE 0 END");
    sql += timeBank ? QStringLiteral(" + CASE WHEN Categories.TimeBankRelated = 1 THEN 4 ELSE 0 END AS Counts")
                    : QStringLiteral(" AS Counts");
    sql += grouped ? QStringLiteral(", SUM(Attendance.TotalDuration) AS TotalDuration")
                   : QStringLiteral(", Attendance.TotalDuration");
    sql += QStringLiteral(" FROM Attendance, Categories WHERE Attendance.CategoryID = Categories.RecordID "
                          "AND Attendance.CancelledDate = 0");
    sql += QLatin1String(unit.sql);
    if (!s.hiddenAllowed)
        sql += timeBank ? QStringLiteral(" AND (Categories.Restricted = 0 OR Categories.TimeBankRelated = 1)")
                        : QStringLiteral(" AND Categories.Restricted = 0");
    sql += timeBank ? QStringLiteral(" AND (Attendance.RecordDate BETWEEN ? AND ? OR Attendance.FiscalYear = ? "
                                     "OR Categories.TimeBankRelated = 1)")
                    : QStringLiteral(" AND (Attendance.RecordDate BETWEEN ? AND ? OR Attendance.FiscalYear = ?)");
    if (grouped)
        sql += QStringLiteral(" GROUP BY Attendance.RecordDate, Attendance.CategoryID, Attendance.FiscalYear, "
                              "Attendance.Submitted, Categories.TimeBankRelated, Categories.Restricted, "
                              "Categories.CategoryColorCode");
    return sql;
}

QString yearReadingQuery(QVariantList& params, qint16 fiscalYear, qint32 first, qint32 last, const Selection& s,
                         bool grouped, bool timeBank) {
    const UnitCondition unit = unitCondition(s);
    params.reserve(7);
    params << (s.showApproved ? 0 : 1);
    if (s.category > 0) params << s.category;
    params << fiscalYear;
    if (unit.kind != 0) params << unit.value;
    params << first << last << fiscalYear;
    // The text depends on the kind of selection alone: each kind's is
    // written once.
    static thread_local std::array<QString, 80> texts;
    const size_t kind = size_t(grouped) | size_t(timeBank) << 1 | size_t(s.category > 0) << 2 |
                        size_t(s.hiddenAllowed) << 3 | size_t(unit.kind) << 4;
    QString& text = texts[kind];
    if (text.isEmpty()) text = yearReadingText(s, unit, grouped, timeBank);
    return text;
}

// A whole number of a column, none for Null; the kinds the layer gives
// read directly, without QVariant's general conversion.
std::optional<qint64> wholeOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData());
    default: return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
    }
}

}  // namespace

namespace {

dao::Database::Read yearRead(qint16 fiscalYear, qint32 first, qint32 last, const Selection& s) {
    dao::Database::Read read;
    read.sql = yearReadingQuery(read.params, fiscalYear, first, last, s, s.employee == 0, s.organization != 0);
    read.onePlan = true;  // the same plan serves every employee and unit
    return read;
}

// The colour a category's code gives a day it alone fills; a category
// without a code leaves the day to the next category (DayColour's rule).
struct CategoryCode {
    qint32 category;
    bool none;
    quint32 colour;
};

// The year's colours and sums from the rows of its read.
YearReading yearOf(dao::Recordset& rs, qint32 first, qint32 last) {
    const dao::Field date = rs.Fields(QStringLiteral("RecordDate")), category = rs.Fields(QStringLiteral("CategoryID")),
                     counts = rs.Fields(QStringLiteral("Counts")), colour = rs.Fields(QStringLiteral("CategoryColorCode")),
                     duration = rs.Fields(QStringLiteral("TotalDuration"));
    YearReading out;
    struct DayOfCategory {
        qint32 date, category;
    };
    std::vector<DayOfCategory> days;
    days.reserve(size_t(std::max(0, rs.RecordCount())));
    // A category has one code (its own row): its colour is worked out once.
    std::vector<CategoryCode> codes;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint64 what = wholeOf(counts.Value()).value_or(0);
        if (!(what & (kBanked | kShown))) continue;
        const double hours = duration.toDouble();
        if (what & kBanked) out.timeBank += hours;
        if (!(what & kShown)) continue;
        if (what & kOfTheYear) out.yearTotal += hours;
        const std::optional<qint64> day = wholeOf(date.Value());
        if (!day || *day < first || *day > last) continue;
        const qint32 id = qint32(wholeOf(category.Value()).value_or(0));
        days.push_back({qint32(*day), id});
        if (std::none_of(codes.begin(), codes.end(), [id](const CategoryCode& c) { return c.category == id; })) {
            const QVariant code = colour.Value();
            codes.push_back({id, code.isNull(), code.isNull() ? 0 : CategoryColour(code)});
        }
    }
    rs.Close();
    out.timeBank = double(float(out.timeBank));
    // The days' distinct categories in the order the day query gave them.
    std::sort(days.begin(), days.end(), [](const DayOfCategory& a, const DayOfCategory& b) {
        return a.date != b.date ? a.date < b.date : a.category < b.category;
    });
    days.erase(std::unique(days.begin(), days.end(),
                           [](const DayOfCategory& a, const DayOfCategory& b) {
                               return a.date == b.date && a.category == b.category;
                           }),
               days.end());
    const auto codeOf = [&codes](qint32 id) {
        return *std::find_if(codes.begin(), codes.end(), [id](const CategoryCode& c) { return c.category == id; });
    };
    // DayColour's rule over each day's rows.
    for (size_t i = 0; i < days.size();) {
        size_t end = i;
        while (end < days.size() && days[end].date == days[i].date) ++end;
        quint32 c = 0;
        for (size_t k = i; k < end; ++k) {
            const CategoryCode code = codeOf(days[k].category);
            if (code.none) {
                c = kNoColour;
                continue;
            }
            c = k + 1 < end ? kSeveralColours : code.colour;
            break;
        }
        if (c != 0) out.colours.emplace_hint(out.colours.end(), days[i].date, c);
        i = end;
    }
    return out;
}

const char* const kDailyHoursSql = "SELECT HoursWorkedDaily FROM Employees WHERE RecordID = ?";

}  // namespace

YearReading ReadCalendarYear(dao::Database db, qint16 fiscalYear, qint32 first, qint32 last, const Selection& s) {
    const dao::Database::Read read = yearRead(fiscalYear, first, last, s);
    dao::Recordset rs = db.OpenRecordset(read.sql, read.params);
    return yearOf(rs, first, last);
}

float ReadDailyHours(dao::Database db, qint32 employee) {
    if (employee <= 0) return 0;
    return float(scalar(db, QLatin1String(kDailyHoursSql), {employee}).toDouble());
}

BuildReading ReadCalendarBuild(dao::Database db, qint16 fiscalYear, qint32 first, qint32 last, const Selection& s,
                               bool withYear) {
    // The year's read goes first: the server answers it while the small
    // reads after it are still to run, and its rows are taken apart meanwhile.
    // The day length's read follows it: the two keep one plan, under one
    // setting.
    std::vector<dao::Database::Read> reads;
    reads.reserve(3);
    if (withYear) reads.push_back(yearRead(fiscalYear, first, last, s));
    if (s.employee > 0) reads.push_back({QLatin1String(kDailyHoursSql), {s.employee}, true});
    reads.push_back(holidays::LiveHolidaysRead(first, last));
    std::vector<dao::Recordset> rs = db.OpenRecordsets(reads);
    BuildReading out;
    size_t next = 0;
    if (withYear) out.year = yearOf(rs[next++], first, last);
    if (s.employee > 0) {
        const dao::Recordset& daily = rs[next++];
        out.dailyHours = daily.isEOF() ? 0 : float(daily.Fields(QStringLiteral("HoursWorkedDaily")).toDouble());
    }
    for (const holidays::Holiday& h : holidays::LiveHolidaysOf(rs[next])) out.holidays.push_back({h.date, h.name});
    return out;
}

QString HoursText(double hours, float dailyHours, bool showDays) {
    if (hours == 0) return QStringLiteral("00:00");
    // The conversion works on the shared registers; the day length is the
    // given one, whatever employee another window loaded meanwhile.
    const float savedDaily = gsngHoursWorkedDaily;
    gsngHours = 0;
    gsngMinutes = 0;
    gsngDecimalHours = 0;
    gblnShowDays = showDays && dailyHours != 0 ? -1 : 0;
    gsngHoursWorkedDaily = dailyHours;
    try {
        ConvertFigure(hours, 15);
    } catch (...) {
        gsngHoursWorkedDaily = savedDaily;
        gblnShowDays = 0;
        throw;
    }
    const QString text = gsTimeText;
    gsngHoursWorkedDaily = savedDaily;
    gsngHours = 0;
    gsngMinutes = 0;
    gsngDecimalHours = 0;
    gsTimeText.clear();
    gblnShowDays = 0;
    return text;
}

std::vector<Holiday> ReadHolidays(dao::Database db, qint32 first, qint32 last) {
    std::vector<Holiday> out;
    for (const holidays::Holiday& h : holidays::ReadLiveHolidays(db, first, last)) out.push_back({h.date, h.name});
    return out;
}

namespace {

std::vector<CategoryEntry> readCategories(dao::Database db, const QString& sql, const QVariantList& params, bool english) {
    dao::Recordset rs = db.OpenRecordset(sql, params);
    std::vector<CategoryEntry> out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        CategoryEntry e;
        e.id = rs.Fields(QStringLiteral("RecordID")).toInt();
        e.name = trimmedName(rs, english, "CategoryEnglishName", "CategoryFrenchName");
        const QString code = rs.Fields(QStringLiteral("CategoryCode")).toString();
        e.caption = code.isEmpty() ? e.name : code;
        e.colour = CategoryColour(rs.Fields(QStringLiteral("CategoryColorCode")).Value());
        e.timeBank = rs.Fields(QStringLiteral("TimeBankRelated")).toInt() != 0;
        out.push_back(e);
    }
    rs.Close();
    return out;
}

const char* const kCategoryColumns =
    "Categories.RecordID, Categories.CategoryEnglishName, Categories.CategoryFrenchName, Categories.CategoryCode, "
    "Categories.CategoryColorCode, Categories.TimeBankRelated, Categories.SystemName";

}  // namespace

std::vector<CategoryEntry> ReadFilterCategories(dao::Database db, qint16 fiscalYear, qint32 department,
                                                bool hiddenAllowed, bool english) {
    std::vector<CategoryEntry> out;
    for (const categories::AvailableCategory& c :
         categories::AvailableCategories(db, {fiscalYear, department, hiddenAllowed, english})) {
        CategoryEntry e;
        e.id = c.id;
        e.name = c.name;
        e.caption = c.code.isEmpty() ? c.name : c.code;
        e.colour = CategoryColour(c.colourCode);
        e.timeBank = c.timeBank;
        out.push_back(e);
    }
    return out;
}

std::vector<CategoryEntry> ReadLegendCategories(dao::Database db, qint16 fiscalYear, bool hiddenAllowed, bool english) {
    QString sql = QStringLiteral("SELECT ") + QLatin1String(kCategoryColumns) +
                  QStringLiteral(" FROM Categories WHERE Categories.FiscalYear = ? AND Categories.Active = 1 "
                                 "AND Categories.TimeBankRelated = 0");
    if (!hiddenAllowed) sql += QStringLiteral(" AND Categories.Restricted = 0");
    sql += english ? QStringLiteral(" ORDER BY Categories.SystemName DESC, Categories.CategoryEnglishName COLLATE LOCALE, "
                                    "Categories.RecordID")
                   : QStringLiteral(" ORDER BY Categories.SystemName DESC, Categories.CategoryFrenchName COLLATE LOCALE, "
                                    "Categories.RecordID");
    std::vector<CategoryEntry> out = readCategories(db, sql, {fiscalYear}, english);
    if (out.size() > size_t(kLegendLabels)) out.resize(size_t(kLegendLabels));
    return out;
}

bool IsTimeBankCategory(dao::Database db, qint32 category) {
    return scalar(db, QStringLiteral("SELECT TimeBankRelated FROM Categories WHERE RecordID = ?"), {category}).toInt() != 0;
}

QString DayRecordsText(dao::Database db, qint32 date, const Selection& s, bool english) {
    QString sql = QStringLiteral(
        "SELECT Employees.FamilyName, Employees.FirstName, Categories.CategoryEnglishName, "
        "Categories.CategoryFrenchName, Attendance.StartTime, Attendance.EndTime, Attendance.Duration, "
        "Attendance.RecordID FROM Attendance, Categories, Employees "
        "WHERE Attendance.CategoryID = Categories.RecordID AND Attendance.EmployeeID = Employees.RecordID "
        "AND Attendance.RecordDate = ?");
    QVariantList params{date};
    appendShown(sql, params, s);
    sql += QStringLiteral(" ORDER BY Employees.FamilyName COLLATE LOCALE, Employees.FirstName COLLATE LOCALE, "
                          "Attendance.RecordID");
    dao::Recordset rs = db.OpenRecordset(sql, params);
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (; !rs.isEOF(); rs.MoveNext()) {
        text += rs.Fields(QStringLiteral("FamilyName")).toString().trimmed() + QStringLiteral(", ") +
                rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + crlf;
        text += trimmedName(rs, english, "CategoryEnglishName", "CategoryFrenchName") + crlf;
        const double start = rs.Fields(QStringLiteral("StartTime")).toDouble();
        if (start != 0) {
            text += (english ? QStringLiteral("From: ") : QStringLiteral("De: ")) + HoursText(start, 0, false) +
                    QLatin1Char('\t') + (english ? QStringLiteral(" To: ") : QStringLiteral(" À: ")) +
                    HoursText(rs.Fields(QStringLiteral("EndTime")).toDouble(), 0, false) + crlf;
        }
        text += (english ? QStringLiteral("Duration: ") : QStringLiteral("Durée: ")) +
                HoursText(rs.Fields(QStringLiteral("Duration")).toDouble(), 0, false) + crlf + crlf;
    }
    rs.Close();
    return text;
}

}  // namespace calendar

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

// What a record counts for in a build: the shown days and the year total
// (kShown, kOfTheYear) and the time-bank balance (kBanked), by the same
// comparisons the separate statements make.
enum RowCounts { kShown = 1, kOfTheYear = 2, kBanked = 4 };

// The records a unit's build reads: those of the unit, live, of categories
// the user may see or of the time bank, and among them only those a result
// needs (the shown days, the fiscal year, the time-bank categories),
// grouped by day and category. Cancelled records are left out by the
// statement, as the separate statements did; a hidden time-bank category
// counts in the balance only. What each row counts for comes as one number
// (RowCounts).
QString unitYearText(const Selection& s, const UnitCondition& unit, bool timeBank) {
    QString sql = QStringLiteral("SELECT Attendance.RecordDate, Attendance.CategoryID, Categories.CategoryColorCode, "
                                 "CASE WHEN Attendance.Submitted = ?");
    if (s.category > 0) sql += QStringLiteral(" AND Attendance.CategoryID = ?");
    if (!s.hiddenAllowed && timeBank) sql += QStringLiteral(" AND Categories.Restricted = 0");
    sql += QStringLiteral(" THEN 1 ELSE 0 END + CASE WHEN Attendance.FiscalYear = ? THEN 2 ELSE 0 END");
    sql += timeBank ? QStringLiteral(" + CASE WHEN Categories.TimeBankRelated = 1 THEN 4 ELSE 0 END AS Counts")
                    : QStringLiteral(" AS Counts");
    sql += QStringLiteral(", SUM(Attendance.TotalDuration) AS TotalDuration");
    sql += QStringLiteral(" FROM Attendance, Categories WHERE Attendance.CategoryID = Categories.RecordID "
                          "AND Attendance.CancelledDate = 0");
    sql += QLatin1String(unit.sql);
    if (!s.hiddenAllowed)
        sql += timeBank ? QStringLiteral(" AND (Categories.Restricted = 0 OR Categories.TimeBankRelated = 1)")
                        : QStringLiteral(" AND Categories.Restricted = 0");
    sql += timeBank ? QStringLiteral(" AND (Attendance.RecordDate BETWEEN ? AND ? OR Attendance.FiscalYear = ? "
                                     "OR Categories.TimeBankRelated = 1)")
                    : QStringLiteral(" AND (Attendance.RecordDate BETWEEN ? AND ? OR Attendance.FiscalYear = ?)");
    sql += QStringLiteral(" GROUP BY Attendance.RecordDate, Attendance.CategoryID, Attendance.FiscalYear, "
                          "Attendance.Submitted, Categories.TimeBankRelated, Categories.Restricted, "
                          "Categories.CategoryColorCode");
    return sql;
}

QString unitYearQuery(QVariantList& params, qint16 fiscalYear, qint32 first, qint32 last, const Selection& s,
                      bool timeBank) {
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
    const size_t kind = size_t(timeBank) << 1 | size_t(s.category > 0) << 2 | size_t(s.hiddenAllowed) << 3 |
                        size_t(unit.kind) << 4;
    QString& text = texts[kind];
    if (text.isEmpty()) text = unitYearText(s, unit, timeBank);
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

// The colour a category's code gives a day it alone fills; a category
// without a code leaves the day to the next category (DayColour's rule).
struct CategoryCode {
    qint32 category;
    bool none;
    quint32 colour;
};

// The year's sums and colours, row after row of a read: each row's hours
// where it counts, and the shown days with their categories, coloured
// once every row is in.
class YearTally {
public:
    YearTally(qint32 first, qint32 last, int rows) : first_(first), last_(last) {
        days_.reserve(size_t(std::max(0, rows)));
    }

    // Adds the hours of a row that counts for `what`; whether its day is
    // to be coloured (a shown row).
    bool count(qint64 what, double hours) {
        if (what & kBanked) out_.timeBank += hours;
        if (!(what & kShown)) return false;
        if (what & kOfTheYear) out_.yearTotal += hours;
        return true;
    }

    // A shown row's day and category; `code` gives the category's colour
    // code, asked once for each category.
    template <typename Code>
    void day(const std::optional<qint64>& date, qint32 category, const Code& code) {
        if (!date || *date < first_ || *date > last_) return;
        days_.push_back({qint32(*date), category});
        if (std::none_of(codes_.begin(), codes_.end(), [category](const CategoryCode& c) { return c.category == category; })) {
            const QVariant value = code();
            codes_.push_back({category, value.isNull(), value.isNull() ? 0 : CategoryColour(value)});
        }
    }

    YearReading finish();

private:
    struct DayOfCategory {
        qint32 date, category;
    };
    qint32 first_, last_;
    YearReading out_;
    std::vector<DayOfCategory> days_;
    std::vector<CategoryCode> codes_;
};

YearReading YearTally::finish() {
    out_.timeBank = double(float(out_.timeBank));
    // The days' distinct categories in the order the day query gives them.
    std::sort(days_.begin(), days_.end(), [](const DayOfCategory& a, const DayOfCategory& b) {
        return a.date != b.date ? a.date < b.date : a.category < b.category;
    });
    days_.erase(std::unique(days_.begin(), days_.end(),
                            [](const DayOfCategory& a, const DayOfCategory& b) {
                                return a.date == b.date && a.category == b.category;
                            }),
                days_.end());
    const auto codeOf = [this](qint32 id) {
        return *std::find_if(codes_.begin(), codes_.end(), [id](const CategoryCode& c) { return c.category == id; });
    };
    // DayColour's rule over each day's rows.
    for (size_t i = 0; i < days_.size();) {
        size_t end = i;
        while (end < days_.size() && days_[end].date == days_[i].date) ++end;
        quint32 c = 0;
        for (size_t k = i; k < end; ++k) {
            const CategoryCode code = codeOf(days_[k].category);
            if (code.none) {
                c = kNoColour;
                continue;
            }
            c = k + 1 < end ? kSeveralColours : code.colour;
            break;
        }
        if (c != 0) out_.colours.emplace_hint(out_.colours.end(), days_[i].date, c);
        i = end;
    }
    return std::move(out_);
}

dao::Database::Read unitYearRead(qint16 fiscalYear, qint32 first, qint32 last, const Selection& s) {
    dao::Database::Read read;
    read.sql = unitYearQuery(read.params, fiscalYear, first, last, s, s.organization != 0);
    read.onePlan = true;  // the same plan serves every unit
    return read;
}

// A unit's year from the rows of its read.
YearReading unitYearOf(dao::Recordset& rs, qint32 first, qint32 last) {
    const dao::Field date = rs.Fields(QStringLiteral("RecordDate")), category = rs.Fields(QStringLiteral("CategoryID")),
                     counts = rs.Fields(QStringLiteral("Counts")), colour = rs.Fields(QStringLiteral("CategoryColorCode")),
                     duration = rs.Fields(QStringLiteral("TotalDuration"));
    YearTally tally(first, last, rs.RecordCount());
    for (; !rs.isEOF(); rs.MoveNext()) {
        if (!tally.count(wholeOf(counts.Value()).value_or(0), duration.toDouble())) continue;
        tally.day(wholeOf(date.Value()), qint32(wholeOf(category.Value()).value_or(0)), [&colour] { return colour.Value(); });
    }
    rs.Close();
    return tally.finish();
}

// An employee's build reads his live records alone, of every year, and the
// categories apart: the fiscal year's and the time bank's of every year,
// those his records use as a rule (a record of another category has them
// all read). A few dozen categories read beside the records cost the server
// far less than joining them to each record, and each of the employee's
// records is one that some result may need: the rules of the unit's read
// are applied here, by the same comparisons. Of RowCounts the statement
// works out what needs no category (kShown there: of the mode shown).
const char* const kEmployeeRecordsSql =
    "SELECT RecordDate, CategoryID, CASE WHEN Submitted = ? THEN 1 ELSE 0 END + CASE WHEN FiscalYear = ? "
    "THEN 2 ELSE 0 END AS Counts, TotalDuration FROM Attendance WHERE EmployeeID = ? AND CancelledDate = 0";
const char* const kCategoryTraitsColumns = "SELECT RecordID, Restricted, TimeBankRelated, CategoryColorCode FROM Categories";

dao::Database::Read employeeRecordsRead(qint16 fiscalYear, const Selection& s) {
    // The same plan serves every employee.
    return {QLatin1String(kEmployeeRecordsSql), {s.showApproved ? 0 : 1, fiscalYear, s.employee}, true};
}

dao::Database::Read yearCategoriesRead(qint16 fiscalYear) {
    return {QLatin1String(kCategoryTraitsColumns) + QStringLiteral(" WHERE FiscalYear = ? OR TimeBankRelated = 1"),
            {fiscalYear}, true};
}

// What the rules ask of a category, by its id.
struct CategoryTraits {
    qint32 id;
    bool visible;   // Restricted = 0
    bool timeBank;  // TimeBankRelated = 1
    QVariant code;
};

class CategoryTraitsById {
public:
    explicit CategoryTraitsById(dao::Recordset& rs) { take(rs); }

    // The category of `id`; every category read at the first that is not
    // among those read yet. None for a category that does not exist.
    const CategoryTraits* find(dao::Database db, qint32 id) {
        if (last_ && last_->id == id) return last_;
        if (const CategoryTraits* found = lookUp(id)) return last_ = found;
        if (every_) return nullptr;
        last_ = nullptr;  // take() refills the list it points into
        dao::Recordset rs = db.OpenRecordset(QLatin1String(kCategoryTraitsColumns));
        take(rs);
        every_ = true;
        return last_ = lookUp(id);
    }

private:
    void take(dao::Recordset& rs) {
        traits_.clear();
        const dao::Field id = rs.Fields(QStringLiteral("RecordID")), restricted = rs.Fields(QStringLiteral("Restricted")),
                         timeBank = rs.Fields(QStringLiteral("TimeBankRelated")),
                         code = rs.Fields(QStringLiteral("CategoryColorCode"));
        for (; !rs.isEOF(); rs.MoveNext()) {
            const std::optional<qint64> key = wholeOf(id.Value());
            if (!key) continue;
            traits_.push_back({qint32(*key), wholeOf(restricted.Value()) == 0, wholeOf(timeBank.Value()) == 1, code.Value()});
        }
        rs.Close();
        std::sort(traits_.begin(), traits_.end(), [](const CategoryTraits& a, const CategoryTraits& b) { return a.id < b.id; });
    }
    const CategoryTraits* lookUp(qint32 id) const {
        const auto it = std::lower_bound(traits_.begin(), traits_.end(), id,
                                         [](const CategoryTraits& c, qint32 key) { return c.id < key; });
        return it != traits_.end() && it->id == id ? &*it : nullptr;
    }
    std::vector<CategoryTraits> traits_;
    const CategoryTraits* last_ = nullptr;
    bool every_ = false;
};

// An employee's year from his records and the categories read beside them.
YearReading employeeYearOf(dao::Database db, dao::Recordset& rs, dao::Recordset& categories, qint32 first,
                           qint32 last, const Selection& s) {
    CategoryTraitsById traits(categories);
    const dao::Field date = rs.Fields(QStringLiteral("RecordDate")), category = rs.Fields(QStringLiteral("CategoryID")),
                     counts = rs.Fields(QStringLiteral("Counts")), duration = rs.Fields(QStringLiteral("TotalDuration"));
    const bool timeBank = s.organization != 0;
    YearTally tally(first, last, rs.RecordCount());
    for (; !rs.isEOF(); rs.MoveNext()) {
        const std::optional<qint64> id = wholeOf(category.Value());
        const CategoryTraits* c = id ? traits.find(db, qint32(*id)) : nullptr;
        if (!c) continue;  // the unit's read joins each record to its category
        qint64 what = wholeOf(counts.Value()).value_or(0) & (kShown | kOfTheYear);
        if ((s.category > 0 && *id != s.category) || (!s.hiddenAllowed && !c->visible)) what &= ~qint64(kShown);
        if (timeBank && c->timeBank) what |= kBanked;
        if (!tally.count(what, duration.toDouble())) continue;
        tally.day(wholeOf(date.Value()), c->id, [c] { return c->code; });
    }
    rs.Close();
    return tally.finish();
}

const char* const kDailyHoursSql = "SELECT HoursWorkedDaily FROM Employees WHERE RecordID = ?";

}  // namespace

YearReading ReadCalendarYear(dao::Database db, qint16 fiscalYear, qint32 first, qint32 last, const Selection& s) {
    if (s.employee == 0) {
        const dao::Database::Read read = unitYearRead(fiscalYear, first, last, s);
        dao::Recordset rs = db.OpenRecordset(read.sql, read.params);
        return unitYearOf(rs, first, last);
    }
    std::vector<dao::Recordset> rs = db.OpenRecordsets({employeeRecordsRead(fiscalYear, s), yearCategoriesRead(fiscalYear)});
    return employeeYearOf(db, rs[0], rs[1], first, last, s);
}

float ReadDailyHours(dao::Database db, qint32 employee) {
    if (employee <= 0) return 0;
    return float(scalar(db, QLatin1String(kDailyHoursSql), {employee}).toDouble());
}

BuildReading ReadCalendarBuild(dao::Database db, qint16 fiscalYear, qint32 first, qint32 last, const Selection& s,
                               bool withYear) {
    // The year's reads go first: the server answers them while the small
    // reads after them are still to run, and their rows are taken apart
    // meanwhile. The day length's read follows them: they keep one plan,
    // under one setting.
    const bool employee = s.employee != 0;
    std::vector<dao::Database::Read> reads;
    reads.reserve(4);
    if (withYear && employee) {
        reads.push_back(employeeRecordsRead(fiscalYear, s));
        reads.push_back(yearCategoriesRead(fiscalYear));
    } else if (withYear) {
        reads.push_back(unitYearRead(fiscalYear, first, last, s));
    }
    if (s.employee > 0) reads.push_back({QLatin1String(kDailyHoursSql), {s.employee}, true});
    reads.push_back(holidays::LiveHolidaysRead(first, last));
    std::vector<dao::Recordset> rs = db.OpenRecordsets(reads);
    BuildReading out;
    size_t next = 0;
    if (withYear && employee) {
        out.year = employeeYearOf(db, rs[0], rs[1], first, last, s);
        next = 2;
    } else if (withYear) {
        out.year = unitYearOf(rs[next++], first, last);
    }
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

// The year-to-date time-bank statistics (Report_CummulativeTB_Global, _Org,
// _Dept, _Group, _Indiv) on the list report frame: per employee one row with
// the time accumulated, claimed, paid and borrowed in the displayed fiscal
// year and the balance, every live record counted, pending ones included.
#include "core/modCommon.h"
#include "db/Dao.h"
#include "reports/ListFamilies.h"
#include "reports/PickerCallers.h"
#include "reports/YearToDate.h"
#include "ui/DataWindow.h"

#include <optional>

using namespace modCommon;

namespace reports {

namespace {

const char* const kYtdBankSystemNames[4] = {"Time accumulated", "Time claimed", "Time paid", "Time borrowed"};

}  // namespace

QStringList YtdTimeBankCells(const std::array<float, 4>& stored, float dailyHours) {
    const float accumulated = stored[0];
    const float claimed = -stored[1];
    const float paid = -stored[2];
    const float borrowed = -stored[3];
    const float balance = accumulated - ((claimed + paid) + borrowed);
    QStringList cells;
    cells.reserve(5);
    for (const float figure : {accumulated, claimed, paid, borrowed, balance})
        cells << SectionTotalText(figure, dailyHours);
    return cells;
}

YtdTimeBankFigures::YtdTimeBankFigures(const FigureInputs& in)
    : data_(in.data), reading_(in.reading), english_(in.english), employees_(in.employees) {}

std::unique_ptr<YtdTimeBankFigures> YtdTimeBankFigures::Read(const FigureInputs& in, ResumeNext& err) {
    std::unique_ptr<YtdTimeBankFigures> figures(new YtdTimeBankFigures(in));
    // Active or not; read in RecordID order, a later row of one SystemName
    // replacing an earlier one.
    const QString sql = QStringLiteral("SELECT ") +
                        (in.english ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName")) +
                        QStringLiteral(" AS Catg, RecordID, SystemName, Restricted FROM Categories WHERE "
                                       "FiscalYear = ? AND TimeBankRelated = 1 ORDER BY RecordID");
    YtdTimeBankCategories& found = figures->categories_;
    if (!YtdEachRow(in.data, err, sql, {giFiscalYear}, [&found](const dao::Recordset& rs) {
            const QString systemName = rs.Fields(QStringLiteral("SystemName")).toString();
            for (size_t i = 0; i < found.size(); ++i)
                if (systemName == QLatin1String(kYtdBankSystemNames[i])) {
                    found[i] = {rs.Fields(QStringLiteral("Catg")).toString(),
                                rs.Fields(QStringLiteral("RecordID")).toInt(),
                                rs.Fields(QStringLiteral("Restricted")).toInt()};
                    break;
                }
        }))
        return nullptr;
    // Every employee's sums of the global scope, and the one employee's of
    // the individual scope, need no list: they are read beside it. Those of
    // a unit are read by the ids the list gives, once it is in.
    if (in.reading == RecordReading::WholeScope) {
        if (in.scope == ListScope::Global) figures->scope_ = YtdEmployees();
        if (in.scope == ListScope::Employee) figures->scope_ = YtdEmployees::Only(in.members.mlEmployee);
    }
    return figures;
}

std::optional<dao::Database::Read> YtdTimeBankFigures::readBesideEmployees() const {
    if (!scope_) return std::nullopt;
    dao::Database::Read read;
    read.sql = sumsByEmployeeSql(*scope_, read.params);
    return read;
}

bool YtdTimeBankFigures::takeBesideEmployees(dao::Recordset& rows, ResumeNext& err) {
    return YtdEachRowOf(rows, err, sumsByEmployeeRow());
}

// One row per employee and category: the plain reading, kept for one
// employee at a time.
bool YtdTimeBankFigures::readSums(const YtdEmployees& who, ResumeNext& err) {
    QVariantList params;
    QStringList marks;
    for (const YtdTimeBankCategory& c : categories_) {
        marks << QStringLiteral("?");
        params << c.id;  // a missing category binds 0, which no record has
    }
    const QString sql =
        QStringLiteral("SELECT Attendance.EmployeeID, Attendance.CategoryID, SUM(Attendance.TotalDuration) AS Banked "
                       "FROM Attendance WHERE Attendance.CancelledDate = 0 AND Attendance.CategoryID IN (") +
        marks.join(QStringLiteral(", ")) + QLatin1Char(')') +
        who.condition(QStringLiteral("Attendance.EmployeeID"), params) +
        QStringLiteral(" GROUP BY Attendance.EmployeeID, Attendance.CategoryID");
    return YtdEachRow(data_, err, sql, params, [this](const dao::Recordset& rs) {
        const qint32 category = rs.Fields(QStringLiteral("CategoryID")).toInt();
        for (size_t i = 0; i < categories_.size(); ++i)
            if (categories_[i].id != 0 && categories_[i].id == category) {
                Banked& banked = sums_[rs.Fields(QStringLiteral("EmployeeID")).toInt()];
                banked.stored[i] = float(rs.Fields(QStringLiteral("Banked")).toDouble());
                banked.found[i] = true;
            }
    });
}

bool YtdTimeBankFigures::readListedSums(ResumeNext& err) {
    listedRead_ = true;
    for (const YtdEmployees& who : YtdEmployees::Listed(employees_)) {
        QVariantList params;
        const QString sql = sumsByEmployeeSql(who, params);
        if (!YtdEachRow(data_, err, sql, params, sumsByEmployeeRow())) return false;
    }
    return true;
}

// The same sums with one row per employee: a year's records of a whole
// scope come back as a quarter of the rows. A sum of no record reads Null
// (a duration is never Null).
QString YtdTimeBankFigures::sumsByEmployeeSql(const YtdEmployees& who, QVariantList& params) const {
    QStringList columns{QStringLiteral("Attendance.EmployeeID")};
    QStringList marks;
    for (size_t i = 0; i < categories_.size(); ++i) {
        columns << QStringLiteral("SUM(CASE WHEN Attendance.CategoryID = ? THEN Attendance.TotalDuration END) AS S") +
                       QString::number(i);
        params << categories_[i].id;
    }
    for (const YtdTimeBankCategory& c : categories_) {
        marks << QStringLiteral("?");
        params << c.id;  // a missing category binds 0, which no record has
    }
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM Attendance WHERE Attendance.CancelledDate = 0 AND "
                          "Attendance.CategoryID IN (") +
           marks.join(QStringLiteral(", ")) + QLatin1Char(')') +
           who.condition(QStringLiteral("Attendance.EmployeeID"), params) +
           QStringLiteral(" GROUP BY Attendance.EmployeeID");
}

std::function<void(const dao::Recordset&)> YtdTimeBankFigures::sumsByEmployeeRow() {
    // The columns, found by name once for all rows.
    struct Fields {
        std::optional<dao::Field> employee;
        std::array<std::optional<dao::Field>, 4> sum;
    };
    return [this, fields = std::optional<Fields>()](const dao::Recordset& rs) mutable {
        if (!fields) {
            fields.emplace();
            fields->employee.emplace(rs.Fields(QStringLiteral("EmployeeID")));
            for (size_t i = 0; i < categories_.size(); ++i)
                fields->sum[i].emplace(rs.Fields(QStringLiteral("S") + QString::number(i)));
        }
        Banked& banked = sums_[fields->employee->toInt()];
        for (size_t i = 0; i < categories_.size(); ++i) {
            if (categories_[i].id == 0) continue;
            const QVariant sum = fields->sum[i]->Value();
            banked.stored[i] = float(sum.toDouble());
            banked.found[i] = !sum.isNull();
        }
    };
}

QStringList YtdTimeBankFigures::columnTitles() const {
    QStringList titles;
    for (const YtdTimeBankCategory& c : categories_) titles << c.name;
    return titles;  // the balance keeps the family's own title
}

bool YtdTimeBankFigures::addRows(ReportGrid& grid, SectionContext& section, ResumeNext& err) {
    const qint32 employee = section.employee.employeeId;
    if (reading_ == RecordReading::PerEmployee && !read_.contains(employee)) {
        if (!readSums(YtdEmployees::Only(employee), err))
            return false;
        read_.insert(employee);
    }
    if (reading_ == RecordReading::WholeScope && !scope_ && !listedRead_ && !readListedSums(err)) return false;
    std::array<float, 4> stored{};
    if (const auto banked = sums_.constFind(employee); banked != sums_.constEnd()) {
        stored = banked->stored;
        // A figure made of a hidden category's records would be mailed to
        // employees who may not see it.
        for (size_t i = 0; i < categories_.size(); ++i)
            if (banked->found[i] && categories_[i].restricted == 1) section.members.mblnHiddenCatgFound = true;
    }
    grid.addDetailRow(YtdTimeBankCells(stored, section.employee.dailyHours));
    return true;
}

const ListFamily& YearToDateTimeBank() {
    static const ListFamily family = [] {
        ListFamily f;
        f.commandPrefix = QStringLiteral("YTD TIME BANK");
        f.titleEnglish = "Year-to-date time bank statistics";
        f.titleFrench = "Statistiques annuelles des banques de temps";
        // The first four titles are the year's time-bank categories' names (columnTitles).
        for (int i = 0; i < 4; ++i) f.columns.push_back({"", "", 17, CellAlign::RightBottom});
        f.columns.push_back({"Balance", "Solde", 17, CellAlign::RightBottom});
        f.emptyEnglish = "";
        f.emptyFrench = "";
        f.coversFiscalYear = true;
        f.mergedColumns = 5;
        f.englishGlobalLabel = kYtdGlobalScopeLabel;
        f.figures = [](const FigureInputs& in, ResumeNext& err) -> std::unique_ptr<SectionFigures> {
            return YtdTimeBankFigures::Read(in, err);
        };
        f.figuresBeforeEmployees = true;
        return f;
    }();
    return family;
}

}  // namespace reports

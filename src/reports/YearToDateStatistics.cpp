// The year-to-date statistics (Report_YTD_Global, _Org, _Dept, _Group,
// _Indiv) on the list report frame: per employee the chosen categories
// available to him with entitlement, carried-over balance, time taken up to
// today, time booked after it and the balance left, then his time banked.
#include "core/Environment.h"
#include "db/BoundList.h"
#include "core/modCommon.h"
#include "db/Dao.h"
#include "reports/CategoryChoice.h"
#include "reports/ListFamilies.h"
#include "reports/PickerCallers.h"
#include "reports/ReportRun.h"
#include "reports/YearToDate.h"
#include "ui/DataWindow.h"
#include "ui/MessageBox.h"

#include <algorithm>

using namespace modCommon;

namespace reports {

namespace {

quint64 ytdPairKey(qint32 employee, qint32 category) {
    return (quint64(quint32(employee)) << 32) | quint32(category);
}

}  // namespace

std::vector<YtdEmployees> YtdEmployees::Listed(const std::vector<EmployeeSlot>& employees) {
    // Bounded so that a large organisation stays within either engine's
    // number of bound values.
    constexpr size_t kIdsPerRead = 500;
    const size_t perRead = EmployeesPerReadSetting() > 0 ? size_t(EmployeesPerReadSetting()) : kIdsPerRead;
    std::vector<YtdEmployees> reads;
    for (size_t first = 0; first < employees.size(); first += perRead) {
        YtdEmployees who;
        who.kind = Kind::Listed;
        const size_t end = std::min(employees.size(), first + perRead);
        for (size_t i = first; i < end; ++i) who.ids.push_back(employees[i].employeeId);
        reads.push_back(std::move(who));
    }
    return reads;
}

YtdEmployees YtdEmployees::Only(qint32 employeeId) {
    YtdEmployees who;
    who.kind = Kind::Listed;
    who.ids = {employeeId};
    return who;
}

QString YtdEmployees::condition(const QString& column, QVariantList& params) const {
    if (kind == Kind::Everyone) return {};
    return QStringLiteral(" AND ") + column + QStringLiteral(" IN (") + dao::BindList(ids, params) +
           QLatin1Char(')');
}

bool YtdEachRow(DataWindow& data, ResumeNext& err, const QString& sql, const QVariantList& params,
                const std::function<void(const dao::Recordset&)>& eachRow) {
    OpenQueryWithRetry(data, err, sql, params, dao::dbOpenForwardOnly);
    if (err.Number() == dao::errNoCurrentRecord) err.Clear();
    if (err.Number() != 0) return false;
    return YtdEachRowOf(data.datAbsence.recordset(), err, eachRow);
}

bool YtdEachTypedRow(DataWindow& data, ResumeNext& err, const QString& sql, const QVariantList& params,
                     const std::function<void()>& start, const std::function<void(const dao::TypedRow&)>& eachRow) {
    const auto read = [&] {
        start();
        return err.PassOver([&] { data.datAbsence.database().ReadTyped(sql, params, eachRow); });
    };
    err.Clear();
    if (read()) return true;
    if (!IsReconnectError(err.Number())) return false;
    err.Clear();
    data.ConnectToDatabase();
    return read();
}

bool YtdEachRowOf(dao::Recordset& rs, ResumeNext& err, const std::function<void(const dao::Recordset&)>& eachRow) {
    for (;;) {
        bool atEnd = true;
        if (!err.PassOver([&] { atEnd = rs.isEOF(); })) return false;
        if (atEnd) return true;
        if (!err.PassOver([&] { eachRow(rs); })) return false;
        if (!err.PassOver([&] { rs.MoveNext(); })) return false;
    }
}

QStringList YtdCategoryCells(const YtdCategory& c, const EmployeeSlot& employee) {
    auto text = [&employee](float hours) { return SectionTotalText(hours, employee.dailyHours); };
    // Each computed figure is worked out from the single values and rounded once.
    const double entitled = double(c.annualEntitlement) + double(c.carriedOver);
    const float total = float(entitled);
    const float balance = float(entitled - (double(c.taken) + double(c.booked)));
    const bool monitored = c.monitored == 1;
    QStringList cells{c.name,
                      monitored && c.annualEntitlement == 0 ? Tr("Not specified", "Non spécifié")
                                                            : text(c.annualEntitlement),
                      text(c.carriedOver),
                      text(total),
                      text(c.taken),
                      text(c.booked),
                      text(monitored ? balance : 0.0f)};
    for (int i = 7; i <= 11; ++i) cells << QString();
    cells << QStringLiteral("0") << QString::number(c.hidden) << QString::number(employee.canViewComments)
          << QString::number(employee.canViewHidden);
    return cells;
}

YtdStatisticsFigures::YtdStatisticsFigures(const FigureInputs& in)
    : data_(in.data), scope_(in.scope), members_(in.members), reading_(in.reading), english_(in.english),
      today_(dayNumber(environment().today())) {}

std::unique_ptr<YtdStatisticsFigures> YtdStatisticsFigures::Read(const FigureInputs& in, ResumeNext& err) {
    std::unique_ptr<YtdStatisticsFigures> figures(new YtdStatisticsFigures(in));
    if (!figures->readReportWide(err)) return nullptr;
    if (in.reading == RecordReading::WholeScope && !in.employees.empty()) {
        // Every employee at once on the server, which groups as it scans.
        // The file groups by sorting every row read, in memory (its
        // temporary store is kept there): beyond a small office, a read of
        // a few hundred employees at a time keeps that sort, and the
        // process, from growing with the office.
        constexpr size_t kSortedAtOnce = 2000;
        const bool server = in.data.datAbsence.database().IsServer();
        const bool small = in.employees.size() <= kSortedAtOnce && EmployeesPerReadSetting() == 0;
        const bool everyone = in.scope == ListScope::Global && (server || small);
        const std::vector<YtdEmployees> reads =
            everyone ? std::vector<YtdEmployees>{YtdEmployees()} : YtdEmployees::Listed(in.employees);
        for (const YtdEmployees& who : reads)
            if (!figures->readEmployees(who, err)) return nullptr;
    }
    return figures;
}

bool YtdStatisticsFigures::readReportWide(ResumeNext& err) {
    // The chosen categories that may be listed at all, in the name order of
    // the current language; the ids are bound.
    const QString name = english_ ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");
    QVariantList params{giFiscalYear};
    QString sql = QStringLiteral("SELECT RecordID, ") + name +
                  QStringLiteral(" AS Catg, RequiresMonitoring, Restricted, IsPublic FROM Categories "
                                 "WHERE FiscalYear = ? AND Active = 1 AND TimeBankRelated = 0 AND RecordID IN (") +
                  dao::BindList(pickers::SelectedCategoryIds(), params) + QLatin1Char(')');
    if (!members_.mblnIncludeHiddenCatg) sql += QStringLiteral(" AND Restricted = 0");
    sql += QStringLiteral(" ORDER BY ") + name + QStringLiteral(" COLLATE LOCALE, RecordID");
    chosen_.clear();
    if (!YtdEachRow(data_, err, sql, params, [this](const dao::Recordset& rs) {
            YtdCategory c;
            c.id = rs.Fields(QStringLiteral("RecordID")).toInt();
            c.name = rs.Fields(QStringLiteral("Catg")).toString();
            c.monitored = rs.Fields(QStringLiteral("RequiresMonitoring")).toInt();
            c.hidden = rs.Fields(QStringLiteral("Restricted")).toInt();
            c.isPublic = rs.Fields(QStringLiteral("IsPublic")).toInt();
            chosen_.push_back(c);
        }))
        return false;

    std::vector<qint32> ids;
    for (const YtdCategory& c : chosen_) ids.push_back(c.id);
    QVariantList linkParams;
    const QString linkSql =
        QStringLiteral("SELECT DepartmentID, CategoryID FROM CategoriesDepartments WHERE IsUsed = 1 AND "
                       "CategoryID IN (") +
        dao::BindList(ids, linkParams) + QLatin1Char(')');
    links_.clear();
    if (!YtdEachRow(data_, err, linkSql, linkParams, [this](const dao::Recordset& rs) {
            links_[rs.Fields(QStringLiteral("DepartmentID")).toInt()].insert(
                rs.Fields(QStringLiteral("CategoryID")).toInt());
        }))
        return false;

    // The year's time-bank categories: their records are found by their ids
    // (the category index) rather than by a join over every record.
    bankCategories_.clear();
    hiddenBankCategories_.clear();
    if (!YtdEachRow(data_, err,
                    QStringLiteral("SELECT RecordID, Restricted FROM Categories WHERE FiscalYear = ? AND "
                                   "TimeBankRelated = 1 ORDER BY RecordID"),
                    {giFiscalYear}, [this](const dao::Recordset& rs) {
                        const qint32 id = rs.Fields(QStringLiteral("RecordID")).toInt();
                        bankCategories_.push_back(id);
                        if (rs.Fields(QStringLiteral("Restricted")).toInt() == 1) hiddenBankCategories_.insert(id);
                    }))
        return false;

    // The department whose links the narrower scopes list.
    scopeDepartment_ = 0;
    auto departmentOf = [this, &err](const char* sql, qint32 id) {
        return YtdEachRow(data_, err, QLatin1String(sql), {id}, [this](const dao::Recordset& rs) {
            scopeDepartment_ = rs.Fields(QStringLiteral("DepartmentID")).toInt();
        });
    };
    switch (scope_) {
    case ListScope::Department: scopeDepartment_ = members_.mlDepartment; break;
    case ListScope::Group:
        if (!departmentOf("SELECT DepartmentID FROM Groups WHERE RecordID = ?", members_.mlGroup)) return false;
        break;
    case ListScope::Employee:
        if (!departmentOf("SELECT DepartmentID FROM Employees WHERE RecordID = ?", members_.mlEmployee))
            return false;
        break;
    default: break;
    }
    return true;
}

bool YtdStatisticsFigures::readEmployees(const YtdEmployees& who, ResumeNext& err) {
    std::vector<qint32> monitored, all;
    for (const YtdCategory& c : chosen_) {
        all.push_back(c.id);
        if (c.monitored == 1) monitored.push_back(c.id);
    }
    // Entitlements: of several rows of one category, the active one, then the lowest RecordID.
    if (!monitored.empty()) {
        QVariantList params;
        QString sql =
            QStringLiteral("SELECT Entitlements.EmployeeID, Entitlements.CategoryID, Entitlements.AnnualEntitlement, "
                           "Entitlements.CarriedOver FROM Entitlements WHERE Entitlements.CategoryID IN (") +
            dao::BindList(monitored, params) + QLatin1Char(')');
        // Appended after the ids: the values follow the text's order.
        sql += who.condition(QStringLiteral("Entitlements.EmployeeID"), params) +
            QStringLiteral(" ORDER BY Entitlements.EmployeeID, Entitlements.CategoryID, CASE WHEN "
                           "Entitlements.Active = 1 THEN 0 ELSE 1 END, Entitlements.RecordID");
        // The rows already in before an attempt that failed are kept apart
        // from those of the read that succeeds.
        QHash<quint64, Entitlement> found;
        if (!YtdEachTypedRow(
                data_, err, sql, params, [&found] { found.clear(); },
                [&found](const dao::TypedRow& row) {
                    const quint64 key = ytdPairKey(qint32(row.whole(0)), qint32(row.whole(1)));
                    if (!found.contains(key)) found.insert(key, {float(row.number(2)), float(row.number(3))});
                }))
            return false;
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            if (!entitlements_.contains(it.key())) entitlements_.insert(it.key(), it.value());
    }
    // In one pass over the records of the chosen and the time-bank
    // categories, per employee and category: the effective ones taken up
    // to and including today and booked after it, and every live one of a
    // time-bank category (pending and future ones included), whose sum is
    // the time banked; a hidden one among them keeps the report from the mail.
    // The listed employees' records are found by the employees' index (the
    // unary plus keeps the categories' from being taken, whose records are
    // nearly all of the year's).
    std::vector<qint32> read = all;
    read.insert(read.end(), bankCategories_.begin(), bankCategories_.end());
    if (read.empty()) return true;
    QVariantList params{today_, today_};
    QString sql =
        QStringLiteral("SELECT Attendance.EmployeeID, Attendance.CategoryID, SUM(CASE WHEN Attendance.Submitted = 0 "
                       "AND Attendance.RecordDate <= ? THEN Attendance.TotalDuration ELSE 0 END) AS Taken, SUM(CASE "
                       "WHEN Attendance.Submitted = 0 AND Attendance.RecordDate > ? THEN Attendance.TotalDuration ELSE "
                       "0 END) AS Booked, SUM(Attendance.TotalDuration) AS Live FROM Attendance WHERE "
                       "Attendance.CancelledDate = 0 AND +Attendance.CategoryID IN (") +
        dao::BindList(read, params) + QLatin1Char(')');
    sql += who.condition(QStringLiteral("Attendance.EmployeeID"), params) +
           QStringLiteral(" GROUP BY Attendance.EmployeeID, Attendance.CategoryID");
    const QSet<qint32> bank(bankCategories_.begin(), bankCategories_.end());
    QHash<qint32, double> banked;
    QHash<quint64, std::pair<float, float>> sums;
    QSet<qint32> hiddenBanked;
    const auto start = [&] {
        banked.clear();
        sums.clear();
        hiddenBanked.clear();
    };
    // The columns by place: employee, category, taken, booked, live.
    if (!YtdEachTypedRow(data_, err, sql, params, start, [&](const dao::TypedRow& row) {
            const qint32 employee = qint32(row.whole(0));
            const qint32 category = qint32(row.whole(1));
            if (bank.contains(category)) {
                banked[employee] += row.number(4);
                if (hiddenBankCategories_.contains(category)) hiddenBanked.insert(employee);
                return;
            }
            sums.insert(ytdPairKey(employee, category), {float(row.number(2)), float(row.number(3))});
        }))
        return false;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) sums_.insert(it.key(), it.value());
    for (auto it = banked.cbegin(); it != banked.cend(); ++it) banked_.insert(it.key(), float(it.value()));
    hiddenBanked_.unite(hiddenBanked);
    return true;
}

qint32 YtdStatisticsFigures::linkedDepartment(const EmployeeSlot& employee) const {
    switch (scope_) {
    case ListScope::Department:
    case ListScope::Group: return scopeDepartment_;
    case ListScope::Employee: return employee.departmentId != 0 ? scopeDepartment_ : 0;
    default: return employee.departmentId;
    }
}

bool YtdStatisticsFigures::CategoriesOf(const EmployeeSlot& employee, std::vector<YtdCategory>& out,
                                        ResumeNext& err) {
    out.clear();
    if (reading_ == RecordReading::PerEmployee && !read_.contains(employee.employeeId)) {
        if (!readEmployees(YtdEmployees::Only(employee.employeeId), err)) return false;
        read_.insert(employee.employeeId);
    }
    // The department form in the narrower scopes, else the employee's own
    // department, else (no department) the public categories.
    const bool publicForm =
        (scope_ == ListScope::Global || scope_ == ListScope::Organization || scope_ == ListScope::Employee) &&
        employee.departmentId == 0;
    const auto linked = links_.find(linkedDepartment(employee));
    for (const YtdCategory& chosen : chosen_) {
        const bool listed = publicForm ? chosen.isPublic == 1
                                       : linked != links_.end() && linked->second.contains(chosen.id);
        if (!listed) continue;
        YtdCategory c = chosen;
        const quint64 key = ytdPairKey(employee.employeeId, c.id);
        if (c.monitored == 1) {
            const Entitlement e = entitlements_.value(key);
            c.annualEntitlement = e.annual;
            c.carriedOver = e.carried;
        }
        const auto sums = sums_.value(key, {0.0f, 0.0f});
        c.taken = sums.first;
        c.booked = sums.second;
        if (c.hidden == 1) members_.mblnHiddenCatgFound = true;
        out.push_back(c);
    }
    return true;
}

float YtdStatisticsFigures::TimeBanked(const EmployeeSlot& employee, ResumeNext& err, bool& ok) {
    ok = true;
    if (reading_ == RecordReading::PerEmployee && !read_.contains(employee.employeeId)) {
        ok = readEmployees(YtdEmployees::Only(employee.employeeId), err);
        if (!ok) return 0;
        read_.insert(employee.employeeId);
    }
    // His time banked counts records of a hidden time-bank category: the
    // report must not be mailed.
    if (hiddenBanked_.contains(employee.employeeId)) members_.mblnHiddenCatgFound = true;
    return banked_.value(employee.employeeId, 0.0f);
}

bool YtdStatisticsFigures::addRows(ReportGrid& grid, SectionContext& section, ResumeNext& err) {
    std::vector<YtdCategory> categories;
    if (!CategoriesOf(section.employee, categories, err)) return false;
    for (const YtdCategory& c : categories)
        grid.addDetailRow(YtdCategoryCells(c, section.employee));
    bool ok = true;
    const float banked = TimeBanked(section.employee, err, ok);
    if (!ok) return false;
    // A total row in both languages, so the outputs treat the French label
    // as the English one.
    grid.addTotalRow(Tr("TOTAL TIME BANKED:", "TEMPS EN BANQUE:"),
                     SectionTotalText(banked, section.employee.dailyHours), 0, false);
    return true;
}

const ListFamily& YearToDateStatistics() {
    static const ListFamily family = [] {
        ListFamily f;
        f.commandPrefix = QStringLiteral("YTD STATS");
        f.titleEnglish = "Year-to-date statistical report";
        f.titleFrench = "Statistiques annuelles";
        f.columns = {{"Category", "Catégorie", 19, CellAlign::LeftCentre},
                     {"Annual entitlement", "Temps alloué", 11, CellAlign::RightBottom},
                     {"Carried over", "Solde reporté", 11, CellAlign::RightBottom},
                     {"Total entitlement", "Total alloué", 11, CellAlign::RightBottom},
                     {"Taken", "Utilisé", 11, CellAlign::RightBottom},
                     {"Booked", "Réservé", 11, CellAlign::RightBottom},
                     {"Balance", "Solde", 11, CellAlign::RightBottom}};
        f.emptyEnglish = "";
        f.emptyFrench = "";
        f.asksCategories = true;
        f.coversFiscalYear = true;
        f.scopeUnitHeadings = true;
        f.englishGlobalLabel = kYtdGlobalScopeLabel;
        f.englishOrganizationLabel = "Organization (division):";
        f.figures = [](const FigureInputs& in, ResumeNext& err) -> std::unique_ptr<SectionFigures> {
            return YtdStatisticsFigures::Read(in, err);
        };
        return f;
    }();
    return family;
}

}  // namespace reports

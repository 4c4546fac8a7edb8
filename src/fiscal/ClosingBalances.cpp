#include "fiscal/ClosingBalances.h"

#include "attendance/HoursText.h"
#include "core/modCommon.h"
#include "db/BoundList.h"
#include "db/DaoError.h"

#include <QCollator>
#include <QStringList>
#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

namespace fiscal {

namespace {

bool english() { return modCommon::gblnEnglish == -1; }

// The first 25 characters, blanks up to 26, added to `out`: a line is made
// for every balance, and again for its sort key.
void appendColumn(QString& out, const QString& text) {
    const QStringView cut = QStringView(text).left(25);
    out += cut;
    out.resize(out.size() + 26 - cut.size(), QLatin1Char(' '));
}

QString nameOf(const QString& familyName, const QString& firstName) {
    return familyName + QStringLiteral(", ") + firstName;
}
QString nameOf(const dao::Recordset& rs) {
    return nameOf(rs.Fields(QStringLiteral("FamilyName")).toString(), rs.Fields(QStringLiteral("FirstName")).toString());
}

// Record id -> the first copy of it in the next year (lowest id).
std::unordered_map<qint32, qint32> successorsIn(dao::Database db, const QString& table, qint16 nextYear) {
    std::unordered_map<qint32, qint32> out;
    db.ReadTyped(QStringLiteral("SELECT RecordID, PreviousID FROM %1 WHERE FiscalYear = ? AND PreviousID <> 0 "
                                "ORDER BY RecordID")
                     .arg(table),
                 {nextYear}, [&out](const dao::TypedRow& row) {
                     out.emplace(qint32(row.whole(1)), qint32(row.whole(0)));
                 });
    return out;
}

quint64 pairKey(qint32 employee, qint32 category) {
    return (quint64(quint32(employee)) << 32) | quint32(category);
}

// (employee, category) of the next year -> its entitlement row that takes
// a carried balance: the lowest id of the pair.
std::unordered_map<quint64, qint32> entitlementRowsIn(dao::Database db, qint16 nextYear) {
    std::unordered_map<quint64, qint32> out;
    db.ReadTyped(QStringLiteral("SELECT RecordID, EmployeeID, CategoryID FROM Entitlements WHERE FiscalYear = ?"),
                 {nextYear}, [&out](const dao::TypedRow& row) {
                     const qint32 id = qint32(row.whole(0));
                     const auto [at, isNew] = out.emplace(pairKey(qint32(row.whole(1)), qint32(row.whole(2))), id);
                     if (!isNew && id < at->second) at->second = id;
                 });
    return out;
}

// The used time of the year's employees on the file, by (employee,
// category): every record not cancelled (pending requests included), those
// filed under another year too. The year's records are summed as their
// year's index finds them, in the table's order; reached through each
// employee's records by date, the same rows took twice as long, each found
// by a search of the whole table. Only employees with records filed under
// another year are read again for those: the records of every year's
// employees counted on the employees' index alone tell which. Sums of
// records whose employee is of another year are left for the caller to
// ignore.
std::unordered_map<quint64, double> usedOnFile(dao::Database db, qint16 fiscalYear) {
    std::unordered_map<quint64, double> used;
    std::unordered_map<qint32, qint64> filedInYear;  // employee -> records of the year, cancelled too
    qint64 yearRecords = 0;
    db.ReadTyped(QStringLiteral("SELECT a.EmployeeID, a.CategoryID, SUM(CASE WHEN a.CancelledDate = 0 THEN "
                                "a.TotalDuration ELSE 0 END), COUNT(*) FROM Attendance a WHERE a.FiscalYear = ? "
                                "GROUP BY a.EmployeeID, a.CategoryID"),
                 {fiscalYear}, [&](const dao::TypedRow& row) {
                     const qint32 employee = qint32(row.whole(0));
                     used.emplace(pairKey(employee, qint32(row.whole(1))), row.number(2));
                     filedInYear[employee] += row.whole(3);
                     yearRecords += row.whole(3);
                 });
    // Every record of the table is the year's: no other one to find.
    if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance")).toLongLong() == yearRecords) return used;
    std::vector<qint32> filedElsewhere;
    db.ReadTyped(QStringLiteral("SELECT w.RecordID, (SELECT COUNT(*) FROM Attendance a WHERE a.EmployeeID = "
                                "w.RecordID) FROM Employees w WHERE w.FiscalYear = ?"),
                 {fiscalYear}, [&](const dao::TypedRow& row) {
                     const qint32 employee = qint32(row.whole(0));
                     const auto inYear = filedInYear.find(employee);
                     if (row.whole(1) > (inYear == filedInYear.end() ? 0 : inYear->second))
                         filedElsewhere.push_back(employee);
                 });
    dao::ForEachSlice(filedElsewhere, 500, [&](const std::vector<qint32>& slice) {
        QVariantList params;
        const QString ids = dao::BindList(slice, params);
        params << fiscalYear;
        db.ReadTyped(QStringLiteral("SELECT a.EmployeeID, a.CategoryID, SUM(a.TotalDuration) FROM Attendance a "
                                    "WHERE a.EmployeeID IN (%1) AND a.FiscalYear <> ? AND a.CancelledDate = 0 "
                                    "GROUP BY a.EmployeeID, a.CategoryID")
                         .arg(ids),
                     params, [&](const dao::TypedRow& row) {
                         used[pairKey(qint32(row.whole(0)), qint32(row.whole(1)))] += row.number(2);
                     });
    });
    return used;
}

// The ORDER BY of names. On the server they are citext, which folds both
// texts to lower case at each comparison of a sort: ordering a large
// office's entitlements took most of the list's time. The folded texts,
// made once a row and compared by code point, give citext's own order
// under the database's C.UTF-8 collation. The file's NOCASE stays.
QString nameOrder(const dao::Database& db, const QStringList& columns) {
    if (!db.IsServer()) return columns.join(QStringLiteral(", "));
    QStringList folded;
    for (const QString& column : columns) folded << QStringLiteral("lower(%1) COLLATE ucs_basic").arg(column);
    return folded.join(QStringLiteral(", "));
}

// Each text is made once, and its sort key with it: comparing two keys
// costs a fraction of comparing two texts by the locale, and a large
// office's list compares its lines a million times and more. The lines
// are put in order by their places, the keys staying where they are.
template <typename Line>
void sortByText(std::vector<Line>& lines) {
    // As the database orders names: by the locale, case aside.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(lines.size());
    for (const Line& line : lines) keys.push_back(collator.sortKey(line.text()));
    const auto before = [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; };
    // The lines mostly come in this order already (the database sorts by
    // name): one pass tells whether there is anything to sort.
    std::size_t i = 1;
    while (i < keys.size() && !before(i, i - 1)) ++i;
    if (i >= keys.size()) return;
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // A few lines out of place (two employees of one name) each move a step
    // or two: put in by insertion, within a budget of steps, the rest then
    // sorted in full. Both keep lines of equal keys in their order.
    std::size_t steps = 0;
    const std::size_t budget = 4 * order.size();
    for (; i < order.size() && steps <= budget; ++i) {
        const std::size_t line = order[i];
        std::size_t to = i;
        for (; to > 0 && before(line, order[to - 1]) && steps <= budget; --to, ++steps) order[to] = order[to - 1];
        order[to] = line;
    }
    if (steps > budget) std::stable_sort(order.begin(), order.end(), before);
    std::vector<Line> sorted;
    sorted.reserve(lines.size());
    for (const std::size_t at : order) sorted.push_back(std::move(lines[at]));
    lines = std::move(sorted);
}

} // namespace

std::optional<NextFiscalYear> FindNextFiscalYear(dao::Database db, qint32 closingYearEnd) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, CommencingDate FROM FiscalYears "
                                              "WHERE CommencingDate = ? ORDER BY RecordID"),
                               {closingYearEnd + 1});
    if (rs.isEOF()) return std::nullopt;
    return NextFiscalYear{qint16(rs.Fields(QStringLiteral("RecordID")).toInt()),
                          rs.Fields(QStringLiteral("CommencingDate")).toInt()};
}

void SortBalanceLines(std::vector<EntitlementBalanceLine>& lines) { sortByText(lines); }
void SortBalanceLines(std::vector<TimeBankBalanceLine>& lines) { sortByText(lines); }

QString EntitlementBalanceLine::text() const {
    const QString hours = attendance::HoursText(balance);
    QString out;
    out.reserve(52 + hours.size());
    appendColumn(out, employee);
    appendColumn(out, category);
    return out += hours;
}

QString TimeBankBalanceLine::text() const {
    QString direction;
    if (english())
        direction = balance > 0 ? QStringLiteral("Time accumulated          ") : QStringLiteral("Time owed by the employee ");
    else
        direction = balance > 0 ? QStringLiteral("Temps accumulé            ") : QStringLiteral("Temps dû par l'employé(e) ");
    QString out;
    appendColumn(out, employee);
    return out + direction + attendance::HoursText(balance);
}

QString LoadingEntitlementsText() {
    return english() ? QStringLiteral("***  WAIT!  ***\nLoading employee entitlements...")
                     : QStringLiteral("***  VEUILLEZ PATIENTER!  ***\nChargement des soldes de temps alloué en cours...");
}

QString LoadingTimeBanksText() {
    return english() ? QStringLiteral("***  WAIT!  ***\nLoading employee time bank balances...")
                     : QStringLiteral("***  VEUILLEZ PATIENTER!  ***\nChargement des soldes des banques de temps des "
                                      "employés en cours...");
}

QString RecordsProcessedText(int handled, int total) {
    return english() ? QStringLiteral("***  PROCESSING DATA...  ***\n%1 records processed out of %2").arg(handled).arg(total)
                     : QStringLiteral("***  TRAITEMENT DES DONNÉES EN COURS...  ***\n%1 enregistrements traités sur %2")
                           .arg(handled)
                           .arg(total);
}

std::vector<EntitlementBalanceLine> LoadEntitlementBalances(dao::Database db, qint16 fiscalYear,
                                                            qint32 closingYearEnd, const LoadProgress& progress,
                                                            BalanceLineOrder order) {
    std::vector<EntitlementBalanceLine> lines;
    const auto next = FindNextFiscalYear(db, closingYearEnd);
    if (!next) return lines;
    const auto employees = successorsIn(db, QStringLiteral("Employees"), next->id);
    const auto categories = successorsIn(db, QStringLiteral("Categories"), next->id);
    const QString categoryName = english() ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");

    struct Row {
        EntitlementBalanceLine line;
        float annual = 0, used = 0;
    };
    std::vector<Row> rows;
    const bool server = db.IsServer();
    std::unordered_map<quint64, double> usedOfFile;  // the file's sums, by (employee, category)
    // One grouped statement: the used time of every employee and category
    // of the year, records not cancelled (pending requests included). Its
    // rows are read typed, by their columns' places: on the server they
    // come in binary, with no text written out there nor read back here
    // for a large office's hundreds of thousands of values.
    const auto read = [&](const QString& sql, const QVariantList& params) {
        const auto take = [&](const dao::TypedRow& v) {
            const auto employee = employees.find(qint32(v.whole(1)));
            const auto category = categories.find(qint32(v.whole(2)));
            if (employee == employees.end() || category == categories.end()) return;
            Row row;
            row.line.employee = nameOf(v.text(5), v.text(6));
            row.line.category = v.text(7);
            row.line.successorEmployee = employee->second;
            row.line.successorCategory = category->second;
            row.line.recordId = qint32(v.whole(0));
            row.line.ticked = v.whole(4) == 1;
            row.annual = float(v.number(3));
            if (server) {
                row.used = float(v.number(8));  // Null (no record) reads 0
            } else if (v.whole(8) == fiscalYear) {
                const auto at = usedOfFile.find(pairKey(qint32(v.whole(1)), qint32(v.whole(2))));
                if (at != usedOfFile.end()) row.used = float(at->second);
            }
            rows.push_back(std::move(row));
        };
        // The server's planner weighs the join that keeps the year's
        // employees as too small a part of the records to share the scan of
        // the whole table among its workers, and sums a large office's
        // records alone, three times as slowly: told that starting them is
        // cheap, it shares it. Taken back at once, whatever the read did.
        if (!server) return db.ReadTyped(sql, params, take);
        db.Execute(QStringLiteral("SET parallel_setup_cost = 100"));
        try {
            db.ReadTyped(sql, params, take);
        } catch (const dao::DaoError&) {
            try {
                db.Execute(QStringLiteral("RESET parallel_setup_cost"));
            } catch (const dao::DaoError&) {
                // The read's own error is the one told.
            }
            throw;
        }
        db.Execute(QStringLiteral("RESET parallel_setup_cost"));
    };
    // The used time counts every record of the year's employees, those
    // filed under another year too. On the server that join of millions of
    // records with their employees was most of the read: there the year's
    // records are summed by themselves, as its index finds them, and only
    // the few filed under another year are joined to their employees; the
    // sums of an employee of another year, which the join left out, are
    // left out by the employee's own year. The file sums them apart
    // (usedOnFile) and reads the employee's year with each line.
    const QString used = QStringLiteral(
        "SELECT p.EmployeeID, p.CategoryID, SUM(p.Used) AS Used FROM (SELECT a.EmployeeID, a.CategoryID, "
        "SUM(a.TotalDuration) AS Used FROM Attendance a WHERE a.FiscalYear = ? AND a.CancelledDate = 0 "
        "GROUP BY a.EmployeeID, a.CategoryID UNION ALL SELECT a.EmployeeID, a.CategoryID, "
        "SUM(a.TotalDuration) AS Used FROM Attendance a INNER JOIN Employees w ON w.RecordID = "
        "a.EmployeeID WHERE w.FiscalYear = ? AND (a.FiscalYear < ? OR a.FiscalYear > ?) AND "
        "a.CancelledDate = 0 GROUP BY a.EmployeeID, a.CategoryID) p GROUP BY p.EmployeeID, p.CategoryID");
    if (!server) usedOfFile = usedOnFile(db, fiscalYear);
    QVariantList params;
    if (server) params << fiscalYear << fiscalYear << fiscalYear << fiscalYear << fiscalYear;
    params << fiscalYear;
    read(QStringLiteral(
             "SELECT n.RecordID, n.EmployeeID, n.CategoryID, n.AnnualEntitlement, n.MayBeCarriedOver, e.FamilyName, "
             "e.FirstName, c.%1 AS CategoryName, %3 FROM Entitlements n "
             "INNER JOIN Employees e ON e.RecordID = n.EmployeeID "
             "INNER JOIN Categories c ON c.RecordID = n.CategoryID %4"
             "WHERE n.FiscalYear = ? AND n.Active = 1 AND n.AnnualEntitlement <> 0 "
             "ORDER BY %2, n.RecordID")
             .arg(categoryName,
                  nameOrder(db, {QStringLiteral("e.FamilyName"), QStringLiteral("e.FirstName"),
                                 QStringLiteral("c.") + categoryName}),
                  server ? QStringLiteral("CASE WHEN e.FiscalYear = ? THEN u.Used END AS Used")
                         : QStringLiteral("e.FiscalYear"),
                  server ? QStringLiteral("LEFT JOIN (%1) u ON u.EmployeeID = n.EmployeeID AND u.CategoryID = "
                                          "n.CategoryID ")
                               .arg(used)
                         : QString()),
         params);
    // The server's closing updates its rows by their ids, read here with
    // the list: the change mark tells it whether they still stand.
    std::unordered_map<quint64, qint32> successorRows;
    if (server) successorRows = entitlementRowsIn(db, next->id);
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        Row& row = rows[std::size_t(i)];
        row.line.balance = row.annual - row.used;
        if (const auto at = successorRows.find(pairKey(row.line.successorEmployee, row.line.successorCategory));
            at != successorRows.end())
            row.line.successorRow = at->second;
        if (progress) progress(i, total);
        if (row.line.balance != 0) lines.push_back(std::move(row.line));
    }
    if (order == BalanceLineOrder::ByText) sortByText(lines);
    return lines;
}

TimeBankBalances LoadTimeBankBalances(dao::Database db, qint16 fiscalYear, qint32 closingYearEnd,
                                      const LoadProgress& progress, BalanceLineOrder order) {
    TimeBankBalances out;
    const auto next = FindNextFiscalYear(db, closingYearEnd);
    if (next) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, SystemName FROM Categories WHERE FiscalYear = ? "
                                                  "AND SystemName IN ('Time accumulated', 'Time borrowed') "
                                                  "ORDER BY RecordID"),
                                   {next->id});
        for (; !rs.isEOF(); rs.MoveNext()) {
            qint32& member = rs.Fields(QStringLiteral("SystemName")).toString() == QLatin1String("Time accumulated")
                                 ? out.accumulatedCategory
                                 : out.borrowedCategory;
            if (member == 0) member = rs.Fields(QStringLiteral("RecordID")).toInt();
        }
    }
    if (out.accumulatedCategory == 0 || out.borrowedCategory == 0) {
        out.categoriesMissing = true;
        return out;
    }

    std::map<qint32, TimeBankBalanceLine> copies;  // by the closing year's employee
    {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, PreviousID, OrganizationID, DepartmentID, GroupID "
                                                  "FROM Employees WHERE FiscalYear = ? AND PreviousID <> 0 "
                                                  "ORDER BY RecordID"),
                                   {next->id});
        for (; !rs.isEOF(); rs.MoveNext()) {
            TimeBankBalanceLine copy;
            copy.successorEmployee = rs.Fields(QStringLiteral("RecordID")).toInt();
            copy.organizationId = qint16(rs.Fields(QStringLiteral("OrganizationID")).toInt());
            copy.departmentId = rs.Fields(QStringLiteral("DepartmentID")).toInt();
            copy.groupId = rs.Fields(QStringLiteral("GroupID")).toInt();
            copies.emplace(rs.Fields(QStringLiteral("PreviousID")).toInt(), copy);
        }
    }

    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT e.RecordID, e.FamilyName, e.FirstName, SUM(a.TotalDuration) AS Banked "
                       "FROM Employees e INNER JOIN Attendance a ON a.EmployeeID = e.RecordID "
                       "INNER JOIN Categories c ON c.RecordID = a.CategoryID "
                       "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 AND c.TimeBankRelated = 1 "
                       "AND a.CancelledDate = 0 GROUP BY e.RecordID, e.FamilyName, e.FirstName "
                       "ORDER BY %1, e.RecordID")
            .arg(nameOrder(db, {QStringLiteral("e.FamilyName"), QStringLiteral("e.FirstName")})),
        {fiscalYear});
    std::vector<TimeBankBalanceLine> candidates;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const auto copy = copies.find(rs.Fields(QStringLiteral("RecordID")).toInt());
        if (copy == copies.end()) continue;
        TimeBankBalanceLine line = copy->second;
        line.employee = nameOf(rs);
        line.balance = float(rs.Fields(QStringLiteral("Banked")).toDouble());
        candidates.push_back(std::move(line));
    }
    const int total = int(candidates.size());
    for (int i = 0; i < total; ++i) {
        TimeBankBalanceLine& line = candidates[std::size_t(i)];
        if (line.balance == 0) continue;
        if (progress) progress(i, total);
        line.category = line.balance > 0 ? out.accumulatedCategory : out.borrowedCategory;
        out.lines.push_back(std::move(line));
    }
    if (order == BalanceLineOrder::ByText) sortByText(out.lines);
    return out;
}

} // namespace fiscal

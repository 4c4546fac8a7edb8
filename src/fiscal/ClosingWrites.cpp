#include "fiscal/ClosingWrites.h"

#include "db/BoundArray.h"
#include "db/BoundList.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <span>
#include <utility>

namespace fiscal {

namespace {

// Cuts the lines into batches of at most `perBatch` ticked lines; `write`
// gets the indexes of a batch's ticked lines, then `done` hears of every
// line of the batch, in order, as when each line was written on its own.
template <class Line, class Write>
void inClosingBatches(const std::vector<Line>& lines, std::size_t perBatch, Write write,
                      const ClosingLinesDone& done) {
    std::vector<std::size_t> batch;
    std::size_t told = 0;
    int ticked = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].ticked) batch.push_back(i);
        if (batch.size() < perBatch && i + 1 < lines.size()) continue;
        if (!batch.empty()) write(batch);
        batch.clear();
        for (; told <= i; ++told) {
            if (lines[told].ticked) ++ticked;
            if (done) done(ticked);
        }
    }
}

const QString kClosingTimeBankInsert = QStringLiteral(
    "INSERT INTO Attendance (FiscalYear, EmployeeID, GroupID, DepartmentID, OrganizationID, "
    "CategoryID, RecordDate, Duration, StartTime, EndTime, TimeMultiplicator, TotalDuration, "
    "WholeDay, Comment, Justified, Submitted, SubmittedDateTime, SubmittedBy, SubmittedTo_First, "
    "SubmittedTo_Second, RequestStatus, ApprovedDateTime, ApprovedBy, DeniedDateTime, DeniedBy, "
    "ApprovalRefusalMessage, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, CancelledBy, "
    "CancelledDate) VALUES ");
// One record's values: kTimeBankValuesPerRecord of them bound.
const QString kClosingTimeBankValues = QStringLiteral(
    "(?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1, ?, 0, ?, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, '', '', 'SYSTEM', ?, '', 0, '', 0)");

// The same record as the server's INSERT … SELECT writes it, its lines'
// values read from the arrays in their order (the records' ids follow it).
const QString kServerTimeBankSelect = QStringLiteral(
    " SELECT ?, v.EmployeeID, v.GroupID, v.DepartmentID, v.OrganizationID, v.CategoryID, ?, v.Hours, 0, 0, 1, "
    "v.Hours, 0, ?, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, '', '', 'SYSTEM', ?, '', 0, '', 0 FROM unnest(CAST(? AS INTEGER "
    "ARRAY), CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY), "
    "CAST(? AS DOUBLE PRECISION ARRAY)) WITH ORDINALITY AS v (EmployeeID, GroupID, DepartmentID, OrganizationID, "
    "CategoryID, Hours, Position) ORDER BY v.Position");

// Each row once, its balances in the lines' order.
using RowBalances = std::vector<std::pair<qint32, std::vector<double>>>;
RowBalances balancesByRow(const std::vector<EntitlementBalanceLine>& lines, const std::vector<qint32>& rows,
                          const std::vector<std::size_t>& batch) {
    RowBalances adds;
    std::map<qint32, std::size_t> addsOf;
    for (const std::size_t i : batch) {
        const auto [at, isNew] = addsOf.emplace(rows[i], adds.size());
        if (isNew) adds.push_back({rows[i], {}});
        adds[at->second].second.push_back(double(lines[i].balance));
    }
    return adds;
}

// "CarriedOver + ? + ?" adds a row's balances one after the other, as two
// UPDATEs would.
void writeCarriedByCase(const RowBalances& adds, const ClosingWrite& write) {
    if (adds.empty()) return;
    QString sql = QStringLiteral("UPDATE Entitlements SET CarriedOver = CASE RecordID");
    QVariantList params;
    std::vector<qint32> ids;
    for (const auto& [row, balances] : adds) {
        sql += QStringLiteral(" WHEN ? THEN CarriedOver");
        params << row;
        for (const double balance : balances) {
            sql += QStringLiteral(" + ?");
            params << balance;
        }
        ids.push_back(row);
    }
    sql += QStringLiteral(" END WHERE RecordID IN (%1)").arg(dao::BindList(ids, params));
    write(sql, params);
}

} // namespace

SuccessorRows FindSuccessorRows(dao::Database db, qint16 nextYear, const std::vector<EntitlementBalanceLine>& lines,
                                std::size_t employeesPerLookup) {
    SuccessorRows out;
    out.rows.assign(lines.size(), 0);
    const bool server = db.IsServer();
    if (employeesPerLookup == 0) employeesPerLookup = server ? lines.size() : kSuccessorEmployeesPerLookup;
    employeesPerLookup = std::max<std::size_t>(employeesPerLookup, 1);
    std::vector<std::size_t> ticked;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].ticked) ticked.push_back(i);
    for (std::size_t from = 0, to = 0; from < ticked.size(); from = to) {
        std::set<qint32> employeeSet;
        for (; to < ticked.size(); ++to) {
            const qint32 employee = lines[ticked[to]].successorEmployee;
            if (employeeSet.size() == employeesPerLookup && !employeeSet.count(employee)) break;
            employeeSet.insert(employee);
        }
        const std::vector<qint32> employees(employeeSet.begin(), employeeSet.end());
        QVariantList params;
        // The server takes the employees as one array.
        const QString marks = server ? QStringLiteral("?") : dao::BindList(employees, params);
        if (server) params << dao::NumbersArray(employees);
        // The year and the lowest id are told apart here, not in the
        // statement: with them there the file engine reads every row of the
        // year, or of the table, for each batch instead of the employees'.
        std::map<std::pair<qint32, qint32>, qint32> rowOf;
        // Read forward, each column found once: tens of thousands of rows.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, FiscalYear, EmployeeID, CategoryID FROM "
                                                  "Entitlements WHERE EmployeeID %1")
                                       .arg(server ? QStringLiteral("= ANY(CAST(? AS INTEGER ARRAY))")
                                                   : QStringLiteral("IN (%1)").arg(marks)),
                                   params, dao::dbOpenForwardOnly);
        const dao::Field recordId = rs.Fields(QStringLiteral("RecordID")),
                         fiscalYear = rs.Fields(QStringLiteral("FiscalYear")),
                         employee = rs.Fields(QStringLiteral("EmployeeID")),
                         category = rs.Fields(QStringLiteral("CategoryID"));
        for (; !rs.isEOF(); rs.MoveNext()) {
            if (fiscalYear.toInt() != nextYear) continue;
            const qint32 id = recordId.toInt();
            const auto [at, isNew] = rowOf.emplace(std::make_pair(employee.toInt(), category.toInt()), id);
            if (!isNew && id < at->second) at->second = id;
        }
        rs.Close();
        for (std::size_t k = from; k < to; ++k) {
            const EntitlementBalanceLine& line = lines[ticked[k]];
            const auto row = rowOf.find({line.successorEmployee, line.successorCategory});
            if (row == rowOf.end()) {
                out.missing = &line;
                return out;
            }
            out.rows[ticked[k]] = row->second;
        }
    }
    return out;
}

void CarryEntitlementBalances(const std::vector<EntitlementBalanceLine>& lines, const std::vector<qint32>& rows,
                              const ClosingWrite& write, const ClosingLinesDone& done) {
    inClosingBatches(
        lines, kEntitlementLinesPerBatch,
        [&](const std::vector<std::size_t>& batch) { writeCarriedByCase(balancesByRow(lines, rows, batch), write); },
        done);
}

namespace {

// A row of the next year once, with the pair it belongs to and its
// balances in the lines' order (held by the caller, all rows' together).
struct CarryTarget {
    qint32 row, employee, category;
    std::span<const double> balances;
};

// "CASE <count> WHEN 1 THEN CarriedOver + <balance 1> …": a row's
// balances added one after the other, as one UPDATE a line did, for each
// number of balances the rows take; `balance` names the k-th (from 1).
template <class Balance>
QString carriedSum(const QString& count, const std::set<std::size_t>& counts, Balance balance) {
    QString sum = QStringLiteral("CASE ") + count;
    for (const std::size_t n : counts) {
        sum += QStringLiteral(" WHEN %1 THEN CarriedOver").arg(n);
        for (std::size_t k = 0; k < n; ++k) sum += QStringLiteral(" + ") + balance(k + 1);
    }
    return sum + QStringLiteral(" END");
}

// The k-th balance of each target (0 past a target's last), in the targets' order.
std::vector<double> kthBalances(const std::vector<const CarryTarget*>& targets, std::size_t k) {
    std::vector<double> balances;
    balances.reserve(targets.size());
    for (const CarryTarget* t : targets) balances.push_back(k < t->balances.size() ? t->balances[k] : 0.0);
    return balances;
}

// One UPDATE for `targets`, each row found by its id, taken only while it
// still belongs to the year and the pair it was read with; its balances
// added one after the other, as one UPDATE a line did. The arrays are
// unnested in the select list, value by value, rather than stored whole
// first as a FROM would (a tenth of a second for a large organisation). A
// row that takes fewer balances than the most reads zeros it never adds.
qint64 carryOnServer(const std::vector<const CarryTarget*>& targets, qint16 nextYear,
                     const ClosingCountedWrite& write) {
    std::set<std::size_t> counts;  // the numbers of balances the rows take
    std::vector<qint32> rows, employees, categories, balanceCounts;
    for (const CarryTarget* t : targets) {
        counts.insert(t->balances.size());
        rows.push_back(t->row);
        employees.push_back(t->employee);
        categories.push_back(t->category);
        balanceCounts.push_back(qint32(t->balances.size()));
    }
    QVariantList params{dao::NumbersArray(rows), dao::NumbersArray(employees), dao::NumbersArray(categories),
                        dao::NumbersArray(balanceCounts)};
    const std::size_t most = *counts.rbegin();
    QString arrays;
    for (std::size_t k = 0; k < most; ++k) {
        arrays += QStringLiteral(", unnest(CAST(? AS DOUBLE PRECISION ARRAY)) AS Balance%1").arg(k + 1);
        params << dao::NumbersArray(kthBalances(targets, k));
    }
    const QString sum = carriedSum(QStringLiteral("l.Balances"), counts,
                                   [](std::size_t k) { return QStringLiteral("l.Balance%1").arg(k); });
    params << nextYear;
    return write(QStringLiteral("UPDATE Entitlements SET CarriedOver = %1 FROM (SELECT unnest(CAST(? AS INTEGER ARRAY)) "
                                "AS RecordID, unnest(CAST(? AS INTEGER ARRAY)) AS EmployeeID, unnest(CAST(? AS "
                                "INTEGER ARRAY)) AS CategoryID, unnest(CAST(? AS INTEGER ARRAY)) AS Balances%2) AS l "
                                "WHERE Entitlements.RecordID = l.RecordID AND Entitlements.FiscalYear = ? AND "
                                "Entitlements.EmployeeID = l.EmployeeID AND Entitlements.CategoryID = l.CategoryID")
                     .arg(sum, arrays),
                 params);
}

// The same for a run of targets whose ids lie close together (sorted): the
// arrays span the run's ids, each target's values at the place of its id
// (the id less the one before the run's first), the places between them
// holding no balance and so taking no row. The server reads the rows of
// the run's ids once and finds each one's values by its place.
qint64 carryRunOnServer(const std::vector<const CarryTarget*>& run, qint16 nextYear, const ClosingCountedWrite& write) {
    const qint32 first = run.front()->row, last = run.back()->row;
    const std::size_t span = std::size_t(last - first) + 1;
    std::set<std::size_t> counts;  // the numbers of balances the rows take
    std::vector<qint32> employees(span, 0), categories(span, 0), balanceCounts(span, 0);
    for (const CarryTarget* t : run) {
        const std::size_t at = std::size_t(t->row - first);
        counts.insert(t->balances.size());
        employees[at] = t->employee;
        categories[at] = t->category;
        balanceCounts[at] = qint32(t->balances.size());
    }
    QVariantList params{first - 1, dao::NumbersArray(employees), dao::NumbersArray(categories),
                        dao::NumbersArray(balanceCounts)};
    const std::size_t most = *counts.rbegin();
    QString arrays;
    for (std::size_t k = 0; k < most; ++k) {
        arrays += QStringLiteral(", CAST(? AS DOUBLE PRECISION ARRAY) AS Balance%1").arg(k + 1);
        std::vector<double> balances(span, 0.0);
        for (const CarryTarget* t : run)
            if (k < t->balances.size()) balances[std::size_t(t->row - first)] = t->balances[k];
        params << dao::NumbersArray(balances);
    }
    const QString place = QStringLiteral("[Entitlements.RecordID - l.Before]");
    const QString sum = carriedSum(QStringLiteral("l.Balances") + place, counts,
                                   [&place](std::size_t k) { return QStringLiteral("l.Balance%1").arg(k) + place; });
    params << first << last << nextYear;
    return write(QStringLiteral("UPDATE Entitlements SET CarriedOver = %1 FROM (SELECT CAST(? AS INTEGER) AS Before, "
                                "CAST(? AS INTEGER ARRAY) AS EmployeeID, CAST(? AS INTEGER ARRAY) AS CategoryID, "
                                "CAST(? AS INTEGER ARRAY) AS Balances%2) AS l WHERE Entitlements.RecordID BETWEEN ? AND "
                                "? AND Entitlements.FiscalYear = ? AND l.Balances%3 > 0 AND Entitlements.EmployeeID = "
                                "l.EmployeeID%3 AND Entitlements.CategoryID = l.CategoryID%3")
                     .arg(sum, arrays, place),
                 params);
}

// Carries `targets` (sorted by id): each run that `runs` takes as one by
// itself, the rest together.
qint64 carryTargetsOnServer(const std::vector<const CarryTarget*>& targets, qint16 nextYear,
                            const ClosingCountedWrite& write, const CarryRuns& runs) {
    qint64 carried = 0;
    std::vector<const CarryTarget*> joined;
    const auto rowAt = [&targets](std::size_t i) { return targets[i]->row; };
    for (std::size_t from = 0, to = 0; from < targets.size(); from = to) {
        to = dao::PlaceRunEnd(from, targets.size(), rowAt, runs);
        const std::size_t span = std::size_t(targets[to - 1]->row - targets[from]->row) + 1;
        if (dao::GoesByPlace(to - from, span, runs)) {
            carried += carryRunOnServer({targets.begin() + std::ptrdiff_t(from), targets.begin() + std::ptrdiff_t(to)},
                                        nextYear, write);
        } else {
            joined.insert(joined.end(), targets.begin() + std::ptrdiff_t(from), targets.begin() + std::ptrdiff_t(to));
        }
    }
    if (!joined.empty()) carried += carryOnServer(joined, nextYear, write);
    return carried;
}

} // namespace

bool CarryEntitlementBalancesOnServer(const std::vector<EntitlementBalanceLine>& lines,
                                      const std::vector<qint32>& rows, qint16 nextYear,
                                      const ClosingCountedWrite& write, const ClosingLinesDone& done,
                                      const CarryRuns& runs) {
    // The ticked lines by their rows, in the order of the ids, as the rows
    // mostly stand in the table; a row's lines in their own order.
    std::vector<std::pair<qint32, std::size_t>> byRow;
    byRow.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].ticked) continue;
        if (rows[i] == 0) return false;
        byRow.emplace_back(rows[i], i);
    }
    std::sort(byRow.begin(), byRow.end());
    std::vector<double> balances;
    balances.reserve(byRow.size());
    for (const auto& [row, i] : byRow) balances.push_back(double(lines[i].balance));
    std::vector<CarryTarget> targets;
    for (std::size_t k = 0, first = 0; k < byRow.size(); ++k) {
        if (k + 1 < byRow.size() && byRow[k + 1].first == byRow[k].first) continue;
        const EntitlementBalanceLine& line = lines[byRow[first].second];
        targets.push_back({byRow[k].first, line.successorEmployee, line.successorCategory,
                           std::span<const double>(balances).subspan(first, k + 1 - first)});
        first = k + 1;
    }
    // The rows that take few balances go in one statement; a row that takes
    // more goes with those that take as many, so that no array is mostly
    // the zeros of the few.
    std::map<std::size_t, std::vector<const CarryTarget*>> statements;
    for (const CarryTarget& t : targets)
        statements[t.balances.size() <= kCarriedCountsInOneStatement ? 0 : t.balances.size()].push_back(&t);
    qint64 carried = 0;
    for (const auto& [count, group] : statements) carried += carryTargetsOnServer(group, nextYear, write, runs);
    if (carried != qint64(targets.size())) return false;
    int ticked = 0;
    for (const EntitlementBalanceLine& line : lines) {
        if (line.ticked) ++ticked;
        if (done) done(ticked);
    }
    return true;
}

void WriteTimeBankRecords(const std::vector<TimeBankBalanceLine>& lines, const TimeBankRecordStamp& stamp,
                          const ClosingWrite& write, const ClosingLinesDone& done, ClosingEngine engine) {
    if (engine == ClosingEngine::Server) {
        inClosingBatches(
            lines, kServerLinesPerStatement,
            [&](const std::vector<std::size_t>& batch) {
                std::vector<qint32> employees, groups, departments, organizations, categories;
                std::vector<double> hours;
                for (const std::size_t i : batch) {
                    const TimeBankBalanceLine& line = lines[i];
                    employees.push_back(line.successorEmployee);
                    groups.push_back(line.groupId);
                    departments.push_back(line.departmentId);
                    organizations.push_back(line.organizationId);
                    categories.push_back(line.category);
                    hours.push_back(double(line.balance));
                }
                write(kClosingTimeBankInsert.chopped(QStringLiteral(" VALUES ").size()) + kServerTimeBankSelect,
                      {stamp.nextYear, stamp.firstDay, stamp.comment, stamp.today, dao::NumbersArray(employees),
                       dao::NumbersArray(groups), dao::NumbersArray(departments), dao::NumbersArray(organizations),
                       dao::NumbersArray(categories), dao::NumbersArray(hours)});
            },
            done);
        return;
    }
    inClosingBatches(
        lines, kTimeBankRecordsPerInsert,
        [&](const std::vector<std::size_t>& batch) {
            Q_ASSERT(kClosingTimeBankValues.count(QLatin1Char('?')) == kTimeBankValuesPerRecord);
            QStringList values;
            QVariantList params;
            for (const std::size_t i : batch) {
                const TimeBankBalanceLine& line = lines[i];
                values << kClosingTimeBankValues;
                params << stamp.nextYear << line.successorEmployee << line.groupId << line.departmentId
                       << line.organizationId << line.category << stamp.firstDay << double(line.balance)
                       << double(line.balance) << stamp.comment << stamp.today;
            }
            write(kClosingTimeBankInsert + values.join(QStringLiteral(", ")), params);
        },
        done);
}

} // namespace fiscal

#include "startup/AttendanceCostFill.h"

#include "core/RecordCosts.h"
#include "db/BoundArray.h"
#include "db/BoundList.h"
#include "db/DatabaseSchema.h"
#include "db/ServerDatabase.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

struct EmployeeRate {
    qint64 id;
    float rate;
};

std::vector<EmployeeRate> ratesOfYear(dao::Database db, int fiscalYear) {
    std::vector<EmployeeRate> out;
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT \"RecordID\", \"HourlyRate\" FROM \"Employees\" WHERE \"FiscalYear\" = ?"), {fiscalYear});
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("RecordID")).toLongLong(), RateOf(rs.Fields(QStringLiteral("HourlyRate")))});
    return out;
}

// "a" = ?, "b" = ? for the cost columns the upgrade added, with their values.
std::pair<QString, QVariantList> costAssignments(const QStringList& columns, const QString& rate, qint64 unit,
                                                 qint64 extended) {
    const std::pair<const char*, QVariant> all[] = {
        {"HourlyRate", rate}, {"UnitCost", unit}, {"ExtendedCost", extended}};
    QStringList sets;
    QVariantList values;
    for (const auto& [column, value] : all) {
        if (!columns.contains(QLatin1String(column))) continue;
        sets << QStringLiteral("\"%1\" = ?").arg(QLatin1String(column));
        values << value;
    }
    return {sets.join(QLatin1String(", ")), values};
}

// The distinct durations of the year's records, by employee.
std::map<qint64, std::vector<QVariant>> durationsByEmployee(dao::Database db, int fiscalYear) {
    std::map<qint64, std::vector<QVariant>> out;
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT a.\"EmployeeID\", a.\"TotalDuration\" FROM \"Attendance\" a INNER JOIN \"Employees\" e "
                       "ON e.\"RecordID\" = a.\"EmployeeID\" WHERE e.\"FiscalYear\" = ? "
                       "GROUP BY a.\"EmployeeID\", a.\"TotalDuration\""),
        {fiscalYear});
    for (; !rs.isEOF(); rs.MoveNext())
        out[rs.Fields(QStringLiteral("EmployeeID")).toLongLong()].push_back(rs.Fields(QStringLiteral("TotalDuration")).Value());
    return out;
}

// Durations per statement: well inside the engines' limits on parameters.
constexpr size_t kDurationsPerStatement = 200;

// One employee's records in a few statements: the rate and unit cost are
// the same for all of them, and the extended cost is computed here (in
// single precision, as for one record) for each distinct duration and
// chosen in the statement by the record's duration.
void fillEmployee(dao::Database db, const QStringList& columns, qint64 employee, float rate,
                  const std::vector<QVariant>& durations) {
    QStringList sharedColumns = columns;
    const bool extended = sharedColumns.removeAll(QStringLiteral("ExtendedCost")) > 0;
    auto [shared, values] = costAssignments(sharedColumns, RateText(rate), UnitCostOf(rate), 0);
    if (!extended) {
        if (shared.isEmpty()) return;
        values << employee;
        db.Execute(QStringLiteral("UPDATE \"Attendance\" SET %1 WHERE \"EmployeeID\" = ?").arg(shared), values);
        return;
    }
    const QString prefix = shared.isEmpty() ? QString() : shared + QStringLiteral(", ");
    for (size_t from = 0; from < durations.size(); from += kDurationsPerStatement) {
        const size_t to = std::min(durations.size(), from + kDurationsPerStatement);
        QVariantList params = values;
        QStringList whens, in;
        for (size_t i = from; i < to; ++i) {
            // The cost is the program's own number: a literal keeps the
            // CASE an integer on both engines.
            whens << QStringLiteral("WHEN ? THEN ") + dao::sqlNumber(ExtendedCostOf(rate, float(durations[i].toDouble())));
            params << durations[i];
        }
        params << employee;
        for (size_t i = from; i < to; ++i) {
            in << QStringLiteral("?");
            params << durations[i];
        }
        db.Execute(QStringLiteral("UPDATE \"Attendance\" SET %1\"ExtendedCost\" = CASE \"TotalDuration\" %2 END "
                                  "WHERE \"EmployeeID\" = ? AND \"TotalDuration\" IN (%3)")
                       .arg(prefix, whens.join(QLatin1Char(' ')), in.join(QStringLiteral(", "))),
                   params);
    }
}

// Without its indexes the table is read whole by every statement, so the
// owner's fill on the server writes every employee's records in one: one
// UPDATE joined to the list of (employee, duration, rate, unit cost,
// extended cost), each column one bound array, the same values the
// per-employee statements write, to the same records.
void fillEmployeesJoined(dao::Database db, const QStringList& columns, const std::vector<EmployeeRate>& employees,
                         const std::map<qint64, std::vector<QVariant>>& durations) {
    const bool extended = columns.contains(QLatin1String("ExtendedCost"));
    QStringList sets;
    for (const auto& [column, value] : {std::pair{"HourlyRate", "rate"}, std::pair{"UnitCost", "unit"},
                                        std::pair{"ExtendedCost", "extended"}})
        if (columns.contains(QLatin1String(column)))
            sets << QStringLiteral("\"%1\" = v.%2").arg(QLatin1String(column), QLatin1String(value));
    if (sets.isEmpty()) return;
    std::vector<qint64> ids, units, extendedCosts;
    std::vector<double> totals;
    QStringList rates;
    for (const EmployeeRate& e : employees) {
        const auto found = durations.find(e.id);
        if (found == durations.end()) continue;
        // A rate's text is digits, a sign and a point: quoted all the same.
        const QString rate = QLatin1Char('"') + RateText(e.rate) + QLatin1Char('"');
        const qint64 unit = UnitCostOf(e.rate);
        // Without the extended cost one row per employee serves.
        const std::vector<QVariant> none{QVariant(0.0)};
        for (const QVariant& d : extended ? found->second : none) {
            ids.push_back(e.id);
            totals.push_back(d.toDouble());
            rates << rate;
            units.push_back(unit);
            extendedCosts.push_back(extended ? ExtendedCostOf(e.rate, float(d.toDouble())) : 0);
        }
    }
    if (ids.empty()) return;
    db.Execute(QStringLiteral("UPDATE \"Attendance\" SET %1 FROM unnest(CAST(? AS INTEGER ARRAY), CAST(? AS DOUBLE "
                              "PRECISION ARRAY), CAST(? AS TEXT ARRAY), CAST(? AS BIGINT ARRAY), CAST(? AS BIGINT "
                              "ARRAY)) AS v (employee, duration, rate, unit, extended) WHERE "
                              "\"Attendance\".\"EmployeeID\" = v.employee%2")
                   .arg(sets.join(QLatin1String(", ")),
                        extended ? QStringLiteral(" AND \"Attendance\".\"TotalDuration\" = v.duration") : QString()),
               {dao::NumbersArray(ids), dao::NumbersArray(totals), dao::ArrayText(rates),
                dao::NumbersArray(units), dao::NumbersArray(extendedCosts)});
}

void fillYear(dao::Database db, const QStringList& columns, int fiscalYear, bool joined) {
    const std::vector<EmployeeRate> employees = ratesOfYear(db, fiscalYear);
    if (employees.empty()) return;
    const bool someRate = std::any_of(employees.begin(), employees.end(), [](const EmployeeRate& e) { return e.rate > 0; });
    if (!someRate) {
        auto [sets, values] = costAssignments(columns, QStringLiteral("0.00"), 0, 0);
        values << fiscalYear;
        db.Execute(QStringLiteral("UPDATE \"Attendance\" SET %1 WHERE \"FiscalYear\" = ?").arg(sets), values);
        return;
    }
    const auto durations = durationsByEmployee(db, fiscalYear);
    if (joined) {
        fillEmployeesJoined(db, columns, employees, durations);
        return;
    }
    for (const EmployeeRate& e : employees) {
        const auto found = durations.find(e.id);
        if (found != durations.end()) fillEmployee(db, columns, e.id, e.rate, found->second);
    }
}

// On the server, in a table whose pages have no room for an update in
// place, every row the fill rewrites is a new row version with an entry in
// each of the table's nine secondary indexes: the fill drops them and
// builds them again once, as the schema declares them, which saves about a
// third of the time (with its statements joined, fillEmployeesJoined); a
// table with room keeps them (the upgrade gives it room first). Only inside
// the caller's transaction, so that a failure brings them back with the
// rows, and only for the table's owner (the upgrade tool; workstations may
// not change the structure). The file engine leaves an index alone when
// none of its columns changes.
bool ownersFillOnServer(dao::Database db) {
    return db.IsServer() && db.InTransaction() &&
           db.Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND "
                                    "tablename = 'attendance' AND pg_has_role(tableowner, 'USAGE')"))
                   .toInt() > 0;
}

// The cost columns came with 1.10; the indexes are those of that level.
const schema::Table& attendanceTable() { return *schema::findMainTable(QStringLiteral("Attendance")); }

} // namespace

float RateOf(const QVariant& storedRate) {
    if (storedRate.isNull()) return 0;
    if (storedRate.typeId() != QMetaType::QString) return float(storedRate.toDouble());
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const auto m = leadingNumber.match(storedRate.toString());
    return m.hasMatch() ? float(m.captured(0).trimmed().toDouble()) : 0.0f;
}

QString RateText(float rate) { return costs::CostsOf(rate, 0).hourlyRate; }

qint64 UnitCostOf(float rate) { return costs::CostsOf(rate, 0).unitCost; }

qint64 ExtendedCostOf(float rate, float totalDuration) { return costs::CostsOf(rate, totalDuration).extendedCost; }

void FillAttendanceCosts(dao::Database db, const QStringList& columns, int fiscalYear, int nextFiscalYear) {
    if (columns.isEmpty()) return;
    const bool joined = ownersFillOnServer(db);
    // A table with room on its pages updates in place, its indexes untouched.
    const bool rebuild = joined && !serverdb::hasRoomForUpdates(db, QStringLiteral("Attendance"));
    if (rebuild)
        for (const QString& sql : schema::dropIndexStatements(attendanceTable(), schema::Level::V1_10)) db.Execute(sql);
    for (int year : {fiscalYear, nextFiscalYear})
        if (year != 0) fillYear(db, columns, year, joined);
    if (rebuild)
        for (const QString& sql :
             schema::indexStatements(attendanceTable(), schema::Level::V1_10, schema::dialectOf(db)))
            db.Execute(sql);
}

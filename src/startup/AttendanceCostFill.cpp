#include "startup/AttendanceCostFill.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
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

void fillYear(dao::Database db, const QStringList& columns, int fiscalYear) {
    const std::vector<EmployeeRate> employees = ratesOfYear(db, fiscalYear);
    if (employees.empty()) return;
    const bool someRate = std::any_of(employees.begin(), employees.end(), [](const EmployeeRate& e) { return e.rate > 0; });
    if (!someRate) {
        auto [sets, values] = costAssignments(columns, QStringLiteral("0.00"), 0, 0);
        values << fiscalYear;
        db.Execute(QStringLiteral("UPDATE \"Attendance\" SET %1 WHERE \"FiscalYear\" = ?").arg(sets), values);
        return;
    }
    for (const EmployeeRate& e : employees) {
        auto records = db.OpenRecordset(
            QStringLiteral("SELECT \"RecordID\", \"TotalDuration\" FROM \"Attendance\" WHERE \"EmployeeID\" = ?"), {e.id});
        for (; !records.isEOF(); records.MoveNext()) {
            const float duration = float(records.Fields(QStringLiteral("TotalDuration")).toDouble());
            auto [sets, values] =
                costAssignments(columns, RateText(e.rate), UnitCostOf(e.rate), ExtendedCostOf(e.rate, duration));
            values << records.Fields(QStringLiteral("RecordID")).Value();
            db.Execute(QStringLiteral("UPDATE \"Attendance\" SET %1 WHERE \"RecordID\" = ?").arg(sets), values);
        }
    }
}

} // namespace

float RateOf(const QVariant& storedRate) {
    if (storedRate.isNull()) return 0;
    if (storedRate.typeId() != QMetaType::QString) return float(storedRate.toDouble());
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const auto m = leadingNumber.match(storedRate.toString());
    return m.hasMatch() ? float(m.captured(0).trimmed().toDouble()) : 0.0f;
}

QString RateText(float rate) { return QString::number(double(rate), 'g', 7); }

qint64 UnitCostOf(float rate) {
    const float hundredths = rate * 100.0f;
    return qint64(std::nearbyint(hundredths));
}

qint64 ExtendedCostOf(float rate, float totalDuration) {
    const float cost = rate * totalDuration;
    const float hundredths = cost * 100.0f;
    return qint64(std::nearbyint(hundredths));
}

void FillAttendanceCosts(dao::Database db, const QStringList& columns, int fiscalYear, int nextFiscalYear) {
    if (columns.isEmpty()) return;
    for (int year : {fiscalYear, nextFiscalYear})
        if (year != 0) fillYear(db, columns, year);
}

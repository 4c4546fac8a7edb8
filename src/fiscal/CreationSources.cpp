/*
 * Compares the entitlement rows held in a creation order with those the database holds now, and
 * returns one line of text for each employee and category pair that differs. Both sides become
 * sets of whole rows, and a difference found in either direction puts the pair in one shared set.
 * An empty result means that no row to be carried was added or changed and that each row of the
 * order still stands.
 */
#include "fiscal/CreationSources.h"

#include "core/modCommon.h"
#include "fiscal/WizardLists.h"

#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

namespace fiscal {

namespace {

// A row as the grid holds it: its pair and its source values.
using SourceRow = std::tuple<qint32, qint32, float, qint16, qint16>;

} // namespace

QStringList EntitlementsMovedSinceRead(dao::Database db, qint16 year, const CreationOrder& order) {
    const std::unordered_set<qint32> employees(order.employees.begin(), order.employees.end());
    const std::unordered_set<qint32> categories(order.categories.begin(), order.categories.end());
    const QString categoryName = modCommon::gblnEnglish == -1 ? QStringLiteral("CategoryEnglishName")
                                                               : QStringLiteral("CategoryFrenchName");
    // Counted as sets of values: a source kept twice gives its rows twice.
    std::set<SourceRow> shown;
    std::set<std::pair<qint32, qint32>> shownPairs;
    // The source hours are compared, not hours(): an edit in the grid would otherwise pass for a
    // change in the database.
    for (const EntitlementWorkRow& r : order.entitlements) {
        shown.insert({r.employeeId, r.categoryId, r.entitlement, r.carryOver, r.active});
        shownPairs.insert({r.employeeId, r.categoryId});
    }
    std::set<SourceRow> now;
    std::map<std::pair<qint32, qint32>, QString> names;
    std::set<std::pair<qint32, qint32>> moved;
    // The year is the employee's. The inner joins drop a row whose employee or category is gone,
    // so if the grid held it, it counts as moved.
    db.ReadTyped(QStringLiteral("SELECT n.EmployeeID, n.CategoryID, n.AnnualEntitlement, n.MayBeCarriedOver, n.Active, "
                                "c.CanBeRemoved, e.FamilyName, e.FirstName, c.%1 FROM Entitlements n "
                                "INNER JOIN Employees e ON e.RecordID = n.EmployeeID "
                                "INNER JOIN Categories c ON c.RecordID = n.CategoryID WHERE e.FiscalYear = ?")
                     .arg(categoryName),
                 {year}, [&](const dao::TypedRow& v) {
                     const qint32 employee = qint32(v.whole(0)), category = qint32(v.whole(1));
                     // Narrowed to the types of the work row, as the sets match on exact values.
                     const SourceRow row{employee, category, float(v.number(2)), qint16(v.whole(3)),
                                         qint16(v.whole(4))};
                     const auto pair = std::make_pair(employee, category);
                     // Entered before the filter below, since the last comparison needs rows
                     // outside the ticked lists too.
                     now.insert(row);
                     // Added or changed: a row the creation carries that the grid did not hold.
                     const bool kept = employees.count(employee) && (v.whole(5) == 0 || categories.count(category));
                     if (!kept && !shownPairs.count(pair)) return;
                     names.emplace(pair, (v.text(6) + QStringLiteral(", ") + v.text(7)).trimmed() +
                                             QStringLiteral(" / ") + v.text(8).trimmed());
                     // With 80 hours shown and 96 now, the new row is caught here and the old one
                     // by the loop below, yet the pair is listed once.
                     if (kept && !shown.count(row)) moved.insert(pair);
                 });
    // Changed or deactivated: a row of the grid that no longer stands so.
    for (const SourceRow& r : shown)
        if (!now.count(r)) moved.insert({std::get<0>(r), std::get<1>(r)});
    TickList lines;
    for (const auto& pair : moved) {
        // A pair the query no longer returned has no name and shows its ids, such as "12 / 7".
        const auto name = names.find(pair);
        lines.push_back({pair.first, name != names.end() ? name->second
                                                         : QStringLiteral("%1 / %2").arg(pair.first).arg(pair.second)});
    }
    SortByText(lines);
    QStringList out;
    for (const ListItem& l : lines) out << l.text;
    return out;
}

} // namespace fiscal

/*
 * Builds the database a fiscal-year creation is timed on, and the order that drives it. The first
 * function fills in a copy of the generated file within one transaction; the second reads such a
 * database through the wizard's own list loaders and turns their ticked rows into an order. Both
 * take employees, categories and dates from the same generated organisation.
 */
#include "FiscalYearSetting.h"

#include "BenchSupport.h"
#include "fiscal/FiscalYearSuccession.h"
#include "fiscal/WizardEntitlements.h"
#include "fiscal/WizardLists.h"

namespace bench {

QString PreparedForCreation(const GeneratedDatabase& data) {
    return PreparedCopy(data, data.file, QStringLiteral("FiscalYear-"), [&data](dao::Database db) {
        const auto& g = data.organisation;
        dao::Transaction transaction(db);
        db.Execute(QStringLiteral("UPDATE Categories SET CanBeRemoved = 1 WHERE SystemName = ''"));
        QStringList tuples;
        QVariantList params;
        // Returns early on an empty batch, since VALUES with no tuples is invalid SQL; this
        // happens at the end when the row count is a multiple of 150.
        const auto flush = [&] {
            if (tuples.isEmpty()) return;
            db.Execute(QStringLiteral("INSERT INTO Entitlements (FiscalYear, EmployeeID, CategoryID, AnnualEntitlement, "
                                      "MayBeCarriedOver, Active) VALUES ") + tuples.join(QStringLiteral(", ")),
                       params);
            tuples.clear();
            params.clear();
        };
        for (size_t e = 0; e < g.employees.size(); ++e) {
            const size_t group = e % g.groups.size();
            // Needs at least as many employees as groups. With 3 groups, employee index 4 gets
            // index 1 as main and index 2 as backup; indexes 0 to 2 would be their own main
            // approver and are skipped.
            const qint32 main = g.employees[group], backup = g.employees[(group + 1) % g.groups.size()];
            if (main != g.employees[e])
                db.Execute(QStringLiteral("UPDATE Employees SET AttendanceApprovedBy_Main = ?, "
                                          "AttendanceApprovedBy_Backup = ? WHERE RecordID = ?"),
                           {main, backup, g.employees[e]});
            for (qint32 c : g.categories) {
                tuples << QStringLiteral("(?, ?, ?, ?, ?, ?)");
                params << g.fiscalYear << g.employees[e] << c << 37.5 << int(e % 2) << 1;
                // 150 tuples of six values keep a statement to 900 bound parameters.
                if (tuples.size() == 150) flush();
            }
        }
        flush();
        transaction.Commit();
    });
}

fiscal::CreationOrder KeepEverything(dao::Database db, const bench::GeneratedOrganisation& g) {
    fiscal::CreationOrder order;
    order.typedName = QStringLiteral("2005");
    order.startDate = g.lastDay + 1;
    order.endDate = fiscal::NewYearEndDate(order.startDate);
    const auto ids = [](const fiscal::TickList& list) { return fiscal::TickedIds(list); };
    const fiscal::TickList organizations = fiscal::LoadOrganizations(db, g.fiscalYear);
    const fiscal::TickList departments = fiscal::LoadDepartments(db, organizations);
    const fiscal::TickList groups = fiscal::LoadGroups(db, departments);
    order.organizations = ids(organizations);
    order.departments = ids(departments);
    order.groups = ids(groups);
    order.employees = ids(fiscal::LoadEmployees(db, g.fiscalYear, {}, {}, {}));
    order.categories = ids(fiscal::LoadCategories(db, g.fiscalYear));
    // Taken before the rows are read, so a change made meanwhile falls after the mark.
    order.entitlementsReadAt = db.CurrentChangeMark();
    for (const fiscal::GridRow& row : fiscal::LoadWorkRows(db, g.fiscalYear, {})) order.entitlements.push_back(row.work);
    order.expectedOrganizations = qint16(order.organizations.size());
    order.expectedDepartments = qint32(order.departments.size());
    order.expectedGroups = qint32(order.groups.size());
    order.expectedEmployees = qint32(order.employees.size());
    order.expectedCategories = qint32(order.categories.size());
    return order;
}

}  // namespace bench

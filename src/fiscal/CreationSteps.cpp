// The steps of the creation run, in their order. Each throws the database's
// error; the run turns it into the step failure protocol.
#include "fiscal/CopyStatements.h"
#include "fiscal/FiscalYearCreation.h"

#include "core/modCommon.h"
#include "db/BoundList.h"
#include "db/DatabaseSchema.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <unordered_map>

namespace fiscal {

namespace {

// Rows per INSERT of the new year's entitlements: five parameters each,
// within the file's 999 values a statement (each statement is a trip to
// the server).
constexpr int kEntitlementBatch = 199;

} // namespace

void FiscalYearCreation::CreateFiscalYear() {
    const QString name = order_->typedName.trimmed();
    if (name.size() > schema::kTextSize) dao::raise(dao::errFieldTooSmall);
    Execute(QStringLiteral("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, EnteredDate, "
                           "EnteredBy, ReloadEmployeesList) VALUES (?, ?, ?, ?, 'ADMIN', 1)"),
            {name, order_->startDate, order_->endDate, today_});
    // The id of this insert, never the highest of the table.
    const qint64 id = db_.LastInsertId();
    if (id <= 0 || id > 32767) dao::raise(dao::errNoCurrentRecord);
    miNewFiscalYear = qint16(id);
    mblnSuccess = -1;
}

void FiscalYearCreation::CopyTicked(const std::vector<qint32>& ticked, const CopyStatement& statement) {
    const size_t perStatement = size_t(std::max(1, copiesPerStatement));
    for (size_t first = 0; first < ticked.size(); first += perStatement) {
        const size_t count = std::min(perStatement, ticked.size() - first);
        QVariantList params;
        if (count == 1)
            params << ticked[first];
        else
            for (size_t i = 0; i < count; ++i) params << qint64(i) << ticked[first + i];
        Execute(statement(miNewFiscalYear, today_, int(count)), params);
        // A row short: a source row is gone, or a parent it needs was not
        // carried over.
        if (db_.RecordsAffected() != qint64(count)) dao::raise(dao::errNoCurrentRecord);
    }
}

void FiscalYearCreation::CreateOrganizations() {
    CopyTicked(order_->organizations, CopyOrganizationStatement);
    mblnSuccess = -1;
}

void FiscalYearCreation::CreateDepartments() {
    CopyTicked(order_->departments, CopyDepartmentStatement);
    mblnSuccess = -1;
}

void FiscalYearCreation::CreateGroups() {
    CopyTicked(order_->groups, CopyGroupStatement);
    mblnSuccess = -1;
}

void FiscalYearCreation::CreateEmployees() {
    CopyTicked(order_->employees, CopyEmployeeStatement);
    mblnSuccess = -1;
}

void FiscalYearCreation::CreateCategories() {
    CopyTicked(order_->categories, CopyCategoryStatement);
    // Then the system categories, which the user cannot leave out: at most
    // eight, by RecordID. A year without any cannot be carried over.
    auto rs = Query(QStringLiteral("SELECT RecordID FROM Categories WHERE CanBeRemoved = 0 AND FiscalYear = ? "
                                   "ORDER BY RecordID"),
                    {modCommon::giFiscalYear});
    if (rs.isEOF()) dao::raise(dao::errNoCurrentRecord);
    std::vector<qint32> system;
    for (; !rs.isEOF() && system.size() < 8; rs.MoveNext()) system.push_back(rs.Fields(QStringLiteral("RecordID")).toInt());
    CopyTicked(system, CopyCategoryStatement);
    mblnSuccess = -1;
}

// PreviousID -> RecordID of the new year's copies in a table; the first
// copy wins should a source have two.
std::vector<std::pair<qint32, qint32>> FiscalYearCreation::CopiesOf(const QString& table) {
    auto rs = Query(QStringLiteral("SELECT RecordID, PreviousID FROM %1 WHERE FiscalYear = ? AND PreviousID > 0 "
                                   "ORDER BY RecordID")
                        .arg(table),
                    {miNewFiscalYear});
    std::vector<std::pair<qint32, qint32>> copies;
    for (; !rs.isEOF(); rs.MoveNext())
        copies.emplace_back(rs.Fields(QStringLiteral("PreviousID")).toInt(), rs.Fields(QStringLiteral("RecordID")).toInt());
    return copies;
}

void FiscalYearCreation::CreateEntitlements() {
    const auto mapOf = [this](const QString& table) {
        std::unordered_map<qint32, qint32> map;
        for (const auto& [previous, copy] : CopiesOf(table)) map.emplace(previous, copy);
        return map;
    };
    const auto employees = mapOf(QStringLiteral("Employees"));
    const auto categories = mapOf(QStringLiteral("Categories"));
    const auto& rows = order_->entitlements;
    mlEntitlementsToProcess = qint32(rows.size());

    const QString head = QStringLiteral("INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, CarriedOver, "
                                        "AnnualEntitlement, MayBeCarriedOver, EnteredBy, EnteredDate, ModifiedBy, "
                                        "ModifiedDate, Active, Comment) VALUES ");
    const QString values = QStringLiteral("(%1, ?, ?, 0, ?, ?, 'SYSTEM', %2, '', 0, ?, 'SYSTEM GENERATED')")
                               .arg(dao::sqlNumber(qint64(miNewFiscalYear)), dao::sqlNumber(qint64(today_)));
    QStringList batch;
    QVariantList params;
    const auto flush = [&] {
        if (batch.isEmpty()) return;
        Execute(head + batch.join(QStringLiteral(", ")), params);
        batch.clear();
        params.clear();
    };
    for (const EntitlementWorkRow& row : rows) {
        const auto employee = employees.find(row.employeeId);
        const auto category = categories.find(row.categoryId);
        // The first row without its employee's and category's copies ends
        // the reproduction; the integrity check then reports the shortfall.
        if (employee == employees.end() || category == categories.end()) break;
        batch << values;
        params << category->second << employee->second << row.hours() << row.carryOver << row.active;
        if (batch.size() == kEntitlementBatch) flush();
    }
    flush();
    mblnSuccess = -1;
}

void FiscalYearCreation::CreateCrossReferencing() {
    Execute(CopyLinksStatement(miNewFiscalYear), {modCommon::giFiscalYear});
    mblnSuccess = -1;
}

// Every copy of an employee who had a main approver points to the new
// year's copies of his approvers; when the main approver was left behind,
// the backup's copy takes his place. An employee without a main approver
// keeps none: only his backup is pointed at its copy, since a copy never
// keeps an id of the displayed year.
void FiscalYearCreation::UpdateApproval() {
    auto rs = Query(QStringLiteral("SELECT RecordID, PreviousID, AttendanceApprovedBy_Main, "
                                   "AttendanceApprovedBy_Backup FROM Employees WHERE FiscalYear = ? "
                                   "ORDER BY RecordID"),
                    {miNewFiscalYear});
    struct Copy {
        qint32 id, main, backup;
    };
    std::unordered_map<qint32, qint32> copyOf;
    std::vector<Copy> withApprovers;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint32 id = rs.Fields(QStringLiteral("RecordID")).toInt();
        copyOf.emplace(rs.Fields(QStringLiteral("PreviousID")).toInt(), id);
        const qint32 main = rs.Fields(QStringLiteral("AttendanceApprovedBy_Main")).toInt();
        const qint32 backup = rs.Fields(QStringLiteral("AttendanceApprovedBy_Backup")).toInt();
        if (main > 0 || backup > 0) withApprovers.push_back({id, main, backup});
    }
    const auto newId = [&copyOf](qint32 source) -> qint32 {
        if (source <= 0) return 0;
        const auto it = copyOf.find(source);
        return it == copyOf.end() ? 0 : it->second;
    };
    // A batch of copies a statement: each CASE gives a copy its two ids.
    const size_t perStatement = size_t(std::max(1, approvalsPerStatement));
    for (size_t first = 0; first < withApprovers.size(); first += perStatement) {
        const size_t last = std::min(withApprovers.size(), first + perStatement);
        QString mainCases = QStringLiteral("CASE RecordID"), backupCases = mainCases;
        QVariantList mainParams, backupParams;
        std::vector<qint32> copies;
        for (size_t i = first; i < last; ++i) {
            const Copy& c = withApprovers[i];
            qint32 newMain = newId(c.main);
            qint32 newBackup = newId(c.backup);
            if (newMain == 0 && c.main > 0) std::swap(newMain, newBackup);
            mainCases += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            backupCases += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            mainParams << c.id << newMain;
            backupParams << c.id << newBackup;
            copies.push_back(c.id);
        }
        QVariantList params = mainParams + backupParams;
        const QString in = dao::BindList(copies, params);
        Execute(QStringLiteral("UPDATE Employees SET AttendanceApprovedBy_Main = %1 END, AttendanceApprovedBy_Backup = "
                               "%2 END WHERE RecordID IN (%3)")
                    .arg(mainCases, backupCases, in),
                params);
    }
    mblnSuccess = -1;
}

void FiscalYearCreation::ValidateNewFiscalYear() {
    const auto count = [this](const char* table, const char* extra = "") {
        return Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FiscalYear = ?%2")
                         .arg(QLatin1String(table), QLatin1String(extra)),
                     {miNewFiscalYear});
    };
    const struct {
        CountedRows rows;
        const char* table;
        const char* extra;
        qint64 expected;
    } checks[] = {
        {CountedRows::Organizations, "Organizations", "", order_->expectedOrganizations},
        {CountedRows::Departments, "Departments", "", order_->expectedDepartments},
        {CountedRows::Groups, "Groups", "", order_->expectedGroups},
        {CountedRows::Employees, "Employees", "", order_->expectedEmployees},
        {CountedRows::Categories, "Categories", " AND CanBeRemoved = 1", order_->expectedCategories},
        {CountedRows::Entitlements, "Entitlements", "", mlEntitlementsToProcess},
    };
    for (const auto& check : checks) {
        const qint64 found = count(check.table, check.extra);
        if (found != check.expected) {
            // Not an error of the database: no line in the error log.
            mblnSuccess = 0;
            AbortFiscalYearCreation();
            const CreationMessage m = CountDiffersMessage(check.rows, found, check.expected, order_->typedName);
            modCommon::ShowMessage(m.title, m.text, 0, 0);
            return;
        }
    }
    mblnSuccess = -1;
}

} // namespace fiscal

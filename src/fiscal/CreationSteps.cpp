// The steps of the creation run, in their order. Each throws the database's
// error; the run turns it into the step failure protocol.
#include "fiscal/CopyStatements.h"
#include "fiscal/FiscalYearCreation.h"

#include "core/modCommon.h"
#include "db/BoundArray.h"
#include "db/DatabaseSchema.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace fiscal {

namespace {

// Rows per INSERT of the new year's entitlements on the file: five
// parameters each, within its 999 values a statement.
constexpr int kEntitlementFileBatch = 199;

// Rows of the new year's entitlements the server takes in one stream: a
// piece the window can repaint after (the client sends ahead of the
// server, by as much as the connection's buffers hold, and a stream's end
// waits for the server to catch up), each adding a few round trips.
constexpr size_t kEntitlementsPerServerStream = 16384;

// Kept rows a copy statement carries: two values each, of the file's 999
// a statement. On the server, a piece the window can repaint after, as
// long as an entitlements' piece (an employee's copy writes ten index
// entries, some of them case-blind texts: about 0.1 ms).
constexpr size_t kCopiesPerFileStatement = 400;
constexpr size_t kCopiesPerServerStatement = 4000;
// Employees' copies with their approvers and units: seven values each.
constexpr size_t kCopiesWithApproversPerFileStatement = 142;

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
    const size_t ownNumber = db_.IsServer() ? kCopiesPerServerStatement : kCopiesPerFileStatement;
    const size_t perStatement = copiesPerStatement > 0 ? size_t(copiesPerStatement) : ownNumber;
    for (size_t first = 0; first < ticked.size(); first += perStatement) {
        const size_t count = std::min(perStatement, ticked.size() - first);
        QVariantList params;
        int rows = int(count);
        if (count == 1) {
            params << ticked[first];
        } else if (db_.IsServer()) {
            // One parameter, however long the list: the server parses a
            // long VALUES list of bound pairs slower than it copies the rows.
            params << dao::NumbersArray(std::vector<qint32>(ticked.begin() + qsizetype(first),
                                                            ticked.begin() + qsizetype(first + count)));
            rows = kTickedAsArray;
        } else {
            for (size_t i = 0; i < count; ++i) params << qint64(i) << ticked[first + i];
        }
        Execute(statement(miNewFiscalYear, today_, rows), params);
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
    employeesFirstCopy_ = 0;
    const auto& ticked = order_->employees;
    // The copies write their approvers' copies themselves, sparing the
    // approvers' step a second write of every row: the first copy gives the
    // id the others follow, one a place in the list's order (the writers'
    // lock keeps other workstations from adding employees meanwhile), and
    // an approver's copy is the one of his first place. The approvers' step
    // checks that the copies took those ids. Their units' copies are sent
    // with them too: the server, which cannot tell how many units the new
    // year holds, otherwise compared each copy with every unit copy.
    struct Source {
        qint32 main, backup, organization, department, group;
    };
    std::unordered_map<qint32, Source> sources;
    if (ticked.size() >= 2) {
        // The displayed year's, whose employees the lists hold. (The
        // server plans a list of thousands of ids slower than it reads
        // the year.)
        lastStatement_ = QStringLiteral("SELECT RecordID, AttendanceApprovedBy_Main, AttendanceApprovedBy_Backup, "
                                        "OrganizationID, DepartmentID, GroupID FROM Employees WHERE FiscalYear = ?");
        lastParams_ = {modCommon::giFiscalYear};
        Probe(lastStatement_);
        db_.ReadTyped(lastStatement_, lastParams_, [&sources](const dao::TypedRow& row) {
            sources.emplace(qint32(row.whole(0)), Source{qint32(row.whole(1)), qint32(row.whole(2)),
                                                         qint32(row.whole(3)), qint32(row.whole(4)),
                                                         qint32(row.whole(5))});
        });
    }
    // One alone, or a source not found: copied as they stand, the
    // approvers' step sets them all (and a missing source fails the copy).
    const bool allFound = std::all_of(ticked.begin(), ticked.end(), [&](qint32 e) { return sources.count(e) > 0; });
    if (ticked.size() < 2 || !allFound) {
        CopyTicked(ticked, CopyEmployeeStatement);
        mblnSuccess = -1;
        return;
    }
    Execute(CopyEmployeeStatement(miNewFiscalYear, today_, 1), {ticked.front()});
    if (db_.RecordsAffected() != 1) dao::raise(dao::errNoCurrentRecord);
    const qint64 firstCopy = db_.LastInsertId();
    if (firstCopy <= 0) dao::raise(dao::errNoCurrentRecord);
    std::unordered_map<qint32, qint64> copyOf;  // the first copy wins
    for (size_t place = 0; place < ticked.size(); ++place) copyOf.emplace(ticked[place], firstCopy + qint64(place));
    const auto copy = [&copyOf](qint32 source) -> std::optional<qint64> {
        const auto it = source > 0 ? copyOf.find(source) : copyOf.end();
        if (it == copyOf.end()) return std::nullopt;
        return it->second;
    };
    // As the approvers' step sets them.
    const auto approversOf = [&](const Source& s) {
        if (s.main <= 0 && s.backup <= 0) return std::pair<qint64, qint64>{s.main, s.backup};
        const auto mainCopy = copy(s.main), backupCopy = copy(s.backup);
        return std::pair<qint64, qint64>{s.main > 0 ? mainCopy.value_or(backupCopy.value_or(0)) : 0,
                                         s.main > 0 && !mainCopy ? 0 : backupCopy.value_or(0)};
    };
    // A unit's first copy in the new year, 0 for a unit left behind.
    const auto organizations = CopiesOf(QStringLiteral("Organizations"));
    const auto departments = CopiesOf(QStringLiteral("Departments"));
    const auto groups = CopiesOf(QStringLiteral("Groups"));
    const auto unitCopy = [](const std::unordered_map<qint32, qint32>& units, qint32 unit) {
        const auto it = unit > 0 ? units.find(unit) : units.end();
        return it == units.end() ? 0 : it->second;
    };
    struct Written {
        qint32 source, main, backup, organization, department, group;
    };
    const auto written = [&](qint32 source) {
        const Source& s = sources.at(source);
        const auto [main, backup] = approversOf(s);
        return Written{source,
                       qint32(main),
                       qint32(backup),
                       unitCopy(organizations, s.organization),
                       unitCopy(departments, s.department),
                       unitCopy(groups, s.group)};
    };
    const size_t ownNumber = db_.IsServer() ? kCopiesPerServerStatement : kCopiesWithApproversPerFileStatement;
    const size_t perStatement = copiesPerStatement > 0 ? size_t(copiesPerStatement) : ownNumber;
    // The text of a full statement is the same each time: made once.
    const QString full = CopyEmployeeWithApproversStatement(miNewFiscalYear, today_,
                                                            db_.IsServer() ? kTickedAsArray : int(perStatement));
    for (size_t first = 1; first < ticked.size(); first += perStatement) {
        const size_t count = std::min(perStatement, ticked.size() - first);
        QVariantList params;
        if (db_.IsServer()) {
            std::array<std::vector<qint32>, 6> columns;  // in the statement's order
            for (size_t i = first; i < first + count; ++i) {
                const Written w = written(ticked[i]);
                columns[0].push_back(w.source);
                columns[1].push_back(w.main);
                columns[2].push_back(w.backup);
                columns[3].push_back(w.organization);
                columns[4].push_back(w.department);
                columns[5].push_back(w.group);
            }
            for (const auto& c : columns) params << dao::NumbersArray(c);
        } else {
            for (size_t i = first; i < first + count; ++i) {
                const Written w = written(ticked[i]);
                params << qint64(i) << w.source << w.main << w.backup << w.organization << w.department << w.group;
            }
        }
        Execute(db_.IsServer() || count == perStatement
                    ? full
                    : CopyEmployeeWithApproversStatement(miNewFiscalYear, today_, int(count)),
                params);
        if (db_.RecordsAffected() != qint64(count)) dao::raise(dao::errNoCurrentRecord);
    }
    employeesFirstCopy_ = firstCopy;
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
std::unordered_map<qint32, qint32> FiscalYearCreation::CopiesOf(const QString& table) {
    auto rs = Query(QStringLiteral("SELECT RecordID, PreviousID FROM %1 WHERE FiscalYear = ? AND PreviousID > 0 "
                                   "ORDER BY RecordID")
                        .arg(table),
                    {miNewFiscalYear});
    std::unordered_map<qint32, qint32> copies;
    for (; !rs.isEOF(); rs.MoveNext())
        copies.emplace(rs.Fields(QStringLiteral("PreviousID")).toInt(), rs.Fields(QStringLiteral("RecordID")).toInt());
    return copies;
}

void FiscalYearCreation::CreateEntitlements() {
    const auto employees = CopiesOf(QStringLiteral("Employees"));
    const auto categories = CopiesOf(QStringLiteral("Categories"));
    const auto& rows = order_->entitlements;
    mlEntitlementsToProcess = qint32(rows.size());

    // The rows to write: those before the first without its employee's and
    // category's copies, which ends the reproduction (the integrity check
    // then reports the shortfall).
    struct NewEntitlement {
        qint32 category, employee;
        float hours;
        qint16 carryOver, active;
    };
    std::vector<NewEntitlement> written;
    written.reserve(rows.size());
    for (const EntitlementWorkRow& row : rows) {
        const auto employee = employees.find(row.employeeId);
        const auto category = categories.find(row.categoryId);
        if (employee == employees.end() || category == categories.end()) break;
        written.push_back({category->second, employee->second, row.hours(), row.carryOver, row.active});
    }

    const QStringList columns = {QStringLiteral("FiscalYear"),        QStringLiteral("CategoryID"),
                                 QStringLiteral("EmployeeID"),        QStringLiteral("CarriedOver"),
                                 QStringLiteral("AnnualEntitlement"), QStringLiteral("MayBeCarriedOver"),
                                 QStringLiteral("EnteredBy"),         QStringLiteral("EnteredDate"),
                                 QStringLiteral("ModifiedBy"),        QStringLiteral("ModifiedDate"),
                                 QStringLiteral("Active"),            QStringLiteral("Comment")};
    entitlementsWritten_ = 0;
    if (db_.IsServer()) {
        // Streams of rows in the list's order (the ids follow it), each
        // value in its binary form. The server takes the rows as they come;
        // each stream ends once the server has them all, so the window
        // repaints at least between streams.
        const size_t perStream =
            entitlementsPerStatement > 0 ? size_t(entitlementsPerStatement) : kEntitlementsPerServerStream;
        std::vector<QVariant> row = {qint64(miNewFiscalYear), 0, 0, 0, 0.0, 0, QStringLiteral("SYSTEM"),
                                     qint64(today_), QStringLiteral(""), 0, 0, QStringLiteral("SYSTEM GENERATED")};
        for (size_t first = 0; first < written.size(); first += perStream) {
            const size_t end = std::min(written.size(), first + perStream);
            lastStatement_ = QStringLiteral("COPY Entitlements (%1) FROM STDIN: rows %2 to %3")
                                 .arg(columns.join(QStringLiteral(", ")))
                                 .arg(first + 1)
                                 .arg(end);
            lastParams_.clear();
            Probe(lastStatement_);
            dao::RowWriter stream = db_.StreamInto(QStringLiteral("Entitlements"), columns);
            for (size_t i = first; i < end; ++i) {
                const NewEntitlement& e = written[i];
                row[1] = e.category;
                row[2] = e.employee;
                row[4] = double(e.hours);
                row[5] = e.carryOver;
                row[10] = e.active;
                stream.Add(row);
            }
            stream.Finish();
            // All of them or none: the stream ends with the server's answer.
            entitlementsWritten_ += qint64(end - first);
            KeepAlive();
        }
        mblnSuccess = -1;
        return;
    }
    const QString head =
        QStringLiteral("INSERT INTO Entitlements (%1) ").arg(columns.join(QStringLiteral(", ")));
    const QString year = dao::sqlNumber(qint64(miNewFiscalYear));
    const QString today = dao::sqlNumber(qint64(today_));
    const QString values = QStringLiteral("(%1, ?, ?, 0, ?, ?, 'SYSTEM', %2, '', 0, ?, 'SYSTEM GENERATED')").arg(year, today);
    const int fileBatch =
        entitlementsPerStatement > 0 ? std::min(entitlementsPerStatement, kEntitlementFileBatch) : kEntitlementFileBatch;
    // A full batch's text is the same each time: made once.
    const auto textOf = [&](int rows) {
        return head + QStringLiteral("VALUES ") + QStringList(rows, values).join(QStringLiteral(", "));
    };
    const QString fullBatch = textOf(fileBatch);
    QVariantList params;
    params.reserve(fileBatch * 5);
    int batched = 0;
    const auto flush = [&] {
        if (batched == 0) return;
        Execute(batched == fileBatch ? fullBatch : textOf(batched), params);
        entitlementsWritten_ += db_.RecordsAffected();
        batched = 0;
        params.clear();
    };
    for (const NewEntitlement& e : written) {
        params << e.category << e.employee << e.hours << e.carryOver << e.active;
        if (++batched == fileBatch) flush();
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
// keeps an id of the displayed year. One statement for the whole year, each
// approver's copy found by its PreviousID (the first copy should a source
// have two); only the first copy when the others were written with theirs.
void FiscalYearCreation::UpdateApproval() {
    const QString year = dao::sqlNumber(qint64(miNewFiscalYear));
    QString only;  // the copies still to set
    if (employeesFirstCopy_ > 0) {
        // The copies after the first wrote their approvers' copies by the
        // ids they expected; they took them when the year's copies hold
        // exactly the ids from the first on. Then only the first copy is
        // left to set. Otherwise (ids taken meanwhile) every copy takes its
        // source's approvers again and is set here.
        const qint64 copies = qint64(order_->employees.size());
        const qint64 inPlace = Count(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE FiscalYear = ? AND "
                                                    "RecordID BETWEEN ? AND ?"),
                                     {miNewFiscalYear, employeesFirstCopy_, employeesFirstCopy_ + copies - 1});
        if (inPlace == copies) {
            only = QStringLiteral(" AND RecordID = %1").arg(dao::sqlNumber(employeesFirstCopy_));
        } else {
            Execute(QStringLiteral("UPDATE Employees SET (AttendanceApprovedBy_Main, AttendanceApprovedBy_Backup) = "
                                   "(SELECT p.AttendanceApprovedBy_Main, p.AttendanceApprovedBy_Backup FROM Employees p "
                                   "WHERE p.RecordID = Employees.PreviousID) WHERE FiscalYear = %1")
                        .arg(year));
        }
    }
    const auto copyOf = [&year](const char* column) {
        return QStringLiteral("(SELECT c.RecordID FROM Employees c WHERE c.FiscalYear = %1 AND c.PreviousID > 0 AND "
                              "c.PreviousID = Employees.%2 ORDER BY c.RecordID LIMIT 1)")
            .arg(year, QLatin1String(column));
    };
    const QString main = copyOf("AttendanceApprovedBy_Main");
    const QString backup = copyOf("AttendanceApprovedBy_Backup");
    const QString which = QStringLiteral(" WHERE FiscalYear = %1 AND (AttendanceApprovedBy_Main > 0 OR "
                                         "AttendanceApprovedBy_Backup > 0)")
                              .arg(year) +
                          only;
    if (db_.IsServer()) {
        // The server looks each copy up once, where the form below looks
        // the main approver's up twice; OFFSET 0 keeps the two look-ups
        // from being copied into each of their uses.
        Execute(QStringLiteral("UPDATE Employees SET (AttendanceApprovedBy_Main, AttendanceApprovedBy_Backup) = "
                               "(SELECT CASE WHEN x.Main > 0 THEN COALESCE(x.MainCopy, x.BackupCopy, 0) ELSE 0 END, "
                               "CASE WHEN x.Main > 0 AND x.MainCopy IS NULL THEN 0 ELSE COALESCE(x.BackupCopy, 0) END "
                               "FROM (SELECT Employees.AttendanceApprovedBy_Main AS Main, %1 AS MainCopy, %2 AS "
                               "BackupCopy OFFSET 0) AS x)")
                    .arg(main, backup) +
                which);
        mblnSuccess = -1;
        return;
    }
    Execute(QStringLiteral("UPDATE Employees SET "
                           "AttendanceApprovedBy_Main = CASE WHEN AttendanceApprovedBy_Main > 0 THEN "
                           "COALESCE(%1, %2, 0) ELSE 0 END, "
                           "AttendanceApprovedBy_Backup = CASE WHEN AttendanceApprovedBy_Main > 0 AND %1 IS NULL THEN 0 "
                           "ELSE COALESCE(%2, 0) END")
                .arg(main, backup) +
            which);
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
        // The entitlements were counted as they were written, under the
        // writers' lock: no need to read them back.
        const qint64 found = check.rows == CountedRows::Entitlements ? entitlementsWritten_
                                                                      : count(check.table, check.extra);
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

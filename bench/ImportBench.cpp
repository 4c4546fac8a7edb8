// The import of one employee of the generated organisation (about 250
// records and his entitlements) into a throwaway copy of the generated
// database, in its one transaction, on both engines, beside its floor: the
// same rows inserted by one prepared statement each in one transaction.
#include "BenchSupport.h"

#include "db/DatabaseSchema.h"
#include "employees/EmployeeImport.h"
#include "employees/ExportRows.h"

#include <QDate>
#include <vector>

namespace {

struct ImportSource {
    bench::GeneratedDatabase data;
    exportfile::EmployeeExport file;

    ImportSource() {
        data = bench::SharedGeneratedDatabase();
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = bench::OpenGenerated(ws, data, true);
        file = employees::ReadExportRows(db, data.organisation.employees.front(), data.organisation.fiscalYear);
        file.employee.loginId = QStringLiteral("IMPORTBENCH");
        // The generated organisation writes no entitlement rows: give the
        // employee one line per category of his records, as a source
        // database with his entitlements would, so that they all arrive.
        std::vector<exportfile::ExportedEntitlement> lines;
        for (const exportfile::ExportedRecord& r : file.records) {
            bool known = false;
            for (const auto& l : lines) known = known || l.englishName == r.englishName;
            for (const auto& l : file.entitlements) known = known || l.englishName == r.englishName;
            if (!known) lines.push_back({r.englishName, r.frenchName, 70, -7.5f});
        }
        file.entitlements.insert(file.entitlements.begin(), lines.begin(), lines.end());
        ws.Close();
    }
};

ImportSource& importSource() {
    static ImportSource s;
    return s;
}

// The request for the target, with its own administrator row.
employees::ImportRequest ImportRequestFor(dao::Database target, const bench::GeneratedOrganisation& org) {
    const ImportSource& s = importSource();
    employees::ImportRequest r;
    r.file = s.file;
    const auto& e = r.file.employee;
    r.review = {e.familyName, e.firstName, e.staffNumber, e.addressLine1, QString(), e.city, e.provinceState,
                e.country, e.phoneHome, e.phoneOffice, QString::number(e.hourlyRate, 'f', 2), e.email};
    r.organization = org.organization;
    r.department = org.departments.front();
    r.group = org.groups.front();
    r.fiscalYear = org.fiscalYear;
    // The exported employee is one of the generated organisation's: the
    // wizard asks, and the user goes on.
    r.duplicateAccepted = true;
    r.yearStart = org.firstDay;
    r.yearEnd = org.lastDay;
    QVariant admin = target.Scalar(QStringLiteral("SELECT RecordID FROM Employees WHERE FiscalYear = 0 AND LoginID = 'ADMIN'"));
    if (admin.isNull()) {
        target.Execute(QStringLiteral("INSERT INTO Employees (FiscalYear, LoginID, AccessToEmployeesModule, "
                                      "DeactivatedDate) VALUES (0, 'ADMIN', 1, 0)"));
        admin = target.LastInsertId();
    }
    r.userId = admin.toInt();
    r.today = QDate(2004, 6, 1);
    r.regional = QLocale(QLocale::English, QLocale::Canada);
    r.match = employees::AutomaticMatch(r.file.entitlements, true,
                                        employees::LoadImportCategories(target, org.fiscalYear, r.department, true,
                                                                        true));
    return r;
}

// Takes the imported rows out again, so every iteration meets the same database.
void RemoveImported(dao::Database db, qint32 employee) {
    dao::Transaction t(db);
    db.Execute(QStringLiteral("DELETE FROM Attendance WHERE EmployeeID = ?"), {employee});
    db.Execute(QStringLiteral("DELETE FROM Entitlements WHERE EmployeeID = ?"), {employee});
    db.Execute(QStringLiteral("DELETE FROM Employees WHERE RecordID = ?"), {employee});
    t.Commit();
}

// The floor: the same rows, each table's by one statement, in one transaction.
qint32 InsertFloor(dao::Database db, const employees::ImportRequest& r) {
    dao::Transaction t(db);
    db.Execute(QStringLiteral("INSERT INTO Employees (FiscalYear, OrganizationID, DepartmentID, GroupID, FamilyName, "
                              "FirstName, EnteredBy, DeactivatedDate, SelfLevelRead) VALUES (?, ?, ?, ?, ?, ?, "
                              "'IMPORTED', 0, 1)"),
               {r.fiscalYear, r.organization, r.department, r.group, r.review.familyName, r.review.firstName});
    const qint32 employee = qint32(db.LastInsertId());
    std::vector<qint32> categories;
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT l.CategoryID FROM CategoriesDepartments l INNER JOIN "
                                                   "Categories c ON c.RecordID = l.CategoryID WHERE l.DepartmentID = ? "
                                                   "AND c.TimeBankRelated = 0"),
                                    {r.department});
         !rs.isEOF(); rs.MoveNext())
        categories.push_back(rs.Fields(QStringLiteral("CategoryID")).toInt());
    for (const qint32 category : categories)
        db.Execute(QStringLiteral("INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, AnnualEntitlement, "
                                  "CarriedOver, Active, EnteredBy, Comment) VALUES (?, ?, ?, ?, ?, 1, 'IMPORTED', "
                                  "'SYSTEM GENERATED')"),
                   {r.fiscalYear, category, employee, 0.0, 0.0});
    for (const exportfile::ExportedRecord& a : r.file.records) {
        const qint32 category = employees::LocalCategoryOf(r.match, a.englishName);
        if (category <= 0 || a.recordDate < r.yearStart || a.recordDate > r.yearEnd) continue;
        db.Execute(QStringLiteral("INSERT INTO Attendance (FiscalYear, EmployeeID, GroupID, DepartmentID, "
                                  "OrganizationID, CategoryID, RecordDate, Duration, StartTime, EndTime, "
                                  "TimeMultiplicator, TotalDuration, WholeDay, Comment, Justified, EnteredBy, "
                                  "EnteredDate, CancelledDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "'IMPORTED', ?, ?)"),
                   {r.fiscalYear, employee, r.group, r.department, r.organization, category, a.recordDate,
                    double(a.duration), double(a.startTime), double(a.endTime), double(a.timeMultiplicator),
                    double(a.totalDuration), a.wholeDay, a.comment, a.justified, a.enteredDate, a.cancelledDate});
    }
    t.Commit();
    return employee;
}

// A generated file made before the indexes the login check reads by gets
// them as the upgrade gives them (the server's copy comes from the
// installation tool's database, which has them).
void AddMissingEmployeeIndexes(dao::Database db) {
    if (db.IsServer()) return;
    for (const QString& sql : schema::indexStatements(*schema::findMainTable(QStringLiteral("Employees"))))
        db.Execute(sql);
}

// Runs `write` on a throwaway copy of the engine's generated organisation,
// each iteration undone untimed.
template <typename Write>
void TimeImport(benchmark::State& state, const bench::GeneratedDatabase& data, Write write) {
    bench::ScratchCopy target(data, data.file);
    AddMissingEmployeeIndexes(target.db);
    const employees::ImportRequest request = ImportRequestFor(target.db, data.organisation);
    const double before = bench::ResidentBytes();
    const bench::RoundTrips trips;
    int records = 0;
    for (auto _ : state) {
        const auto [employee, written] = write(target.db, request);
        state.PauseTiming();
        if (employee <= 0) state.SkipWithError("the import failed");
        records = written;
        RemoveImported(target.db, employee);
        state.ResumeTiming();
    }
    trips.report(state);
    state.counters["records"] = double(records);
    state.counters["MB"] = bench::ResidentBytes() / 1e6;
    state.counters["MB added"] = (bench::ResidentBytes() - before) / 1e6;
}

std::pair<qint32, int> RunImport(dao::Database db, const employees::ImportRequest& r) {
    const employees::ImportResult result = employees::RunEmployeeImport(db, r);
    return {result.outcome == employees::ImportResult::Outcome::Imported ? result.newEmployee : 0, result.records};
}

std::pair<qint32, int> RunFloor(dao::Database db, const employees::ImportRequest& r) {
    return {InsertFloor(db, r), 0};
}

void BM_ImportEmployee(benchmark::State& state, const bench::GeneratedDatabase& data) {
    TimeImport(state, data, RunImport);
}
BENCHMARK_ON_BOTH_ENGINES(BM_ImportEmployee, ->Unit(benchmark::kMillisecond));

void BM_ImportEmployeeFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    TimeImport(state, data, RunFloor);
}
BENCHMARK_ON_BOTH_ENGINES(BM_ImportEmployeeFloor, ->Unit(benchmark::kMillisecond));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

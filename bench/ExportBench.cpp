// The export of one employee of the generated organisation (about 250
// records) through the program's own run: his rows read and checked, the
// file written, read back and proven, the employee, his next-year copy and
// his entitlements deactivated in one transaction, on both engines; beside
// its floor: the four statements that read the same rows and the three
// updates of the deactivation, in one transaction, and the same file work
// (as many bytes written to a new file, synced, named and the folder synced
// before the commit, renamed and the folder synced again after it: a file
// never under the chosen name before its commit, yet always found after a
// crash once committed).
// Goal: within 1.5 times the floor on each engine, and the whole process
// under 300 MB (resident_MB).
// Both run on a scratch copy of the generated database, with the
// administrator's own row of fiscal year 0 added when it has none; every
// iteration starts from the active employee (his rows restored untimed).
#include "BenchSupport.h"

#include "core/modCommon.h"
#include "db/ServerEngine.h"
#include "employees/EmployeeExportRun.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The values of one row that the deactivation changes, as they were.
struct ExportBenchSavedRow {
    QString table;
    QVariant id;
    QStringList columns;
    QVariantList values;
};

struct ExportBenchFixture {
    bench::GeneratedDatabase data;
    std::unique_ptr<bench::ScratchCopy> copy;
    qint32 admin = 0;
    qint32 employee = 0;
    long records = 0;
    QTemporaryDir out;
    QString file;
    qint64 fileBytes = 0;  // the export's file, once written
    std::vector<ExportBenchSavedRow> saved;

    explicit ExportBenchFixture(const bench::GeneratedDatabase& generated) : data(generated) {
        copy = std::make_unique<bench::ScratchCopy>(data, data.file);
        bench::PointProgramAt(data, copy->name());
        dao::Database db = copy->db;
        const QVariant found = db.Scalar(QStringLiteral(
            "SELECT RecordID FROM Employees WHERE FiscalYear = 0 AND UPPER(LoginID) = 'ADMIN' ORDER BY RecordID"));
        if (found.isNull()) {
            db.Execute(QStringLiteral("INSERT INTO Employees (FiscalYear, LoginID, FamilyName, "
                                      "AccessToEmployeesModule, DeactivatedDate) VALUES (0, 'ADMIN', "
                                      "'Administrator', 1, 0)"));
            admin = qint32(db.LastInsertId());
        } else {
            admin = found.toInt();
            db.Execute(QStringLiteral("UPDATE Employees SET AccessToEmployeesModule = 1 WHERE RecordID = ?"), {admin});
        }
        const auto& employees = data.organisation.employees;
        employee = employees[employees.size() / 2];
        records = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ?"), {employee}).toInt();
        file = QDir(out.path()).filePath(QStringLiteral("First Family.exp"));
        save(db, QStringLiteral("Employees"), QStringLiteral("RecordID = ? OR PreviousID = ?"), {employee, employee},
             {QStringLiteral("DeactivatedDate"), QStringLiteral("DeactivatedBy"),
              QStringLiteral("ReasonForDeactivation")});
        save(db, QStringLiteral("Entitlements"), QStringLiteral("EmployeeID = ?"), {employee},
             {QStringLiteral("Active"), QStringLiteral("ModifiedBy"), QStringLiteral("ModifiedDate")});
        save(db, QStringLiteral("FiscalYears"), QStringLiteral("1 = 1"), {}, {QStringLiteral("ReloadEmployeesList")});
    }

    void save(dao::Database db, const QString& table, const QString& where, const QVariantList& params,
              const QStringList& columns) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, ") + columns.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + where +
                                                 QStringLiteral(" ORDER BY RecordID"),
                                             params);
        for (; !rs.isEOF(); rs.MoveNext()) {
            ExportBenchSavedRow row{table, rs.Fields(QStringLiteral("RecordID")).Value(), columns, {}};
            for (const QString& c : columns) row.values.push_back(rs.Fields(c).Value());
            saved.push_back(std::move(row));
        }
    }

    // The employee active again, as generated, and no file of the chosen
    // name: the next iteration does the same work.
    void undo() {
        dao::Database db = copy->db;
        dao::Transaction t(db);
        for (const ExportBenchSavedRow& row : saved) {
            QStringList sets;
            for (const QString& c : row.columns) sets << c + QStringLiteral(" = ?");
            QVariantList params = row.values;
            params.push_back(row.id);
            db.Execute(QStringLiteral("UPDATE ") + row.table + QStringLiteral(" SET ") +
                           sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RecordID = ?"),
                       params);
        }
        t.Commit();
        QFile::remove(file);
    }

    bool employeeActive() {
        return copy->db.Scalar(QStringLiteral("SELECT DeactivatedDate FROM Employees WHERE RecordID = ?"), {employee})
                   .toInt() == 0;
    }

    qint16 year() const { return data.organisation.fiscalYear; }
};

// Times `work` on the fixture's copy, each iteration undone untimed; the
// round trips counted over the timed part only.
template <typename Work>
void TimeExportWork(benchmark::State& state, ExportBenchFixture& f, Work work) {
    qint64 trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.undo();
        const qint64 before = dao::serverRoundTrips();
        state.ResumeTiming();
        const bool done = work(f.copy->db);
        state.PauseTiming();
        trips += dao::serverRoundTrips() - before;
        if (!done || f.employeeActive()) state.SkipWithError("the employee was not exported");
        state.ResumeTiming();
    }
    f.undo();
    state.counters["records"] = double(f.records);
    state.counters["trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
    state.counters["resident_MB"] = bench::ResidentBytes() / (1024.0 * 1024.0);
}

void BM_EmployeeExport(benchmark::State& state, const bench::GeneratedDatabase& data) {
    ExportBenchFixture& f = bench::FixtureOf<ExportBenchFixture>(data);
    modCommon::gsUserName = QStringLiteral("ADMIN");
    modCommon::gblnEnglish = -1;
    employees::ExportRunRequest request;
    request.employee = f.employee;
    request.fiscalYear = f.year();
    request.file = f.file;
    request.userId = f.admin;
    request.user = QStringLiteral("ADMIN");
    request.today = QDate(2004, 6, 1);
    request.regional = QLocale(QLocale::English, QLocale::Canada);
    request.english = true;
    TimeExportWork(state, f, [&request, &f](dao::Database db) {
        const employees::ExportRunResult result = employees::RunEmployeeExport(db, request);
        if (f.fileBytes == 0) f.fileBytes = QFileInfo(f.file).size();
        return result.outcome == employees::ExportRunResult::Outcome::Exported;
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_EmployeeExport, ->Unit(benchmark::kMillisecond));

// Every field of every row of `sql` read, as the writer must at the least.
qint64 TouchExportRows(dao::Database db, const QString& sql, const QVariantList& params) {
    qint64 touched = 0;
    dao::Recordset rs = db.OpenRecordset(sql, params);
    const QStringList names = rs.FieldNames();
    for (; !rs.isEOF(); rs.MoveNext())
        for (const QString& name : names) touched += rs.Fields(name).Value().toString().size();
    rs.Close();
    return touched;
}

// The folder of `path` synced: a name given in it lasts.
void SyncExportFloorFolder(const QString& path) {
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The file work of an export before its commit at the least: its bytes
// into a new file, synced, named, the folder synced.
bool WriteExportFloorFile(const QString& named, qint64 bytes) {
    const QString part = named + QStringLiteral(".floor");
    const int fd = ::open(QFile::encodeName(part).constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray text(qsizetype(bytes), 'x');
    bool good = ::write(fd, text.constData(), std::size_t(text.size())) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    good = good && ::rename(QFile::encodeName(part).constData(), QFile::encodeName(named).constData()) == 0;
    SyncExportFloorFolder(named);
    return good;
}

// After the commit: the file under the chosen name, the folder synced.
bool NameExportFloorFile(const QString& from, const QString& target) {
    const bool good = ::rename(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()) == 0;
    SyncExportFloorFolder(target);
    return good;
}

void BM_EmployeeExportFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    ExportBenchFixture& f = bench::FixtureOf<ExportBenchFixture>(data);
    const qint32 employee = f.employee;
    const qint16 year = f.year();
    const qint32 today = data.organisation.firstDay + 152;
    const QString user = QStringLiteral("ADMIN");
    const QString reason = QStringLiteral("This employee was exported to another database by ADMIN on Tue 01-Jun-2004");
    TimeExportWork(state, f, [&](dao::Database db) {
        dao::Transaction t(db);
        qint64 touched = TouchExportRows(
            db, QStringLiteral("SELECT * FROM Employees WHERE RecordID = ? AND FiscalYear = ?"), {employee, year});
        touched += TouchExportRows(
            db,
            QStringLiteral("SELECT Categories.RecordID AS CategoryRecord, CategoryEnglishName, CategoryFrenchName, "
                           "AnnualEntitlement, CarriedOver, Entitlements.RecordID AS EntitlementRecord "
                           "FROM Categories INNER JOIN Entitlements ON Categories.RecordID = Entitlements.CategoryID "
                           "WHERE Categories.Active = 1 AND Categories.FiscalYear = ? AND Entitlements.EmployeeID = ? "
                           "ORDER BY Entitlements.RecordID"),
            {year, employee});
        touched += TouchExportRows(db,
                                   QStringLiteral("SELECT RecordID, SystemName FROM Categories WHERE "
                                                  "TimeBankRelated = 1 AND FiscalYear = ? ORDER BY SystemName, RecordID"),
                                   {year});
        touched += TouchExportRows(
            db,
            QStringLiteral("SELECT Attendance.RecordID AS AttendanceRecord, Categories.RecordID AS CategoryRecord, "
                           "RecordDate, CategoryEnglishName, CategoryFrenchName, Duration, StartTime, EndTime, "
                           "TimeMultiplicator, TotalDuration, WholeDay, Attendance.Comment AS RecordComment, "
                           "Justified, TimeBankRelated, SystemName, Attendance.EnteredDate AS RecordEnteredDate, "
                           "CancelledDate FROM Attendance INNER JOIN Categories ON Attendance.CategoryID = "
                           "Categories.RecordID WHERE Attendance.EmployeeID = ? ORDER BY Attendance.RecordID"),
            {employee});
        benchmark::DoNotOptimize(touched);
        const QString pending = f.file + QStringLiteral(".pending");
        if (!WriteExportFloorFile(pending, f.fileBytes > 0 ? f.fileBytes : touched)) return false;
        const QString stamp =
            QStringLiteral("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = ?, ReasonForDeactivation = ? ");
        db.Execute(stamp + QStringLiteral("WHERE RecordID = ? AND DeactivatedDate = 0"),
                   {today, user, reason, employee});
        const bool deactivated = db.RecordsAffected() == 1;
        db.Execute(stamp + QStringLiteral("WHERE PreviousID = ?"), {today, user, reason, employee});
        db.Execute(QStringLiteral("UPDATE Entitlements SET Active = 0, ModifiedBy = ?, ModifiedDate = ? "
                                  "WHERE EmployeeID = ?"),
                   {user, today, employee});
        t.Commit();
        return NameExportFloorFile(pending, f.file) && deactivated;
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_EmployeeExportFloor, ->Unit(benchmark::kMillisecond));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

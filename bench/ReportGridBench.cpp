// A whole-year report of the generated organisation: its grid composed
// through the builders from the year's rows read as the program reads a
// year (memory), beside the one statement of those rows alone (the floor);
// its text export and its 2,000 HTML pages, each timed against the floor;
// and printing, in pages per second. On the database file and on the
// database server.
#include "BenchSupport.h"

#include "reports/ReportCommands.h"
#include "reports/ReportGrid.h"
#include "reports/ReportHtmlPage.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportTextExport.h"
#include "ui/PrintSurface.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace reports;

const QVector<ReportColumn> kColumns = {
    {"Date", 10, CellAlign::LeftCentre},         {"Category", 13, CellAlign::LeftCentre},
    {"Start time", 6.5, CellAlign::CentreBottom}, {"End time", 6.5, CellAlign::CentreBottom},
    {"Duration", 7, CellAlign::CentreBottom},    {"Justified?", 9, CellAlign::CentreBottom},
    {"Pending request?", 9, CellAlign::CentreBottom}, {"Comment", 15, CellAlign::LeftCentre},
    {"Entered date", 9, CellAlign::LeftCentre}};

// Every attendance row of the year with its employee, in report order (the
// columns and condition, then the order, so that a slice's condition goes
// between them).
const QString kYearColumns = QStringLiteral(
    "SELECT E.RecordID, E.FamilyName, E.FirstName, E.EMailAddress, A.RecordDate, C.CategoryEnglishName, A.StartTime, "
    "A.EndTime, A.TotalDuration, A.Justified, A.Submitted, A.EnteredDate "
    "FROM (Employees E INNER JOIN Attendance A ON A.EmployeeID = E.RecordID) "
    "INNER JOIN Categories C ON C.RecordID = A.CategoryID WHERE A.FiscalYear = ?");
const QString kYearOrder = QStringLiteral(" ORDER BY E.FamilyName, E.FirstName, E.RecordID, A.RecordDate, A.RecordID");
const QString kYearRows = kYearColumns + kYearOrder;
// A slice's: the unary plus keeps the year's index, which holds nearly every
// record, from being taken over the employees'.
const QString kYearSliceColumns =
    QString(kYearColumns).replace(QStringLiteral("A.FiscalYear"), QStringLiteral("+A.FiscalYear"));

// The employees in the statement's order, whose rows are contiguous in it:
// reading them a slice at a time, in this order, gives the same rows in the
// same order.
const QString kEmployeesInOrder =
    QStringLiteral("SELECT RecordID FROM Employees ORDER BY FamilyName, FirstName, RecordID");

// As the program reads a year: on the database file, whose sort is held in
// memory (its temporary store stays there, encrypted data never spilling to
// disk), beyond a small office a slice of employees per statement, so that
// the sort holds one slice; the server, which sorts within its own memory
// bounds, in one statement.
constexpr int kSortedAtOnce = 2000;
constexpr int kEmployeesPerSlice = 500;

struct Fixture {
    bench::GeneratedDatabase data;
    dao::Workspace ws;
    dao::Database db;
    double floorMs = 0;
    std::optional<ReportGrid> wholeYear;

    explicit Fixture(const bench::GeneratedDatabase& generated) {
        data = generated;
        ws = dao::DBEngine::CreateWorkspace();
        db = bench::OpenGenerated(ws, data, true);
    }

    // The rows, read and each field touched; the time it took in ms.
    double readRows(const std::function<void(dao::Recordset&)>& eachRow = {}) {
        QElapsedTimer timer;
        timer.start();
        readStatement(kYearRows, {data.organisation.fiscalYear}, eachRow);
        return double(timer.nsecsElapsed()) / 1e6;
    }

    void readStatement(const QString& sql, const QVariantList& params,
                       const std::function<void(dao::Recordset&)>& eachRow) {
        dao::Recordset rs = db.OpenRecordset(sql, params, dao::dbOpenForwardOnly);
        long touched = 0;
        for (; !rs.isEOF(); rs.MoveNext()) {
            if (eachRow) eachRow(rs);
            else touched += rs.Fields(QStringLiteral("RecordDate")).toInt();
        }
        rs.Close();
        benchmark::DoNotOptimize(touched);
    }

    // The same rows, `perSlice` employees to a statement (0: as the
    // program reads on this engine), until `enough` says so; of the first
    // `employeesRead` employees only, when above 0 (in one statement when
    // `perSlice` is below 0).
    void readRowsInSlices(const std::function<void(dao::Recordset&)>& eachRow, int perSlice = 0,
                          const std::function<bool()>& enough = {}, size_t employeesRead = 0) {
        const QVariantList year{data.organisation.fiscalYear};
        // The server needs no list of whom to read.
        if (perSlice == 0 && employeesRead == 0 && db.IsServer()) return readStatement(kYearRows, year, eachRow);
        std::vector<qint32> employees;
        readStatement(kEmployeesInOrder, {}, [&employees](dao::Recordset& rs) {
            employees.push_back(rs.Fields(QStringLiteral("RecordID")).toInt());
        });
        if (employeesRead > 0) {
            employees.resize(std::min(employees.size(), employeesRead));
            if (perSlice < 0) perSlice = int(employees.size());
        }
        if (perSlice <= 0) {
            if (employees.size() <= size_t(kSortedAtOnce)) return readStatement(kYearRows, year, eachRow);
            perSlice = kEmployeesPerSlice;
        }
        for (size_t first = 0; first < employees.size() && !(enough && enough()); first += size_t(perSlice)) {
            const size_t end = std::min(employees.size(), first + size_t(perSlice));
            QVariantList params{data.organisation.fiscalYear};
            QStringList marks;
            for (size_t i = first; i < end; ++i) {
                params << employees[i];
                marks << QStringLiteral("?");
            }
            readStatement(kYearSliceColumns + QStringLiteral(" AND A.EmployeeID IN (") + marks.join(QLatin1Char(',')) +
                              QLatin1Char(')') + kYearOrder,
                          params, eachRow);
        }
    }

    // The report grid composed from the year's rows, one section per
    // employee; at most `sections` of them. Read as the program reads
    // (`perSlice` 0), a slice of employees per statement, or in the one
    // statement (`perSlice` below 0); of the first `employeesRead`
    // employees only, when above 0.
    ReportGrid compose(int sections = 1 << 30, int perSlice = 0, size_t employeesRead = 0) {
        ReportGrid grid;
        grid.setHeader(kColumns, 100);
        qint32 employee = -1;
        int made = 0;
        bool full = false;
        auto close = [&] {
            if (employee >= 0) grid.addTotalRow(QStringLiteral("TOTAL DURATION OF THE ATTENDANCE RECORDS:"),
                                                QStringLiteral("1000:00"), 6);
        };
        const auto eachRow = [&](dao::Recordset& rs) {
            if (full) return;
            const qint32 id = rs.Fields(QStringLiteral("RecordID")).toInt();
            if (id != employee) {
                close();
                if (++made > sections) {
                    full = true;
                    employee = -1;
                    return;
                }
                employee = id;
                grid.addSection({QStringLiteral("Organisation"), QStringLiteral("Department"), QString(),
                                 rs.Fields(QStringLiteral("FamilyName")).toString() + QStringLiteral(", ") +
                                     rs.Fields(QStringLiteral("FirstName")).toString(),
                                 rs.Fields(QStringLiteral("EMailAddress")).toString()},
                                7, true);
            }
            QStringList cells{rs.Fields(QStringLiteral("RecordDate")).toString(),
                              rs.Fields(QStringLiteral("CategoryEnglishName")).toString(),
                              rs.Fields(QStringLiteral("StartTime")).toString(),
                              rs.Fields(QStringLiteral("EndTime")).toString(),
                              rs.Fields(QStringLiteral("TotalDuration")).toString(),
                              rs.Fields(QStringLiteral("Justified")).toInt() ? QStringLiteral("Yes") : QStringLiteral("No"),
                              rs.Fields(QStringLiteral("Submitted")).toInt() ? QStringLiteral("Yes") : QStringLiteral("No"),
                              QStringLiteral("  "), rs.Fields(QStringLiteral("EnteredDate")).toString()};
            grid.addDetailRow(cells);
        };
        if (perSlice < 0 && employeesRead == 0) readRows(eachRow);
        else readRowsInSlices(eachRow, perSlice, [&full] { return full; }, employeesRead);
        close();
        return grid;
    }

    const ReportGrid& year() {
        if (!wholeYear) wholeYear = compose();
        return *wholeYear;
    }
};

Fixture& fixture(const bench::GeneratedDatabase& data) { return bench::FixtureOf<Fixture>(data); }

void BM_FloorYearStatement(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = fixture(data);
    const bench::RoundTrips trips;
    for (auto _ : state) {
        bench::ResetPeakResident();
        f.floorMs = f.readRows();
        state.counters["floor_peak_MB"] = bench::PeakResidentMB();
    }
    trips.report(state);
    state.counters["ms"] = f.floorMs;
}
BENCHMARK_ON_BOTH_ENGINES(BM_FloorYearStatement, ->Iterations(1)->Unit(benchmark::kMillisecond));

// The grid of the year composed as the program reads it, or (`oneStatement`,
// for comparison) from the floor's one statement, whose sort the file holds
// whole in memory.
void BM_ReportGridYear(benchmark::State& state, const bench::GeneratedDatabase& data, bool oneStatement) {
    Fixture& f = fixture(data);
    const bench::RoundTrips trips;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = bench::ResidentBytes();
        bench::ResetPeakResident();
        QElapsedTimer timer;
        timer.start();
        const ReportGrid grid = f.compose(1 << 30, oneStatement ? -1 : 0);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.counters["report_peak_MB"] = bench::PeakResidentMB();
        state.counters["ms"] = ms;
        // Beside the floor's one statement, where it ran first in this process.
        if (f.floorMs > 0) state.counters["xFloor"] = ms / f.floorMs;
        malloc_trim(0);  // what the statement's rows took is given back: the grid stays
        state.counters["MB"] = (bench::ResidentBytes() - before) / 1e6;
        state.counters["rows"] = grid.rowCount();
    }
    trips.report(state);
}
[[maybe_unused]] const bool registeredGrid = [] {
    for (const auto& [oneStatement, name] : {std::pair{false, "BM_ReportGridYear"},
                                             std::pair{true, "BM_ReportGridYear/OneStatement"}})
        bench::OnBothEnginesOnce(name, BM_ReportGridYear, oneStatement);
    return true;
}();

// The year read a few employees to a statement composes the grid of the one
// statement, row for row (the first employees' rows, in slices of 7 and in
// one statement): an error otherwise.
void BM_ReportGridSlicesAgree(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = fixture(data);
    constexpr size_t kEmployeesCompared = 200;
    for (auto _ : state) {
        const ReportGrid one = f.compose(1 << 30, -1, kEmployeesCompared);
        const ReportGrid sliced = f.compose(1 << 30, 7, kEmployeesCompared);
        bool same = one.rowCount() == sliced.rowCount();
        for (int r = 0; same && r < one.rowCount(); ++r)
            same = one.kind(r) == sliced.kind(r) && one.cells(r) == sliced.cells(r);
        if (!same) state.SkipWithError("the grid read in slices differs from the one statement's");
        state.counters["rows"] = one.rowCount();
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_ReportGridSlicesAgree, ->Iterations(1)->Unit(benchmark::kMillisecond));

// An output's time as a multiple of the floor (the goal: 3 at most).
void timedAgainstFloor(benchmark::State& state, Fixture& f, const std::function<qint64()>& output) {
    const ReportGrid& grid = f.year();
    (void)grid;
    if (f.floorMs <= 0) f.floorMs = f.readRows();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(output());
        state.counters["xFloor"] = double(timer.nsecsElapsed()) / 1e6 / f.floorMs;
    }
}

// "Save as text": the year's grid written to its file as the window saves
// it, beside a floor that reads the year's rows and writes as many bytes
// to a file; each with its own peak (the grid, held by the window, in both).
void BM_ReportTextExportYear(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = fixture(data);
    const ReportGrid& grid = f.year();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Year.txt"));
    for (auto _ : state) {
        QFile::remove(path);
        bench::ResetPeakResident();
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!saveReportText(path, grid, {}, true, QDate(2004, 3, 1), {}, &error))
            state.SkipWithError("the report could not be saved");
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.counters["export_peak_MB"] = bench::PeakResidentMB();
        const qint64 bytes = QFileInfo(path).size();
        state.counters["file_MB"] = double(bytes) / 1e6;

        QFile::remove(path);
        bench::ResetPeakResident();
        timer.start();
        f.readRows();
        QFile floorFile(path);
        if (!floorFile.open(QIODevice::WriteOnly)) state.SkipWithError("the floor's file could not be written");
        const QByteArray piece(64 * 1024, 'x');
        for (qint64 written = 0; written < bytes; written += piece.size())
            floorFile.write(piece.constData(), std::min<qint64>(piece.size(), bytes - written));
        floorFile.close();
        const double floorMs = double(timer.nsecsElapsed()) / 1e6;
        state.counters["floor_peak_MB"] = bench::PeakResidentMB();
        bench::CountAgainstFloor(state, ms, floorMs);
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_ReportTextExportYear, ->Iterations(1)->Unit(benchmark::kMillisecond));

void BM_ReportHtmlPagesYear(benchmark::State& state, const bench::GeneratedDatabase& data) {
    Fixture& f = fixture(data);
    timedAgainstFloor(state, f, [&f] {
        const ReportGrid& grid = f.year();
        qint64 bytes = 0;
        for (int r = 1; r < grid.rowCount(); ++r)
            if (grid.kind(r) == RowKind::EMail) bytes += reportHtmlPage(grid, r, {}, true, QDate(2004, 3, 1)).size();
        return bytes;
    });
}
BENCHMARK_ON_BOTH_ENGINES(BM_ReportHtmlPagesYear, ->Iterations(1)->Unit(benchmark::kMillisecond));

// Printing twenty sections to PDF files.
void BM_ReportPrintPagesPerSecond(benchmark::State& state, const bench::GeneratedDatabase& data) {
    const ReportGrid grid = fixture(data).compose(20);
    QTemporaryDir dir;
    ui::ScriptedPrompter prompter;
    ui::setPrompter(&prompter);
    for (auto _ : state) {
        prompter.answerPrintToPdf(dir.filePath(QStringLiteral("report.pdf")));
        ReportPrintInputs in{QStringLiteral("REGULAR CATEGORY LIST GLOBAL"), {}, lastSectionRow(grid), true, true,
                             true, {}};
        QElapsedTimer timer;
        timer.start();
        const PrintOutcome outcome = PrintReport(grid, in, ui::PrintSurface::Open());
        state.counters["pages"] = outcome.pages;
        state.counters["pages/s"] = outcome.pages / (double(timer.nsecsElapsed()) / 1e9);
    }
    ui::setPrompter(nullptr);
}
BENCHMARK_ON_BOTH_ENGINES(BM_ReportPrintPagesPerSecond, ->Iterations(1)->Unit(benchmark::kMillisecond));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

// A work schedule copied to 500 employees ($TALLYRA_BENCH_BATCH_TARGETS) of the generated organisation,
// their records re-timed from the year's first day and their entitlements
// rescaled, on the file and on the server, inside one transaction (rolled
// back, so the shared organisation stays as generated); beside its floor:
// the same rows read by one statement each and the same new values written
// by one prepared statement per changed row, in one transaction.
#include "BenchSupport.h"

#include "core/History.h"
#include "core/RecordCosts.h"
#include "core/modCommon.h"
#include "employees/BatchRetiming.h"
#include "employees/BatchUpdateRun.h"
#include "db/BoundList.h"

#include <map>

namespace {

// The static keeps the first reading for the whole process, so the program's run and its floor
// copy to the same number of employees.
int batchTargets() {
    static const int targets = bench::PositiveFromEnvironment("TALLYRA_BENCH_BATCH_TARGETS", 500);
    return targets;
}

// The engine's generated organisation, open for writing until the end.
struct BatchTarget {
    dao::Workspace ws;
    dao::Database db;

    // A constructor that throws is not followed by the destructor, so ws.Close() runs only for a
    // target whose database did open.
    explicit BatchTarget(const bench::GeneratedDatabase& data) : ws(dao::DBEngine::CreateWorkspace()) {
        db = bench::OpenGenerated(ws, data, false);
    }
    ~BatchTarget() { ws.Close(); }
};

// The first employee gives the schedule and the targets start at index 1, so the template is never
// its own target. A smaller organisation caps the list: with 300 employees and 500 asked for, 299
// are copied to. Today is set to the year's first day rather than read from the clock, so repeated
// runs write the same values.
batch::RunRequest batchRequest(const bench::GeneratedOrganisation& o) {
    batch::RunRequest r;
    r.templateId = o.employees.front();
    for (int i = 1; i <= batchTargets() && i < int(o.employees.size()); ++i) r.targets.push_back(o.employees[size_t(i)]);
    r.schedule = true;
    r.fiscalYear = o.fiscalYear;
    r.fiscalYearStart = o.firstDay;
    r.today = o.firstDay;
    return r;
}

// The program's run: snapshots, copy, re-timing and rescale.
long programRun(dao::Database db, const batch::RunRequest& r) {
    batch::RunResult result;
    db.BeginTrans();
    try {
        batch::WriteRunSteps(db, r, batch::RunAnswers{r.fiscalYearStart, true}, result);
    } catch (...) {
        db.Rollback();
        // Thrown on after the rollback, so a failed run ends the benchmark instead of being
        // reported as a time.
        throw;
    }
    db.Rollback();
    return result.retimedRecords;
}

// The floor: the reads a statement per slice of the targets (the file
// takes at most 999 bound values a statement), every changed row one
// prepared update.
constexpr size_t kFloorIdsPerRead = 900;

// Works in four passes whose order matters: read the old schedules, write the new one, read and
// re-time the attendance records in memory, then write the changed ones. Returns the number of
// changed records, to be held beside the program's count.
long floorRun(dao::Database db, const batch::RunRequest& r) {
    db.BeginTrans();
    long changed = 0;
    try {
        const history::WorkSchedule next = *batch::ReadTemplateSchedule(db, r.templateId);
        std::map<qint64, history::WorkSchedule> old;
        const QStringList& columns = history::ScheduleColumns();
        // The old schedules have to be read before the updates below overwrite them, since
        // re-timing compares each employee's old day with the new one. The default 500 targets fit
        // in one slice; 2000 would take three.
        dao::ForEachSlice(r.targets, kFloorIdsPerRead, [&](const std::vector<qint64>& slice) {
            QVariantList ids;
            const QString in = dao::BindList(slice, ids);
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, %1 FROM Employees WHERE RecordID IN (%2)")
                                                     .arg(columns.join(QStringLiteral(", ")), in),
                                                 ids);
            for (; !rs.isEOF(); rs.MoveNext()) {
                // Filled in the order of ScheduleColumns(), 36 columns in all; ScheduleFromValues
                // relies on that order to put each value in its place.
                std::array<float, 36> v{};
                for (int i = 0; i < 36; ++i) v[size_t(i)] = float(rs.Fields(columns[i]).toDouble());
                old[rs.Fields(QStringLiteral("RecordID")).toLongLong()] = batch::ScheduleFromValues(v);
            }
        });
        // The SET list follows ScheduleColumns() and the bound values follow ScheduleValues(), so
        // both must keep the same column order.
        QStringList sets;
        for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
        QVariantList values;
        for (float v : batch::ScheduleValues(next)) values << double(v);
        for (qint64 id : r.targets) {
            // A fresh copy for each target, with the id added last because the WHERE mark comes
            // after all the SET marks.
            QVariantList row = values;
            row << id;
            db.Execute(QStringLiteral("UPDATE Employees SET %1 WHERE RecordID = ?").arg(sets.join(QStringLiteral(", "))),
                       row);
        }
        // What one UPDATE of an attendance record needs, kept in memory between the reading and
        // the writing.
        struct Change {
            qint64 id;
            batch::Retimed values;
            qint32 cost;
        };
        std::vector<Change> changes;
        dao::ForEachSlice(r.targets, kFloorIdsPerRead, [&](const std::vector<qint64>& slice) {
            QVariantList params;
            const QString in = dao::BindList(slice, params);
            // The date is bound after the ids because its mark follows the IN list. It also takes
            // one bound value more than the slice, which the 900 limit leaves room for.
            params << r.fiscalYearStart;
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT RecordID, EmployeeID, RecordDate, WholeDay, Duration, StartTime, EndTime, "
                               "TimeMultiplicator, HourlyRate FROM Attendance WHERE EmployeeID IN (%1) AND RecordDate >= ? "
                               "AND CancelledDate = 0")
                    .arg(in),
                params);
            for (; !rs.isEOF(); rs.MoveNext()) {
                batch::RecordTiming t;
                // A null column leaves the field of RecordTiming as it was initialised, so a
                // missing time is not turned into a zero read from the database.
                if (!rs.Fields(QStringLiteral("WholeDay")).isNull()) t.wholeDay = rs.Fields(QStringLiteral("WholeDay")).toInt();
                for (auto [column, slot] : {std::pair{"Duration", &t.duration}, std::pair{"StartTime", &t.startTime},
                                            std::pair{"EndTime", &t.endTime}})
                    if (!rs.Fields(QLatin1String(column)).isNull()) *slot = float(rs.Fields(QLatin1String(column)).toDouble());
                t.multiplier = float(rs.Fields(QStringLiteral("TimeMultiplicator")).toDouble());
                const int day = batch::WeekdayIndex(rs.Fields(QStringLiteral("RecordDate")).toInt());
                const qint64 employee = rs.Fields(QStringLiteral("EmployeeID")).toLongLong();
                // An empty answer means that the record needs no new times; it is then neither
                // written nor counted.
                if (const auto n = batch::RetimeRecord(batch::DayOf(old[employee], day), batch::DayOf(next, day), t))
                    changes.push_back({rs.Fields(QStringLiteral("RecordID")).toLongLong(), *n,
                                       costs::StoredCostsOf(float(rs.Fields(QStringLiteral("HourlyRate")).toDouble()),
                                                            n->totalDuration)
                                           .extendedCost});
            }
            rs.Close();
        });
        // Written only once every slice has been read and its recordset closed, so no update runs
        // in the middle of a reading.
        for (const Change& c : changes)
            db.Execute(QStringLiteral("UPDATE Attendance SET Duration = ?, StartTime = ?, EndTime = ?, TotalDuration = ?, "
                                      "ExtendedCost = ?, ModifiedBy = ?, ModifiedDate = ? WHERE RecordID = ?"),
                       {double(c.values.duration), double(c.values.startTime), double(c.values.endTime),
                        double(c.values.totalDuration), c.cost, QStringLiteral("BATCH-UPDATES"), r.today, c.id});
        changed = long(changes.size());
    } catch (...) {
        db.Rollback();
        throw;
    }
    db.Rollback();
    return changed;
}

// Shared by the work and its floor, so both get the same request, the same open database and the
// same counters. The database is opened by FixtureOf before the loop and stays out of the time.
// The records counter holds the last iteration's count; equal counts for both benchmarks show that
// they changed equally many records.
void timeBatch(benchmark::State& state, const bench::GeneratedDatabase& data,
               long (*run)(dao::Database, const batch::RunRequest&)) {
    modCommon::gblnEnglish = -1;
    const BatchTarget& target = bench::FixtureOf<BatchTarget>(data);
    const batch::RunRequest r = batchRequest(data.organisation);
    const bench::RoundTrips trips;
    long records = 0;
    for (auto _ : state) benchmark::DoNotOptimize(records = run(target.db, r));
    trips.report(state);
    state.counters["records"] = double(records);
    state.counters["resident_MB"] = bench::ResidentBytes() / 1e6;
}

void BM_BatchScheduleCopy(benchmark::State& state, const bench::GeneratedDatabase& data) {
    timeBatch(state, data, programRun);
}
// Each iteration rolls its changes back, so all three start from the same rows and can be
// averaged.
BENCHMARK_ON_BOTH_ENGINES(BM_BatchScheduleCopy, ->Unit(benchmark::kSecond)->Iterations(3));

void BM_BatchScheduleCopyFloor(benchmark::State& state, const bench::GeneratedDatabase& data) {
    timeBatch(state, data, floorRun);
}
BENCHMARK_ON_BOTH_ENGINES(BM_BatchScheduleCopyFloor, ->Unit(benchmark::kSecond)->Iterations(3));

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

// The employee export file read back whole: an employee line, the 251
// entitlement lines the reader allows and 800 attendance records, from
// memory, as the import wizard reads a chosen file. Goal: under 10 ms.
#include "BenchSupport.h"

#include "employees/ExportFile.h"

namespace {

using namespace exportfile;

// The bytes come from WriteExport itself, so the reader is timed on the writer's own format; an
// empty array means the writing failed.
QByteArray largestUsualFile() {
    EmployeeExport data;
    data.employee.familyName = QStringLiteral("Lévesque");
    data.employee.firstName = QStringLiteral("Amélie");
    data.employee.city = QStringLiteral("Montréal");
    data.employee.dateOfHire = 40000;
    data.employee.hourlyRate = 31.25;
    data.employee.hoursWorkedDaily = 7.5f;
    // Day d takes the four schedule slots from 4 * d: day 1 fills 4 to 7, day 5 fills 20 to 23.
    // Slots 0 to 3 and hoursWorked[0] keep their defaults.
    for (int d = 1; d <= 5; ++d) {
        data.employee.hoursWorked[size_t(d)] = 7.5f;
        data.employee.schedule[size_t(4 * d)] = 8.5f;
        data.employee.schedule[size_t(4 * d + 1)] = 12.0f;
        data.employee.schedule[size_t(4 * d + 2)] = 13.0f;
        data.employee.schedule[size_t(4 * d + 3)] = 17.0f;
    }
    for (int i = 0; i < kMaxEntitlementLines; ++i)
        data.entitlements.push_back({QStringLiteral("Category %1").arg(i), QStringLiteral("Catégorie %1").arg(i),
                                     float(70 + i % 7) + 0.25f, -float(i % 5) / 4.0f});
    // The dates run from 46023 to 46387 and then repeat, so record 365 falls on the same day as
    // record 0. The 40 category names recur among the entitlement lines above.
    for (int i = 0; i < 800; ++i) {
        ExportedRecord r;
        r.recordDate = 46023 + i % 365;
        r.englishName = QStringLiteral("Category %1").arg(i % 40);
        r.frenchName = QStringLiteral("Catégorie %1").arg(i % 40);
        r.duration = r.totalDuration = 3.5f + float(i % 4);
        r.startTime = 8.5f;
        r.endTime = 12.0f;
        r.timeMultiplicator = 1.0f;
        // Records 0, 3, 6 and so on carry a comment, 267 of the 800; the others have an empty one.
        r.comment = i % 3 == 0 ? QStringLiteral("Rendez-vous médical") : QString();
        r.enteredDate = r.recordDate;
        data.records.push_back(r);
    }
    return WriteExport(data).value_or(QByteArray());
}

void ExportReader_251Entitlements800Records(benchmark::State& state) {
    // Built once before the loop, so that only the reading is timed.
    const QByteArray bytes = largestUsualFile();
    if (bytes.isEmpty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    for (auto _ : state) {
        ExportReadResult read = ReadExport(bytes);
        // Checked on each pass, so a refused file is reported as an error and not as a fast
        // reading.
        if (!read.ok()) state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(read);
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["resident_MB"] = bench::ResidentBytes() / (1024.0 * 1024.0);
}
BENCHMARK(ExportReader_251Entitlements800Records)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

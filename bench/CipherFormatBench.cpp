// The same generated organisation in an encrypted file of SQLCipher 3's
// format (as files were made before the program moved to SQLCipher 4) and
// in one of the format the program makes files in now, read side by side:
// a full scan of the attendance records and many look-ups of one
// employee's day. Each is read first on a connection whose cache is empty
// (first_pass_ms: every page a miss, decrypted and checked), then again on
// the same connection, as a session reads again what it has read (the
// timing). Goal: a file of today's format reads as fast as one of the
// earlier.
// Processor time is the figure to compare (the files are in the system's
// cache after the first run). The database file only: the server has no
// file format.
#include "BenchSupport.h"

#include "db/KeyDerivation.h"

#include <QDir>
#include <random>
#include <time.h>

namespace {

// Encrypted as an office's file is; the same key for both formats.
const char* const kCipherBenchKey = "cipher-bench-k3y";

struct FormatFiles {
    bench::GeneratedDatabase earlier, current;

    FormatFiles() {
        qputenv("TALLYRA_BENCH_KEY", kCipherBenchKey);
        const QDir folder(bench::BenchDataFolder());
        dao::testing::MakeFilesInEarlierFormat(true);
        earlier = bench::GeneratedFileDatabase(folder.filePath(QStringLiteral("format3")), bench::BenchGeneratorOptions());
        dao::testing::MakeFilesInEarlierFormat(false);
        current = bench::GeneratedFileDatabase(folder.filePath(QStringLiteral("format4")), bench::BenchGeneratorOptions());
    }
    const bench::GeneratedDatabase& of(int format) const { return format == 3 ? earlier : current; }
};

FormatFiles& formatFiles() {
    static FormatFiles files;
    return files;
}

// The process's processor time of one call, in ms.
template <typename Call>
double processMsOf(Call call) {
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    const double start = now();
    call();
    return now() - start;
}

// A connection of its own for each run: its page cache starts empty.
template <typename Read>
void timeFormat(benchmark::State& state, Read read) {
    const bench::GeneratedDatabase& data = formatFiles().of(int(state.range(0)));
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = bench::OpenGenerated(ws, data, true);
    state.counters["page_size"] = db.Scalar(QStringLiteral("PRAGMA page_size")).toDouble();
    state.counters["first_pass_ms"] = processMsOf([&] { benchmark::DoNotOptimize(read(db, data.organisation)); });
    for (auto _ : state) benchmark::DoNotOptimize(read(db, data.organisation));
    ws.Close();
}

// Every page of the records' table, decrypted and checked.
void BM_FullScanOfTheRecords(benchmark::State& state) {
    timeFormat(state, [](dao::Database db, const bench::GeneratedOrganisation&) {
        return db.Scalar(QStringLiteral("SELECT SUM(TotalDuration) + COUNT(EnteredBy) FROM Attendance")).toDouble();
    });
}
BENCHMARK(BM_FullScanOfTheRecords)->ArgName("format")->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// One employee's day at a time, anywhere in the year and the office: the
// employees' index, then the record's row.
void BM_LookUpsOfOneDay(benchmark::State& state) {
    constexpr int kLookUps = 5000;
    timeFormat(state, [](dao::Database db, const bench::GeneratedOrganisation& g) {
        std::mt19937 random(7);
        double sum = 0;
        for (int i = 0; i < kLookUps; ++i) {
            const qint32 employee = g.employees[random() % g.employees.size()];
            const qint32 day = g.firstDay + qint32(random() % unsigned(g.lastDay - g.firstDay + 1));
            sum += db.Scalar(QStringLiteral("SELECT SUM(TotalDuration) FROM Attendance WHERE EmployeeID = ? AND "
                                            "RecordDate = ?"),
                             {employee, day})
                       .toDouble();
        }
        return sum;
    });
    state.counters["look_ups"] = kLookUps;
}
BENCHMARK(BM_LookUpsOfOneDay)->ArgName("format")->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

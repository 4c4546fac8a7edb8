// The schedule published: the web page of a global 31-day schedule (2,000
// employee rows in 40 blocks, 32 columns) written from the window's grid,
// and its upload with the read-back to a local FTP server beside its floor,
// one plain libcurl upload and one download of the same bytes. Goals: the
// page under 2 s, the upload within 3 times its floor.
#include "BenchSupport.h"

#include "schedules/FtpTransfer.h"
#include "schedules/ScheduleGrid.h"
#include "schedules/SchedulePage.h"
#include "support/FtpFixture.h"
#include "ui/CompactFlexGrid.h"

#include <QDir>
#include <QTemporaryDir>
#include <curl/curl.h>
#include <thread>

namespace {

constexpr int kEmployees = 2000;
constexpr int kPerBlock = 50;
constexpr qint32 kFirstDay = 46143;  // 1 May 2026

// The grid as the builder leaves it: a heading row per block of 50, then
// an employee row with an "X", an "O" or nothing in each day.
void fillSchedule(ui::CompactFlexGrid& grid) {
    schedules::PrepareScheduleGrid(grid);
    modCommon::WeekInt16 everyDay;
    everyDay.fill(1);
    schedules::SetGrid(grid, kFirstDay, kFirstDay + 30, everyDay, true, 120);
    for (int e = 0; e < kEmployees; ++e) {
        if (e % kPerBlock == 0)
            schedules::AddMergedRow(grid, QStringLiteral("ORGANIZATION:  Région %1  -  Département %2").arg(e / 500).arg(e / kPerBlock), 300);
        const int row = grid.rows() - 1;
        grid.setTextMatrix(row, 0, QStringLiteral("Employé %1, Amélie").arg(e));
        for (int d = 1; d <= 31; ++d) {
            const int mark = (e * 7 + d * 3) % 11;
            grid.setTextMatrix(row, d, mark == 0 ? QStringLiteral("X") : mark == 1 ? QStringLiteral("O") : QString());
        }
        grid.setRows(grid.rows() + 1);
    }
}

const ui::CompactFlexGrid& schedule() {
    static ui::CompactFlexGrid* grid = [] {
        auto* g = new ui::CompactFlexGrid(nullptr, 1, 16);
        fillSchedule(*g);
        return g;
    }();
    return *grid;
}

const schedules::SchedulePageTexts kTexts{"Schedule:", "Global schedule", "Scope:", "Every organization",
                                          "Categories:", "Vacation, Sick leave"};

void SchedulePage_2000EmployeesOf31Days(benchmark::State& state) {
    const ui::CompactFlexGrid& grid = schedule();
    QByteArray page;
    for (auto _ : state) {
        page = schedules::SchedulePage(grid, kTexts, true, QDate(2026, 12, 17));
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["bytes"] = double(page.size());
    state.counters["resident_MB"] = bench::ResidentBytes() / 1e6;
}
BENCHMARK(SchedulePage_2000EmployeesOf31Days)->Unit(benchmark::kMillisecond);

// A local FTP server for the upload benchmarks, started once.
struct LocalFtp {
    QTemporaryDir dir;
    FtpServer server{dir.path()};
    bool started = server.start();
    QByteArray page = schedules::SchedulePage(schedule(), kTexts, true, QDate(2026, 12, 17));
    QString url(const QString& name) const {
        return QStringLiteral("ftp://clerk:s3cret@127.0.0.1:%1/%2").arg(server.port()).arg(name);
    }
};
LocalFtp& localFtp() {
    static LocalFtp ftp;
    return ftp;
}

void ScheduleUpload_WithReadBack(benchmark::State& state) {
    LocalFtp& ftp = localFtp();
    if (!ftp.started) return state.SkipWithError("no FTP server");
    for (auto _ : state) {
        schedules::FtpTransfer transfer({QStringLiteral("127.0.0.1:%1").arg(ftp.server.port()), "clerk", "s3cret", "",
                                         "schedule.html", ""},
                                        ftp.page);
        while (!transfer.done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!transfer.verified()) state.SkipWithError(qPrintable(transfer.error()));
    }
    state.counters["bytes"] = double(ftp.page.size());
}
BENCHMARK(ScheduleUpload_WithReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t readPage(char* out, size_t size, size_t count, void* source) {
    auto* rest = static_cast<QByteArray*>(source);
    const size_t n = std::min(size * count, size_t(rest->size()));
    memcpy(out, rest->constData(), n);
    rest->remove(0, qsizetype(n));
    return n;
}
size_t keepPage(char* in, size_t size, size_t count, void* sink) {
    static_cast<QByteArray*>(sink)->append(in, qsizetype(size * count));
    return size * count;
}

// The floor: one plain upload and one download of the same bytes.
void ScheduleUpload_FloorPlainUploadAndDownload(benchmark::State& state) {
    LocalFtp& ftp = localFtp();
    if (!ftp.started) return state.SkipWithError("no FTP server");
    const QByteArray url = ftp.url(QStringLiteral("floor.html")).toUtf8();
    for (auto _ : state) {
        CURL* h = curl_easy_init();
        QByteArray rest = ftp.page;
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, readPage);
        curl_easy_setopt(h, CURLOPT_READDATA, &rest);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(ftp.page.size()));
        CURLcode up = curl_easy_perform(h);
        curl_easy_reset(h);
        QByteArray back;
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, keepPage);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &back);
        CURLcode down = curl_easy_perform(h);
        curl_easy_cleanup(h);
        if (up != CURLE_OK || down != CURLE_OK || back != ftp.page) state.SkipWithError("the floor's transfer failed");
    }
}
BENCHMARK(ScheduleUpload_FloorPlainUploadAndDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }

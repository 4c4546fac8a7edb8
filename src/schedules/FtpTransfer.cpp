#include "schedules/FtpTransfer.h"

#include "schedules/UploadEntries.h"
#include "ui/LocalHost.h"

#include <curl/curl.h>
#include <mutex>

namespace schedules {

namespace {

struct Source {
    const QByteArray* data;
    qsizetype offset = 0;
};

size_t ReadPage(char* buffer, size_t size, size_t count, void* user) {
    auto* source = static_cast<Source*>(user);
    const size_t room = size * count;
    const size_t left = size_t(source->data->size() - source->offset);
    const size_t n = std::min(room, left);
    memcpy(buffer, source->data->constData() + source->offset, n);
    source->offset += qsizetype(n);
    return n;
}

size_t KeepPage(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

int StopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct Handle {
    CURL* h = curl_easy_init();
    ~Handle() {
        if (h) curl_easy_cleanup(h);
    }
};

std::mutex resolvedMutex;
QStringList resolvedForTests;

} // namespace

bool FtpTransfer::TlsRequired(const QString& address) { return !IsLoopbackHost(HostOfAddress(address)); }

void FtpTransfer::SetResolvedNamesForTests(const QStringList& entries) {
    const std::lock_guard lock(resolvedMutex);
    resolvedForTests = entries;
}

FtpTransfer::FtpTransfer(FtpTarget target, QByteArray page)
    : target_(std::move(target)), page_(std::move(page)), thread_([this] { Run(); }) {}

FtpTransfer::~FtpTransfer() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

void FtpTransfer::Run() {
    const QByteArray url = FtpAddress(target_.host, target_.folder, target_.fileName).toUtf8();
    const QByteArray user = target_.username.toUtf8();
    const QByteArray password = target_.password.toUtf8();
    const QByteArray ca = target_.caFile.toUtf8();
    const bool tlsRequired = TlsRequired(target_.host) && !target_.plainAllowed;
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> resolved(nullptr, curl_slist_free_all);
    {
        const std::lock_guard lock(resolvedMutex);
        for (const QString& entry : resolvedForTests) {
            curl_slist* longer = curl_slist_append(resolved.get(), entry.toUtf8().constData());
            if (!longer) break;
            (void)resolved.release();
            resolved.reset(longer);
        }
    }
    char message[CURL_ERROR_SIZE] = {};
    auto common = [&](CURL* h) {
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        // An HTTP proxy from ftp_proxy or all_proxy would be handed the
        // login in clear, whatever TLS the server offers.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        // Off this machine no login goes out before TLS is up.
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        if (resolved) curl_easy_setopt(h, CURLOPT_RESOLVE, resolved.get());
        curl_easy_setopt(h, CURLOPT_FTP_SSL_CCC, long(CURLFTPSSL_CCC_NONE));
        if (!ca.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancelled_);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    };
    auto failed = [&](CURLcode code) {
        refusedWithoutTls_ = tlsRequired && code == CURLE_USE_SSL_FAILED;
        error_ = QString::fromUtf8(message[0] ? message : curl_easy_strerror(code));
        phase_ = Phase::Done;
    };

    Handle up;
    Source source{&page_};
    common(up.h);
    curl_easy_setopt(up.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(up.h, CURLOPT_READFUNCTION, ReadPage);
    curl_easy_setopt(up.h, CURLOPT_READDATA, &source);
    curl_easy_setopt(up.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(page_.size()));
    if (const CURLcode code = curl_easy_perform(up.h); code != CURLE_OK) return failed(code);

    phase_ = Phase::ReadBack;
    message[0] = 0;
    Handle down;
    QByteArray back;
    common(down.h);
    curl_easy_setopt(down.h, CURLOPT_WRITEFUNCTION, KeepPage);
    curl_easy_setopt(down.h, CURLOPT_WRITEDATA, &back);
    if (const CURLcode code = curl_easy_perform(down.h); code != CURLE_OK) return failed(code);
    verified_ = back == page_;
    if (!verified_) error_ = QStringLiteral("The page read back from the server differs from the page sent.");
    phase_ = Phase::Done;
}

} // namespace schedules

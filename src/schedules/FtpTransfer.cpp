#include "schedules/FtpTransfer.h"

#include "schedules/UploadEntries.h"
#include "ui/LocalHost.h"

#include <QRandomGenerator>
#include <algorithm>
#include <curl/curl.h>

#include <initializer_list>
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

// What a read-back keeps: never more than the page and one byte, so that a
// server sending without end is told as a page that differs, and the
// program's memory holds no more than the page.
struct Kept {
    QByteArray* into;
    qsizetype limit;
};

size_t KeepPage(char* data, size_t size, size_t count, void* user) {
    auto* kept = static_cast<Kept*>(user);
    const qsizetype room = kept->limit - kept->into->size();
    const qsizetype n = qsizetype(size * count);
    kept->into->append(data, std::min(n, room));
    return n > room ? 0 : size * count;  // 0 ends the transfer
}

int StopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// A list of lines for libcurl (FTP commands, resolved addresses), freed
// with it.
struct CurlLines {
    CurlLines() = default;
    explicit CurlLines(std::initializer_list<QByteArray> lines) {
        for (const QByteArray& line : lines)
            if (!add(line)) return;
    }
    // False when the line could not be added (out of memory).
    bool add(const QByteArray& line) {
        curl_slist* longer = curl_slist_append(list.get(), line.constData());
        if (!longer) return false;
        (void)list.release();
        list.reset(longer);
        return true;
    }
    curl_slist* get() const { return list.get(); }
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> list{nullptr, curl_slist_free_all};
};

// Removing a leftover passing file waits no longer than this.
constexpr long kCleanUpSeconds = 20;

struct Handle {
    CURL* h = curl_easy_init();
    ~Handle() {
        if (h) curl_easy_cleanup(h);
    }
};

// The name the page travels under before it is renamed: this upload's own.
QString PassingName(const QString& fileName, quint64 mark) {
    // No leading dot: some servers refuse to store or read such files.
    return fileName + QLatin1Char('.') + QString::number(mark, 16).rightJustified(16, QLatin1Char('0')) +
           QStringLiteral(".part");
}

// The server's own answer refused the transfer (as opposed to a connection
// lost before its answer came).
bool StoreRefused(CURLcode code) {
    return code == CURLE_PARTIAL_FILE || code == CURLE_REMOTE_DISK_FULL || code == CURLE_UPLOAD_FAILED ||
           code == CURLE_REMOTE_ACCESS_DENIED;
}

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
    const QString passingName = PassingName(target_.fileName, QRandomGenerator::system()->generate64());
    const QByteArray url = FtpAddress(target_.host, target_.folder, target_.fileName).toUtf8();
    const QByteArray passingUrl = FtpAddress(target_.host, target_.folder, passingName).toUtf8();
    // The folder itself: commands alone, run where the page goes.
    const QByteArray folderUrl = FtpAddress(target_.host, target_.folder, QString()).toUtf8();
    const QByteArray user = target_.username.toUtf8();
    const QByteArray password = target_.password.toUtf8();
    const QByteArray ca = target_.caFile.toUtf8();
    const bool tlsRequired = TlsRequired(target_.host) && !target_.plainAllowed;
    CurlLines resolved;
    {
        const std::lock_guard lock(resolvedMutex);
        for (const QString& entry : resolvedForTests)
            if (!resolved.add(entry.toUtf8())) break;
    }
    CurlLines rename({"RNFR " + passingName.toUtf8(), "RNTO " + target_.fileName.toUtf8()});
    // For servers that rename only onto a free name: the earlier page goes
    // just before the new one takes its name.
    CurlLines replace({"DELE " + target_.fileName.toUtf8(), "RNFR " + passingName.toUtf8(),
                       "RNTO " + target_.fileName.toUtf8()});
    CurlLines removePassing({"DELE " + passingName.toUtf8()});
    CurlLines removePage({"DELE " + target_.fileName.toUtf8()});
    char message[CURL_ERROR_SIZE] = {};
    auto common = [&](CURL* h, const QByteArray& address) {
        message[0] = 0;
        curl_easy_setopt(h, CURLOPT_URL, address.constData());
        // An HTTP proxy from ftp_proxy or all_proxy would be handed the
        // login in clear, whatever TLS the server offers.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        // Off this machine no login goes out before TLS is up.
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        if (resolved.get()) curl_easy_setopt(h, CURLOPT_RESOLVE, resolved.get());
        curl_easy_setopt(h, CURLOPT_FTP_SSL_CCC, long(CURLFTPSSL_CCC_NONE));
        if (!ca.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancelled_);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    };
    // Told as it stands; the transfer ends once whatever follows is done.
    auto failed = [&](CURLcode code) {
        refusedWithoutTls_ = tlsRequired && code == CURLE_USE_SSL_FAILED;
        error_ = QString::fromUtf8(message[0] ? message : curl_easy_strerror(code));
    };
    auto upload = [&](const QByteArray& address, curl_slist* after, Source& source) {
        Handle up;
        common(up.h, address);
        curl_easy_setopt(up.h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(up.h, CURLOPT_READFUNCTION, ReadPage);
        curl_easy_setopt(up.h, CURLOPT_READDATA, &source);
        curl_easy_setopt(up.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(page_.size()));
        if (after) curl_easy_setopt(up.h, CURLOPT_POSTQUOTE, after);
        return curl_easy_perform(up.h);
    };
    auto fetch = [&](const QByteArray& address, QByteArray& into) {
        Handle down;
        common(down.h, address);
        Kept kept{&into, page_.size() + 1};
        curl_easy_setopt(down.h, CURLOPT_WRITEFUNCTION, KeepPage);
        curl_easy_setopt(down.h, CURLOPT_WRITEDATA, &kept);
        const CURLcode code = curl_easy_perform(down.h);
        // Longer than the page: read far enough to know it is another.
        return code == CURLE_WRITE_ERROR && into.size() > page_.size() ? CURLE_OK : code;
    };
    auto command = [&](curl_slist* commands, long seconds) {
        Handle h;
        common(h.h, folderUrl);
        curl_easy_setopt(h.h, CURLOPT_NOBODY, 1L);
        // Run once in the folder, as after a transfer there.
        curl_easy_setopt(h.h, CURLOPT_POSTQUOTE, commands);
        if (seconds > 0) {
            curl_easy_setopt(h.h, CURLOPT_CONNECTTIMEOUT, seconds);
            curl_easy_setopt(h.h, CURLOPT_TIMEOUT, seconds);
        }
        return curl_easy_perform(h.h);
    };
    // What is left under the passing name goes; a failure to remove it
    // changes nothing of the outcome already known.
    auto dropPassing = [&] { (void)command(removePassing.get(), kCleanUpSeconds); };
    auto end = [&] { phase_ = Phase::Done; };

    Source source{&page_};
    CURLcode code = upload(passingUrl, rename.get(), source);
    // The page arrived whole but the server refused to rename it over the
    // earlier one.
    if (code == CURLE_QUOTE_ERROR) code = cancelled_ ? CURLE_ABORTED_BY_CALLBACK : command(replace.get(), 0);
    if (code == CURLE_QUOTE_ERROR) {
        // Nor without it: the server takes the page under its real name, as
        // servers without renaming do.
        Source again{&page_};
        code = upload(url, nullptr, again);
        if (code != CURLE_OK) {
            failed(code);
            // What the store left under the page's name: the whole page is
            // read back below; part of it goes, so that readers meet no
            // page rather than half of one.
            QByteArray there;
            if (!cancelled_ && fetch(url, there) == CURLE_OK) {
                if (there == page_) code = CURLE_OK;
                else if (there.size() < page_.size() && page_.startsWith(there))
                    (void)command(removePage.get(), kCleanUpSeconds);
            }
        }
        dropPassing();
        if (code != CURLE_OK) return end();
        error_.clear();
    } else if (code != CURLE_OK) {
        failed(code);
        if (cancelled_) return end();
        // The server answered the store with a refusal: no rename followed
        // it, whatever became of the passing file.
        if (StoreRefused(code)) {
            dropPassing();
            return end();
        }
        if (source.offset < page_.size()) {
            // A transfer cut midway may have left part of the page.
            if (source.offset > 0) dropPassing();
            return end();
        }
        // The whole page was handed over, and an answer was lost: the
        // passing file tells what the server did.
        QByteArray passing;
        const CURLcode look = fetch(passingUrl, passing);
        if (look == CURLE_REMOTE_FILE_NOT_FOUND) {
            // Gone: renamed into place by this upload, read back below.
            error_.clear();
        } else if (look != CURLE_OK) {
            return end();
        } else if (passing != page_) {
            dropPassing();
            return end();
        } else if (const CURLcode renamed = command(rename.get(), 0); renamed != CURLE_OK) {
            failed(renamed);
            dropPassing();
            return end();
        } else {
            error_.clear();
        }
    }

    phase_ = Phase::ReadBack;
    QByteArray back;
    if (code = fetch(url, back); code != CURLE_OK) {
        failed(code);
        return end();
    }
    verified_ = back == page_;
    differs_ = !verified_;
    end();
}

} // namespace schedules

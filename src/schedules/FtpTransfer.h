#pragma once
// One upload of a schedule page with its read-back, through libcurl FTP on
// a thread of its own so that the dialog can ask its questions meanwhile:
// the page is stored under a passing name of this upload's own and renamed
// to its real name once whole, so a transfer cut midway never leaves half
// a page where readers open it; then it is fetched back into memory and
// compared byte for byte. A server that renames only onto a free name has
// the earlier page removed just before the rename; one that refuses the
// rename takes the page under its real name directly, and what such a
// store cut midway left is removed. When the connection is lost once the page
// was handed over, the passing file settles what happened: still there
// and whole, it is renamed now; gone, this upload's rename was carried
// out (no one else knows its name). Explicit TLS with the server's
// certificate checked: required off this machine, so that the login and
// password never cross the network in clear, unless the installation
// allows that server without; tried otherwise. No proxy named by the
// environment is used: the session and its TLS run to the server itself.
// The login and password stay in memory.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>

namespace schedules {

struct FtpTarget {
    QString host;
    QString username;
    QString password;
    QString folder;
    QString fileName;
    QString caFile;  // a certificate authority to trust; empty: the system's
    // The installation lets this server off this machine go without TLS.
    bool plainAllowed = false;
};

class FtpTransfer {
public:
    enum class Phase { Upload, ReadBack, Done };

    FtpTransfer(FtpTarget target, QByteArray page);
    // Cancels a transfer still running and waits for its thread.
    ~FtpTransfer();
    FtpTransfer(const FtpTransfer&) = delete;
    FtpTransfer& operator=(const FtpTransfer&) = delete;

    Phase phase() const { return phase_.load(); }
    bool done() const { return phase() == Phase::Done; }
    // Stops the transfer at its next step.
    void cancel() { cancelled_ = true; }
    // Once done: the page came back equal to what was sent.
    bool verified() const { return verified_; }
    // Once done and not verified: what went wrong, as the network told it;
    // empty when the page read back was another (readBackDiffers).
    const QString& error() const { return error_; }
    // Once done: the server holds another page under the page's name, as
    // when another workstation published one meanwhile.
    bool readBackDiffers() const { return differs_; }
    // Once done: a server off this machine offered no TLS, and nothing
    // (login and password included) was sent to it.
    bool refusedWithoutTls() const { return refusedWithoutTls_; }

    // Whether the transfer to this server address (host, and a port if
    // any) must run over TLS: every host but this machine.
    static bool TlsRequired(const QString& address);
    // For tests only: names the transfers resolve to given addresses,
    // libcurl's "name:port:address" entries; empty: the system resolves.
    static void SetResolvedNamesForTests(const QStringList& entries);

private:
    void Run();

    FtpTarget target_;
    QByteArray page_;
    std::atomic<Phase> phase_{Phase::Upload};
    std::atomic<bool> cancelled_{false};
    bool verified_ = false;
    bool refusedWithoutTls_ = false;
    bool differs_ = false;
    QString error_;
    std::thread thread_;
};

} // namespace schedules

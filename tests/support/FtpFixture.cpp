/*
 * Runs the Python FTP server as a child process: start() launches it on the root folder and reads
 * the port it prints, and the destructor kills it if it still runs.
 */
#include "support/FtpFixture.h"

#include <QDir>

namespace {
constexpr int kFtpStartMs = 15000;
}

FtpServer::~FtpServer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kFtpStartMs);
}

bool FtpServer::start(const QString& certificate, const QString& key, const QString& log, const QStringList& faults) {
    QDir().mkpath(root_);
    QStringList arguments{QStringLiteral(TALLYRA_TEST_SUPPORT_DIR "/ftp_server.py"), root_};
    if (!certificate.isEmpty()) arguments << QStringLiteral("--tls") << certificate << key;
    if (!log.isEmpty()) arguments << QStringLiteral("--log") << log;
    arguments << faults;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_.waitForStarted(kFtpStartMs)) return false;
    // Output may arrive in pieces, so this waits for a whole line; the limit applies to each wait,
    // not to their sum.
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(kFtpStartMs)) return false;
    port_ = quint16(process_.readLine().trimmed().toUInt());
    return port_ != 0;
}

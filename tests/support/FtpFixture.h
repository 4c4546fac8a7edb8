#pragma once
// A real FTP server on 127.0.0.1 for the upload tests (tests/support/
// ftp_server.py, Debian's pyftpdlib), serving a folder; stopped when
// destroyed. Users: clerk/s3cret and guest (no password) may store,
// reader/s3cret may only read, each starting at the root; staff/s3cret may
// store and starts in its home folder, home/staff.
#include <QProcess>
#include <QString>
#include <QStringList>

class FtpServer {
public:
    explicit FtpServer(QString root) : root_(std::move(root)) {}
    ~FtpServer();
    // With a certificate and key, explicit TLS is offered. With a log file,
    // the name of every command received is appended to it. `faults` are
    // the server's options of a failing network (ftp_server.py).
    bool start(const QString& certificate = {}, const QString& key = {}, const QString& log = {},
               const QStringList& faults = {});
    quint16 port() const { return port_; }
    const QString& root() const { return root_; }

private:
    QString root_;
    QProcess process_;
    quint16 port_ = 0;
};

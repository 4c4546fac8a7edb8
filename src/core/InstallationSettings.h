#pragma once
// Settings of the installation, read once from tallyra.ini in the program
// folder; a missing file or key gives the compiled-in default. The program
// never writes this file and never shows, logs or mails a secret from it.
#include <QString>
#include <QStringList>

struct InstallationSettings {
    QString mainPassword;     // Database/MainPassword: key of Tallyra.mdb
    QString configPassword;   // Database/ConfigPassword: key of Config.mdb
    QString supportAddress;   // Support/Address
    QString helpSite;         // Help/Site (host and path, no scheme)
    QString componentDownload;// Mail/ComponentDownload
    QString smtpHost;         // Smtp/Host
    int smtpPort = 25;        // Smtp/Port
    QString smtpSecurity;     // Smtp/Security: none, starttls, tls
    QString smtpUser;         // Smtp/User
    QString smtpPassword;     // Smtp/Password
    QString smtpFrom;         // Smtp/From
    QStringList sendmail;     // Mail/Sendmail, split without a shell
    int serverPort = 5432;    // Server/Port of the database server
    QString serverSslMode;    // Server/SslMode: verify-full unless set
    QString serverSslRootCert;// Server/SslRootCert: the CA that signed the server
    QString serverService;    // Server/Service: a libpq connection service, optional
    QString ftpSslRootCert;   // Ftp/SslRootCert: a CA to trust for schedule uploads
    QStringList ftpPlainHosts;// Ftp/PlainHosts: upload servers allowed without TLS (lower case)
};

// The settings of this run (read on first use). Throws ini::Refused when
// tallyra.ini holds a value that cannot be read as it is written.
const InstallationSettings& settings();
// Reads tallyra.ini of the program folder again (tests change it).
void reloadSettings();

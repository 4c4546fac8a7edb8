#pragma once
// The configured server database's address: the four entries of the
// configuration (server, user, password, database) with the
// installation's port and TLS settings.
#include "db/Dao.h"

#include <optional>

// A server's address as typed: "host", "host:port", "[v6-address]" or
// "[v6-address]:port"; a bare IPv6 address takes no port. Port 0 stands
// for the installation's (Server/Port). Nothing when the text cannot name
// a server.
struct HostAndPort {
    QString host;
    int port = 0;
};
std::optional<HostAndPort> ParseServerAddress(const QString& text);

// The address's entries; a port in `host` wins over the installation's.
dao::ServerAddress ServerAddressOf(const QString& host, const QString& user, const QString& password,
                                   const QString& database);
// The main database's address from the run-time state (gsSQLServerAddress,
// gsSQLUsername, gsSQLPassword, gsDatabaseName).
dao::ServerAddress MainServerAddress();

// Tests a server database's entries as the server settings dialog does:
// connects in a session of its own (raising the connection's error) and
// reads the fiscal years; false when the database has no such table to
// read. Nothing is kept open.
bool IsReadableServerDatabase(const dao::ServerAddress& address);

// Why the server's certificate cannot be checked as the installation stands,
// before anything is sent to the server: a mode that verifies it with no
// certificate authority named (Server/SslRootCert, or libpq's own default
// file), or a named one that cannot be read. The title and text say which
// setting of tallyra.ini to write, in the current language; nothing when
// the certificate can be checked or need not be.
struct CertificateProblem {
    QString title;
    QString text;
};
std::optional<CertificateProblem> ServerCertificateProblem(const dao::ServerAddress& address);

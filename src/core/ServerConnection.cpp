/*
 * Turns the configured server entries into a connection address and tests whether that address can
 * be used. A typed host is parsed first, then completed with the installation's port, TLS and
 * service settings. The address built this way is what the connection test opens and what the
 * certificate check examines; the latter looks only at local settings and files, so it can run
 * before any connection is made.
 */
#include "core/ServerConnection.h"
#include "db/ResumeNext.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"

#include <QDir>
#include <QFileInfo>

std::optional<HostAndPort> ParseServerAddress(const QString& text) {
    auto port = [](const QString& digits) -> std::optional<int> {
        if (digits.isEmpty()) return std::nullopt;
        bool ok = false;
        const int n = digits.toInt(&ok);
        // toInt accepts a sign, so the first character is tested too: "+5432" is refused although
        // it converts to a number in range.
        if (!ok || n < 1 || n > 65535 || !digits.front().isDigit()) return std::nullopt;
        return n;
    };
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char(' '))) return std::nullopt;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        // Covers both a missing bracket (-1) and empty brackets, where "[]" has its close at 1.
        if (close < 2) return std::nullopt;
        HostAndPort out{t.mid(1, close - 1), 0};
        const QString rest = t.mid(close + 1);
        if (rest.isEmpty()) return out;
        // After the bracket only a port may follow: "[::1]:5433" gives host "::1" and port 5433,
        // while "[::1]5433" names nothing.
        if (!rest.startsWith(QLatin1Char(':'))) return std::nullopt;
        const auto p = port(rest.mid(1));
        if (!p) return std::nullopt;
        out.port = *p;
        return out;
    }
    // With several colons there is no telling a port from the last group of the address, so the
    // whole text is the host; the bracketed form is the way to add a port.
    if (t.count(QLatin1Char(':')) > 1) return HostAndPort{t, 0};  // a bare IPv6 address
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    if (colon < 0) return HostAndPort{t, 0};
    const auto p = port(t.mid(colon + 1));
    // Refuses ":5432", which has no host, and "host:", whose empty port is not read as the
    // default.
    if (colon == 0 || !p) return std::nullopt;
    return HostAndPort{t.left(colon), *p};
}

dao::ServerAddress ServerAddressOf(const QString& host, const QString& user, const QString& password,
                                   const QString& database) {
    dao::ServerAddress a;
    const auto parsed = ParseServerAddress(host);
    // Text that does not parse is passed on as typed rather than refused here, and takes the
    // installation's port.
    a.host = parsed ? parsed->host : host;
    a.user = user;
    a.password = password;
    a.database = database;
    // Both a failed parse and a parsed port of 0 fall through to the setting: "db:6000" keeps
    // 6000, "db" takes serverPort.
    a.port = parsed && parsed->port ? parsed->port : settings().serverPort;
    a.sslMode = settings().serverSslMode;
    a.sslRootCert = settings().serverSslRootCert;
    a.service = settings().serverService;
    return a;
}

dao::ServerAddress MainServerAddress() {
    using namespace modCommon;
    return ServerAddressOf(gsSQLServerAddress, gsSQLUsername, gsSQLPassword, gsDatabaseName);
}

bool IsReadableServerDatabase(const dao::ServerAddress& address) {
    // A separate workspace keeps the test apart from the program's own session, so closing it
    // leaves the main database alone.
    auto ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenServerDatabase(address);
    // A database without the table is not the program's; one that stopped
    // answering (or is held) is thrown as the connection's error.
    bool readable = false;
    try {
        readable = ResumeNext().Step([&] { db.OpenRecordset(QStringLiteral("SELECT * FROM FiscalYears")); });
    } catch (const dao::DaoError&) {
        // Closed on this path as well, before the error goes on to the caller, so a failed test
        // leaves no session behind.
        ws.Close();
        throw;
    }
    ws.Close();
    return readable;
}

std::optional<CertificateProblem> ServerCertificateProblem(const dao::ServerAddress& address) {
    const auto Tr = [](const char* english, const char* french) {
        return QString::fromUtf8(modCommon::gblnEnglish == -1 ? english : french);
    };
    // Only these two modes check the certificate against an authority; under any other mode there
    // is nothing to report.
    const bool verified = address.sslMode == QLatin1String("verify-full") || address.sslMode == QLatin1String("verify-ca");
    // A connection service may name its own authority.
    if (!verified || !address.service.isEmpty()) return std::nullopt;
    const QString setting = QStringLiteral("Server/SslRootCert");
    const QString ini = QDir::toNativeSeparators(programFile(QStringLiteral("tallyra.ini")));
    const QString restart = Tr("\r\n\r\nThe file tallyra.ini is read when TALLYRA starts: start it again once the "
                               "setting is written.",
                               "\r\n\r\nLe fichier tallyra.ini est lu au démarrage de TALLYRA: redémarrez-le une fois "
                               "le paramètre inscrit.");
    const QString title = Tr("THE SERVER CANNOT BE VERIFIED:", "LE SERVEUR NE PEUT ÊTRE VÉRIFIÉ:");
    if (!address.sslRootCert.isEmpty()) {
        const QFileInfo named(address.sslRootCert);
        // A named file settles the matter either way: when it cannot be read the default location
        // is not tried, and the problem text shows the path that was named.
        if (named.isFile() && named.isReadable()) return std::nullopt;
        return CertificateProblem{
            title, Tr("The server's certificate cannot be checked: the certificate authority named by the setting ",
                      "Le certificat du serveur ne peut être vérifié: l'autorité de certification indiquée par le "
                      "paramètre ") +
                       setting + Tr(" of ", " de ") + ini + Tr(" cannot be read:", " ne peut être lue:") +
                       QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(address.sslRootCert) + restart};
    }
    // Without the setting the client library looks where PGSSLROOTCERT
    // points, else in the account's own folder.
    const QString fallback = qEnvironmentVariableIsSet("PGSSLROOTCERT")
                                 ? qEnvironmentVariable("PGSSLROOTCERT")
                                 : QDir::homePath() + QStringLiteral("/.postgresql/root.crt");
    // Only existence as a file is tested here, not readability as for the named file above.
    if (QFileInfo(fallback).isFile()) return std::nullopt;
    return CertificateProblem{
        title, Tr("The server's certificate cannot be checked: no certificate authority is named.",
                  "Le certificat du serveur ne peut être vérifié: aucune autorité de certification n'est indiquée.") +
                   QStringLiteral("\r\n\r\n") +
                   Tr("Write the file of the authority that signed the server's certificate in the setting ",
                      "Inscrivez le fichier de l'autorité qui a signé le certificat du serveur dans le paramètre ") +
                   setting + Tr(" of ", " de ") + ini + QLatin1Char('.') + restart};
}

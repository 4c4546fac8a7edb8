#include "core/ServerConnection.h"

#include "core/InstallationSettings.h"
#include "core/modCommon.h"

std::optional<HostAndPort> ParseServerAddress(const QString& text) {
    auto port = [](const QString& digits) -> std::optional<int> {
        if (digits.isEmpty()) return std::nullopt;
        bool ok = false;
        const int n = digits.toInt(&ok);
        if (!ok || n < 1 || n > 65535 || !digits.front().isDigit()) return std::nullopt;
        return n;
    };
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char(' '))) return std::nullopt;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 2) return std::nullopt;
        HostAndPort out{t.mid(1, close - 1), 0};
        const QString rest = t.mid(close + 1);
        if (rest.isEmpty()) return out;
        if (!rest.startsWith(QLatin1Char(':'))) return std::nullopt;
        const auto p = port(rest.mid(1));
        if (!p) return std::nullopt;
        out.port = *p;
        return out;
    }
    if (t.count(QLatin1Char(':')) > 1) return HostAndPort{t, 0};  // a bare IPv6 address
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    if (colon < 0) return HostAndPort{t, 0};
    const auto p = port(t.mid(colon + 1));
    if (colon == 0 || !p) return std::nullopt;
    return HostAndPort{t.left(colon), *p};
}

dao::ServerAddress ServerAddressOf(const QString& host, const QString& user, const QString& password,
                                   const QString& database) {
    dao::ServerAddress a;
    const auto parsed = ParseServerAddress(host);
    a.host = parsed ? parsed->host : host;
    a.user = user;
    a.password = password;
    a.database = database;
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
    auto ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenServerDatabase(address);
    bool readable = true;
    try {
        db.OpenRecordset(QStringLiteral("SELECT * FROM FiscalYears"));
    } catch (const dao::DaoError&) {
        readable = false;
    }
    ws.Close();
    return readable;
}

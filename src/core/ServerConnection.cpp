#include "core/ServerConnection.h"

#include "core/InstallationSettings.h"
#include "core/modCommon.h"

dao::ServerAddress ServerAddressOf(const QString& host, const QString& user, const QString& password,
                                   const QString& database) {
    dao::ServerAddress a;
    a.host = host;
    a.user = user;
    a.password = password;
    a.database = database;
    a.port = settings().serverPort;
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

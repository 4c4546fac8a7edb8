/*
 * Reads and rewrites the single settings row of the configuration database. Reading and the two
 * location writers go through OpenConfiguration, which replaces the shared gwsWorkspace and
 * gdbDatabase; the writers close that workspace when done, while ReadConfiguration leaves it open.
 * StoreMailerChoice stays clear of those globals. The SQL password is held opened in gsSQLPassword
 * and is sealed on its way into the row.
 */
#include "core/ConfigurationFile.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/SecretText.h"
#include "db/ResumeNext.h"
#include "core/modCommon.h"

#include <functional>

using namespace modCommon;

namespace config {

namespace {

// Copies a stored value unless the column holds none.
void copyFlag(const dao::Recordset& rs, const char* column, Flag& value) {
    const QVariant v = rs.Fields(QLatin1String(column)).Value();
    // Any non-zero value becomes -1, so a stored 1 also passes tests such as gblnEnglish == -1.
    if (!v.isNull()) value = v.toInt() != 0 ? -1 : 0;
}
void copyText(const dao::Recordset& rs, const char* column, Text& value) {
    const QVariant v = rs.Fields(QLatin1String(column)).Value();
    if (!v.isNull()) value = v.toString();
}

// The callback only assigns fields: Edit comes before it and Update after it, so its values are
// written together.
void editConfigurationRow(const std::function<void(dao::Recordset&)>& write) {
    dao::Recordset rs = OpenConfiguration().OpenRecordset(QStringLiteral("Configuration"));
    rs.MoveFirst();
    rs.Edit();
    write(rs);
    rs.Update();
    // This is the workspace OpenConfiguration used, so gdbDatabase has to be opened again before
    // its next use.
    gwsWorkspace = dao::DBEngine::Workspaces(0);
    gwsWorkspace.Close();
}

} // namespace

dao::Database OpenConfiguration() {
    gwsWorkspace = dao::DBEngine::Workspaces(0);
    gdbDatabase = gwsWorkspace.OpenDatabase(programFile(QStringLiteral("Config.mdb")), false, false,
                                            QStringLiteral(";PWD=") + settings().configPassword);
    return gdbDatabase;
}

ConfigurationRead ReadConfiguration() {
    dao::Recordset rs = OpenConfiguration().OpenRecordset(QStringLiteral("Configuration"));
    if (rs.isEOF()) return ConfigurationRead::Empty;
    copyFlag(rs, "English", gblnEnglish);
    copyFlag(rs, "SQL_Server", gblnSQLServer);
    copyText(rs, "IP_Address", gsSQLServerAddress);
    copyText(rs, "Username", gsSQLUsername);
    copyText(rs, "Password", gsSQLPassword);
    // The stored form is kept because the next line overwrites gsSQLPassword with the opened text,
    // while NeedsResealing must judge what the file holds.
    const QString stored = gsSQLPassword;
    gsSQLPassword = secrets::Open(stored, settings().configPassword);
    // A value sealed the old way, or kept as text, is sealed again with the
    // installation's key; a failure leaves it to the next start.
    if (secrets::NeedsResealing(stored) && !gsSQLPassword.isEmpty())
        ResumeNext().PassOver([&] {
            rs.Edit();
            rs.Fields(QStringLiteral("Password")) = secrets::Seal(gsSQLPassword);
            rs.Update();
        });
    copyText(rs, "DatabasePath", gsDatabasePath);
    copyText(rs, "DatabaseName", gsDatabaseName);
    copyFlag(rs, "Configured", gblnUseMailComponent);
    const QVariant state = rs.Fields(QStringLiteral("LastUpgradeDate")).Value();
    // Despite its name the column holds a number, the one StoreMailerChoice sets to 666.
    if (!state.isNull()) giMailerSetupState = Int16(state.toInt());
    return ConfigurationRead::Loaded;
}

// Only assigns fields; the caller must have begun the edit or the new row, and must call Update.
void WriteAccessLocation(dao::Recordset& row, const QString& folder) {
    row.Fields(QStringLiteral("SQL_Server")) = 0;
    row.Fields(QStringLiteral("IP_Address")) = QString();
    row.Fields(QStringLiteral("Username")) = QString();
    row.Fields(QStringLiteral("Password")) = QString();
    row.Fields(QStringLiteral("DatabasePath")) = folder;
    row.Fields(QStringLiteral("DatabaseName")) = QString();
}

void StoreAccessLocation(const QString& folder) {
    editConfigurationRow([&](dao::Recordset& rs) { WriteAccessLocation(rs, folder); });
}

void StoreSqlServerLocation() {
    editConfigurationRow([](dao::Recordset& rs) {
        rs.Fields(QStringLiteral("SQL_Server")) = -1;
        rs.Fields(QStringLiteral("IP_Address")) = gsSQLServerAddress;
        rs.Fields(QStringLiteral("Username")) = gsSQLUsername;
        // The run-time password is plain text, so it is sealed here; ReadConfiguration opens it
        // again.
        rs.Fields(QStringLiteral("Password")) = secrets::Seal(gsSQLPassword);
        rs.Fields(QStringLiteral("DatabasePath")) = QString();
        rs.Fields(QStringLiteral("DatabaseName")) = gsDatabaseName;
    });
}

void StoreMailerChoice(qint16 useMailComponent) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    // Closes the workspace on every way out, a thrown DaoError included. Declared before rs, it is
    // destroyed after it, so the recordset goes first. PassOver keeps a failing Close from
    // throwing out of the destructor.
    struct Closing {
        dao::Workspace& ws;
        ~Closing() { ResumeNext().PassOver([&] { ws.Close(); }); }
    } closing{ws};
    dao::Recordset rs = ws.OpenDatabase(programFile(QStringLiteral("Config.mdb")), false, false,
                                        QStringLiteral(";PWD=") + settings().configPassword)
                            .OpenRecordset(QStringLiteral("Configuration"));
    rs.MoveFirst();
    rs.Edit();
    rs.Fields(QStringLiteral("Configured")) = useMailComponent;
    rs.Fields(QStringLiteral("LastUpgradeDate")) = 666;
    rs.Update();
}

} // namespace config

#pragma once
// "Config.mdb", the configuration beside the program: its one
// Configuration row read into the run-time state, and the database location
// written back. Everything but the mailer choice opens the file in the
// default workspace.
#include "db/Dao.h"

namespace config {

// Opens "Config.mdb" with its password in the default workspace
// (gwsWorkspace, gdbDatabase). Throws DaoError, 3024 when it is missing.
dao::Database OpenConfiguration();

enum class ConfigurationRead { Loaded, Empty };

// Copies the first Configuration row into the run-time state; a column
// without a value leaves its value as it was. Empty: the table has no row.
// Throws DaoError when the file cannot be opened or the table read.
ConfigurationRead ReadConfiguration();

// Writes an Access database's folder into a Configuration row being added
// or edited, emptying the SQL Server settings.
void WriteAccessLocation(dao::Recordset& row, const QString& folder);

// Stores the folder of an Access database as the configured location
// (SQL Server settings emptied). Throws DaoError; the default workspace is
// closed afterwards.
void StoreAccessLocation(const QString& folder);
// Stores the SQL Server settings of the run-time state, emptying the Access
// folder. Throws DaoError; the default workspace is closed afterwards.
void StoreSqlServerLocation();

// Stores the chosen mail transport (Configured) and the settled mailer
// state 666 (LastUpgradeDate), in a workspace of its own so that the main
// database's connection is left as it was. Throws DaoError, 3024 when the
// file is missing.
void StoreMailerChoice(qint16 useMailComponent);

} // namespace config

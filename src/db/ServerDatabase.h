#pragma once
// What the administrator's tool does to a server database: create its
// structure, give the workstations' role its data rights, and fill it
// from an existing database file. Workstations never change a server
// database's structure.
#include "db/Dao.h"
#include "db/DatabaseSchema.h"

#include <QStringList>

namespace serverdb {

// Creates the prologue, every main table at the level, the error table and
// the one SAC row, in one transaction, on a database the caller owns.
void createServerSchema(dao::Database owner, schema::Level level = schema::Level::Final);

// Makes every write to a table of the database count in the change mark
// the workstations read (dao::Database::CurrentChangeMark): a counter the
// tables' triggers move once for every transaction that writes, which the
// server's other databases and its own upkeep (vacuum, analyze) never
// move. Adds the triggers the tables made since lack (an upgrade's).
void watchWrites(dao::Database owner);

// Creates the workstations' role (or sets its password), with rights to
// read and write rows and to add rows to the error table, nothing more;
// the database is closed to every other role.
void grantApplicationRole(dao::Database owner, const QString& database, const QString& role, const QString& password);

// Gives every role that holds the workstations' data rights the same rights
// on the tables made since (by an upgrade of the database).
void renewDataRights(dao::Database owner);

// Gives the tables the program updates in bulk the room on their pages a
// new database gives them (schema::serverFillFactor), where they lack it:
// each such table is rewritten in the order of its first index, in the
// caller's transaction, and its name returned.
QStringList keepRoomForUpdates(dao::Database owner);
// Whether a table of the server database has that room (its setting is
// the one a new database gives it, and not the server's default).
bool hasRoomForUpdates(dao::Database db, const QString& table);

// Copies every row of every main table of a database file into the server
// database, keeping ids, in one transaction, and analyses the new rows.
// Each table is read once and streamed, a row at a time. Values the server
// would refuse are reported ("table, column, row: value"), and then
// nothing is copied. Empty when the copy was made.
QStringList copyFromFile(dao::Database file, dao::Database server);

} // namespace serverdb

#pragma once
// What tells one main database from every other, the same from every
// workstation, with no table of its own:
//  - a database file keeps a random number in its header (the engine's
//    user version, which nothing else uses), made the first time it is
//    asked for with `create`, in a transaction of its own; the identity
//    joins it to the file itself (its inode number, which every workstation
//    that shares the file reads alike), so that a copy of the file (a
//    backup, an upgrade's backup, a test copy), which carries the number,
//    is told apart from the file it was copied from; a file renamed or
//    moved within its file system stays itself;
//  - a server database is told by its server's system identifier and its
//    own number on that server.
// A database moved to another engine or server gets another identity.
// A file the program moves itself (a copy it makes and then uses in the
// place of the file) keeps the identity of the file it was copied from:
// the copy holds that identity bound to its own (table CarriedIdentity),
// so that a further copy of it, whose own identity differs, is again
// another database; and the file it was copied from takes a new number,
// so that the two stay two databases.
#include "db/Dao.h"

#include <QString>

namespace dao {

// Empty when a file has no number yet and `create` is false. Raises the
// file error when the file cannot be looked at.
QString DatabaseIdentity(Database db, bool create);

// The identity that earlier versions gave a file: its number alone, which
// its copies carry too. Empty for a server database (whose identity never
// changed) and for a file without a number.
QString NumberOnlyIdentity(Database db);

// Makes `copy`, a whole copy of the file `source` that the program uses
// from now on in its place, the same database as `source` was, and gives
// `source` a new identity. Nothing to do when `source` has no identity
// yet. Raises the engine's error; each file changes in one transaction,
// the copy first (a failure between the two leaves both claiming the
// identity until this is run again).
void CarryIdentity(Database source, Database copy);

} // namespace dao

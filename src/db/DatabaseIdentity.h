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

} // namespace dao

#pragma once
// What tells one main database from every other, the same from every
// workstation, with no table of its own:
//  - a database file keeps a random number in its header (the engine's
//    user version, which nothing else uses), made the first time it is
//    asked for with `create`, in a transaction of its own;
//  - a server database is told by its server's system identifier and its
//    own number on that server.
// A copy of the file (a backup) keeps the number; a database moved to
// another engine or server gets another identity.
#include "db/Dao.h"

#include <QString>

namespace dao {

// Empty when a file has no number yet and `create` is false.
QString DatabaseIdentity(Database db, bool create);

} // namespace dao

#pragma once
// The database file: SQLite, encrypted by SQLCipher when a key is given.
#include "db/DaoEngine.h"
#include "db/ErrorKinds.h"  // the errors of objects the program never creates

#include <memory>

namespace dao::engine {

// Opens (or, with `create`, makes) the file; raises the engine errors of a
// missing, foreign or wrongly keyed file. `exclusive` keeps other
// connections out until it closes.
std::unique_ptr<Engine> openSqlite(const QString& path, bool readOnly, bool create, bool exclusive,
                                   const QByteArray& key, int busyTimeoutMs);

} // namespace dao::engine

namespace dao::testing {

// While one lives, new connections this thread opens to a file go without the engine's
// defences, as another tool (the library's own shell) would: a test plants
// what such a tool can write (a schema row edited by hand, a trigger).
struct AnotherTool {
    AnotherTool();
    ~AnotherTool();
    AnotherTool(const AnotherTool&) = delete;
    AnotherTool& operator=(const AnotherTool&) = delete;
};

} // namespace dao::testing

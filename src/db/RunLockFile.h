#pragma once
// The run lock of a database file: a lock on an empty file beside it,
// which the system lets go when the process ends, and in it the code of
// the run holding it. A workstation that cannot read the database while
// the run holds it still learns which run does.
#include <QByteArray>
#include <QString>

namespace dao::engine {

// Takes the lock without waiting and writes `run` in its file; the open
// descriptor that holds it, or -1 when another holds it or the file
// cannot be made.
int takeRunLockFile(const QString& databasePath, const QByteArray& run);

// The code in the file while another descriptor holds its lock; empty
// when it is free or cannot be told.
QByteArray runLockFileHolder(const QString& databasePath);

} // namespace dao::engine

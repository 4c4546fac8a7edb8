#pragma once
// The pending files of exports: an export's file bears the name
// "<chosen name>.pending-<database mark>-<employee's RecordID>" from just
// before its commit until it takes the chosen name (on the server followed
// by "-t<transaction>-s<session>", the mark of the export's transaction),
// and the export holds an exclusive lock on it (flock) from its creation
// to its rename or removal. A pending file left in a folder is settled
// later, by the database that wrote it only, and only when no export holds
// its lock: removed when its export was never committed, given its name
// when it was (it lost only its rename), unless a file holds that name
// meanwhile: a settling never replaces a file, it leaves the pending one
// and says so. Whether the export was committed is asked of the server by
// its transaction's mark, which no other transaction leaves; without one
// (the file, earlier versions' names), or when the server can no longer
// tell, the employee's row answers: deactivated by an export. A folder may be
// shared by workstations and by databases: another database's file, or one
// a running export holds, is left alone; a copy of a database file is
// another database here (DatabaseIdentity.h). Files of the former form,
// "<chosen name>.pending-<RecordID>", do not tell their database, and those
// whose mark earlier versions drew from the file's number alone do not
// tell the file from its copies: both are left as they are, and reported.
#include "db/Dao.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace employees {

// The mark of this database in the names of its pending files: 16 hex
// digits drawn from its identity (made when `create`, else empty when it
// has none yet).
QString ExportMark(dao::Database db, bool create = false);

// The name the file of an export of `employee` to `file` has between the
// commit and its rename; it carries `commit`, the mark of the export's
// transaction, when the database gives one (the server).
QString PendingExportFile(const QString& file, const QString& mark, qint32 employee,
                          const dao::CommitMark& commit = {});

// Gives `from` the name `to` unless a file holds it (EEXIST then): 0 when
// done, else the system's error number.
int NameWithoutReplacing(const QString& from, const QString& to);

// A committed earlier export to a name: its employee (first name, a blank,
// family name) and, when a file held the name, its pending file, left.
struct EarlierExport {
    QString employee;
    QString keptFile;  // empty: the file now has its name
};
// Settles the leftovers of earlier exports of this database to `file`:
// removes those never committed; names the first committed one, or leaves
// it when a file holds its name, and tells it; else nothing. The hidden
// temporaries of the former way of writing (".NAME.XXXXXX") were never
// committed either, and are removed.
std::optional<EarlierExport> SettleEarlierExports(dao::Database db, const QString& file);
// The same with this database's mark already read (ExportMark).
std::optional<EarlierExport> SettleEarlierExports(dao::Database db, const QString& file, const QString& mark);

// A pending file of a committed export that could not take its name for
// another reason than a file holding it.
struct UnnamedExport {
    QString pending;
    QString target;
    QString why;  // the system's description of the error
};
// What settling the pending files of a folder did: the files of exports
// that were committed took their names (file, employee's name); those of
// exports never committed were removed; those of committed exports whose
// name a file holds were left (pending file, the name), as were those that
// could not be named or opened at all; those whose database file cannot be
// told were left.
struct SettledExports {
    std::vector<std::pair<QString, QString>> finished;
    QStringList removed;
    std::vector<std::pair<QString, QString>> blocked;
    std::vector<UnnamedExport> unnamed;
    QStringList undetermined;
    bool settled() const { return !finished.empty() || !removed.isEmpty(); }
    bool empty() const { return !settled() && blocked.empty() && unnamed.empty() && undetermined.isEmpty(); }
};
// Every pending file of `folder` settled as above.
SettledExports SettlePendingExports(dao::Database db, const QString& folder);

// Whether the open file `fd` is the one `path` names now.
bool NamesFile(const QString& path, int fd);
// Removes `path` if it still names the open file `fd`.
void RemoveIfNamed(const QString& path, int fd);
// Flushes a folder's entries (a new name) to the disk; a failure only
// weakens what a power loss keeps.
void SyncFolder(const QString& folder);

} // namespace employees

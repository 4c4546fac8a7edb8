#pragma once
// Where the main database lies, as the set-up wizard settles it: the file
// name rule, the folder that is stored, the check of an existing database,
// the copy of the new database into another folder, and the Configuration
// row of Config.mdb.
#include "ui/MainDatabaseFiles.h"

#include <QString>

namespace setupdb {

constexpr const char* kMainFileName = "Tallyra.mdb";

// The main database in a folder (the program folder at first).
QString MainFileIn(const QString& folder);
// Whether a chosen file is named Tallyra.mdb, in any case.
bool IsMainFileName(const QString& file);
// The file the program will open for a chosen file: its folder, as typed,
// with the main database file found there (or, with none, the file name
// as the program spells it). A folder holding several raises
// SeveralMainFiles.
QString CanonicalMainFile(const QString& chosen);
// The folder stored for a database location: the path less its last
// separator and file name, so it never ends with a separator.
QString FolderOf(const QString& location);

// Whether a file holds a database with at least one fiscal year; Unread
// when another workstation held it past the busy timeout or it could not be
// reached as its fiscal years were read.
enum class Outcome { Passed, Empty, NotOpened, Unread };
struct CheckResult {
    Outcome outcome = Outcome::NotOpened;
    long number = 0;
    QString description;
};
CheckResult CheckExistingDatabase(const QString& file);

// Copies the database file to a new file (never over an existing one) and
// opens the copy until it opens, and the copy has taken the identity of the
// database (DatabaseIdentity.h), or the time is up. `created` tells whether
// the target file was made by this copy.
struct RelocationResult {
    bool reached = false;
    bool created = false;
    long number = 0;
    QString description;
};
RelocationResult RelocateDatabase(const QString& from, const QString& to, int secondsToTry = 30);
// A relocation given up (the copy is not the database the wizard leaves
// configured): the database's identity goes back from the copy `holder` to
// the file it was first copied from. False when either file could not be
// written (the pending files of its exports are then the copy's).
bool ReturnIdentity(const QString& holder, const QString& origin);

// Adds the Configuration row of an Access database to Config.mdb in the
// program folder; returns the new row's id. Throws dao::DaoError.
qint64 AddConfigurationRow(bool english, const QString& databaseFolder);

} // namespace setupdb

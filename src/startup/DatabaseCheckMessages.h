#pragma once
// The messages of locating another main database, shared by the start-up
// and the main window's "Use another database".
#include "startup/SetUpDatabaseLocation.h"

namespace setupdb {

// Asks for a Tallyra.mdb with the file dialog (opened in the program
// folder), checks its name (without case) and content, and shows what
// refused it. The folder of a file that passed, as chosen (its case kept);
// empty when cancelled or refused. A folder holding more than one file
// named Tallyra.mdb in any case is refused: the folder is what is stored.
// `cancelled`, when given, tells a cancelled file dialog from a refused file.
QString LocateCheckedDatabase(bool* cancelled = nullptr);
// "Invalid database name!" for a file not named Tallyra.mdb.
void ShowInvalidDatabaseName();
// The refusal of a folder holding several Tallyra.mdb files, naming them.
void ShowSeveralMainFiles(const QStringList& files);
// The message of a check that did not pass (stage 1: not opened; stage 2:
// no fiscal year); nothing for a check that passed.
void ShowCheckFailure(const CheckResult& check);
// The failure to store the location, with the error's number and text.
void ShowStoreFailure(const QString& errorText);

} // namespace setupdb

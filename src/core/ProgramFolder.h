#pragma once
// The one writable folder that stands for "beside the program": Config.mdb,
// the logs, Reports/ and Schedule/. Paths keep their case and use '/'.
#include <QString>
#include <QStringList>

// The program folder, created on first use: --home DIR, else $TALLYRA_HOME,
// else the per-user data folder.
QString programFolder();
// A file or folder in the program folder.
QString programFile(const QString& name);
// Reads --home from the command line (the rest is left alone).
void setProgramFolderFromArguments(const QStringList& arguments);
// Tests point the program folder at a temporary folder.
void setProgramFolder(const QString& folder);
// A folder as the program stores it: '/' separators, no closing separator.
QString normalizedFolder(const QString& folder);

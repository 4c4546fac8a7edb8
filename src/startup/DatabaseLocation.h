#pragma once
// Checks of a main database file that the user located.
#include "core/DaoError.h"

#include <QString>
#include <optional>

namespace startup {

// Whether the chosen file is "Tallyra.mdb": the file name alone is compared,
// without regard to case; the folder is not looked at.
bool IsMainDatabaseFileName(const QString& path);
// The folder of the chosen file as stored: its case kept, '/' separators,
// no closing separator.
QString DatabaseFolderOf(const QString& path);

enum class LocatedDatabase { Usable, CannotOpen, Empty };

// Opens the chosen file with the main database password in the default
// workspace and looks for a fiscal year; the workspace is closed again.
// `error` receives the failure of an open.
LocatedDatabase ProbeLocatedDatabase(const QString& path, dao::DaoError* error);

} // namespace startup

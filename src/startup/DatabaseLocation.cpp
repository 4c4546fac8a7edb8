/*
 * Tests a located main database by name and by content, and derives the folder to store for it.
 * The probe works through the shared workspace and database globals, replacing what they held.
 */
#include "startup/DatabaseLocation.h"

#include "core/Dao.h"
#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"

#include <QFileInfo>

using namespace modCommon;

namespace startup {

bool IsMainDatabaseFileName(const QString& path) {
    return QFileInfo(path).fileName().compare(QLatin1String("Tallyra.mdb"), Qt::CaseInsensitive) == 0;
}

QString DatabaseFolderOf(const QString& path) { return normalizedFolder(QFileInfo(path).absolutePath()); }

LocatedDatabase ProbeLocatedDatabase(const QString& path, dao::DaoError* error) {
    LocatedDatabase result = LocatedDatabase::Usable;
    gwsWorkspace = dao::DBEngine::Workspaces(0);
    try {
        gdbDatabase = gwsWorkspace.OpenDatabase(path, false, false, QStringLiteral(";PWD=") + settings().mainPassword);
    } catch (const dao::DaoError& e) {
        if (error) *error = e;
        result = LocatedDatabase::CannotOpen;
    }
    if (result == LocatedDatabase::Usable) {
        try {
            if (gdbDatabase.OpenRecordset(QStringLiteral("FiscalYears")).isEOF()) result = LocatedDatabase::Empty;
        } catch (const dao::DaoError&) {
            // A FiscalYears table that cannot be read counts as empty, like one without rows;
            // `error` stays untouched, as it reports failed opens only.
            result = LocatedDatabase::Empty;
        }
    }
    // Reached after a failed open too, since the handler above only records the outcome.
    gwsWorkspace.Close();
    return result;
}

} // namespace startup

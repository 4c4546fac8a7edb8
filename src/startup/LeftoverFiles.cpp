/*
 * Removes files from the program folder by fixed names; an absent file is skipped and the result
 * of a removal is ignored, so a file that cannot be deleted simply stays.
 */
#include "startup/LeftoverFiles.h"

#include "core/ProgramFolder.h"

#include <QFile>

namespace startup {

namespace {
void removeIfPresent(const QString& name) {
    const QString file = programFile(name);
    if (QFile::exists(file)) QFile::remove(file);
}
} // namespace

void DeleteLeftoverFiles() {
    for (const char* name : {"Initiate.bat", "NewVersn.cfg", "Version.dat", "Tallyra.ex_", "Download.bat",
                             "NewVersn.txt", "Connections.log", "EMailErrors.log"})
        removeIfPresent(QLatin1String(name));
}

void DeleteRestartFile() { removeIfPresent(QStringLiteral("Restart.bat")); }

} // namespace startup

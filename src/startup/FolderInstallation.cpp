#include "startup/FolderInstallation.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/SecretText.h"
#include "db/DatabaseSchema.h"

#include <QFile>

namespace install {

bool InstallProgramFolder() {
    const QString config = programFile(QStringLiteral("Config.mdb"));
    if (QFile::exists(config)) return false;
    const QString mainDatabase = programFile(QStringLiteral("Tallyra.mdb"));
    if (!QFile::exists(mainDatabase)) schema::createMainDatabase(mainDatabase, settings().mainPassword);
    schema::createConfigDatabase(config, settings().configPassword);
    for (const QString& file : {config, mainDatabase})
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    secrets::CreateInstallationKey();
    return true;
}

} // namespace install

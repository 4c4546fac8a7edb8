// The installation step: gives a new program folder its empty Config.mdb,
// whose empty Configuration table makes the first start run the set-up
// wizard, and an empty main database beside it for the wizard to fill.
// An installed folder (one with a Config.mdb) is left as it is.
#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/SecretText.h"
#include "db/DatabaseSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallyra"));
    setProgramFolderFromArguments(QCoreApplication::arguments());
    const QString config = programFile(QStringLiteral("Config.mdb"));
    if (QFile::exists(config)) return 0;
    const QString mainDatabase = programFile(QStringLiteral("Tallyra.mdb"));
    try {
        if (!QFile::exists(mainDatabase)) schema::createMainDatabase(mainDatabase, settings().mainPassword);
        schema::createConfigDatabase(config, settings().configPassword);
        // The program folder's files are its owner's alone.
        for (const QString& file : {config, mainDatabase})
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        secrets::CreateInstallationKey();
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "The program folder could not be installed: %s\n", e.what());
        return 1;
    }
    std::printf("Installed %s\n", qPrintable(programFolder()));
    return 0;
}

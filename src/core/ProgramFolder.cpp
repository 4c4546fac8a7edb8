/*
 * Works out the program folder anew on each call: the folder set in the process comes first, then
 * the environment, then the per-user location. File paths are built on that result, so a later
 * setProgramFolder redirects them too.
 */
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
} // namespace

// The size test keeps the root: "/data//" becomes "/data", while "/" stays "/".
QString normalizedFolder(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
    return f;
}

void setProgramFolder(const QString& folder) { overrideFolder() = normalizedFolder(folder); }

void setProgramFolderFromArguments(const QStringList& arguments) {
    // A "--home" with nothing after it is ignored.
    const int at = arguments.indexOf(QStringLiteral("--home"));
    if (at >= 0 && at + 1 < arguments.size()) setProgramFolder(arguments.at(at + 1));
}

QString programFolder() {
    QString folder = overrideFolder();
    if (folder.isEmpty()) folder = qEnvironmentVariable("TALLYRA_HOME");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.local/share/Tallyra");
    }
    folder = normalizedFolder(folder);
    // Permissions are narrowed only on a folder just made; an existing one keeps its own.
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString programFile(const QString& name) { return programFolder() + QLatin1Char('/') + name; }

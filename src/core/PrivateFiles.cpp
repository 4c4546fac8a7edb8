/*
 * Keeps new files and folders to their owner and detects secret files that others can reach. A
 * path found by FirstExposed is what ExposedMessage turns into the text shown to the user.
 */
#include "core/PrivateFiles.h"

#include "core/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace privatefiles {

void KeepNewFilesPrivate() { ::umask(077); }

bool MakeFolder(const QString& folder) {
    // A folder already there is accepted with the mode it has.
    if (QFileInfo(folder).isDir()) return true;
    QDir parent = QFileInfo(folder).dir();
    // mkdir makes one level only, so the recursion climbs to the nearest existing ancestor and
    // creates downwards from there.
    if (!parent.exists() && !MakeFolder(parent.path())) return false;
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList SecretFiles() {
    return {programFile(QStringLiteral("tallyra.ini")), programFile(QStringLiteral("Tallyra.key")),
            programFile(QStringLiteral("Config.mdb"))};
}

std::optional<QString> FirstExposed(const QStringList& files) {
    for (const QString& file : files) {
        struct stat st {};
        // A file that stat cannot examine, such as a missing one, is passed over.
        if (::stat(QFile::encodeName(file).constData(), &st) != 0) continue;
        // The mask keeps the group and other bits: 0640 leaves 040 and is reported, 0600 leaves 0.
        if ((st.st_mode & 077) != 0) return file;
    }
    return std::nullopt;
}

QString ExposedMessage(const QString& file, bool english) {
    // Inside single quotes a quote must be closed, escaped and reopened: it's becomes 'it'\''s'.
    const QString command = QStringLiteral("chmod 600 '") + QString(file).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
                            QLatin1Char('\'');
    // The two-argument arg fills both places in one pass, so a "%2" within the file name stays as
    // it is.
    return english ? QStringLiteral("The file %1 may be read or changed by other users of this computer, and it holds "
                                    "the installation's secrets. TALLYRA will not start until it is private to this "
                                    "account. Make it so with this command:\r\n\r\n%2")
                         .arg(file, command)
                   : QStringLiteral("Le fichier %1 peut être lu ou modifié par d'autres utilisateurs de cet ordinateur, "
                                    "et il contient les secrets de l'installation. TALLYRA ne démarrera pas avant qu'il "
                                    "soit réservé à ce compte. Faites-le avec cette commande:\r\n\r\n%2")
                         .arg(file, command);
}

} // namespace privatefiles

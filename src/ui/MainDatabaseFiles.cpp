#include "ui/MainDatabaseFiles.h"

#include "core/modCommon.h"

#include <QDir>

namespace {
const QString kMainDatabaseName = QStringLiteral("Tallyra.mdb");
}

QStringList MainFilesIn(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kMainDatabaseName}, QDir::Files | QDir::Hidden, QDir::Name))
        if (name.compare(kMainDatabaseName, Qt::CaseInsensitive) == 0) files << dir.filePath(name);
    return files;
}

QString SeveralMainFilesTitle(bool english) {
    return english ? QStringLiteral("OPERATION DENIED:") : QStringLiteral("OPÉRATION REFUSÉE:");
}

QString SeveralMainFilesText(bool english, const QStringList& files) {
    const QString blank = QStringLiteral("\r\n\r\n");
    return (english ? QStringLiteral("The folder of the specified database holds more than one file named "
                                     "«Tallyra.mdb» in upper or lower case:")
                    : QStringLiteral("Le dossier de la banque de données spécifiée contient plus d'un fichier nommé "
                                     "«Tallyra.mdb» en majuscules ou en minuscules:")) +
           blank + files.join(QStringLiteral("\r\n")) + blank +
           (english ? QStringLiteral("TALLYRA cannot tell which one is your database. Leave only one of them in that "
                                     "folder and try again.")
                    : QStringLiteral("TALLYRA ne peut pas déterminer lequel est votre banque de données. Ne laissez "
                                     "qu'un seul de ces fichiers dans ce dossier et essayez à nouveau."));
}

SeveralMainFiles::SeveralMainFiles(const QStringList& files)
    : dao::DaoError(dao::errCannotOpenFile, SeveralMainFilesText(modCommon::gblnEnglish == -1, files)),
      files_(files) {}

/*
 * Finds the main database of a folder whatever the case of its name, and keeps the file a run has
 * taken in the shared register gsMainDatabaseFile. RunningMainFile lists the folder through
 * MainFilesIn, stays with the kept file if it belongs there, and otherwise asks
 * MainDatabaseFileIn. The refusal and the warning share one layout, and SeveralMainFiles carries
 * the refusal as a database error along with the list of files.
 */
#include "ui/MainDatabaseFiles.h"

#include "core/modCommon.h"
#include "ui/DataWindow.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kMainDatabaseName = QStringLiteral("Tallyra.mdb");

// A notice naming the files, one a line, between its first and last words.
QString filesNotice(const QString& intro, const QStringList& files, const QString& outro) {
    const QString blank = QStringLiteral("\r\n\r\n");
    return intro + blank + files.join(QStringLiteral("\r\n")) + blank + outro;
}
} // namespace

QStringList MainFilesIn(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    // QDir matches name filters without regard to case unless told otherwise, so Tallyra.mdb and
    // TALLYRA.MDB are both listed where the file system holds both. Hidden files count too, since
    // a hidden twin leaves the choice just as uncertain.
    for (const QString& name : dir.entryList({kMainDatabaseName}, QDir::Files | QDir::Hidden, QDir::Name))
        if (name.compare(kMainDatabaseName, Qt::CaseInsensitive) == 0) files << dir.filePath(name);
    return files;
}

QString SeveralMainFilesTitle(bool english) {
    return english ? QStringLiteral("OPERATION DENIED:") : QStringLiteral("OPÉRATION REFUSÉE:");
}

QString SeveralMainFilesText(bool english, const QStringList& files) {
    return filesNotice(
        english ? QStringLiteral("The folder of the specified database holds more than one file named «Tallyra.mdb» "
                                 "in upper or lower case:")
                : QStringLiteral("Le dossier de la banque de données spécifiée contient plus d'un fichier nommé "
                                 "«Tallyra.mdb» en majuscules ou en minuscules:"),
        files,
        english ? QStringLiteral("TALLYRA cannot tell which one is your database. Leave only one of them in that "
                                 "folder and try again.")
                : QStringLiteral("TALLYRA ne peut pas déterminer lequel est votre banque de données. Ne laissez "
                                 "qu'un seul de ces fichiers dans ce dossier et essayez à nouveau."));
}

QString TwinBesideRunningFileText(bool english, const QString& kept, const QStringList& files) {
    return filesNotice(
        english ? QStringLiteral("The folder of your database now holds more than one file named «Tallyra.mdb» in "
                                 "upper or lower case:")
                : QStringLiteral("Le dossier de votre banque de données contient maintenant plus d'un fichier nommé "
                                 "«Tallyra.mdb» en majuscules ou en minuscules:"),
        files,
        (english ? QStringLiteral("TALLYRA goes on with the one it opened, %1, and opens no other. It will not start "
                                  "on this folder until only one of them is left there.")
                 : QStringLiteral("TALLYRA continue d'exploiter celui qu'il a ouvert, %1, et n'en ouvre aucun autre. "
                                  "Il ne démarrera plus sur ce dossier tant qu'un seul de ces fichiers n'y sera pas "
                                  "laissé."))
            .arg(kept));
}

void ShowTwinBesideRunningFile(const QString& kept, const QStringList& files) {
    modCommon::ShowMessage(modCommon::Tr("WARNING:", "ATTENTION:"),
                           TwinBesideRunningFileText(modCommon::gblnEnglish == -1, kept, files), 0, 0);
}

QString RunningMainFile(const QString& folder) {
    using modCommon::gsMainDatabaseFile;
    const QStringList found = MainFilesIn(folder);
    // By exact name: a copy that differs in case alone is another file. The
    // file taken in this folder stays the one, even gone: its windows then
    // meet a database not found, never the file left beside it.
    const bool keptHere = !gsMainDatabaseFile.isEmpty() &&
                          QDir(folder).filePath(QFileInfo(gsMainDatabaseFile).fileName()) == gsMainDatabaseFile;
    // The paths are compared as text, so the folder must be spelled as it was when the file was
    // kept.
    if (keptHere) {
        // A twin beside it is told once per file in use, whichever window
        // meets it first.
        static QString toldFor;
        // If the kept file itself is gone there is no warning, because the text says the program
        // goes on with it.
        if (found.contains(gsMainDatabaseFile) && found.size() > 1 && toldFor != gsMainDatabaseFile) {
            // Noted before the box is shown, so a call arriving while it waits does not tell the
            // same thing again.
            toldFor = gsMainDatabaseFile;
            ShowTwinBesideRunningFile(gsMainDatabaseFile, found);
        }
        return gsMainDatabaseFile;
    }
    const QString file = MainDatabaseFileIn(folder);
    // Kept only when the listing saw exactly one file. With none, the answer is returned but not
    // kept, so a file that turns up later can still be taken.
    if (found.size() == 1) gsMainDatabaseFile = file;
    return file;
}

// The description is worded in the language current when the error is raised and does not follow a
// later change.
SeveralMainFiles::SeveralMainFiles(const QStringList& files)
    : dao::DaoError(dao::errCannotOpenFile, SeveralMainFilesText(modCommon::gblnEnglish == -1, files)),
      files_(files) {}

#pragma once
// The files of a folder that the program takes for its main database:
// "Tallyra.mdb" in any case, as the locating accepts it. A folder holding
// more than one of them leads to none for certain: it is refused wherever
// a folder is taken or opened, and neither file is opened.
#include "db/DaoError.h"

#include <QString>
#include <QStringList>

// Every file of a folder named Tallyra.mdb in any case, as full paths in
// name order.
QStringList MainFilesIn(const QString& folder);
// The refusal of such a folder, naming its files, in either language.
QString SeveralMainFilesTitle(bool english);
QString SeveralMainFilesText(bool english, const QStringList& files);

// The main database file of a running program in `folder`: the file it
// took there first, by its exact name, for the rest of the run; another
// one coming beside it is told once and never opened, not even once the
// file taken has left the folder (a database not found). Before that
// (at start, or in a folder this run has not opened yet) the folder's file
// by MainDatabaseFileIn, which refuses several, and that file is kept from
// then on.
QString RunningMainFile(const QString& folder);
// The notice of a file come beside the one in use, in either language,
// and the message that shows it in the current language.
QString TwinBesideRunningFileText(bool english, const QString& kept, const QStringList& files);
void ShowTwinBesideRunningFile(const QString& kept, const QStringList& files);

// Raised where the main database of a folder holding several is looked
// for. Its description is the refusal's text in the current language.
class SeveralMainFiles : public dao::DaoError {
public:
    explicit SeveralMainFiles(const QStringList& files);
    const QStringList& files() const { return files_; }

private:
    QStringList files_;
};

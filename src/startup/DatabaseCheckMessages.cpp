/*
 * Lets the user pick another main database and tells why a pick, a check or a save failed. A
 * chosen path passes a name test, a look for look-alike files in its folder, the content check and
 * a second look; the first refusal shows its message and ends the run with an empty string. Only a
 * path that passes them all yields its folder. The message functions keep no state: their wording
 * follows the language flag and the arguments they are given.
 */
#include "startup/DatabaseCheckMessages.h"

#include "core/InstallationSettings.h"
#include "core/modCommon.h"
#include "core/ProgramFolder.h"
#include "startup/SetUpWizardTexts.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>

using namespace modCommon;

namespace setupdb {

namespace {
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
}

QString LocateCheckedDatabase(bool* cancelled) {
    // This changes the working directory of the whole process, and it stays changed after the
    // return, whether a file was chosen or not.
    QDir::setCurrent(programFolder());
    ui::FileDialogRequest request;
    request.caption = Tr("Locate database:", "Localisation de la banque de données:");
    request.folder = programFile(QStringLiteral("Tallyra.mdb"));
    request.filter = Tr("Database file (*.mdb)", "Fichier de banque de données (*.mdb)");
    const QString path = ui::prompter().fileDialog(request);
    // Set as soon as the dialog closes, because a refused file also returns an empty string: only
    // this flag tells the two apart.
    if (cancelled) *cancelled = path.isEmpty();
    if (path.isEmpty()) return {};
    // The name is tested first, so a file with another name is never handed to the content check.
    if (!IsMainFileName(path)) {
        ShowInvalidDatabaseName();
        return {};
    }
    // The folder is what is kept, so it must lead to this file and no other.
    const QString folder = FolderOf(path);
    // With Tallyra.mdb and TALLYRA.MDB side by side the list has two entries, and the stored
    // folder could not tell which was meant. This comes before the check, so neither file is
    // opened.
    if (const QStringList alike = MainFilesIn(folder); alike.size() > 1) {
        ShowSeveralMainFiles(alike);
        return {};
    }
    const CheckResult check = CheckExistingDatabase(path);
    if (check.outcome != Outcome::Passed) {
        ShowCheckFailure(check);
        return {};
    }
    // Another file may have come beside it during the check.
    const QStringList alike = MainFilesIn(folder);
    // A single file must still be the chosen one: if tallyra.mdb was checked and only TALLYRA.MDB
    // remains, the count is 1 but the paths differ where case matters, and the folder is refused.
    if (alike.size() > 1 || (alike.size() == 1 && QFileInfo(alike.first()) != QFileInfo(path))) {
        ShowSeveralMainFiles(alike);
        return {};
    }
    return folder;
}

void ShowSeveralMainFiles(const QStringList& files) {
    // English is the value -1 exactly; any other value, 1 included, gives the French text.
    const bool english = gblnEnglish == -1;
    ShowMessage(SeveralMainFilesTitle(english), SeveralMainFilesText(english, files), 0, 0);
}

void ShowInvalidDatabaseName() {
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                Tr("Invalid database name!", "Nom de banque de données invalide!") + kTwoBreaks +
                    Tr("The database used by TALLYRA is called «Tallyra.mdb».",
                       "La banque de données exploitée par TALLYRA porte le nom «Tallyra.mdb»."),
                0, 0);
}

void ShowCheckFailure(const CheckResult& check) {
    // There is no default branch: an outcome added to the enumeration shows nothing until it gets
    // a case here.
    switch (check.outcome) {
    case Outcome::NotOpened:
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    Tr("The following error has occurred as TALLYRA tried to open the specified database:",
                       "L'erreur suivante est survenue au moment où TALLYRA tentait d'accéder à la banque de données "
                       "spécifiée:") +
                        kTwoBreaks +
                        Tr("Unable to connect to the selected database!",
                           "La connexion à la banque de données spécifiée a échoué!") +
                        QStringLiteral("\r\n") + check.description + kTwoBreaks +
                        Tr("Please try again and if the problem persists, contact the software distributor at the "
                           "following e-mail address: ",
                           "Veuillez essayer à nouveau et si le problème persiste, contactez alors le distributeur du "
                           "logiciel au courriel suivant: ") +
                        settings().supportAddress,
                    0, 4);
        return;
    case Outcome::Empty:
        ShowMessage(Tr("DATABASE EMPTY:", "BANQUE DE DONNÉES VIDE:"),
                    Tr("The database you are trying to use is empty! Please ask your network administrator for the "
                       "current location of your live database.",
                       "La banque de données que vous venez de sélectionner est vide! Informez-vous auprès de votre "
                       "administrateur de réseau de l'endroit exact où se trouve votre banque de données partagée."),
                    0, 4);
        return;
    case Outcome::Unread: {
        // Unlike the other failures, this one passes the error's number on as well, and both title
        // and text come from the wizard's wording.
        const wizardtexts::Message m = wizardtexts::FiscalYearsUnread(gblnEnglish == -1, check.number, check.description);
        ShowMessage(m.title, m.text, 0, 0);
        return;
    }
    case Outcome::Passed: return;
    }
}

// The text is shown exactly as received, so the caller must already have put the error's number
// into it.
void ShowStoreFailure(const QString& errorText) {
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                Tr("The following error has occurred as your database parameters were being saved:",
                   "L'erreur suivante est survenue au moment où la configuration de votre banque de données était "
                   "sauvegardée:") +
                    kTwoBreaks + errorText + kTwoBreaks +
                    Tr("Please try again and if the problem persists, contact the software distributor at the "
                       "following e-mail address:",
                       "Veuillez essayer à nouveau et si le problème persiste, contactez le distributeur du logiciel "
                       "au courriel suivant: ") +
                    kTwoBreaks + settings().supportAddress,
                0, 0);
}

} // namespace setupdb

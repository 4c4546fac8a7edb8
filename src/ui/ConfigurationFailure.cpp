/*
 * Chooses between two bilingual messages by the DAO error number, shows one and then ends the
 * program. A missing file gets fixed text with advice on recovering it, while other errors are
 * shown with their own text. Neither branch consults the language flag.
 */
#include "ui/ConfigurationFailure.h"

#include "core/EndProgram.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace {
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
}

void ConfigurationFailed(const dao::DaoError& error) {
    // Only this number selects the missing-file advice; a file that is there but fails in another
    // way needs the error's own text to tell what happened.
    if (error.number() == dao::errFileNotFound) {
        ShowMessage(QStringLiteral("CONFIGURATION FILE MISSING / FICHIER DE CONFIGURATION MANQUANT"),
                    QStringLiteral("The file containing configuration information (Config.mdb) is missing! This file "
                                   "is required by the system to connect to the database. You may have accidently "
                                   "deleted it or renamed it. If you cannot find the file anywhere on your PC, you "
                                   "may retrieve a blank copy of it from your installation package.") +
                        kTwoBreaks +
                        QStringLiteral("Le fichier contenant les paramètres de configuration du système (Config.mdb) "
                                       "est introuvable! Ce fichier est nécessaire au fonctionnement du système "
                                       "puisqu'il contrôle l'accès à votre base de données. Il est possible que vous "
                                       "ayiez accidentellement déplacé, renommé ou effacé ce fichier. S'il vous est "
                                       "impossible de le trouver sur votre poste de travail, vous pouvez en récupérer "
                                       "un copie vierge dans votre programme d'installation."),
                    0, 0);
    } else {
        // The error text appears twice, once in each language's half, so that either half can be
        // read alone. It is inserted as it comes, without translation.
        ShowMessage(QStringLiteral("AN ERROR HAS OCCURRED / UNE ERREUR EST SURVENUE"),
                    QStringLiteral("The following error has occurred:") + kTwoBreaks + error.text() + kTwoBreaks +
                        QStringLiteral("Please contact the distributor of the software for assistance.") +
                        kTwoBreaks + QStringLiteral("L'erreur suivante est survenue:") + kTwoBreaks + error.text() +
                        kTwoBreaks +
                        QStringLiteral("Veuillez communiquer avec le distributeur du logiciel afin d'obtenir de "
                                       "l'assistance."),
                    0, 0);
    }
    // Both branches end here. The function is declared [[noreturn]], so control must not come back
    // from this call: running off the end would be undefined behaviour.
    EndProgramAfterError();
}


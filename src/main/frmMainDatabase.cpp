// "Use another database": offered to the administrator only; the new
// location is stored before success is told, and the program starts again
// on it without a command file or a shell.
#include "main/frmMain.h"

#include "core/ConfigurationFile.h"
#include "core/EndProgram.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "db/DaoError.h"
#include "main/MainWindowHooks.h"
#include "main/MenuCommands.h"
#include "startup/DatabaseCheckMessages.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"


using namespace modCommon;

void frmMain::mnuFileNewDatabase_Click() {
    {
        mainwin::Suspension suspended(*this);
        if (!rights::IsAdministrator()) {
            mainwin::ShowAdministratorOnly();
            return;
        }
        gsMessageTitle = Tr("SPECIFYING DATABASE TYPE:", "TYPE DE BANQUE DE DONNÉES:");
        gsMessageText = Tr("Specify which type of database you wish to use.",
                           "Veuillez spécifier quel type de banque de données vous souhaitez exploiter.");
        ShowMessageBox(gsMessageText, gsMessageTitle, 13, 2, Tr("Database file", "Fichier de données"),
                       Tr("PostgreSQL database server", "Serveur PostgreSQL"), Tr("  Cancel  ", "  Annuler  "));
        if (giMessageResult == 8) {
            DeactivateAllControls();
            ConnectToNewAccessDatabase();
            if (gblnRestartRequired != -1) {
                ActivateAllowedControls();
                return;
            }
        } else if (giMessageResult == 9) {
            if (mainwin::hooks().connectServer) mainwin::hooks().connectServer(*this);
            if (gblnRestartRequired != -1) return;
        } else {
            return;
        }
    }
    mblnSuspendTimer = true;  // nothing runs again before the end
    if (mainwin::hooks().restart) mainwin::hooks().restart();
    EndProgram();
}

void frmMain::ConnectToNewAccessDatabase() {
    const QString folder = setupdb::LocateCheckedDatabase();
    if (folder.isEmpty()) return;
    try {
        config::StoreAccessLocation(folder);
    } catch (const dao::DaoError& e) {
        // Not stored: no restart, the program goes on with its database.
        setupdb::ShowStoreFailure(e.text());
        return;
    }
    gsDatabasePath = folder;
    gsDatabaseName = QStringLiteral("Tallyra.mdb");
    gblnSQLServer = 0;
    gblnRestartRequired = -1;
    ShowMessage(Tr("CONNECTION TO DATABASE SUCCESSFUL:", "CONNEXION À LA BANQUE DE DONNÉES ÉTABLIE:"),
                Tr("TALLYRA will now be restarted!", "TALLYRA sera maintenant redémarré!"), 0, 3);
}

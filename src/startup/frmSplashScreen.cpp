#include "startup/frmSplashScreen.h"

#include "core/ConfigurationFile.h"
#include "core/EndProgram.h"
#include "core/Environment.h"
#include "ui/FormDesign.h"
#include "core/IniFile.h"
#include "core/InstallationSettings.h"
#include "ui/MessageBox.h"
#include "core/ProgramFolder.h"
#include "ui/Prompter.h"
#include "core/modCommon.h"
#include "main/frmMain.h"
#include "startup/DatabaseCheckMessages.h"
#include "schedules/frmConnect.h"
#include "startup/FiscalYearChoice.h"
#include "startup/LeftoverFiles.h"
#include "startup/SetUpDatabaseLocation.h"
#include "startup/SetUpWizardEntry.h"
#include "startup/frmLogin.h"
#include "core/PrivateFiles.h"
#include "db/DaoError.h"
#include "db/ErrorKinds.h"
#include "ui/ConfigurationFailure.h"
#include "ui/MainDatabaseFiles.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QTimer>

using namespace modCommon;

namespace {

const QString kSplashTwoBreaks = QStringLiteral("\r\n\r\n");

// Read before anything that needs them. The configuration's language is
// not known yet, so a refusal is shown in both languages.
void checkInstallationSettings() {
    if (const auto exposed = privatefiles::FirstExposed(privatefiles::SecretFiles())) {
        ShowMessage(QStringLiteral("INSTALLATION SETTINGS / PARAMÈTRES D'INSTALLATION"),
                    privatefiles::ExposedMessage(*exposed, true) + kSplashTwoBreaks +
                        privatefiles::ExposedMessage(*exposed, false),
                    0, 0);
        EndProgramAfterError();
    }
    try {
        reloadSettings();
    } catch (const ini::Refused& refused) {
        ShowMessage(QStringLiteral("INSTALLATION SETTINGS / PARAMÈTRES D'INSTALLATION"),
                    refused.message(true) + kSplashTwoBreaks + refused.message(false), 0, 0);
        EndProgramAfterError();
    }
}

} // namespace

frmSplashScreen::frmSplashScreen(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmSplashScreen")) {
    setObjectName(QStringLiteral("frmSplashScreen"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(twipsSize(7065, 4815));
    setBackColour(this, Qt::white);
    // The grey strip down the left edge.
    auto* strip = placedControl<QFrame>(this, "Shape1", -30, -30, 1005, 4860);
    strip->setFrameStyle(QFrame::Box | QFrame::Plain);
    setForeColour(strip, Qt::white);
    setBackColour(strip, designColour(0xE0E0E0));
    imgSplashScreen = placedControl<QLabel>(this, "imgSplashScreen", 990, 0, 6090, 4815);
    imgSplashScreen->setScaledContents(true);
    lblName = placedControl<QLabel>(this, "lblName", 60, 90, 2685, 585);
    lblName->setText(QStringLiteral("TALLYRA"));
    lblVersion = placedControl<QLabel>(this, "lblVersion", 90, 510, 2685, 585);
    lblVersion->setText(QStringLiteral("Version ") + QStringLiteral(TALLYRA_VERSION));
    const QColor darkBlue = designColour(0x800000);
    for (auto [label, points] : {std::pair{lblName, 18.0}, std::pair{lblVersion, 15.75}}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setForeColour(label, darkBlue);
        setDesignFont(label, points, true, false, QStringLiteral("Arial"));
    }
}

void frmSplashScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, &frmSplashScreen::Activate);
}

void frmSplashScreen::Activate() {
    // A modal dialog of the road closing activates the window again.
    if (mblnSkipActivate || roadStarted_) return;
    roadStarted_ = true;
    RunStartupRoad();
}

void frmSplashScreen::ConnectionFailed(const dao::DaoError& error) {
    // A database that another workstation holds (a year closing, an
    // upgrade) is the right one, only busy: the start tries it again when
    // the user asks, and offers to look for another one only on Cancel.
    if (dao::isBusy(error.number())) {
        const int answer = ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                                       WithReadBusyNotice(error.text(), error.number()), gblnEnglish == -1 ? 5 : 10, 0);
        if (answer == 4) {
            connectionFailed_ = true;
            retryConnection_ = true;
            return;
        }
    }
    const MessageTexts m = FatalConnectionMessage(error, true);
    if (ShowMessage(m.title, m.text, gblnEnglish == -1 ? 4 : 9, 4) != 6) EndProgramAfterError();
    connectionFailed_ = true;
    mblnSkipActivate = true;
    mblnLocateDatabase = true;
    QCoreApplication::processEvents();
}

void frmSplashScreen::ConnectToDatabase() { DataWindow::ConnectToDatabase(); }

bool frmSplashScreen::ConnectForRoad() {
    do {
        connectionFailed_ = false;
        retryConnection_ = false;
        try {
            ConnectToDatabase();
        } catch (const SeveralMainFiles& twins) {
            // Neither file is opened: the folder is refused as the locating
            // refuses it, and the database is located again.
            setupdb::ShowSeveralMainFiles(twins.files());
            connectionFailed_ = true;
            mblnSkipActivate = true;
            mblnLocateDatabase = true;
        }
    } while (retryConnection_);
    return !connectionFailed_;
}

void frmSplashScreen::ConnectOrLocate() {
    ConnectForRoad();
    if (!mblnLocateDatabase) return;
    gsSQLServerAddress.clear();
    gsDatabaseName.clear();
    gsSQLUsername.clear();
    gsSQLPassword.clear();
    while (gsDatabaseName.isEmpty()) LocateDatabase();
}

void frmSplashScreen::RunStartupRoad() {
    gblnCentreMessageBox = -1;
    gblnModalMessageBox = -1;
    // Painted before the wait, which keeps it painted.
    if (isVisible()) repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    environment().sleep(2000);
    checkInstallationSettings();
    startup::DeleteLeftoverFiles();
    if (!ReadConfigurationOrHandOver()) return;
    ConnectOrLocate();
    ChooseFiscalYear();
    startup::DeleteRestartFile();
    DisconnectPassingOver(*this);
    ShowLogin();
    LoadMainWindow();
}

bool frmSplashScreen::ReadConfigurationOrHandOver() {
    config::ConfigurationRead read = config::ConfigurationRead::Empty;
    try {
        read = config::ReadConfiguration();
    } catch (const dao::DaoError& e) {
        // A table that cannot be read is no new installation: the set-up
        // wizard would overwrite a configuration that exists.
        ConfigurationFailed(e);
    }
    if (read == config::ConfigurationRead::Loaded) return true;
    HandOverToSetUpWizard();
    return false;
}

void frmSplashScreen::HandOverToSetUpWizard() {
    StartSetUpWizard();
    close();
}

void frmSplashScreen::ChooseFiscalYear() {
    startup::FiscalYearChoice choice;
    for (;;) {
        try {
            choice = startup::ChooseFiscalYear(datAbsence.database(), dayNumber(environment().today()));
            break;
        } catch (const dao::DaoError& e) {
            if (!dao::isRetryable(e.number())) {
                ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), e.text(), 0, 4);
                EndProgramAfterError();
            }
            // Held by another workstation or out of reach: told as such and
            // read again on Retry; Cancel ends the start as the user asks.
            const int answer = ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                                           WithReadBusyNotice(e.text(), e.number()), gblnEnglish == -1 ? 5 : 10, 0);
            if (answer != 4) EndProgram();
            // A session the server ended is replaced before the next read.
            ConnectOrLocate();
        }
    }
    if (choice.year.id == 0) {
        ShowMessage(Tr("A FATAL ERROR HAS OCCURRED:", "UNE ERREUR FATALE EST SURVENUE:"),
                    Tr("No fiscal year could be found in your database! Please contact the software distributor at "
                       "the following e-mail address: ",
                       "Aucune année fiscale n'a pu être trouvée dans votre banque de données! Veuillez contacter le "
                       "distributeur du logiciel au courriel suivant: ") +
                        settings().supportAddress,
                    0, 4);
        EndProgramAfterError();
    }
    startup::ApplyFiscalYear(choice);
}

void frmSplashScreen::ShowLogin() {
    frmLogin login;
    login.miFiscalYear = giFiscalYear;
    login.Load();
    // The dialog returns only after a successful login; its Cancel ends
    // the program.
    if (ui::prompter().showModal(login) != QDialog::Accepted) EndProgram();
    loggedInCaption_ = login.msEmployee;
}

void frmSplashScreen::LoadMainWindow() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->msEmployee = loggedInCaption_;
    main->Load();
}

void frmSplashScreen::LocateDatabase() {
    gsMessageTitle = Tr("SPECIFYING DATABASE TYPE:", "TYPE DE BANQUE DE DONNÉES:");
    gsMessageText = Tr("Specify which type of database you wish to use.",
                       "Veuillez spécifier quel type de banque de données vous souhaitez exploiter.");
    ShowMessageBox(gsMessageText, gsMessageTitle, 12, 2, Tr("Database file", "Fichier de données"),
                   Tr("PostgreSQL database server", "Serveur PostgreSQL"));
    if (giMessageResult == 8) {
        ConnectToNewAccessDatabase();
    } else if (giMessageResult != 9) {
        // The box closed without a choice: the way out.
        EndProgram();
    } else {
        frmConnect dialog;
        ui::prompter().showModal(dialog);
        // Settings that cannot be connected to are not taken: locate again.
        if (!gsDatabaseName.isEmpty() && !ConnectForRoad()) gsDatabaseName.clear();
    }
}

void frmSplashScreen::OfferWayOut() {
    // The file dialog cancelled: locate again or end the program, never
    // the same question forever.
    if (ShowMessage(Tr("NO DATABASE SPECIFIED:", "AUCUNE BANQUE DE DONNÉES SPÉCIFIÉE:"),
                    Tr("Do you wish to specify a new/different location for your database?",
                       "Souhaitez-vous spécifier une nouvelle/différente localisation pour votre banque de données?") +
                        kSplashTwoBreaks + Tr("No ends the program.", "Non met fin au programme."),
                    gblnEnglish == -1 ? 4 : 9, 2) != 6)
        EndProgram();
}

void frmSplashScreen::ConnectToNewAccessDatabase() {
    bool cancelled = false;
    const QString folder = setupdb::LocateCheckedDatabase(&cancelled);
    if (folder.isEmpty()) {
        if (cancelled) OfferWayOut();
        return;
    }
    const bool store =
        ShowMessage(Tr("CONNECTION TO DATABASE SUCCESSFUL:", "CONNEXION À LA BANQUE DE DONNÉES ÉTABLIE:"),
                    Tr("TALLYRA was able to access the specified database.", 
                       "TALLYRA est maintenant connecté à la banque de données spécifiée.") +
                        kSplashTwoBreaks +
                        Tr("Do you wish to connect to the same database the next time you start TALLYRA?",
                           "Souhaitez-vous exploiter cette banque de données la prochaine fois que vous démarrerez "
                           "TALLYRA?"),
                    gblnEnglish == -1 ? 4 : 9, 3) != 7;
    if (store) {
        try {
            config::StoreAccessLocation(folder);
        } catch (const dao::DaoError& e) {
            // Not stored: the location is not taken, and the locating asks again.
            setupdb::ShowStoreFailure(e.text());
            return;
        }
    }
    gsDatabasePath = folder;
    gsDatabaseName = QStringLiteral("Tallyra.mdb");
    gblnSQLServer = 0;
    // A failed connection whose user chose to locate again keeps the loop going.
    if (!ConnectForRoad()) gsDatabaseName.clear();
}

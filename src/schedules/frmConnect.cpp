/*
 * Builds the connection dialog and runs its database settings mode. The constructor places the
 * controls of both modes, sets the database captions and, when gsScheduleType is not empty, hands
 * over to LoadUploadMode, which relabels the shared boxes and shows the upload controls. In the
 * database mode cmdConnect_Click carries the work: the entries are validated, the server's
 * certificate is checked, the database is tried, and only then are the gs... connection settings
 * replaced and, unless the user declines, stored for the next start.
 */
#include "schedules/frmConnect.h"

#include "core/EndProgram.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "core/InstallationSettings.h"
#include "ui/MessageBox.h"
#include "core/modCommon.h"
#include "core/ConfigurationFile.h"
#include "core/ServerConnection.h"

#include <QApplication>
#include <algorithm>
#include <utility>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace modCommon;

namespace {
// The rows of server settings, within fraServer_Parameters.
QLineEdit* box(QWidget* frame, const char* name, int top, int maxLength) {
    // Positions are in twips and relative to the frame. The boxes form one column from 3390 to
    // 7035, in rows 360 apart; a maxLength of 0 leaves Qt's own limit in place.
    auto* b = placedControl<QLineEdit>(frame, name, 3390, top, 3645, 315);
    if (maxLength > 0) b->setMaxLength(maxLength);
    return b;
}
QLabel* label(QWidget* frame, const char* name, int top) {
    // The captions end at 3260, 130 short of the boxes, and are aligned right so that they sit
    // next to them.
    auto* l = placedControl<QLabel>(frame, name, 60, top, 3200, 315);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setForeColour(l, designColour(0x800000));
    return l;
}
} // namespace

// The order matters here: the shared boxes come first because BuildUploadControls finds its frame
// through txtIPAddress, and LoadCaptions comes before LoadUploadMode.
frmConnect::frmConnect(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmConnect")) {
    setObjectName(QStringLiteral("frmConnect"));
    // With only the title hint the window has a title bar but no close button, so the user leaves
    // by the dialog's buttons or by Escape, which arrives at reject().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(7200, 5415));
    setBackColour(this, Qt::white);
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 90, 60, 7035, 1815);
    lblInstructions->setWordWrap(true);
    lblInstructions->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setForeColour(lblInstructions, designColour(0x800000));
    setDesignFont(lblInstructions, 9.75, false, false, QStringLiteral("MS Sans Serif"));
    auto* frame = placedControl<QFrame>(this, "fraServer_Parameters", 60, 1920, 7095, 2865);
    frame->setFrameShape(QFrame::NoFrame);
    lblIPAddress = label(frame, "lblIPAddress", 420);
    txtIPAddress = box(frame, "txtIPAddress", 420, 25);
    lblUsername = label(frame, "lblUsername", 780);
    txtUsername = box(frame, "txtUsername", 780, 25);
    lblPassword = label(frame, "lblPassword", 1140);
    // No length limit is set, so a long password is not cut short without notice.
    txtPassword = box(frame, "txtPassword", 1140, 0);
    txtPassword->setEchoMode(QLineEdit::Password);
    lblFolderName = label(frame, "lblFolderName", 1500);
    txtFolderName = box(frame, "txtFolderName", 1500, 100);
    // The database settings take every character the server allows in a
    // role, a password and a database name; ValidateConnectInfo refuses
    // what cannot work.
    cmdConnect = placedControl<QPushButton>(this, "cmdConnect", 1800, 4950, 3225, 345);
    cmdQuit = placedControl<QPushButton>(this, "cmdQuit", 5190, 4950, 1365, 345);

    connect(cmdConnect, &QPushButton::clicked, this, &frmConnect::cmdConnect_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmConnect::cmdQuit_Click);
    BuildUploadControls();
    LoadCaptions();
    // Runs last because it replaces captions that LoadCaptions has just set, such as that of
    // lblFolderName, and shows controls that BuildUploadControls has hidden.
    if (!gsScheduleType.isEmpty()) LoadUploadMode();
}

// Places the upload controls in both modes, so the pointers are valid whichever mode runs;
// LoadUploadMode shows them when they are wanted.
void frmConnect::BuildUploadControls() {
    QWidget* frame = txtIPAddress->parentWidget();
    lblServerName = label(frame, "lblServerName", 60);
    cboServerName = placedControl<QComboBox>(frame, "cboServerName", 3390, 60, 3645, 315);
    cboServerName->setEditable(true);
    // Typed text must not become a list entry, since the entries carry the RecordID of a stored
    // server as their data.
    cboServerName->setInsertPolicy(QComboBox::NoInsert);
    // Lies exactly over cboServerName and is created after it, so it covers the list whenever
    // SetUploadState makes it visible.
    txtServerName = box(frame, "txtServerName", 60, 25);
    lblURL = label(frame, "lblURL", 1860);
    // Taller than the other captions, 435 against 315, because the upload caption of this row
    // wraps onto a second line.
    lblURL->setGeometry(twipsRect(60, 1860, 3195, 435));
    lblURL->setWordWrap(true);
    txtURL = box(frame, "txtURL", 1860, 0);
    chkSaveInfo = placedControl<QCheckBox>(frame, "chkSaveInfo", 60, 2400, 6945, 345);
    setForeColour(chkSaveInfo, designColour(0x800000));
    // Typed keys are filtered; pasted text is taken whole and checked at Upload.
    InstallKeyFilter(txtServerName, KeyFilter::ServerName, PastedText::Whole);
    InstallKeyFilter(txtURL, KeyFilter::Url, PastedText::Whole);
    cmdAdd = placedControl<QPushButton>(this, "cmdAdd", 90, 4950, 1515, 345);
    // Has the same place as cmdConnect; LoadUploadMode hides that button when it shows this one.
    cmdUpload = placedControl<QPushButton>(this, "cmdUpload", 1800, 4950, 3225, 345);
    cmdCancelOperation = placedControl<QPushButton>(this, "cmdCancelOperation", 6630, 4860, 525, 525);
    cmdCancelOperation->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // The database settings mode shows none of them.
    for (QWidget* w : std::initializer_list<QWidget*>{lblServerName, cboServerName, txtServerName, lblURL, txtURL,
                                                      chkSaveInfo, cmdAdd, cmdUpload, cmdCancelOperation})
        w->setVisible(false);
}

void frmConnect::LoadCaptions() {
    setWindowTitle(Tr("Specifying database location", "Localisation de la banque de données"));
    lblInstructions->setText(
        Tr("In order to connect to a PostgreSQL database server, some basic technical information (IP address, "
           "database name, etc.) must be provided. If you do not have the required information, please speak with "
           "your network administrator or contact the software distributor for technical support at the following "
           "e-mail address: ",
           "Avant de pouvoir exploiter un serveur de banque de données PostgreSQL, vous devez d'abord fournir "
           "certaines informations techniques (adresse IP du serveur, nom de la banque de données, etc.). Si vous ne "
           "disposez pas de l'information en question, veuillez vous adresser à votre administrateur de réseau ou "
           "contacter le fournisseur du logiciel au courriel suivant: ") +
        settings().supportAddress);
    // ServerEntriesUsable quotes these captions without their last character, so in both languages
    // they must end in a colon directly after the word.
    lblIPAddress->setText(Tr("IP address:", "Adresse IP du serveur:"));
    lblUsername->setText(Tr("Username:", "Nom d'usager:"));
    lblPassword->setText(Tr("Password:", "Mot-clé:"));
    // txtFolderName holds the database name in this mode; in the upload mode the same box holds
    // the remote folder and gets another caption.
    lblFolderName->setText(Tr("Database name:", "Nom de la banque de données:"));
    cmdConnect->setText(Tr("Connect to database", "Connexion à la banque de données"));
    cmdQuit->setText(Tr("Exit", "Fermer"));
}

// Tests in turn the three required boxes, the form of the entries and the empty password. The
// first failure shows its message, puts the focus on the box concerned and returns false, so the
// user deals with one problem at a time.
bool frmConnect::ValidateConnectInfo() {
    const struct {
        QLineEdit* box;
        const char* english;
        const char* french;
    } required[] = {
        {txtIPAddress, "You must specify the server's IP address!", "Vous devez spécifier l'adresse IP du serveur!"},
        {txtUsername, "You must specify a username to connect to the PostgreSQL database server!",
         "Vous devez spécifier un nom d'usager pour accéder au serveur PostgreSQL!"},
        {txtFolderName, "You must specify the name of the database on the PostgreSQL database server!",
         "Vous devez spécifier le nom de la banque de données PostgreSQL!"},
    };
    for (const auto& r : required) {
        if (!r.box->text().isEmpty()) continue;
        ShowMessage(Tr("ERROR:", "ERREUR:"), Tr(r.english, r.french), 0, 0);
        r.box->setFocus();
        return false;
    }
    if (!ServerEntriesUsable()) return false;
    if (!txtPassword->text().isEmpty()) return true;
    // An empty password is allowed once the user confirms it, as a server may ask for none. Answer
    // 7 goes back to the password box; any other answer carries on.
    if (ShowMessage(Tr("WARNNG:", "ATTENTION:"),
                    Tr("You did not specify a password for the PostgreSQL database server. Proceed anyway?",
                       "Vous n'avez pas spécifié de mot-clé pour le serveur PostgreSQL. Souhaitez-vous "
                       "tout-de-même continuer?"),
                    gblnEnglish == -1 ? 4 : 9, 2) == 7) {
        txtPassword->setFocus();
        return false;
    }
    return true;
}

// Works on the form of the entries alone and contacts no server. The address is judged by
// ParseServerAddress, the two names by length and characters, and the password by characters only.
bool frmConnect::ServerEntriesUsable() {
    // The server's limits: names of at most 63 bytes, no control character
    // anywhere (a NUL cannot travel at all).
    auto controlled = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    };
    // Returns false so that a test can end with "return refuse(...)". The caption loses its
    // closing colon before it is quoted: "Username:" is shown as "Username".
    auto refuse = [this](QLineEdit* box, QLabel* label, const QString& why) {
        ShowMessage(Tr("ERROR:", "ERREUR:"),
                    Tr("The entry of the box \"", "La valeur de la case \"") + label->text().chopped(1) +
                        Tr("\" cannot be used: ", "\" ne peut être utilisée: ") + why,
                    0, 0);
        box->setFocus();
        return false;
    };
    if (!ParseServerAddress(txtIPAddress->text()))
        return refuse(txtIPAddress, lblIPAddress,
                      Tr("write the server's name or address, followed if need be by a colon and the port "
                         "(server:5433, or [IPv6 address]:5433).",
                         "écrivez le nom ou l'adresse du serveur, suivi au besoin d'un deux-points et du port "
                         "(serveur:5433, ou [adresse IPv6]:5433)."));
    for (auto [box, label] : {std::pair{txtUsername, lblUsername}, std::pair{txtFolderName, lblFolderName}}) {
        // The limit is counted in UTF-8 bytes, not characters: a database name of 32 letters "é"
        // takes 64 bytes and is refused. The length is that of the trimmed name, which is the one
        // used, but control characters are looked for in the whole text.
        if (box->text().trimmed().toUtf8().size() > 63 || controlled(box->text()))
            return refuse(box, label,
                          Tr("a name on the server holds at most 63 bytes and no control character.",
                             "un nom sur le serveur compte au plus 63 octets et aucun caractère de contrôle."));
    }
    if (controlled(txtPassword->text()))
        return refuse(txtPassword, lblPassword,
                      Tr("a password holds no control character.", "un mot-clé ne contient aucun caractère de contrôle."));
    return true;
}

bool frmConnect::TestServerEntries() const {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the cursor back when the function is left, also when the connection raises its error,
    // so the caller's messages appear with the normal cursor.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The names are trimmed and the password is left whole, just as cmdConnect_Click stores them
    // afterwards, so what was tried is what is kept.
    return IsReadableServerDatabase(ServerAddressOf(txtIPAddress->text().trimmed(), txtUsername->text().trimmed(),
                                                    txtPassword->text(), txtFolderName->text().trimmed()));
}

// Up to the assignments below, a failure returns with the dialog open and the current connection
// settings unchanged, so the user can correct an entry and try again.
void frmConnect::cmdConnect_Click() {
    if (!ValidateConnectInfo()) return;
    // Nothing goes to a server whose certificate cannot be checked.
    if (const auto problem = ServerCertificateProblem(ServerAddressOf(
            txtIPAddress->text().trimmed(), txtUsername->text().trimmed(), QString(), txtFolderName->text().trimmed()))) {
        ShowMessage(problem->title, problem->text, 0, 0);
        return;
    }
    try {
        // Two outcomes are told apart: false means that a database was reached but could not be
        // read as the expected one, while a DaoError means that the connection itself failed and
        // brings its own text.
        if (!TestServerEntries()) {
            ShowMessage(Tr("INVALID DATABASE STRUCTURE:", "BANQUE DE DONNÉES INVALIDE:"),
                        Tr("The PostgreSQL database found at this location does not appear to be the one "
                           "for TALLYRA.\r\n\r\nPlease confirm with your network administrator that the IP address "
                           "and database name you were given are really for TALLYRA.",
                           "La banque de données qui se trouve à l'adresse spécifiée n'est pas conforme à TALLYRA."
                           "\r\n\r\nVeuillez vérifier auprès de administrateur de réseau que l'adresse IP et le nom "
                           "de banque de données que l'on vous a remis sont bien pour TALLYRA."),
                        0, 0);
            return;
        }
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("FATAL ERROR:", "UNE ERREUR EST SURVENUE:"),
                    Tr("A connection to the specified database could not be established due to the following error:",
                       "L'erreur suivante est survenue au moment où le système tentait d'établir une connexion à la "
                       "banque de données spécifiée:") +
                        QStringLiteral("\r\n\r\n") + e.text() + QStringLiteral("\r\n\r\n") +
                        Tr("Please make sure the parameters you specified are accurate!",
                           "Assurez-vous que les paramètres de connexion sont exacts!"),
                    0, 0);
        return;
    }
    gsSQLServerAddress = txtIPAddress->text().trimmed();
    gsSQLUsername = txtUsername->text().trimmed();
    // A password is kept whole: spaces may be part of it.
    gsSQLPassword = txtPassword->text();
    gsDatabaseName = txtFolderName->text().trimmed();
    // Flags of this kind hold -1 for true, as in the tests of gblnEnglish.
    gblnSQLServer = -1;
    const int yesNo = gblnEnglish == -1 ? 4 : 9;
    // With giFiscalYear at 0 the user chooses whether the database is kept for the next start;
    // answer 7 closes the dialog without storing, so the settings hold for this session only. With
    // any other value a restart is flagged and the location is stored without asking, because the
    // restarted program has to find it.
    if (giFiscalYear == 0) {
        if (ShowMessage(Tr("CONNECTION TO DATABASE SUCCESSFUL:", "CONNEXION À LA BANQUE DE DONNÉES ÉTABLIE:"),
                        Tr("TALLYRA was able to access the specified database.\r\n\r\nDo you wish to connect to the "
                           "same database the next time you start TALLYRA?",
                           "TALLYRA est maintenant connecté à la banque de données spécifiée.\r\n\r\nSouhaitez-vous "
                           "exploiter cette banque de données la prochaine fois que vous démarrerez TALLYRA?"),
                        yesNo, 3) == 7) {
            accept();
            return;
        }
    } else {
        gblnRestartRequired = -1;
        ShowMessage(Tr("CONNECTION TO DATABASE SUCCESSFUL:", "CONNEXION À LA BANQUE DE DONNÉES ÉTABLIE:"),
                    Tr("TALLYRA will now be restarted!", "TALLYRA sera maintenant redémarré!"), 0, 3);
    }
    try {
        // The settings above are already in force at this point. An error here concerns their
        // storage only, and the dialog stays open so that Connect can be tried again.
        config::StoreSqlServerLocation();
    } catch (const dao::DaoError& e) {
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                    Tr("The following error has occurred as your database parameters were being saved:",
                       "L'erreur suivante est survenue au moment où la configuration de votre banque de données "
                       "était sauvegardée:") +
                        QStringLiteral("\r\n\r\n") + e.text() + QStringLiteral("\r\n\r\n") +
                        Tr("Please try again and if the problem persists, contact the software distributor at the "
                           "following e-mail address:",
                           "Veuillez essayer à nouveau et si le problème persiste, contactez le distributeur du "
                           "logiciel au courriel suivant: ") +
                        QStringLiteral("\r\n\r\n") + settings().supportAddress,
                    0, 0);
        return;
    }
    accept();
}

void frmConnect::cmdQuit_Click() {
    if (uploadMode_) {
        UploadExit();
        return;
    }
    // Without a database name there is no database to go back to, so leaving the dialog means
    // ending the program. With one, the dialog is simply rejected and the present connection
    // stays.
    if (gsDatabaseName.isEmpty()) EndProgram();
    reject();
}

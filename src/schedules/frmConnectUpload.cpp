// The connection dialog's upload mode: the server list from WebSites, a
// server picked or entered anew, the web address check, the tests before
// an upload, the upload with its read-back, and the storing of a server.
#include "schedules/frmConnect.h"

#include "core/Environment.h"
#include "core/LostAnswer.h"
#include "core/InstallationSettings.h"
#include "core/Logs.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "schedules/FtpTransfer.h"
#include "schedules/UploadEntries.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

using namespace modCommon;

namespace {

// Seconds UploadSchedule waits before it asks whether to abort, and again after each answer to go
// on.
constexpr int kAbortQuestionSeconds = 30;

QString BlankLine() { return QStringLiteral("\r\n\r\n"); }

// The URL box's one typed colon: the one that ends a leading "http" or
// "https", which the box's filter would refuse.
class SchemeColonKey : public QObject {
public:
    // The box is also the parent of this object, so Qt deletes the filter together with the box
    // and nobody has to keep the pointer.
    explicit SchemeColonKey(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    // Returning false passes the event on to the box's other filter and then to the box itself;
    // only the accepted colon is consumed here.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::KeyPress || !box_->isEnabled()) return false;
        if (static_cast<QKeyEvent*>(event)->text() != QLatin1String(":")) return false;
        // A typed character replaces the selection, so the colon would land at the start of it:
        // with "abc" selected in "httpabc" the position that counts is 4, wherever the cursor
        // stands.
        const int at = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
        if (!schedules::SchemeColonAt(box_->text(), at)) return false;
        // insert() changes the text directly and replaces a selection, without a key press that
        // the URL filter could refuse. Returning true afterwards keeps the same key from being
        // handled a second time.
        box_->insert(QStringLiteral(":"));
        return true;
    }

private:
    QLineEdit* box_;
};

} // namespace

// Called at the end of the constructor, when both sets of controls exist. It relabels the shared
// boxes, installs the filters, connects the signals, and only then reads the servers and enters
// the Idle state.
void frmConnect::LoadUploadMode() {
    uploadMode_ = true;
    setWindowTitle(Tr("Putting a schedule on the Web", "Téléchargement d'un horaire vers un site Web"));
    lblInstructions->setText(
        Tr("To upload your schedule to a pre-identified server, select its name from the «Server name» pull-down "
           "menu. To upload your schedule to a new server, click on «New» and specify the required server information.",
           "Pour télécharger votre horaire vers un serveur pré-identifié il vous suffit d'en sélectionner le nom dans "
           "le menu déroulant «Nom du serveur». Pour télécharger votre horaire vers un nouveau serveur, vous devez "
           "cliquer sur «Nouveau» et spécifier les paramètres nécessaires.") +
        BlankLine() +
        Tr("NOTE: New server information may be saved and re-used by checking the «Save server information...» check "
           "box.",
           "N.B.: Il vous est possible de sauvegarder et de ré-utiliser les paramètres de branchement à un serveur en "
           "cochant la case «Sauvergarder l'information...»."));
    lblServerName->setText(Tr("Server name:", "Nom du serveur:"));
    lblFolderName->setText(Tr("Remote folder name:", "Répertoire où le fichier sera copié:"));
    lblURL->setText(Tr("URL to the Web site from which the schedule will be consulted:",
                       "Adresse du site Web d'où l'horaire sera consulté:"));
    chkSaveInfo->setText(Tr("Save server information after the schedule has been uploaded.",
                            "Sauvergarder l'information spécifiée après le téléchargement de l'horaire"));
    cmdUpload->setText(Tr("Upload schedule", "Télécharger horaire"));
    cmdAdd->setText(Tr("New", "Nouveau"));
    cmdConnect->setVisible(false);
    // The upload's boxes name an FTP login and path: the typing filters
    // guard what is typed; pasted text is taken whole and checked at Upload.
    for (QLineEdit* b : {txtIPAddress, txtUsername, txtPassword})
        InstallKeyFilter(b, KeyFilter::Login, PastedText::Whole);
    InstallKeyFilter(txtFolderName, KeyFilter::FolderName, PastedText::Whole);
    // Installed after the URL filter, so it sees the key first.
    new SchemeColonKey(txtURL);
    for (QWidget* w : std::initializer_list<QWidget*>{lblServerName, cboServerName, lblURL, txtURL, chkSaveInfo,
                                                      cmdAdd, cmdUpload, cmdCancelOperation})
        w->setVisible(true);
    // activated is raised by the user's choice only, so the places that call setCurrentIndex do
    // not load a server by accident.
    connect(cboServerName, qOverload<int>(&QComboBox::activated), this, [this] { cboServerName_Click(); });
    // editTextChanged is raised by changes from code as well, so code that alters the list sets
    // mblnLoading or blocks its signals first.
    connect(cboServerName, &QComboBox::editTextChanged, this, [this] { cboServerName_Change(); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmConnect::cmdAdd_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &frmConnect::cmdUpload_Click);
    connect(cmdCancelOperation, &QPushButton::clicked, this, &frmConnect::cmdCancelOperation_Click);
    // editingFinished comes on Return as well as on leaving the box, so the address is normalised
    // in either case.
    connect(txtURL, &QLineEdit::editingFinished, this, &frmConnect::txtURL_LostFocus);
    // A saved password goes only to the host and login it was saved for.
    for (QLineEdit* b : {txtIPAddress, txtUsername})
        connect(b, &QLineEdit::textEdited, this, [this] {
            // textEdited is raised by the user's edits and not by setText, so filling the boxes
            // from a picked server keeps its password. For a new server (miServerID 0) the
            // password is the user's own and stays, and an administrator may change the address or
            // login without entering it again.
            if (miServerID != 0 && !rights::IsAdministrator()) txtPassword->clear();
        });
    // Has to come before LoadServers, which reads WebSites through datAbsence.
    ConnectToDatabase();
    LoadServers();
    SetUploadState(UploadState::Idle);
}

// Decides what can be used at each stage. Idle offers the server list, New and Exit; Editing
// offers Upload and Cancel; Uploading offers none of these; AfterAbort is Editing with Exit added,
// so a user whose upload failed can correct the entries, cancel or leave.
void frmConnect::SetUploadState(UploadState state) {
    const bool editing = state == UploadState::Editing || state == UploadState::AfterAbort;
    cboServerName->setEnabled(state == UploadState::Idle);
    // The name box covers the list outside Idle. cmdAdd_Click also reads its visibility as the
    // sign that an entry is already being edited.
    txtServerName->setVisible(state != UploadState::Idle);
    cmdAdd->setEnabled(state == UploadState::Idle);
    cmdUpload->setEnabled(editing);
    cmdCancelOperation->setEnabled(editing);
    // reject() looks at this button, so it also decides whether Escape can close the dialog.
    cmdQuit->setEnabled(state == UploadState::Idle || state == UploadState::AfterAbort);
    // What is uploaded to is what is stored: nothing changes meanwhile.
    for (QWidget* w : std::initializer_list<QWidget*>{txtServerName, txtIPAddress, txtUsername, txtPassword,
                                                      txtFolderName, txtURL, chkSaveInfo})
        w->setEnabled(state != UploadState::Uploading);
}

// Fills the list with names that carry their RecordID as data, and leaves nothing chosen. A failed
// read is reported and leaves the list empty, but New can still be used.
void frmConnect::LoadServers() {
    // Clearing, filling and setting the text below raise editTextChanged; the flag keeps
    // cboServerName_Change from treating that as typing.
    mblnLoading = true;
    cboServerName->clear();
    try {
        // Names may occur twice; the second sort key keeps such entries in a fixed order, and the
        // RecordID tells them apart when one is picked.
        datAbsence.setRecordSource(QStringLiteral("SELECT RecordID, HostName FROM WebSites ORDER BY HostName, RecordID"));
        datAbsence.Refresh();
        for (dao::Recordset& rs = datAbsence.recordset(); !rs.isEOF(); rs.MoveNext())
            cboServerName->addItem(rs.Fields(QStringLiteral("HostName")).toString().trimmed(),
                                   rs.Fields(QStringLiteral("RecordID")).toInt());
    } catch (const dao::DaoError& e) {
        // A list read in part would pass for the whole one.
        cboServerName->clear();
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), WithReadBusyNotice(e.text(), e.number()), 0, 0);
    }
    // Qt selects the first entry added to an empty list, so the choice has to be taken back
    // explicitly.
    cboServerName->setCurrentIndex(-1);
    cboServerName->setEditText(QString());
    mblnLoading = false;
}

// Reads the picked server's row afresh, as the list holds no more than names and keys. The values
// go to the gsUpload... settings, to the boxes and to pickedEntries_, and the dialog moves to
// Editing.
void frmConnect::cboServerName_Click() {
    if (cboServerName->currentText().isEmpty() || cboServerName->currentIndex() < 0) return;
    const qint32 id = cboServerName->currentData().toInt();
    try {
        datAbsence.setRecordSource(QStringLiteral("SELECT * FROM WebSites WHERE RecordID = ?"), {id});
        datAbsence.Refresh();
        dao::Recordset& rs = datAbsence.recordset();
        // The row may have been deleted since the list was read; the boxes and the state then stay
        // as they are.
        if (rs.isEOF()) return;
        auto text = [&rs](const char* column) { return rs.Fields(QString::fromLatin1(column)).toString(); };
        // A value other than 0 marks the entries as those of a saved server: cmdUpload_Click then
        // updates that row instead of adding one.
        miServerID = id;
        gsUploadFolder = text("RemoteFolderName");
        gsUploadAddress = text("IPAddress");
        gsUploadUsername = text("Username");
        gsUploadPassword = text("Password");
        gsUploadURL = text("URL");
        txtFolderName->setText(gsUploadFolder);
        txtIPAddress->setText(gsUploadAddress);
        txtServerName->setText(text("HostName"));
        txtURL->setText(gsUploadURL);
        txtUsername->setText(gsUploadUsername);
        txtPassword->setText(gsUploadPassword);
        // The values must follow the member order of UploadFields. They are taken from the row and
        // not from the boxes, so that ModifyServerInfo compares against what was stored.
        pickedEntries_ = {text("HostName"), gsUploadAddress, gsUploadUsername, gsUploadPassword, gsUploadFolder,
                          gsUploadURL};
    } catch (const dao::DaoError& e) {
        // The list names the server the boxes still show, not one not read.
        {
            // Without the blocker the new selection would raise editTextChanged and run
            // cboServerName_Change in the middle of this handler.
            const QSignalBlocker quiet(cboServerName);
            cboServerName->setCurrentIndex(miServerID != 0 ? cboServerName->findData(miServerID) : -1);
        }
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), WithReadBusyNotice(e.text(), e.number()), 0, 0);
        return;
    }
    SetUploadState(UploadState::Editing);
    txtServerName->setFocus();
}

// Tells a pick from typing by comparing the text with the current entry. A match is left to
// cboServerName_Click; any other text is wiped at once.
void frmConnect::cboServerName_Change() {
    if (mblnLoading) return;
    // The list takes no typed name: a new server is entered with New.
    if (cboServerName->currentIndex() >= 0 &&
        cboServerName->currentText() == cboServerName->itemText(cboServerName->currentIndex()))
        return;
    miServerID = 0;
    // Setting the index and the text raises the same signal again; the flag stops the handler from
    // calling itself.
    mblnLoading = true;
    cboServerName->setCurrentIndex(-1);
    cboServerName->setEditText(QString());
    mblnLoading = false;
}

void frmConnect::cmdAdd_Click() {
    // A visible name box means that a server is already being edited, and a second New must not
    // clear its name.
    if (!uploadMode_ || txtServerName->isVisible()) return;
    txtServerName->clear();
    SetUploadState(UploadState::Editing);
    txtServerName->setFocus();
    // 0 stands for a server without a row yet, so a save after the upload goes to AddNewServer.
    miServerID = 0;
}

// Replaces the text by its normalised form, so the user sees the address that will be used. An
// empty box is left alone, because the URL is optional and ValidateUploadInfo asks about it.
void frmConnect::txtURL_LostFocus() {
    if (txtURL->text().isEmpty()) return;
    if (const auto url = schedules::NormaliseWebAddress(txtURL->text())) {
        txtURL->setText(*url);
        return;
    }
    const schedules::UploadMessage m = schedules::InvalidUrlMessage(gblnEnglish == -1);
    ShowMessage(m.title, m.text, 0, 0);
    // An invalid address is removed, so a later upload finds the box empty and asks for a URL
    // instead of using a bad one.
    txtURL->clear();
}

// Stores the entries of the finished upload, not the present contents of the boxes. Errors are
// left to cmdUpload_Click, which reports them.
void frmConnect::AddNewServer() {
    const schedules::UploadFields& f = uploadedEntries_;
    dao::Database db = datAbsence.database();
    dao::Transaction t(db);
    db.Execute(
        QStringLiteral("INSERT INTO WebSites (HostName, IPAddress, Username, Password, RemoteFolderName, URL) VALUES "
                       "(?, ?, ?, ?, ?, ?)"),
        {f.serverName, f.address, f.username, f.password, f.folder, f.url});
    // Its own key, never given again: no other save leaves that row.
    const qint64 id = db.LastInsertId();
    // The function passed in answers whether the save took place, for the case where the commit's
    // own answer is lost. It receives a database to ask, and a count above 0 for this key means
    // the row is there.
    lostanswer::Commit(t, db, [id](dao::Database again) {
        return again.Scalar(QStringLiteral("SELECT COUNT(*) FROM WebSites WHERE RecordID = ?"), {id}).toInt() > 0;
    });
}

// Updates the picked server's row with the changed entries. A user who is not an administrator may
// change the password and the folder; a different name, address, username or URL refuses the whole
// update.
void frmConnect::ModifyServerInfo() {
    const schedules::UploadFields& f = uploadedEntries_;
    dao::Database db = datAbsence.database();
    // True when the update went through or nothing had to be written, false when it was refused.
    // The lambda also bounds the life of the transaction, which is over before the message below
    // is shown.
    const bool written = [&] {
        dao::Transaction t(db);
        // Another user's saved server keeps where it sends its password:
        // the entries are compared with its row as it stands now, in the
        // write's transaction, so a change the administrator made at
        // another workstation since the pick is never written back.
        if (!rights::IsAdministrator()) {
            dao::Recordset now = db.OpenRecordset(
                QStringLiteral("SELECT HostName, IPAddress, Username, URL FROM WebSites WHERE RecordID = ?"),
                {miServerID});
            // isEOF() comes first, so no field is read when the row is gone; a deleted row counts
            // as a refusal.
            const bool redirects = now.isEOF() || f.serverName != now.Fields(QStringLiteral("HostName")).toString() ||
                                   f.address != now.Fields(QStringLiteral("IPAddress")).toString() ||
                                   f.username != now.Fields(QStringLiteral("Username")).toString() ||
                                   f.url != now.Fields(QStringLiteral("URL")).toString();
            now.Close();
            // Leaves before any write and without a commit.
            if (redirects) return false;
        }
        // Only the details the user changed since the pick: one he left as
        // read may have been changed at another workstation meanwhile.
        const std::pair<const char*, std::pair<QString, QString>> details[] = {
            {"HostName", {f.serverName, pickedEntries_.serverName}}, {"IPAddress", {f.address, pickedEntries_.address}},
            {"Username", {f.username, pickedEntries_.username}},     {"Password", {f.password, pickedEntries_.password}},
            {"RemoteFolderName", {f.folder, pickedEntries_.folder}}, {"URL", {f.url, pickedEntries_.url}}};
        QStringList assigned;
        QVariantList values;
        for (const auto& [column, entry] : details)
            if (entry.first != entry.second) {
                // Column names come from the fixed table above and the entries travel as
                // parameters, so no typed text enters the SQL. With only the folder changed the
                // statement is "UPDATE WebSites SET RemoteFolderName = ? WHERE RecordID = ?".
                assigned << QLatin1String(column) + QStringLiteral(" = ?");
                values << entry.first;
            }
        // With nothing changed the SET list would be empty and the SQL invalid; this counts as a
        // successful save.
        if (assigned.isEmpty()) return true;
        // Added last because RecordID is the last placeholder, both in the update and in the check
        // after it.
        values << miServerID;
        db.Execute(QStringLiteral("UPDATE WebSites SET %1 WHERE RecordID = ?").arg(assigned.join(QStringLiteral(", "))),
                   values);
        // Joins the same assignments as conditions, for example "RemoteFolderName = ? AND RecordID
        // = ?", so the same list of values fits in the same order. If the commit's answer is lost,
        // a row that matches shows that the new values were saved.
        const QString holds = (assigned + QStringList{QStringLiteral("RecordID = ?")}).join(QStringLiteral(" AND "));
        lostanswer::Commit(t, db, [holds, values](dao::Database again) {
            return again.Scalar(QStringLiteral("SELECT COUNT(*) FROM WebSites WHERE ") + holds, values).toInt() > 0;
        });
        return true;
    }();
    if (written) return;
    // Told once the transaction is over: nothing is held while the user reads.
    ShowMessage(Tr("WARNING:", "ATTENTION:"),
                Tr("Your schedule was uploaded, but the information of this saved server was not changed: the "
                   "name, address, username and URL of a saved server can only be changed by the system "
                   "administrator (ADMIN).",
                   "Votre horaire a été téléchargé, mais l'information de ce serveur n'a pas été modifiée: le nom, "
                   "l'adresse, le nom d'usager et l'adresse du site Web d'un serveur sauvegardé ne peuvent être "
                   "modifiés que par l'administrateur du système (ADMIN)."),
                0, 2);
}

void frmConnect::ResetVariables() {
    mblnLoading = false;
    mblnProceed = false;
    miServerID = 0;
}

// Goes from the required boxes through the two questions to the test of the characters, and stops
// at the first problem with the focus on its box. A missing password or URL is a matter for the
// user to confirm, not an error.
bool frmConnect::ValidateUploadInfo() {
    mblnProceed = false;
    const bool english = gblnEnglish == -1;
    const struct {
        QLineEdit* box;
        const char* english;
        const char* french;
    } required[] = {
        {txtServerName, "You must specify a name for the server!", "Vous devez spécifier un nom pour le serveur!"},
        {txtIPAddress, "You must specify the server's IP address!", "Vous devez spécifier l'adresse IP du serveur!"},
        {txtUsername, "You must specify a username to connect to the server!",
         "Vous devez spécifier un nom d'usager pour accéder au serveur!"},
    };
    for (const auto& r : required) {
        if (!r.box->text().isEmpty()) continue;
        ShowMessage(Tr("ERROR:", "ERREUR:"), Tr(r.english, r.french), 0, 0);
        r.box->setFocus();
        return false;
    }
    const int yesNo = english ? 4 : 9;
    // Answer 6 is needed to go on without a password; any other answer returns to the box.
    if (txtPassword->text().isEmpty() &&
        ShowMessage(Tr("WARNNG:", "ATTENTION:"),
                    Tr("You did not specify a password for the remote server. Proceed anyway?",
                       "Vous n'avez pas spécifié de mot-clé pour l'accès au serveur. Souhaitez-vous tout-de-même "
                       "continuer?"),
                    yesNo, 2) != 6) {
        txtPassword->setFocus();
        return false;
    }
    // Here the question is the other way round, whether the user wants to enter a URL first, so
    // answer 6 stops the upload and any other lets it continue without one.
    if (txtURL->text().isEmpty() &&
        ShowMessage(Tr("WARNNG:", "ATTENTION:"),
                    Tr("You did not specify a URL for the Web site from which the schedule will be accessed!",
                       "Vous n'avez pas spécifié l'adresse du site (URL) à partir duquel votre horaire sera consulté!") +
                        BlankLine() +
                        Tr("TALLYRA is designed to e-mail the hyperlink to your new schedule to your employees after "
                           "it has been uploaded. This can only be done if you first specify a URL to the specified "
                           "Web site.",
                           "TALLYRA envoie automatiquement à vos employés un hyperlien conduisant à vos horaires une "
                           "fois que ceux-ci sont téléchargés. Ce processus ne peut toutefois être complété que dans la "
                           "mesure où vous spécifiez l'adresse du site Web où se trouve votre horaire.") +
                        BlankLine() +
                        Tr("Do you wish to specify a URL before proceeding with the upload?",
                           "Souhaitez-vous spécifier l'adresse du site Web où se trouvera votre horaire avent de "
                           "continuer?"),
                    yesNo, 2) == 6) {
        txtURL->setFocus();
        return false;
    }
    // No field may carry a line break or another command into the transfer.
    const schedules::UploadFields fields{txtServerName->text(), txtIPAddress->text(), txtUsername->text(),
                                         txtPassword->text(),   txtFolderName->text(), txtURL->text()};
    const schedules::UploadField refused = schedules::RefusedField(fields);
    if (refused != schedules::UploadField::None) {
        const schedules::UploadMessage m = schedules::RefusedFieldMessage(refused, english);
        ShowMessage(m.title, m.text, 0, 0);
        // Indexed by the value of UploadField, so the order must be that of the enum, with an
        // empty place for None: Address is 2 and leads to txtIPAddress.
        QLineEdit* boxes[] = {nullptr, txtServerName, txtIPAddress, txtUsername, txtPassword, txtFolderName, txtURL};
        boxes[int(refused)]->setFocus();
        return false;
    }
    mblnProceed = true;
    return true;
}

// Validates the entries, copies them, uploads the page and stores the server if asked, in that
// order, so a server is saved only after an upload to it has been verified.
void frmConnect::cmdUpload_Click() {
    if (!ValidateUploadInfo()) return;
    mblnProceed = false;
    // The entries that were validated are the ones uploaded to and stored.
    uploadedEntries_ = {txtServerName->text(), txtIPAddress->text(), txtUsername->text(),
                  txtPassword->text(),   txtFolderName->text(), txtURL->text()};
    // UploadSchedule takes its server details from these settings and not from the boxes.
    gsUploadAddress = uploadedEntries_.address;
    gsUploadUsername = uploadedEntries_.username;
    gsUploadPassword = uploadedEntries_.password;
    gsUploadFolder = uploadedEntries_.folder;
    gsUploadURL = uploadedEntries_.url;
    if (!UploadSchedule()) {
        // UploadSchedule has already told the user why it failed. The entries stay in the boxes,
        // ready to be corrected for another attempt.
        SetUploadState(UploadState::AfterAbort);
        return;
    }
    if (chkSaveInfo->isChecked()) {
        try {
            // miServerID decides between a new row and a change: 0 after New, the key of the row
            // after a pick.
            if (miServerID == 0) AddNewServer();
            else ModifyServerInfo();
        } catch (const lostanswer::Settled& lost) {
            // Read back once connected anew: found saved it ends as a save
            // does; otherwise told for what it is, never as a server that
            // cannot be reached, so that saving again makes no second row.
            const bool english = gblnEnglish == -1;
            if (lost.found() == lostanswer::Found::NotSaved) ui::TellNotSaved(lost, english, false);
            else if (lost.found() == lostanswer::Found::Unknown) ui::TellForgottenUnknown(lost, english);
        } catch (const dao::DaoError& e) {
            // An error while saving does not undo the upload: it is reported, and the dialog then
            // closes as after a successful one.
            ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), e.text(), 0, 0);
        }
    }
    UploadExit();
}

// Reads the page into memory, hands it to an FtpTransfer and waits for it while the window stays
// alive. True is returned only after the page read back from the server matched; the other ways
// out go through abort, which explains the failure and returns false. The caller sets the state
// that follows.
bool frmConnect::UploadSchedule() {
    mblnProceed = false;
    SetUploadState(UploadState::Uploading);
    cmdUpload->setEnabled(false);
    cmdCancelOperation->setEnabled(false);
    cmdQuit->setEnabled(false);
    const bool english = gblnEnglish == -1;
    // A reason is added below the general text when there is one. When the user has chosen to
    // stop, it is called with an empty reason and the general text stands alone.
    auto abort = [&](const QString& reason) {
        ShowMessage(Tr("UPLOADING PROCEDURE ABORTED:", "TÉLÉCHARGEMENT D'HORAIRE ANNULÉ:"),
                    Tr("The uploading of your schedule to the designated Web site has been aborted!",
                       "Le téléchargement de votre horaire vers le site Web spécifié a été interrompu!") +
                        BlankLine() +
                        Tr("A number of problems may have prevented the file from being transferred successfully (the "
                           "Web server may not be available at this time, you may be experiencing Internet access "
                           "problems, there could be errors in the server information you provided, etc.).",
                           "Divers problèmes ont pu empêcher le téléchargement de votre fichier (le serveur WEB n'est "
                           "peut-être pas disponible, votre accès à Internet est peut-être inactif, l'information que "
                           "vous avez spécifiée concernant le serveur peut contenir des erreurs, etc.).") +
                        BlankLine() +
                        Tr("If your attempts at uploading your schedules to a Web site constantly fail, please contact "
                           "the software distributor at the following e-mail address for support: ",
                           "Si vos tentatives de téléchargement d'horaire vers un site Web échouent continuellement, "
                           "veuillez contacter le fournisseur du logiciel au courriel suivant afin d'obtenir du "
                           "support technique: ") +
                        settings().supportAddress + (reason.isEmpty() ? QString() : BlankLine() + reason),
                    0, 2);
        return false;
    };
    QFile file(msFileName);
    if (!file.open(QIODevice::ReadOnly)) return abort(file.errorString());
    // The whole page is read and the file closed before the transfer begins, so a later change to
    // the file cannot affect what is sent.
    const QByteArray page = file.readAll();
    file.close();
    // Only the name goes to the server; the local folder is dropped and the remote one comes from
    // the entries.
    const QString fileName = QFileInfo(msFileName).fileName();
    // A server the installation allows without TLS: each such upload is
    // written down, and none goes unrecorded.
    const bool plain = schedules::FtpTransfer::TlsRequired(gsUploadAddress) &&
                       schedules::PlainTransferAllowed(gsUploadAddress, settings().ftpPlainHosts);
    // plain is true only where TLS would otherwise be required and the host is on the
    // installation's list. A server for which TlsRequired is false is not logged.
    if (plain) {
        try {
            LogWeakTransport(windowName(),
                             QStringLiteral("Ftp/PlainHosts lets the schedule upload to %1 go without TLS: its login, "
                                            "password and page may cross the network in clear")
                                 .arg(schedules::HostOfAddress(gsUploadAddress)));
        } catch (const dao::DaoError& e) {
            return abort(e.text());
        }
    }
    schedules::FtpTransfer transfer({gsUploadAddress, gsUploadUsername, gsUploadPassword, gsUploadFolder, fileName,
                                     settings().ftpSslRootCert, plain},
                                    page);
    {
        // The block ends the wait cursor before the result is examined and its messages are shown.
        WaitCursor wait;
        QDateTime start = environment().now();
        while (!transfer.done()) {
            // Keeps the window drawn and reacting during the upload. User input is handled here
            // too, which is why the Uploading state disables the controls and reject() does
            // nothing while Exit is disabled.
            QCoreApplication::processEvents();
            // A short pause, so the loop does not keep a processor busy while it waits.
            QThread::msleep(5);
            // done() is asked again because the transfer may have finished while events were
            // processed; a finished upload must not lead to the question.
            if (transfer.done() || environment().now() < start.addSecs(kAbortQuestionSeconds)) continue;
            const bool readingBack = transfer.phase() == schedules::FtpTransfer::Phase::ReadBack;
            const int answer =
                ShowMessage(Tr("WARNING:", "ATTENTION:"),
                            Tr("The uploading of your schedule to the designated Web site is still not completed!",
                               "Le téléchargement de votre horaire vers le site Web spécifié n'est toujours pas "
                               "complété!") +
                                BlankLine() +
                                Tr("Do you wish to abort the procedure?",
                                   "Souhaitez-vous interrompre la procédure de  téléchargement?"),
                            english ? 4 : 9, readingBack ? 2 : 0);
            if (answer == 7) {
                // Answer 7 keeps waiting, and the time counts from the answer, not from the
                // question: asked at 10:00:30 and answered at 10:00:50, the user is asked again at
                // 10:01:20.
                start = environment().now();
                continue;
            }
            transfer.cancel();
            return abort({});
        }
    }
    // The two failures with a known cause are tested before the general one, so the user gets the
    // specific explanation and not just the transfer's error text.
    if (transfer.refusedWithoutTls()) return abort(schedules::NoEncryptionReason(gsUploadAddress, english));
    if (transfer.readBackDiffers())
        return abort(Tr("The page read back from the server is not the page sent: another workstation may have "
                        "published a page of the same name meanwhile.",
                        "La page relue sur le serveur n'est pas celle qui a été envoyée: un autre poste a peut-être "
                        "publié une page du même nom entre-temps."));
    if (!transfer.verified()) return abort(transfer.error());
    // The address a reader's mail program opens, its scheme included.
    gsWebAddress = schedules::OpenableWebAddress(gsUploadURL) + QLatin1Char('/') + fileName;
    // The flag belongs to the schedule window and may not have been set. It is raised only here,
    // after verification, and tells that window of the success.
    if (mblnFileWasUploaded) *mblnFileWasUploaded = true;
    mblnProceed = true;
    return true;
}

// Drops the entries and goes back to Idle, where a server can be picked or New chosen. The list is
// not read again.
void frmConnect::cmdCancelOperation_Click() {
    // Emptying the list's text raises editTextChanged, which must not be taken for typing.
    mblnLoading = true;
    cboServerName->setCurrentIndex(-1);
    cboServerName->setEditText(QString());
    for (QLineEdit* b : {txtFolderName, txtIPAddress, txtPassword, txtServerName, txtURL, txtUsername}) b->clear();
    chkSaveInfo->setChecked(false);
    mblnLoading = false;
    SetUploadState(UploadState::Idle);
    for (QString* s : {&gsUploadAddress, &gsUploadUsername, &gsUploadPassword, &gsUploadFolder, &gsUploadURL}) s->clear();
    // Also sets miServerID back to 0, so the next entries are not taken for changes to the server
    // picked before. pickedEntries_ may keep its old values, as it is compared only for a picked
    // server and a new pick overwrites it.
    ResetVariables();
}

// Escape arrives here in both modes. In the database mode the dialog is rejected as usual; in the
// upload mode it does what Exit does, or nothing while that button is disabled, so neither an
// upload nor an edit can be left half way.
void frmConnect::reject() {
    if (!uploadMode_) {
        QDialog::reject();
        return;
    }
    if (cmdQuit->isEnabled()) UploadExit();
}

// The one way out of the upload mode, reached from Exit, from Escape and after a finished upload.
// It ends in accept() in each case, so the dialog's result does not say whether a page was
// uploaded; the flag behind mblnFileWasUploaded does.
void frmConnect::UploadExit() {
    msFileName.clear();
    msFilePath.clear();
    // The password is kept only while the dialog uses it.
    gsUploadPassword.clear();
    uploadedEntries_ = {};
    DisconnectPassingOver(*this);
    accept();
}

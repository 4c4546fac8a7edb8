/*
 * Runs one login attempt per OK click: connect, upgrade, look the user up, load his values,
 * disconnect, close. The constructor places the controls and wires both text boxes to the rule
 * that enables OK; Load() then fits captions and layout to the mode the opener chose. Each return
 * after the connection attempt has begun disconnects first, so a refused try leaves the dialog
 * open without holding the database. The caption for the opener is written only once the user has
 * been accepted, and accept() comes last.
 */
#include "startup/frmLogin.h"

#include "core/EndProgram.h"
#include "db/ErrorKinds.h"
#include "ui/ErrorGuard.h"
#include "ui/FormDesign.h"
#include "ui/KeyFilters.h"
#include "ui/MessageBox.h"
#include "core/modCommon.h"
#include "startup/UpgradeCheck.h"
#include "startup/UserLogin.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

using namespace modCommon;

frmLogin::frmLogin(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmLogin")) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(4710, 1395));
    const QColor darkBlue = designColour(0x800000);
    // First, so that it lies below the fields it shares its place with.
    lblInstructions = placedControl<QLabel>(this, "lblInstructions", 90, 30, 4545, 975);
    lblInstructions->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInstructions->setWordWrap(true);
    lblInstructions->setAttribute(Qt::WA_TransparentForMouseEvents);
    setForeColour(lblInstructions, darkBlue);
    setDesignFont(lblInstructions, 8.25, true, false, QStringLiteral("MS Sans Serif"));
    lblUsername = placedControl<QLabel>(this, "lblUsername", 90, 120, 2220, 270);
    txtUserName = placedControl<QLineEdit>(this, "txtUserName", 2310, 75, 2325, 345);
    lblPassword = placedControl<QLabel>(this, "lblPassword", 90, 480, 2220, 270);
    txtPassword = placedControl<QLineEdit>(this, "txtPassword", 2310, 465, 2325, 345);
    txtPassword->setEchoMode(QLineEdit::Password);
    for (QLabel* label : {lblUsername, lblPassword}) {
        setForeColour(label, darkBlue);
        setDesignFont(label, 9.75, true);
    }
    cmdOK = placedControl<QPushButton>(this, "cmdOK", 1020, 960, 1140, 390);
    cmdOK->setText(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdOK->setEnabled(false);
    cmdCancel = placedControl<QPushButton>(this, "cmdCancel", 2550, 960, 1140, 390);
    // Push buttons in a QDialog are auto-default and take Enter over while focused. With that off
    // here, Enter stays with OK even when Cancel has the focus.
    cmdCancel->setAutoDefault(false);
    // Created last, so it is stacked above its siblings. It ends at 60 + 1305 = 1365 twips, below
    // the buttons of the start-up layout (960 + 390 = 1350), and so covers them all while shown.
    txtProgress = placedControl<QPlainTextEdit>(this, "txtProgress", 90, 60, 4545, 1305);
    txtProgress->setReadOnly(true);
    txtProgress->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    setForeColour(txtProgress, Qt::white);
    setBackColour(txtProgress, designColour(0xC0));
    setDesignFont(txtProgress, 12, true);
    txtProgress->hide();

    connect(txtUserName, &QLineEdit::textChanged, this, &frmLogin::EnableOK);
    connect(txtPassword, &QLineEdit::textChanged, this, &frmLogin::EnableOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    InstallKeyFilter(txtUserName, KeyFilter::BackquoteLogin);
    InstallKeyFilter(txtPassword, KeyFilter::BackquoteLogin);
    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);
}

void frmLogin::Load() {
    lblUsername->setText(Tr("Username", "Nom d'utilisateur"));
    lblPassword->setText(Tr("Password", "Mot-clé"));
    cmdCancel->setText(Tr("Cancel", "Annuler"));
    // The start-up mode needs only captions: the constructor has already given the dialog its size
    // and positions for it.
    if (!mblnLogingIntoDifferentFiscalYear) {
        setWindowTitle(Tr("Login", "Procédure d'accès au système"));
        return;
    }
    setWindowTitle(Tr("Loading new fiscal year", "Chargement d'une nouvelle année fiscale"));
    setFixedSize(twipsSize(4710, 2730));
    // The fields move down below the explanation and keep the spacing they
    // have at start-up, so the two boxes never overlap.
    const struct {
        QWidget* control;
        int top;
    } secondModeTops[] = {{lblUsername, 638}, {txtUserName, 612}, {lblPassword, 998},
                          {txtPassword, 1002}, {cmdOK, 1497},     {cmdCancel, 1497}};
    // Only the tops change. For example, txtUserName now ends at 612 + 345 = 957 and txtPassword
    // starts at 1002, a gap of 45 twips, the same as 465 - (75 + 345) at start-up.
    for (const auto& [control, top] : secondModeTops) control->move(control->x(), twipsToPixels(top));
    lblInstructions->setText(
        gblnEnglish == -1
            ? QStringLiteral("Your current user identification (") + gsUserName +
                  QStringLiteral(") does not give you access to fiscal year ") + msFiscalYear +
                  QStringLiteral(". Please login under a different user identification.")
            : QStringLiteral("Votre nom d'usager (") + gsUserName +
                  QStringLiteral(") ne vous donne pas accès à l'année fiscale ") + msFiscalYear +
                  QStringLiteral(". Veuillez vous enregistrer sous un autre nom d'usager."));
}

// Nothing is trimmed, so a box holding only spaces counts as filled here.
void frmLogin::EnableOK() { cmdOK->setEnabled(!txtUserName->text().isEmpty() && !txtPassword->text().isEmpty()); }

// Selecting is put off to the next turn of the event loop, because the mouse press that brings the
// focus would set the cursor afterwards and drop the selection. The box is the timer's context, so
// nothing runs if it is destroyed first. The event itself goes on to the box.
bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void frmLogin::cmdOK_Click() {
    // This method is public and can be called without the button, so the rule for filled boxes is
    // checked here too.
    if (!cmdOK->isEnabled()) return;
    try {
        ConnectToDatabase();
        // Must come before the look-up: an upgrade can give a user row another login name, which
        // FindUser then reports through rowLogin.
        CheckDatabaseUpgrades(*this);
    } catch (const dao::DaoError& e) {
        // Held by another workstation or out of reach: nothing was judged
        // of the database, and the dialog stays for another try or Cancel.
        if (!dao::isRetryable(e.number())) throw;
        ShowRecoverableError(e);
        DisconnectPassingOver(*this);
        return;
    }
    // Both are upper-cased before the look-up, so "abc" and "ABC" typed here are the same attempt.
    const QString name = txtUserName->text().toUpper();
    const QString password = txtPassword->text().toUpper();
    dao::Database db;
    qint32 id = 0;
    QString caption;
    try {
        db = datAbsence.database();
        // The session carries the row's own name: the typed one, or the one
        // the upgrade gave to the row found by its earlier name.
        QString rowLogin;
        id = login::FindUser(db, name, password, miFiscalYear, &rowLogin);
        // Values are loaded only for a real row, a positive id. The caption waits in a local until
        // the two refusals below are passed, so a failed try leaves msEmployee as it was.
        if (id > 0) caption = login::LoadUser(db, id, rowLogin);
    } catch (const dao::DaoError& e) {
        // A look-up that cannot be run is not a wrong password; a busy or
        // unreachable database is told as such.
        ShowRecoverableError(e);
        DisconnectPassingOver(*this);
        return;
    }
    if (id == login::kAmbiguousLogin) {
        const login::Notice refusal = login::AmbiguousLoginNotice();
        ShowMessage(refusal.title, refusal.text, 0, 0);
        DisconnectPassingOver(*this);
        return;
    }
    if (id == 0) {
        ShowMessage(Tr("Access denied!...", "Accès refusé!..."),
                    Tr("The username and password you specified are invalid!",
                       "Le nom d'usager et le mot-clé que vous avez spécifiés sont invalides!"),
                    0, 0);
        DisconnectPassingOver(*this);
        return;
    }
    msEmployee = caption;
    login::StampLoggedIn(db, id);
    // Told at start-up only, not when switching years; an empty title means there is nothing to
    // tell.
    if (!mblnLogingIntoDifferentFiscalYear) {
        const login::Notice notice = login::ClosedYearNotice();
        if (!notice.title.isEmpty()) ShowMessage(notice.title, notice.text, 0, 2);
    }
    login::ShowLoginNameChanges(db);
    login::DecideInstructions(db);
    DisconnectPassingOver(*this);
    accept();
}

// The base class is named outright because this class's own reject() calls back into this method;
// a plain reject() would recurse without end.
void frmLogin::cmdCancel_Click() {
    if (!mblnLogingIntoDifferentFiscalYear) EndProgram();
    QDialog::reject();
}

// Esc and the window's close take the Cancel road.
void frmLogin::reject() { cmdCancel_Click(); }

#include "startup/frmLogin.h"

#include "core/EndProgram.h"
#include "core/KeyFilters.h"
#include "core/MessageBox.h"
#include "core/modCommon.h"
#include "startup/UpgradeCheck.h"
#include "startup/UserLogin.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace modCommon;

frmLogin::frmLogin(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmLogin")) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    lblInstructions = new QLabel(this);
    named(lblInstructions, "lblInstructions");
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    lblInstructions->hide();
    lblUsername = new QLabel(this);
    named(lblUsername, "lblUsername");
    txtUserName = new QLineEdit(this);
    named(txtUserName, "txtUserName");
    lblPassword = new QLabel(this);
    named(lblPassword, "lblPassword");
    txtPassword = new QLineEdit(this);
    named(txtPassword, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    named(cmdOK, "cmdOK");
    cmdOK->setDefault(true);
    cmdOK->setEnabled(false);
    cmdCancel = new QPushButton(this);
    named(cmdCancel, "cmdCancel");
    cmdCancel->setAutoDefault(false);
    txtProgress = new QPlainTextEdit(this);
    named(txtProgress, "txtProgress");
    txtProgress->setReadOnly(true);
    txtProgress->setStyleSheet(QStringLiteral("color: white; background: #c00000; font: bold 12pt;"));
    txtProgress->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblInstructions, 0, 0, 1, 4);
    grid->addWidget(lblUsername, 1, 0, 1, 2);
    grid->addWidget(txtUserName, 1, 2, 1, 2);
    grid->addWidget(lblPassword, 2, 0, 1, 2);
    grid->addWidget(txtPassword, 2, 2, 1, 2);
    grid->addWidget(cmdOK, 3, 1);
    grid->addWidget(cmdCancel, 3, 2);
    grid->addWidget(txtProgress, 0, 0, 4, 4);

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
    if (!mblnLogingIntoDifferentFiscalYear) {
        setWindowTitle(Tr("Login", "Procédure d'accès au système"));
        return;
    }
    setWindowTitle(Tr("Loading new fiscal year", "Chargement d'une nouvelle année fiscale"));
    lblInstructions->setText(
        gblnEnglish == -1
            ? QStringLiteral("Your current user identification (") + gsUserName +
                  QStringLiteral(") does not give you access to fiscal year ") + msFiscalYear +
                  QStringLiteral(". Please login under a different user identification.")
            : QStringLiteral("Votre nom d'usager (") + gsUserName +
                  QStringLiteral(") ne vous donne pas accès à l'année fiscale ") + msFiscalYear +
                  QStringLiteral(". Veuillez vous enregistrer sous un autre nom d'usager."));
    lblInstructions->show();
}

void frmLogin::EnableOK() { cmdOK->setEnabled(!txtUserName->text().isEmpty() && !txtPassword->text().isEmpty()); }

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void frmLogin::cmdOK_Click() {
    if (!cmdOK->isEnabled()) return;
    ConnectToDatabase();
    CheckDatabaseUpgrades(*this);
    const QString name = txtUserName->text().toUpper();
    const QString password = txtPassword->text().toUpper();
    dao::Database db;
    qint32 id = 0;
    QString caption;
    try {
        db = datAbsence.database();
        id = login::FindUser(db, name, password, miFiscalYear);
        if (id) caption = login::LoadUser(db, id, name);
    } catch (const dao::DaoError& e) {
        // A look-up that cannot be run is not a wrong password.
        ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), e.text(), 0, 0);
        DisconnectFromDatabase();
        return;
    }
    if (id == 0) {
        ShowMessage(Tr("Access denied!...", "Accès refusé!..."),
                    Tr("The username and password you specified are invalid!",
                       "Le nom d'usager et le mot-clé que vous avez spécifiés sont invalides!"),
                    0, 0);
        DisconnectFromDatabase();
        return;
    }
    msEmployee = caption;
    login::StampLoggedIn(db, id);
    if (!mblnLogingIntoDifferentFiscalYear) {
        const login::Notice notice = login::ClosedYearNotice();
        if (!notice.title.isEmpty()) ShowMessage(notice.title, notice.text, 0, 2);
    }
    login::DecideInstructions(db);
    DisconnectFromDatabase();
    accept();
}

void frmLogin::cmdCancel_Click() {
    if (!mblnLogingIntoDifferentFiscalYear) EndProgram();
    QDialog::reject();
}

// Esc and the window's close take the Cancel road.
void frmLogin::reject() { cmdCancel_Click(); }

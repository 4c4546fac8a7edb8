#include "main/frmMain.h"

#include "core/MainWindowLink.h"
#include "mail/SystemMailer.h"
#include "ui/frmAbout.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"
#include "db/ResumeNext.h"
#include "core/modCommon.h"
#include "startup/AdministratorProfile.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLogin.h"
#include "startup/frmUpdateAdminInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

using namespace modCommon;

namespace {
frmMain* gMainWindow = nullptr;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), DataWindow(QStringLiteral("frmMain")) {
    setObjectName(QStringLiteral("frmMain"));
    gMainWindow = this;
    setMainWindowSuspendedSource([] { return gMainWindow && gMainWindow->mblnSuspendTimer; });

    QMenu* special = menuBar()->addMenu(Tr("&Special", "&Spécial"));
    special->setObjectName(QStringLiteral("mnuSpecial"));
    mnuSpecialChangePassword = special->addAction(Tr("Change password", "Changement de mot-clé"));
    mnuSpecialChangePassword->setObjectName(QStringLiteral("mnuSpecialChangePassword"));
    mnuSpecialUpdateAdminInfo = special->addAction(
        Tr("Update administrator information", "Mise à jour du profil de l'administrateur"));
    mnuSpecialUpdateAdminInfo->setObjectName(QStringLiteral("mnuSpecialUpdateAdminInfo"));
    mnuSpecialUpdateAdminInfo->setEnabled(false);
    connect(mnuSpecialChangePassword, &QAction::triggered, this, &frmMain::mnuSpecialChangePassword_Click);
    connect(mnuSpecialUpdateAdminInfo, &QAction::triggered, this, &frmMain::mnuSpecialUpdateAdminInfo_Click);

    QMenu* help = menuBar()->addMenu(Tr("&Help", "&Aide"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpAbout = help->addAction(Tr("About TALLYRA", "À propos de TALLYRA"));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);

    lblEmployee = new QLabel(this);
    lblEmployee->setObjectName(QStringLiteral("lblEmployee"));
    lblEmployee->setAlignment(Qt::AlignCenter);
    setCentralWidget(lblEmployee);
}

frmMain::~frmMain() {
    if (gMainWindow == this) {
        gMainWindow = nullptr;
        setMainWindowSuspendedSource({});
    }
}

frmMain* frmMain::instance() { return gMainWindow; }

void frmMain::Load() {
    setWindowTitle(QStringLiteral("TALLYRA - ") + gsFiscalYear);
    LoadAdministratorInfo();
    lblEmployee->setText(msEmployee);
    mnuSpecialUpdateAdminInfo->setEnabled(gsUserName == QLatin1String("ADMIN"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSplashScreen")) w->close();
    show();
    QApplication::restoreOverrideCursor();
}

void frmMain::LoadAdministratorInfo() {
    if (gblnSQLServer == -1) return;
    ResumeNext err;
    if (!err.Step([&] { ConnectToDatabase(); })) return;
    QString name;
    if (err.Step([&] { name = admin::AdministratorName(datAbsence.database()); }) && !name.trimmed().isEmpty())
        gsAdministratorName = name;
    err.Step([&] { DisconnectFromDatabase(); });
}

bool frmMain::LogIn(qint16 fiscalYear, const QString& fiscalYearName) {
    frmLogin login;
    login.miFiscalYear = fiscalYear;
    login.msFiscalYear = fiscalYearName;
    login.mblnLogingIntoDifferentFiscalYear = true;
    login.Load();
    if (ui::prompter().showModal(login) != QDialog::Accepted) return false;
    msEmployee = login.msEmployee;
    lblEmployee->setText(msEmployee);
    return true;
}

namespace {
// Shows a dialog over the main window with its timer work suspended, so the
// main window neither polls nor closes the workspace under the dialog.
template <class Dialog>
void showSuspended(frmMain& main) {
    main.mblnSuspendTimer = true;
    struct Resume {
        frmMain& main;
        ~Resume() { main.mblnSuspendTimer = false; }
    } resume{main};
    Dialog dialog(&main);
    dialog.Load();
    ui::prompter().showModal(dialog);
}
} // namespace

void frmMain::mnuSpecialChangePassword_Click() { showSuspended<frmChangePassword>(*this); }

void frmMain::mnuSpecialUpdateAdminInfo_Click() {
    // Asked again here: only the administrator keeps this profile.
    if (gsUserName != QLatin1String("ADMIN")) return;
    showSuspended<frmUpdateAdminInfo>(*this);
}

void frmMain::mnuHelpAbout_Click() {
    frmAbout about(this);
    ui::prompter().showModal(about);
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (glMAPISession != 0) mail::SignOffSystemMailer();
    QMainWindow::closeEvent(event);
}

void frmMain::DisconnectFromDatabase() {
    if (mblnSuspendTimer) return;  // a dialog over the main window still uses the workspace
    DataWindow::DisconnectFromDatabase();
}

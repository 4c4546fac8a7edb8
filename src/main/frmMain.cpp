#include "main/frmMain.h"

#include "core/EndProgram.h"
#include "core/MainWindowLink.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "main/HelpPages.h"
#include "attendance/CalendarTools.h"
#include "main/CalendarCommands.h"
#include "main/MainCalendar.h"
#include "main/MainWindowHooks.h"
#include "main/MenuCommands.h"
#include "mail/SystemMailer.h"
#include "startup/AdministratorProfile.h"
#include "startup/frmLogin.h"
#include "ui/Prompter.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace modCommon;

namespace {
frmMain* gMainWindow = nullptr;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), DataWindow(QStringLiteral("frmMain")) {
    setObjectName(QStringLiteral("frmMain"));
    gMainWindow = this;
    setMainWindowSuspendedSource([] { return gMainWindow && gMainWindow->mblnSuspendTimer; });
    setMouseTracking(true);
    CreateControls();
    calendar = new MainCalendar(this, centralWidget(), *this, mblnExitSub, mblnSuspendTimer);
    calendar->onTimeBankCategoryChosen = [this] { DoesUserKnowAboutTimeBank(); };
    calendar->onResize = [this] { ResizeScreen(); };
    mainwin::InstallCalendarTools(*this);
    CreateMenus();
    ConnectHandlers();
}

frmMain::~frmMain() {
    delete tools;
    if (gMainWindow == this) {
        gMainWindow = nullptr;
        setMainWindowSuspendedSource({});
    }
}

frmMain* frmMain::instance() { return gMainWindow; }

void frmMain::ConnectHandlers() {
    connect(timAbsence, &QTimer::timeout, this, &frmMain::timAbsence_Timer);
    connect(timTimeOut, &QTimer::timeout, this, &frmMain::timTimeOut_Timer);
    connect(cmdQuit, &QPushButton::clicked, this, &frmMain::cmdQuit_Click);
    connect(cmdNextYear, &QPushButton::clicked, this, &frmMain::cmdNextYear_Click);
    connect(cmdPreviousYear, &QPushButton::clicked, this, &frmMain::cmdPreviousYear_Click);
    lblTotalForTheYear->installEventFilter(this);
    InstallKeyPreview();
}

void frmMain::Load() {
    gblnShowApproved = -1;
    mblnSuspendTimer = true;
    LoadCaptions();
    LoadAdministratorInfo();
    LoadCategories();
    LoadEmployeeInfo_ACCESS();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSplashScreen")) w->close();
    // Maximised; the screen's whole work area also where no window manager
    // acts on the maximised state.
    if (const QScreen* shown = screen()) setGeometry(shown->availableGeometry());
    showMaximized();
    ActivateAllowedControls();
    lblCurrentSelection_DISPLAY->setText(msEmployee);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    cmdNextYear->setEnabled(giNextFiscalYear != 0);
    cmdPreviousYear->setEnabled(giPreviousFiscalYear != 0);
    mblnSuspendTimer = false;
    timAbsence->start();
    timTimeOut->start();
}

void frmMain::LoadAdministratorInfo() {
    ResumeNext err;
    if (!err.PassOver([&] { ConnectToDatabase(); })) return;
    QString name;
    if (err.PassOver([&] { name = admin::AdministratorName(datAbsence.database()); }) && !name.trimmed().isEmpty())
        gsAdministratorName = name;
    err.PassOver([&] { DisconnectFromDatabase(); });
}

bool frmMain::LogIn(qint16 fiscalYear, const QString& fiscalYearName) {
    frmLogin login(this);
    login.miFiscalYear = fiscalYear;
    login.msFiscalYear = fiscalYearName;
    login.mblnLogingIntoDifferentFiscalYear = true;
    login.Load();
    if (ui::prompter().showModal(login) != QDialog::Accepted) return false;
    msEmployee = login.msEmployee;
    return true;
}

void frmMain::cmdQuit_Click() {
    QuitSteps();
    EndProgram();
}

// The quit steps: every failure passed over, the program ends in any case.
void frmMain::QuitSteps() {
    quitting_ = true;
    mblnSuspendTimer = true;
    timAbsence->stop();
    timTimeOut->stop();
    ResumeNext err;
    // A removal not known after a lost answer is read back before the
    // mailer goes: found saved, its approvers are still mailed.
    if (tools) tools->SettleKeptRemoval(false);
    if (glMAPISession != 0) err.PassOver([] { mail::SignOffSystemMailer(); });
    // The row the login stamped (the second login's, after a change of
    // user), not the row of whichever year is displayed now, and only while
    // it holds this run's stamp: a later login of the same user at another
    // workstation keeps its own.
    const bool ours = glLoggedInRecordID != 0;
    const QString sql = ours ? QStringLiteral("UPDATE Employees SET LoggedIn = 0 WHERE RecordID = ? AND LoggedIn = ?")
                             : QStringLiteral("UPDATE Employees SET LoggedIn = 0 WHERE RecordID = ?");
    const QVariantList params = ours ? QVariantList{glLoggedInRecordID, gdLoggedInMoment} : QVariantList{glUserID};
    if (err.PassOver([&] { ConnectToDatabase(); }))
        err.PassOver([&] { datAbsence.database().Execute(sql, params); });
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The close is never refused; the program ends with its last window.
    event->accept();
    if (!quitting_) QuitSteps();
}

void frmMain::ShowHelpPage(const QString& page) {
    mainwin::Suspension suspended(*this);
    gsWebAddress = mainwin::HelpAddress(page);
    if (mainwin::hooks().webAccess) mainwin::hooks().webAccess(*this);
}

void frmMain::CoveredRebuild(const std::function<void()>& rebuild) { calendar->CoveredRebuild(rebuild); }

void frmMain::DisconnectFromDatabase() {
    if (mblnSuspendTimer) return;  // a dialog over the main window still uses the workspace
    DataWindow::DisconnectFromDatabase();
}

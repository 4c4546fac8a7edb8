/*
 * Hands a workstation's settings to a child process through environment variables, and in the
 * child sets the program's global state from them before loading the main window.
 * WorkstationEnvironment writes the variables LoadMainWindowOnScreen reads, so the names in both
 * must agree. The window returned is the caller's to end with CloseWorkstationOnScreen.
 */
#include "support/WorkstationOnScreen.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "main/MainWindowHooks.h"
#include "startup/UserLogin.h"
#include "startup/frmSplashScreen.h"
#include "support/EngineTest.h"
#include "support/XvfbScreen.h"

#include <QTimer>
#include <QtTest/QTest>

using namespace modCommon;

QString ScreenVariable(const char* name) { return qEnvironmentVariable(name); }

QProcessEnvironment WorkstationEnvironment(const XvfbScreen& screen, const QString& folder,
                                          const QString& serverDatabase, qint16 year, qint32 user) {
    QProcessEnvironment env = screen.environment();
    env.insert(QStringLiteral("TALLYRA_SCREEN_FOLDER"), folder);
    env.insert(QStringLiteral("TALLYRA_SCREEN_SERVER"), serverDatabase);
    env.insert(QStringLiteral("TALLYRA_SCREEN_YEAR"), QString::number(year));
    env.insert(QStringLiteral("TALLYRA_SCREEN_USER"), QString::number(user));
    return env;
}

frmMain* LoadMainWindowOnScreen(const QString& login, qint32 yearStart, qint32 yearEnd) {
    setProgramFolder(ScreenVariable("TALLYRA_SCREEN_FOLDER"));
    reloadSettings();
    ResetState();
    // An empty server name selects the file engine, whose folder is Data below the program folder.
    if (ScreenVariable("TALLYRA_SCREEN_SERVER").isEmpty()) {
        gsDatabasePath = ScreenVariable("TALLYRA_SCREEN_FOLDER") + QStringLiteral("/Data");
    } else {
        // -1 is the true value here: the choice of connection below compares with exactly that.
        gblnSQLServer = -1;
        gsSQLServerAddress = TestServer::host();
        gsSQLUsername = TestServer::appRole();
        gsSQLPassword = TestServer::appPassword();
        gsDatabaseName = ScreenVariable("TALLYRA_SCREEN_SERVER");
    }
    gblnEnglish = -1;
    giMailerSetupState = 666;
    giFiscalYear = static_cast<Int16>(ScreenVariable("TALLYRA_SCREEN_YEAR").toInt());
    glFiscalYearStartDate = yearStart;
    glFiscalYearEndDate = yearEnd;
    mainwin::resetHooks();
    {
        gwsWorkspace = dao::DBEngine::Workspaces(0);
        gdbDatabase = gblnSQLServer != -1
                          ? gwsWorkspace.OpenDatabase(gsDatabasePath + QStringLiteral("/Tallyra.mdb"), false, false,
                                                      QStringLiteral(";PWD=") + settings().mainPassword)
                          : gwsWorkspace.OpenServerDatabase(TestServer::app(gsDatabaseName));
        const qint32 user = ScreenVariable("TALLYRA_SCREEN_USER").toInt();
        login::LoadUser(gdbDatabase, user, login);
        login::StampLoggedIn(gdbDatabase, user);
        gwsWorkspace.Close();
    }
    frmSplashScreen splash;
    splash.LoadMainWindow();
    frmMain* main = frmMain::instance();
    if (!main) return nullptr;
    // Waits for a bounded time. A window that is not exposed by then is deleted here, so a null
    // result leaves the caller nothing to release.
    if (!QTest::qWaitForWindowExposed(main)) {
        delete main;
        return nullptr;
    }
    return main;
}

void CloseWorkstationOnScreen(frmMain* main) {
    // The timers stop first, so that no tick arrives once the workspace is closed.
    main->timAbsence->stop();
    main->timTimeOut->stop();
    dao::DBEngine::Workspaces(0).Close();
    delete main;
}

// `window` must be an ancestor of `control`, as mapTo requires.
QString SightOf(QWidget& window, QWidget* control) {
    const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
    // The whole rectangle must lie inside: in a window 300 wide, a control 40 wide at x 280 would
    // end at 320 and is hidden. Being covered counts only when no part of the control is left
    // visible.
    const bool whole = control->isVisible() && window.rect().contains(place) && !control->visibleRegion().isEmpty();
    return QStringLiteral("%1 %2").arg(control->objectName(), whole ? QStringLiteral("seen") : QStringLiteral("hidden"));
}

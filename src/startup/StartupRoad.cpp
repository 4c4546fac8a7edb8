/*
 * Installs fonts, message box and caption fitting before the splash window shows, then runs the
 * event loop.
 */
#include "startup/StartupRoad.h"

#include "ui/CaptionFit.h"
#include "ui/Fonts.h"
#include "ui/frmMessageBox.h"
#include "startup/frmSplashScreen.h"

#include <QApplication>

// Nothing here deletes the splash: it frees itself on close. Returns the event loop's exit code.
int RunTallyra(QApplication& app) {
    InstallProgramFonts();
    InstallMessageBoxWindow();
    ui::InstallCaptionFitting();
    auto* splash = new frmSplashScreen;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    return app.exec();
}

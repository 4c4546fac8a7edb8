#include "startup/StartupRoad.h"

#include "startup/frmSplashScreen.h"

#include <QApplication>

int RunTallyra(QApplication& app) {
    auto* splash = new frmSplashScreen;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    return app.exec();
}

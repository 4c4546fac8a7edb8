#include "startup/StartupRoad.h"

#include "core/frmMessageBox.h"
#include "main/frmMain.h"

#include <QApplication>

int RunTallyra(QApplication& app) {
    InstallMessageBoxWindow();
    frmMain main;
    main.setWindowTitle(QStringLiteral("TALLYRA"));
    main.show();
    return app.exec();
}

#include "startup/StartupRoad.h"

#include "main/frmMain.h"

#include <QApplication>

int RunTallyra(QApplication& app) {
    frmMain main;
    main.setWindowTitle(QStringLiteral("TALLYRA"));
    main.show();
    return app.exec();
}

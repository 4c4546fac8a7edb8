#include "main/frmMain.h"

#include "core/MainWindowLink.h"

namespace {
frmMain* gMainWindow = nullptr;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), DataWindow(QStringLiteral("frmMain")) {
    setObjectName(QStringLiteral("frmMain"));
    gMainWindow = this;
    setMainWindowSuspendedSource([] { return gMainWindow && gMainWindow->mblnSuspendTimer; });
}

frmMain::~frmMain() {
    if (gMainWindow == this) {
        gMainWindow = nullptr;
        setMainWindowSuspendedSource({});
    }
}

frmMain* frmMain::instance() { return gMainWindow; }

void frmMain::DisconnectFromDatabase() {
    if (mblnSuspendTimer) return;  // a dialog over the main window still uses the workspace
    DataWindow::DisconnectFromDatabase();
}

#include "startup/frmSplashScreen.h"

#include "core/EndProgram.h"
#include "core/MessageBox.h"
#include "core/modCommon.h"

#include <QCoreApplication>

using namespace modCommon;

frmSplashScreen::frmSplashScreen(QWidget* parent) : QDialog(parent), DataWindow(QStringLiteral("frmSplashScreen")) {
    setObjectName(QStringLiteral("frmSplashScreen"));
}

void frmSplashScreen::ConnectionFailed(const dao::DaoError& error) {
    const MessageTexts m = FatalConnectionMessage(error, true);
    if (ShowMessage(m.title, m.text, gblnEnglish == -1 ? 4 : 9, 4) != 6) EndProgram();
    mblnSkipActivate = true;
    mblnLocateDatabase = true;
    QCoreApplication::processEvents();
}

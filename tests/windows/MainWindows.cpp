// The main window once its frames are laid out, with the pending-requests
// banner and the idle banner in view.
#include "WindowCatalogue.h"

#include "core/modCommon.h"
#include "main/frmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

TALLYRA_WINDOW("frmMain, laid out with its banners", [](WindowSetting&) -> std::unique_ptr<QWidget> {
    auto main = std::make_unique<frmMain>();
    main->Load();
    main->timAbsence->stop();
    main->timTimeOut->stop();
    main->ResizeScreen();
    main->lblRequests->show();
    main->txtTimeOut->setText(main->txtTimeOut->text().isEmpty() && modCommon::gblnEnglish == -1
                                  ? QStringLiteral("TALLYRA will be shut down in 60 seconds...")
                                  : QStringLiteral("TALLYRA sera interrompu dans 60 secondes..."));
    main->txtTimeOut->show();
    return main;
});

/*
 * Starts the program: new files are made private before the application object exists, and the
 * program folder is set inside the try, so its exceptions are reported too.
 */
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "startup/StartupRoad.h"
#include "ui/ErrorGuard.h"

int main(int argc, char* argv[]) {
    privatefiles::KeepNewFilesPrivate();
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyra"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYRA_VERSION));
    try {
        setProgramFolderFromArguments(QApplication::arguments());
        return RunTallyra(app);
    } catch (const std::exception& e) {
        ReportEscapedError(e);
    }
}

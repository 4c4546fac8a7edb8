#include "core/ProgramFolder.h"
#include "startup/StartupRoad.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyra"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYRA_VERSION));
    setProgramFolderFromArguments(QApplication::arguments());
    return RunTallyra(app);
}

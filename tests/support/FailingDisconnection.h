#pragma once
// A window whose disconnections find "Connections.log" unwritable: a folder
// stands in its place while the disconnection runs, so the line after the
// closed workspace fails with 75 (the server mode passes that over).
// Connections before and after succeed.
#include "core/ProgramFolder.h"
#include "db/DaoError.h"

#include <QDir>
#include <QFile>

template <class Window>
class FailingDisconnection : public Window {
public:
    using Window::Window;
    int disconnections = 0;
    int failedDisconnections = 0;

    void DisconnectFromDatabase() override {
        ++disconnections;
        const QString log = programFile(QStringLiteral("Connections.log"));
        QFile::remove(log);
        QDir().mkdir(log);
        try {
            Window::DisconnectFromDatabase();
        } catch (const dao::DaoError& e) {
            if (e.number() == dao::errFileAccess) ++failedDisconnections;
            QDir().rmdir(log);
            throw;
        }
        QDir().rmdir(log);
    }
};

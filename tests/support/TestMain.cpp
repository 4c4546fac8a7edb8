// Every test program starts here: new files private as in the program, one
// QApplication, the program's end turned into an exception, a fixed locale
// so texts compare exactly, and the cheaper key derivation of encrypted
// test files.
#include "core/EndProgram.h"
#include "core/PrivateFiles.h"
#include "db/KeyDerivation.h"
#include "support/ChildRole.h"
#include "support/TestCosts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <unistd.h>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = QDir::tempPath().toUtf8() + "/tallyra-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(runtime));
        QFile::setPermissions(QString::fromUtf8(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    privatefiles::KeepNewFilesPrivate();  // as the program does at start
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setEndProgramThrows(true);
    dao::testing::SetKeyDerivationRounds(kTestKeyDerivationRounds);
    if (const auto status = runChildRole()) return *status;
    LogProcessorTimeAtExit(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

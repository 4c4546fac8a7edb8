/*
 * Runs an X server process for the lifetime of one object. The constructor reports failure without
 * throwing: it fills either display_ or failure_, and an empty display tells callers which. The
 * environment is of use only after a successful start, since it passes display_ on as it stands.
 */
#include "support/XvfbScreen.h"

#include <QStandardPaths>

XvfbScreen::XvfbScreen(QSize size) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        failure_ = QStringLiteral("Xvfb is not installed (scripts/install-deps installs it)");
        return;
    }
    // -displayfd: the server takes the first free display and writes its
    // number to our pipe once it accepts connections.
    server_.setProgram(program);
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // The display number arrives on standard output, so the server's messages are kept out of it.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start();
    if (!server_.waitForStarted(10000)) {
        failure_ = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return;
    }
    QByteArray number;
    // The number may come in pieces, "10" and then "7\n", so reading goes on to the line end. It
    // gives up when the server exits or a wait brings nothing.
    while (!number.contains('\n') && server_.state() == QProcess::Running) {
        server_.waitForReadyRead(10000);
        const QByteArray more = server_.readAllStandardOutput();
        if (more.isEmpty() && !server_.bytesAvailable()) break;
        number += more;
    }
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        failure_ = QStringLiteral("Xvfb gave no display number");
        return;
    }
    display_ = QStringLiteral(":%1").arg(display);
}

XvfbScreen::~XvfbScreen() {
    // Also reached when the constructor gave up: with no process there is nothing to stop, but a
    // server that gave no number is still ended below.
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished();
    }
}

QProcessEnvironment XvfbScreen::environment() const {
    QProcessEnvironment env;
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

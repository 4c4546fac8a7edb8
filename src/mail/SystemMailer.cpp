/*
 * Sends mail by feeding the whole text to the configured command's standard input and judging it
 * by its exit code. Signing on only checks that the command can be run and yields the session
 * value the sender must pass in; no connection stays open. The reason for a failed sign-on is
 * kept, so a later message without a session can name it.
 */
#include "mail/SystemMailer.h"

#include "core/InstallationSettings.h"
#include "core/modCommon.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace mail {

namespace {

// Counts successful sign-ons; signing off does not lower it.
int signOns = 0;
// Why the last sign-on failed, so a message without a session says why.
QString signOnFailure;

constexpr int kStartMs = 10000;
constexpr int kFinishMs = 120000;

bool canRun(const QString& program) {
    // A name with a slash is tested as a path; a bare name is looked up on the search path.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Reduces the error output to one line of at most 300 characters, or to nothing if the mailer
// stayed silent.
QString mailerOutput(QProcess& process) {
    const QString output = QString::fromLocal8Bit(process.readAllStandardError()).simplified();
    return output.isEmpty() ? QString() : QStringLiteral(": ") + output.left(300);
}

void runMailer(const QByteArray& text) {
    const QStringList command = settings().sendmail;
    QProcess process;
    process.setProgram(command.value(0));
    process.setArguments(command.mid(1));
    process.start();
    if (!process.waitForStarted(kStartMs))
        Raise(errMailFailure, QStringLiteral("The system mailer '%1' could not be started.").arg(command.value(0)));
    process.write(text);
    // Marks the end of the input. A mailer that reads until then would otherwise wait until the
    // time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(kFinishMs)) {
        process.kill();
        // Waits for the killed process to end before its QProcess is destroyed.
        process.waitForFinished();
        Raise(errMailFailure, QStringLiteral("The system mailer did not finish in time."));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        Raise(errMailFailure, QStringLiteral("The system mailer failed (exit code %1)%2")
                                  .arg(process.exitCode())
                                  .arg(mailerOutput(process)));
}

} // namespace

qint32 SignOnSystemMailer() {
    const QStringList command = settings().sendmail;
    if (command.isEmpty() || !canRun(command.first())) {
        signOnFailure = QStringLiteral("the system mailer command '%1' cannot be run").arg(command.value(0));
        Raise(errSignOnFailed, QStringLiteral("Login has failed: ") + signOnFailure + QLatin1Char('.'));
    }
    // Cleared so that a session closed later is not blamed on an old failure.
    signOnFailure.clear();
    ++signOns;
    return 1;
}

// No command runs here: with the handle at 0, sending raises errNoSession until the next sign-on.
void SignOffSystemMailer() { modCommon::glMAPISession = 0; }

int SystemMailerSignOns() { return signOns; }

void SendThroughSystemMailer(qint32 session, const Message& message, bool showForEditing) {
    // A refused message is refused before the session is looked at, so it
    // never passes for a failure of the transport.
    const CheckedMessage checked = Checked(message);
    if (session == 0)
        Raise(errNoSession, signOnFailure.isEmpty()
                                ? QStringLiteral("No system mailer session is open.")
                                : QStringLiteral("No system mailer session is open: ") + signOnFailure + QLatin1Char('.'));
    if (showForEditing)
        ShowForEditing(checked);
    else
        runMailer(MessageText(checked));
}

} // namespace mail

/*
 * Starts the running test program a second time with a role name in an environment variable; that
 * process looks the name up in a table filled by registration calls and runs the function found.
 */
#include "support/ChildRole.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcess>

namespace {

constexpr const char* kRoleVariable = "TALLYRA_TEST_CHILD_ROLE";

// Being local to the function, the table exists by the first registration, whichever source file's
// statics are initialised first.
QHash<QString, ChildRole>& roles() {
    static QHash<QString, ChildRole> r;
    return r;
}

} // namespace

bool registerChildRole(const char* name, ChildRole role) {
    roles().insert(QString::fromLatin1(name), std::move(role));
    return true;
}

std::optional<int> runChildRole() {
    const QString name = qEnvironmentVariable(kRoleVariable);
    if (name.isEmpty()) return std::nullopt;
    const auto role = roles().constFind(name);
    // An unregistered name gives 127, so the child does not go on to run the tests.
    return role == roles().constEnd() ? 127 : (*role)();
}

ChildResult runAsChild(const char* role, const QProcessEnvironment& environment) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(environment);
    // Inserted last, so `environment` cannot replace the role.
    env.insert(QString::fromLatin1(kRoleVariable), QString::fromLatin1(role));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    ChildResult result;
    // Waits two minutes; a child that could not be started also ends here, with status -1.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return result;
    }
    result.output = QString::fromUtf8(child.readAllStandardOutput());
    if (child.exitStatus() == QProcess::NormalExit) result.status = child.exitCode();
    return result;
}

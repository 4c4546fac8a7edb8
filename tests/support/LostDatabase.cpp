/*
 * Takes the main database away and brings it back, by halting and resuming a private server
 * through a script or by renaming the data folder. prepare() runs first on the server engine: it
 * starts that server, adopts its environment and builds the template database. The server's folder
 * is shared by the whole process, while each object tracks only whether its own database is away.
 */
#include "support/LostDatabase.h"

#include "db/ServerDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const QString& script() {
    static const QString path = QStringLiteral(TALLYRA_TEST_SUPPORT_DIR "/../../scripts/pg-test-server");
    return path;
}

QString serverFolder;

QString runScript(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(script(), args);
    // A timeout, a crash and a non-zero exit code all give an empty string, which prepare() takes
    // as a server that did not start.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void stopServer() {
    if (!serverFolder.isEmpty()) runScript({QStringLiteral("stop"), serverFolder});
    serverFolder.clear();
}

// The folder's env file sets the variables TestServer reads.
void adoptEnvironment(const QString& folder) {
    QFile env(folder + QStringLiteral("/env"));
    ASSERT_TRUE(env.open(QIODevice::ReadOnly));
    for (QString line : QString::fromUtf8(env.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Drops the seven characters of "export ", then splits at the first equals sign and strips
        // one pair of quotes: export A='b=c' sets A to b=c.
        line.remove(0, int(qstrlen("export ")));
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        QString value = line.mid(eq + 1);
        if (value.size() >= 2 && (value.front() == QLatin1Char('\'') || value.front() == QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        qputenv(line.left(eq).toUtf8().constData(), value.toUtf8());
    }
}

} // namespace

void LostDatabase::prepare(Engine engine) {
    // One private server serves the whole process, so later calls return here while its folder is
    // known.
    if (engine != Engine::Server || !serverFolder.isEmpty()) return;
    // Without the run's server there is none to copy the set-up from: the
    // test skips as every server test does.
    if (!TestServer::available()) return;
    serverFolder = runScript({QStringLiteral("start")});
    ASSERT_FALSE(serverFolder.isEmpty()) << "the private test server did not start";
    std::atexit(stopServer);
    // This must come before the connections below, since TestServer takes its address from these
    // variables.
    adoptEnvironment(serverFolder);
    auto ws = dao::DBEngine::CreateWorkspace();
    dao::Database maintenance = ws.OpenServerDatabase(TestServer::owner(QStringLiteral("tallyra_test")));
    // PostgreSQL accepts an encoding and locale that differ from the template's only when copying
    // template0.
    maintenance.Execute(QStringLiteral("CREATE DATABASE tallyra_template TEMPLATE template0 ENCODING 'UTF8' "
                                       "LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'"));
    dao::Database owner = ws.OpenServerDatabase(TestServer::owner(QStringLiteral("tallyra_template")));
    serverdb::createServerSchema(owner);
    serverdb::grantApplicationRole(owner, QStringLiteral("tallyra_template"), TestServer::appRole(),
                                   TestServer::appPassword());
    ws.Close();
}

LostDatabase::~LostDatabase() {
    // A test that ends early while the database is away still gets it back, so the next one finds
    // it in place.
    if (away_) comeBack();
}

void LostDatabase::goAway() {
    ASSERT_FALSE(away_);
    if (engine_ == Engine::Server) {
        ASSERT_FALSE(serverFolder.isEmpty()) << "LostDatabase::prepare was not called";
        ASSERT_TRUE(QProcess::execute(script(), {QStringLiteral("halt"), serverFolder}) == 0);
    } else {
        ASSERT_TRUE(QDir().rename(dataFolder_, dataFolder_ + QStringLiteral(".away")));
    }
    away_ = true;
}

void LostDatabase::comeBack() {
    ASSERT_TRUE(away_);
    // Cleared before the attempt, so a failed return is reported once and the destructor does not
    // try it again.
    away_ = false;
    if (engine_ == Engine::Server)
        ASSERT_TRUE(QProcess::execute(script(), {QStringLiteral("resume"), serverFolder}) == 0);
    else
        ASSERT_TRUE(QDir().rename(dataFolder_ + QStringLiteral(".away"), dataFolder_));
}

QString LostDatabase::address() const {
    if (engine_ == Engine::Server) return TestServer::host() + QStringLiteral(":%1/").arg(TestServer::port());
    return QDir::toNativeSeparators(dataFolder_);
}

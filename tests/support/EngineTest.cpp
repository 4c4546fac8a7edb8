#include "support/EngineTest.h"

#include "core/InstallationSettings.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"

#include <QDir>

std::vector<Engine> testEngines() { return {Engine::File}; }

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::File ? "File" : "Server";
}

void MainDatabaseTest::SetUp() {
    TallyraTest::SetUp();
    if (engine() == Engine::Server) GTEST_SKIP() << "no database server in this run";
    QDir().mkpath(path(QStringLiteral("Data")));
    schema::createMainDatabase(mainFile(), settings().mainPassword);
    modCommon::gsDatabasePath = path(QStringLiteral("Data"));
    modCommon::gblnSQLServer = 0;
}

void MainDatabaseTest::TearDown() { TallyraTest::TearDown(); }

dao::Database MainDatabaseTest::openMain(dao::Workspace ws) const {
    return ws.OpenDatabase(mainFile(), false, false, QStringLiteral(";PWD=") + settings().mainPassword);
}

void MainDatabaseTest::connectProgram() {
    modCommon::gwsWorkspace = dao::DBEngine::Workspaces(0);
    modCommon::gdbDatabase = openMain(modCommon::gwsWorkspace);
}

QVariant MainDatabaseTest::onMain(const QString& sql, const QVariantList& params) const {
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = openMain(ws);
    QVariant result;
    if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        result = db.Scalar(sql, params);
    } else {
        db.Execute(sql, params);
        result = db.LastInsertId();
    }
    ws.Close();
    return result;
}

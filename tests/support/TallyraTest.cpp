#include "support/TallyraTest.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/SecretText.h"
#include "core/modCommon.h"

#include <QFile>
#include <QSettings>

void TallyraTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    dao::DBEngine::Workspaces(0).Close();
    setProgramFolder(dir.path());
    // An installed folder holds its sealing key.
    secrets::CreateInstallationKey();
    reloadSettings();
    modCommon::ResetState();
    ui::setPrompter(&prompter);
    setEnvironment(&clock);
}

void TallyraTest::TearDown() {
    dao::DBEngine::Workspaces(0).Close();
    ui::setPrompter(nullptr);
    setEnvironment(nullptr);
    modCommon::ResetState();
}

QString TallyraTest::path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

void TallyraTest::writeSettings(const QList<QPair<QString, QString>>& values) {
    {
        QSettings ini(path(QStringLiteral("tallyra.ini")), QSettings::IniFormat);
        for (const auto& [key, value] : values) ini.setValue(key, value);
    }
    reloadSettings();
}

QByteArray TallyraTest::fileBytes(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void createDatabase(const QString& file, const QString& script, const QString& key) {
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = ws.CreateDatabase(file, key);
    if (!script.isEmpty()) db.Execute(script);
    ws.Close();
}

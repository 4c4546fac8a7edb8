/*
 * Gives each test a fresh program folder and resets the state the process shares: default
 * workspace, settings, module state, prompter and environment. SetUp() installs the fixture's own
 * prompter and clock, and TearDown() takes them out again. writeSettings() merges values into the
 * settings file and reloads it.
 */
#include "support/TallyraTest.h"

#include "core/IniFile.h"
#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/SecretText.h"
#include "core/modCommon.h"
#include "db/SchemaAdmission.h"

#include <QFile>

void TallyraTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // Closes what an earlier test may have left open in the default workspace before the program
    // folder changes.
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
    // Leaves the temporary folder before it is deleted along with the fixture.
    QDir::setCurrent(workingFolder_);
    dao::DBEngine::Workspaces(0).Close();
    // The prompter and the clock are members of the fixture, so no global pointer to them may
    // outlast it.
    ui::setPrompter(nullptr);
    setEnvironment(nullptr);
    modCommon::ResetState();
    dao::testing::ForgetAdmittedDefinitions();
}

QString TallyraTest::path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

void TallyraTest::writeSettings(const QList<QPair<QString, QString>>& values) {
    const QString file = path(QStringLiteral("tallyra.ini"));
    // Starts from the values already in the file, so repeated calls add up and only the given keys
    // change.
    QMap<QString, QString> all = ini::readFile(file);
    for (const auto& [key, value] : values) all.insert(key, value);
    // Grouped by section, every value quoted so it is read back unchanged.
    QMap<QString, QStringList> sections;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        // The key Smtp/Port becomes a Port line under the section Smtp.
        sections[it.key().left(slash)].append(it.key().mid(slash + 1) + QLatin1Char('=') + ini::written(it.value()));
    }
    QByteArray text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        text += ('[' + it.key() + "]\n" + it.value().join(QLatin1Char('\n')) + '\n').toUtf8();
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
    out.close();
    reloadSettings();
}

QByteArray TallyraTest::fileBytes(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void createDatabase(const QString& file, const QString& script, const QString& key) {
    auto ws = dao::DBEngine::CreateWorkspace();
    auto db = ws.CreateDatabase(file, key);
    // Without a script the database is created but left without tables.
    if (!script.isEmpty()) db.Execute(script);
    ws.Close();
}

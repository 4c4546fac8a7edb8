// The export run killed at each of its steps, in a child process, on both
// engines: the chosen name never holds the new export while the employee
// is still active, the user's own file there is never lost, and once the
// next export to that name has settled what the killed one left, either the
// name holds the new export and the employee is deactivated, or neither,
// and no other file of that export remains.
#include "ExportFixture.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "employees/EmployeeExportRun.h"
#include "support/ChildRole.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

QString KillVariable(const char* name) { return qEnvironmentVariable(name); }

// Runs the export the environment describes, and kills itself at the step
// TALLYRA_KILL_STEP names (no handler, no clean-up, as any kill).
int exportKilledAtStep() {
    setProgramFolder(KillVariable("TALLYRA_KILL_FOLDER"));
    reloadSettings();
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString server = KillVariable("TALLYRA_KILL_SERVER");
    dao::Database db =
        server.isEmpty()
            ? ws.OpenDatabase(KillVariable("TALLYRA_KILL_FOLDER") + QStringLiteral("/Data/Tallyra.mdb"), false, false,
                              QStringLiteral(";PWD=") + settings().mainPassword)
            : ws.OpenServerDatabase(TestServer::app(server));
    const QString killAt = KillVariable("TALLYRA_KILL_STEP");
    employees::setExportStepHook([&killAt](const QString& step) {
        if (step == killAt) ::kill(::getpid(), SIGKILL);
    });
    employees::ExportRunRequest r;
    r.employee = KillVariable("TALLYRA_KILL_EMPLOYEE").toInt();
    r.fiscalYear = qint16(KillVariable("TALLYRA_KILL_YEAR").toInt());
    r.file = KillVariable("TALLYRA_KILL_FILE");
    r.userId = KillVariable("TALLYRA_KILL_USER").toInt();
    r.user = QStringLiteral("ADMIN");
    r.today = QDate(2026, 12, 16);
    r.regional = QLocale(QLocale::English, QLocale::Canada);
    const employees::ExportRunResult result = employees::RunEmployeeExport(db, r);
    employees::setExportStepHook({});
    ws.Close();
    std::printf("outcome %d\n", int(result.outcome));
    return 0;
}
const bool killRole = registerChildRole("export-killed-at-step", exportKilledAtStep);

class ExportKillTest : public ExportFixture {};

TEST_P(ExportKillTest, AKillAtAnyStepLeavesTheExportAndTheDeactivationTogetherOrNeither) {
    ASSERT_TRUE(killRole);
    const QString file = path("out/h.exp");
    const QString pending = employees::PendingExportFile(file, qint32(helene));
    const QByteArray golden = corpusFile("golden-small.exp");
    // The user's own file at the name, which he agreed to replace.
    const QByteArray own = "the user's own file\r\n";
    const int lines = int(golden.count('\n'));

    struct Step {
        QString name;
        bool committed;  // the kill comes after the commit
    };
    const std::vector<Step> steps = {
        {"Line 1", false},   {"Line 2", false},     {QStringLiteral("Line %1").arg(lines), false},
        {"Verify", false},   {"Deactivate", false}, {"Pending", false},
        {"Commit", false},   {"Rename", true},      {"never", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name.toStdString());
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(own);
        }
        QProcessEnvironment env;
        env.insert("TALLYRA_KILL_FOLDER", dir.path());
        env.insert("TALLYRA_KILL_SERVER", serverDatabase());
        env.insert("TALLYRA_KILL_EMPLOYEE", QString::number(helene));
        env.insert("TALLYRA_KILL_YEAR", QString::number(year));
        env.insert("TALLYRA_KILL_USER", QString::number(admin));
        env.insert("TALLYRA_KILL_FILE", file);
        env.insert("TALLYRA_KILL_STEP", step.name);
        const ChildResult child = runAsChild("export-killed-at-step", env);
        const bool killed = step.name != "never";
        EXPECT_EQ(child.status, killed ? -1 : 0) << child.output.toStdString();

        // Right after the kill: the name holds the user's file until the
        // commit is done, and nothing but the pending file is left beside it.
        EXPECT_EQ(active(helene), !step.committed);
        if (killed) {
            EXPECT_EQ(bytesOf(file), own);
            const bool pendingLeft = step.name == "Commit" || step.name == "Rename";
            const QStringList left = pendingLeft ? QStringList{"h.exp", QFileInfo(pending).fileName()}
                                                 : QStringList{"h.exp"};
            EXPECT_EQ(outFolder(), left);
        }

        // The next export to the name settles what is left.
        const std::optional<QString> named = employees::SettleEarlierExports(db, file);
        EXPECT_EQ(named, step.name == "Rename" ? std::optional<QString>("Hélène Bœuf") : std::nullopt);
        EXPECT_EQ(outFolder(), QStringList{"h.exp"});
        EXPECT_EQ(bytesOf(file), step.committed ? golden : own);
        EXPECT_EQ(active(helene), !step.committed);

        db.Execute("UPDATE Employees SET DeactivatedDate = 0, DeactivatedBy = ' ', ReasonForDeactivation = ' ' "
                   "WHERE RecordID = ?",
                   {helene});
    }
}

TEST_P(ExportKillTest, SettlingRemovesOnlyWhatNoCommittedExportLeft) {
    const QString file = path("out/h.exp");
    struct Leftover {
        QString name;
        bool removed;
    } leftovers[] = {
        {QFileInfo(employees::PendingExportFile(file, qint32(helene))).fileName(), true},  // she is active
        {"h.exp.pending-999999", true},  // no such employee
        {".h.exp.Ab12Cd", true},         // the former hidden temporary
        {"h.exp.pending-12x", false},
        {".h.exp.Ab12Cd.kept", false},
        {".other.exp.Ab12Cd", false},
        {"h.exp", false},
    };
    for (const Leftover& l : leftovers) {
        QFile f(path("out/" + l.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a copy\r\n");
    }
    EXPECT_EQ(employees::SettleEarlierExports(db, file), std::nullopt);
    QStringList left;
    for (const Leftover& l : leftovers)
        if (!l.removed) left << l.name;
    left.sort();
    EXPECT_EQ(outFolder(), left);
    EXPECT_TRUE(active(helene));
}

TALLYRA_ON_BOTH_ENGINES(ExportKillTest);

} // namespace

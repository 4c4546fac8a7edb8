// The export run killed at each of its steps, in a child process, on both
// engines: the chosen name never holds the new export while the employee
// is still active, the user's own file there is never lost, and once the
// next export to that name has settled what the killed one left (once the
// name is free: a settling replaces no file), either the name holds the new
// export and the employee is deactivated, or neither, and no other file of
// that export remains.
#include "ExportFixture.h"

#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "db/DatabaseSchema.h"
#include "employees/EmployeeExportRun.h"
#include "support/ChildRole.h"

#include <QCryptographicHash>
#include <QScopeGuard>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

QString KillVariable(const char* name) { return qEnvironmentVariable(name); }

// The test's main database, as another workstation opens it (or the file
// TALLYRA_KILL_DATABASE names: a copy of it).
dao::Database OpenKillDatabase(dao::Workspace ws) {
    setProgramFolder(KillVariable("TALLYRA_KILL_FOLDER"));
    reloadSettings();
    const QString server = KillVariable("TALLYRA_KILL_SERVER");
    const QString file = KillVariable("TALLYRA_KILL_DATABASE");
    return server.isEmpty()
               ? ws.OpenDatabase(file.isEmpty() ? KillVariable("TALLYRA_KILL_FOLDER") + QStringLiteral("/Data/Tallyra.mdb")
                                                : file,
                                 false, false, QStringLiteral(";PWD=") + settings().mainPassword)
               : ws.OpenServerDatabase(TestServer::app(server));
}

// Runs the export the environment describes, and kills itself at the step
// TALLYRA_KILL_STEP names (no handler, no clean-up, as any kill).
int exportKilledAtStep() {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = OpenKillDatabase(ws);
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

// Another workstation's export starting meanwhile: it settles the folder
// last used, then the earlier exports to the file it chose, and tells what
// it did.
int settleExportFolder() {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = OpenKillDatabase(ws);
    const QString file = KillVariable("TALLYRA_KILL_FILE");
    const employees::SettledExports settled = employees::SettlePendingExports(db, QFileInfo(file).absolutePath());
    const auto named = employees::SettleEarlierExports(db, file);
    const QString mark = employees::ExportMark(db);
    ws.Close();
    std::printf("finished %d removed %d left %d named %s mark %s\n", int(settled.finished.size()),
                int(settled.removed.size()), int(settled.blocked.size() + settled.undetermined.size()),
                named ? "yes" : "no", qPrintable(mark));
    return 0;
}
const bool settleRole = registerChildRole("settle-export-folder", settleExportFolder);

class ExportKillTest : public ExportFixture {
protected:
    QProcessEnvironment childEnvironment(const QString& file) const {
        QProcessEnvironment env;
        env.insert("TALLYRA_KILL_FOLDER", dir.path());
        env.insert("TALLYRA_KILL_SERVER", serverDatabase());
        env.insert("TALLYRA_KILL_EMPLOYEE", QString::number(helene));
        env.insert("TALLYRA_KILL_YEAR", QString::number(year));
        env.insert("TALLYRA_KILL_USER", QString::number(admin));
        env.insert("TALLYRA_KILL_FILE", file);
        return env;
    }
};

TEST_P(ExportKillTest, AKillAtAnyStepLeavesTheExportAndTheDeactivationTogetherOrNeither) {
    ASSERT_TRUE(killRole);
    const QString file = path("out/h.exp");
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
        QProcessEnvironment env = childEnvironment(file);
        env.insert("TALLYRA_KILL_STEP", step.name);
        const ChildResult child = runAsChild("export-killed-at-step", env);
        const bool killed = step.name != "never";
        EXPECT_EQ(child.status, killed ? -1 : 0) << child.output.toStdString();
        const QString pending = pendingFileOf(file, helene);

        // Right after the kill: the name holds the user's file until the
        // commit is done, and nothing but the pending file is left beside it.
        EXPECT_EQ(active(helene), !step.committed);
        if (killed) {
            EXPECT_EQ(bytesOf(file), own);
            const bool pendingLeft = step.name == "Commit" || step.name == "Rename";
            EXPECT_EQ(pending.isEmpty(), !pendingLeft);
            const QStringList left = pendingLeft ? QStringList{"h.exp", QFileInfo(pending).fileName()}
                                                 : QStringList{"h.exp"};
            EXPECT_EQ(outFolder(), left);
        }

        // The next export to the name settles what is left. It never
        // replaces a file: a committed export's file waits beside the
        // user's until the name is free.
        std::optional<employees::EarlierExport> settled = employees::SettleEarlierExports(db, file);
        if (step.name == "Rename") {
            ASSERT_TRUE(settled);
            EXPECT_EQ(settled->employee, QStringLiteral("Hélène Bœuf"));
            EXPECT_EQ(settled->keptFile, pending);
            EXPECT_EQ(bytesOf(file), own);
            ASSERT_TRUE(QFile::remove(file));
            settled = employees::SettleEarlierExports(db, file);
            ASSERT_TRUE(settled);
            EXPECT_EQ(settled->employee, QStringLiteral("Hélène Bœuf"));
            EXPECT_TRUE(settled->keptFile.isEmpty());
        } else {
            EXPECT_FALSE(settled);
        }
        EXPECT_EQ(outFolder(), QStringList{"h.exp"});
        EXPECT_EQ(bytesOf(file), step.committed ? golden : own);
        EXPECT_EQ(active(helene), !step.committed);

        db.Execute("UPDATE Employees SET DeactivatedDate = 0, DeactivatedBy = ' ', ReasonForDeactivation = ' ' "
                   "WHERE RecordID = ?",
                   {helene});
    }
}

// An export killed just before its commit leaves its pending file; another
// workstation then exports the same employee to another file, and commits.
// On the server the pending name carries the mark of the killed export's
// own transaction, never committed: the settling removes the file. A
// database file keeps no such mark: there the employee's row, deactivated
// by an export, still decides, and the file is named.
TEST_P(ExportKillTest, AnExportKilledBeforeItsCommitIsSettledByItsOwnTransaction) {
    ASSERT_TRUE(killRole);
    const QString first = path("out/a.exp"), second = path("out/b.exp");
    QProcessEnvironment env = childEnvironment(first);
    env.insert("TALLYRA_KILL_STEP", "Commit");
    const ChildResult child = runAsChild("export-killed-at-step", env);
    EXPECT_EQ(child.status, -1) << child.output.toStdString();
    const QString pending = pendingFileOf(first, helene);
    ASSERT_FALSE(pending.isEmpty());
    ASSERT_TRUE(active(helene));
    ASSERT_EQ(run(helene, second).outcome, employees::ExportRunResult::Outcome::Exported);

    const employees::SettledExports settled = employees::SettlePendingExports(db, path("out"));
    if (engine() == Engine::Server) {
        EXPECT_TRUE(settled.finished.empty());
        EXPECT_EQ(settled.removed, QStringList{pending});
        EXPECT_EQ(outFolder(), QStringList{"b.exp"});
    } else {
        ASSERT_EQ(settled.finished.size(), 1u);
        EXPECT_EQ(settled.finished.front(), std::make_pair(first, QString("Hélène Bœuf")));
        EXPECT_EQ(outFolder(), (QStringList{"a.exp", "b.exp"}));
    }
}

TEST_P(ExportKillTest, SettlingRemovesOnlyWhatNoCommittedExportLeft) {
    const QString file = path("out/h.exp");
    const QString mark = employees::ExportMark(db, true);
    const QString helenes = QFileInfo(employees::PendingExportFile(file, mark, qint32(helene))).fileName();
    struct Leftover {
        QString name;
        bool removed;
    } leftovers[] = {
        {helenes, true},                                  // she is active
        {"h.exp.pending-" + mark + "-999999", true},     // no such employee
        // A transaction the server never gave (a name made by hand): her row decides.
        {helenes + "-t9000000000000000000-s1", true},
        {".h.exp.Ab12Cd", true},                          // the former hidden temporary
        {"h.exp.pending-" + QString::number(helene), false},        // the former form: whose database?
        {"h.exp.pending-0123456789abcdef-" + QString::number(helene), false},  // another database's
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

// A pending name is read from a folder others may write to: a mark in it
// naming a transaction still running in another session leaves the file
// for a later settle and never ends that session, which still commits.
TEST_P(ExportKillTest, APendingNameNamingARunningTransactionLeavesItAndItsSessionAlone) {
    if (engine() != Engine::Server) GTEST_SKIP() << "the file keeps no transaction mark";
    const QString file = path("out/h.exp");
    const QString mark = employees::ExportMark(db, true);
    onHelperSession([&](dao::Database other) {
        other.BeginTrans();
        other.Execute("UPDATE Employees SET Comment = 'kept' WHERE RecordID = ?", {helene});
        const dao::CommitMark running = other.CurrentCommitMark();
        ASSERT_TRUE(running.isSet());
        const QString name = QFileInfo(employees::PendingExportFile(file, mark, qint32(helene))).fileName() +
                             QStringLiteral("-t%1-s%2").arg(running.transaction).arg(running.session);
        QFile f(path("out/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a copy\r\n");
        f.close();
        EXPECT_EQ(employees::SettleEarlierExports(db, file), std::nullopt);
        const employees::SettledExports settled = employees::SettlePendingExports(db, path("out"));
        EXPECT_TRUE(settled.removed.isEmpty());
        EXPECT_EQ(outFolder(), QStringList{name});
        EXPECT_NO_THROW(other.CommitTrans());
    });
    EXPECT_EQ(onMain("SELECT Comment FROM Employees WHERE RecordID = ?", {helene}).toString(), "kept");
}

// Another workstation's export starts while this one waits before its
// commit, its file already under the pending name: the file is held, so
// the other leaves it alone, and it takes its name once committed.
TEST_P(ExportKillTest, AnExportsPendingFileOutlivesASettlingByAnotherWorkstation) {
    ASSERT_TRUE(settleRole);
    const QString file = path("out/h.exp");
    const QString mark = employees::ExportMark(db, true);
    ChildResult other;
    employees::setExportStepHook([&](const QString& step) {
        if (step != "Commit") return;
        const QString pending = pendingFileOf(file, helene);
        EXPECT_FALSE(pending.isEmpty());
        EXPECT_EQ(outFolder(), QStringList{QFileInfo(pending).fileName()});
        other = runAsChild("settle-export-folder", childEnvironment(file));
    });
    const employees::ExportRunResult result = run(helene, file);
    employees::setExportStepHook({});
    EXPECT_EQ(other.status, 0);
    // The other workstation tells the database by the same mark.
    EXPECT_EQ(other.output, "finished 0 removed 0 left 0 named no mark " + mark + "\n");
    EXPECT_EQ(result.outcome, employees::ExportRunResult::Outcome::Exported) << result.description.toStdString();
    EXPECT_EQ(outFolder(), QStringList{"h.exp"});
    EXPECT_EQ(bytesOf(file), corpusFile("golden-small.exp"));
    EXPECT_FALSE(active(helene));
}

// Two databases export to one folder, and their employee numbers meet:
// each settles only the pending files it wrote, by its own employees.
TEST_P(ExportKillTest, TwoDatabasesSharingAFolderSettleOnlyTheirOwnFiles) {
    dao::Workspace otherWs = dao::DBEngine::CreateWorkspace();
    QString otherServer;
    dao::Database other = openOtherMain(otherWs, otherServer);
    const auto cleanUp = qScopeGuard([&] {
        otherWs.Close();
        if (!otherServer.isEmpty()) TestServer::dropDatabase(otherServer);
    });
    // The other database's employees bear the numbers of this one's: its
    // Hélène is active, its Ann was exported.
    insertRow(other, "Employees", {{"RecordID", helene}, {"FiscalYear", 1}, {"FamilyName", "Roy"},
                                   {"FirstName", "Luc"}, {"DeactivatedDate", 0}});
    insertRow(other, "Employees", {{"RecordID", ann}, {"FiscalYear", 1}, {"FamilyName", "Lee"}, {"FirstName", "Kim"},
                                   {"DeactivatedDate", 46000},
                                   {"ReasonForDeactivation", "This employee was exported to another database by ADMIN "
                                                             "on Wed 16-Dec-2026"}});
    const QString mark = employees::ExportMark(db, true), otherMark = employees::ExportMark(other, true);
    ASSERT_FALSE(otherMark.isEmpty());
    ASSERT_NE(mark, otherMark);

    // This database's export of Hélène, committed, lost its rename.
    employees::setExportStepHook([](const QString& step) {
        if (step == "Rename") throw dao::DaoError(75, "Input/output error");
    });
    const employees::ExportRunResult exported = run(helene, path("out/h.exp"));
    employees::setExportStepHook({});
    ASSERT_EQ(exported.outcome, employees::ExportRunResult::Outcome::NamingFailed);
    EXPECT_FALSE(exported.keptFile.isEmpty());
    EXPECT_EQ(exported.keptFile, pendingFileOf(path("out/h.exp"), helene));
    const QString helenes = QFileInfo(exported.keptFile).fileName();
    // Pending files of the other database: of its Ann, whose export was
    // committed (this database's Ann is active), and of its Luc, whose
    // export was not (this database's Hélène was exported).
    const auto otherFiles = [&](const QString& kim, const QString& luc) {
        for (const QString& f : {employees::PendingExportFile(path("out/" + kim), otherMark, qint32(ann)),
                                 employees::PendingExportFile(path("out/" + luc), otherMark, qint32(helene))}) {
            QFile out(f);
            if (!out.open(QIODevice::WriteOnly)) ADD_FAILURE() << f.toStdString();
            out.write(f.toUtf8());
        }
        return QStringList{QFileInfo(employees::PendingExportFile(kim, otherMark, qint32(ann))).fileName(),
                           QFileInfo(employees::PendingExportFile(luc, otherMark, qint32(helene))).fileName()};
    };

    // The other database settles the folder, and its export to h.exp its
    // earlier ones: this database's file is left.
    const QStringList first = otherFiles("k.exp", "l.exp");
    employees::SettledExports settled = employees::SettlePendingExports(other, path("out"));
    ASSERT_EQ(settled.finished.size(), 1u);
    EXPECT_EQ(settled.finished.front(), std::make_pair(path("out/k.exp"), QString("Kim Lee")));
    EXPECT_EQ(settled.removed, QStringList{path("out/" + first[1])});
    EXPECT_EQ(employees::SettleEarlierExports(other, path("out/h.exp")), std::nullopt);
    EXPECT_EQ(outFolder(), (QStringList{helenes, "k.exp"}));

    // This database then: the other's files are left.
    QStringList left = otherFiles("m.exp", "n.exp") << "h.exp" << "k.exp";
    EXPECT_EQ(employees::SettleEarlierExports(db, path("out/n.exp")), std::nullopt);
    settled = employees::SettlePendingExports(db, path("out"));
    ASSERT_EQ(settled.finished.size(), 1u);
    EXPECT_EQ(settled.finished.front(), std::make_pair(path("out/h.exp"), QString("Hélène Bœuf")));
    EXPECT_TRUE(settled.removed.isEmpty());
    left.sort();
    EXPECT_EQ(outFolder(), left);
    EXPECT_EQ(bytesOf(path("out/h.exp")), corpusFile("golden-small.exp"));
    EXPECT_TRUE(active(ann));
}

TALLYRA_ON_BOTH_ENGINES(ExportKillTest);

class ExportCopiedFileTest : public ExportKillTest {};

// Copies of the database file made while Hélène was still active (a copy
// of the file, and the engine's backup as an upgrade makes it) carry its
// number; the original then exports her, and her file loses its rename.
// Another process working on a copy tells the copy from the original and
// leaves the file alone; so does each for a file whose mark earlier
// versions drew from the number alone. The original then names the file.
TEST_P(ExportCopiedFileTest, ACopyOfTheFileLeavesTheOriginalsPendingFilesAlone) {
    ASSERT_TRUE(settleRole);
    const QString file = path("out/h.exp");
    const QString mark = employees::ExportMark(db, true);
    QDir().mkpath(path("Copies"));
    const QString copied = path("Copies/Tallyra copy.mdb"), backup = path("Copies/TALLYRA_11.mdb");
    ASSERT_TRUE(QFile::copy(mainFile(), copied));
    db.BackupTo(backup);
    const QString numberOnly = QString::fromLatin1(
        QCryptographicHash::hash(
            ("file:" + QString::number(quint32(qint32(db.Scalar("PRAGMA user_version").toLongLong())), 16)).toUtf8(),
            QCryptographicHash::Sha256)
            .toHex()
            .left(16));
    const QString earlier = employees::PendingExportFile(path("out/e.exp"), numberOnly, qint32(helene));
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier version's pending file\r\n");
    }

    employees::setExportStepHook([](const QString& step) {
        if (step == "Rename") throw dao::DaoError(5, "Input/output error");
    });
    const employees::ExportRunResult exported = run(helene, file);
    employees::setExportStepHook({});
    ASSERT_EQ(exported.outcome, employees::ExportRunResult::Outcome::NamingFailed);
    const QStringList pending{QFileInfo(earlier).fileName(), QFileInfo(exported.keptFile).fileName()};
    ASSERT_EQ(outFolder(), pending);

    for (const QString& copy : {copied, backup}) {
        SCOPED_TRACE(copy.toStdString());
        QProcessEnvironment env = childEnvironment(file);
        env.insert("TALLYRA_KILL_DATABASE", copy);
        const ChildResult other = runAsChild("settle-export-folder", env);
        EXPECT_EQ(other.status, 0);
        EXPECT_TRUE(other.output.startsWith("finished 0 removed 0 left 1 named no mark ")) << other.output.toStdString();
        EXPECT_FALSE(other.output.contains(mark));
        EXPECT_EQ(outFolder(), pending);
    }
    EXPECT_EQ(bytesOf(exported.keptFile), corpusFile("golden-small.exp"));

    const employees::SettledExports settled = employees::SettlePendingExports(db, path("out"));
    ASSERT_EQ(settled.finished.size(), 1u);
    EXPECT_EQ(settled.finished.front(), std::make_pair(file, QString("Hélène Bœuf")));
    EXPECT_EQ(settled.undetermined, QStringList{earlier});
    EXPECT_EQ(outFolder(), (QStringList{QFileInfo(earlier).fileName(), "h.exp"}));
    EXPECT_EQ(bytesOf(file), corpusFile("golden-small.exp"));
    EXPECT_FALSE(active(helene));
}

INSTANTIATE_TEST_SUITE_P(File, ExportCopiedFileTest, ::testing::Values(Engine::File), engineName);

} // namespace

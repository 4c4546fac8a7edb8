// The export command as the administrator meets it: Special > "Export an
// employee to another database" in the real main window with the
// program's own hooks, on both engines.
#include "ExportFixture.h"

#include "core/EndProgram.h"
#include "employees/EmployeeExportRun.h"
#include "main/MainWindowHooks.h"
#include "main/frmMain.h"
#include "main/frmSelectEmployee.h"
#include "startup/UserLogin.h"
#include "support/CommitRelay.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <cerrno>
#include <cstring>

using namespace modCommon;

namespace {

class ExportCommandTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        if (IsSkipped()) return;
        setEndProgramThrows(true);
        connectProgram();
        login::LoadUser(gdbDatabase, qint32(admin), "ADMIN");
        gwsWorkspace.Close();
        insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Nobody here"},
                                        {"OrganizationFrenchName", "Personne ici"}, {"Active", 1}});
        mainwin::resetHooks();
        main = std::make_unique<frmMain>();
        main->Load();
        main->timAbsence->stop();
        main->timTimeOut->stop();
    }
    void TearDown() override {
        employees::setExportStepHook({});
        main.reset();
        mainwin::resetHooks();
        dao::DBEngine::setBusyTimeout(busyTimeout);
        ExportFixture::TearDown();
    }

    // Drives the selector: chooses the employee (0: Select after a click on
    // a unit without employees; -1: Close).
    static std::function<int(QDialog&)> selector(qint64 employee) {
        return [employee](QDialog& d) {
            auto& s = dynamic_cast<frmSelectEmployee&>(d);
            if (employee < 0) {
                s.cmdQuit->click();
                return s.result();
            }
            if (employee == 0) {
                s.lstOrganizations->setCurrentRow(s.lstOrganizations->count() - 1);
                s.lstOrganizations_Click();
            }
            for (int i = 0; i < s.lstEmployees->count(); ++i)
                if (s.lstEmployees->item(i)->data(Qt::UserRole).toLongLong() == employee) {
                    s.lstEmployees->setCurrentRow(i);
                    s.lstEmployees_Click();
                }
            s.cmdSelect->click();
            return s.result();
        };
    }

    QStringList titles() const {
        QStringList out;
        for (const auto& m : prompter.messages) out << m.title;
        return out;
    }

    std::unique_ptr<frmMain> main;
    int busyTimeout = dao::DBEngine::busyTimeout();
};

TEST_P(ExportCommandTest, EveryPathLeavesTheEmployeeAndTheFileAsTheUserExpects) {
    const QString file = path("out/h.exp");
    const QStringList confirm = {"CONFIRM:"};
    struct Path {
        const char* name;
        qint64 chosen;             // the selector's answer (see selector())
        QList<int> buttons;        // answers to the questions, in order
        QString chosenFile;        // the save dialog's answer; unset: not shown
        QByteArray existing;       // the file there before, if any
        std::function<void()> before;  // hooks, locks
        QStringList titles;
        bool exported;
    };
    dao::Workspace second = dao::DBEngine::CreateWorkspace();
    dao::Database other;
    const std::vector<Path> paths = {
        {"the selector closed", -1, {}, {}, {}, {}, {}, false},
        {"Select with no employee chosen", 0, {}, {}, {}, {}, {}, false},
        {"No to the confirmation", helene, {2}, {}, {}, {}, confirm, false},
        {"Cancel in the save dialog", helene, {1}, QString(""), {}, {}, confirm, false},
        {"the extension in capitals", helene, {1}, path("out/H.EXP"), {}, {}, confirm, false},
        {"another extension", helene, {1}, path("out/h.txt"), {}, {}, confirm, false},
        {"\".exp\" alone", helene, {1}, path("out/.exp"), {}, {}, confirm, false},
        {"a folder where the file cannot be created", helene, {1}, path("out/missing/h.exp"), {}, {},
         {"CONFIRM:", "UNABLE TO PROCEED:"}, false},
        {"the employee's row locked by a second connection", helene, {1}, file, {},
         [&] {
             dao::DBEngine::setBusyTimeout(300);
             other = openMain(second);
             other.BeginTrans();
             other.Execute("UPDATE Employees SET City = City WHERE RecordID = ?", {helene});
         },
         {"CONFIRM:", "AN ERROR HAS OCCURRED:"}, false},
        {"a write that fails after the first line", helene, {1}, file, {},
         [] {
             employees::setExportStepHook([](const QString& step) {
                 if (step == "Line 2") throw dao::DaoError(75, "No space left on device");
             });
         },
         {"CONFIRM:", "UNABLE TO PROCEED:"}, false},
        {"an existing file kept by No to the replace question", helene, {1, 2}, file, "old", {},
         {"CONFIRM:", "WARNING:"}, false},
        {"an agreed replacement whose commit fails", helene, {1, 1}, file, "old",
         [] {
             employees::setExportStepHook([](const QString& step) {
                 if (step == "Commit") throw dao::DaoError(3260, "Couldn't update; currently locked");
             });
         },
         {"CONFIRM:", "WARNING:", "AN ERROR HAS OCCURRED:"}, false},
        {"a name without extension gets \".exp\"", helene, {1}, path("out/h"), {}, {},
         {"CONFIRM:", "OPERATION SUCCESSFUL!"}, true},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        prompter.messages.clear();
        prompter.fileDialogs.clear();
        prompter.answerModal(selector(p.chosen));
        for (int b : p.buttons) prompter.answerButton(b);
        if (!p.chosenFile.isNull()) prompter.answerFile(p.chosenFile);
        if (!p.existing.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(p.existing);
        }
        if (p.before) p.before();

        main->RunMenuCommand("mnuSpecialExportEmployee");

        if (other.isSet()) {
            other.Rollback();
            other = {};
        }
        employees::setExportStepHook({});
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(titles(), p.titles);
        EXPECT_EQ(prompter.fileDialogs.size(), p.chosenFile.isNull() ? 0u : 1u);
        EXPECT_EQ(active(helene), !p.exported);
        if (p.exported) {
            EXPECT_EQ(outFolder(), QStringList{"h.exp"});
            EXPECT_EQ(bytesOf(file), corpusFile("golden-small.exp"));
            EXPECT_TRUE(prompter.messages.back().text.contains(file));
        } else if (!p.existing.isNull()) {
            EXPECT_EQ(outFolder(), QStringList{"h.exp"});
            EXPECT_EQ(bytesOf(file), p.existing);
        } else {
            EXPECT_TRUE(outFolder().isEmpty()) << outFolder().join(' ').toStdString();
        }
        // The main window is usable again.
        EXPECT_FALSE(main->mblnSuspendTimer);
        EXPECT_TRUE(main->menuItem("mnuSpecial")->isEnabled());
        EXPECT_TRUE(main->menuItem("mnuSpecialExportEmployee")->isEnabled());
        EXPECT_EQ(gblnSelectEmployeeToExport, 0);
        QFile::remove(file);
    }
}

TEST_P(ExportCommandTest, ARenameFailingAfterTheCommitIsToldAndTheNextExportToTheNameFinishesIt) {
    const QString file = path("out/h.exp");
    // A folder holds the name: the file cannot take it.
    ASSERT_TRUE(QDir().mkpath(file + "/inside"));
    prompter.answerModal(selector(helene)).answerButton(1).answerFile(file).answerButton(1);
    main->RunMenuCommand("mnuSpecialExportEmployee");
    EXPECT_TRUE(prompter.allAnswered());
    const QString kept = pendingFileOf(file, helene);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(titles(), (QStringList{"CONFIRM:", "WARNING:", "AN ERROR HAS OCCURRED:"}));
    const QString told = prompter.messages.back().text;
    EXPECT_TRUE(told.startsWith("Hélène Bœuf has been deactivated in your database, but the file"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("\r\n\r\nThe file is kept as:\r\n\r\n" + kept + "\r\n\r\n")) << told.toStdString();
    EXPECT_FALSE(active(helene));
    EXPECT_EQ(bytesOf(kept), corpusFile("golden-small.exp"));

    // The folder gone, the next export gives the kept file its name as it
    // starts, and says so, before anything else.
    ASSERT_TRUE(QDir(file).removeRecursively());
    prompter.messages.clear();
    gblnEnglish = 0;
    prompter.answerModal(selector(-1));
    main->RunMenuCommand("mnuSpecialExportEmployee");
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(titles(), (QStringList{"EXPORTATIONS RÉGLÉES:"}));
    EXPECT_TRUE(prompter.messages.back().text.contains(
        "Terminées (l'employé(e) avait été désactivé(e); le fichier porte maintenant son nom):\r\n" + file +
        " (Hélène Bœuf)"))
        << prompter.messages.back().text.toStdString();
    EXPECT_EQ(outFolder(), QStringList{"h.exp"});
    EXPECT_EQ(bytesOf(file), corpusFile("golden-small.exp"));
    EXPECT_TRUE(active(ann));
}

// Another database's export takes the name that this database's export,
// committed, could not take: no settling ever replaces that file. The
// pending file waits, and each settling says so, until the name is free.
TEST_P(ExportCommandTest, ASettlingNeverReplacesAFileThatTookItsName) {
    const QString file = path("out/h.exp");
    employees::setExportStepHook([](const QString& step) {
        if (step == "Rename") throw dao::DaoError(5, "Input/output error");
    });
    prompter.answerModal(selector(helene)).answerButton(1).answerFile(file);
    main->RunMenuCommand("mnuSpecialExportEmployee");
    employees::setExportStepHook({});
    ASSERT_EQ(titles(), (QStringList{"CONFIRM:", "AN ERROR HAS OCCURRED:"}));
    ASSERT_FALSE(active(helene));
    const QString kept = pendingFileOf(file, helene);
    ASSERT_FALSE(kept.isEmpty());
    const QByteArray golden = corpusFile("golden-small.exp");
    ASSERT_EQ(bytesOf(kept), golden);

    // Another database sharing the folder exports its Luc Roy to h.exp.
    dao::Workspace otherWs = dao::DBEngine::CreateWorkspace();
    QString otherServer;
    dao::Database other = openOtherMain(otherWs, otherServer);
    const auto dropOther = qScopeGuard([&] {
        otherWs.Close();
        if (!otherServer.isEmpty()) TestServer::dropDatabase(otherServer);
    });
    employees::ExportRunRequest theirs = request(0, file);
    theirs.fiscalYear = qint16(insertRow(other, "FiscalYears", {{"FiscalYearName", "2026"}, {"CommencingDate", 46023},
                                                                 {"EndingDate", 46387}, {"ClosedDate", 0}}));
    theirs.userId = qint32(insertRow(other, "Employees", {{"FiscalYear", 0}, {"LoginID", "ADMIN"},
                                                          {"AccessToEmployeesModule", 1}}));
    theirs.employee = qint32(insertRow(other, "Employees", {{"FiscalYear", theirs.fiscalYear}, {"FamilyName", "Roy"},
                                                            {"FirstName", "Luc"}, {"DeactivatedDate", 0}}));
    ASSERT_EQ(employees::RunEmployeeExport(other, theirs).outcome, employees::ExportRunResult::Outcome::Exported);
    const QByteArray others = bytesOf(file);
    ASSERT_TRUE(others.contains("Luc"));
    const auto othersKept = [&] {
        EXPECT_EQ(bytesOf(file), others);
        EXPECT_EQ(bytesOf(kept), golden);
        EXPECT_EQ(outFolder(), (QStringList{"h.exp", QFileInfo(kept).fileName()}));
    };

    // The next export settles the folder last used as it starts.
    prompter.messages.clear();
    prompter.answerModal(selector(-1));
    main->RunMenuCommand("mnuSpecialExportEmployee");
    ASSERT_EQ(titles(), (QStringList{"WARNING:"}));
    EXPECT_TRUE(prompter.messages[0].text.contains(
        "Left as they are (the employee had been deactivated, but another file holds the name, which TALLYRA does "
        "not replace):\r\n" + kept + " → h.exp"))
        << prompter.messages[0].text.toStdString();
    othersKept();

    // An export of Ann to that name, the user agreeing to replace the file
    // there: it stops at Hélène's earlier export, and says why.
    gblnEnglish = 0;
    prompter.messages.clear();
    prompter.answerModal(selector(ann)).answerButton(1).answerButton(1).answerFile(file).answerButton(1);
    main->RunMenuCommand("mnuSpecialExportEmployee");
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_EQ(titles(), (QStringList{"ATTENTION:", "VEUILLEZ CONFIRMER:", "ATTENTION:", "ATTENTION:"}));
    const QString told = prompter.messages.back().text;
    EXPECT_TRUE(told.startsWith("Une exportation antérieure de Hélène Bœuf vers ce fichier a été interrompue après sa "
                                "désactivation. Son fichier ne peut recevoir son nom, que porte un autre fichier:\r\n"
                                "\r\n" + file + "\r\n\r\nTALLYRA ne remplace pas ce fichier: son fichier est "
                                "laissé sous le nom:\r\n\r\n" + kept + "\r\n\r\nAnn Ng n'a pas été exporté(e)."))
        << told.toStdString();
    EXPECT_TRUE(active(ann));
    othersKept();

    // Once the other file is moved away, the next export gives Hélène's its name.
    ASSERT_TRUE(QFile::rename(file, path("others.exp")));
    gblnEnglish = -1;
    prompter.messages.clear();
    prompter.answerModal(selector(-1));
    main->RunMenuCommand("mnuSpecialExportEmployee");
    EXPECT_EQ(titles(), (QStringList{"EXPORTS SETTLED:"}));
    EXPECT_EQ(outFolder(), QStringList{"h.exp"});
    EXPECT_EQ(bytesOf(file), golden);
    EXPECT_EQ(bytesOf(path("others.exp")), others);
}

// The name was free when the administrator chose it; another database's
// export takes it before this one is committed: it is not replaced, and
// the committed export's file keeps its pending name.
TEST_P(ExportCommandTest, AFileThatTakesAFreeNameMeanwhileIsNotReplaced) {
    const QString file = path("out/h.exp");
    const QByteArray others = "another database's only copy\r\n";
    employees::setExportStepHook([&](const QString& step) {
        if (step != "Rename") return;
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write(others);
    });
    prompter.answerModal(selector(helene)).answerButton(1).answerFile(file);
    main->RunMenuCommand("mnuSpecialExportEmployee");
    employees::setExportStepHook({});
    ASSERT_EQ(titles(), (QStringList{"CONFIRM:", "AN ERROR HAS OCCURRED:"}));
    const QString kept = pendingFileOf(file, helene);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_TRUE(prompter.messages.back().text.contains(
        "Another file has taken this name meanwhile; it is not replaced.\r\n\r\nThe file is kept as:\r\n\r\n" + kept))
        << prompter.messages.back().text.toStdString();
    EXPECT_EQ(bytesOf(file), others);
    EXPECT_EQ(bytesOf(kept), corpusFile("golden-small.exp"));
    EXPECT_FALSE(active(helene));
}

// Every pending file of this database that interrupted exports left in the
// folder last used is settled when the next export starts, whatever its
// name, and one message tells what was finished and what was removed; a
// file of another database is left untold, one of the former form is left
// and told.
TEST_P(ExportCommandTest, TheNextExportSettlesEveryPendingFileOfTheFolderLastUsed) {
    prompter.answerModal(selector(ann)).answerButton(1).answerFile(path("out/a.exp"));
    main->RunMenuCommand("mnuSpecialExportEmployee");
    ASSERT_EQ(titles(), (QStringList{"CONFIRM:", "OPERATION SUCCESSFUL!"}));
    ASSERT_FALSE(active(ann));
    EXPECT_EQ(employees::LastExportFolder(), path("out"));

    struct Leftover {
        QString name;
        QString after;  // its name once settled; empty: removed
    };
    const QString mark = employees::ExportMark(db) + "-";
    const QString ann_ = QString::number(ann), helene_ = QString::number(helene);
    const Leftover leftovers[] = {
        {"ann again.exp.pending-" + mark + ann_, "ann again.exp"},   // deactivated by an export
        {"h.exp.pending-" + mark + helene_, ""},                      // still active
        {"x.exp.pending-" + mark + "999999", ""},                     // no such employee
        {"h.exp.pending-12x", "h.exp.pending-12x"},                  // not a pending name
        {"notes.txt.pending-" + mark + ann_, "notes.txt.pending-" + mark + ann_},
        // Another database's: left, and not told.
        {"y.exp.pending-fedcba9876543210-" + ann_, "y.exp.pending-fedcba9876543210-" + ann_},
        // The former form does not tell its database: left, and told.
        {"old.exp.pending-" + ann_, "old.exp.pending-" + ann_},
    };
    for (const Leftover& l : leftovers) {
        QFile f(path("out/" + l.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(l.name.toUtf8());
    }
    // A pending name of a committed export that cannot be opened (no file
    // an export writes, a link): left, and told with the system's reason.
    const QString link = "link.exp.pending-" + mark + ann_;
    ASSERT_TRUE(QFile::link("a.exp", path("out/" + link)));
    prompter.messages.clear();
    prompter.answerModal(selector(-1));
    main->RunMenuCommand("mnuSpecialExportEmployee");
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_EQ(titles(), (QStringList{"EXPORTS SETTLED:"}));
    const QString told = prompter.messages.front().text;
    EXPECT_TRUE(told.contains("Finished (the employee had been deactivated; the file now has its name):\r\n" +
                              path("out/ann again.exp") + " (Ann Ng)"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Removed (the employee had not been deactivated; the unfinished file was deleted):\r\n" +
                              path("out/h.exp.pending-" + mark + helene_) + "\r\n" +
                              path("out/x.exp.pending-" + mark + "999999")))
        << told.toStdString();
    EXPECT_TRUE(told.contains("do not tell which database they come from):\r\n" + path("out/old.exp.pending-" + ann_) +
                              "\r\n\r\n"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Left as they are (the employee had been deactivated, but the file could not be given "
                              "its name):\r\n" + path("out/" + link) + " → link.exp (" +
                              QString::fromLocal8Bit(std::strerror(ELOOP)) + ")\r\n\r\nGive each its name yourself "
                              "once the error is mended."))
        << told.toStdString();
    EXPECT_FALSE(told.contains("fedcba9876543210")) << told.toStdString();
    QStringList left{"a.exp", link};
    for (const Leftover& l : leftovers)
        if (!l.after.isEmpty()) left << l.after;
    left.sort();
    EXPECT_EQ(outFolder(), left);
    EXPECT_EQ(bytesOf(path("out/ann again.exp")), ("ann again.exp.pending-" + mark + ann_).toUtf8());
    EXPECT_TRUE(active(helene));

    // Nothing of this database left to settle: the next export only tells
    // again of the file whose database cannot be told.
    prompter.messages.clear();
    prompter.answerModal(selector(-1));
    main->RunMenuCommand("mnuSpecialExportEmployee");
    EXPECT_EQ(titles(), (QStringList{"WARNING:"}));
    EXPECT_TRUE(prompter.messages.front().text.startsWith(
        "Files of interrupted exports were found in the folder last used.\r\n\r\nLeft as they are"));
    QFile::remove(path("out/old.exp.pending-" + ann_));
    QFile::remove(path("out/" + link));
    prompter.messages.clear();
    prompter.answerModal(selector(-1));
    main->RunMenuCommand("mnuSpecialExportEmployee");
    EXPECT_TRUE(prompter.messages.empty());
}

// On the server, the connection drops at the export's COMMIT after the
// server carried it out: the command reads the employee again and tells
// the administrator that the export was saved, with its file, and never
// that it may have been saved.
TEST_P(ExportCommandTest, ACommitWhoseAnswerIsLostIsReadAgainAndTold) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    writeSettings({{"Server/Port", QString::number(relay.app(serverDatabase()).port)}});
    gsSQLServerAddress = relay.app(serverDatabase()).host;
    employees::setExportStepHook([&relay](const QString& step) {
        if (step == "Commit") relay.loseNextCommitAnswer();
    });
    const QString file = path("out/h.exp");
    prompter.answerModal(selector(helene)).answerButton(1).answerFile(file);
    main->RunMenuCommand("mnuSpecialExportEmployee");
    employees::setExportStepHook({});
    EXPECT_EQ(relay.cuts(), 1);
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_EQ(titles(), (QStringList{"CONFIRM:", "OPERATION SUCCESSFUL!"}));
    const QString told = prompter.messages.back().text;
    EXPECT_TRUE(told.startsWith("The connection to the database was lost as the export was being saved. Read again"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("the database shows that the export was saved: Hélène Bœuf has been deactivated"))
        << told.toStdString();
    EXPECT_FALSE(told.contains("may have been saved")) << told.toStdString();
    EXPECT_FALSE(told.contains("Look at the data")) << told.toStdString();
    EXPECT_TRUE(told.endsWith("\r\n\r\n" + file)) << told.toStdString();
    EXPECT_FALSE(active(helene));
    EXPECT_EQ(outFolder(), QStringList{"h.exp"});
    EXPECT_EQ(bytesOf(file), corpusFile("golden-small.exp"));
    EXPECT_FALSE(main->mblnSuspendTimer);
    main.reset();
}

TEST_P(ExportCommandTest, TheSaveDialogProposesTheEmployeesNameInTheHomeFolder) {
    prompter.answerModal(selector(helene)).answerButton(1).answerFile(QString());
    main->RunMenuCommand("mnuSpecialExportEmployee");
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    const ui::FileDialogRequest& d = prompter.fileDialogs.front();
    EXPECT_TRUE(d.save);
    EXPECT_FALSE(d.confirmOverwrite);
    EXPECT_EQ(d.folder, QDir::home().filePath(QStringLiteral("Hélène Bœuf.exp")));
    EXPECT_EQ(d.filter, QStringLiteral("exp(*.exp)"));
    EXPECT_EQ(d.caption, QStringLiteral("Save in"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.front().outline);
    EXPECT_TRUE(prompter.messages.front().text.contains(QStringLiteral("Do you really wish to export Hélène Bœuf to another database?")));
    EXPECT_EQ(prompter.modalForms, std::vector<QString>{"frmSelectEmployee"});
}

TEST_P(ExportCommandTest, ASecondUserOfTheYearIsRefused) {
    gsUserName = "HBOEUF";
    glUserID = qint32(helene);
    main->RunMenuCommand("mnuSpecialExportEmployee");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages.front().title, QStringLiteral("OPERATION DENIED!"));
    EXPECT_TRUE(prompter.modalForms.empty());
}

TALLYRA_ON_BOTH_ENGINES(ExportCommandTest);

} // namespace

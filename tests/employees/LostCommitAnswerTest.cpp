// The export and the import on the server when the connection drops at
// their COMMIT, through a relay on 127.0.0.1: the commit passed and its
// answer lost, the commit itself lost, and the server not reachable again
// at once. Whatever happened, the program reads again before it undoes
// anything: an export file exists exactly when the employee is
// deactivated, and an imported employee is never written twice.
#include "ExportFixture.h"

#include "core/LostAnswer.h"
#include "db/ErrorKinds.h"
#include "employees/EmployeeImport.h"
#include "support/CommitRelay.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <memory>
#include <utility>
#include <vector>

namespace {

using LostAnswerExportOutcome = employees::ExportRunResult::Outcome;
using LostAnswerImportOutcome = employees::ImportResult::Outcome;
using LostAnswerCut = CommitRelay::Cut;

class LostCommitAnswerTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
        relay = std::make_unique<CommitRelay>();
        relayedWs = dao::DBEngine::CreateWorkspace();
        relayed = relayedWs.OpenServerDatabase(relay->app(serverDatabase()));
        organization = qint16(insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Head"},
                                                              {"OrganizationFrenchName", "Siège"}, {"Active", 1}}));
    }
    void TearDown() override {
        employees::setExportStepHook({});
        employees::setImportStepHook({});
        if (relayedWs.isSet()) relayedWs.Close();
        relay.reset();
        ExportFixture::TearDown();
    }

    // The relay cuts the connection at the COMMIT as `cut` says; the
    // server is reachable again at once unless `refused`.
    void cutAtCommit(LostAnswerCut cut, bool refused) {
        auto hook = [this, cut, refused](const QString& step) {
            if (step != QLatin1String("Commit")) return;
            if (cut == LostAnswerCut::AfterCommit) relay->loseNextCommitAnswer();
            else relay->dropNextCommit();
            relay->refuseNewConnections(refused);
        };
        employees::setExportStepHook(hook);
        employees::setImportStepHook(hook);
    }

    // Until the server has ended the session that a pending name carries
    // (a dropped connection is noticed by the server in its own time): a
    // settle asks once, and leaves the file of a transaction still running.
    void waitUntilSessionOfPendingEnds(const QString& pending) {
        static const QRegularExpression session(QStringLiteral("-s([0-9]+)$"));
        const QRegularExpressionMatch m = session.match(pending);
        ASSERT_TRUE(m.hasMatch()) << pending.toStdString();
        QDeadlineTimer wait(30000);
        while (db.Scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {m.captured(1).toInt()}).toInt() > 0) {
            ASSERT_FALSE(wait.hasExpired()) << "the server kept the session of " << pending.toStdString();
            QThread::msleep(20);
        }
    }

    employees::ImportRequest zoe() const {
        employees::ImportRequest r;
        r.file.employee.familyName = QStringLiteral("Roy");
        r.file.employee.firstName = QStringLiteral("Zoé");
        r.review.familyName = QStringLiteral("Roy");
        r.review.firstName = QStringLiteral("Zoé");
        r.organization = organization;
        r.fiscalYear = year;
        r.yearStart = 46023;
        r.yearEnd = 46387;
        r.userId = qint32(admin);
        r.today = clock.today();
        r.regional = clock.regionalSetting;
        return r;
    }
    int zoeRows() {
        return db.Scalar("SELECT COUNT(*) FROM Employees WHERE FamilyName = ? AND FiscalYear = ?", {"Roy", year})
            .toInt();
    }

    std::unique_ptr<CommitRelay> relay;
    dao::Workspace relayedWs;
    dao::Database relayed;
    qint16 organization = 0;
};

TEST_P(LostCommitAnswerTest, AnExportReadsTheEmployeeAgainBeforeItKeepsOrRemovesItsFile) {
    const QString file = path("out/h.exp");
    struct Case {
        const char* name;
        LostAnswerCut cut;
        bool refused;
        LostAnswerExportOutcome outcome;
        bool deactivated;
        QStringList left;  // "pending": the export's pending file
    };
    const Case cases[] = {
        {"answer lost", LostAnswerCut::AfterCommit, false, LostAnswerExportOutcome::AnswerLostExported, true, {"h.exp"}},
        {"commit lost", LostAnswerCut::BeforeCommit, false, LostAnswerExportOutcome::AnswerLostUndone, false, {}},
        {"answer lost, server away", LostAnswerCut::AfterCommit, true, LostAnswerExportOutcome::AnswerLostUnknown, true,
         {"pending"}},
        {"commit lost, server away", LostAnswerCut::BeforeCommit, true, LostAnswerExportOutcome::AnswerLostUnknown, false,
         {"pending"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cutAtCommit(c.cut, c.refused);
        const employees::ExportRunResult result = employees::RunEmployeeExport(relayed, request(helene, file));
        relay->refuseNewConnections(false);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.number, dao::errCommitOutcomeUnknown);
        EXPECT_TRUE(result.description.contains("may have been saved")) << result.description.toStdString();
        EXPECT_EQ(!active(helene), c.deactivated);
        const QString pending = pendingFileOf(file, helene);
        QStringList left = c.left;
        for (QString& name : left)
            if (name == QLatin1String("pending")) name = QFileInfo(pending).fileName();
        EXPECT_EQ(outFolder(), left);
        if (c.outcome == LostAnswerExportOutcome::AnswerLostExported) {
            EXPECT_TRUE(exportfile::ReadExportFile(file).ok());
        }
        if (c.outcome == LostAnswerExportOutcome::AnswerLostUnknown) {
            ASSERT_FALSE(pending.isEmpty());
            EXPECT_EQ(result.keptFile, pending);
            // The next export settles it as the database tells.
            waitUntilSessionOfPendingEnds(pending);
            const employees::SettledExports settled = employees::SettlePendingExports(db, path("out"));
            EXPECT_EQ(settled.finished.size(), c.deactivated ? 1u : 0u);
            EXPECT_EQ(settled.removed.size(), c.deactivated ? 0u : 1u);
            EXPECT_EQ(outFolder(), c.deactivated ? QStringList{"h.exp"} : QStringList{});
        }
        QFile::remove(file);
        db.Execute("UPDATE Employees SET DeactivatedDate = 0, DeactivatedBy = ' ', ReasonForDeactivation = ' ' "
                   "WHERE RecordID = ?",
                   {helene});
    }
    EXPECT_EQ(relay->cuts(), 4);
}

// An export whose COMMIT lost its answer, which could not be read back,
// keeps its pending file. Not committed, the employee stays active and
// another workstation exports him to another file; committed, his row no
// longer shows the export (rewritten by hand): either way the row tells
// the opposite of what that export did. Its file is settled, by the folder
// or by the next export to its name, as the server tells of that very
// export's transaction: removed when it was not committed, named when it
// was.
TEST_P(LostCommitAnswerTest, APendingFileIsSettledByItsOwnExportsCommitNotByTheEmployeesRow) {
    const QString first = path("out/a.exp"), second = path("out/b.exp");
    struct Case {
        const char* name;
        LostAnswerCut cut;
        bool byFolder;
    };
    const Case cases[] = {
        {"commit lost, settled by the folder", LostAnswerCut::BeforeCommit, true},
        {"commit lost, settled by the next export to its name", LostAnswerCut::BeforeCommit, false},
        {"answer lost, settled by the folder", LostAnswerCut::AfterCommit, true},
        {"answer lost, settled by the next export to its name", LostAnswerCut::AfterCommit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool committed = c.cut == LostAnswerCut::AfterCommit;
        cutAtCommit(c.cut, true);
        const employees::ExportRunResult lost = employees::RunEmployeeExport(relayed, request(helene, first));
        relay->refuseNewConnections(false);
        employees::setExportStepHook({});
        ASSERT_EQ(lost.outcome, LostAnswerExportOutcome::AnswerLostUnknown);
        ASSERT_EQ(active(helene), !committed);
        const QString pending = pendingFileOf(first, helene);
        ASSERT_FALSE(pending.isEmpty());
        EXPECT_EQ(lost.keptFile, pending);
        const QByteArray written = bytesOf(pending);
        ASSERT_FALSE(written.isEmpty());
        if (committed) {
            db.Execute("UPDATE Employees SET ReasonForDeactivation = 'Left' WHERE RecordID = ?", {helene});
        } else {
            ASSERT_EQ(run(helene, second).outcome, LostAnswerExportOutcome::Exported);
            ASSERT_FALSE(active(helene));
        }

        QStringList left = committed ? QStringList{"a.exp"} : QStringList{"b.exp"};
        if (c.byFolder) {
            const employees::SettledExports settled = employees::SettlePendingExports(relayed, path("out"));
            std::vector<std::pair<QString, QString>> finished;
            if (committed) finished.push_back({first, QStringLiteral("Hélène Bœuf")});
            EXPECT_EQ(settled.finished, finished);
            EXPECT_EQ(settled.removed, committed ? QStringList{} : QStringList{pending});
        } else {
            // The next export to that name, of Ann, at the first workstation.
            const employees::ExportRunResult next = employees::RunEmployeeExport(relayed, request(ann, first));
            EXPECT_EQ(next.outcome,
                      committed ? LostAnswerExportOutcome::EarlierExportNamed : LostAnswerExportOutcome::Exported)
                << next.description.toStdString();
            EXPECT_EQ(next.earlierEmployee, committed ? QString("Hélène Bœuf") : QString());
            EXPECT_EQ(active(ann), committed);
            if (!committed) left = QStringList{"a.exp", "b.exp"};
        }
        EXPECT_EQ(outFolder(), left);
        EXPECT_EQ(bytesOf(first), committed ? written : c.byFolder ? QByteArray() : corpusFile("golden-bare.exp"));
        for (const QString& f : {first, second}) QFile::remove(f);
        db.Execute("UPDATE Employees SET DeactivatedDate = 0, DeactivatedBy = ' ', ReasonForDeactivation = ' ' "
                   "WHERE RecordID IN (?, ?)",
                   {helene, ann});
    }
}

TEST_P(LostCommitAnswerTest, AnImportLooksForTheEmployeeItWroteAndNeverWritesHimTwice) {
    struct Case {
        const char* name;
        LostAnswerCut cut;
        bool refused;
        LostAnswerImportOutcome outcome;
        int rows;
    };
    const Case cases[] = {
        {"answer lost", LostAnswerCut::AfterCommit, false, LostAnswerImportOutcome::Arrived, 1},
        {"commit lost", LostAnswerCut::BeforeCommit, false, LostAnswerImportOutcome::NotArrived, 0},
        {"answer lost, server away", LostAnswerCut::AfterCommit, true, LostAnswerImportOutcome::ArrivalUnknown, 1},
        {"commit lost, server away", LostAnswerCut::BeforeCommit, true, LostAnswerImportOutcome::ArrivalUnknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cutAtCommit(c.cut, c.refused);
        const employees::ImportResult result = employees::RunEmployeeImport(relayed, zoe());
        relay->refuseNewConnections(false);
        employees::setImportStepHook({});
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.number, dao::errCommitOutcomeUnknown);
        EXPECT_EQ(zoeRows(), c.rows);

        // As the wizard goes on after such an answer: a run not known is
        // read back again (by its own commit) before the import runs again,
        // which it does only when nothing was saved. One employee in the
        // end, whatever the first run did.
        ASSERT_TRUE(result.lostAnswer);
        lostanswer::Found found = result.lostAnswer->found();
        if (found == lostanswer::Found::Unknown) found = lostanswer::ReadBack(relayed, result.lostAnswer->wasSaved());
        EXPECT_EQ(found, c.rows == 1 ? lostanswer::Found::Saved : lostanswer::Found::NotSaved);
        if (found == lostanswer::Found::NotSaved) {
            EXPECT_EQ(employees::RunEmployeeImport(relayed, zoe()).outcome, LostAnswerImportOutcome::Imported);
        }
        EXPECT_EQ(zoeRows(), 1);
        db.Execute("DELETE FROM Employees WHERE FamilyName = ? AND FiscalYear = ?", {"Roy", year});
    }
}

// An arrival not known, read back later with the arrived employee renamed
// at another workstation meanwhile: the run's own commit settles it, not
// the names.
TEST_P(LostCommitAnswerTest, AnImportReadBackLaterFindsItsOwnCommitWhateverTheNames) {
    cutAtCommit(LostAnswerCut::AfterCommit, true);
    const employees::ImportResult first = employees::RunEmployeeImport(relayed, zoe());
    relay->refuseNewConnections(false);
    employees::setImportStepHook({});
    ASSERT_EQ(first.outcome, LostAnswerImportOutcome::ArrivalUnknown);
    ASSERT_TRUE(first.lostAnswer);
    db.Execute("UPDATE Employees SET FirstName = 'Zoey' WHERE RecordID = ?", {first.newEmployee});
    EXPECT_EQ(lostanswer::ReadBack(relayed, first.lostAnswer->wasSaved()), lostanswer::Found::Saved);
    EXPECT_EQ(zoeRows(), 1);
}

TALLYRA_ON_BOTH_ENGINES(LostCommitAnswerTest);

} // namespace

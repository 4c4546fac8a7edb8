// The attendance dialog on the server when the connection drops at a save's
// COMMIT: what it reads back is that very commit, never a record an earlier
// save of the same user and day left the same, and never before the
// server is done with it.
#include "AttendanceFixture.h"

#include "support/CommitRelay.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace modCommon;

namespace {

class AttendanceReadBackTest : public AttendanceTest {
protected:
    void SetUp() override {
        AttendanceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
        relay = std::make_unique<CommitRelay>();
        pointProgramAtServer(relay->app(serverDatabase()));
        gdbDatabase = dao::Database();  // the dialog connects through the relay
    }
    void TearDown() override {
        relay.reset();
        AttendanceTest::TearDown();
    }
    qint64 sickDay(qint32 date) {
        return insert("Attendance", {{"FiscalYear", 1}, {"EmployeeID", ann}, {"GroupID", group},
                                     {"DepartmentID", dept}, {"OrganizationID", org}, {"CategoryID", sick},
                                     {"RecordDate", date}, {"Duration", 4.0}, {"TotalDuration", 4.0},
                                     {"TimeMultiplicator", 1.0}, {"EnteredBy", "OTHER"},
                                     {"EnteredDate", day(2004, 2, 20)}, {"HourlyRate", "10"}});
    }
    std::unique_ptr<frmAttendance> modify(qint64 record, qint32 date) {
        frmAttendance::members().mlRecordID = qint32(record);
        glCategory = qint32(sick);
        return open("modify", {date});
    }
    QString told() const { return prompter.messages.back().text; }

    std::unique_ptr<CommitRelay> relay;
};

// One record corrected twice on one day by the same user, the second time
// only in its comment or its "justified" box, and that COMMIT dropped: the
// first correction is never taken for the second.
TEST_P(AttendanceReadBackTest, ASecondCorrectionOnTheSameDayWhoseCommitIsLostIsToldNotSaved) {
    struct Case {
        const char* what;
        std::function<void(frmAttendance&)> change;
        const char* column;
        QVariant first, second;
    };
    const Case cases[] = {
        {"only the comment", [](frmAttendance& d) { d.txtComment->setPlainText("Second"); }, "Comment", "First",
         "Second"},
        {"only justified", [](frmAttendance& d) { d.chkJustified->setChecked(false); }, "Justified", 1, 0},
    };
    int date = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint32 when = day(2004, 3, ++date);
        const qint64 record = sickDay(when);
        const QString where = QStringLiteral("WHERE RecordID = %1").arg(record);
        {
            auto dialog = modify(record, when);
            dialog->txtComment->setPlainText("First");
            dialog->chkJustified->setChecked(true);
            dialog->cmdAddOrUpdate_Click();
            ASSERT_TRUE(dialog->recordsSaved());
        }
        auto dialog = modify(record, when);
        c.change(*dialog);
        relay->dropNextCommit();
        dialog->cmdAddOrUpdate_Click();
        EXPECT_FALSE(dialog->recordsSaved());
        EXPECT_TRUE(told().contains("the change was not saved")) << told().toStdString();
        EXPECT_FALSE(told().contains("the change was saved")) << told().toStdString();
        EXPECT_EQ(rows("Attendance", {c.column}, where)[0][c.column].toInt(), c.first.toInt());
        EXPECT_EQ(rows("Attendance", {c.column}, where)[0][c.column].toString(), c.first.toString());
        // What was typed is kept: pressed again, it is written once.
        dialog->cmdAddOrUpdate_Click();
        EXPECT_TRUE(dialog->recordsSaved());
        EXPECT_EQ(rows("Attendance", {c.column}, where)[0][c.column].toString(), c.second.toString());
        EXPECT_EQ(rows("Attendance_Modifications", {"RecordID"}, where).size(), 2);
    }
    EXPECT_EQ(relay->cuts(), 2);
}

// The COMMIT slowed at the server (a deferred check that takes its time,
// as a busy disk or a standby would) and the workstation's connection cut
// while it runs: the read back waits for it, finds the record saved, and
// nothing is written twice.
TEST_P(AttendanceReadBackTest, ACommitStillCarriedOutWhenTheConnectionIsCutIsWaitedFor) {
    structureOnMain("CREATE FUNCTION slow_commit() RETURNS trigger LANGUAGE plpgsql AS "
                    "'BEGIN PERFORM pg_sleep(1.5); RETURN NULL; END'");
    structureOnMain("CREATE CONSTRAINT TRIGGER slow_commit AFTER INSERT OR UPDATE ON Attendance DEFERRABLE "
                    "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_commit()");
    const qint32 when = day(2004, 12, 15);
    {
        auto dialog = open("create", {when});
        choose(dialog->cboCategories, "Sick");
        typeDuration(*dialog, "7", "30");
        relay->cutWhileNextCommitRuns(300);
        dialog->cmdAddOrUpdate_Click();
        EXPECT_TRUE(dialog->recordsSaved());
        EXPECT_TRUE(told().contains("the database shows that the change was saved")) << told().toStdString();
        if (dialog->cmdAddOrUpdate->isEnabled()) dialog->cmdAddOrUpdate_Click();
        EXPECT_EQ(rows("Attendance", {"RecordID"}, QStringLiteral("WHERE RecordDate = %1").arg(when)).size(), 1);
    }
    // A correction of it, cut the same way: its own change is found.
    const qint64 record = rows("Attendance", {"RecordID"})[0]["RecordID"].toLongLong();
    auto dialog = modify(record, when);
    typeDuration(*dialog, "5", "00");
    relay->cutWhileNextCommitRuns(300);
    dialog->cmdAddOrUpdate_Click();
    EXPECT_TRUE(dialog->recordsSaved());
    EXPECT_TRUE(told().contains("the database shows that the change was saved")) << told().toStdString();
    for (const auto& m : prompter.messages) EXPECT_FALSE(m.text.contains("3197")) << m.text.toStdString();
    EXPECT_FLOAT_EQ(rows("Attendance", {"Duration"})[0]["Duration"].toFloat(), 5.0f);
    EXPECT_EQ(rows("Attendance", {"RecordID"}).size(), 1);
    EXPECT_EQ(relay->cuts(), 2);
}

TALLYRA_ON_BOTH_ENGINES(AttendanceReadBackTest);

} // namespace

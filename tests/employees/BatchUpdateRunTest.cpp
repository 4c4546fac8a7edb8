// One batch run, without the window: the profile and schedule copies, the
// re-timing of records and the rescale of entitlements, all in one
// transaction, on both engines.
#include "BatchFixture.h"

#include "core/History.h"
#include "db/BoundList.h"
#include "core/RecordCosts.h"
#include "core/NumberText.h"
#include "employees/BatchRetiming.h"
#include "employees/BatchTexts.h"

#include <limits>
#include <map>

using namespace modCommon;

namespace {

// The schedule copy, re-timing and rescale as they were written before the
// batches, one statement per target, per record and per entitlement: the
// reference the batched writes are held to.
void scheduleCopyRowByRow(dao::Database db, const batch::RunRequest& r, qint32 fromDay) {
    // The schedules are read as optionals and used without a check, so the template and each
    // target must exist.
    const history::WorkSchedule next = *batch::ReadTemplateSchedule(db, r.templateId);
    std::map<qint64, history::WorkSchedule> old;
    // The old weeks are read before the first UPDATE. The records and entitlements are worked out
    // from them after the Employees rows already hold the new week.
    for (qint64 t : r.targets) old[t] = *batch::ReadTemplateSchedule(db, t);
    QStringList sets;
    // ScheduleColumns and ScheduleValues must run in the same order, since the values are bound by
    // position.
    for (const QString& c : history::ScheduleColumns()) sets << c + " = ?";
    for (qint64 t : r.targets) {
        QVariantList values;
        for (float v : batch::ScheduleValues(next)) values << double(v);
        // These three fill the last placeholders: ModifiedBy, ModifiedDate and the RecordID of the
        // WHERE clause.
        values << "BATCH-UPDATES" << r.today << t;
        db.Execute("UPDATE Employees SET " + sets.join(", ") + ", ModifiedBy = ?, ModifiedDate = ? WHERE RecordID = ?",
                   values);
    }
    // Keeps an empty column apart from 0 and narrows the stored double to float, the type in which
    // the re-timing rules compare.
    const auto single = [](const dao::Recordset& rs, const char* c) -> std::optional<float> {
        if (rs.Fields(c).isNull()) return std::nullopt;
        return float(rs.Fields(c).toDouble());
    };
    for (qint64 t : r.targets) {
        struct Change {
            qint64 id;
            batch::Retimed n;
            qint32 cost;
        };
        // The changes are gathered first and written after the recordset is done, so no row is
        // changed while the query is still reading the table.
        std::vector<Change> changes;
        // Cancelled records and those before the effective day are left out here. Submitted is not
        // asked about, so a request still pending is re-timed too.
        for (auto rs = db.OpenRecordset("SELECT RecordID, RecordDate, WholeDay, Duration, StartTime, EndTime, "
                                        "TimeMultiplicator, HourlyRate FROM Attendance WHERE EmployeeID = ? AND "
                                        "RecordDate >= ? AND CancelledDate = 0 ORDER BY RecordID",
                                        {t, fromDay});
             !rs.isEOF(); rs.MoveNext()) {
            batch::RecordTiming timing;
            if (!rs.Fields("WholeDay").isNull()) timing.wholeDay = rs.Fields("WholeDay").toInt();
            timing.duration = single(rs, "Duration");
            timing.startTime = single(rs, "StartTime");
            timing.endTime = single(rs, "EndTime");
            timing.multiplier = float(rs.Fields("TimeMultiplicator").toDouble());
            // The rate is stored as text, so its leading number is read, with a decimal point.
            const float rate =
                float(numbertext::LeadingNumber(rs.Fields("HourlyRate").toString(), numbertext::kWithDecimalPoint));
            // The record's own weekday picks both the old and the new day: a Monday record is
            // measured against the old Monday and takes the hours of the new one.
            const int day = batch::WeekdayIndex(rs.Fields("RecordDate").toInt());
            // A record that fits no rule is not added, so it keeps its values and its stamp.
            // Without a rate the cost is 0; otherwise it is worked out from the new total, which
            // includes the multiplicator.
            if (const auto n = batch::RetimeRecord(batch::DayOf(old[t], day), batch::DayOf(next, day), timing))
                changes.push_back({rs.Fields("RecordID").toLongLong(), *n,
                                   rate == 0 ? 0 : costs::StoredCostsOf(rate, n->totalDuration).extendedCost});
        }
        for (const Change& c : changes)
            db.Execute("UPDATE Attendance SET Duration = ?, StartTime = ?, EndTime = ?, TotalDuration = ?, "
                       "ExtendedCost = ?, ModifiedBy = ?, ModifiedDate = ? WHERE RecordID = ?",
                       {double(c.n.duration), double(c.n.startTime), double(c.n.endTime), double(c.n.totalDuration),
                        c.cost, "BATCH-UPDATES", r.today, c.id});
    }
    for (qint64 t : r.targets) {
        std::vector<std::pair<qint64, float>> revised;
        // Inactive entitlements and those of 0 hours are passed over by the query. Unlike the
        // records, entitlements have no date to compare with the effective day.
        for (auto rs = db.OpenRecordset("SELECT RecordID, AnnualEntitlement FROM Entitlements WHERE EmployeeID = ? "
                                        "AND Active = 1 AND AnnualEntitlement > 0 ORDER BY RecordID",
                                        {t});
             !rs.isEOF(); rs.MoveNext())
            if (const auto days = batch::RescaledEntitlement(float(rs.Fields("AnnualEntitlement").toDouble()),
                                                             old[t].hoursWorkedDaily, next.hoursWorkedDaily))
                revised.emplace_back(rs.Fields("RecordID").toLongLong(), *days);
        // Rows that did not come to whole old days are absent from the list, so neither their
        // hours nor their stamp change.
        for (const auto& [id, hours] : revised)
            db.Execute("UPDATE Entitlements SET AnnualEntitlement = ?, ModifiedBy = ?, ModifiedDate = ? "
                       "WHERE RecordID = ?",
                       {double(hours), "BATCH-UPDATES", r.today, id});
    }
}

// Every row of the targets in the three tables the run writes, every value
// to its last bit.
QStringList targetRows(dao::Database db, const std::vector<qint64>& targets) {
    QStringList out;
    // The second name is the column that holds the employee's id, which is RecordID in Employees
    // itself.
    for (const auto& [table, key] : {std::pair{"Employees", "RecordID"}, std::pair{"Attendance", "EmployeeID"},
                                     std::pair{"Entitlements", "EmployeeID"}}) {
        QVariantList params;
        // BindList supplies the text for the IN list and adds the matching values to params, so
        // both must go to the same query.
        const QString in = dao::BindList(targets, params);
        auto rs = db.OpenRecordset(QString("SELECT * FROM %1 WHERE %2 IN (%3) ORDER BY RecordID").arg(table, key, in),
                                   params);
        const QStringList names = rs.FieldNames();
        for (; !rs.isEOF(); rs.MoveNext()) {
            // Each row starts with its table, and each value carries its column name, so a
            // difference between two lists shows where it lies.
            QStringList cells{table};
            for (const QString& name : names) {
                const QVariant v = rs.Fields(name).Value();
                // Seventeen significant digits are enough to tell any two doubles apart. A shorter
                // form could hide a difference in the last bit between the batched and the single
                // writes.
                cells << name + "=" + (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                        : v.toString());
            }
            out << cells.join(' ');
        }
    }
    return out;
}

// Adds a template and three possible targets, none of them with a work schedule; a test that needs
// one calls setWeek. Tests that call run() hand over the answers directly, so no question is
// asked.
class BatchUpdateRunTest : public BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        if (IsSkipped()) return;
        templateId = employee("Template", "Tia", acme, sales, north);
        ash = employee("Ash", "Ann", acme, sales, north);
        birch = employee("Birch", "Bob", acme, sales, south);
        cedar = employee("Cedar", "Cy", acme, payroll, clerks);
    }
    // An effective date of 0 re-times no records, and false leaves the entitlements alone, so the
    // defaults run just the copies that the request names.
    batch::RunResult run(const batch::RunRequest& r, qint32 effectiveDate = 0, bool rescale = false) {
        return batch::WriteRun(db, r, batch::RunAnswers{effectiveDate, rescale});
    }
    qint64 ash = 0, birch = 0, cedar = 0;
};

TEST_P(BatchUpdateRunTest, TheProfileCopyWritesThe27ColumnsAndOneSnapshotPerTarget) {
    // The template's profile: every column its own value; his approvers Birch and Cedar.
    const QStringList& columns = batch::ProfileColumns();
    // The loop below gives special values to positions 1 and 2, so a change in the number of
    // columns should stop the test here first.
    ASSERT_EQ(columns.size(), 27);
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i) {
        sets << columns[i] + " = ?";
        // Positions 1 and 2 are the main and the backup approver and need real employees. The
        // others alternate between 0 and 1, so neighbouring columns differ and a shift by one
        // would show.
        values << (i == 1 ? QVariant(birch) : i == 2 ? QVariant(cedar) : QVariant(i % 2));
    }
    values << templateId;
    db.Execute("UPDATE Employees SET " + sets.join(", ") + " WHERE RecordID = ?", values);
    // Birch starts with Ash in both places. Afterwards his main approver must still be Ash, while
    // the backup must have become Cedar.
    db.Execute("UPDATE Employees SET AttendanceApprovedBy_Main = ?, AttendanceApprovedBy_Backup = ? WHERE RecordID = ?",
               {ash, ash, birch});
    // Lowered first, so that a stale list at the end can only come from this run.
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0 WHERE RecordID = ?", {year});

    // Both boxes, the template among the targets.
    const batch::RunResult r = run(request({ash, birch, templateId}, true, true));
    ASSERT_EQ(r.outcome, batch::RunResult::Outcome::Done) << r.errorText.toStdString();
    for (qint64 target : {ash, birch, templateId}) {
        SCOPED_TRACE(target);
        for (int i = 0; i < columns.size(); ++i) {
            // At this position Birch would become his own main approver. The run skips that one
            // column for him, and it is checked separately below.
            if (target == birch && i == 1) continue;
            EXPECT_EQ(column("Employees", columns[i], target).toLongLong(), values[i].toLongLong())
                << columns[i].toStdString();
        }
        EXPECT_EQ(column("Employees", "ModifiedBy", target).toString(), "BATCH-UPDATES");
        EXPECT_EQ(column("Employees", "ModifiedDate", target).toInt(), today);
        // Profile and schedule are both copied to the row, yet one snapshot is taken, not one for
        // each copy.
        EXPECT_EQ(snapshotsOf(target), 1);
    }
    // Birch is the template's main approver: he keeps his own, and is named.
    EXPECT_EQ(column("Employees", "AttendanceApprovedBy_Main", birch).toLongLong(), ash);
    EXPECT_EQ(column("Employees", "AttendanceApprovedBy_Backup", birch).toLongLong(), cedar);
    EXPECT_EQ(r.keptApprover, QStringList{"Bob Birch"});
    // The snapshot holds the row from before the run.
    EXPECT_EQ(value("SELECT AttendanceApprovedBy_Main FROM Employees_Modifications WHERE RecordID = ?", {ash}).toLongLong(),
              0);
    EXPECT_TRUE(stale());
    // Cedar is written into the targets as their backup approver but is no target himself, so he
    // gets no snapshot.
    EXPECT_EQ(snapshotsOf(cedar), 0);
}

TEST_P(BatchUpdateRunTest, TheScheduleCopyRetimesTheRecordsFromTheEffectiveDate) {
    // The template works on Mondays only, so each other weekday becomes a day off for the targets.
    setWeek(templateId, 7.5f, 11.5f, 12.5f, 15.5f, 7, 7, {"MONDAY"});
    for (qint64 t : {ash, birch}) {
        setWeek(t, 8, 12, 13, 17, 8, 8);
        // The effective day is a Monday and the day before it a Sunday. With four Sunday hours in
        // the old week, that earlier record would fit a rule, so its date alone must keep it
        // unchanged.
        db.Execute("UPDATE Employees SET SUNDAY_FirstHalfStart = 8, SUNDAY_FirstHalfEnd = 12, HoursWorkedSunday = 4 "
                   "WHERE RecordID = ?",
                   {t});
    }
    const qint32 e = kMonday;
    struct Row {
        const char* what;
        qint64 id;
        float duration, start, end, total;
        bool stamped;
    };
    const float kept = -1;  // unchanged
    // Ids are collected while the records are inserted, each row next to the values it should end
    // with. Effective day + 7 and + 14 are Mondays again and use the 7-hour day; + 1 is a Tuesday,
    // off in the new week, so its times and durations fall to 0.
    std::vector<Row> rows = {
        {"whole day x1.5 at 20.00", record(ash, e, 1, 8, 8, 17, {{"TimeMultiplicator", 1.5}, {"HourlyRate", "20"}}),
         7, 7.5f, 15.5f, 10.5f, true},
        {"full day", record(ash, e, 0, 8, 9, 17), 7, 7.5f, 15.5f, 7, true},
        {"first half", record(ash, e + 7, 0, 4, 8, 12), 4, 7.5f, 11.5f, 4, true},
        {"second half", record(ash, e + 7, 0, 4, 13, 17), 3, 12.5f, 15.5f, 3, true},
        {"no rule", record(ash, e, 0, 2, 10, 12), kept, 0, 0, 0, false},
        {"the day before", record(ash, e - 1, 1, 4, 8, 12), kept, 0, 0, 0, false},
        {"cancelled", record(ash, e, 1, 8, 8, 17, {{"CancelledDate", e}}), kept, 0, 0, 0, false},
        {"pending request", record(birch, e + 14, 1, 8, 8, 17, {{"Submitted", 1}}), 7, 7.5f, 15.5f, 7, true},
        {"time claimed", record(birch, e, 1, -8, 0, 0, {{"TotalDuration", -8}}), -7, 7.5f, 15.5f, -7, true},
        {"new day off", record(birch, e + 1, 1, 8, 8, 17), 0, 0, 0, 0, true},
    };
    const batch::RunResult r = run(request({ash, birch}, false, true), e);
    ASSERT_EQ(r.outcome, batch::RunResult::Outcome::Done) << r.errorText.toStdString();
    // Four records of Ash and three of Birch. The one set to zero hours counts as re-timed, while
    // the one without a rule, the earlier one and the cancelled one do not.
    EXPECT_EQ(r.retimedRecords, 7);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // For an unchanged record the old stamp is the proof: a write of the same values would
        // still have replaced JDOE.
        if (row.duration == kept) {
            EXPECT_EQ(column("Attendance", "ModifiedBy", row.id).toString(), "JDOE");
            EXPECT_EQ(column("Attendance", "ModifiedDate", row.id).toInt(), 46100);
            continue;
        }
        EXPECT_FLOAT_EQ(column("Attendance", "Duration", row.id).toFloat(), row.duration);
        EXPECT_FLOAT_EQ(column("Attendance", "StartTime", row.id).toFloat(), row.start);
        EXPECT_FLOAT_EQ(column("Attendance", "EndTime", row.id).toFloat(), row.end);
        EXPECT_FLOAT_EQ(column("Attendance", "TotalDuration", row.id).toFloat(), row.total);
        EXPECT_EQ(column("Attendance", "ModifiedBy", row.id).toString(), "BATCH-UPDATES");
        EXPECT_EQ(column("Attendance", "ModifiedDate", row.id).toInt(), today);
    }
    // WholeDay kept; the cost follows the new total at the record's own rate.
    EXPECT_EQ(column("Attendance", "WholeDay", rows[1].id).toInt(), 0);
    // 7 hours at 1.5 are 10.5, and 10.5 * 20.00 = 210.00, stored in hundredths as 21000.
    EXPECT_EQ(column("Attendance", "ExtendedCost", rows[0].id).toInt(), 21000);
    // This record has no hourly rate, so its cost is 0 although its hours changed.
    EXPECT_EQ(column("Attendance", "ExtendedCost", rows[1].id).toInt(), 0);
    // The 36 columns and the stamp.
    for (const QString& c : history::ScheduleColumns())
        EXPECT_FLOAT_EQ(column("Employees", c, ash).toFloat(), column("Employees", c, templateId).toFloat())
            << c.toStdString();
    EXPECT_EQ(column("Employees", "ModifiedBy", ash).toString(), "BATCH-UPDATES");
    EXPECT_EQ(snapshotsOf(ash), 1);
    EXPECT_TRUE(stale());
}

TEST_P(BatchUpdateRunTest, TheRescaleRewritesWholeOldDaysInTheNewDay) {
    setWeek(templateId, 8, 12, 13, 17, 8, 8);
    const qint64 vacation = category("Vacation", "Vacances");
    const qint64 sick = category("Sick leave", "Maladie");
    // The targets differ in their old day length: 7, 7.5, 7.2 and 8 hours, and none for Eve. The
    // same new day of 8 thus meets whole days, part days and a missing day.
    setWeek(ash, 8, 12, 13, 15, 7, 7);
    setWeek(birch, 8, 12, 13, 15.5f, 7.5f, 7.5f);
    setWeek(cedar, 8, 12, 13, 15.2f, 7.2f, 7.2f);
    const qint64 dale = employee("Dale", "Dee", acme, sales, north);
    setWeek(dale, 8, 12, 13, 17, 8, 8);
    const qint64 eve = employee("Eve", "Eva", acme, sales, north);  // no day length
    struct Row {
        qint64 id;
        float want;
        bool revised;
    };
    // 140 at 7, 150 at 7.5 and 144 at 7.2 are 20 days each, so 160. Dale's 120 at 8 are 15 days
    // and stay 120, yet the row is rewritten and stamped. Ash's 143.5 are 20.5 days, and Eve has
    // no old day to divide by, so both keep their hours.
    const std::vector<Row> rows = {
        {entitlement(ash, vacation, 140), 160, true},      {entitlement(ash, sick, 143.5f), 143.5f, false},
        {entitlement(birch, vacation, 150), 160, true},    {entitlement(cedar, vacation, 144), 160, true},
        {entitlement(dale, vacation, 120), 120, true},     {entitlement(ash, vacation, 140, 0), 140, false},
        {entitlement(ash, sick, 0), 0, false},             {entitlement(eve, vacation, 140), 140, false},
    };
    // The effective date is 0, so the rescale does not depend on any records being re-timed.
    const batch::RunResult r = run(request({ash, birch, cedar, dale, eve}, false, true), 0, true);
    ASSERT_EQ(r.outcome, batch::RunResult::Outcome::Done) << r.errorText.toStdString();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_FLOAT_EQ(column("Entitlements", "AnnualEntitlement", row.id).toFloat(), row.want);
        EXPECT_EQ(column("Entitlements", "ModifiedBy", row.id).toString(), row.revised ? "BATCH-UPDATES" : "JDOE");
    }
    // The lines follow the order of the targets, with tabs between the columns and hours written
    // as hours and minutes.
    EXPECT_EQ(r.revisedSummary, "Previous Entitl.\tRevised Entitl.\tCategory\r\n"
                                "140:00\t160:00\tVacation\r\n150:00\t160:00\tVacation\r\n"
                                "144:00\t160:00\tVacation\r\n120:00\t120:00\tVacation\r\n");
    // 143.5 hours read 143:30. Ash's inactive entitlement and his zero one appear in neither
    // summary, because they were not candidates at all.
    EXPECT_EQ(r.unrevisedSummary, "Entitlement\tCategory\r\n143:30\tSick leave\r\n140:00\tVacation\r\n");

    // No to the rescale: nothing changes.
    const qint64 fresh = entitlement(ash, vacation, 70);
    const batch::RunResult no = run(request({ash}, false, true), 0, false);
    ASSERT_EQ(no.outcome, batch::RunResult::Outcome::Done);
    EXPECT_FLOAT_EQ(column("Entitlements", "AnnualEntitlement", fresh).toFloat(), 70);
    EXPECT_TRUE(no.revisedSummary.isEmpty());
}

// A target's row held by another workstation halfway: nothing of the run stays.
TEST_P(BatchUpdateRunTest, AFailureHalfwayRollsEverythingBack) {
    setWeek(templateId, 7.5f, 11.5f, 12.5f, 15.5f, 7, 7);
    setWeek(ash, 8, 12, 13, 17, 8, 8);
    setWeek(birch, 8, 12, 13, 17, 8, 8);
    const qint64 rec = record(ash, kMonday, 1, 8, 8, 17);
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0 WHERE RecordID = ?", {year});
    // Each round starts from the rows the one before left behind, so it also depends on that run
    // having been undone completely.
    for (const char* step : {"Profile", "Schedule", "Retime"}) {
        SCOPED_TRACE(step);
        // The failure is raised at Birch, the second target, when the work on Ash for the same
        // step may already be done. The hook stays set until the next round replaces it or
        // TearDown clears it.
        batch::setRunStepHook([&, step](const QString& s, qint64 target) {
            if (s == QLatin1String(step) && target == birch) throw dao::DaoError(3260, "Record is locked");
        });
        const batch::RunResult r = run(request({ash, birch}, true, true), kMonday, true);
        EXPECT_EQ(r.outcome, batch::RunResult::Outcome::Failed);
        EXPECT_EQ(r.failedTarget, birch);
        // The error text is the number, a colon and the message.
        EXPECT_EQ(r.errorText, "3260: Record is locked");
        EXPECT_EQ(snapshotsOf(ash) + snapshotsOf(birch), 0);
        EXPECT_EQ(column("Employees", "ModifiedBy", ash).toString(), "");
        EXPECT_FLOAT_EQ(column("Employees", "HoursWorkedDaily", ash).toFloat(), 8);
        EXPECT_FLOAT_EQ(column("Attendance", "Duration", rec).toFloat(), 8);
        // The list must not be marked as stale either, since no employee has changed.
        EXPECT_FALSE(stale());
    }
}

// A snapshot failing at the second target: the run names him, and neither
// target keeps a snapshot or a change.
TEST_P(BatchUpdateRunTest, ASnapshotFailingAtOneTargetNamesHimAndKeepsNothing) {
    setWeek(templateId, 7.5f, 11.5f, 12.5f, 15.5f, 7, 7);
    setWeek(ash, 8, 12, 13, 17, 8, 8);
    // The hook is called for each column written. RecordID comes once in each snapshot row, so its
    // second appearance is the row of the second target, Birch.
    int rows = 0;
    history::setColumnWriteHook([&](const QString&, const QString& column) {
        if (column == QLatin1String("RecordID") && ++rows == 2) throw dao::DaoError(3163, "Field too small");
    });
    const batch::RunResult r = run(request({ash, birch}, true, true), kMonday, true);
    // TearDown clears the run's step hook but not this one, so it is removed as soon as the run is
    // over.
    history::setColumnWriteHook({});
    EXPECT_EQ(r.outcome, batch::RunResult::Outcome::Failed);
    EXPECT_EQ(r.failedTarget, birch);
    EXPECT_EQ(r.errorText, "3163: Field too small");
    EXPECT_EQ(snapshotsOf(ash) + snapshotsOf(birch), 0);
    EXPECT_FLOAT_EQ(column("Employees", "HoursWorkedDaily", ash).toFloat(), 8);
}

// Another workstation holding a target's row when the run starts: the run
// writes nothing and says so.
TEST_P(BatchUpdateRunTest, ATargetHeldByAnotherWorkstationStopsTheRunBeforeAnyWrite) {
    setWeek(templateId, 7.5f, 11.5f, 12.5f, 15.5f, 7, 7);
    const int kept = dao::DBEngine::busyTimeout();
    // The run has to wait for a lock that will not be released, so a short timeout keeps the test
    // quick. The old value is put back below, because the setting belongs to the engine and not to
    // one workspace.
    dao::DBEngine::setBusyTimeout(300);
    dao::Workspace second = dao::DBEngine::CreateWorkspace();
    dao::Database other = openMain(second);
    other.BeginTrans();
    // Setting a column to itself changes no value but takes the lock, which the open transaction
    // then holds for the whole run.
    other.Execute("UPDATE Employees SET City = City WHERE RecordID = ?", {birch});
    const batch::RunResult r = run(request({ash, birch}, true, true), kMonday, true);
    // The lock is given up before the checks, so that they read the rows without waiting.
    other.Rollback();
    second.Close();
    dao::DBEngine::setBusyTimeout(kept);
    EXPECT_EQ(r.outcome, batch::RunResult::Outcome::Failed);
    // Which of the two numbers comes depends on how the lock is met, so either is accepted.
    EXPECT_TRUE(r.errorText.startsWith("3211") || r.errorText.startsWith("3260")) << r.errorText.toStdString();
    EXPECT_EQ(snapshotsOf(ash) + snapshotsOf(birch), 0);
    // Ash was never given a week, so his day length is still 0 and not the template's 7.
    EXPECT_FLOAT_EQ(column("Employees", "HoursWorkedDaily", ash).toFloat(), 0);
}

// A target deactivated at another workstation after the window listed him
// (an export, a departure): the run writes nothing, to him or to anyone,
// and names him, so that his row stays as it was deactivated.
TEST_P(BatchUpdateRunTest, ATargetDeactivatedElsewhereSinceTheListStopsTheRunBeforeAnyWrite) {
    setWeek(templateId, 7.5f, 11.5f, 12.5f, 15.5f, 7, 7);
    const qint64 kept = record(birch, kMonday, 1, 8, 0, 0);
    // The deactivation comes after the fixture listed Birch as an employee and before the run, so
    // the run has to look at the target's row again.
    onMain("UPDATE Employees SET DeactivatedDate = ?, DeactivatedBy = 'OTHER' WHERE RecordID = ?", {today, birch});
    const batch::RunResult r = run(request({ash, birch}, true, true), kMonday, true);
    // This is an outcome of its own, apart from Failed: no statement went wrong, and the names are
    // returned so that the user can be told who changed.
    EXPECT_EQ(r.outcome, batch::RunResult::Outcome::TargetsChanged);
    EXPECT_EQ(r.changedTargets, QStringList{"Bob Birch"});
    EXPECT_EQ(snapshotsOf(ash) + snapshotsOf(birch), 0);
    for (qint64 target : {ash, birch}) {
        // Ash is checked as well, although nothing is wrong with his row: one changed target stops
        // the run for all.
        EXPECT_FLOAT_EQ(column("Employees", "HoursWorkedDaily", target).toFloat(), 0);
        EXPECT_NE(column("Employees", "ModifiedBy", target).toString(), "BATCH-UPDATES");
    }
    EXPECT_FLOAT_EQ(column("Attendance", "Duration", kept).toFloat(), 8);
    const batch::Message told = batch::TargetsChangedMessage(r.changedTargets);
    EXPECT_TRUE(told.text.contains("Bob Birch"));
    EXPECT_TRUE(told.text.contains("another workstation"));
}

TEST_P(BatchUpdateRunTest, OnlyTheAdministratorsOwnRowRunsABatch) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        batch::Refusal want;
    };
    // The cases build on each other, since what one arranges stays in the database for the next.
    const std::vector<Case> cases = {
        {"ADMIN logged in on a year's row",
         [&] {
             // The login name is right, but the row is one of the current year, so the name ADMIN
             // by itself must not be enough.
             glUserID = qint32(employee("Impostor", "Ivan", acme, sales, north,
                                        {{"LoginID", "ADMIN"}, {"AccessToEmployeesModule", 1}}));
         },
         batch::Refusal::NotAdministrator},
        {"no employees module", [&] { db.Execute("UPDATE Employees SET AccessToEmployeesModule = 0 WHERE RecordID = ?", {admin}); },
         batch::Refusal::NoEmployeesRight},
        {"the year closed meanwhile",
         [&] {
             // Gives back the right that the case before took away, so the closed year is the one
             // reason left to refuse.
             db.Execute("UPDATE Employees SET AccessToEmployeesModule = 1 WHERE RecordID = ?", {admin});
             db.Execute("UPDATE FiscalYears SET ClosedDate = 46300 WHERE RecordID = ?", {year});
         },
         batch::Refusal::YearClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        batch::RunRequest req = request({ash}, true, false);
        // request() fills in the real administrator, so the login that this case arranged must be
        // put in by hand.
        req.userId = glUserID;
        const batch::RunResult r = run(req);
        EXPECT_EQ(r.outcome, batch::RunResult::Outcome::Refused);
        EXPECT_EQ(r.refusal, c.want);
        EXPECT_EQ(snapshotsOf(ash), 0);
        // The first case logged the impostor in; without this the next ones would be refused for
        // the wrong reason.
        glUserID = qint32(admin);
    }
}

TEST_P(BatchUpdateRunTest, TheQuestionsComeBeforeAnyWrite) {
    setWeek(ash, 8, 12, 13, 17, 8, 8);
    int pickerShown = 0;
    auto picker = [&](qint32 answer) {
        return [&pickerShown, answer] {
            ++pickerShown;
            // While the picker is open, these globals tell it that a schedule change is being
            // dated and which day to offer first. The flag must be 0 again once the questions are
            // over, as the loop below checks.
            EXPECT_EQ(gblnScheduleChangeDate, -1);
            EXPECT_EQ(glEffectiveDate, kYearStart);
            return answer;
        };
    };
    // Day length 0: the notice, no picker without live records, no rescale question.
    setWeek(templateId, 8, 12, 13, 17, 8, 0);
    // Ash has no records yet, so there is nothing to date and the picker stays closed. A template
    // without a day length leaves the rescale no new day to use, so that question is not asked
    // either.
    std::optional<batch::RunAnswers> a = batch::AskRunQuestions(db, request({ash}, false, true), picker(0));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->effectiveDate, 0);
    EXPECT_FALSE(a->rescale);
    EXPECT_EQ(pickerShown, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "IMPORTANT!  -  READ THIS MESSAGE CAREFULLY...");
    EXPECT_TRUE(prompter.messages[0].outline);

    // With live records: Cancel, then A, B or C; then the rescale question.
    setWeek(templateId, 8, 12, 13, 17, 8, 8);
    // From here on Ash has a live record, which is what brings up the picker.
    record(ash, kMonday, 1, 8, 8, 17);
    struct Case {
        int button;  // 1..3: «A» «B» «C»
        qint32 want;
    };
    // The three buttons answer for a cancelled picker: the first takes the start of the year, the
    // second takes today, and the third gives 0, so no record is re-timed.
    for (const Case& c : {Case{1, kYearStart}, Case{2, today}, Case{3, 0}}) {
        SCOPED_TRACE(c.button);
        prompter.messages.clear();
        // The answers are used in the order in which the boxes appear: the choice of date first,
        // then the rescale.
        prompter.answerButton(c.button).answerButton(2);  // then No to the rescale
        a = batch::AskRunQuestions(db, request({ash}, false, true), picker(0));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->effectiveDate, c.want);
        EXPECT_FALSE(a->rescale);
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[0].title, "ATTENTION!");
        EXPECT_EQ(prompter.messages[0].captions, (QStringList{"  «A»  ", "  «B»  ", "  «C»  "}));
        EXPECT_EQ(prompter.messages[1].title, "UPDATING ANNUAL ENTITLEMENTS:");
        EXPECT_TRUE(prompter.messages[1].outline);
        EXPECT_EQ(gblnScheduleChangeDate, 0);
    }
    // A day picked: no question; Yes to the rescale.
    prompter.messages.clear();
    prompter.answerButton(1);
    // A picked day settles the date, so the one message left is the rescale question, and the
    // first button says Yes.
    a = batch::AskRunQuestions(db, request({ash}, false, true), picker(kMonday));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->effectiveDate, kMonday);
    EXPECT_TRUE(a->rescale);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(snapshotsOf(ash), 0);

    // A template gone: its message, and no answers.
    prompter.messages.clear();
    batch::RunRequest gone = request({ash}, false, true);
    // No employee has this id. The result is empty, which the caller must keep apart from answers
    // that hold a date of 0 and no rescale.
    gone.templateId = 999999;
    EXPECT_FALSE(batch::AskRunQuestions(db, gone, picker(0)));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.indexOf("work schedule of the selected employee"), -1);
}

// «B» in a year wholly past or wholly to come: every record from today on.
TEST_P(BatchUpdateRunTest, TodayAsTheEffectiveDateCoversTheRecordsFromTodayOn) {
    setWeek(templateId, 7.5f, 11.5f, 12.5f, 15.5f, 7, 7);
    setWeek(ash, 8, 12, 13, 17, 8, 8);
    const qint64 past = record(ash, kMonday, 1, 8, 8, 17);
    // The record's day lies before today, so the schedule is copied while the record keeps its 8
    // hours.
    const batch::RunResult r = run(request({ash}, false, true), today);
    ASSERT_EQ(r.outcome, batch::RunResult::Outcome::Done);
    EXPECT_EQ(r.retimedRecords, 0);
    EXPECT_FLOAT_EQ(column("Attendance", "Duration", past).toFloat(), 8);
    // Ash already has the new 7-hour week from the first run, so the record's 8 hours and its
    // times no longer match his old day. WholeDay is what still makes it fit. The date, a year
    // before the record, stands for a today that comes before it.
    const batch::RunResult future = run(request({ash}, false, true), kMonday - 365);
    EXPECT_EQ(future.retimedRecords, 1);
}

// The copy, the re-timing and the rescale write a batch of rows a
// statement; the rows must be those of one statement per row, with values
// no decimal writes exactly and more records than one statement takes.
TEST_P(BatchUpdateRunTest, TheBatchedWritesLeaveTheRowsOfOneStatementPerRow) {
    // Values such as 7.3 and 11.7 have no exact binary form, so any difference in how the batch
    // passes its numbers would show in the comparison.
    setWeek(templateId, 7.3f, 11.7f, 12.1f, 15.9f, 7.1f, 7.1f);
    setWeek(ash, 8, 12, 13, 17, 8, 8);
    setWeek(birch, 8.2f, 12.2f, 13.2f, 17.3f, 8.3f, 8.3f);
    // Cedar has no Wednesday, so his Wednesday records meet an old day off and fit no rule. This
    // leaves gaps among the ids of the records to be written.
    setWeek(cedar, 8, 12, 13, 17, 8, 8, {"MONDAY", "TUESDAY"});
    // Monday 5 January 2026, so d, d + 1 and d + 2 are a Monday, a Tuesday and a Wednesday.
    const qint32 firstMonday = kYearStart + 4;
    db.BeginTrans();
    for (int week = 0; week < 30; ++week) {
        for (qint64 t : {ash, birch, cedar}) {
            const qint32 d = firstMonday + 7 * week;
            record(t, d, 1, 8, 8, 17, {{"HourlyRate", "19.99"}, {"TimeMultiplicator", 1.5}});
            record(t, d + 1, 0, 4, 8, 12);
            record(t, d + 2, 0, 4.1f, 13.2f, 17.3f, {{"HourlyRate", "7"}});
        }
        // Another employee's records between the targets' keep their values.
        if (week % 3 == 0) record(templateId, firstMonday + 7 * week, 1, 8, 8, 17);
    }
    db.CommitTrans();
    const qint64 vacation = category("Vacation", "Vacances");
    const qint64 sick = category("Sick", "Maladie");
    for (qint64 t : {ash, birch, cedar}) {
        // 80 hours are 10 whole days of 8 for Ash and Cedar but no whole number of Birch's 8.3.
        // The 16.6 below are 2 days for Birch and none for the others, so each target has both
        // revised and unrevised rows.
        entitlement(t, vacation, 80);
        entitlement(t, sick, 37.35f);
        entitlement(t, sick, 16.6f);
    }
    // The targets are not in the order of their ids, so the result must not depend on that order.
    const batch::RunRequest r = request({birch, ash, cedar}, false, true);
    const qint32 from = kYearStart + 30;
    std::vector<qint64> written = r.targets;
    // The template is no target, but its rows are compared too, so a write to its records would be
    // noticed.
    written.push_back(templateId);

    // The reference is written, read and rolled back, so that the batched runs start from the very
    // same rows.
    db.BeginTrans();
    scheduleCopyRowByRow(db, r, from);
    const QStringList reference = targetRows(db, written);
    db.Rollback();

    // The server's cuttings of the records into statements: as the run
    // makes them, every record by its id, pieces of three (those without a
    // gap by place, the others by their ids), and all of them by place in one.
    const std::size_t all = std::numeric_limits<std::size_t>::max();
    // Each cutting changes how the records are grouped into statements and must not change the
    // rows. With the shortest run set to the largest number, no run is long enough to go by place,
    // so all records go by their ids.
    for (const auto& [name, runs] : {std::pair{"as made", batch::RetimeRuns{}},
                                     std::pair{"by ids", batch::RetimeRuns{{.shortestRun = all}}},
                                     std::pair{"pieces", batch::RetimeRuns{{3, 2, 1}, 3}},
                                     std::pair{"one by place", batch::RetimeRuns{{all, 1, all}, all}}}) {
        SCOPED_TRACE(name);
        db.BeginTrans();
        batch::RunResult result;
        // The steps are called directly, inside the transaction the test has opened, so that the
        // rows can be read before they are undone.
        batch::WriteRunSteps(db, r, batch::RunAnswers{from, true}, result, runs);
        const QStringList batched = targetRows(db, written);
        // Comes before the checks, because a failing ASSERT leaves the test at once and would
        // leave the transaction open.
        db.Rollback();
        ASSERT_EQ(result.outcome, batch::RunResult::Outcome::Done) << result.errorText.toStdString();
        // The first four weeks lie before the effective day, which leaves 26. Their whole-day
        // Mondays make 26 * 3 = 78, so passing 80 takes half days as well.
        EXPECT_GT(result.retimedRecords, 80);  // more than one UPDATE holds
        EXPECT_FALSE(result.revisedSummary.isEmpty());
        EXPECT_EQ(batched, reference);
    }
}

// Runs each test of the suite on both engines, which matters most for the locking and for the way
// the records are cut into statements.
TALLYRA_ON_BOTH_ENGINES(BatchUpdateRunTest);

} // namespace

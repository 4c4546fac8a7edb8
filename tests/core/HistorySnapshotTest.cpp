// Change history: snapshots hold exactly the stored row, never a password,
// run inside their caller's transaction, and a batch run reads its own
// snapshots back.
#include "support/EngineTest.h"
#include "support/MainRows.h"
#include "support/TestCosts.h"

#include "core/History.h"
#include "db/DatabaseSchema.h"

using namespace history;

namespace {

// Copies Employees rows into Employees_Modifications and compares the copies with the rows they
// came from. A save runs snapshot, change and commit in that order inside one transaction, so
// history holds the state before the change and a failure at any point leaves neither. Failures
// arrive in two ways: a snapshot can report an error number in its SnapshotOutcome, while a
// failing statement throws a DaoError. Batch runs also remember which snapshot they took for each
// target, so that they can read the old work schedule back later.
class HistorySnapshotTest : public MainSessionTest {
protected:
    void TearDown() override {
        // A hook left in place would go on failing column writes in the tests that follow.
        setColumnWriteHook({});
        MainSessionTest::TearDown();
    }

    qint64 addEmployee(const QString& family, std::map<QString, QVariant> more = {}) {
        more["FamilyName"] = family;
        more["FiscalYear"] = 1;
        return insertRow(db, "Employees", more);
    }
    QVariant historyValue(qint64 id, const QString& column) {
        // ID is the history row's own key; the employee's key is kept in RecordID. The column name
        // is joined into the text because a parameter can stand only for a value.
        return db.Scalar("SELECT \"" + column + "\" FROM Employees_Modifications WHERE ID = ?", {id});
    }
    int historyRows() { return db.Scalar("SELECT COUNT(*) FROM Employees_Modifications").toInt(); }

    // The employee window's save: snapshot, then the change, in one
    // transaction; a failed snapshot stops it before the change.
    SnapshotOutcome modify(qint64 employee, const QString& family, bool changeFails = false) {
        // Undoes everything when it goes out of scope without Commit, which covers both the early
        // return below and a thrown error.
        dao::Transaction t(db);
        const SnapshotOutcome o = LogEmployeeModification(db, employee, EmployeeSnapshot::EmployeeWindow);
        if (!o.ok()) return o;
        db.Execute("UPDATE Employees SET FamilyName = ?, ModifiedBy = 'BOSS', ModifiedDate = 46000 WHERE RecordID = ?",
                   {family, employee});
        // Fails after both the snapshot and the update have been written, so only the rollback can
        // remove them.
        if (changeFails) db.Execute("UPDATE NoSuchTable SET X = 1");
        t.Commit();
        return o;
    }

};

// A value of every kind for each column of Employees, as a first save
// leaves them (never modified: ModifiedBy empty, ModifiedDate 0).
std::map<QString, QVariant> everyColumnFilled() {
    std::map<QString, QVariant> values;
    int n = 0;
    // Walking the schema brings a newly added column into the test without a change here.
    for (const schema::Column& c : schema::findMainTable("Employees")->columns) {
        // Counted for each column, skipped ones too, so that most numbers differ from their
        // neighbours and a value copied into the wrong column shows.
        ++n;
        switch (c.kind) {
        case schema::Kind::Autonumber: continue;
        // Accents and the backtick must survive the copy unchanged; the cut at 35 characters keeps
        // the text short for the column.
        case schema::Kind::Text: values[c.name] = QString("Éloïse`s %1").arg(c.name).left(35); break;
        case schema::Kind::Flag: values[c.name] = n % 2; break;
        case schema::Kind::Int16: values[c.name] = 100 + n; break;
        case schema::Kind::Hours: values[c.name] = n + 0.25; break;
        // Has more digits than a single can hold, so a copy that passes through float no longer
        // compares equal.
        case schema::Kind::Double: values[c.name] = 23.456789; break;
        case schema::Kind::DateTime: values[c.name] = 46000.625; break;
        default: values[c.name] = 40000 + n; break;
        }
    }
    // These come after the loop because it has already given the same columns general values.
    values["FiscalYear"] = 1;
    values["MONDAY_FirstHalfStart"] = double(float(0.0000001));  // midnight as a start, stored single
    values["ModifiedBy"] = QString();
    values["ModifiedDate"] = 0;
    // Must not be empty: otherwise the check that no password reaches the history would pass
    // without proving anything.
    values["Password"] = FixtureDigest("secret");
    return values;
}

TEST_P(HistorySnapshotTest, EachVariantCopiesTheStoredRowColumnByColumnButNeverThePassword) {
    const qint64 other = addEmployee("Other");
    // Puts a row of another employee in the history first, so each later snapshot must get a
    // higher ID and name the right employee.
    const qint64 earlier = LogEmployeeModification(db, other, EmployeeSnapshot::EmployeeWindow).id;
    const qint64 employee = insertRow(db, "Employees", everyColumnFilled());

    struct Case {
        EmployeeSnapshot variant;
        bool copiesUsername;
    };
    for (const Case& c : {Case{EmployeeSnapshot::EmployeeWindow, true}, Case{EmployeeSnapshot::BatchUpdates, true},
                          Case{EmployeeSnapshot::Transfer, false}}) {
        SCOPED_TRACE(int(c.variant));
        const QStringList columns = EmployeeSnapshotColumns(c.variant);
        // The Transfer variant leaves out exactly one column, Username, hence 95 instead of 96.
        EXPECT_EQ(columns.size(), c.copiesUsername ? 96 : 95);
        const SnapshotOutcome o = LogEmployeeModification(db, employee, c.variant);
        ASSERT_TRUE(o.ok()) << o.errorText().toStdString();
        EXPECT_GT(o.id, earlier);
        EXPECT_EQ(historyValue(o.id, "RecordID").toLongLong(), employee);
        for (const QString& column : columns) {
            ASSERT_NE(schema::findMainTable("Employees")->column(column), nullptr) << column.toStdString();
            // Both sides are read from the database, so rounding done on storing affects them
            // alike and exact equality can be asked for.
            EXPECT_EQ(historyValue(o.id, column),
                      db.Scalar("SELECT \"" + column + "\" FROM Employees WHERE RecordID = ?", {employee}))
                << column.toStdString();
        }
        // Fixed values guard against a case the loop cannot see: source and copy damaged in the
        // same way.
        EXPECT_EQ(historyValue(o.id, "FamilyName").toString(), "Éloïse`s FamilyName");
        EXPECT_EQ(historyValue(o.id, "MONDAY_FirstHalfStart").toDouble(), double(float(0.0000001)));
        EXPECT_EQ(historyValue(o.id, "ModifiedBy").toString(), "");
        EXPECT_EQ(historyValue(o.id, "ModifiedDate").toInt(), 0);
        EXPECT_EQ(historyValue(o.id, "Username").toString(), c.copiesUsername ? "Éloïse`s Username" : "");
    }
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Employees_Modifications WHERE Password <> ''").toInt(), 0);
}

TEST_P(HistorySnapshotTest, SnapshotsStandInSaveOrderAcrossWorkstations) {
    const qint64 employee = addEmployee("First");
    auto second = dao::DBEngine::CreateWorkspace();
    dao::Database other = openMain(second);

    std::vector<qint64> ids;
    // Each snapshot holds the name from before its own save: the first has First, the one from the
    // other connection Second, the last Third. Fourth is in no snapshot.
    ids.push_back(modify(employee, "Second").id);
    ids.push_back(LogEmployeeModification(other, employee, EmployeeSnapshot::Transfer).id);
    other.Execute("UPDATE Employees SET FamilyName = 'Third', ModifiedBy = 'ELSE' WHERE RecordID = ?", {employee});
    ids.push_back(modify(employee, "Fourth").id);
    second.Close();

    ASSERT_EQ(ids.size(), 3u);
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    const QStringList expected = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(historyValue(ids[size_t(i)], "FamilyName").toString(), expected[i]);
    // The second snapshot holds what the first change wrote, author included.
    EXPECT_EQ(historyValue(ids[1], "ModifiedBy").toString(), "BOSS");
    EXPECT_EQ(historyValue(ids[1], "ModifiedDate").toInt(), 46000);
}

TEST_P(HistorySnapshotTest, AFailedSnapshotOrChangeLeavesNeitherBehind) {
    struct Case {
        const char* what;
        // Runs after the employee is inserted and just before the save.
        std::function<void()> arrange;
        bool missingEmployee;
        bool changeFails;
        long expected;
    };
    const std::vector<Case> cases = {
        {"a column's write fails",
         [] {
             setColumnWriteHook([](const QString&, const QString& column) {
                 // Breaks the copy partway through the columns, so a half-filled history row would
                 // be left if the failure were not undone.
                 if (column == "HoursWorkedDaily") throw dao::DaoError(3163, "Field too small");
             });
         },
         false, false, 3163},
        {"no row has the key", [] {}, true, false, 3021},
        {"the change fails after the snapshot", [] {}, false, true, 3078},
        // Last: the history table is gone for good.
        {"the history table is missing", [this] { structureOnMain("DROP TABLE Employees_Modifications"); }, false, false,
         3078},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 employee = addEmployee("Before");
        c.arrange();
        // Asked after arrange, since the last case drops the table and counting its rows would
        // then throw.
        const bool tableThere = db.TableExists("Employees_Modifications");
        const int before = tableThere ? historyRows() : 0;
        // A snapshot error comes back in the outcome and a failed change as an exception; both end
        // up in these two variables. A number still at 0 means the save went through.
        long number = 0;
        QString description;
        try {
            const SnapshotOutcome o = modify(c.missingEmployee ? employee + 1000 : employee, "After", c.changeFails);
            number = o.errorNumber;
            description = o.errorDescription;
        } catch (const dao::DaoError& e) {
            number = e.number();
            description = e.description();
        }
        // Cleared at once, or the next case would fail for this case's reason.
        setColumnWriteHook({});
        EXPECT_EQ(number, c.expected);
        EXPECT_FALSE(description.isEmpty());
        if (tableThere) {
            // For the change that fails after its snapshot, an unchanged count shows that the
            // snapshot was rolled back too.
            EXPECT_EQ(historyRows(), before);
        }
        EXPECT_EQ(db.Scalar("SELECT FamilyName FROM Employees WHERE RecordID = ?", {employee}).toString(), "Before");
    }
}

TEST_P(HistorySnapshotTest, ABatchRunReadsBackItsOwnSnapshotNotTheNewest) {
    const qint64 first = addEmployee("One", {{"HoursWorkedMonday", 7.5}, {"MONDAY_FirstHalfStart", 0.0000001},
                                             {"SUNDAY_SecondHalfEnd", 17.25}, {"HoursWorkedDaily", 7.5}});
    const qint64 second = addEmployee("Two", {{"HoursWorkedDaily", 6}});
    const qint64 outside = addEmployee("Three");

    BatchRunSnapshots run;
    {
        dao::Transaction t(db);
        ASSERT_TRUE(run.TakeAll(db, {first, second, first}).ok());
        EXPECT_EQ(historyRows(), 2);  // a target named twice has one snapshot
        EXPECT_LT(run.SnapshotOf(first), run.SnapshotOf(second));  // taken in the targets' order
        db.Execute("UPDATE Employees SET HoursWorkedMonday = 4, MONDAY_FirstHalfStart = 9, SUNDAY_SecondHalfEnd = 12,"
                   " HoursWorkedDaily = 4, ModifiedBy = 'BATCH-UPDATES' WHERE RecordID IN (?, ?)",
                   {first, second});
        t.Commit();
    }
    // Another workstation snapshots the changed row meanwhile.
    auto elsewhere = dao::DBEngine::CreateWorkspace();
    // This newer snapshot holds the changed hours, 4. A lookup by the employee's latest history
    // row would return it instead of the 7.5 the run saved.
    ASSERT_TRUE(LogEmployeeModification(openMain(elsewhere), first, EmployeeSnapshot::EmployeeWindow).ok());
    elsewhere.Close();

    const std::optional<WorkSchedule> before = run.PreviousSchedule(db, first);
    ASSERT_TRUE(before.has_value());
    // Days are indexed from Sunday: 0 is Sunday and 1 is Monday.
    EXPECT_FLOAT_EQ(before->hoursWorked[1], 7.5f);
    // The tiny start value must come back as the same single; a 0 in its place fails.
    EXPECT_EQ(before->firstHalfStart[1], float(0.0000001));
    EXPECT_FLOAT_EQ(before->secondHalfEnd[0], 17.25f);
    EXPECT_FLOAT_EQ(before->hoursWorkedDaily, 7.5f);
    EXPECT_FLOAT_EQ(run.PreviousSchedule(db, second)->hoursWorkedDaily, 6.0f);
    EXPECT_FALSE(run.PreviousSchedule(db, outside).has_value());  // nothing to re-time
    EXPECT_EQ(ScheduleColumns().size(), 36);
}

TEST_P(HistorySnapshotTest, ABatchRunStopsAtATargetWithoutARowAndAppendsNothing) {
    const qint64 a = addEmployee("A");
    const qint64 b = addEmployee("B");
    BatchRunSnapshots run;
    SnapshotOutcome o;
    {
        dao::Transaction t(db);
        std::vector<qint64> reached;
        // b was inserted last, so b + 50 has no row. The callback hears of each target as it is
        // reached, so the last one noted is the one that failed.
        o = run.TakeAll(db, {a, b + 50, b}, [&reached](qint64 target) { reached.push_back(target); });
        ASSERT_FALSE(reached.empty());
        EXPECT_EQ(reached.back(), b + 50);  // the target without a row is named
        // Without the commit the snapshot already taken of a disappears at the end of this block.
        if (o.ok()) t.Commit();
    }
    // The rows are gone with the transaction, so the run must forget their numbers too; SnapshotOf
    // then answers 0.
    if (!o.ok()) run.Clear();
    EXPECT_EQ(o.errorNumber, 3021);
    EXPECT_FALSE(run.Taken());
    EXPECT_EQ(run.SnapshotOf(a), 0);
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(HistorySnapshotTest, AUnitSnapshotCopiesItsListAndLeavesTheRestEmpty) {
    const qint64 department = insertRow(db, "Departments",
                                        {{"FiscalYear", 1}, {"DepartmentEnglishName", "Payroll"},
                                         {"DepartmentFrenchName", "Paie"}, {"ModifiedBy", "JDOE"}});
    // Only the two named columns and the key are to be copied. The French name and ModifiedBy are
    // filled in the source, so their empty copies prove that the list is obeyed.
    EXPECT_EQ(AppendSnapshot(db, "Departments", department, {"FiscalYear", "DepartmentEnglishName"}), 0);
    dao::Recordset r = db.OpenRecordset("SELECT * FROM Departments_Modifications");
    ASSERT_FALSE(r.isEOF());
    EXPECT_EQ(r.Fields("RecordID").toLongLong(), department);
    EXPECT_EQ(r.Fields("DepartmentEnglishName").toString(), "Payroll");
    EXPECT_EQ(r.Fields("DepartmentFrenchName").toString(), "");
    EXPECT_EQ(r.Fields("ModifiedBy").toString(), "");
    r.Close();
    // This table is turned down with a thrown DaoError, not with a returned number.
    EXPECT_THROW(AppendSnapshot(db, "FiscalYears", 1, {"FiscalYearName"}), dao::DaoError);
}

TALLYRA_ON_BOTH_ENGINES(HistorySnapshotTest);

} // namespace

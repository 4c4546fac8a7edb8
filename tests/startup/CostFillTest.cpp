// The 1.10 upgrade's cost fill, set-wise, against the record-by-record walk
// it replaces: the same text, unit cost and extended cost on every record.
#include "StartupDatabases.h"

#include "startup/AttendanceCostFill.h"

#include <cmath>

namespace {

// Runs two ways of filling the cost columns of Attendance over the same records and compares the
// whole table afterwards, printed as text. attend() writes the records, costs() reads them back in
// RecordID order, and attendanceIndexes() reads the index definitions, so a fill that disturbs
// either one shows up. Each of these helpers opens and closes its own workspace, so a fill has to
// be committed before its result is read. The later tests cover a fill that breaks off and a fill
// of only some of the columns. Everything runs on both engines.
class CostFillTest : public StartupTest {
protected:
    const QStringList costColumns{"HourlyRate", "UnitCost", "ExtendedCost"};

    // The walk as the upgrade first did it: one UPDATE per record.
    static void fillRecordByRecord(dao::Database db, int year) {
        // The rates are collected before anything is written, because the choice below between
        // zeroing the year and walking its employees needs all of them.
        std::vector<std::pair<qint64, float>> employees;
        for (auto rs = db.OpenRecordset("SELECT RecordID, HourlyRate FROM Employees WHERE FiscalYear = ? ORDER BY RecordID",
                                        {year});
             !rs.isEOF(); rs.MoveNext())
            employees.emplace_back(rs.Fields("RecordID").toLongLong(), RateOf(rs.Fields("HourlyRate")));
        // A year without employees leaves its attendance untouched; without this return, none_of
        // on an empty list would be true and the whole year would be zeroed.
        if (employees.empty()) return;
        // This branch goes by the record's FiscalYear, so it also reaches records whose employee
        // belongs to another year; the walk below goes by employee.
        if (std::none_of(employees.begin(), employees.end(), [](const auto& e) { return e.second > 0; })) {
            db.Execute("UPDATE Attendance SET HourlyRate = '0.00', UnitCost = 0, ExtendedCost = 0 WHERE FiscalYear = ?",
                       {year});
            return;
        }
        // An employee at rate 0 in a year where somebody else has a rate is still walked here, so
        // those records are written too.
        for (const auto& [id, rate] : employees) {
            // The records are picked by EmployeeID alone, whatever their own fiscal year. The
            // duration is narrowed to float before the multiplication, so a set-wise fill has to
            // round the same way to match.
            for (auto rs = db.OpenRecordset("SELECT RecordID, TotalDuration FROM Attendance WHERE EmployeeID = ? "
                                            "ORDER BY RecordID",
                                            {id});
                 !rs.isEOF(); rs.MoveNext())
                db.Execute("UPDATE Attendance SET HourlyRate = ?, UnitCost = ?, ExtendedCost = ? WHERE RecordID = ?",
                           {RateText(rate), UnitCostOf(rate),
                            ExtendedCostOf(rate, float(rs.Fields("TotalDuration").toDouble())), rs.Fields("RecordID").Value()});
        }
    }

    // One line per record, such as "1: 12.5 | 1250 | 9375", so that comparing two lists covers the
    // text of the rate as well as both numbers.
    QStringList costs() {
        QStringList out;
        auto ws = dao::DBEngine::CreateWorkspace();
        for (auto rs = openMain(ws).OpenRecordset(
                 "SELECT RecordID, HourlyRate, UnitCost, ExtendedCost FROM Attendance ORDER BY RecordID");
             !rs.isEOF(); rs.MoveNext())
            out << QStringLiteral("%1: %2 | %3 | %4")
                       .arg(rs.Fields("RecordID").toString(), rs.Fields("HourlyRate").toString(),
                            rs.Fields("UnitCost").toString(), rs.Fields("ExtendedCost").toString());
        ws.Close();
        return out;
    }

    // The indexes of Attendance as the engine writes them down.
    QStringList attendanceIndexes() {
        // PostgreSQL folds unquoted names to lower case, hence 'attendance' there and 'Attendance'
        // in SQLite. Sorting by name keeps the list equal when indexes are rebuilt in another
        // order.
        const QString sql = engine() == Engine::Server
                                ? "SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() AND "
                                  "tablename = 'attendance' ORDER BY indexname"
                                : "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Attendance' "
                                  "ORDER BY name";
        QStringList out;
        auto ws = dao::DBEngine::CreateWorkspace();
        for (auto rs = openMainAsOwner(ws).OpenRecordset(sql); !rs.isEOF(); rs.MoveNext())
            out << rs.Fields(engine() == Engine::Server ? "indexdef" : "sql").toString();
        ws.Close();
        return out;
    }

    // Records written through one connection (hundreds of them).
    void attend(int year, int employee, const QVariantList& durations) {
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = openMain(ws);
        // A single transaction spares a commit for each of the hundreds of inserts; it must be
        // committed before the workspace closes.
        dao::Transaction transaction(db);
        for (const QVariant& d : durations)
            db.Execute("INSERT INTO Attendance (FiscalYear, EmployeeID, TotalDuration) VALUES (?, ?, ?)", {year, employee, d});
        transaction.Commit();
        ws.Close();
    }
};

TEST_P(CostFillTest, TheSetWiseFillGivesWhatTheRecordByRecordWalkGives) {
    const int shown = addYear("2004", 1, 2), next = addYear("2005", 3, 4), other = addYear("2003", 5, 6);
    // Durations of the usual kinds: whole and part days, time claimed stored
    // negative, a third of an hour, none at all.
    const QVariantList durations = {7.5, 8.0, -4.0, 0.25, 0.0, double(1.0f / 3.0f), 3.75, -7.5};
    // The 0 among positive rates tests an unpaid employee in a paid year; 7.33, 0.1 and 1234.56
    // have no exact binary form, so a different order of rounding can show.
    const double rates[] = {12.5, 15.75, 0, 20, 7.33, 0.1, 1234.56};
    int count = 0;
    for (double rate : rates) {
        const int employee = addEmployee("E" + QString::number(++count), "x", shown, {{"HourlyRate", rate}});
        attend(shown, employee, durations);
    }
    // One employee with more distinct durations than one statement takes.
    const int busy = addEmployee("BUSY", "x", shown, {{"HourlyRate", 9.99}});
    QVariantList many;
    // Runs from 0.005 to 4.495 in steps of 0.01, all distinct; the odd half-hundredths also strain
    // the rounding.
    for (int i = 0; i < 450; ++i) many << 0.01 * i + 0.005;
    attend(shown, busy, many);
    // The next year: no rate above 0, so every record of it reads "0.00".
    for (double rate : {0.0, 0.0}) {
        const int employee = addEmployee("N" + QString::number(++count), "x", next, {{"HourlyRate", rate}});
        attend(next, employee, durations);
    }
    // Another year's employee's records are left alone, even one of the shown year.
    const int past = addEmployee("P", "x", other, {{"HourlyRate", 40}});
    // This record lies in the shown year but its employee does not. As the shown year has rates
    // above 0, the fill goes by employee and must pass it by.
    attend(shown, past, {8.0});
    attend(other, past, {8.0});

    // No rate in this test gives a unit cost of -1, so a record still holding these values was not
    // filled.
    const char* unfilled = "UPDATE Attendance SET HourlyRate = '', UnitCost = -1, ExtendedCost = -1";
    onMain(unfilled);
    {
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = openMain(ws);
        dao::Transaction transaction(db, true);
        fillRecordByRecord(db, shown);
        fillRecordByRecord(db, next);
        transaction.Commit();
        ws.Close();
    }
    const QStringList walked = costs();
    // Guards against two fills that both did nothing and so agree: 12.5 an hour must give 1250,
    // and 7.5 hours of it 7.5 x 1250 = 9375.
    ASSERT_GE(walked.indexOf(QRegularExpression(".*: 12.5 \\| 1250 \\| 9375$")), 0) << walked.mid(0, 9).join(" ; ").toStdString();
    // The two spaces after the colon are the empty rate between its separators: the past
    // employee's records kept their marks.
    ASSERT_GE(walked.indexOf(QRegularExpression(".*:  \\| -1 \\| -1$")), 0) << "another year's record left alone";
    // The database is new: its indexes are those its schema creates.
    const QStringList freshIndexes = attendanceIndexes();
    // Without a minimum, a query that found no index at all would compare equal to itself later.
    ASSERT_GE(freshIndexes.size(), 9);

    // A workstation's connection, and the owner's (the upgrade tool's),
    // which rebuilds the indexes around the fill on the server.
    for (const bool asOwner : {false, true}) {
        SCOPED_TRACE(asOwner ? "as the owner" : "as a workstation");
        // The marks are put back in each round, otherwise the second could pass on the values the
        // first left behind.
        onMain(unfilled);
        {
            auto ws = dao::DBEngine::CreateWorkspace();
            auto db = asOwner ? openMainAsOwner(ws) : openMain(ws);
            dao::Transaction transaction(db, true);
            // Both years go into one call here, where the walk took one call for each.
            FillAttendanceCosts(db, costColumns, shown, next);
            transaction.Commit();
            ws.Close();
        }
        EXPECT_EQ(costs(), walked);
        EXPECT_EQ(attendanceIndexes(), freshIndexes);
    }
}

TEST_P(CostFillTest, AFillThatFailsLeavesTheIndexesAndTheRowsAsTheyWere) {
    const int year = addYear("2004", 1, 2);
    attend(year, addEmployee("E", "x", year, {{"HourlyRate", 12.5}}), {7.5, 8.0});
    // Only this employee's record will raise the error, so the fill has an ordinary record to
    // write as well.
    const int failing = addEmployee("F", "x", year, {{"HourlyRate", 20}});
    attend(year, failing, {7.5});
    const QStringList rows = costs(), indexes = attendanceIndexes();
    // The file refuses triggers; there the fill is undone by not committing.
    const bool failure = engine() == Engine::Server;
    if (failure) {
        // The employee's id is written into the function's body; rows of other employees pass
        // through unchanged.
        structureOnMain(QStringLiteral("CREATE FUNCTION fail_cost_fill() RETURNS trigger AS $$ BEGIN IF "
                                       "NEW.EmployeeID = %1 THEN RAISE EXCEPTION 'injected failure'; END IF; "
                                       "RETURN NEW; END $$ LANGUAGE plpgsql")
                            .arg(failing));
        // The trigger fires on updates only, and the function it names has to exist first.
        structureOnMain("CREATE TRIGGER fail_cost_fill BEFORE UPDATE ON Attendance FOR EACH ROW EXECUTE FUNCTION "
                        "fail_cost_fill()");
    }
    auto ws = dao::DBEngine::CreateWorkspace();
    {
        // The block ends without a Commit, and the transaction is gone before the workspace
        // closes. PostgreSQL undoes index changes along with the rows, so both must read as
        // before.
        auto db = openMainAsOwner(ws);
        dao::Transaction transaction(db, true);
        // The 0 stands for no next year, as only one year exists here.
        if (failure) EXPECT_THROW(FillAttendanceCosts(db, costColumns, year, 0), dao::DaoError);
        else FillAttendanceCosts(db, costColumns, year, 0);
    }
    ws.Close();
    EXPECT_EQ(costs(), rows);
    EXPECT_EQ(attendanceIndexes(), indexes);
}

TEST_P(CostFillTest, OnlyTheColumnsTheUpgradeAddedAreFilled) {
    const int year = addYear("2004", 1, 2);
    const int employee = addEmployee("E", "x", year, {{"HourlyRate", 12.5}});
    attend(year, employee, {7.5, 0.0});
    // A text no fill would write, so any write to HourlyRate shows.
    onMain("UPDATE Attendance SET HourlyRate = 'kept'");
    // A workstation's connection outside a transaction; the owner's inside
    // one, which on the server fills with the indexes down.
    for (const bool asOwner : {false, true}) {
        for (const QStringList& columns : {QStringList{"UnitCost", "ExtendedCost"}, QStringList{"UnitCost"}}) {
            SCOPED_TRACE(columns.join(", ").toStdString() + (asOwner ? " as the owner" : ""));
            // Needed in each round: the 9375 from the round with both columns would otherwise
            // still be there when only UnitCost is filled.
            onMain("UPDATE Attendance SET UnitCost = -1, ExtendedCost = -1");
            auto ws = dao::DBEngine::CreateWorkspace();
            if (asOwner) {
                auto db = openMainAsOwner(ws);
                dao::Transaction transaction(db, true);
                FillAttendanceCosts(db, columns, year, 0);
                transaction.Commit();
            } else {
                FillAttendanceCosts(openMain(ws), columns, year, 0);
            }
            ws.Close();
            // 7.5 hours x 1250 = 9375 when the column is asked for, else the mark stays.
            const QString extended = columns.contains("ExtendedCost") ? "9375" : "-1";
            // No hours cost 0, which differs from the mark: a record without duration is filled
            // too, not skipped.
            const QString none = columns.contains("ExtendedCost") ? "0" : "-1";
            const QStringList filled = costs();
            ASSERT_EQ(filled.size(), 2);
            // The unit cost comes from the employee's rate of 12.5, not from the text 'kept' in
            // the record.
            EXPECT_TRUE(filled[0].endsWith(": kept | 1250 | " + extended)) << filled[0].toStdString();
            EXPECT_TRUE(filled[1].endsWith(": kept | 1250 | " + none)) << filled[1].toStdString();
        }
    }
}

TALLYRA_ON_BOTH_ENGINES(CostFillTest);

} // namespace

// The deactivation of an exported employee and the checks made again
// inside the export's transaction, on both engines.
#include "ExportFixture.h"

#include "core/EmployeesListCache.h"
#include "db/DaoError.h"
#include "db/StatementWatch.h"
#include "employees/ExportDeactivation.h"

#include <QScopeGuard>
#include <string>

namespace {

using ExportDeactivationOutcome = employees::ExportRunResult::Outcome;

// The tests share one pattern: helene's row is exported through the fixture's run() or request(),
// then the tables and the output folder are read back to see what was written and what was left
// alone.
class ExportDeactivationTest : public ExportFixture {
protected:
    // Gives Hélène a row in the following fiscal year. PreviousID is what ties it to the exported
    // row, and DeactivatedDate 0 makes it an active one, so the export has a copy to follow.
    qint64 copyOfHelene() {
        return insertRow(db, "Employees", {{"FiscalYear", nextYear}, {"PreviousID", helene}, {"FamilyName", "Bœuf"},
                                           {"FirstName", "Hélène"}, {"DeactivatedDate", 0}});
    }
};

TEST(ExportReason, NamesTheUserAndTheDayInTheRegionalSetting) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(employees::ExportReason("ADMIN", QDate(2026, 12, 16), english),
              QStringLiteral("This employee was exported to another database by ADMIN on Wed 16-Dec-2026"));
    // A one-digit day is padded: the 5th of March appears as 05, so the stamp keeps one width.
    EXPECT_EQ(employees::ExportReason("ADMIN", QDate(2027, 3, 5), english),
              QStringLiteral("This employee was exported to another database by ADMIN on Fri 05-Mar-2027"));
}

TEST_P(ExportDeactivationTest, BothYearsGetTheSameStampAndEveryEntitlementOfTheRowIsStampedInactive) {
    const qint64 copy = copyOfHelene();
    // A control row: it hangs on the copy, not on the exported row, and is expected to be still
    // active at the end.
    const qint64 copyEntitlement = insertRow(db, "Entitlements", {{"FiscalYear", nextYear}, {"EmployeeID", copy},
                                                                  {"CategoryID", vacation}, {"Active", 1}});
    // Starts both years with the reload mark cleared, so that the IsStale checks below speak of
    // what the export did.
    db.Execute("UPDATE FiscalYears SET ReloadEmployeesList = 0");
    // French speakers get the reason in English all the same.
    modCommon::gblnEnglish = 0;
    // The request is built here instead of through run(), because its language has to be switched
    // to French before the export starts.
    employees::ExportRunRequest r = request(helene, path("out/h.exp"));
    r.english = false;
    ASSERT_EQ(employees::RunEmployeeExport(db, r).outcome, ExportDeactivationOutcome::Exported);

    const qint32 today = dayNumber(QDate(2026, 12, 16));
    const QString reason = QStringLiteral("This employee was exported to another database by ADMIN on Wed 16-Dec-2026");
    // Only helene is named in the request; the copy must be reached through its PreviousID and
    // carry the identical stamp.
    for (qint64 row : {helene, copy}) {
        dao::Recordset rs = db.OpenRecordset(
            "SELECT DeactivatedDate, DeactivatedBy, ReasonForDeactivation FROM Employees WHERE RecordID = ?", {row});
        EXPECT_EQ(rs.Fields("DeactivatedDate").toInt(), today);
        EXPECT_EQ(rs.Fields("DeactivatedBy").toString(), QStringLiteral("ADMIN"));
        EXPECT_EQ(rs.Fields("ReasonForDeactivation").toString(), reason);
    }
    dao::Recordset rs = db.OpenRecordset(
        "SELECT Active, ModifiedBy, ModifiedDate FROM Entitlements WHERE EmployeeID = ? ORDER BY RecordID", {helene});
    int rows = 0;
    for (; !rs.isEOF(); rs.MoveNext(), ++rows) {  // the one inactive before is stamped again
        EXPECT_EQ(rs.Fields("Active").toInt(), 0);
        EXPECT_EQ(rs.Fields("ModifiedBy").toString(), QStringLiteral("ADMIN"));
        EXPECT_EQ(rs.Fields("ModifiedDate").toInt(), today);
    }
    // Proves the loop above did not pass on an empty recordset. The four rows are the three active
    // ones, counted in AnEmployeeDeactivatedMeanwhileIsNotExported, and one already inactive.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(db.Scalar("SELECT Active FROM Entitlements WHERE RecordID = ?", {copyEntitlement}).toInt(), 1);
    // Deactivating the employee does not cancel attendance: its four live records stay
    // uncancelled.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ? AND CancelledDate = 0", {helene}).toInt(), 4);
    // A row changed in each of the two years, so the cached lists of both have to be reloaded.
    EXPECT_TRUE(employeeslist::IsStale(db, year));
    EXPECT_TRUE(employeeslist::IsStale(db, nextYear));
    EXPECT_TRUE(active(ann));
}

// A copy whose DeactivatedDate is no longer 0 is passed over by the stamp, which would otherwise
// erase who deactivated it and why. The exported row is still stamped, and the export succeeds.
TEST_P(ExportDeactivationTest, ACopyDeactivatedEarlierKeepsItsOwnDateAuthorAndReason) {
    const qint64 copy = copyOfHelene();
    db.Execute("UPDATE Employees SET DeactivatedDate = 46390, DeactivatedBy = 'HRCLERK', "
               "ReasonForDeactivation = 'Left before the new year' WHERE RecordID = ?",
               {copy});
    ASSERT_EQ(run(helene, path("out/h.exp")).outcome, ExportDeactivationOutcome::Exported);
    EXPECT_FALSE(active(helene));
    dao::Recordset rs = db.OpenRecordset(
        "SELECT DeactivatedDate, DeactivatedBy, ReasonForDeactivation FROM Employees WHERE RecordID = ?", {copy});
    EXPECT_EQ(rs.Fields("DeactivatedDate").toInt(), 46390);
    EXPECT_EQ(rs.Fields("DeactivatedBy").toString(), QStringLiteral("HRCLERK"));
    EXPECT_EQ(rs.Fields("ReasonForDeactivation").toString(), QStringLiteral("Left before the new year"));
}

// The row is deactivated behind the export's back, as another workstation would do it. The export
// must stop with error 3197 and leave nothing half done: no file, the other user's name intact and
// the three entitlements still active.
TEST_P(ExportDeactivationTest, AnEmployeeDeactivatedMeanwhileIsNotExported) {
    db.Execute("UPDATE Employees SET DeactivatedDate = 46100, DeactivatedBy = 'OTHER' WHERE RecordID = ?", {helene});
    const employees::ExportRunResult r = run(helene, path("out/h.exp"));
    EXPECT_EQ(r.outcome, ExportDeactivationOutcome::RecordFailed);
    EXPECT_EQ(r.number, 3197);
    EXPECT_TRUE(outFolder().isEmpty());
    EXPECT_EQ(db.Scalar("SELECT DeactivatedBy FROM Employees WHERE RecordID = ?", {helene}).toString(),
              QStringLiteral("OTHER"));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Entitlements WHERE EmployeeID = ? AND Active = 1", {helene}).toInt(), 3);
}

TEST_P(ExportDeactivationTest, TheUserAndTheYearAreCheckedAgainInsideTheExport) {
    struct Case {
        const char* name;
        const char* change;  // run on the main database before the export
        // Puts the database back after each case; otherwise the next case could be denied for the
        // previous one's reason.
        const char* undo;
        // Expected value of the result's flag of the same name, which tells a login that is not
        // the administrator's own row from the other two denials.
        bool notAdministrator;
    } cases[] = {
        {"the module right withdrawn", "UPDATE Employees SET AccessToEmployeesModule = 0 WHERE LoginID = 'ADMIN'",
         "UPDATE Employees SET AccessToEmployeesModule = 1 WHERE LoginID = 'ADMIN'", false},
        {"the year closed meanwhile", "UPDATE FiscalYears SET ClosedDate = 46387",
         "UPDATE FiscalYears SET ClosedDate = 0", false},
        {"an ADMIN login of a year, not the administrator's own row",
         "UPDATE Employees SET FiscalYear = 99 WHERE LoginID = 'ADMIN'",
         "UPDATE Employees SET FiscalYear = 0 WHERE LoginID = 'ADMIN'", true},
    };
    // The check travels with the reads of the rows; should one of those
    // fail (here the records' read, locked), the check still decides first.
    const auto failRecordsRead = [](bool fail) {
        // The watch is handed the SQL text of a statement and can make it fail by throwing. An
        // empty watch switches this off.
        dao::SetStatementWatch(!fail ? dao::StatementWatch() : [](const QString& sql) {
            if (sql.contains(QLatin1String("FROM Attendance")))
                throw dao::DaoError(3260, QStringLiteral("Attendance is locked by another workstation."));
        });
    };
    // The watch is set without naming a database, so one left behind by an exception would disturb
    // later tests.
    const auto noWatch = qScopeGuard([] { dao::SetStatementWatch({}); });
    for (const bool readFails : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (readFails ? ", the records' read failing" : ""));
            db.Execute(c.change);
            failRecordsRead(readFails);
            const employees::ExportRunResult r = run(helene, path("out/h.exp"));
            // Taken off before the undo and the checks, so that only the export itself runs under
            // the failing read.
            failRecordsRead(false);
            db.Execute(c.undo);
            EXPECT_EQ(r.outcome, ExportDeactivationOutcome::Denied);
            EXPECT_EQ(r.notAdministrator, c.notAdministrator);
            EXPECT_TRUE(outFolder().isEmpty());
            EXPECT_TRUE(active(helene));
        }
    }
    // The counterpart of the loop: with no right withdrawn, the same failing read does surface, as
    // FileFailed with 3260. Without this, the readFails cases would pass even if the watch never
    // fired.
    failRecordsRead(true);
    const employees::ExportRunResult failed = run(helene, path("out/h.exp"));
    failRecordsRead(false);
    EXPECT_EQ(failed.outcome, ExportDeactivationOutcome::FileFailed);
    EXPECT_EQ(failed.number, 3260);
    EXPECT_TRUE(outFolder().isEmpty());
    EXPECT_TRUE(active(helene));
    // A last plain run succeeds, which shows that the undo statements restored everything and that
    // the refused exports left nothing in the way.
    EXPECT_EQ(run(helene, path("out/h.exp")).outcome, ExportDeactivationOutcome::Exported);
}

// TEST_P bodies run only once they are instantiated; this line does so for each engine.
TALLYRA_ON_BOTH_ENGINES(ExportDeactivationTest);

} // namespace

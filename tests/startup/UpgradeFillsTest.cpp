// The values the upgrades compute: attendance costs and login names.
#include "UpgradeFixture.h"

#include "startup/AttendanceCostFill.h"
#include "startup/LoginNameRepair.h"
#include "db/SchemaAdmission.h"

#include <QLocale>

using schema::Level;

TEST(AttendanceCosts, RatesAndHundredthsInSinglePrecision) {
    const struct {
        float rate, duration;
        const char* text;
        qint64 unit, extended;
    } cases[] = {
        {12.5f, 7.5f, "12.5", 1250, 9375},
        {20, -4, "20", 2000, -8000},  // time claimed is stored negative
        {0, 8, "0", 0, 0},
        {15.75f, 0.25f, "15.75", 1575, 394},
    };
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RateText(c.rate), c.text);
        EXPECT_EQ(UnitCostOf(c.rate), c.unit);
        EXPECT_EQ(ExtendedCostOf(c.rate, c.duration), c.extended);
    }
    QLocale::setDefault(previous);

    EXPECT_EQ(RateOf(QVariant(12.5)), 12.5f);
    EXPECT_EQ(RateOf(QVariant(QStringLiteral("12.5 an hour"))), 12.5f);
    EXPECT_EQ(RateOf(QVariant(QStringLiteral("12,5"))), 12.0f);
    EXPECT_EQ(RateOf(QVariant(QStringLiteral("none"))), 0.0f);
    EXPECT_EQ(RateOf(QVariant()), 0.0f);
}

TEST_F(UpgradeTest, EachYearOfTheCostFillStandsOnItsOwn) {
    schema::createMainDatabase(path("Tallyra.mdb"), QLatin1String(kKey), Level::V1_10);
    // The displayed year 1 has no employees; the next year none with a rate.
    exec("INSERT INTO Employees (RecordID, FiscalYear, HourlyRate) VALUES (1, 2, 0), (2, 2, 0), (3, 3, 40);"
         "INSERT INTO Attendance (RecordID, FiscalYear, EmployeeID, TotalDuration) VALUES"
         " (1, 1, 50, 8), (2, 2, 1, 8), (3, 2, 77, 4), (4, 3, 3, 8);");
    auto db = openOwn();
    FillAttendanceCosts(db, {"HourlyRate", "UnitCost", "ExtendedCost"}, 1, 2);

    EXPECT_EQ(column("Attendance", "HourlyRate"), QStringList({"", "0.00", "0.00", ""}));
    EXPECT_EQ(column("Attendance", "UnitCost"), QStringList({"0", "0", "0", "0"}));
}

TEST_F(UpgradeTest, LoginNamesComeFromTheRowItsRelativesOrANewTemporaryName) {
    schema::createMainDatabase(path("Tallyra.mdb"), QLatin1String(kKey), Level::V1_10);
    const struct {
        int id, previousId;
        const char* loginId;
        const char* username;
        const char* expected;
    } rows[] = {
        {1, 0, "", "jsmith ", "JSMITH "},  // as typed at the login, blanks kept
        {2, 0, "", "", "TEMP_100"},        // one employee over three years
        {3, 2, "", "", "TEMP_100"},
        {4, 3, "", "", "TEMP_100"},
        {5, 0, "TEMP_113", "", "TEMP_113"},  // a name in use is not given again
        {6, 0, "", "", "TEMP_126"},
        {10, 0, "SRC", "", "SRC"},
        {11, 10, "", "", "SRC"},  // the source's name before its copy's
        {12, 11, "NEXT", "", "NEXT"},
        {13, 999, "", "", "FROMNEXT"},  // its source is gone
        {14, 13, "", "FROMNEXT", "FROMNEXT"},
        {15, 0, "  ", "x", "  "},  // blanks are a name
        {20, 0, "", "HELD", ""},   // cannot be saved: left, the rest goes on
        {21, 0, "", "", "TEMP_139"},
    };
    QStringList expected;
    for (const auto& r : rows) {
        exec(QStringLiteral("INSERT INTO Employees (RecordID, PreviousID, LoginID, Username) VALUES (%1, %2, '%3', '%4')")
                 .arg(r.id)
                 .arg(r.previousId)
                 .arg(QLatin1String(r.loginId), QLatin1String(r.username)));
        expected << QLatin1String(r.expected);
    }
    // A constraint, not a trigger: a file holding a trigger is not opened.
    // The program never writes it: the file is opened with it only because
    // the test admits it.
    const QString held =
        QStringLiteral("Held INTEGER CONSTRAINT \"row held\" CHECK (RecordID <> 20 OR COALESCE(LoginID, '') = '')");
    dao::testing::AdmitDefinition(QStringLiteral("Employees"), held);
    exec(QStringLiteral("ALTER TABLE Employees ADD COLUMN ") + held);

    auto db = openOwn();
    dao::Transaction transaction(db, true);
    EXPECT_EQ(RepairLoginNames(db).written, 9);
    transaction.Commit();
    EXPECT_EQ(column("Employees", "LoginID"), expected);
}

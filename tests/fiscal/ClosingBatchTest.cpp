// The closing writes its balances a batch to a statement. The rows it
// leaves must be those of the writes it replaced, one UPDATE per
// entitlement line and one INSERT per time-bank line, kept here as the
// reference: to the last bit of every hours value, where a row takes two
// balances, and where a batch ends in the middle of one row's balances;
// on the server, however its carry cuts the rows into runs of close ids.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "fiscal/ClosingBalances.h"
#include "fiscal/ClosingTexts.h"
#include "fiscal/ClosingWrites.h"
#include "fiscal/FiscalYearClosing.h"

#include <QRegularExpression>

#include <limits>
#include <map>
#include <set>

namespace {

// The closing's writes as they were before the batches.
void closingLineByLine(dao::Database db, qint16 next, qint32 firstDay, qint32 today, const fiscal::ClosingOrder& o) {
    db.Execute(QStringLiteral("UPDATE FiscalYears SET ClosedDate = ?, ClosedBy = 'ADMIN' WHERE RecordID = ? AND "
                              "ClosedDate = 0"),
               {today, o.fiscalYear});
    for (const auto& line : o.entitlements) {
        if (!line.ticked) continue;
        const QVariant row = db.Scalar(QStringLiteral("SELECT RecordID FROM Entitlements WHERE FiscalYear = ? "
                                                      "AND EmployeeID = ? AND CategoryID = ? ORDER BY RecordID"),
                                       {next, line.successorEmployee, line.successorCategory});
        ASSERT_FALSE(row.isNull()) << line.text().toStdString();
        db.Execute(QStringLiteral("UPDATE Entitlements SET CarriedOver = CarriedOver + ? WHERE RecordID = ?"),
                   {double(line.balance), row.toInt()});
    }
    for (const auto& line : o.timeBanks) {
        if (!line.ticked) continue;
        db.Execute(QStringLiteral(
                       "INSERT INTO Attendance (FiscalYear, EmployeeID, GroupID, DepartmentID, OrganizationID, "
                       "CategoryID, RecordDate, Duration, StartTime, EndTime, TimeMultiplicator, TotalDuration, "
                       "WholeDay, Comment, Justified, Submitted, SubmittedDateTime, SubmittedBy, SubmittedTo_First, "
                       "SubmittedTo_Second, RequestStatus, ApprovedDateTime, ApprovedBy, DeniedDateTime, DeniedBy, "
                       "ApprovalRefusalMessage, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, CancelledBy, "
                       "CancelledDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1, ?, 0, ?, 1, 0, 0, 0, 0, 0, 0, 0, "
                       "'', 0, '', '', 'SYSTEM', ?, '', 0, '', 0)"),
                   {next, line.successorEmployee, line.groupId, line.departmentId, line.organizationId,
                    line.category, firstDay, double(line.balance), double(line.balance),
                    fiscal::TimeBankComment(o.yearName), today});
    }
}

// Every value to its last bit: a double's shortest text reads back as it.
QString closingBatchValue(const QVariant& v) {
    return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
}

} // namespace

class ClosingBatchTest : public ClosingYearTest {
protected:
    // Every row of every table the closing writes to, every column (but for
    // the ids of attendance records: the server does not take back the ids
    // of the reference's rolled-back rows), in the order of their ids.
    QStringList nextYearRows(dao::Database db) const {
        QStringList out;
        for (const char* table : {"FiscalYears", "Entitlements", "Attendance"}) {
            const bool attendance = QLatin1String(table) == QLatin1String("Attendance");
            auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY RecordID").arg(QLatin1String(table)));
            const QStringList names = rs.FieldNames();
            for (; !rs.isEOF(); rs.MoveNext()) {
                QStringList values{QLatin1String(table)};
                for (const QString& name : names)
                    if (!attendance || name.compare(QLatin1String("RecordID"), Qt::CaseInsensitive) != 0)
                        values << name.toLower() + QLatin1Char('=') + closingBatchValue(rs.Fields(name).Value());
                out << values.join(QLatin1Char(' '));
            }
        }
        return out;
    }

    qint32 nextOf(const char* table, qint32 source) const {
        return onMain(QStringLiteral("SELECT RecordID FROM %1 WHERE FiscalYear = ? AND PreviousID = ?")
                          .arg(QLatin1String(table)),
                      {next, source})
            .toInt();
    }

    // The server's carry finds its rows in runs of close ids or joined with
    // the values by id (ClosingWrites.h): every way of cutting the rows into
    // them leaves the entitlements of `reference` (one statement per line),
    // and a row that left its pair is taken in neither. Each rolled back.
    void checkEveryCutOfTheServersCarry(const fiscal::ClosingOrder& o, const std::vector<qint32>& rows,
                                        const QStringList& reference) {
        dao::Database db = modCommon::gdbDatabase;
        const auto entitlementRows = [](const QStringList& all) {
            QStringList out;
            for (const QString& row : all)
                if (row.startsWith(QLatin1String("Entitlements "))) out << row;
            return out;
        };
        qint32 taken = 0;
        for (std::size_t i = 0; i < o.entitlements.size() && !taken; ++i)
            if (o.entitlements[i].ticked) taken = rows[i];
        struct Cut {
            const char* name;
            fiscal::CarryRuns runs;
            const char* forms;  // of the UPDATEs, in their order
        };
        const std::size_t none = std::numeric_limits<std::size_t>::max();
        // The heavy row (61 balances) takes a statement of its own, the last.
        const Cut cuts[] = {
            {"as the closing cuts them: one run, the heavy row alone joined", {}, "run joined"},
            {"every row joined", {64, none, 4}, "joined joined"},
            {"runs of neighbours, the rest joined", {0, 2, 1}, "(run ){2,}joined joined"},
            {"one run over every row", {none, 1, none}, "run run"},
        };
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.name);
            for (const bool moved : {false, true}) {
                dao::Transaction undone(db);
                // The first ticked line's row moved to another category meanwhile.
                if (moved)
                    db.Execute(QStringLiteral("UPDATE Entitlements SET CategoryID = CategoryID + 1000 WHERE RecordID = ?"),
                               {taken});
                QStringList forms;
                const fiscal::ClosingCountedWrite counted = [&](const QString& sql, const QVariantList& params) {
                    forms << (sql.contains(QLatin1String("unnest")) ? QStringLiteral("joined") : QStringLiteral("run"));
                    db.Execute(sql, params);
                    return db.RecordsAffected();
                };
                EXPECT_EQ(fiscal::CarryEntitlementBalancesOnServer(o.entitlements, rows, next, counted, {}, cut.runs),
                          !moved);
                if (moved) continue;
                EXPECT_EQ(entitlementRows(nextYearRows(db)), entitlementRows(reference));
                const QRegularExpression expected(QStringLiteral("^%1$").arg(QLatin1String(cut.forms)));
                EXPECT_TRUE(expected.match(forms.join(QLatin1Char(' '))).hasMatch()) << forms.join(' ').toStdString();
            }
        }
    }

    // 150 more employees with their copies in the next year: two
    // entitlements each (vacation partly used, sick untouched) whose next
    // year's rows already carry some hours, and a time bank in credit or
    // in debt. Hours with no exact binary form, so that any other order of
    // the additions would show. Every tenth employee holds a second sick
    // entitlement; "Temp, 140" holds 61 vacation entitlements.
    void addStaff() {
        const qint32 year = id["year"], vacation = systemCategories[0], sick = systemCategories[1];
        const qint32 accumulated = systemCategories[4];
        const qint32 vacationNext = nextOf("Categories", vacation), sickNext = nextOf("Categories", sick);
        const QVariantMap unit = {{"OrganizationID", id["north"]}, {"DepartmentID", id["sales"]}, {"GroupID", id["east"]}};
        const QVariantMap unitNext = {{"OrganizationID", nextOf("Organizations", id["north"])},
                                      {"DepartmentID", nextOf("Departments", id["sales"])},
                                      {"GroupID", nextOf("Groups", id["east"])}};
        dao::Transaction t(setupDb);
        for (int i = 0; i < 150; ++i) {
            const QString firstName = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            QVariantMap person = unit;
            person["FiscalYear"] = year;
            person["FamilyName"] = "Temp";
            person["FirstName"] = firstName;
            const qint32 now = qint32(insert("Employees", person));
            QVariantMap copy = unitNext;
            copy["FiscalYear"] = next;
            copy["FamilyName"] = "Temp";
            copy["FirstName"] = firstName;
            copy["PreviousID"] = now;
            const qint32 later = qint32(insert("Employees", copy));
            auto entitlement = [&](qint32 employee, qint32 category, qint32 fiscalYear, double annual, double carried) {
                insert("Entitlements", {{"FiscalYear", fiscalYear}, {"EmployeeID", employee}, {"CategoryID", category},
                                        {"AnnualEntitlement", annual}, {"CarriedOver", carried}, {"Active", 1}});
            };
            entitlement(now, vacation, year, 7.3 + 0.37 * i, 0);
            entitlement(now, sick, year, 0.7 + 3.33 * i, 0);
            if (i % 10 == 0) entitlement(now, sick, year, 1.1 + 0.07 * i, 0);
            if (i == 140)
                for (int k = 0; k < 60; ++k) entitlement(now, vacation, year, 0.3 + 0.13 * k, 0);
            entitlement(later, vacationNext, next, 0, 0.1 * i);
            entitlement(later, sickNext, next, 0, 0.3);
            // A second row of the successors: the first takes the balance.
            if (i == 7) entitlement(later, vacationNext, next, 0, 0.5);
            const double banked = (i % 2 ? 1 : -1) * (0.3 + 0.01 * i);
            for (const auto& [category, hours] : {std::pair{vacation, 1.1 + 0.01 * i}, std::pair{accumulated, banked}})
                insert("Attendance", {{"FiscalYear", year}, {"EmployeeID", now}, {"CategoryID", category},
                                      {"RecordDate", day(2026, 3, 2)}, {"Duration", hours}, {"TotalDuration", hours},
                                      {"TimeMultiplicator", 1}, {"EnteredBy", "MARY"}});
        }
        t.Commit();
    }
};

TEST_P(ClosingBatchTest, BatchesLeaveTheRowsOfOneStatementPerLine) {
    addStaff();
    fiscal::ClosingOrder o;
    o.yearName = QStringLiteral("2026");
    o.fiscalYear = qint16(id["year"]);
    o.yearEnd = day(2026, 12, 31);
    o.entitlements = fiscal::LoadEntitlementBalances(modCommon::gdbDatabase, o.fiscalYear, o.yearEnd);
    o.timeBanks = fiscal::LoadTimeBankBalances(modCommon::gdbDatabase, o.fiscalYear, o.yearEnd).lines;
    // Every line ticked but every seventh (and every fifth time bank).
    for (std::size_t i = 0; i < o.entitlements.size(); ++i) o.entitlements[i].ticked = i % 7 != 3;
    for (std::size_t i = 0; i < o.timeBanks.size(); ++i) o.timeBanks[i].ticked = i % 5 != 2;

    // What the fixture must cover: ticked lines on both sides of a batch's
    // end that go to one row, and more than one INSERT.
    const qint32 heavy = nextOf("Employees", qint32(onMain("SELECT RecordID FROM Employees WHERE FiscalYear = ? AND "
                                                           "FirstName = '140'",
                                                           {id["year"]})
                                                        .toInt()));
    int ticked = 0, heavyBefore = 0, heavyAfter = 0, banks = 0;
    for (const auto& line : o.entitlements) {
        if (!line.ticked) continue;
        const bool isHeavy = line.successorEmployee == heavy && line.category == QLatin1String("Vacation");
        (ticked < fiscal::kEntitlementLinesPerBatch ? heavyBefore : heavyAfter) += isHeavy;
        ++ticked;
    }
    for (const auto& line : o.timeBanks) banks += line.ticked;
    ASSERT_GT(heavyBefore, 1);
    ASSERT_GT(heavyAfter, 1);
    ASSERT_GT(banks, fiscal::kTimeBankRecordsPerInsert);

    // The successors' rows read a few employees at a time are those read
    // all at once (the organisation has fewer employees than one lookup).
    const auto rows = fiscal::FindSuccessorRows(modCommon::gdbDatabase, next, o.entitlements);
    const auto fewAtATime = fiscal::FindSuccessorRows(modCommon::gdbDatabase, next, o.entitlements, 7);
    ASSERT_EQ(rows.missing, nullptr);
    ASSERT_EQ(fewAtATime.missing, nullptr);
    EXPECT_EQ(fewAtATime.rows, rows.rows);

    const QStringList before = nextYearRows(modCommon::gdbDatabase);
    QStringList reference;
    {
        dao::Transaction undone(modCommon::gdbDatabase);
        closingLineByLine(modCommon::gdbDatabase, next, day(2027, 1, 1), today, o);
        reference = nextYearRows(modCommon::gdbDatabase);
    }
    ASSERT_EQ(nextYearRows(modCommon::gdbDatabase), before);
    ASSERT_NE(reference, before);
    if (engine() == Engine::Server) checkEveryCutOfTheServersCarry(o, rows.rows, reference);
    ASSERT_EQ(nextYearRows(modCommon::gdbDatabase), before);

    fiscal::FiscalYearClosing closing(modCommon::gdbDatabase);
    QStringList progress, writes;
    closing.onProgress = [&progress](const QString& text) { progress << text; };
    closing.statementProbe = [&writes](const QString& sql) { writes << sql.left(6); };
    ASSERT_EQ(closing.CloseFiscalYear(o), fiscal::ClosingOutcome::Completed);
    EXPECT_EQ(nextYearRows(modCommon::gdbDatabase), reference);

    // The stamp, two UPDATEs of entitlements, two INSERTs, the commit; on
    // the server one UPDATE for the rows that take one or two balances, one
    // for the heavy one's, one INSERT.
    std::map<std::pair<qint32, qint32>, int> balancesOfRow;
    for (const auto& line : o.entitlements)
        if (line.ticked) ++balancesOfRow[{line.successorEmployee, line.successorCategory}];
    std::set<int> counts;
    for (const auto& row : balancesOfRow) counts.insert(row.second);
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(writes, engine() == Engine::Server
                          ? QStringList({"UPDATE", "UPDATE", "UPDATE", "INSERT", "COMMIT"})
                          : QStringList({"UPDATE", "UPDATE", "UPDATE", "INSERT", "INSERT", "COMMIT"}));
    // Progress after every line, ticked or not, as one line at a time told it.
    QStringList told{fiscal::ClosingHeading()};
    int done = 0;
    for (const auto& line : o.entitlements) told << fiscal::EntitlementsProcessedText(done += line.ticked);
    done = 0;
    for (const auto& line : o.timeBanks) told << fiscal::TimeBanksProcessedText(done += line.ticked);
    EXPECT_EQ(progress, told);
}

// Two entitlements of one employee and category are two lines with their
// own balances and ticks: the check under the lock does not take one for
// the other, and both balances reach the successors' one row.
TEST_P(ClosingBatchTest, TwoEntitlementsOfOneCategoryCarryIntoOneRow) {
    const qint32 vacation = systemCategories[0];
    insert("Entitlements", {{"FiscalYear", id["year"]}, {"EmployeeID", id["clerk"]}, {"CategoryID", vacation},
                            {"AnnualEntitlement", 2.35}, {"MayBeCarriedOver", 1}, {"Active", 1}});
    const qint32 clerkNext = nextOf("Employees", id["clerk"]), vacationNext = nextOf("Categories", vacation);
    const QString row = QStringLiteral("SELECT CarriedOver FROM Entitlements WHERE EmployeeID = ? AND CategoryID = ?");
    const double carried = onMain(row, {clerkNext, vacationNext}).toDouble();

    fiscal::ClosingOrder o;
    o.yearName = QStringLiteral("2026");
    o.fiscalYear = qint16(id["year"]);
    o.yearEnd = day(2026, 12, 31);
    o.entitlements = fiscal::LoadEntitlementBalances(modCommon::gdbDatabase, o.fiscalYear, o.yearEnd);
    QStringList clerk;
    for (auto& line : o.entitlements) {
        line.ticked = line.successorEmployee == clerkNext && line.successorCategory == vacationNext;
        if (line.ticked) clerk << line.text();
    }
    ASSERT_EQ(clerk, QStringList({"Clerk, Ann                Vacation                  02:21",
                                  "Clerk, Ann                Vacation                  105:00"}));
    fiscal::FiscalYearClosing closing(modCommon::gdbDatabase);
    ASSERT_EQ(closing.CloseFiscalYear(o), fiscal::ClosingOutcome::Completed) << messageTitles().join(", ").toStdString();
    EXPECT_EQ(onMain(row, {clerkNext, vacationNext}).toDouble(), carried + double(2.35f) + double(105.0f));
}

// The check under the lock reads its lines unsorted; the lines it hands back
// after a change are in the lists' order all the same (here the locale's
// order differs from the database's: "Émond" before "Fox").
TEST_P(ClosingBatchTest, BalancesThatMovedComeBackInTheListsOrder) {
    onMain("UPDATE Employees SET FamilyName = 'Émond' WHERE RecordID = ?", {id["porter"]});
    onMain("UPDATE Employees SET FamilyName = 'Fox' WHERE RecordID = ?", {id["clerk"]});
    fiscal::ClosingOrder o;
    o.yearName = QStringLiteral("2026");
    o.fiscalYear = qint16(id["year"]);
    o.yearEnd = day(2026, 12, 31);
    o.entitlements = fiscal::LoadEntitlementBalances(modCommon::gdbDatabase, o.fiscalYear, o.yearEnd);
    insert("Attendance", {{"FiscalYear", id["year"]}, {"EmployeeID", id["boss"]}, {"CategoryID", systemCategories[0]},
                          {"RecordDate", day(2026, 3, 2)}, {"Duration", 7.5}, {"TotalDuration", 7.5},
                          {"TimeMultiplicator", 1}, {"EnteredBy", "MARY"}});

    fiscal::FiscalYearClosing closing(modCommon::gdbDatabase);
    ASSERT_EQ(closing.CloseFiscalYear(o), fiscal::ClosingOutcome::BalancesMoved);
    QStringList now, listed;
    for (const auto& line : closing.entitlementsNow) now << line.text();
    for (const auto& line : fiscal::LoadEntitlementBalances(modCommon::gdbDatabase, o.fiscalYear, o.yearEnd))
        listed << line.text();
    EXPECT_EQ(now, listed);
    ASSERT_EQ(now.size(), 4);
    EXPECT_TRUE(now[1].startsWith("Émond")) << now.join('\n').toStdString();
}

TALLYRA_ON_BOTH_ENGINES(ClosingBatchTest);

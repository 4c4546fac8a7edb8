// The balances offered at the closing of a year and the closing itself, on
// the small organisation with its next year made by the creation run, then
// attendance records of the closing year.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "fiscal/ClosingBalances.h"
#include "fiscal/ClosingTexts.h"
#include "fiscal/FiscalYearClosing.h"

#include <QDate>
#include <QLocale>

using fiscal::ClosingOutcome;

class ClosingTest : public ClosingYearTest {
protected:
    // The copy in the next year of a row of the closing year.
    qint32 copyOf(const char* table, qint32 source) const {
        return onMain(QStringLiteral("SELECT RecordID FROM %1 WHERE FiscalYear = ? AND PreviousID = ?")
                          .arg(QLatin1String(table)),
                      {next, source})
            .toInt();
    }
    qint32 category(const char* systemName, qint16 year) const {
        return onMain("SELECT RecordID FROM Categories WHERE FiscalYear = ? AND SystemName = ?", {year, systemName})
            .toInt();
    }
    // One attendance record of the closing year.
    void record(qint32 employee, qint32 category, double hours, int submitted = 0, int cancelled = 0) {
        insert("Attendance", {{"FiscalYear", id["year"]}, {"EmployeeID", employee}, {"CategoryID", category},
                              {"RecordDate", day(2026, 3, 2)}, {"Duration", hours}, {"TotalDuration", hours},
                              {"TimeMultiplicator", 1}, {"Submitted", submitted},
                              {"CancelledDate", cancelled ? day(2026, 3, 3) : 0}, {"EnteredBy", "MARY"}});
    }
    qint32 end() const { return day(2026, 12, 31); }

    QStringList entitlementLines() const {
        QStringList out;
        for (const auto& l : fiscal::LoadEntitlementBalances(modCommon::gdbDatabase, qint16(id.at("year")), end()))
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(l.text())
                       .arg(l.successorEmployee)
                       .arg(l.successorCategory)
                       .arg(double(l.balance))
                       .arg(l.ticked);
        return out;
    }

    fiscal::ClosingOrder order() const {
        fiscal::ClosingOrder o;
        o.yearName = QStringLiteral("2026");
        o.fiscalYear = qint16(id.at("year"));
        o.yearEnd = end();
        return o;
    }
    fiscal::ClosingOutcome close(const fiscal::ClosingOrder& o,
                                 std::function<void(const QString&)> probe = {}) {
        fiscal::FiscalYearClosing closing(modCommon::gdbDatabase);
        closing.statementProbe = std::move(probe);
        return closing.CloseFiscalYear(o);
    }
    double carriedOver(qint32 employee, qint32 category) const {
        return onMain("SELECT CarriedOver FROM Entitlements WHERE EmployeeID = ? AND CategoryID = ?",
                      {employee, category})
            .toDouble();
    }
    QString stamp() const {
        return onMain("SELECT ClosedBy FROM FiscalYears WHERE RecordID = ?", {id.at("year")}).toString() +
               QLatin1Char('@') +
               onMain("SELECT ClosedDate FROM FiscalYears WHERE RecordID = ?", {id.at("year")}).toString();
    }
    qint64 nextYearRecords() const {
        return onMain("SELECT COUNT(*) FROM Attendance WHERE FiscalYear = ?", {next}).toLongLong();
    }

};

TEST_P(ClosingTest, EntitlementBalancesFollowTheirRecordsAndSuccessors) {
    const qint32 vacation = systemCategories[0], sick = systemCategories[1];
    // Boss: 80 hours with 20 carried in, 90 used: -(10:00), ticked from MayBeCarriedOver.
    onMain("UPDATE Entitlements SET AnnualEntitlement = 80, CarriedOver = 20 WHERE EmployeeID = ? AND CategoryID = ?",
           {id["boss"], vacation});
    record(id["boss"], vacation, 90);
    // Clerk: 105 less 90 live and 5 pending, the cancelled 10 left out: 10:00.
    record(id["clerk"], vacation, 90);
    record(id["clerk"], vacation, 5, 1);
    record(id["clerk"], vacation, 10, 0, 1);
    // Clerk's sick leave is used up exactly: no line.
    record(id["clerk"], sick, 37.5);
    // Porter has no record (the annual amount), a long name and a long category.
    onMain("UPDATE Employees SET FamilyName = 'Abcdefghijklmnopqrstuvwxyz' WHERE RecordID = ?", {id["porter"]});
    onMain("UPDATE Categories SET CategoryEnglishName = 'Union representation leave' WHERE RecordID = ?",
           {id["union"]});
    // Deputy's only successor is a row of another year: no line.
    insert("Entitlements", {{"FiscalYear", id["year"]}, {"EmployeeID", id["deputy"]}, {"CategoryID", vacation},
                            {"AnnualEntitlement", 10}, {"MayBeCarriedOver", 1}, {"Active", 1}});
    onMain("UPDATE Employees SET PreviousID = 0 WHERE RecordID = ?", {copyOf("Employees", id["deputy"])});
    insert("Employees", {{"FiscalYear", 99}, {"FamilyName", "Deputy"}, {"PreviousID", id["deputy"]}});

    const QString bossV = QString::number(copyOf("Employees", id["boss"]));
    const QString clerkV = QString::number(copyOf("Employees", id["clerk"]));
    const QString porter = QString::number(copyOf("Employees", id["porter"]));
    const QString v = QString::number(copyOf("Categories", vacation));
    const QString u = QString::number(copyOf("Categories", id["union"]));
    EXPECT_EQ(entitlementLines(), QStringList({
                                      "Abcdefghijklmnopqrstuvwxy Union representation leav 07:15|" + porter + "|" + u +
                                          "|7.25|0",
                                      "Boss, Ann                 Vacation                  -(10:00)|" + bossV + "|" +
                                          v + "|-10|1",
                                      "Clerk, Ann                Vacation                  10:00|" + clerkV + "|" + v +
                                          "|10|0",
                                  }));

    // No successor category: the line goes.
    onMain("UPDATE Categories SET PreviousID = 0 WHERE RecordID = ?", {copyOf("Categories", id["union"])});
    EXPECT_EQ(entitlementLines().size(), 2);
}

TEST_P(ClosingTest, TimeBankBalancesListActiveEmployeesWithACopy) {
    const qint32 accumulated = systemCategories[4], claimed = systemCategories[5], borrowed = systemCategories[7];
    record(id["boss"], accumulated, 7.5);
    record(id["boss"], accumulated, 2, 1);       // pending: counted
    record(id["boss"], claimed, -10, 0, 1);      // cancelled: not
    record(id["clerk"], borrowed, -3.75);
    record(id["porter"], accumulated, 1);        // his copy is deactivated: still listed
    onMain("UPDATE Employees SET DeactivatedDate = ? WHERE RecordID = ?", {day(2027, 2, 1), copyOf("Employees", id["porter"])});
    record(id["deputy"], accumulated, 4);        // no copy: not listed
    onMain("UPDATE Employees SET PreviousID = 0 WHERE RecordID = ?", {copyOf("Employees", id["deputy"])});
    record(id["gone"], accumulated, 5);          // deactivated in the closing year

    const auto banks = fiscal::LoadTimeBankBalances(modCommon::gdbDatabase, qint16(id["year"]), end());
    ASSERT_FALSE(banks.categoriesMissing);
    EXPECT_EQ(banks.accumulatedCategory, category("Time accumulated", next));
    EXPECT_EQ(banks.borrowedCategory, category("Time borrowed", next));
    QStringList lines;
    for (const auto& l : banks.lines) {
        lines << l.text();
        EXPECT_FALSE(l.ticked);
        EXPECT_EQ(l.category, l.balance > 0 ? banks.accumulatedCategory : banks.borrowedCategory);
    }
    EXPECT_EQ(lines, QStringList({"Boss, Ann                 Time accumulated          09:30",
                                  "Clerk, Ann                Time owed by the employee -(03:45)",
                                  "Porter, Ann               Time accumulated          01:00"}));
    const auto& clerk = banks.lines[1];
    EXPECT_EQ(clerk.successorEmployee, copyOf("Employees", id["clerk"]));
    EXPECT_EQ(clerk.groupId, copyOf("Groups", id["east"]));
    EXPECT_EQ(clerk.departmentId, copyOf("Departments", id["sales"]));
    EXPECT_EQ(clerk.organizationId, copyOf("Organizations", id["north"]));

    modCommon::gblnEnglish = 0;
    EXPECT_EQ(banks.lines[1].text(), "Clerk, Ann                Temps dû par l'employé(e) -(03:45)");

    // The next year without its borrowed category: the wizard must stop.
    onMain("UPDATE Categories SET SystemName = 'Other' WHERE RecordID = ?", {category("Time borrowed", next)});
    const auto missing = fiscal::LoadTimeBankBalances(modCommon::gdbDatabase, qint16(id["year"]), end());
    EXPECT_TRUE(missing.categoriesMissing);
    EXPECT_TRUE(missing.lines.empty());
}

TEST_P(ClosingTest, ClosingCarriesTheTickedBalancesAndStampsTheYear) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const qint32 vacation = systemCategories[0], sick = systemCategories[1];
    const qint32 bossNext = copyOf("Employees", id["boss"]), clerkNext = copyOf("Employees", id["clerk"]);
    onMain("UPDATE Entitlements SET CarriedOver = 1.25 WHERE EmployeeID = ? AND CategoryID = ?",
           {bossNext, copyOf("Categories", vacation)});
    const double clerkSickBefore = carriedOver(clerkNext, copyOf("Categories", sick));

    auto o = order();
    o.entitlements = {
        {"Boss, Ann", "Vacation", -2.5f, bossNext, copyOf("Categories", vacation), true},
        {"Clerk, Ann", "Vacation", 7.5f, clerkNext, copyOf("Categories", vacation), true},
        {"Clerk, Ann", "Sick", 4.0f, clerkNext, copyOf("Categories", sick), false},
    };
    fiscal::TimeBankBalanceLine bank;
    bank.employee = "Clerk, Ann";
    bank.balance = -3.75f;
    bank.successorEmployee = clerkNext;
    bank.category = category("Time borrowed", next);
    bank.organizationId = qint16(copyOf("Organizations", id["north"]));
    bank.departmentId = copyOf("Departments", id["sales"]);
    bank.groupId = copyOf("Groups", id["east"]);
    bank.ticked = true;
    o.timeBanks = {bank};

    EXPECT_EQ(close(o), ClosingOutcome::Completed);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(messageTitles(), QStringList({"CONFIRM:", "OPERATION COMPLETED:"}));
    EXPECT_DOUBLE_EQ(carriedOver(bossNext, copyOf("Categories", vacation)), -1.25);
    EXPECT_DOUBLE_EQ(carriedOver(clerkNext, copyOf("Categories", vacation)), 7.5);
    EXPECT_DOUBLE_EQ(carriedOver(clerkNext, copyOf("Categories", sick)), clerkSickBefore);
    EXPECT_EQ(stamp(), "ADMIN@" + QString::number(today));

    auto rs = dao::Database(setupDb).OpenRecordset("SELECT * FROM Attendance WHERE FiscalYear = ?", {next});
    ASSERT_FALSE(rs.isEOF());
    const std::pair<const char*, QVariant> expected[] = {
        {"EmployeeID", clerkNext}, {"GroupID", bank.groupId}, {"DepartmentID", bank.departmentId},
        {"OrganizationID", bank.organizationId}, {"CategoryID", bank.category}, {"RecordDate", day(2027, 1, 1)},
        {"Duration", -3.75}, {"TotalDuration", -3.75}, {"StartTime", 0}, {"EndTime", 0},
        {"TimeMultiplicator", 1}, {"WholeDay", 0}, {"Justified", 1}, {"Submitted", 0}, {"RequestStatus", 0},
        {"EnteredBy", "SYSTEM"}, {"EnteredDate", today}, {"CancelledDate", 0}, {"ApprovedBy", ""},
        {"Comment", "Balance of time bank carried over from fiscal year 2026."},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(rs.Fields(column).toString(), value.toString()) << column;
    rs.MoveNext();
    EXPECT_TRUE(rs.isEOF());
}

TEST_P(ClosingTest, DeclinedRefusedOrFailedClosingsWriteNothing) {
    const qint32 vacation = systemCategories[0];
    const qint32 clerkNext = copyOf("Employees", id["clerk"]), vacationNext = copyOf("Categories", vacation);
    auto o = order();
    o.entitlements = {{"Clerk, Ann", "Vacation", 2.0f, clerkNext, vacationNext, true}};
    fiscal::TimeBankBalanceLine bank;
    bank.balance = 1.5f;
    bank.successorEmployee = clerkNext;
    bank.category = category("Time accumulated", next);
    bank.ticked = true;
    o.timeBanks = {bank};
    const double before = carriedOver(clerkNext, vacationNext);

    // No.
    prompter.answerButton(2);  // No
    EXPECT_EQ(close(o), ClosingOutcome::Declined);
    EXPECT_EQ(messageTitles(), QStringList({"CONFIRM:"}));

    // A failure at the third write (the time-bank record) undoes the first two.
    prompter.messages.clear();
    int writes = 0;
    EXPECT_EQ(close(o, [&writes](const QString&) {
                  if (++writes == 3) throw dao::DaoError(3146, "injected failure");
              }),
              ClosingOutcome::Failed);
    EXPECT_EQ(prompter.messages.back().title, "AN ERROR HAS OCCURRED:");
    EXPECT_TRUE(prompter.messages.back().text.contains("3146: injected failure"));
    EXPECT_FALSE(prompter.messages.back().text.contains("The database is busy"));
    EXPECT_DOUBLE_EQ(carriedOver(clerkNext, vacationNext), before);
    EXPECT_EQ(nextYearRecords(), 0);
    EXPECT_EQ(stamp(), "@0");

    // A database held by another workstation says so: the wizard keeps its choices for another try.
    prompter.messages.clear();
    EXPECT_EQ(close(o, [](const QString&) { throw dao::DaoError(3260, "Record is locked"); }),
              ClosingOutcome::Failed);
    EXPECT_TRUE(prompter.messages.back().text.contains("The database is busy"));
    EXPECT_DOUBLE_EQ(carriedOver(clerkNext, vacationNext), before);

    // A ticked balance whose successor has no entitlement row is refused, naming it.
    auto orphan = o;
    orphan.entitlements.push_back({"Deputy, Ann", "Vacation", 3.0f, copyOf("Employees", id["deputy"]), vacationNext, true});
    prompter.messages.clear();
    EXPECT_EQ(close(orphan), ClosingOutcome::Refused);
    EXPECT_TRUE(prompter.messages.back().text.contains("Deputy, Ann for the category Vacation"));
    EXPECT_DOUBLE_EQ(carriedOver(clerkNext, vacationNext), before);
    EXPECT_EQ(stamp(), "@0");

    // FINISH again adds the balance once.
    EXPECT_EQ(close(o), ClosingOutcome::Completed);
    EXPECT_DOUBLE_EQ(carriedOver(clerkNext, vacationNext), before + 2.0);
    EXPECT_EQ(nextYearRecords(), 1);

    // A second run, as from a workstation that had the wizard open, is refused.
    prompter.messages.clear();
    EXPECT_EQ(close(o), ClosingOutcome::Refused);
    EXPECT_TRUE(prompter.messages.back().text.contains("has already been closed"));
    EXPECT_DOUBLE_EQ(carriedOver(clerkNext, vacationNext), before + 2.0);
    EXPECT_EQ(nextYearRecords(), 1);
}

TEST_P(ClosingTest, ClosedMeanwhileElsewhereOrWithoutNextYearIsRefused) {
    auto o = order();
    o.timeBanks = {};
    // Another workstation closes the year while the wizard is open.
    dao::Database(setupDb).Execute("UPDATE FiscalYears SET ClosedDate = 5, ClosedBy = 'ADMIN' WHERE RecordID = ?",
                                   {id["year"]});
    EXPECT_EQ(close(o), ClosingOutcome::Refused);
    EXPECT_EQ(stamp(), "ADMIN@5");

    // Nothing ticked, but no next year: refused, not stamped.
    dao::Database(setupDb).Execute("UPDATE FiscalYears SET ClosedDate = 0 WHERE RecordID = ?", {id["year"]});
    o.yearEnd = day(2027, 12, 31);
    prompter.messages.clear();
    EXPECT_EQ(close(o), ClosingOutcome::Refused);
    EXPECT_TRUE(prompter.messages.back().text.contains("does not exist"));
    EXPECT_EQ(stamp(), "ADMIN@0");

    // Nothing ticked: the stamp only; in French the comment has no full stop.
    modCommon::gblnEnglish = 0;
    EXPECT_EQ(fiscal::TimeBankComment("2026"), "Solde de banque de temps transféré de l'année fiscale 2026");
    EXPECT_EQ(close(order()), ClosingOutcome::Completed);
    EXPECT_EQ(stamp(), "ADMIN@" + QString::number(today));
    EXPECT_EQ(nextYearRecords(), 0);
}

TALLYRA_ON_BOTH_ENGINES(ClosingTest);

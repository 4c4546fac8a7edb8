// The balances offered at the closing of a year and the closing itself, on
// the small organisation with its next year made by the creation run, then
// attendance records of the closing year.
#include "CreationFixture.h"

#include "core/modCommon.h"
#include "fiscal/ClosingBalances.h"
#include "fiscal/ClosingTexts.h"
#include "fiscal/FiscalYearClosing.h"
#include "ui/BusyReason.h"

#include <QDate>
#include <QLocale>
#include <map>
#include <optional>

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
    // The order as the wizard builds it: every balance as it stands, none
    // ticked; tick() then ticks one.
    fiscal::ClosingOrder shownOrder() const {
        fiscal::ClosingOrder o = order();
        o.entitlements = fiscal::LoadEntitlementBalances(modCommon::gdbDatabase, o.fiscalYear, end());
        o.timeBanks = fiscal::LoadTimeBankBalances(modCommon::gdbDatabase, o.fiscalYear, end()).lines;
        for (auto& l : o.entitlements) l.ticked = false;
        for (auto& l : o.timeBanks) l.ticked = false;
        return o;
    }
    static void tick(fiscal::ClosingOrder& o, const QString& employee, const QString& category) {
        for (auto& l : o.entitlements)
            if (l.employee == employee && l.category == category) l.ticked = true;
        if (category.isEmpty())
            for (auto& l : o.timeBanks)
                if (l.employee == employee) l.ticked = true;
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
    // Porter has a long name and a long category.
    onMain("UPDATE Employees SET FamilyName = 'Abcdefghijklmnopqrstuvwxyz' WHERE RecordID = ?", {id["porter"]});
    onMain("UPDATE Categories SET CategoryEnglishName = 'Union representation leave' WHERE RecordID = ?",
           {id["union"]});
    // Deputy's only successor is a row of another year: no line.
    insert("Entitlements", {{"FiscalYear", id["year"]}, {"EmployeeID", id["deputy"]}, {"CategoryID", vacation},
                            {"AnnualEntitlement", 10}, {"MayBeCarriedOver", 1}, {"Active", 1}});
    onMain("UPDATE Employees SET PreviousID = 0 WHERE RecordID = ?", {copyOf("Employees", id["deputy"])});
    insert("Employees", {{"FiscalYear", 99}, {"FamilyName", "Deputy"}, {"PreviousID", id["deputy"]}});

    // A record of the closing year whose employee is of another year counts
    // neither for the year's employees nor for that employee's own
    // entitlement of the closing year.
    const qint32 stranger = qint32(insert("Employees", {{"FiscalYear", next}, {"FamilyName", "Odd"}}));
    const qint32 strangerNext =
        qint32(insert("Employees", {{"FiscalYear", next}, {"FamilyName", "Odd"}, {"PreviousID", stranger}}));
    insert("Entitlements", {{"FiscalYear", id["year"]}, {"EmployeeID", stranger}, {"CategoryID", vacation},
                            {"AnnualEntitlement", 10}, {"Active", 1}});
    record(stranger, vacation, 4);
    const QString bossV = QString::number(copyOf("Employees", id["boss"]));
    const QString clerkV = QString::number(copyOf("Employees", id["clerk"]));
    const QString porter = QString::number(copyOf("Employees", id["porter"]));
    const QString v = QString::number(copyOf("Categories", vacation));
    const QString u = QString::number(copyOf("Categories", id["union"]));
    const QString odd = "Odd,                      Vacation                  10:00|" + QString::number(strangerNext) +
                        "|" + v + "|10|0";
    // Every record filed under the closing year so far.
    ASSERT_EQ(onMain("SELECT COUNT(*) FROM Attendance WHERE FiscalYear <> ?", {id["year"]}).toInt(), 0);
    EXPECT_EQ(entitlementLines(),
              QStringList({"Abcdefghijklmnopqrstuvwxy Union representation leav 07:15|" + porter + "|" + u + "|7.25|0",
                           "Boss, Ann                 Vacation                  -(10:00)|" + bossV + "|" + v + "|-10|1",
                           "Clerk, Ann                Vacation                  10:00|" + clerkV + "|" + v + "|10|0",
                           odd}));

    // The used time is the employee's: a record of the boss filed under
    // the next year counts.
    insert("Attendance", {{"FiscalYear", next}, {"EmployeeID", id["boss"]}, {"CategoryID", vacation},
                          {"RecordDate", day(2027, 1, 4)}, {"Duration", 1.5}, {"TotalDuration", 1.5},
                          {"TimeMultiplicator", 1}, {"EnteredBy", "MARY"}});
    // So does one filed under an earlier year, the only record of the
    // porter's pair; a cancelled one filed under the next year does not.
    insert("Attendance", {{"FiscalYear", 0}, {"EmployeeID", id["porter"]}, {"CategoryID", id["union"]},
                          {"RecordDate", day(2026, 5, 4)}, {"Duration", 1.25}, {"TotalDuration", 1.25},
                          {"TimeMultiplicator", 1}, {"EnteredBy", "MARY"}});
    insert("Attendance", {{"FiscalYear", next}, {"EmployeeID", id["clerk"]}, {"CategoryID", vacation},
                          {"RecordDate", day(2027, 1, 5)}, {"Duration", 3}, {"TotalDuration", 3},
                          {"TimeMultiplicator", 1}, {"CancelledDate", day(2027, 1, 6)}, {"EnteredBy", "MARY"}});

    EXPECT_EQ(entitlementLines(), QStringList({
                                      "Abcdefghijklmnopqrstuvwxy Union representation leav 06:00|" + porter + "|" + u +
                                          "|6|0",
                                      "Boss, Ann                 Vacation                  -(11:30)|" + bossV + "|" +
                                          v + "|-11.5|1",
                                      "Clerk, Ann                Vacation                  10:00|" + clerkV + "|" + v +
                                          "|10|0",
                                      odd,
                                  }));

    // No successor category: the line goes.
    onMain("UPDATE Categories SET PreviousID = 0 WHERE RecordID = ?", {copyOf("Categories", id["union"])});
    EXPECT_EQ(entitlementLines().size(), 3);

    // The planner setting the server's read takes is its own: the session
    // plans its next statements as before.
    if (modCommon::gdbDatabase.IsServer()) {
        EXPECT_EQ(modCommon::gdbDatabase.Scalar(QStringLiteral("SELECT current_setting('parallel_setup_cost')"))
                      .toString(),
                  QStringLiteral("1000"));
    }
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
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const qint32 vacation = systemCategories[0], sick = systemCategories[1];
    const qint32 bossNext = copyOf("Employees", id["boss"]), clerkNext = copyOf("Employees", id["clerk"]);
    onMain("UPDATE Entitlements SET CarriedOver = 1.25 WHERE EmployeeID = ? AND CategoryID = ?",
           {bossNext, copyOf("Categories", vacation)});
    const double clerkSickBefore = carriedOver(clerkNext, copyOf("Categories", sick));

    // Records that leave these balances: Boss's vacation -2.5, Clerk's
    // vacation 7.5 and sick 4 (not ticked), Clerk's time bank -3.75.
    record(id["boss"], vacation, 142.5);
    record(id["clerk"], vacation, 97.5);
    record(id["clerk"], sick, 33.5);
    record(id["clerk"], systemCategories[7], -3.75);
    auto o = shownOrder();
    tick(o, "Boss, Ann", "Vacation");
    tick(o, "Clerk, Ann", "Vacation");
    tick(o, "Clerk, Ann", QString());
    ASSERT_EQ(o.timeBanks.size(), 1u);
    const fiscal::TimeBankBalanceLine bank = o.timeBanks[0];
    ASSERT_FLOAT_EQ(bank.balance, -3.75f);
    ASSERT_EQ(bank.category, category("Time borrowed", next));
    ASSERT_EQ(bank.organizationId, copyOf("Organizations", id["north"]));
    ASSERT_EQ(bank.departmentId, copyOf("Departments", id["sales"]));
    ASSERT_EQ(bank.groupId, copyOf("Groups", id["east"]));

    // Another workstation that meets the database busy meanwhile is told
    // of the closing, though its exclusive transaction keeps the file's
    // readers out.
    std::optional<QString> toldMeanwhile;
    EXPECT_EQ(close(o,
                    [&toldMeanwhile](const QString&) {
                        if (!toldMeanwhile) toldMeanwhile = AdministratorAtWorkNow();
                    }),
              ClosingOutcome::Completed);
    QLocale::setDefault(before);
    const QString told = toldMeanwhile.value_or(QString());
    EXPECT_TRUE(told.startsWith("The administrator is closing a fiscal year")) << told.toStdString();
    EXPECT_EQ(AdministratorAtWorkNow(), "") << "over";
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
    // Clerk's vacation balance 2 and time bank 1.5, both ticked.
    record(id["clerk"], vacation, 103);
    record(id["clerk"], systemCategories[4], 1.5);
    auto o = shownOrder();
    tick(o, "Clerk, Ann", "Vacation");
    tick(o, "Clerk, Ann", QString());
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
    const QVariant successorRow = onMain("SELECT RecordID FROM Entitlements WHERE EmployeeID = ? AND CategoryID = ?",
                                         {clerkNext, vacationNext});
    onMain("UPDATE Entitlements SET FiscalYear = 0 WHERE RecordID = ?", {successorRow});
    prompter.messages.clear();
    EXPECT_EQ(close(o), ClosingOutcome::Refused);
    EXPECT_TRUE(prompter.messages.back().text.contains("Clerk, Ann for the category Vacation"));
    EXPECT_EQ(nextYearRecords(), 0);
    EXPECT_EQ(stamp(), "@0");
    onMain("UPDATE Entitlements SET FiscalYear = ? WHERE RecordID = ?", {next, successorRow});

    // FINISH again adds the balance once.
    EXPECT_EQ(close(o), ClosingOutcome::Completed);
    EXPECT_DOUBLE_EQ(carriedOver(clerkNext, vacationNext), before + 2.0);
    EXPECT_EQ(nextYearRecords(), 1);

    // A second run, as from a workstation that had the wizard open, is refused.
    prompter.messages.clear();
    EXPECT_EQ(close(o), ClosingOutcome::Refused);
    EXPECT_TRUE(prompter.messages.back().text.contains("has already been closed"));
    EXPECT_FALSE(prompter.messages.back().text.contains("still open"));
    EXPECT_DOUBLE_EQ(carriedOver(clerkNext, vacationNext), before + 2.0);
    EXPECT_EQ(nextYearRecords(), 1);
}

// The row a balance goes to is the one that stands at FINISH: the lists
// were shown, then another workstation moved or removed the successors'
// rows, or gave their pair a lower one; the closing finds them again under
// its lock. Each closing below is undone by reopening the year.
TEST_P(ClosingTest, SuccessorRowsChangedAfterTheListsWereShownAreFoundAgainUnderTheLock) {
    const qint32 vacation = systemCategories[0];
    const qint32 clerkNext = copyOf("Employees", id["clerk"]), vacationNext = copyOf("Categories", vacation);
    const qint32 sickNext = copyOf("Categories", systemCategories[1]);
    record(id["clerk"], vacation, 103);  // Clerk's vacation balance 2
    const qint32 first = onMain("SELECT RecordID FROM Entitlements WHERE EmployeeID = ? AND CategoryID = ?",
                                {clerkNext, vacationNext})
                             .toInt();
    const qint32 second = qint32(insert("Entitlements", {{"FiscalYear", next}, {"EmployeeID", clerkNext},
                                                         {"CategoryID", vacationNext}, {"CarriedOver", 0.5},
                                                         {"Active", 1}}));
    ASSERT_LT(first, second);
    const auto carried = [this](qint32 row) {
        return onMain("SELECT CarriedOver FROM Entitlements WHERE RecordID = ?", {row}).toDouble();
    };
    std::map<qint32, double> expected{{first, carried(first)}, {second, 0.5}};
    struct Step {
        const char* what;
        QString change;  // by another workstation, of the row the list found
        qint32 listed;   // the row the list found
        qint32 takes;    // the row that takes the balance; 0: refused
    };
    const Step steps[] = {
        {"nothing written", {}, first, first},
        {"the row moved to another category",
         QStringLiteral("UPDATE Entitlements SET CategoryID = %1 WHERE RecordID = ?").arg(sickNext), first, second},
        {"a lower row joined the pair",
         QStringLiteral("UPDATE Entitlements SET CategoryID = %1 WHERE RecordID = %2").arg(vacationNext).arg(first),
         second, first},
        {"the row removed", QStringLiteral("DELETE FROM Entitlements WHERE RecordID = ?"), first, second},
        {"the pair's last row removed", QStringLiteral("DELETE FROM Entitlements WHERE RecordID = ?"), second, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const dao::ChangeMark shownAt = modCommon::gdbDatabase.CurrentChangeMark();
        auto o = shownOrder();
        o.shownAt = shownAt;
        tick(o, "Clerk, Ann", "Vacation");
        // The server's list brings the row; the file finds it at FINISH.
        for (const auto& l : o.entitlements) {
            if (l.ticked) {
                EXPECT_EQ(l.successorRow, engine() == Engine::Server ? step.listed : 0);
            }
        }
        if (!step.change.isEmpty())
            onMain(step.change, step.change.contains(QLatin1Char('?')) ? QVariantList{step.listed} : QVariantList{});
        prompter.messages.clear();
        if (step.takes == 0) {
            EXPECT_EQ(close(o), ClosingOutcome::Refused);
            EXPECT_TRUE(prompter.messages.back().text.contains("Clerk, Ann for the category Vacation"));
            EXPECT_EQ(stamp(), "@0");
            continue;
        }
        EXPECT_EQ(close(o), ClosingOutcome::Completed) << messageTitles().join(", ").toStdString();
        expected[step.takes] += 2.0;
        if (step.change.startsWith(QLatin1String("DELETE"))) expected.erase(step.listed);
        for (const auto& [row, value] : expected) EXPECT_DOUBLE_EQ(carried(row), value) << row;
        onMain("UPDATE FiscalYears SET ClosedDate = 0, ClosedBy = '' WHERE RecordID = ?", {id["year"]});
    }
}

TEST_P(ClosingTest, ClosedMeanwhileElsewhereOrWithoutNextYearIsRefused) {
    auto o = order();
    o.timeBanks = {};
    // Another workstation closes the year while the wizard is open.
    dao::Database(setupDb).Execute("UPDATE FiscalYears SET ClosedDate = 5, ClosedBy = 'ADMIN' WHERE RecordID = ?",
                                   {id["year"]});
    prompter.messages.clear();
    EXPECT_EQ(close(o), ClosingOutcome::Refused);
    EXPECT_EQ(stamp(), "ADMIN@5");
    // The refusal says what happened and nothing else: no "still open".
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains("has already been closed.")) << prompter.messages.back().text.toStdString();
    EXPECT_TRUE(prompter.messages.back().text.contains("Nothing has been written by this closing."));
    EXPECT_FALSE(prompter.messages.back().text.contains("open"));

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
    EXPECT_EQ(close(shownOrder()), ClosingOutcome::Completed);
    EXPECT_EQ(stamp(), "ADMIN@" + QString::number(today));
    EXPECT_EQ(nextYearRecords(), 0);
}

// Two workstations: records saved after the lists loaded change what is
// carried. The closing reads the balances again under its lock, says which
// moved with their new figures, writes nothing; FINISH again carries the
// figures of that moment.
TEST_P(ClosingTest, BalancesThatMovedSinceTheyWereShownAreToldBeforeAnythingIsWritten) {
    const qint32 vacation = systemCategories[0];
    const qint32 bossNext = copyOf("Employees", id["boss"]), vacationNext = copyOf("Categories", vacation);
    record(id["boss"], vacation, 10);
    record(id["clerk"], systemCategories[7], -3.75);
    auto o = shownOrder();
    tick(o, "Boss, Ann", "Vacation");
    tick(o, "Clerk, Ann", QString());
    const double before = carriedOver(bossNext, vacationNext);

    // Saved elsewhere meanwhile: 240 days of vacation, more borrowed time,
    // and the porter's first time-bank record.
    {
        dao::Transaction t(setupDb);
        for (int i = 0; i < 240; ++i) record(id["boss"], vacation, 7.5);
        t.Commit();
    }
    record(id["clerk"], systemCategories[7], -1.25);
    record(id["porter"], systemCategories[4], 2);
    prompter.messages.clear();
    fiscal::FiscalYearClosing closing(modCommon::gdbDatabase);
    EXPECT_EQ(closing.CloseFiscalYear(o), ClosingOutcome::BalancesMoved);
    ASSERT_EQ(messageTitles(), QStringList({"CONFIRM:", "BALANCES CHANGED:"}));
    const QString told = prompter.messages.back().text;
    EXPECT_TRUE(told.contains("Boss, Ann")) << told.toStdString();
    EXPECT_TRUE(told.contains("Clerk, Ann")) << told.toStdString();
    EXPECT_TRUE(told.contains("Porter, Ann")) << told.toStdString();
    EXPECT_EQ(stamp(), "@0");
    EXPECT_DOUBLE_EQ(carriedOver(bossNext, vacationNext), before);
    EXPECT_EQ(nextYearRecords(), 0);

    // The closing holds the figures as they stand, with the ticks kept.
    std::map<QString, std::pair<float, bool>> now;
    for (const auto& l : closing.entitlementsNow) now[l.employee + "/" + l.category] = {l.balance, l.ticked};
    for (const auto& l : closing.timeBanksNow) now[l.employee] = {l.balance, l.ticked};
    EXPECT_EQ(now["Boss, Ann/Vacation"], std::make_pair(140.0f - 10 - 1800, true));
    EXPECT_EQ(now["Clerk, Ann"], std::make_pair(-5.0f, true));
    EXPECT_EQ(now["Porter, Ann"], std::make_pair(2.0f, false));

    fiscal::ClosingOrder again = o;
    again.entitlements = closing.entitlementsNow;
    again.timeBanks = closing.timeBanksNow;
    prompter.messages.clear();
    EXPECT_EQ(close(again), ClosingOutcome::Completed);
    EXPECT_DOUBLE_EQ(carriedOver(bossNext, vacationNext), before + 140 - 10 - 1800);
    EXPECT_EQ(onMain("SELECT SUM(TotalDuration) FROM Attendance WHERE FiscalYear = ?", {next}).toDouble(), -5.0);
}

TALLYRA_ON_BOTH_ENGINES(ClosingTest);

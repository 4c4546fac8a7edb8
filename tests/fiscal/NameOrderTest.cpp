// Lists of names read as a reader expects: accented names among the others
// and case aside, with a fixed order for names that compare equal, on both
// engines: the calendar's legend, the request's approver picker and the
// closing wizard's balance lists.
#include "CreationFixture.h"

#include "attendance/frmGetApprovedBy.h"
#include "core/modCommon.h"
#include "fiscal/ClosingBalances.h"
#include "main/CalendarData.h"

namespace {

class NameOrderTest : public ClosingYearTest {};

// The names of a list in their order, each once.
QStringList firstWords(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) {
        const QString word = line.section(QLatin1Char(','), 0, 0).trimmed();
        if (out.isEmpty() || out.back() != word) out << word;
    }
    return out;
}

TEST_P(NameOrderTest, AccentedAndMixedCaseNamesSortByTheLocaleInEveryList) {
    const qint16 lone = 77;  // a year holding only these rows
    const QStringList names = {"Zèbre", "avion", "École", "bateau", "Bateau"};
    for (const QString& name : names) {
        insert("Categories", {{"FiscalYear", lone}, {"CategoryEnglishName", name}, {"CategoryFrenchName", name},
                              {"Active", 1}});
        insert("Employees", {{"FiscalYear", lone}, {"FamilyName", name}, {"FirstName", "A"},
                             {"IsAuthorizedToApprove", 1}});
    }
    const qint32 requester = qint32(insert("Employees", {{"FiscalYear", lone}, {"FamilyName", "Requester"}}));
    onMain("UPDATE Employees SET FamilyName = 'Zèbre' WHERE RecordID = ?", {id["boss"]});
    onMain("UPDATE Employees SET FamilyName = 'avion' WHERE RecordID = ?", {id["clerk"]});
    onMain("UPDATE Employees SET FamilyName = 'École' WHERE RecordID = ?", {id["porter"]});
    for (const char* who : {"boss", "clerk", "porter"})
        insert("Attendance", {{"FiscalYear", id["year"]}, {"EmployeeID", id[who]},
                              {"CategoryID", systemCategories[4]}, {"RecordDate", day(2026, 3, 2)},
                              {"Duration", 2}, {"TotalDuration", 2}, {"TimeMultiplicator", 1}, {"EnteredBy", "MARY"}});
    modCommon::giFiscalYear = lone;
    dao::Database db = openMain(dao::DBEngine::CreateWorkspace());

    const QStringList everyName = {"avion", "bateau", "Bateau", "École", "Zèbre"};
    struct List {
        const char* name;
        std::function<QStringList()> read;
        QStringList expected;
    };
    const std::vector<List> lists = {
        {"calendar legend",
         [&] {
             QStringList out;
             for (const auto& c : calendar::ReadLegendCategories(db, lone, true, true)) out << c.name;
             return out;
         },
         everyName},
        {"approver picker",
         [&] {
             QStringList out;
             for (const auto& c : attendance::ApproverCandidates(db, requester, 0, 0, 0, true)) out << c.line;
             return firstWords(out);
         },
         everyName},
        {"closing entitlement balances",
         [&] {
             QStringList out;
             for (const auto& l : fiscal::LoadEntitlementBalances(db, qint16(id.at("year")), day(2026, 12, 31)))
                 out << l.employee;
             return firstWords(out);
         },
         {"avion", "École", "Zèbre"}},
        {"closing time-bank balances",
         [&] {
             QStringList out;
             for (const auto& l :
                  fiscal::LoadTimeBankBalances(db, qint16(id.at("year")), day(2026, 12, 31)).lines)
                 out << l.employee;
             return firstWords(out);
         },
         {"avion", "École", "Zèbre"}},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        const QStringList got = list.read();
        EXPECT_EQ(got, list.expected);
    }
}

TALLYRA_ON_BOTH_ENGINES(NameOrderTest);

} // namespace

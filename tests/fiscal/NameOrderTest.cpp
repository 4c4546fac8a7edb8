// Lists of names read as a reader expects: accented names among the others
// and case aside, with a fixed order for names that compare equal, on both
// engines: the calendar's legend, the request's approver picker and the
// closing wizard's balance lists.
#include "CreationFixture.h"

#include "attendance/frmGetApprovedBy.h"
#include "core/modCommon.h"
#include "fiscal/ClosingBalances.h"
#include "main/CalendarData.h"

#include <QCollator>
#include <algorithm>
#include <utility>
#include <vector>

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

// Names that differ in case alone tie, and the next key decides (the
// record id last); accents count; blanks and hyphens come before letters.
// The category legend, ordered by one name, must match the file engine's
// collator with ties kept in record order.
TEST_P(NameOrderTest, NamesEqualButForCaseTieByTheNextKey) {
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> inserted;  // family and first name, in record order
        QStringList pickerOrder;
    };
    const std::vector<Case> cases = {
        {"family names equal but for case go by the first name",
         {{"COTE", "Marc"}, {"Côté", "Aaron"}, {"cote", "Anne"}, {"Cote", "Luc"}},
         {"cote, Anne", "Cote, Luc", "COTE, Marc", "Côté, Aaron"}},
        {"both names equal but for case go by the record",
         {{"Roy", "ANNE"}, {"ROY", "anne"}, {"roy", "Anne"}},
         {"Roy, ANNE", "ROY, anne", "roy, Anne"}},
        {"accented and mixed-case names",
         {{"Zoé", "A"}, {"ecole", "B"}, {"École", "A"}, {"zoe", "B"}, {"Ecole", "A"}, {"Édith", "A"}, {"Eclair", "A"}},
         {"Eclair, A", "Ecole, A", "ecole, B", "École, A", "Édith, A", "zoe, B", "Zoé, A"}},
        {"blanks and hyphens",
         {{"St-Pierre", "A"}, {"SaintPierre", "A"}, {"Saint-Pierre", "A"}, {"Sainte", "A"}, {"Saint Pierre", "A"}},
         {"Saint Pierre, A", "Saint-Pierre, A", "Sainte, A", "SaintPierre, A", "St-Pierre, A"}},
    };
    QCollator fileCollator;  // as the file engine's LOCALE collation compares
    fileCollator.setCaseSensitivity(Qt::CaseInsensitive);
    dao::Database db = openMain(dao::DBEngine::CreateWorkspace());
    qint16 year = 90;  // each case a year of its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++year;
        QStringList legendOrder;
        for (const auto& [family, first] : c.inserted) {
            insert("Employees", {{"FiscalYear", year}, {"FamilyName", family}, {"FirstName", first},
                                 {"IsAuthorizedToApprove", 1}});
            insert("Categories", {{"FiscalYear", year}, {"CategoryEnglishName", family},
                                  {"CategoryFrenchName", family}, {"Active", 1}});
            legendOrder << family;
        }
        std::stable_sort(legendOrder.begin(), legendOrder.end(),
                         [&](const QString& a, const QString& b) { return fileCollator.compare(a, b) < 0; });
        modCommon::giFiscalYear = year;
        QStringList picker, legend;
        for (const auto& candidate : attendance::ApproverCandidates(db, 0, 0, 0, 0, true)) picker << candidate.line;
        for (const auto& category : calendar::ReadLegendCategories(db, year, true, true)) legend << category.name;
        EXPECT_EQ(picker, c.pickerOrder);
        EXPECT_EQ(legend, legendOrder);
    }
}

// The balance lists as read (the closing's look under its lock) keep the
// order the statement's plain ORDER BY of the names gives on each engine:
// the server's names, case folded once a row, compare as citext does,
// accents and case pairs included.
TEST_P(NameOrderTest, TheClosingListsAsReadKeepTheNamesOrderOfTheEngine) {
    const qint16 year = qint16(id.at("year"));
    const std::pair<const char*, const char*> names[] = {{"boss", "école"}, {"clerk", "ÉCOLE"}, {"porter", "Ecole"}};
    for (const auto& [who, family] : names) {
        onMain("UPDATE Employees SET FamilyName = ?, FirstName = 'Zo' WHERE RecordID = ?",
               {QString::fromUtf8(family), id[who]});
        insert("Attendance", {{"FiscalYear", year}, {"EmployeeID", id[who]}, {"CategoryID", systemCategories[4]},
                              {"RecordDate", day(2026, 3, 2)}, {"Duration", 2}, {"TotalDuration", 2},
                              {"TimeMultiplicator", 1}, {"EnteredBy", "MARY"}});
    }
    onMain("UPDATE Employees SET FirstName = 'zO' WHERE RecordID = ?", {id["clerk"]});
    dao::Database db = openMain(dao::DBEngine::CreateWorkspace());
    const auto recordsInOrder = [&db](const QString& sql, const QVariantList& params, const QString& column) {
        std::vector<qint32> out;
        for (dao::Recordset rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext())
            out.push_back(rs.Fields(column).toInt());
        return out;
    };
    // What the plain order gives, kept to the lines the list holds.
    const auto plainOrder = [](const std::vector<qint32>& all, const std::vector<qint32>& listed) {
        std::vector<qint32> out;
        for (qint32 id : all)
            if (std::find(listed.begin(), listed.end(), id) != listed.end()) out.push_back(id);
        return out;
    };

    std::vector<qint32> entitlements;
    for (const auto& l : fiscal::LoadEntitlementBalances(db, year, day(2026, 12, 31), {}, fiscal::BalanceLineOrder::AsRead))
        entitlements.push_back(l.recordId);
    ASSERT_GE(entitlements.size(), 3u);
    EXPECT_EQ(entitlements,
              plainOrder(recordsInOrder("SELECT n.RecordID FROM Entitlements n INNER JOIN Employees e ON e.RecordID = "
                                        "n.EmployeeID INNER JOIN Categories c ON c.RecordID = n.CategoryID WHERE "
                                        "n.FiscalYear = ? ORDER BY e.FamilyName, e.FirstName, c.CategoryEnglishName, "
                                        "n.RecordID",
                                        {year}, "RecordID"),
                         entitlements));

    std::vector<qint32> banks;
    for (const auto& l :
         fiscal::LoadTimeBankBalances(db, year, day(2026, 12, 31), {}, fiscal::BalanceLineOrder::AsRead).lines)
        banks.push_back(l.successorEmployee);
    const std::vector<qint32> successors = recordsInOrder(
        "SELECT s.RecordID FROM Employees e INNER JOIN Employees s ON s.PreviousID = e.RecordID WHERE e.FiscalYear = ? "
        "ORDER BY e.FamilyName, e.FirstName, e.RecordID, s.RecordID",
        {year}, "RecordID");
    EXPECT_EQ(banks, plainOrder(successors, banks));
}

TALLYRA_ON_BOTH_ENGINES(NameOrderTest);

// The balance lists' own sort gives the locale's order of the lines' texts,
// case aside, lines of equal texts kept in the order read: from the order
// the database nearly gives (a few lines a step out of place) and from one
// far from it.
TEST(BalanceLineSortTest, LinesGoInTheLocalesOrderWithEqualTextsInTheirOrder) {
    std::vector<fiscal::EntitlementBalanceLine> read;
    for (const char* family : {"Zèbre", "avion", "École", "bateau", "Bateau", "Ecole", "Côté", "cote", "St-Pierre",
                               "Saint Pierre"})
        for (const char* category : {"Vacation", "Sick leave", "vacation"}) {
            fiscal::EntitlementBalanceLine line;
            line.employee = QString::fromUtf8(family) + QStringLiteral(", Ann");
            line.category = QString::fromUtf8(category);
            line.balance = 7.5f;
            line.recordId = qint32(read.size()) + 1;
            read.push_back(line);
        }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto ids = [](const std::vector<fiscal::EntitlementBalanceLine>& lines) {
        std::vector<qint32> out;
        for (const auto& line : lines) out.push_back(line.recordId);
        return out;
    };
    std::vector<fiscal::EntitlementBalanceLine> inOrder = read;
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.text(), b.text()) < 0; });
    std::vector<fiscal::EntitlementBalanceLine> stepOut = inOrder, reversed = inOrder;
    std::swap(stepOut[3], stepOut[4]);
    std::swap(stepOut[20], stepOut[22]);
    std::reverse(reversed.begin(), reversed.end());
    const std::pair<const char*, std::vector<fiscal::EntitlementBalanceLine>> cases[] = {
        {"in order", inOrder}, {"as created", read}, {"a few a step out", stepOut}, {"reversed", reversed}};
    for (const auto& [what, lines] : cases) {
        SCOPED_TRACE(what);
        std::vector<fiscal::EntitlementBalanceLine> expected = lines, sorted = lines;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const auto& a, const auto& b) { return collator.compare(a.text(), b.text()) < 0; });
        fiscal::SortBalanceLines(sorted);
        EXPECT_EQ(ids(sorted), ids(expected));
    }
}

} // namespace

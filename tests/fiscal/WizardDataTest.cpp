// What the creation wizard reads and computes before FINISH: admission,
// name check, the lists of what is carried over, the entitlement rows, the
// editors' arithmetic and the summary.
#include "CreationFixture.h"

#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "fiscal/CollationRanks.h"
#include "fiscal/WizardEntitlements.h"
#include "fiscal/WizardLists.h"

#include <QCollator>
#include <QDate>
#include <algorithm>

using namespace fiscal;

namespace {

// Leaves out ids and ticks, for tests where the names are enough to tell the rows apart. Where
// names tie, itemsOf() below adds the id.
QStringList textsOf(const TickList& list) {
    QStringList texts;
    for (const ListItem& i : list) texts << i.text;
    return texts;
}

} // namespace

class WizardDataTest : public CreationTest {
protected:
    dao::Database db() { return modCommon::gdbDatabase; }
};

TEST_P(WizardDataTest, AdmissionGivesTheNewYearsDaysOrTheRefusal) {
    struct Case {
        const char* name;
        qint32 lastEnd;     // EndingDate of the displayed year
        bool secondOpen;    // an older year still open
        bool displayedOpen;
        qint32 wantStart, wantEnd;
        const char* refusal;
    };
    // The new year starts the day after the last one ends and finishes with the twelfth month,
    // counting the starting month as the first. An end on 14 March 2027 gives a start on 15 March
    // 2027 and, with March as month one, an end on 29 February 2028, not on 14 March 2028. A
    // refused case still has its dates filled in.
    const Case cases[] = {
        {"ends 30 June", day(2026, 6, 30), false, true, day(2026, 7, 1), day(2027, 6, 30), nullptr},
        {"ends 31 December", day(2026, 12, 31), false, true, day(2027, 1, 1), day(2027, 12, 31), nullptr},
        {"ends 14 March before a leap year", day(2027, 3, 14), false, true, day(2027, 3, 15), day(2028, 2, 29), nullptr},
        {"no year open", day(2026, 12, 31), false, false, day(2027, 1, 1), day(2027, 12, 31), nullptr},
        {"two years open", day(2026, 12, 31), true, true, day(2027, 1, 1), day(2027, 12, 31),
         "you will first be required to close fiscal year «2025»!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ClosedDate 0 means open. The displayed year's row is rewritten for each case, so no case
        // depends on what the one before left there.
        onMain("UPDATE FiscalYears SET EndingDate = ?, ClosedDate = ? WHERE RecordID = ?",
               {c.lastEnd, c.displayedOpen ? 0 : day(2027, 1, 5), id["year"]});
        // The older year is added in every case, so the cases differ in whether it is closed and
        // not in whether it exists. With it closed on 1 February 2026 the admission passes.
        const qint64 older = insert("FiscalYears", {{"FiscalYearName", "2025"}, {"CommencingDate", day(2025, 1, 1)},
                                                    {"EndingDate", day(2025, 12, 31)},
                                                    {"ClosedDate", c.secondOpen ? 0 : day(2026, 2, 1)}});
        const Admission a = AdmitNewFiscalYear(db(), qint16(id["year"]));
        EXPECT_EQ(a.startDate, c.wantStart);
        EXPECT_EQ(a.endDate, c.wantEnd);
        if (c.refusal) {
            // ASSERT, because the lines below read through the optional refusal, which must hold a
            // value for that.
            ASSERT_TRUE(a.refusal);
            EXPECT_EQ(a.refusal->title, "ACTION NOT AUTHORIZED!");
            EXPECT_TRUE(a.refusal->text.endsWith(QString::fromUtf8(c.refusal)));
        } else {
            EXPECT_FALSE(a.refusal);
        }
        // Removed so that the next case starts with the fixture's years and its own older year,
        // not with two years called 2025.
        onMain("DELETE FROM FiscalYears WHERE RecordID = ?", {older});
    }
    // The expected text comes from the system locale and not from QLocale's default, so a default
    // changed by another test has no effect here.
    EXPECT_EQ(DisplayDate(day(2028, 2, 29)), QLocale::system().toString(QDate(2028, 2, 29), "ddd dd-MMM-yyyy"));
}

TEST_P(WizardDataTest, AYearOfDeactivatedEmployeesOnlyIsRefusedAfterTheOpenYearCheck) {
    // Any DeactivatedDate other than 0 marks an employee as deactivated, so after this the year
    // has nobody to carry over.
    onMain("UPDATE Employees SET DeactivatedDate = 46000 WHERE FiscalYear = ?", {id["year"]});
    Admission a = AdmitNewFiscalYear(db(), qint16(id["year"]));
    ASSERT_TRUE(a.refusal);
    EXPECT_EQ(a.refusal->title, "ERROR:");
    EXPECT_TRUE(a.refusal->text.startsWith("Before you may proceed with the creation of a new fiscal year"));

    // Entered without a ClosedDate, the older year counts as open. Both reasons to refuse now hold
    // at once, and the title shows that the open year is reported first.
    insert("FiscalYears", {{"FiscalYearName", "2025"}, {"CommencingDate", day(2025, 1, 1)}, {"EndingDate", day(2025, 12, 31)}});
    a = AdmitNewFiscalYear(db(), qint16(id["year"]));
    ASSERT_TRUE(a.refusal);
    EXPECT_EQ(a.refusal->title, "ACTION NOT AUTHORIZED!");
}

TEST_P(WizardDataTest, ANameIsTakenWhateverItsBlanksAndLetterCase) {
    insert("FiscalYears", {{"FiscalYearName", QString::fromUtf8("Année 2005")}, {"CommencingDate", day(2005, 1, 1)},
                           {"EndingDate", day(2005, 12, 31)}, {"ClosedDate", day(2006, 2, 1)}});
    // Outer blanks are ignored and letter case is folded beyond ASCII, so "ANNÉE 2005" meets
    // "Année 2005". Accents do count: "Annee 2005" is free. The 2005 year is closed, so closed
    // years keep their names reserved too.
    const struct {
        const char* typed;
        bool unique;
    } cases[] = {{" 2026  ", false}, {"ANNÉE 2005", false}, {"année 2005", false}, {"Annee 2005", true}, {"2027", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsFiscalYearNameUnique(db(), QString::fromUtf8(c.typed)), c.unique) << c.typed;
}

TEST_P(WizardDataTest, ListsFollowTheTicksOfTheListsBefore) {
    TickList organizations = LoadOrganizations(db(), qint16(id["year"]));
    EXPECT_EQ(textsOf(organizations), (QStringList{"North", "South"}));  // South is inactive, listed and ticked
    EXPECT_TRUE(organizations[1].ticked);

    TickList departments = LoadDepartments(db(), organizations);
    EXPECT_EQ(textsOf(departments), (QStringList{"Audit", "Depot", "Sales"}));
    EXPECT_EQ(textsOf(LoadGroups(db(), departments)), (QStringList{"East", "West"}));

    // No department kept: employees without one still show, under their
    // organisation's name; the others are left out with their departments.
    for (ListItem& d : departments) d.ticked = false;
    // With every parent unticked the result is an empty list, not the groups of the whole year.
    EXPECT_TRUE(LoadGroups(db(), departments).empty());
    // The employee list takes the ids to leave out, not those to keep. That is why Deputy stays:
    // she has no department, so her row matches none of the unticked ones.
    const TickList employees = LoadEmployees(db(), qint16(id["year"]), {}, UntickedIds(departments), {});
    EXPECT_EQ(textsOf(employees), (QStringList{"Deputy, Ann  /  North"}));

    // Index 0 is North. Unticking it leaves South's one department, and the employees are filtered
    // by organisation alone this time, since the department exclusions are passed empty.
    organizations[0].ticked = false;
    EXPECT_EQ(textsOf(LoadDepartments(db(), organizations)), (QStringList{"Depot"}));
    EXPECT_EQ(textsOf(LoadEmployees(db(), qint16(id["year"]), UntickedIds(organizations), {}, {})),
              (QStringList{QString::fromUtf8("Porter, Ann  /  Depot")}));

    // Both the names shown and the sorting follow the language, so the units below are the French
    // ones and the lists are read again rather than translated.
    modCommon::gblnEnglish = 0;
    EXPECT_EQ(textsOf(LoadEmployees(db(), qint16(id["year"]), {}, {}, {})),
              (QStringList{"Boss, Ann  /  Ventes", "Clerk, Ann  /  Ventes", "Deputy, Ann  /  Nord",
                           QString::fromUtf8("Porter, Ann  /  Dépôt")}));
    // Just the two categories of the fixture's own come back. Vacation and Sick, which the work
    // rows do contain, are system categories and are not offered as a choice.
    EXPECT_EQ(textsOf(LoadCategories(db(), qint16(id["year"]))), (QStringList{"Formation", "Syndicat"}));
}

namespace {

// A list's children as first read: one statement per ticked parent, in the
// parents' order, then a stable sort by the collated names.
TickList childrenReadSimply(dao::Database db, const TickList& parents, const QString& table, const QString& parent,
                            const QString& column) {
    // This slow reading is the yardstick for LoadDepartments and LoadGroups. Rows are gathered
    // parent by parent, and that order is what decides between equal names after the sort, so
    // neither the loop nor the ORDER BY may change without changing the expected result.
    TickList items;
    for (const ListItem& p : parents) {
        if (!p.ticked) continue;
        for (auto rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, %1 FROM %2 WHERE %3 = ? ORDER BY %1, RecordID")
                                            .arg(column, table, parent),
                                        {p.id});
             !rs.isEOF(); rs.MoveNext())
            items.push_back({rs.Fields("RecordID").toInt(), rs.Fields(column).toString().trimmed()});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort must be stable: for "Unit" and "unit" the collator finds no difference, and they
    // have to stay in the order they were read.
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const ListItem& a, const ListItem& b) { return collator.compare(a.text, b.text) < 0; });
    return items;
}

// The id goes in front of the text because many rows in these tests have the same name; by text
// alone two swapped rows would look equal.
QStringList itemsOf(const TickList& list) {
    QStringList lines;
    for (const ListItem& i : list) lines << QStringLiteral("%1 %2").arg(i.id).arg(i.text);
    return lines;
}

} // namespace

TEST_P(WizardDataTest, ChildListsComeInTheOrderOfTheSimpleReading) {
    // More departments than one read takes, named alike but for case and
    // blanks, entered under the organisations in turn; groups named alike
    // under departments listed out of their ids' order.
    const qint32 year = id["year"];
    // South is put before North, so the order of the parents is set by this list and a loader that
    // went by its own order would give a different result.
    TickList organizations = {{id["south"], "South", true}, {id["north"], "North", true}};
    TickList departments;
    // One transaction for all the rows, which spares a commit for each of the 520 departments and
    // their groups.
    setupDb.BeginTrans();
    for (int i = 0; i < 520; ++i) {
        const qint32 unit = i % 2 ? id["north"] : id["south"];
        // Trimmed and compared without case, the three spellings are one name, so the order among
        // the 520 departments rests on the tie-breaking and not on the text.
        const QString name = i % 3 == 0 ? "Unit" : i % 3 == 1 ? "UNIT " : "unit";
        const qint32 d = qint32(insert("Departments", {{"FiscalYear", year}, {"OrganizationID", unit},
                                                       {"DepartmentEnglishName", name}, {"DepartmentFrenchName", name}}));
        // Each department goes to the front, so the list runs against the ids. Every seventh is
        // unticked, which leaves gaps among the parents whose groups are read.
        departments.insert(departments.begin(), {d, name, i % 7 != 0});
        if (i % 5 == 0)
            insert("Groups", {{"FiscalYear", year}, {"OrganizationID", unit}, {"DepartmentID", d},
                              {"GroupEnglishName", i % 2 ? "Team" : "team"}, {"GroupFrenchName", "Équipe"}});
    }
    setupDb.CommitTrans();
    // Compares the loader with the simple reading and hands back the number of rows, so that the
    // callers can also pin the count; two lists that were both empty would otherwise agree.
    const auto same = [&](const TickList& parents, TickList (*load)(dao::Database, const TickList&), const char* table,
                          const char* parent, const char* column) {
        const QStringList simple = itemsOf(childrenReadSimply(db(), parents, table, parent, column));
        EXPECT_EQ(itemsOf(load(db(), parents)), simple) << table;
        return simple.size();
    };
    // The 520 departments entered here and the fixture's Audit, Depot and Sales make 523.
    EXPECT_EQ(same(organizations, LoadDepartments, "Departments", "OrganizationID", "DepartmentEnglishName"), 523);
    // Every fifth department has a group: 104 of 520. Of these, the 15 whose number divides by 35
    // are unticked, which leaves 89. The fixture's own departments are not in this list.
    EXPECT_EQ(same(departments, LoadGroups, "Groups", "DepartmentID", "GroupEnglishName"), 89);
    // Index 0 is South here. North keeps the 260 odd-numbered departments and the fixture's Audit
    // and Sales, which gives the 262 below.
    organizations[0].ticked = false;
    modCommon::gblnEnglish = 0;
    EXPECT_EQ(same(organizations, LoadDepartments, "Departments", "OrganizationID", "DepartmentFrenchName"), 262);
    // In French all 89 groups are called "Équipe", so their order comes wholly from the order of
    // the departments in the list.
    EXPECT_EQ(same(departments, LoadGroups, "Groups", "DepartmentID", "GroupFrenchName"), 89);
    EXPECT_TRUE(LoadGroups(db(), {}).empty());
}

// The exclusion list is made long on purpose: each of the 1200 employees has one entitlement, so a
// single id lost on the way to the query would show up as one row too many.
TEST_P(WizardDataTest, EveryUntickedEmployeeIsLeftOutOfTheWorkRows) {
    std::vector<qint32> many;
    setupDb.BeginTrans();
    for (int i = 0; i < 1200; ++i) {
        const qint32 e = qint32(insert("Employees", {{"FiscalYear", id["year"]}, {"OrganizationID", id["north"]},
                                                     {"FamilyName", "Temp"}}));
        insert("Entitlements", {{"FiscalYear", id["year"]}, {"EmployeeID", e}, {"CategoryID", systemCategories[0]},
                                {"AnnualEntitlement", 10.0}});
        many.push_back(e);
    }
    setupDb.CommitTrans();
    TickList employees = LoadEmployees(db(), qint16(id["year"]), {}, {}, {});
    // Unticked by the beginning of the text, as the list adds a comma and the unit after the
    // family name. The fixture has nobody whose name begins with "Temp", which the count of 1200
    // below confirms.
    for (ListItem& e : employees)
        if (e.text.startsWith("Temp")) e.ticked = false;
    Exclusions excluded;
    excluded.mlExcludedEmployees = UntickedIds(employees);
    EXPECT_EQ(excluded.mlExcludedEmployees.size(), 1200u);
    // What remains is the fixture's own: the four rows listed in the next test and the one of the
    // union category, which that test leaves out.
    EXPECT_EQ(LoadWorkRows(db(), qint16(id["year"]), excluded).size(), 5u);
    EXPECT_EQ(CountEntitlementsToProcess(db(), qint16(id["year"]), excluded), 6);  // the deactivated one counts here
}

TEST_P(WizardDataTest, WorkRowsAreSortedByUnitEmployeeAndCategory) {
    Exclusions excluded;
    // Training stays although its row is inactive: the grid shows inactive entitlements, marked 0
    // in the last column, and leaves out just what is excluded.
    excluded.mlExcludedCategories = {id["union"]};
    const auto rows = LoadWorkRows(db(), qint16(id["year"]), excluded);
    QStringList seen;
    for (const GridRow& r : rows)
        seen << QStringLiteral("%1|%2|%3|%4|%5").arg(r.deptOrg, r.employee, r.category).arg(r.work.hours()).arg(r.work.active);
    EXPECT_EQ(seen, (QStringList{"Sales|Boss, Ann|Training|14|0", "Sales|Boss, Ann|Vacation|140|1",
                                 "Sales|Clerk, Ann|Sick|37.5|1", "Sales|Clerk, Ann|Vacation|105|1"}));
    // With these three added to union, all four categories in use are excluded and nothing is left
    // to process, the deactivated employee's row included.
    excluded.mlExcludedCategories.push_back(systemCategories[0]);
    excluded.mlExcludedCategories.push_back(systemCategories[1]);
    excluded.mlExcludedCategories.push_back(id["training"]);
    EXPECT_EQ(CountEntitlementsToProcess(db(), qint16(id["year"]), excluded), 0);
}

namespace {

// The grid's rows as first read: every row in entitlement order, the
// exclusions applied row by row, then a stable sort by the collated unit,
// employee and category names.
std::vector<GridRow> workRowsReadSimply(dao::Database db, qint16 year, const Exclusions& x) {
    const auto in = [](const std::vector<qint32>& ids, qint32 id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // Completes the column names in the query: "Category%1" becomes CategoryEnglishName or
    // CategoryFrenchName. Any value but -1 gives French.
    const QString language = modCommon::gblnEnglish == -1 ? "EnglishName" : "FrenchName";
    // The inner joins drop an entitlement whose employee or category does not exist, while the
    // left joins keep an employee without a department. The order by RecordID is the order of
    // entry, which decides between rows with equal names after the stable sort.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT n.AnnualEntitlement, n.MayBeCarriedOver, n.Active, n.CategoryID, "
                                              "e.RecordID AS EmployeeID, e.FamilyName, e.FirstName, e.OrganizationID, "
                                              "e.DepartmentID, e.GroupID, c.Category%1 AS CategoryName, "
                                              "d.Department%1 AS DepartmentName, o.Organization%1 AS OrganizationName "
                                              "FROM Entitlements n INNER JOIN Employees e ON e.RecordID = n.EmployeeID "
                                              "INNER JOIN Categories c ON c.RecordID = n.CategoryID "
                                              "LEFT JOIN Departments d ON d.RecordID = e.DepartmentID "
                                              "LEFT JOIN Organizations o ON o.RecordID = e.OrganizationID "
                                              "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 ORDER BY n.RecordID")
                                   .arg(language),
                               {year});
    std::vector<GridRow> rows;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const auto number = [&rs](const char* name) { return rs.Fields(name).toInt(); };
        // One match in any of the five lists drops the row. An employee without a department or
        // group has 0 there, which matches nothing unless 0 itself is listed.
        if (in(x.mlExcludedOrganizations, number("OrganizationID")) || in(x.mlExcludedDepartments, number("DepartmentID")) ||
            in(x.mlExcludedGroups, number("GroupID")) || in(x.mlExcludedEmployees, number("EmployeeID")) ||
            in(x.mlExcludedCategories, number("CategoryID")))
            continue;
        GridRow row;
        // DepartmentID 0 means no department, and the organisation's name then stands for the
        // unit, both in the grid and in the sorting.
        row.deptOrg = rs.Fields(number("DepartmentID") != 0 ? "DepartmentName" : "OrganizationName").toString().trimmed();
        // Trimmed after joining, so blanks at the outer ends go and " Twin" with "Ann " becomes
        // "Twin, Ann". An empty first name leaves "Sales,", comma included.
        row.employee = (rs.Fields("FamilyName").toString() + ", " + rs.Fields("FirstName").toString()).trimmed();
        row.category = rs.Fields("CategoryName").toString().trimmed();
        row.work = {number("EmployeeID"), number("CategoryID"), float(rs.Fields("AnnualEntitlement").toDouble()),
                    qint16(number("MayBeCarriedOver")), qint16(number("Active"))};
        rows.push_back(row);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(), [&collator](const GridRow& a, const GridRow& b) {
        // The first of the three names that differs decides, so employees are compared within a
        // unit and categories within an employee. Pointers are paired up so that no strings are
        // copied at each comparison.
        for (const auto& [l, r] : {std::pair(&a.deptOrg, &b.deptOrg), {&a.employee, &b.employee}, {&a.category, &b.category}})
            if (const int c = collator.compare(*l, *r); c != 0) return c < 0;
        // Rows equal in all three names count as neither before nor after each other, as a sort's
        // comparison must say; the stable sort then keeps them in order of entry.
        return false;
    });
    return rows;
}

// Takes in the ids and figures as well as the names, so that two rows alike in every name still
// give different lines and a swap is noticed.
QStringList linesOf(const std::vector<GridRow>& rows) {
    QStringList lines;
    for (const GridRow& r : rows)
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(r.deptOrg, r.employee, r.category)
                     .arg(r.work.employeeId)
                     .arg(r.work.categoryId)
                     .arg(double(r.work.entitlement))
                     .arg(r.work.carryOver)
                     .arg(r.work.active);
    return lines;
}

} // namespace

TEST_P(WizardDataTest, WorkRowsComeInTheOrderOfTheSimpleReading) {
    // Rows that tie on every name (namesakes, names apart only by case or
    // blanks) keep the order their entitlements were entered in, which is
    // not the order of the employees; a unit and an employee named alike; an
    // employee without a department under the organisation's name.
    const qint32 year = id["year"];
    const auto person = [&](const char* family, const char* first, qint32 department) {
        return qint32(insert("Employees", {{"FiscalYear", year}, {"FamilyName", family}, {"FirstName", first},
                                           {"OrganizationID", id["north"]}, {"DepartmentID", department}}));
    };
    // twinA, twinB and padded are one name once trimmed and compared without case. The employee
    // "Sales" has the same name as a unit, which would expose a sort that ran the columns together
    // or mixed them up.
    const qint32 twinA = person("Twin", "Ann", id["sales"]), twinB = person("TWIN", "ann", id["sales"]),
                 padded = person(" Twin", "Ann ", id["sales"]), sales = person("Sales", "", id["depot"]),
                 northern = person("Able", "Zed", 0);
    const qint32 vacation = systemCategories[0], sick = systemCategories[1];
    // The hours double as a label: each call passes a different figure, so a row can be recognised
    // in the result. MayBeCarriedOver varies with them, 1 for odd whole hours and 0 for even; 8.75
    // counts as 8.
    const auto entitle = [&](qint32 employee, qint32 category, double hours, int active) {
        insert("Entitlements", {{"FiscalYear", year}, {"EmployeeID", employee}, {"CategoryID", category},
                                {"AnnualEntitlement", hours}, {"MayBeCarriedOver", int(hours) % 2}, {"Active", active}});
    };
    // For Vacation the entries go twinB, padded, twinA, while the employees were created twinA,
    // twinB, padded. A loader that settled ties by employee id would be caught by this.
    entitle(twinB, vacation, 1, 1);
    entitle(padded, vacation, 2, 0);
    entitle(twinA, vacation, 3, 1);
    entitle(twinA, sick, 4, 1);
    entitle(twinB, sick, 5, 1);
    entitle(twinB, vacation, 6, 1);  // a second row of the same category
    entitle(sales, id["training"], 7, 1);
    entitle(northern, id["union"], 8.75, 1);
    entitle(id["deputy"], sick, 9, 1);

    struct Case {
        const char* name;
        Exclusions excluded;
        bool english;
    };
    // Each set exercises a different one of the five lists, and units fills two at once, so that
    // the filters are tested in combination too.
    Exclusions category, employee, units;
    category.mlExcludedCategories = {id["union"], sick};
    employee.mlExcludedEmployees = {twinA, id["boss"]};
    units.mlExcludedDepartments = {id["depot"]};
    units.mlExcludedGroups = {id["east"]};
    Exclusions organisation;
    organisation.mlExcludedOrganizations = {id["north"]};
    const Case cases[] = {{"everything", {}, true},       {"in French", {}, false},
                          {"categories left out", category, true}, {"employees left out", employee, true},
                          {"units left out", units, false},        {"organisation left out", organisation, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modCommon::gblnEnglish = c.english ? -1 : 0;
        const QStringList simple = linesOf(workRowsReadSimply(db(), qint16(year), c.excluded));
        EXPECT_EQ(linesOf(LoadWorkRows(db(), qint16(year), c.excluded)), simple);
        // Guards against a case whose exclusions leave nothing, where two empty lists would match
        // without proving anything.
        EXPECT_FALSE(simple.isEmpty());
    }
    // The ties as the simple reading orders them.
    modCommon::gblnEnglish = -1;
    QStringList twins;
    // The three namesakes sort as one employee, so the category comes next: both Sick rows precede
    // Vacation, and within each the entry order holds, giving 4, 5 and then 1, 2, 3, 6.
    for (const GridRow& r : LoadWorkRows(db(), qint16(year), {}))
        if (r.employee.startsWith("Twin", Qt::CaseInsensitive))
            twins << QStringLiteral("%1 %2").arg(r.category).arg(double(r.work.entitlement));
    EXPECT_EQ(twins, (QStringList{"Sick 4", "Sick 5", "Vacation 1", "Vacation 2", "Vacation 3", "Vacation 6"}));
}

namespace {

// The employee list as first read: every active employee in record order,
// then a stable sort by the collated texts.
QStringList employeesReadSimply(dao::Database db, qint16 year) {
    // The yardstick for LoadEmployees, for the English names alone, as the test that uses it
    // leaves the language on English. Reading in record order settles the order of employees with
    // equal texts.
    auto rs = db.OpenRecordset("SELECT e.RecordID, e.FamilyName, e.FirstName, e.DepartmentID, "
                               "d.DepartmentEnglishName AS DepartmentName, o.OrganizationEnglishName AS "
                               "OrganizationName FROM Employees e LEFT JOIN Departments d ON d.RecordID = e.DepartmentID "
                               "LEFT JOIN Organizations o ON o.RecordID = e.OrganizationID "
                               "WHERE e.FiscalYear = ? AND e.DeactivatedDate = 0 ORDER BY e.RecordID",
                               {year});
    TickList items;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QString text = rs.Fields("FamilyName").toString() + ", " + rs.Fields("FirstName").toString();
        const QVariant unit = rs.Fields(rs.Fields("DepartmentID").toInt() != 0 ? "DepartmentName" : "OrganizationName");
        // A unit that the left joins did not find is null, and the text then ends with the name,
        // without the separator. Unlike the grid's rows, the text is not trimmed.
        if (!unit.isNull()) text += "  /  " + unit.toString();
        items.push_back({rs.Fields("RecordID").toInt(), text});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const ListItem& a, const ListItem& b) { return collator.compare(a.text, b.text) < 0; });
    return itemsOf(items);
}

} // namespace

TEST_P(WizardDataTest, ListsSortedByKeysComeInTheCollatorsOrder) {
    // Names apart only by case, accents, blanks, hyphens, letters folded to
    // two ("ß"), letters beyond 16 bits, and namesakes entered out of order.
    const char* names[][2] = {{"cote", "Anne"},   {"Côté", "Aaron"},  {"COTE", "Anne"},     {"Cote", "anne"},
                              {"Roy", "Ann"},     {" Roy", "Ann"},    {"Roy ", "Ann"},      {"Roy", "Ann"},
                              {"École", "A"},     {"Ecole", "A"},     {"ecole", "A"},       {"Saint-Pierre", "A"},
                              {"Saint Pierre", "A"}, {"SaintPierre", "A"}, {"Strauß", "A"}, {"STRAUSS", "A"},
                              {"\xF0\x90\x90\x80", "A"}, {"\xF0\x90\x90\xA8", "A"}, {"ΟΔΟΣ", "A"}, {"οδος", "a"},
                              {"", ""},           {"Zoé", "B"},       {"zoe", "b"}};
    const qint32 year = id["year"];
    // A first name that begins with a small "a" puts the employee in Sales, any other leaves the
    // department at 0 and so shows North. Names that tie thus also appear under different units.
    for (const auto& n : names) {
        const qint64 e = insert("Employees", {{"FiscalYear", year}, {"FamilyName", QString::fromUtf8(n[0])},
                                              {"FirstName", QString::fromUtf8(n[1])}, {"OrganizationID", id["north"]},
                                              {"DepartmentID", n[1][0] == 'a' ? id["sales"] : 0}});
        insert("Entitlements", {{"FiscalYear", year}, {"EmployeeID", e}, {"CategoryID", systemCategories[0]},
                                {"AnnualEntitlement", 7.5}});
    }
    // A null string, a control character and a blank are added as the texts most likely to go
    // wrong at the edges. Upper-casing turns "Strauß" into "STRAUSS", so the list has true
    // duplicates too. With 23 names twice over it comes to 49 texts.
    QStringList texts = {QString(), QStringLiteral("\u0001"), QStringLiteral(" ")};
    for (const auto& n : names) texts << QString::fromUtf8(n[0]) << QString::fromUtf8(n[0]).toUpper();
    const QLocale before;
    for (const QLocale& locale : {QLocale(QLocale::French, QLocale::Canada), QLocale::c(), before}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Set before the collator is built, because a default-constructed QCollator takes its
        // locale from this default at that moment. The loaders called below work under the same
        // default.
        QLocale::setDefault(locale);
        QCollator collator;
        for (const Qt::CaseSensitivity cs : {Qt::CaseInsensitive, Qt::CaseSensitive}) {
            collator.setCaseSensitivity(cs);
            // ranks[i] belongs to texts[i]. Comparing two ranks has to give the answer the
            // collator gives for the two texts, with equal ranks exactly where the collator sees
            // no difference.
            const std::vector<int> ranks = CollationRanks(collator, texts);
            for (qsizetype a = 0; a < texts.size(); ++a)
                for (qsizetype b = 0; b < texts.size(); ++b) {
                    // Both results are brought down to -1, 0 or 1, since the collator promises a
                    // sign and not a size. All 49 by 49 pairs are tried, in both directions and
                    // each text against itself.
                    const int byRank = (ranks[size_t(a)] > ranks[size_t(b)]) - (ranks[size_t(a)] < ranks[size_t(b)]);
                    const int c = collator.compare(texts[a], texts[b]);
                    EXPECT_EQ(byRank, (c > 0) - (c < 0)) << texts[a].toStdString() << " / " << texts[b].toStdString();
                }
        }
        EXPECT_EQ(itemsOf(LoadEmployees(db(), qint16(year), {}, {}, {})), employeesReadSimply(db(), qint16(year)));
        EXPECT_EQ(linesOf(LoadWorkRows(db(), qint16(year), {})), linesOf(workRowsReadSimply(db(), qint16(year), {})));
    }
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(before);
}

TEST(WizardArithmeticTest, GridCellsAndEditorsKeepHoursAndMinutes) {
    EXPECT_EQ(SplitHours(7.5).hours, 7);
    EXPECT_EQ(SplitHours(7.5).minutes, 30);
    EXPECT_EQ(SplitHours(8).minutes, 0);
    EXPECT_EQ(SplitHours(0).hours, 0);
    // Converted again or remembered, an amount gives the conversion's figures
    // and leaves the shared state as the conversion does.
    for (const double hours : {7.5, 7.33333, 7.333333333, 0.0, -2.25, 1000.999999, 37.5, 1e12, 7.5}) {
        using namespace modCommon;
        // ConvertTime takes its input from gsTimeText and leaves its results in these globals, so
        // they are cleared first. What it produces here is the reference for SplitHours.
        gsngHours = gsngMinutes = gsngDecimalHours = 0;
        gblnShowDays = 0;
        gsTimeText = DecimalText(hours);
        ConvertTime();
        const QString text = gsTimeText;
        const float h = gsngHours, m = gsngMinutes;
        // The second round asks for an amount that has just been converted, which may be answered
        // from memory. The globals are filled with wrong values before each call, so they match
        // afterwards only if SplitHours sets them even then.
        for (int twice = 0; twice < 2; ++twice) {
            gsTimeText = "left over";
            gblnShowDays = -1;
            gsngDecimalHours = 3;
            const HoursMinutes split = SplitHours(hours);
            // Compared as whole numbers cut toward zero, the same way for hours and minutes, so
            // negative amounts such as -2.25 are held to the conversion's own figures.
            EXPECT_EQ(split.hours, qint64(h)) << hours;
            EXPECT_EQ(split.minutes, qint64(m)) << hours;
            EXPECT_EQ(gsTimeText, text) << hours;
            EXPECT_EQ(gsngHours, h);
            EXPECT_EQ(gsngMinutes, m);
            EXPECT_EQ(gsngDecimalHours, 0);
            EXPECT_EQ(gblnShowDays, 0);
        }
    }
    // Minutes are turned into a fraction of an hour and rounded to five decimals: 7:45 gives 7.75
    // and 7:20 gives 7.33333, not 7.3333333. Empty boxes count as 0 and leading zeros do not
    // matter.
    const struct {
        const char* hours;
        const char* minutes;
        double want;
    } cases[] = {{"8", "30", 8.5}, {"7", "45", 7.75}, {"007", "0", 7}, {"", "", 0}, {"7", "20", 7.33333}, {"1000", "30", 1000.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RecalculateEntitlement(c.hours, c.minutes), c.want) << c.hours << ":" << c.minutes;
    // Minutes above 59 go back to "0"; the surplus is not carried, so 75 does not become one hour
    // and 15 minutes.
    EXPECT_EQ(MinutesEditorText("75"), "0");
    EXPECT_EQ(MinutesEditorText("59"), "59");
    EXPECT_EQ(QString::number(EditorNumber("007")), "7");
    // Column 9 reads back the same whatever the decimal separator.
    const QLocale before;
    // Canadian French writes a decimal comma, so a text formatted by the default locale would read
    // "7,33333" and fail here.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    EXPECT_EQ(DecimalText(7.33333), "7.33333");
    QLocale::setDefault(before);
}

TEST_P(WizardDataTest, TheSummaryCountsTheYearAndWhatIsKept) {
    const YearCounts found = ReadYearCounts(db(), qint16(id["year"]));
    auto order = keepEverything();
    // Set by hand, so the figure for organisations reproduced comes from this field. The summary
    // otherwise sets what was found in the old year beside what the order keeps, and the two may
    // differ: 2 departments found, 3 reproduced.
    order.expectedOrganizations = 1;
    // The new year's name is passed with a blank at its end and shows up with it, so the summary
    // prints the name as it was given. The 2 is the number of entitlements modified, reported on
    // the last line.
    EXPECT_EQ(SummaryText(found, order, 2, "2026", "2027 "),
              " - 1 organization(s) found in fiscal year 2026\r\n - 1 organization(s) reproduced in fiscal year 2027 \r\n\r\n"
              " - 2 department(s) found in fiscal year 2026\r\n - 3 department(s) reproduced in fiscal year 2027 \r\n\r\n"
              " - 1 group(s) found in fiscal year 2026\r\n - 2 group(s) will be reproduced in fiscal year 2027 \r\n\r\n"
              " - 4 employee(s) found in fiscal year 2026\r\n - 4 employee(s) will be reproduced in fiscal year 2027 \r\n\r\n"
              " - 1 categories found in fiscal year 2026\r\n - 2 categories will be reproduced in fiscal year 2027 \r\n\r\n"
              " - 2 annual entitlements were modified");
    modCommon::gblnEnglish = 0;
    EXPECT_TRUE(SummaryText(found, order, 0, "2026", "2027").startsWith(QString::fromUtf8(
        " - 1 organisations présentes dans l'année fiscale 2026\r\n - 1 organisations seront reproduites dans l'année fiscale 2027\r\n\r\n")));
    // A count of 0 is still reported, so the summary ends with the same line whether or not an
    // entitlement was changed.
    EXPECT_TRUE(SummaryText(found, order, 0, "2026", "2027").endsWith(QString::fromUtf8(" - 0 temps alloués annuellement ont été modifiés")));
}

TALLYRA_ON_BOTH_ENGINES(WizardDataTest);

// The unit lists by the user's own units, and the approver candidates level
// by level, read from a small year.
#include "support/EngineTest.h"
#include "support/MainRows.h"

#include "employees/EmployeeUnits.h"

using namespace employees;

namespace {

// Fills one small year with organisations, departments, groups and employees, reads the unit lists
// and the approver candidates back from it, and compares them in order. SetUp also inserts units
// that the lists have to leave out, an inactive one at each level and an organisation of another
// year; the tests add the employees they need. Ids are kept where a test refers to the unit later.
class EmployeeUnitsTest : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        if (IsSkipped()) return;
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2026"}}));
        const qint64 otherYear = insertRow(db, "FiscalYears", {{"FiscalYearName", "2027"}});
        // Zeta is Abeille in French and Alpha is Zèbre, so the two languages sort in opposite
        // order and a list ordered by the wrong name shows.
        zeta = organization("Zeta", "Abeille");
        alpha = organization("Alpha", "Zèbre");
        organization("Inactive", "Inactive", 0);
        insertRow(db, "Organizations", {{"FiscalYear", otherYear}, {"OrganizationEnglishName", "Next year"},
                                        {"Active", 1}});
        payroll = department("Payroll", zeta);
        department("Accounting", zeta);
        sales = department("Sales", alpha);
        // Its id is kept because one case makes this inactive department the user's own.
        closed = department("Closed", zeta, 0);
        night = group("Night", payroll, zeta);
        group("Day", payroll, zeta);
        group("East", sales, alpha);
        group("Old", payroll, zeta, 0);
    }

    qint64 organization(const QString& english, const QString& french, int active = 1) {
        return insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", english},
                                               {"OrganizationFrenchName", french}, {"Active", active}});
    }
    qint64 department(const QString& name, qint64 org, int active = 1) {
        return insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", org},
                                             {"DepartmentEnglishName", name}, {"DepartmentFrenchName", name},
                                             {"Active", active}});
    }
    qint64 group(const QString& name, qint64 dept, qint64 org, int active = 1) {
        // The lists are expected to show Day and Night without the blanks put around the English
        // name.
        return insertRow(db, "Groups", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentID", dept},
                                        {"GroupEnglishName", " " + name + " "}, {"GroupFrenchName", name},
                                        {"Active", active}});
    }
    // FiscalYear and FamilyName overwrite the caller's values; the two emplace lines are defaults,
    // so a caller can pass IsAuthorizedToApprove as 0 and keep it.
    qint64 employee(const QString& family, std::map<QString, QVariant> more) {
        more["FiscalYear"] = year;
        more["FamilyName"] = family;
        more.emplace("FirstName", "Ann");
        more.emplace("IsAuthorizedToApprove", 1);
        return insertRow(db, "Employees", more);
    }
    static QStringList texts(const std::vector<ListEntry>& list) {
        QStringList t;
        for (const ListEntry& e : list) t << e.text;
        return t;
    }

    qint16 year = 0;
    qint64 zeta = 0, alpha = 0, payroll = 0, sales = 0, closed = 0, night = 0;
};

TEST_P(EmployeeUnitsTest, UnitListsFollowTheUsersOwnUnits) {
    employee("One", {{"OrganizationID", zeta}});
    employee("Two", {{"OrganizationID", alpha}, {"DepartmentID", sales}});
    employee("Three", {{"OrganizationID", zeta}, {"DepartmentID", payroll}, {"GroupID", night}});
    employee("Gone", {{"OrganizationID", zeta}, {"DeactivatedDate", 46000}});

    struct Case {
        const char* user;
        // A 0 sets no limit at that level, so an empty Reach sees the whole year.
        employees::Reach reach;
        QStringList organizations, departments, groups;
    };
    // A unit of the user narrows its own list and those below it: with zeta alone, Sales and East
    // drop out. An inactive department is still listed when it is the user's own: Closed appears
    // in the last case and nowhere else, with no groups under it.
    const std::vector<Case> cases = {
        {"administrator", {}, {"Alpha", "Zeta"}, {"Accounting", "Payroll", "Sales"}, {"Day", "East", "Night"}},
        {"organisation", {qint16(zeta), 0, 0}, {"Zeta"}, {"Accounting", "Payroll"}, {"Day", "Night"}},
        {"organisation and department", {qint16(zeta), qint32(payroll), 0}, {"Zeta"}, {"Payroll"}, {"Day", "Night"}},
        {"all three", {qint16(zeta), qint32(payroll), qint32(night)}, {"Zeta"}, {"Payroll"}, {"Night"}},
        {"inactive own department", {qint16(zeta), qint32(closed), 0}, {"Zeta"}, {"Closed"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        const UnitLists lists = ReadUnitLists(db, year, c.reach, true);
        EXPECT_EQ(texts(lists.organizations), c.organizations);
        EXPECT_EQ(texts(lists.departments), c.departments);
        EXPECT_EQ(texts(lists.groups), c.groups);
        EXPECT_EQ(lists.activeEmployees, 3);  // the whole year, whatever the reach
    }
    // The last argument picks the English names; false gives the French ones, where Zeta leads as
    // Abeille.
    const UnitLists french = ReadUnitLists(db, year, {}, false);
    EXPECT_EQ(texts(french.organizations), QStringList({"Abeille", "Zèbre"}));
    EXPECT_EQ(french.organizations.front().id, zeta);
}

TEST_P(EmployeeUnitsTest, ApproverCandidatesComeLevelByLevelWithTheGlobalOnesLast) {
    // Adams and Baker sit in the group, Brown in the department without a group, Clark in the
    // organisation alone. The candidates of a level are those placed exactly there, not those
    // further down.
    const qint64 adams = employee("Adams", {{"OrganizationID", zeta}, {"DepartmentID", payroll}, {"GroupID", night}});
    const qint64 baker = employee("Baker", {{"OrganizationID", zeta}, {"DepartmentID", payroll}, {"GroupID", night},
                                            {"GlobalLevelCreate", 1}});
    const qint64 brown = employee("Brown", {{"OrganizationID", zeta}, {"DepartmentID", payroll}});
    const qint64 clark = employee("Clark", {{"OrganizationID", zeta}});
    const qint64 global = employee("Global", {{"OrganizationID", alpha}, {"DepartmentID", sales},
                                              {"GlobalLevelCreate", 1}});
    const qint64 self = employee("Self", {{"OrganizationID", zeta}, {"DepartmentID", payroll}, {"GroupID", night},
                                          {"GlobalLevelCreate", 1}});
    employee("Dead", {{"OrganizationID", zeta}, {"DepartmentID", payroll}, {"GroupID", night},
                      {"DeactivatedDate", 46000}, {"GlobalLevelCreate", 1}});
    employee("Nope", {{"OrganizationID", zeta}, {"DepartmentID", payroll}, {"GroupID", night},
                      {"IsAuthorizedToApprove", 0}});

    struct Case {
        const char* edited;
        ApproverQuery query;
        std::vector<qint64> ids;
    };
    // In the first case the group gives Adams and Baker, the department Brown, the organisation
    // Clark; the holders of GlobalLevelCreate follow, so Baker comes twice and Self, being the
    // edited one, not at all. With 0 as the employee nobody is left out for that reason, and Self
    // appears. Dead and Nope are missing throughout.
    const std::vector<Case> cases = {
        {"himself in a group", {qint16(zeta), qint32(payroll), qint32(night), qint32(self)},
         {adams, baker, brown, clark, baker, global}},
        {"new, under the organisation", {qint16(zeta), 0, 0, 0}, {clark, baker, global, self}},
        {"new, no unit yet", {}, {baker, global, self}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        std::vector<qint64> ids;
        for (const ListEntry& e : ReadApproverCandidates(db, year, c.query, true)) ids.push_back(e.id);
        EXPECT_EQ(ids, c.ids);
    }
    const auto lines = ReadApproverCandidates(db, year, cases[0].query, true);
    // A candidate from the group carries the department's name, one from the organisation the
    // organisation's; a global line has no location at all.
    EXPECT_EQ(lines[0].text, QString("Payroll").leftJustified(20) + " / Adams, Ann");
    EXPECT_EQ(lines[3].text, QString("Zeta").leftJustified(20) + " / Clark, Ann");
    EXPECT_EQ(lines[4].text, "Baker, Ann");
}

TEST_P(EmployeeUnitsTest, ApproverCandidatesWithAccentsSortIntoPlace) {
    // Added out of order. Compared by character code, É would come after Z and Émond would end up
    // last.
    for (const char* family : {"Zed", "Émond", "Ewing", "Dubé"})
        employee(QString::fromUtf8(family), {{"OrganizationID", zeta}, {"DepartmentID", payroll}, {"GroupID", night}});
    const auto lines = ReadApproverCandidates(db, year, {qint16(zeta), qint32(payroll), qint32(night), 0}, true);
    QStringList names;
    // The names start after 20 characters of location and the 3 of the separator.
    for (const ListEntry& e : lines) names << e.text.mid(23);
    EXPECT_EQ(names, QStringList({"Dubé, Ann", "Émond, Ann", "Ewing, Ann", "Zed, Ann"}));
}

TEST(ApproverLine, CutsAndPadsTheLocationToTwentyCharacters) {
    // The first 20 characters end inside the word department, and the blanks around the names are
    // dropped. An empty location still takes 20 blanks, so the names stay in one column.
    EXPECT_EQ(ApproverLine("A very long department name", " Doe ", " Jo "), "A very long departme / Doe, Jo");
    EXPECT_EQ(ApproverLine("", "Doe", "Jo"), QString(20, ' ') + " / Doe, Jo");
}

TALLYRA_ON_BOTH_ENGINES(EmployeeUnitsTest);

} // namespace

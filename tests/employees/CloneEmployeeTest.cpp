// The templates offered for a new employee by the user's own unit, their
// lines, and the two ways out of the dialog.
#include "employees/CloneTemplates.h"
#include "employees/frmCloneEmployee.h"

#include "core/modCommon.h"
#include "support/MainRows.h"

#include <QListWidget>
#include <QPushButton>

using namespace modCommon;

namespace {

// The names are trimmed and joined as "family, first". A third argument puts a location column in
// front, exactly twenty characters wide and followed by " / ". "Sales" has 5 characters and gets
// 15 blanks, while the 24 characters of "Research and development" lose their last four.
TEST(TemplateLineTest, LocationsArePaddedOrCutToTwentyCharacters) {
    EXPECT_EQ(employees::TemplateLine(" Roy ", " Ann "), "Roy, Ann");
    EXPECT_EQ(employees::TemplateLine("Roy", "Ann", QStringLiteral("Sales")), "Sales                / Roy, Ann");
    EXPECT_EQ(employees::TemplateLine("Roy", "Ann", QStringLiteral("Research and development")),
              "Research and develop / Roy, Ann");
}

// SetUp seeds one fiscal year with two organisations, two departments of North and one group of
// Sales. The tests then narrow the reach step by step and compare the lines offered with these
// rows.
class CloneEmployeeTest : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        // GTEST_SKIP in the base leaves only the base's SetUp, so without this check the inserts
        // below would still run.
        if (IsSkipped()) return;
        gblnEnglish = -1;
        giFiscalYear = kYear;
        north = org("North", "Nord");
        south = org("South", "Sud");
        sales = dept(north, "Sales", "Ventes");
        audit = dept(north, "Audit", "Vérification");
        east = qint32(insertRow(db, "Groups", {{"FiscalYear", kYear}, {"DepartmentID", sales},
                                               {"GroupEnglishName", "East"}, {"GroupFrenchName", "Est"}}));
        employee("Roy", "Ann", north, sales, east);
        employee("Abel", "Zoe", north, sales, east, 45000);  // deactivated: still a template
        employee("Bell", "Max", north, sales, 0);
        employee("Cole", "Eve", north, audit, 0);
        // Dunn counts among the six of the whole year but is missing from North's list, where each
        // line starts with a department name.
        employee("Dunn", "Ian", north, 0, 0);  // no department
        employee("Egan", "Sam", south, 0, 0);
        employee("Far", "Lou", south, 0, 0, 0, kYear + 1);  // another year
        insertRow(db, "Employees", {{"FiscalYear", 0}, {"OrganizationID", 0}, {"FamilyName", "ADMIN"}});
    }
    static constexpr qint16 kYear = 4;
    qint16 org(const char* en, const char* fr) {
        return qint16(insertRow(db, "Organizations", {{"FiscalYear", kYear}, {"OrganizationEnglishName", en},
                                                      {"OrganizationFrenchName", QString::fromUtf8(fr)}}));
    }
    qint32 dept(qint16 organization, const char* en, const char* fr) {
        return qint32(insertRow(db, "Departments", {{"FiscalYear", kYear}, {"OrganizationID", organization},
                                                    {"DepartmentEnglishName", en},
                                                    {"DepartmentFrenchName", QString::fromUtf8(fr)}}));
    }
    qint32 employee(const char* family, const char* first, qint16 organization, qint32 department, qint32 group,
                    qint32 deactivated = 0, qint16 year = kYear) {
        return qint32(insertRow(db, "Employees",
                                {{"FiscalYear", year}, {"OrganizationID", organization}, {"DepartmentID", department},
                                 {"GroupID", group}, {"FamilyName", family}, {"FirstName", first},
                                 {"DeactivatedDate", deactivated}}));
    }
    // The lines come back in the order ReadTemplates gives them, so comparing whole lists checks
    // the sorting as well as the choice. A 0 for a unit means no limit at that level.
    QStringList offered(qint16 organization, qint32 department, qint32 group) {
        QStringList lines;
        for (const auto& e : employees::ReadTemplates(db, {kYear, organization, department, group, gblnEnglish == -1}))
            lines << e.text;
        return lines;
    }
    qint16 north = 0, south = 0;
    qint32 sales = 0, audit = 0, east = 0;
};

TEST_P(CloneEmployeeTest, TheUsersOwnUnitDecidesWhichTemplatesAreOffered) {
    EXPECT_EQ(offered(north, sales, east), (QStringList{"Abel, Zoe", "Roy, Ann"}));
    EXPECT_EQ(offered(north, sales, 0), (QStringList{"Abel, Zoe", "Bell, Max", "Roy, Ann"}));
    EXPECT_EQ(offered(north, 0, 0),
              (QStringList{"Audit                / Cole, Eve", "Sales                / Abel, Zoe",
                           "Sales                / Bell, Max", "Sales                / Roy, Ann"}));
    // The six are Roy, Abel, Bell, Cole, Dunn and Egan. Far belongs to year 5 and the ADMIN row to
    // year 0.
    EXPECT_EQ(offered(0, 0, 0).size(), 6);  // every organisation's employees of the year, never the administrator
    // With no organisation given, the location column holds the organisation's name instead of the
    // department's.
    EXPECT_EQ(offered(0, 0, 0).front(), "North                / Abel, Zoe");
    gblnEnglish = 0;
    // The order follows the name shown: Audit leads in English, but as "Vérification" it comes
    // after "Ventes".
    EXPECT_EQ(offered(north, 0, 0).front(), "Ventes               / Abel, Zoe");
    EXPECT_EQ(offered(north, 0, 0).back(), QString::fromUtf8("Vérification         / Cole, Eve"));
}

TEST_P(CloneEmployeeTest, OnlyTheCloneButtonCopiesAndTheNextOpeningStartsClear) {
    glUserGroup = east;
    // The list outlives both dialogs, so the second pass can show that New added nothing to the
    // one record copied in the first.
    std::vector<qint32> copied;
    for (const bool clone : {true, false}) {
        frmCloneEmployee dialog;
        dialog.copyTemplate = [&copied](const employees::EmployeeRecord& row) { copied.push_back(row.RecordID); };
        dialog.Form_Load();
        EXPECT_FALSE(dialog.cmdCloneEmployee->isEnabled());
        // Only Roy and Abel are in the group East, and Abel is counted although deactivated.
        ASSERT_EQ(dialog.lstCloneEmployees->count(), 2);
        dialog.lstCloneEmployees->setCurrentRow(1);
        EXPECT_TRUE(dialog.cmdCloneEmployee->isEnabled());
        // Read before the click, because either button sets the choice back to 0, as the last
        // check of the loop shows.
        const qint32 chosen = dialog.chosenTemplate();
        if (clone) {
            dialog.cmdCloneEmployee_Click();
            EXPECT_EQ(copied, std::vector<qint32>{chosen});
        } else {
            dialog.cmdNewEmployee_Click();
            EXPECT_EQ(copied.size(), 1u);
        }
        EXPECT_EQ(dialog.chosenTemplate(), 0);
    }
}

TALLYRA_ON_BOTH_ENGINES(CloneEmployeeTest);

} // namespace

// The year's categories, holidays and entitlements are written with the
// rights of now: a user whose row the administrator changed on another
// workstation after his login is refused at his next save, and nothing of
// that save is written.
#include "CategoryFixture.h"

#include "structure/CategoryStore.h"
#include "structure/EntitlementEditorData.h"
#include "structure/HolidayStore.h"
#include "structure/UnitAccess.h"
#include "structure/UnitStore.h"

#include <functional>

using namespace modCommon;

namespace {

// Calls the category, entitlement, holiday and unit stores directly, with no window between. Each
// test sets the session globals, lets storeSession write them to the user's Employees row, then
// changes that row alone, so that globals and row disagree when the save runs. refused turns the
// store's AccessDenied into a result to compare, and the tables are read back to see whether
// anything was written. The order matters: the change addresses the row by glUserID and must
// follow storeSession, which would otherwise write the full rights over it.
class StructureRightsOfNowTest : public CategoryFixture {
protected:
    // Only the CLERK pass with nothing withdrawn gets this category written, so the same names are
    // never added twice within the test.
    categories::CategoryInput training() {
        categories::CategoryInput in;
        in.englishName = QStringLiteral("Training");
        in.frenchName = QStringLiteral("Formation");
        in.code = QStringLiteral("tr");
        in.type = categories::EntitlementType::None;
        in.isPublic = 1;
        return in;
    }
    // Runs `save`; true when it was refused with the refusal of that work.
    static bool refused(const std::function<void()>& save, const QString& what) {
        // Only AccessDenied counts as a refusal. Another exception leaves the function and fails
        // the test, and a refusal with the wrong text still returns true but is recorded as a
        // failure.
        try {
            save();
        } catch (const structure::AccessDenied& denied) {
            EXPECT_TRUE(denied.text().contains(what)) << denied.text().toStdString();
            return true;
        }
        return false;
    }
};

TEST_P(StructureRightsOfNowTest, AWithdrawnUserIsRefusedAndNothingIsWritten) {
    struct Withdrawal {
        const char* name;
        const char* statement;  // run by the administrator's workstation
    };
    // The first case is the control: it shows that the same save goes through when the row is left
    // alone. The others spoil the row in different ways: rights zeroed, a deactivation date
    // earlier than the 46000 handed to the saves, no row at all, and a row that keeps its id but
    // no longer carries the user's login name.
    const Withdrawal withdrawals[] = {
        {"nothing withdrawn", ""},
        {"module rights withdrawn",
         "UPDATE Employees SET AccessToCategoriesModule = 0, AccessToEntitlementsModule = 0 WHERE RecordID = ?"},
        {"deactivated", "UPDATE Employees SET DeactivatedDate = 45700 WHERE RecordID = ?"},
        {"removed", "DELETE FROM Employees WHERE RecordID = ?"},
        {"login name given to another", "UPDATE Employees SET LoginID = 'OTHER' WHERE RecordID = ?"},
    };
    const qint32 sales = addDepartment("Sales");
    const qint32 ann = addEmployee("Ann", sales);
    const qint32 vacation = addCategory("Vacation");
    const qint32 row = addEntitlement(vacation, ann, 70);
    const qint32 christmas = dayNumber(QDate(2025, 12, 25));
    for (const Withdrawal& w : withdrawals) {
        SCOPED_TRACE(w.name);
        // Doubles as the expected result: for CLERK each withdrawal must lead to a refusal.
        const bool withdrawn = *w.statement != '\0';
        // CLERK tries the category and entitlement saves, ADMIN the holiday save.
        for (const QString& who : {QStringLiteral("CLERK"), QStringLiteral("ADMIN")}) {
            gsUserName = who;
            giAccessToCategoriesModule = 1;
            giAccessToEntitlementsModule = 1;
            giGlobalLevelModify = 1;
            storeSession();
            // The globals keep their full rights here, so a store that trusted the session instead
            // of the row would let the save through.
            if (withdrawn) db.Execute(QString::fromUtf8(w.statement), {glUserID});

            const int categoriesBefore = count("Categories");
            // Read anew on each pass, because the save hands back the stored state of the row
            // together with the new figure, 80.
            const auto stored = entitlements::EmployeeEntitlements(db, ann, year, true, true);
            ASSERT_EQ(stored.size(), 1u);
            const auto add = [&] { categories::AddCategory(db, training(), {year, who, 46000}); };
            const auto save = [&] {
                entitlements::SaveEntitlements(db, ann, year, {{row, 1, 80, 0, stored[0].stored}}, who, 46000);
            };
            if (who == QLatin1String("CLERK")) {
                EXPECT_EQ(refused(add, "update the list of categories"), withdrawn);
                // Compared with the count before, since the category added in the control case
                // stays in the table for the later passes.
                EXPECT_EQ(count("Categories"), categoriesBefore + (withdrawn ? 0 : 1));
                EXPECT_EQ(refused(save, "update employee annual entitlements"), withdrawn);
                EXPECT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {row}).toDouble(),
                          withdrawn ? 70.0 : 80.0);
                // Without this the control case would leave 80 behind, and the next refused save,
                // which expects 70, would fail although it wrote nothing.
                db.Execute("UPDATE Entitlements SET AnnualEntitlement = 70 WHERE RecordID = ?", {row});
            } else {
                const auto holiday = [&] { holidays::AddHolidays(db, "Christmas", {christmas}, who, 46000); };
                // Zeroing the two module columns leaves ADMIN's row active and under its own name,
                // so the holiday is still expected to be saved. The other three withdrawals must
                // stop him too.
                const bool stillAdministrator = withdrawn && QLatin1String(w.name) == "module rights withdrawn";
                EXPECT_EQ(refused(holiday, "update the list of statutory holidays"), withdrawn && !stillAdministrator);
                EXPECT_EQ(count("Holidays WHERE CancelledDate = 0"), withdrawn && !stillAdministrator ? 0 : 1);
                // The check above expects exactly 0 or 1 holidays, so the table has to be empty
                // again before the next pass.
                db.Execute("DELETE FROM Holidays");
            }
            // The next case starts from a fresh row of the session user.
            db.Execute("DELETE FROM Employees WHERE RecordID = ?", {glUserID});
            glUserID = 0;
        }
    }
}

// A user who may modify only his own group loses the employee's save when
// the employee is no longer in reach as the rows stand now.
TEST_P(StructureRightsOfNowTest, AnEntitlementSaveTakesTheUsersReachAsItStandsNow) {
    const qint32 sales = addDepartment("Sales");
    // The 7 is the same as glUserGroup below: Ann starts within the user's reach.
    const qint32 ann = addEmployee("Ann", sales, 0, 1, 7);
    const qint32 vacation = addCategory("Vacation");
    const qint32 row = addEntitlement(vacation, ann, 70);
    // With the global level off and the group level on, reach hangs on the user's group.
    giGlobalLevelModify = 0;
    giGroupLevelModify = 1;
    giUserOrganization = 1;
    glUserDepartment = sales;
    glUserGroup = 7;
    storeSession();
    const auto stored = entitlements::EmployeeEntitlements(db, ann, year, true, true);
    ASSERT_EQ(stored.size(), 1u);
    // The administrator moves the user to another group meanwhile.
    db.Execute("UPDATE Employees SET GroupID = 8 WHERE RecordID = ?", {glUserID});
    // glUserGroup is still 7 and so matches Ann, while the user's row now says 8. The refusal can
    // therefore only come from the row.
    EXPECT_TRUE(refused(
        [&] { entitlements::SaveEntitlements(db, ann, year, {{row, 0, 80, 0, stored[0].stored}}, "CLERK", 46000); },
        "update employee annual entitlements"));
    EXPECT_EQ(value("SELECT AnnualEntitlement FROM Entitlements WHERE RecordID = ?", {row}).toDouble(), 70.0);
}

// The organisations, departments and groups likewise: each write of a unit
// asks the acting user's row again, and a refused one leaves no row.
TEST_P(StructureRightsOfNowTest, AUnitWriteOfAWithdrawnUserIsRefusedAndWritesNothing) {
    const qint32 head = qint32(insert("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, "
                                      "OrganizationFrenchName, Active) VALUES (?, 'Head', 'Siège', 1)",
                                      {year}));
    const qint32 sales = addDepartment("Sales", 1, qint16(head));
    // With a category in the year, link rows written along with a new department would show in the
    // CategoriesDepartments part of the count below.
    addCategory("Vacation");
    const structure::WriteContext ctx{year, QStringLiteral("CLERK"), 46000};
    struct UnitWrite {
        const char* name;
        const char* right;  // the module column the write needs
        const char* refusal;
        std::function<void()> run;
    };
    // Each write runs once for every withdrawal but succeeds only in the control case, so no unit
    // name is added twice. The parents, head and sales, exist from the start.
    const UnitWrite writes[] = {
        {"organisation added", "AccessToOrganizationsModule", "update the list of organizations",
         [&] {
             structure::OrganizationFields f;
             f.englishName = f.frenchName = QStringLiteral("Branch");
             f.addressLine1 = QStringLiteral("1 Main St");
             f.city = QStringLiteral("Ottawa");
             structure::AddOrganization(db, f, ctx);
         }},
        {"department added", "AccessToDepartmentsModule", "update the list of departments",
         [&] { structure::AddDepartment(db, head, QStringLiteral("Support"), QStringLiteral("Soutien"), ctx); }},
        {"group added", "AccessToGroupsModule", "update the list of groups",
         [&] { structure::AddGroup(db, sales, QStringLiteral("North"), QStringLiteral("Nord"), ctx); }},
    };
    struct Withdrawal {
        const char* name;
        const char* set;  // run by the administrator's workstation; empty: nothing withdrawn
    };
    // %1 stands for the module column of the write at hand: for a group the statement sets
    // AccessToGroupsModule = 0 and leaves the other two rights in place.
    const Withdrawal withdrawals[] = {
        {"nothing withdrawn", ""},
        {"deactivated", "DeactivatedDate = 45700"},
        {"module right taken away", "%1 = 0"},
        {"login name given to another", "LoginID = 'OTHER'"},
    };
    // Packs four row counts into one number: one organization, two departments, three groups and
    // four links give 4010203. The digits stay apart while the lower counts are under 100, and
    // since all weights are positive, an added row in one of these tables raises the sum.
    const auto units = [&] {
        return count("Organizations") * 10000 + count("Departments") * 100 + count("Groups") +
               count("CategoriesDepartments") * 1000000;
    };
    for (const UnitWrite& w : writes) {
        for (const Withdrawal& o : withdrawals) {
            SCOPED_TRACE(std::string(w.name) + ", " + o.name);
            gsUserName = QStringLiteral("CLERK");
            giAccessToOrganizationsModule = giAccessToDepartmentsModule = giAccessToGroupsModule = 1;
            storeSession();
            const bool withdrawn = *o.set != '\0';
            if (withdrawn) {
                QString set = QString::fromLatin1(o.set);
                // Changes nothing in the statements that have no %1.
                set.replace(QStringLiteral("%1"), QLatin1String(w.right));
                onMain(QStringLiteral("UPDATE Employees SET ") + set + QStringLiteral(" WHERE RecordID = ?"),
                       {glUserID});
            }
            const int before = units();
            EXPECT_EQ(refused(w.run, QString::fromLatin1(w.refusal)), withdrawn);
            // Checks both directions: a refused write leaves all four counts alone, and the
            // control write must really add something.
            EXPECT_EQ(units() != before, !withdrawn);
            // The row may now be deactivated or carry another login name, so it is dropped and the
            // id cleared before storeSession runs for the next case.
            db.Execute("DELETE FROM Employees WHERE RecordID = ?", {glUserID});
            glUserID = 0;
        }
    }
}

// The TEST_P bodies above run only through this instantiation.
TALLYRA_ON_BOTH_ENGINES(StructureRightsOfNowTest);

} // namespace

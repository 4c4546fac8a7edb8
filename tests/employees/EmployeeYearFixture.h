/*
 * Gives each test a database year to work on, then lets it add employees and switch the logged-in
 * user's units and rights. SetUp creates the year rows first because the unit and employee helpers
 * stamp their rows with the year, and it creates parents before children because each child row
 * carries its parent's id. Tests pass the ids kept in the members back to employee and logIn, and
 * logIn writes both the user's row and the session globals so that the two agree.
 */
#pragma once
// A small year for the transfer and deactivation tests: two organisations,
// three departments, three groups, a next year, and the logged-in user's
// rights set per case.
#include "support/EngineTest.h"
#include "support/MainRows.h"

#include "core/Environment.h"
#include "core/modCommon.h"

class EmployeeYearFixture : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts below would run for a skipped test.
        if (IsSkipped()) return;
        using namespace modCommon;
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2026"}}));
        nextYear = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2027"}}));
        giFiscalYear = year;
        gsFiscalYear = "2026";
        giNextFiscalYear = nextYear;
        gblnEnglish = -1;
        today = dayNumber(clock.today());
        acme = organization("Acme");
        other = organization("Other");
        // Inactive, and its id is not kept: it is simply present in the table beside the two
        // active ones.
        organization("Closed down", 0);
        sales = department("Sales", acme);
        payroll = department("Payroll", acme);
        field = department("Field", other);
        north = group("North", sales, acme);
        south = group("South", sales, acme);
        clerks = group("Clerks", payroll, acme);
    }

    qint64 organization(const QString& name, int active = 1) {
        // The French name differs from the English one, so a test can tell which language was
        // read; departments and groups have the same name in both.
        return insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", name},
                                               {"OrganizationFrenchName", name + " (fr)"}, {"Active", active}});
    }
    qint64 department(const QString& name, qint64 org) {
        return insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", org},
                                             {"DepartmentEnglishName", name}, {"DepartmentFrenchName", name},
                                             {"Active", 1}});
    }
    qint64 group(const QString& name, qint64 dept, qint64 org) {
        return insertRow(db, "Groups", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentID", dept},
                                        {"GroupEnglishName", name}, {"GroupFrenchName", name}, {"Active", 1}});
    }
    qint64 employee(const QString& family, const QString& first, qint64 org, qint64 dept, qint64 grp,
                    std::map<QString, QVariant> more = {}) {
        // emplace keeps a value the caller gave, while the assignments below replace it. A caller
        // can thus pass its own FiscalYear, DeactivatedDate or Username, but names and units come
        // from the parameters.
        more.emplace("FiscalYear", year);
        more["FamilyName"] = family;
        more["FirstName"] = first;
        more["OrganizationID"] = org;
        more["DepartmentID"] = dept;
        more["GroupID"] = grp;
        more.emplace("DeactivatedDate", 0);
        more.emplace("Username", family.toUpper());
        return insertRow(db, "Employees", more);
    }

    // The logged-in user: his row, his units, his read and modify levels
    // ("G" global, "O" organisation, "D" department, "g" group) and the
    // employees module.
    qint64 logIn(qint64 org, qint64 dept, qint64 grp, const QString& readLevels, const QString& modifyLevels) {
        using namespace modCommon;
        // One row for the user, however often the rights change.
        if (user == 0) user = employee("User", "Logged", org, dept, grp);
        // Moves the existing row on later calls; on the first it writes the values just inserted.
        db.Execute("UPDATE Employees SET OrganizationID = ?, DepartmentID = ?, GroupID = ? WHERE RecordID = ?",
                   {org, dept, grp, user});
        glUserID = qint32(user);
        gsUserName = "LOGGED";
        giUserOrganization = qint16(org);
        glUserDepartment = qint32(dept);
        glUserGroup = qint32(grp);
        // The letters are case-sensitive: "G" sets only the global level and "Gg" the global and
        // group levels. Letters left out set their level to 0, so no right remains from an earlier
        // call.
        giGlobalLevelRead = readLevels.contains('G');
        giOrganizationLevelRead = readLevels.contains('O');
        giDepartmentLevelRead = readLevels.contains('D');
        giGroupLevelRead = readLevels.contains('g');
        giGlobalLevelModify = modifyLevels.contains('G');
        giOrganizationLevelModify = modifyLevels.contains('O');
        giDepartmentLevelModify = modifyLevels.contains('D');
        giGroupLevelModify = modifyLevels.contains('g');
        giAccessToEmployeesModule = 1;
        storeSessionUser(db);
        return glUserID;
    }

    QVariant value(const QString& sql, const QVariantList& params = {}) { return db.Scalar(sql, params); }

    qint16 year = 0, nextYear = 0;
    qint32 today = 0;
    // 0 until logIn first creates the user's row.
    qint64 user = 0;
    qint64 acme = 0, other = 0, sales = 0, payroll = 0, field = 0, north = 0, south = 0, clerks = 0;
};

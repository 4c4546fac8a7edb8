/*
 * Builds the rows that the variance report's computation reads and hands their ids to the tests.
 * SetUp writes the fiscal year and one organization and points the modCommon globals at that year;
 * the helpers then add units, employees, categories and records through the inherited `db`,
 * tagging them with `year`. Work from the outside in: a department before its groups, and both
 * before an employee, whose cached row copies their names at that moment. An id of 0 stands for no
 * unit.
 */
#pragma once
// A main database with one fiscal year (2023-04-01 to 2024-03-31), its units,
// categories, cached employees and attendance records, for the weekly
// variance report.
#include "support/MainRows.h"

#include "core/Environment.h"
#include "core/modCommon.h"

inline qint32 varianceDay(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

class FluctuationTest : public MainSessionTest {
public:
    void SetUp() override {
        MainSessionTest::SetUp();
        // A skip in the base's SetUp returns from that function alone, so this one must stop by
        // itself before it uses `db`.
        if (IsSkipped()) return;
        using namespace modCommon;
        year = qint16(insertRow(db, "FiscalYears", {{"FiscalYearName", "2023-2024"},
                                                    {"CommencingDate", varianceDay(2023, 4, 1)},
                                                    {"EndingDate", varianceDay(2024, 3, 31)},
                                                    {"ReloadEmployeesList", 0}}));
        // The tests pass these globals on as the year's first day, so they must agree with the row
        // just written.
        giFiscalYear = year;
        glFiscalYearStartDate = varianceDay(2023, 4, 1);
        glFiscalYearEndDate = varianceDay(2024, 3, 31);
        gblnEnglish = -1;
        org = qint16(insertRow(db, "Organizations", {{"FiscalYear", year}, {"OrganizationEnglishName", "Head office"},
                                                      {"OrganizationFrenchName", "Siège"}, {"Active", 1}}));
    }

    // Without a French name the English one fills both columns, so department("Sales") reads the
    // same in either language.
    qint32 department(const QString& english, const QString& french = {}) {
        return qint32(insertRow(db, "Departments", {{"FiscalYear", year}, {"OrganizationID", org},
                                                    {"DepartmentEnglishName", english},
                                                    {"DepartmentFrenchName", french.isEmpty() ? english : french},
                                                    {"Active", 1}}));
    }
    qint32 group(qint32 dept, const QString& english) {
        return qint32(insertRow(db, "Groups", {{"FiscalYear", year}, {"OrganizationID", org}, {"DepartmentID", dept},
                                               {"GroupEnglishName", english}, {"GroupFrenchName", english},
                                               {"Active", 1}}));
    }
    // Table and column go into the SQL as text, the id as a bound value. An id of 0 gives an empty
    // name without a query.
    QString unitName(const char* table, const char* column, qint32 id) {
        if (id == 0) return {};
        return db.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE RecordID = ?").arg(column, table), {id}).toString();
    }
    // An employee of the year and his row of the cached list.
    qint32 employee(qint32 dept, qint32 grp, const QString& family, const QString& first, const QString& staff = {}) {
        // This row comes first because its id becomes EmplID in the cached row. The staff number
        // is stored here and not in the cached list.
        const qint32 id = qint32(insertRow(db, "Employees", {{"FiscalYear", year}, {"OrganizationID", org},
                                                             {"DepartmentID", dept}, {"GroupID", grp},
                                                             {"FamilyName", family}, {"FirstName", first},
                                                             {"EmployeeID", staff}}));
        insertRow(db, "Employees_List",
                  {{"FiscalYear", year}, {"OrgID", org}, {"DeptID", dept}, {"GroupID", grp}, {"EmplID", id},
                   {"DeptEnglishName", unitName("Departments", "DepartmentEnglishName", dept)},
                   {"DeptFrenchName", unitName("Departments", "DepartmentFrenchName", dept)},
                   {"GroupEnglishName", unitName("Groups", "GroupEnglishName", grp)},
                   {"GroupFrenchName", unitName("Groups", "GroupFrenchName", grp)},
                   {"FamilyName", family}, {"FirstName", first}});
        // Records and cached row both refer to this id, not to the staff number.
        return id;
    }
    qint32 category(const QString& english, const QString& french, const QVariant& code) {
        return qint32(insertRow(db, "Categories", {{"FiscalYear", year}, {"CategoryEnglishName", english},
                                                   {"CategoryFrenchName", french}, {"CategoryCode", code},
                                                   {"Active", 1}, {"IsPublic", 1}}));
    }
    // A record written under the given department and group.
    void record(qint32 employeeId, qint32 dept, qint32 grp, qint32 categoryId, qint32 date, double total,
                int submitted = 0, int cancelled = 0) {
        // The multiplier is 1, so Duration and TotalDuration can hold the same hours. A record
        // counts as effective with both Submitted and CancelledDate at 0, the defaults.
        insertRow(db, "Attendance", {{"FiscalYear", year}, {"EmployeeID", employeeId}, {"DepartmentID", dept},
                                     {"GroupID", grp}, {"CategoryID", categoryId}, {"RecordDate", date},
                                     {"TotalDuration", total}, {"Duration", total}, {"TimeMultiplicator", 1},
                                     {"WholeDay", 0}, {"Submitted", submitted}, {"CancelledDate", cancelled}});
    }

    qint16 year = 0;
    qint16 org = 0;
};

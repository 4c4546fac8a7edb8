/*
 * Opens a workspace and a database of the test's own on the main database, adds one fiscal year
 * and sets the global session variables to a clerk with rights to both modules. The builders then
 * write straight SQL through that one connection and stamp each row with the year made in SetUp,
 * so they depend on SetUp having run to its end. A category built here is a bare row: its
 * department links and entitlement rows are added by separate calls, which lets a test choose
 * exactly which of them exist.
 */
#pragma once
// A main database with one fiscal year, and small builders for the rows
// that categories, entitlements and holidays tests need.
#include "core/modCommon.h"
#include "support/EngineTest.h"
#include "support/MainRows.h"

#include <QMap>

class CategoryFixture : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        // A skip in the base SetUp ends only that function, so it is checked again here; otherwise
        // the rest would run without a prepared database.
        if (IsSkipped()) return;
        ws = dao::DBEngine::CreateWorkspace();
        db = openMain(ws);
        year = qint16(insert("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, ClosedDate, "
                             "ReloadEmployeesList) VALUES ('2025', 45658, 46022, 0, 0)"));
        // The globals must be set before storeSession, which writes the user's row from them.
        modCommon::giFiscalYear = year;
        modCommon::gsFiscalYear = QStringLiteral("2025");
        modCommon::gblnEnglish = -1;
        modCommon::gsUserName = QStringLiteral("CLERK");
        modCommon::giAccessToCategoriesModule = 1;
        modCommon::giAccessToEntitlementsModule = 1;
        storeSession();
    }

    // The user's row as the session now stands: every write re-reads it.
    // Called again by a test that changes the session's user or rights.
    void storeSession() { storeSessionUser(db); }

    void TearDown() override {
        // TearDown runs even after a skipped SetUp, when no workspace was created, hence the test
        // before closing.
        if (ws.isSet()) ws.Close();
        MainDatabaseTest::TearDown();
    }

    // The id is read on the same connection directly after the insert; a statement in between
    // could change what it returns.
    qint64 insert(const QString& sql, const QVariantList& params = {}) {
        db.Execute(sql, params);
        return db.LastInsertId();
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return db.Scalar(sql, params); }
    int count(const QString& sqlWhere, const QVariantList& params = {}) {
        // The text starts with the table name, as in "Categories WHERE RecordID = ?", and is
        // joined to the SQL as it stands; values belong in params.
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sqlWhere, params).toInt();
    }

    qint32 addDepartment(const QString& name, int active = 1, qint16 organization = 1) {
        return qint32(insert("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, "
                             "DepartmentFrenchName, Active) VALUES (?, ?, ?, ?, ?)",
                             {year, organization, name, name + QStringLiteral(" fr"), active}));
    }
    // Department 0 makes an employee without a department, and deactivated 0 an active one. The
    // login is the family name in capitals, so "Seller" gets "SELLER" and a repeated family name
    // repeats the login.
    qint32 addEmployee(const QString& family, qint32 department, qint32 deactivated = 0, qint16 organization = 1,
                       qint32 group = 0) {
        return qint32(insert("INSERT INTO Employees (FiscalYear, OrganizationID, DepartmentID, GroupID, FamilyName, "
                             "FirstName, DeactivatedDate, LoginID) VALUES (?, ?, ?, ?, ?, 'Al', ?, ?)",
                             {year, organization, department, group, family, deactivated, family.toUpper()}));
    }
    // A category with its own values; columns not given take a user
    // category's defaults.
    qint32 addCategory(const QString& english, QMap<QString, QVariant> values = {}) {
        QMap<QString, QVariant> v{{"FiscalYear", year},          {"CategoryEnglishName", english},
                                  {"CategoryFrenchName", english + QStringLiteral(" fr")},
                                  {"SystemName", ""},            {"CanBeRemoved", 1},
                                  {"ConstitutesAnAbsence", 1},   {"StandardEntitlement", 0.0},
                                  {"CarryOverAtYearEnd", 0},     {"TimeBankRelated", 0},
                                  {"Restricted", 0},             {"PreviousID", 0},
                                  {"CreatedBy", "ADMIN"},        {"CreatedDate", 45658},
                                  {"ModifiedBy", ""},            {"ModifiedDate", 0},
                                  {"RequiresMonitoring", 0},     {"Active", 1},
                                  {"IsPublic", 1},               {"CategoryCode", ""},
                                  {"CategoryColorCode", "65535"}};
        // A key already present is replaced and a new one adds a column. QMap keeps its keys
        // sorted, so keys() and values() below come out in the same order and each value meets its
        // own column.
        for (auto it = values.begin(); it != values.end(); ++it) v[it.key()] = it.value();
        QStringList marks(v.size(), QStringLiteral("?"));
        return qint32(insert(QStringLiteral("INSERT INTO Categories (") + v.keys().join(QStringLiteral(", ")) +
                                 QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                             v.values()));
    }
    void link(qint32 category, qint32 department, int used) {
        db.Execute("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) VALUES (?, ?, ?, ?)",
                   {year, category, department, used});
    }
    qint32 addEntitlement(qint32 category, qint32 employee, float annual, int active = 1, float carried = 0,
                          int mayCarry = 0) {
        return qint32(insert("INSERT INTO Entitlements (FiscalYear, CategoryID, EmployeeID, CarriedOver, "
                             "AnnualEntitlement, MayBeCarriedOver, EnteredBy, EnteredDate, ModifiedBy, ModifiedDate, "
                             "Active, Comment) VALUES (?, ?, ?, ?, ?, ?, 'SYSTEM', 45658, '', 0, ?, "
                             "'SYSTEM GENERATED')",
                             {year, category, employee, carried, annual, mayCarry, active}));
    }
    // Active of an employee's row of a category; -9 when there is none.
    int activeOf(qint32 category, qint32 employee) {
        QVariant v = value("SELECT Active FROM Entitlements WHERE CategoryID = ? AND EmployeeID = ?",
                           {category, employee});
        return v.isNull() ? -9 : v.toInt();
    }
    // A missing row also gives 0 here, so activeOf is the one to ask whether the row exists.
    double amountOf(qint32 category, qint32 employee) {
        return value("SELECT AnnualEntitlement FROM Entitlements WHERE CategoryID = ? AND EmployeeID = ?",
                     {category, employee})
            .toDouble();
    }

    dao::Workspace ws;
    dao::Database db;  // a session of the test's own, apart from the windows'
    qint16 year = 0;
};

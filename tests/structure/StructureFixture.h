#pragma once
// A fiscal year with the rows the unit windows work on, a logged-in user
// with the unit rights, and helpers to read rows back and to make a
// statement fail inside the program's writes.
#include "core/modCommon.h"
#include "db/SchemaAdmission.h"
#include "db/SqliteEngine.h"
#include "support/EngineTest.h"
#include "support/MainRows.h"

#include <QStringList>
#include <map>

class StructureTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        if (IsSkipped()) return;
        using namespace modCommon;
        year = onMain("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate) VALUES (?, ?, ?)",
                      {"2026", 46023, 46387})
                   .toInt();
        giFiscalYear = qint16(year);
        gsFiscalYear = "2026";
        gsUserName = "CLERK";
        gblnEnglish = -1;
        giAccessToOrganizationsModule = 1;
        giAccessToDepartmentsModule = 1;
        giAccessToGroupsModule = 1;
        giAccessToEmployeesModule = 1;
        storeSession();
    }

    // The user's row as the session now stands (see storeSessionUser).
    void storeSession() {
        onHelperSession([](dao::Database db) { storeSessionUser(db); });
    }

    // Today as the fixed clock gives it.
    static constexpr int kToday = 46372;  // 16 December 2026

    int addOrganization(const QString& english, const QString& french, int active = 1) {
        return onMain("INSERT INTO Organizations (FiscalYear, OrganizationEnglishName, OrganizationFrenchName, "
                      "AddressLine1, City, StateProvince, Country, Active, EnteredBy) "
                      "VALUES (?, ?, ?, '1 Main St', 'Ottawa', 'Ontario', 'Canada', ?, 'ADMIN')",
                      {year, english, french, active})
            .toInt();
    }
    int addDepartment(int organization, const QString& english, const QString& french, int active = 1) {
        return onMain("INSERT INTO Departments (FiscalYear, OrganizationID, DepartmentEnglishName, "
                      "DepartmentFrenchName, Active, EnteredBy) VALUES (?, ?, ?, ?, ?, 'ADMIN')",
                      {year, organization, english, french, active})
            .toInt();
    }
    int addGroup(int organization, int department, const QString& english, const QString& french, int active = 1) {
        return onMain("INSERT INTO Groups (FiscalYear, OrganizationID, DepartmentID, GroupEnglishName, "
                      "GroupFrenchName, Active, EnteredBy) VALUES (?, ?, ?, ?, ?, ?, 'ADMIN')",
                      {year, organization, department, english, french, active})
            .toInt();
    }
    // An employee; a deactivation date other than 0 makes him deactivated,
    // by "BOSS" for "Left".
    int addEmployee(int organization, int department, int group, int deactivated = 0) {
        return onMain("INSERT INTO Employees (FiscalYear, OrganizationID, DepartmentID, GroupID, FamilyName, "
                      "DeactivatedDate, DeactivatedBy, ReasonForDeactivation, Password) "
                      "VALUES (?, ?, ?, ?, 'Doe', ?, ?, ?, 'secret')",
                      {year, organization, department, group, deactivated, deactivated ? "BOSS" : "",
                       deactivated ? "Left" : ""})
            .toInt();
    }
    int addCategory(const QString& english, int isPublic, int active = 1) {
        return onMain("INSERT INTO Categories (FiscalYear, CategoryEnglishName, CategoryFrenchName, IsPublic, "
                      "Active) VALUES (?, ?, ?, ?, ?)",
                      {year, english, english, isPublic, active})
            .toInt();
    }

    QVariant value(const QString& table, int id, const QString& column) const {
        return onMain(QStringLiteral("SELECT %1 FROM %2 WHERE RecordID = ?").arg(column, table), {id});
    }
    int count(const QString& sql, const QVariantList& params = {}) const { return onMain(sql, params).toInt(); }
    int staleFlag() const { return value("FiscalYears", year, "ReloadEmployeesList").toInt(); }
    // The columns of a row in order, to compare a row with its history copy.
    QVariantList rowValues(const QString& table, const QStringList& columns, const QString& where,
                           const QVariantList& params) const {
        QVariantList values;
        onHelperSession([&](dao::Database db) {
            values.clear();
            auto rs = db.OpenRecordset(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns.join(", "), table, where), params);
            if (!rs.isEOF())
                for (const QString& c : columns) values << rs.Fields(c).Value();
        });
        return values;
    }

    // Makes every write of `operation` ("INSERT" or "UPDATE") on `table`
    // fail while `condition` (on NEW, without a subquery) holds. The file
    // engine refuses a database holding a trigger, so there the table gets
    // a CHECK constraint instead, which refuses both operations.
    void failWrites(const QString& table, const QString& operation, const QString& condition = "1 = 1") {
        if (engine() == Engine::File) {
            auto ws = dao::DBEngine::CreateWorkspace();
            const dao::testing::AnotherTool tool;  // edits the table's text by hand
            auto db = openMain(ws);
            const QString sql =
                db.Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
                    .toString();
            originalTables_[table] = sql;
            QString check = condition;
            check.replace(QStringLiteral("NEW."), QString());
            // The engine skips, on an update, a check that names none of the
            // columns it changes: a term that names them all (and is always
            // true) makes the check run on every write.
            QStringList typed;
            for (dao::Recordset c = db.OpenRecordset(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)); !c.isEOF();
                 c.MoveNext())
                typed << QStringLiteral("typeof(\"%1\")").arg(c.Fields(QStringLiteral("name")).toString());
            check = QStringLiteral("(%1) AND (%2) <> ''").arg(check, typed.join(QStringLiteral(" || ")));
            const QString constraint = QStringLiteral("CONSTRAINT \"injected failure\" CHECK (NOT (%1))").arg(check);
            // A constraint the program never writes: the file is opened
            // with it only because the test admits it.
            dao::testing::AdmitDefinition(table, constraint);
            rewriteTable(db, table, sql.left(sql.lastIndexOf(QLatin1Char(')'))) + QStringLiteral(", ") + constraint +
                                        QLatin1Char(')'));
            ws.Close();
        } else {
            structureOnMain(QStringLiteral("CREATE FUNCTION fail_%1_%2() RETURNS trigger AS $$ BEGIN IF %3 THEN RAISE "
                                  "EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                       .arg(table, operation, condition));
            structureOnMain(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                  "fail_%1_%2()")
                       .arg(table, operation));
        }
    }
    // Writes of `operation` on `table` go through again.
    void stopFailingWrites(const QString& table, const QString& operation) {
        if (engine() == Engine::File) {
            auto ws = dao::DBEngine::CreateWorkspace();
            const dao::testing::AnotherTool tool;  // edits the table's text by hand
            auto db = openMain(ws);
            rewriteTable(db, table, originalTables_.at(table));
            ws.Close();
        } else {
            structureOnMain(QStringLiteral("DROP TRIGGER fail_%1_%2 ON %1").arg(table, operation));
        }
    }

    int year = 0;

private:
    // A table's definition changed in place (its rows untouched), seen by
    // every connection opened afterwards.
    static void rewriteTable(dao::Database db, const QString& table, const QString& sql) {
        const int version = db.Scalar(QStringLiteral("PRAGMA schema_version")).toInt();
        db.Execute(QStringLiteral("PRAGMA writable_schema = ON"));
        db.Execute(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"), {sql, table});
        db.Execute(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
        db.Execute(QStringLiteral("PRAGMA writable_schema = OFF"));
    }
    std::map<QString, QString> originalTables_;

protected:
};

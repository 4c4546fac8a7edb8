#pragma once
// Rows a data test puts into the main database, column by column.
#include "db/Dao.h"

#include <QStringList>
#include <map>

// Inserts one row with the given columns (the others take their defaults)
// and returns the new row's id.
inline qint64 insertRow(dao::Database db, const QString& table, const std::map<QString, QVariant>& values) {
    QStringList columns, marks;
    QVariantList params;
    for (const auto& [column, value] : values) {
        columns << QLatin1Char('"') + column + QLatin1Char('"');
        marks << QStringLiteral("?");
        params << value;
    }
    db.Execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               params);
    return db.LastInsertId();
}

#include "core/modCommon.h"

// The logged-in user's row as the session stands (gsUserName, his own units,
// active, the 25 rights of modCommon), added outside every year when missing:
// every write takes the rights the session holds and the row still grants.
// A row outside every year grants all 25, so the session's values alone
// decide; an employee's row of a year holds the session's values.
inline void storeSessionUser(dao::Database db) {
    using namespace modCommon;
    const bool standIn =
        glUserID <= 0 ||
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ?"), {glUserID}).toInt() == 0 ||
        db.Scalar(QStringLiteral("SELECT FiscalYear FROM Employees WHERE RecordID = ?"), {glUserID}).toInt() == 0;
    if (glUserID <= 0 ||
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE RecordID = ?"), {glUserID}).toInt() == 0) {
        // Outside every year, as the administrator's row: no year's lists change.
        std::map<QString, QVariant> row{{QStringLiteral("FiscalYear"), 0}, {QStringLiteral("DeactivatedDate"), 0}};
        if (glUserID > 0) row[QStringLiteral("RecordID")] = glUserID;
        const qint64 id = insertRow(db, QStringLiteral("Employees"), row);
        if (glUserID <= 0) glUserID = qint32(id);
    }
    QStringList sets{QStringLiteral("LoginID = ?"), QStringLiteral("OrganizationID = ?"),
                     QStringLiteral("DepartmentID = ?"), QStringLiteral("GroupID = ?"),
                     QStringLiteral("DeactivatedDate = 0")};
    QVariantList values{gsUserName, giUserOrganization, glUserDepartment, glUserGroup};
    for (const RightValue& right : Rights()) {
        sets << QLatin1String(right.column) + QStringLiteral(" = ?");
        values << (standIn ? 1 : *right.value);
    }
    values << glUserID;
    db.Execute(QStringLiteral("UPDATE Employees SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE RecordID = ?"),
               values);
}

#include "support/EngineTest.h"

// A data test holding a session of its own on the main database for the
// whole test (db), beside the program's default workspace.
class MainSessionTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        if (IsSkipped()) return;
        ws = dao::DBEngine::CreateWorkspace();
        db = openMain(ws);
    }
    void TearDown() override {
        if (ws.isSet()) ws.Close();
        MainDatabaseTest::TearDown();
    }

    dao::Workspace ws;
    dao::Database db;
};

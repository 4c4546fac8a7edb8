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

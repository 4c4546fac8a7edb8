#pragma once
// Main and configuration databases of a start-up in the temporary program
// folder, with the rows each test needs.
#include "core/InstallationSettings.h"
#include "core/modCommon.h"
#include "startup/UserLogin.h"
#include "db/DatabaseSchema.h"
#include "core/SecretText.h"
#include "support/EngineTest.h"

#include <QDir>
#include <map>

// Suites run on both engines (TALLYRA_ON_BOTH_ENGINES) unless they walk
// the database file's own road (TALLYRA_ON_THE_FILE_ONLY).
class StartupTest : public MainDatabaseTest {
protected:
    // The login's look-up of a user on the main database.
    qint32 find(const QString& name, const QString& password, int fiscalYear) {
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = openMain(ws);
        const qint32 id = login::FindUser(db, name, password, qint16(fiscalYear));
        ws.Close();
        return id;
    }

    int addYear(const QString& name, int start, int end, int closed = 0) {
        return onMain("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, ClosedDate) "
                      "VALUES (?, ?, ?, ?)",
                      {name, start, end, closed})
            .toInt();
    }

    // An employee row: LoginID, Password and FiscalYear, plus other columns.
    int addEmployee(const QString& login, const QString& password, int fiscalYear,
                    const std::map<QString, QVariant>& more = {}) {
        QStringList columns{"LoginID", "Password", "FiscalYear"};
        QVariantList values{login, password, fiscalYear};
        for (const auto& [column, value] : more) {
            columns << column;
            values << value;
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << "?";
        return onMain("INSERT INTO Employees (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", values)
            .toInt();
    }

    // Config.mdb with one Configuration row pointing at the main database.
    void writeConfiguration(bool english = true) {
        schema::createConfigDatabase(path("Config.mdb"), settings().configPassword);
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = ws.OpenDatabase(path("Config.mdb"), false, false,
                                  QStringLiteral(";PWD=") + settings().configPassword);
        if (engine() == Engine::Server)
            db.Execute("INSERT INTO Configuration (English, SQL_Server, IP_Address, Username, Password, DatabasePath, "
                       "DatabaseName, LastUpgradeDate) VALUES (?, -1, ?, ?, ?, '', ?, 666)",
                       {english ? -1 : 0, TestServer::host(), TestServer::appRole(),
                        secrets::Seal(TestServer::appPassword()), serverDatabase()});
        else
            db.Execute("INSERT INTO Configuration (English, SQL_Server, DatabasePath, DatabaseName, LastUpgradeDate) "
                       "VALUES (?, 0, ?, '', 666)",
                       {english ? -1 : 0, path("Data")});
        ws.Close();
    }
};

#define TALLYRA_ON_THE_FILE_ONLY(Suite) \
    INSTANTIATE_TEST_SUITE_P(File, Suite, ::testing::Values(Engine::File), engineName)

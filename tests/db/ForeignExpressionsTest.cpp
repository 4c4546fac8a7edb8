// Whoever holds the shared file and its key can rebuild a table of the
// program's so that an expression of theirs (a CHECK, a DEFAULT, an index)
// runs inside every workstation's writes. A table or index is the
// program's own only as the program writes it: anything else is refused at
// open and, added later, never written; and the library's debugging and
// tokenizer functions fail on every connection, even inside an expression
// that got through.
#include "support/EngineTest.h"

#include "core/modCommon.h"
#include "db/DatabaseSchema.h"
#include "db/Dao.h"
#include "db/ErrorKinds.h"
#include "db/SchemaAdmission.h"
#include "db/SqliteEngine.h"

#include <functional>
#include <optional>

using namespace dao;

namespace {

class ForeignExpressionsTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        modCommon::gblnEnglish = -1;
    }
};

// Reads a node blob four bytes long as a node of many entries.
const char* kOverreadingCheck = "CHECK (length(rtreenode(2, x'0000ffff')) >= 0)";

// Puts another text in a schema row, as a tool that edits the file would.
void rewriteSchemaRow(Database db, const QString& name, const std::function<QString(const QString&)>& change) {
    const QString sql = db.Scalar("SELECT sql FROM sqlite_master WHERE name = ?", {name}).toString();
    const int version = db.Scalar("PRAGMA schema_version").toInt();
    db.Execute("PRAGMA writable_schema = ON");
    db.Execute("UPDATE sqlite_master SET sql = ? WHERE name = ?", {change(sql), name});
    db.Execute(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    db.Execute("PRAGMA writable_schema = OFF");
}

QString withTableConstraint(const QString& sql, const QString& constraint) {
    return sql.left(sql.lastIndexOf(QLatin1Char(')'))) + QStringLiteral(", ") + constraint + QLatin1Char(')');
}

QString columnText(const char* table, const char* column) {
    return schema::columnDefinition(*schema::findMainTable(QLatin1String(table))->column(QLatin1String(column)));
}

// The same table text in other blanks, comments and case, as SQLite reads
// it alike; its head as SQLite writes it.
QString respaced(const QString& sql) {
    const qsizetype head = QStringLiteral("CREATE TABLE ").size();
    return sql.left(head) + sql.mid(head).replace(QLatin1String(", "), QLatin1String(" /* next */,\n  ")).toLower();
}

struct ForeignPlant {
    const char* what;
    std::function<void(Database)> plant;
    const char* write;  // the program's write to the table it changed
    const char* named;  // as the refusal names it
    const char* before = nullptr;  // made by the program before
};

const ForeignPlant kForeignPlants[] = {
    {"a table rebuilt with a CHECK calling a library function",
     [](Database db) {
         rewriteSchemaRow(db, "Employees", [](const QString& sql) {
             return withTableConstraint(sql, QLatin1String(kOverreadingCheck));
         });
     },
     "INSERT INTO Employees (FamilyName) VALUES ('Roe')", "table \"Employees\""},
    {"a column whose DEFAULT calls a function",
     [](Database db) {
         rewriteSchemaRow(db, "Categories", [](QString sql) {
             const QString column = columnText("Categories", "CategoryColorCode");
             const QString planted = QString(column).replace(QLatin1String("DEFAULT ''"),
                                                             QLatin1String("DEFAULT (hex(fts3_tokenizer('simple')))"));
             return sql.replace(column, planted);
         });
     },
     "INSERT INTO Categories (CategoryEnglishName) VALUES ('Leave')", "table \"Categories\""},
    {"a column whose CHECK calls a function, spelled in other blanks and case",
     [](Database db) {
         rewriteSchemaRow(db, "SAC", [](const QString& sql) {
             return withTableConstraint(respaced(sql), QStringLiteral("check (length(rtreedepth(x'00')) >= 0)"));
         });
     },
     "UPDATE SAC SET Status = 'U'", "table \"SAC\""},
    {"an index on an expression",
     [](Database db) { db.Execute("CREATE INDEX Planted ON Attendance (lower(Comment))"); },
     "INSERT INTO Attendance (EmployeeID) VALUES (1)", "index \"Planted\""},
    {"an index with a condition",
     [](Database db) {
         db.Execute("CREATE INDEX Planted ON Attendance (EmployeeID) WHERE length(Comment) >= 0");
     },
     "INSERT INTO Attendance (EmployeeID) VALUES (1)", "index \"Planted\""},
    {"the program's own index with a condition, its condition changed",
     [](Database db) {
         rewriteSchemaRow(db, "idx_Employees_LoginNotPlainAscii", [](QString sql) {
             return sql.replace(QLatin1String("\"LoginID\" GLOB '*[^ -~]*'"),
                                QLatin1String("length(hex(\"LoginID\")) >= 0"));
         });
     },
     "INSERT INTO Employees (FamilyName) VALUES ('Roe')", "index \"idx_Employees_LoginNotPlainAscii\""},
    {"a table of another name holding a CHECK",
     [](Database db) {
         rewriteSchemaRow(db, "Elsewhere", [](const QString& sql) {
             return withTableConstraint(sql, QStringLiteral("CHECK (length(hex(X)) >= 0)"));
         });
     },
     "INSERT INTO Elsewhere (X) VALUES (1)", "table \"Elsewhere\"", "CREATE TABLE Elsewhere (X INTEGER)"},
    {"a plain index the program never makes",
     [](Database db) { db.Execute("CREATE INDEX Planted ON Employees (FamilyName COLLATE NOCASE)"); },
     "INSERT INTO Employees (FamilyName) VALUES ('Roe')", "index \"Planted\""},
};

TEST_P(ForeignExpressionsTest, ATableOrIndexNotAsTheProgramWritesItIsRefusedAtOpenAndNeverWrittenAfter) {
    if (engine() == Engine::Server) {
        // On the server the workstations' role cannot change a table at all.
        Database db = openMain(DBEngine::CreateWorkspace());
        EXPECT_THROW(db.Execute("ALTER TABLE Employees ADD CONSTRAINT Planted CHECK (length(FamilyName) >= 0)"),
                     DaoError);
        EXPECT_THROW(db.Execute("CREATE INDEX Planted ON Attendance (abs(EmployeeID))"), DaoError);
        return;
    }
    int n = 0;
    for (const ForeignPlant& c : kForeignPlants) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("foreign%1.mdb").arg(++n));
        schema::createMainDatabase(file, QStringLiteral("k3y"));
        Workspace ws = DBEngine::CreateWorkspace();
        Database program = ws.OpenDatabase(file, false, false, ";PWD=k3y");
        if (c.before) program.Execute(QLatin1String(c.before));
        program.Execute(QLatin1String(c.write));
        EXPECT_EQ(program.RecordsAffected(), 1);
        Workspace other = DBEngine::CreateWorkspace();
        {
            const dao::testing::AnotherTool tool;
            c.plant(other.OpenDatabase(file, false, false, ";PWD=k3y"));
        }
        other.Close();

        // After open: the write is refused before anything of it runs.
        try {
            program.Execute(QLatin1String(c.write));
            ADD_FAILURE() << "written";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), errUntrustedObjectsAdded) << e.text().toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String(c.named))) << e.text().toStdString();
        }
        ws.Close();
        // At open.
        try {
            DBEngine::CreateWorkspace().OpenDatabase(file, false, false, ";PWD=k3y");
            ADD_FAILURE() << "opened";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), errUntrustedObjects) << e.text().toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String(c.named))) << e.text().toStdString();
        }
    }
}

// The program's own databases open: the main one as created at every
// level, and as an older level grows by the columns and tables its
// upgrades add (their texts appended to the table's own); the
// configuration database; a table renamed away keeps the program's
// definitions (and indexes) and opens too, and so does a table text of other blanks,
// comments and case.
TEST_P(ForeignExpressionsTest, TheProgramsOwnDatabasesOpenAtEveryLevelAndAfterTheirUpgradesAdditions) {
    if (engine() == Engine::Server) GTEST_SKIP() << "the server's schema is its owner's (RolledBackSchemaTest)";
    using schema::Level;
    for (const Level level : {Level::Base, Level::V1_06, Level::V1_10, Level::V1_20}) {
        SCOPED_TRACE(schema::levelName(level).toStdString());
        const QString file = path(QStringLiteral("level%1.mdb").arg(int(level)));
        schema::createMainDatabase(file, QStringLiteral("k3y"), level);
        Database db = DBEngine::CreateWorkspace().OpenDatabase(file, false, false, ";PWD=k3y");
        for (const schema::Table& t : schema::mainTables()) {
            if (t.level > level) {
                for (const QString& sql : schema::createStatements(t, Level::Final)) db.Execute(sql);
                continue;
            }
            for (const schema::Column& c : t.columns)
                if (c.level > level)
                    db.Execute(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2")
                                   .arg(t.name, schema::columnDefinition(c)));
            for (const QString& sql : schema::indexStatements(t)) db.Execute(sql);
        }
        db.Execute("INSERT INTO Employees (FamilyName, Language) VALUES ('Roe', 1)");
        db.Close();
        std::optional<dao::testing::AnotherTool> tool(std::in_place);
        Database again = DBEngine::CreateWorkspace().OpenDatabase(file, false, false, ";PWD=k3y");
        tool.reset();
        EXPECT_EQ(again.Scalar("SELECT count(*) FROM Employees WHERE Language = 1").toInt(), 1);
        again.Execute("ALTER TABLE WebSites RENAME TO Kept");
        again.Execute("ALTER TABLE Employees RENAME TO EmployeesKept");  // with its index of a condition
        rewriteSchemaRow(again, "SAC", respaced);
        again.Close();
        EXPECT_NO_THROW(DBEngine::CreateWorkspace().OpenDatabase(file, false, false, ";PWD=k3y"));
    }
    schema::createConfigDatabase(path("Config.mdb"), QStringLiteral("c0nf"));
    Database config = DBEngine::CreateWorkspace().OpenDatabase(path("Config.mdb"), false, false, ";PWD=c0nf");
    config.Execute("INSERT INTO Configuration (English, DatabasePath) VALUES (-1, 'x')");
    EXPECT_EQ(config.Scalar("SELECT count(*) FROM Configuration").toInt(), 1);
}

// An index earlier versions made and the program makes no more (another
// index serves its reads): a database made now has none, and one made
// before that still holds it opens as the program's own and is written and
// read as ever.
TEST_P(ForeignExpressionsTest, ADatabaseStillHoldingAnIndexTheProgramMakesNoMoreIsItsOwn) {
    const auto loginIndexes = [&] {
        return onMain(engine() == Engine::Server
                          ? "SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                            "lower(indexname) = 'idx_employees_loginid'"
                          : "SELECT count(*) FROM sqlite_master WHERE name = 'idx_Employees_LoginID'")
            .toInt();
    };
    EXPECT_EQ(loginIndexes(), 0);
    structureOnMain("CREATE INDEX IF NOT EXISTS \"idx_Employees_LoginID\" ON \"Employees\" (\"LoginID\")");
    ASSERT_EQ(loginIndexes(), 1);
    Workspace ws = DBEngine::CreateWorkspace();
    Database db = openMain(ws);
    db.Execute("INSERT INTO Employees (FamilyName, LoginID) VALUES ('Roe', 'jroe')");
    EXPECT_EQ(db.Scalar("SELECT FamilyName FROM Employees WHERE LoginID = ?", {"JROE"}).toString(), "Roe");
    ws.Close();
}

// The second wall: the functions fail on every connection, called by a
// statement or from an expression that got past the first (admitted here
// as a test may admit its own constraints); the program's write fails
// with the function's name, and nothing is written. The engine runs any
// function from a CHECK, so there the program's failing ones stand; from a
// DEFAULT (or an index, a view, a trigger) the engine itself runs none but
// its innocuous functions.
TEST_P(ForeignExpressionsTest, TheLibrarysDebuggingAndTokenizerFunctionsFailEvenInsideAnAdmittedExpression) {
    connectProgram();
    Database program = modCommon::gdbDatabase;
    for (const char* call :
         {"SELECT rtreenode(2, x'0000ffff')", "SELECT rtreedepth(x'0000ffff')", "SELECT hex(fts3_tokenizer('simple'))",
          "SELECT fts3_tokenizer('simple', x'0100000000000000')", "SELECT sqlcipher_export('main')"}) {
        SCOPED_TRACE(call);
        try {
            program.Scalar(QLatin1String(call));
            ADD_FAILURE() << "called";
        } catch (const DaoError& e) {
            // The file's library has them all: each is refused by name.
            if (engine() == Engine::File) {
                EXPECT_TRUE(e.description().contains(QLatin1String(": not available"))) << e.text().toStdString();
            }
        }
    }
    if (engine() == Engine::Server) return;
    struct Admitted {
        const char* definition;
        const char* named;
    };
    const Admitted admitted[] = {
        {kOverreadingCheck, "rtreenode"},
        {"CHECK (length(hex(fts3_tokenizer('simple'))) >= 0)", "fts3_tokenizer"},
        {"Planted INTEGER DEFAULT (rtreedepth(x'00'))", "unsafe use of rtreedepth"},
    };
    const QString table =
        openMain(DBEngine::CreateWorkspace()).Scalar("SELECT sql FROM sqlite_master WHERE name = 'Employees'").toString();
    for (const Admitted& a : admitted) {
        SCOPED_TRACE(a.definition);
        dao::testing::AdmitDefinition(QStringLiteral("Employees"), QLatin1String(a.definition));
        {
            const dao::testing::AnotherTool tool;
            rewriteSchemaRow(openMain(DBEngine::CreateWorkspace()), "Employees",
                             [&](const QString&) { return withTableConstraint(table, QLatin1String(a.definition)); });
        }
        try {
            program.Execute("INSERT INTO Employees (FamilyName) VALUES ('Roe')");
            ADD_FAILURE() << "written";
        } catch (const DaoError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(a.named))) << e.text().toStdString();
        }
        Database look = openMain(DBEngine::CreateWorkspace());
        EXPECT_EQ(look.Scalar("SELECT count(*) FROM Employees WHERE FamilyName = 'Roe'").toInt(), 0);
    }
}

TALLYRA_ON_BOTH_ENGINES(ForeignExpressionsTest);

} // namespace

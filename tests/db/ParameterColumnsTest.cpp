// Which column each parameter of a statement is stored into; parameters that
// are compared or computed with, and forms that cannot be read, go nowhere.
#include "db/ParameterColumns.h"
#include "support/TallyraTest.h"

#include <gtest/gtest.h>

using dao::parameterColumns;

TEST(ParameterColumns, FindsTheColumnOfEachStoredParameterAndNoneForTheOthers) {
    struct Case {
        const char* statement;
        const char* table;
        QStringList columns;
    };
    const Case cases[] = {
        {"INSERT INTO People (Name, Active, Hours) VALUES (?, ?, ?)", "People", {"Name", "Active", "Hours"}},
        {"INSERT INTO People (Name, Hours) VALUES (?, 1), ('x', ?)", "People", {"Name", "Hours"}},
        {"INSERT INTO People (Name, Active, Hours) VALUES (UPPER(?), 0, ? + 1)", "People", {"", ""}},
        {"INSERT INTO [People] (\"Name\", [Hours]) VALUES ('a, ?', ?) -- why? (x, ?)", "People", {"Hours"}},
        {"INSERT INTO People (Name, Active, Hours) SELECT ?, Active, ? AS h FROM People WHERE Name = ? AND Hours < ?",
         "People", {"Name", "Hours", "", ""}},
        {"INSERT INTO People (Name, Hours) SELECT DISTINCT ? n, (SELECT COUNT(*) FROM People WHERE Name = ?) FROM People",
         "People", {"Name", ""}},
        {"UPDATE People SET Name = ?, Hours = Hours + ?, Active = ? WHERE Name = ? AND Hours IN (?, ?)", "People",
         {"Name", "", "Active", "", "", ""}},
        {"UPDATE People SET Active = CASE WHEN Name = ? THEN ? ELSE 0 END, \"Note\" = ? WHERE RecordID = ?", "People",
         {"", "", "Note", ""}},
        {"update People p set Name = ? from Places where p.RecordID = ?", "People", {"Name", ""}},
        {"UPDATE People SET Name = 'x' WHERE Name = ?", "People", {""}},
        {"UPDATE People SET Note = ?; -- every row", "People", {"Note"}},
        {"INSERT INTO People (Name) SELECT ?;", "People", {"Name"}},
    };
    for (const Case& c : cases) {
        const dao::ParameterColumns got = parameterColumns(QString::fromUtf8(c.statement));
        EXPECT_EQ(got.table, QString::fromUtf8(c.table)) << c.statement;
        EXPECT_EQ(got.columns, c.columns) << c.statement;
    }
}

TEST(ParameterColumns, AFormItCannotReadMapsNoParameter) {
    const char* statements[] = {
        "INSERT INTO People VALUES (?, ?, ?)",                          // no column list
        "INSERT INTO People (Name, Hours) VALUES (?)",                   // values do not match the columns
        "INSERT INTO People (Name, Hours) SELECT ? FROM People",
        "WITH x AS (SELECT ? AS n) INSERT INTO People (Name) SELECT n FROM x",
        "DELETE FROM People WHERE Name = ?",
        "SELECT ? FROM People",
        "INSERT INTO People DEFAULT VALUES",
    };
    for (const char* s : statements) EXPECT_TRUE(parameterColumns(QString::fromUtf8(s)).table.isEmpty()) << s;
}

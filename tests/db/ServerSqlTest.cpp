// The statement text the database server reads: one program text, the
// server's placeholders, names and case-blind LIKE.
#include "db/ServerSql.h"
#include "support/TallyraTest.h"

#include <gtest/gtest.h>

using namespace dao::server;

TEST(ServerSql, TranslatesPlaceholdersNamesAndLikeButNeverLiteralsOrComments) {
    struct Case {
        const char* in;
        const char* want;
    };
    // Placeholders are numbered from left to right, so the second ? becomes $2. Quoted and
    // bracketed names come out in lower case because PostgreSQL folds unquoted names that way, and
    // a quoted name matches only the exact letters. Words that merely contain LIKE or LOCALE, such
    // as Likes or LOCALES, must pass unchanged, as must everything inside quotes and comments.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = ? AND B = ?", "SELECT * FROM T WHERE A = $1 AND B = $2"},
        {"SELECT \"RecordID\" FROM [Fiscal Years]", "SELECT \"recordid\" FROM \"fiscal years\""},
        {"SELECT 1 FROM T WHERE N LIKE ? ESCAPE '!' AND M NOT LIKE 'a%'",
         "SELECT 1 FROM T WHERE N ILIKE $1 ESCAPE '!' AND M NOT ILIKE 'a%'"},
        {"SELECT Likes, Unlike FROM T", "SELECT Likes, Unlike FROM T"},
        {"SELECT 'it''s ? \"X\" LIKE' FROM T", "SELECT 'it''s ? \"X\" LIKE' FROM T"},
        {"SELECT 1 -- why? \"Q\"\nFROM T /* ? [x] */", "SELECT 1 -- why? \"Q\"\nFROM T /* ? [x] */"},
        {"SELECT \"a\"\"b\" FROM T", "SELECT \"a\"\"b\" FROM T"},
        {"SELECT 1 FROM T ORDER BY T.Name COLLATE LOCALE, \"First\"  collate\n locale DESC, RecordID",
         "SELECT 1 FROM T ORDER BY T.Name ::text COLLATE \"locale\", \"first\"  ::text COLLATE \"locale\" DESC, RecordID"},
        {"SELECT Locale, Collated FROM T ORDER BY N COLLATE NOCASE, M COLLATE LOCALES, 'x COLLATE LOCALE'",
         "SELECT Locale, Collated FROM T ORDER BY N COLLATE NOCASE, M COLLATE LOCALES, 'x COLLATE LOCALE'"},
        // A unary plus in front of a name goes; every other plus stays.
        {"SELECT 1 FROM A, B WHERE A.X = B.Y AND +A.Year = ? AND (+\"Q\" = 1 OR +[R] = 2)",
         "SELECT 1 FROM A, B WHERE A.X = B.Y AND A.Year = $1 AND (\"q\" = 1 OR \"r\" = 2)"},
        {"SELECT +Hours FROM T WHERE N = +M", "SELECT Hours FROM T WHERE N = M"},
        {"SELECT Hours + ?, Hours+Extra, (A) + B, 'x' + C, ? + D, 1 + E, +5 FROM T",
         "SELECT Hours + $1, Hours+Extra, (A) + B, 'x' + C, $2 + D, 1 + E, +5 FROM T"},
        {"UPDATE T SET N = N + 1, M = '+M' WHERE K = ? -- +K", "UPDATE T SET N = N + 1, M = '+M' WHERE K = $1 -- +K"},
        // Brackets straight after a name or a parenthesis hold an array's subscript.
        {"SELECT l.Hours[T.RecordID - ?], (CAST(? AS INTEGER ARRAY))[2] + [Q] FROM T, [My Table] [x]",
         "SELECT l.Hours[T.RecordID - $1], (CAST($2 AS INTEGER ARRAY))[2] + \"q\" FROM T, \"my table\" \"x\""},
    };
    for (const Case& c : cases) EXPECT_EQ(translate(QString::fromUtf8(c.in)).text, QString::fromUtf8(c.want)) << c.in;
    // Three question marks stand in the text, but the one inside quotes is a literal, so two
    // values are to be bound.
    EXPECT_EQ(translate("SELECT ? , '?', ?").parameters, 2);
    // The translated text loses the capitals of a quoted name. The spellings map keeps them, keyed
    // by the lower-case name, so "family name" leads back to "Family Name".
    EXPECT_EQ(translate("SELECT FamilyName AS \"Family Name\" FROM T").spellings.value("family name"),
              QStringLiteral("Family Name"));
}

TEST(ServerSql, SplitsAScriptOnlyAtSemicolonsThatEndAStatement) {
    // The semicolon inside ';' belongs to the value. What follows the last real semicolon is a
    // comment alone, so it yields no third statement.
    EXPECT_EQ(splitStatements("CREATE TABLE A (X INTEGER); INSERT INTO A VALUES (';'); -- done;\n"),
              (QStringList{"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (';')"}));
    // Semicolons in a quoted name and in a block comment do not split, and the comment stays in
    // the statement's text.
    EXPECT_EQ(splitStatements("UPDATE A SET \"x;y\" = 1 /* ; */"), (QStringList{"UPDATE A SET \"x;y\" = 1 /* ; */"}));
    // An empty statement and a lone comment are both dropped.
    EXPECT_TRUE(splitStatements(" ; -- nothing\n").isEmpty());
}

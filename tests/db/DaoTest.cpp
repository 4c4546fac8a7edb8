// The database layer: the engine errors each operation gives, values as the
// program reads them back, encryption.
#include "support/TallyraTest.h"

#include "db/Dao.h"

#include <QFile>
#include <functional>

using namespace dao;

namespace {

// Each test gets a fresh file whose three rows AUTOINCREMENT numbers in insertion order: Zoé is 1,
// Émile 2, adam 3. The tests rely on these numbers and on the count of three, so a row added here
// changes what they expect.
class DaoTest : public TallyraTest {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        file = path("Tallyra.mdb");
        // Note alone has neither NOT NULL nor a default, so it starts null in all three rows; the
        // tests on null, on abandoned edits and on parameters count on that.
        createDatabase(file,
                       "CREATE TABLE People (RecordID INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " Name TEXT(10) COLLATE NOCASE NOT NULL DEFAULT '', Active YESNO NOT NULL DEFAULT 0,"
                       " Hours SINGLE NOT NULL DEFAULT 0, Note TEXT COLLATE NOCASE);"
                       "INSERT INTO People (Name) VALUES ('Zoé'), ('Émile'), ('adam');");
    }
    // Every call goes through the shared workspace 0, so closing that workspace reaches whatever
    // was opened here. A test that needs a second session makes its own with CreateWorkspace.
    Database open() { return DBEngine::Workspaces(0).OpenDatabase(file); }
    QString file;
};

// Turns the outcome of a step into a number to compare: the DaoError's number, or 0 when nothing
// was thrown. An exception of another type is not caught and fails the test.
long errorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const DaoError& e) {
        return e.number();
    }
    return 0;
}

TEST_F(DaoTest, EachOperationRaisesTheEngineErrorItStandsFor) {
    QFile text(path("notes.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // SQLite takes an empty file for an empty database, so the file needs content that is no
    // database header to give 3343.
    text.write(QByteArray(4096, 'x'));
    text.close();
    createDatabase(path("secret.mdb"), "CREATE TABLE T (A INTEGER)", "right-key");

    struct Case {
        const char* what;
        long expected;
        std::function<void()> step;
    };
    // The steps are stored here and run in the loop below. Each opens its database itself, so no
    // case depends on the position or edit another one left.
    const std::vector<Case> cases = {
        {"create a table that exists", 3010, [&] { open().Execute("CREATE TABLE People (X INTEGER)"); }},
        {"first row of an empty result", 3021,
         [&] { open().OpenRecordset("SELECT * FROM People WHERE RecordID < 0").MoveFirst(); }},
        {"field of an empty result", 3021,
         [&] { (void)open().OpenRecordset("SELECT * FROM People WHERE RecordID < 0").Fields("Name").Value(); }},
        {"missing file", 3024, [&] { DBEngine::Workspaces(0).OpenDatabase(path("missing.mdb")); }},
        {"wrong key", 3031,
         [&] { DBEngine::Workspaces(0).OpenDatabase(path("secret.mdb"), false, false, ";PWD=wrong"); }},
        {"unknown column", 3061, [&] { open().OpenRecordset("SELECT Nothing FROM People"); }},
        {"unknown table", 3078, [&] { open().OpenRecordset("SELECT * FROM Nobody"); }},
        {"not a database", 3343, [&] { DBEngine::Workspaces(0).OpenDatabase(path("notes.mdb")); }},
        {"add a column that exists", 3380, [&] { open().Execute("ALTER TABLE People ADD COLUMN Name TEXT"); }},
        {"text longer than its column", 3163,
         [&] {
             // The name below has 19 characters against the 10 that People.Name allows.
             Recordset rs = open().OpenRecordset("People");
             rs.AddNew();
             rs.Fields("Name") = QStringLiteral("far too long a name");
             rs.Update();
         }},
        {"unknown field of a recordset", 3265, [&] { open().OpenRecordset("People").Fields("Nothing"); }},
        {"data control never refreshed", 91, [&] {
             DataControl control;
             control.recordset().MoveFirst();
         }},
    };
    // A step that raises nothing yields 0 and so fails its case too; EXPECT lets the remaining
    // cases run after a failure.
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.step), c.expected) << c.what;
    EXPECT_FALSE(QFile::exists(path("missing.mdb"))) << "opening never creates a database";
}

TEST_F(DaoTest, AWriteLockHeldByAnotherSessionGivesALockError) {
    // The second writer waits this long before it gives up, so a short wait keeps the test quick.
    // The setting belongs to DBEngine and not to the fixture, hence the return to 3000 at the end.
    DBEngine::setBusyTimeout(100);
    Workspace other = DBEngine::CreateWorkspace();
    Database holder = other.OpenDatabase(file);
    // The update inside the open transaction holds SQLite's write lock until the rollback. The
    // lock covers the whole file, so the other session is refused although it writes another
    // column.
    holder.BeginTrans();
    holder.Execute("UPDATE People SET Active = 1");
    const long error = errorOf([&] { open().Execute("UPDATE People SET Hours = 2"); });
    EXPECT_TRUE(error == 3211 || error == 3260) << error;
    holder.Rollback();
    other.Close();
    DBEngine::setBusyTimeout(3000);
}

TEST_F(DaoTest, ClosingTheWorkspaceInvalidatesEveryWindowsObjects) {
    DataControl firstWindow;
    firstWindow.DatabaseName = file;
    firstWindow.setRecordSource("SELECT * FROM People ORDER BY RecordID");
    Database db = open();
    // Without this refresh the control would have no recordset, and the check below would meet
    // error 91 instead of 3420.
    firstWindow.Refresh();
    Recordset rows = db.OpenRecordset("People");
    // Standing on a row before the close makes sure that the later MoveNext fails because of the
    // close and not for want of a current row.
    rows.MoveFirst();

    DBEngine::Workspaces(0).Close();  // another window disconnects

    EXPECT_EQ(errorOf([&] { rows.MoveNext(); }), 3420);
    EXPECT_EQ(errorOf([&] { firstWindow.recordset().MoveFirst(); }), 3420);
    EXPECT_EQ(errorOf([&] { db.Execute("DELETE FROM People"); }), 3420);
}

TEST_F(DaoTest, NullStaysApartFromEmptyTextAndYesNoReadsMinusOne) {
    Database db = open();
    Recordset rs = db.OpenRecordset("SELECT * FROM People WHERE Name = ?", {QStringLiteral("ADAM")});
    ASSERT_EQ(rs.RecordCount(), 1) << "text compares without case";
    EXPECT_TRUE(rs.Fields("Note").isNull());
    rs.Edit();
    // In Qt this string is empty but not null, which is the difference the test follows into the
    // file and back.
    rs.Fields("Note") = QString("");
    rs.Fields("Active") = 1;
    // 7.1 has no exact float form: stored as a single it comes back as about 7.0999999, so the
    // check below compares with double(7.1f) and not with 7.1.
    rs.Fields("Hours") = 7.1;
    rs.Update();

    Recordset again = db.OpenRecordset("People");
    // adam, the row edited above, has the highest RecordID and is the last of the table.
    again.MoveLast();
    const QVariant note = again.Fields("Note").Value();
    EXPECT_FALSE(note.isNull());
    // QString's comparison holds null and empty equal, so the isNull check above is the one that
    // tells them apart.
    EXPECT_EQ(note.toString(), QString());
    EXPECT_EQ(again.Fields("Active").toInt(), -1);
    EXPECT_EQ(again.Fields("Hours").toDouble(), double(7.1f)) << "single columns keep the float-rounded value";
}

TEST_F(DaoTest, AnAutonumberRowIsFoundAgainAsTheHighestRecordId) {
    Database db = open();
    Recordset rs = db.OpenRecordset("People");
    rs.AddNew();
    rs.Fields("Name") = QStringLiteral("Nadia");
    rs.Update();
    // AUTOINCREMENT gives a new row a key above all earlier ones, so the maximum is the row just
    // added, here 4 after 1 to 3. This holds as long as no other session inserts in between.
    const QVariant newest = db.Scalar("SELECT MAX(RecordID) FROM People");
    Recordset found = db.OpenRecordset("SELECT * FROM People WHERE RecordID = ?", {newest});
    found.MoveFirst();
    EXPECT_EQ(found.Fields("Name").toString(), QStringLiteral("Nadia"));
    EXPECT_EQ(found.Fields("Active").toInt(), 0) << "defaults fill what was not set";
    EXPECT_EQ(newest.toInt(), 4);
}

TEST_F(DaoTest, RowsOfAPlainSelectCanBeEditedAndDeletedInPlace) {
    Database db = open();
    // The key is not among the selected columns, yet the edit and the delete below must still hit
    // the right row.
    Recordset rs = db.OpenRecordset("SELECT Name FROM People WHERE Active = 0 ORDER BY RecordID");
    rs.MoveFirst();
    rs.Delete();
    // Deleting does not move the position: it stays where Zoé was, and this step leads to Émile
    // rather than past him to adam.
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("Name").toString(), QStringLiteral("Émile")) << "the next row follows a deleted one";
    rs.Edit();
    rs.Fields("Name") = QStringLiteral("Emil");
    rs.Update();
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM People").toInt(), 2);
    EXPECT_EQ(db.Scalar("SELECT Name FROM People WHERE RecordID = 2").toString(), QStringLiteral("Emil"));
    // A counted result has no table row behind it, so adding to it is refused as read-only.
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("SELECT count(*) AS N FROM People").AddNew(); }), 3027);
}

TEST_F(DaoTest, AnEditReachesOnlyItsOwnRowOfItsOwnTable) {
    Database db = open();
    db.Execute("CREATE TABLE Units (RecordID INTEGER PRIMARY KEY, Name TEXT, Note TEXT)");
    db.Execute("INSERT INTO Units VALUES (1, 'North', NULL), (2, 'South', NULL)");

    // Aliased tables joined by a comma are read, not refused.
    Recordset joined = db.OpenRecordset(
        "SELECT p.Name AS Person, u.Name AS Unit FROM People AS p, Units AS u WHERE u.RecordID = 1 ORDER BY p.RecordID");
    // Three people times the one unit that passes the WHERE clause make three rows.
    EXPECT_EQ(joined.RecordCount(), 3);
    EXPECT_EQ(errorOf([&] { joined.AddNew(); }), 3027);

    // A subquery among the columns names another table than the one read.
    Recordset units = db.OpenRecordset("SELECT Name, (SELECT Name FROM People WHERE RecordID = 1) AS First FROM Units");
    // Units and People both have a Name column and a row 1. An edit sent to the wrong table would
    // therefore succeed and rename Zoé, which the check after this one would show.
    EXPECT_EQ(errorOf([&] {
                  units.Edit();
                  units.Fields("Name") = QStringLiteral("Changed");
                  units.Update();
              }), 3027);
    EXPECT_EQ(db.Scalar("SELECT Name FROM People WHERE RecordID = 1").toString(), QStringLiteral("Zoé"));

    // Moving on abandons an edit that was not updated.
    Recordset people = db.OpenRecordset("SELECT Name, Note FROM People ORDER BY RecordID");
    people.MoveFirst();
    people.Edit();
    people.Fields("Note") = QStringLiteral("meant for Zoé");
    people.MoveNext();
    // Any error will do here; what matters is that the text meant for Zoé reaches neither her row
    // nor Émile's, where the recordset now stands.
    EXPECT_NE(errorOf([&] { people.Update(); }), 0);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM People WHERE Note IS NOT NULL").toInt(), 0);

    // A row another session deleted since it was read is not updated as if
    // nothing happened.
    people.Edit();
    people.Fields("Note") = QStringLiteral("late");
    // A workspace of its own makes this a second session, so the recordset does not learn of the
    // deletion before its update finds no row.
    Database other = DBEngine::CreateWorkspace().OpenDatabase(file);
    other.Execute("DELETE FROM People WHERE Name = ?", {QStringLiteral("Émile")});
    EXPECT_EQ(errorOf([&] { people.Update(); }), 3167);
    people.CancelUpdate();
    EXPECT_EQ(people.Fields("Name").toString(), QStringLiteral("Émile")) << "the row read stays readable";
}

TEST_F(DaoTest, ParametersGoWithOneStatementOnly) {
    Database db = open();
    // The refusal has to come before the first statement runs, or the UPDATE would already have
    // filled the notes; the count of three null notes proves it did not.
    EXPECT_NE(errorOf([&] { db.Execute("UPDATE People SET Note = ?; DELETE FROM People", {QStringLiteral("n")}); }), 0);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM People WHERE Note IS NULL").toInt(), 3) << "nothing ran";
    // What follows the semicolon is only a comment, so this still counts as one statement and is
    // accepted.
    db.Execute("UPDATE People SET Note = ?; -- every row", {QStringLiteral("n")});
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM People WHERE Note = 'n'").toInt(), 3);
}

TEST_F(DaoTest, NamesSortWithTheLocaleCollation) {
    // The column's own NOCASE folds ASCII letters only and would give adam, Zoé, Émile, since the
    // bytes of É come after every ASCII letter. The locale collation sorts É with E.
    Recordset rs = open().OpenRecordset("SELECT Name FROM People ORDER BY Name COLLATE LOCALE");
    QStringList names;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) names << rs.Fields("Name").toString();
    EXPECT_EQ(names, (QStringList{"adam", "Émile", "Zoé"}));
}

TEST_F(DaoTest, AnEncryptedFileCannotBeReadWithoutItsKey) {
    const QString secret = path("secret.mdb");
    createDatabase(secret, "CREATE TABLE T (Word TEXT); INSERT INTO T VALUES ('confidential');", "k3y");
    QFile raw(secret);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // In an unencrypted SQLite file the inserted word would stand readable among the bytes.
    EXPECT_FALSE(raw.readAll().contains("confidential"));
    // With no key at all the file looks like no database, 3343, while a wrong key gives 3031 in
    // the table of errors above.
    EXPECT_EQ(errorOf([&] { DBEngine::Workspaces(0).OpenDatabase(secret); }), 3343);
    Database db = DBEngine::Workspaces(0).OpenDatabase(secret, false, false, ";PWD=k3y");
    EXPECT_EQ(db.Scalar("SELECT Word FROM T").toString(), QStringLiteral("confidential"));

    createDatabase(path("semicolon.mdb"), "CREATE TABLE T (Word TEXT); INSERT INTO T VALUES ('kept');", "a;b");
    // Everything after PWD= is the password, so the connect string must not be split at the second
    // semicolon.
    Database keyed = DBEngine::Workspaces(0).OpenDatabase(path("semicolon.mdb"), false, false, ";PWD=a;b");
    EXPECT_EQ(keyed.Scalar("SELECT Word FROM T").toString(), QStringLiteral("kept")) << "a password may hold a semicolon";
}

TEST_F(DaoTest, ABackupCopiesTheDatabaseWithItsKeyAndNeverOverwrites) {
    const QString secret = path("secret.mdb");
    createDatabase(secret, "CREATE TABLE T (Word TEXT); INSERT INTO T VALUES ('kept');", "k3y");
    Database db = DBEngine::Workspaces(0).OpenDatabase(secret, false, false, ";PWD=k3y");
    db.BackupTo(path("copy.mdb"));
    // The first backup now occupies the path, so the second must fail; the copy is then opened to
    // show that it is still whole.
    EXPECT_EQ(errorOf([&] { db.BackupTo(path("copy.mdb")); }), 3204);
    Database copy = DBEngine::CreateWorkspace().OpenDatabase(path("copy.mdb"), false, false, ";PWD=k3y");
    EXPECT_EQ(copy.Scalar("SELECT Word FROM T").toString(), QStringLiteral("kept"));
}

TEST_F(DaoTest, ATransactionLeftWithoutCommitWritesNothing) {
    Database db = open();
    try {
        // The failing insert leaves this block by exception, before Commit, and the Transaction
        // undoes the delete as it goes out of scope. Were no error raised, the commit would leave
        // no rows and the count after the block would fail.
        Transaction t(db);
        db.Execute("DELETE FROM People");
        db.Execute("INSERT INTO Nobody VALUES (1)");
        t.Commit();
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), 3078);
    }
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM People").toInt(), 3);
}

TEST_F(DaoTest, ParametersNeverBecomePartOfTheStatement) {
    Database db = open();
    const QString hostile = QStringLiteral("x'); DROP TABLE People; --");
    // The value contains a quote and a complete statement. Bound as a parameter it is stored as
    // plain text, so the table survives and the note reads back character for character.
    db.Execute("INSERT INTO People (Name, Note) VALUES ('p', ?)", {hostile});
    EXPECT_TRUE(db.TableExists("People"));
    EXPECT_EQ(db.Scalar("SELECT Note FROM People WHERE Name = 'p'").toString(), hostile);
}

} // namespace


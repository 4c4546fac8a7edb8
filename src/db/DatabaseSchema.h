#pragma once
// The schema of both databases, kept as one description from which the
// files are created. The main database "Tallyra.mdb" is described in its
// final form; each table and column also records the upgrade level that
// brought it, so that databases of an older level (before the login's
// upgrades) can be built by leaving out what a later level adds.
#include "db/Dao.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace schema {

// The levels of the main database. No version is stored in a database:
// what a level adds is itself its mark.
enum class Level { Base = 0, V1_06 = 1, V1_10 = 2, V1_20 = 3, Final = V1_20 };

QString levelName(Level level);  // "base", "1.06", "1.10", "1.20"

// Column kinds as the tables are written down; each maps to one storage
// declaration of our database layer.
enum class Kind {
    Autonumber,    // INTEGER PRIMARY KEY AUTOINCREMENT
    Autonumber16,  // the same, for keys that other tables hold in 16 bits
    Int16,       // SMALLINT, kept within 16 bits
    Int32,       // INTEGER
    Single,      // SINGLE
    Double,      // DOUBLE
    Text,        // TEXT(255) COLLATE NOCASE
    Memo,        // TEXT COLLATE NOCASE (long text)
    YesNo,       // YESNO, reads -1/0 (only in Configuration)
    DateTime,    // DOUBLE: a day number with the time of day as fraction
    DayNumber,   // INTEGER: whole days from 30 Dec 1899, 0 = no date
    Moment,      // SINGLE: a day number with the time of day as fraction
    Hours,       // SINGLE: decimal hours
    Flag,        // SMALLINT holding 0 or 1
};

// Every text column holds up to this many characters; the input limits of
// the windows are all below it.
constexpr int kTextSize = 255;

struct Column {
    QString name;
    Kind kind = Kind::Int32;
    int inputLimit = 0;  // characters a window lets the user type; 0 = none
    Level level = Level::Base;

    bool isText() const { return kind == Kind::Text || kind == Kind::Memo; }
    // Declared size of a text column (kTextSize, 0 for long text); 0 otherwise.
    int size() const { return kind == Kind::Text ? kTextSize : 0; }
};

// An index of a table's columns; a partial one (a name of its own and a
// condition in each engine's words) holds only the rows that meet it.
struct Index {
    QStringList columns;
    QString name;         // empty: idx_<table>_<columns>
    QString fileWhere;    // empty: every row
    QString serverWhere;
};

struct Table {
    QString name;
    Level level = Level::Base;
    std::vector<Column> columns;
    std::vector<Index> indexes;
    QString historyOf;  // master table of a history table; empty otherwise

    const Column* column(const QString& name) const;
    // The columns present at this level (none when the table is not).
    std::vector<Column> columnsAt(Level upTo) const;
};

// Tables of "Tallyra.mdb" in their final form, history tables included.
const std::vector<Table>& mainTables();
// The one table of "Config.mdb".
const std::vector<Table>& configTables();
// The statements of the indexes earlier versions made on `table` and the
// program makes no more, another index serving the reads they served: a
// database made before still holds them, does no harm by them, and is
// admitted as the program's own with them.
QStringList retiredIndexStatements(const Table& table);
// A table of the main database by name (case-insensitive); null if none.
const Table* findMainTable(const QString& name);

// Names of the main tables present at a level, and of a table's columns
// there (empty when the table does not exist at that level).
QStringList tablesAt(Level upTo);
QStringList columnsAt(const QString& table, Level upTo);

// The two engines declare the same kinds in their own words.
enum class Dialect { File, Server };
Dialect dialectOf(dao::Database db);

// The declaration of one column ("Name" TYPE NOT NULL DEFAULT ...), usable
// in CREATE TABLE and ALTER TABLE ... ADD COLUMN alike.
QString columnDefinition(const Column& column, Dialect dialect = Dialect::File);
// The share of each page (in percent) the server fills when rows are added
// to a table the program updates in bulk, 100 (the server's own) for the
// others. The room left takes the new versions of the page's rows, so that
// an update that changes no indexed column stays on its page and adds no
// index entry: a new row version elsewhere costs an entry in every index.
int serverFillFactor(const QString& table);
// CREATE TABLE and CREATE INDEX statements of a table at a level. On the
// server a table without an autonumber gets a hidden key, "rowid", as its
// last column: the file engine has one of its own; a table updated in bulk
// keeps room on its pages (serverFillFactor).
QStringList createStatements(const Table& table, Level upTo = Level::Final, Dialect dialect = Dialect::File);
// The CREATE INDEX statements alone, of the indexes whose columns all exist
// at the level; each passes over an index that exists already.
QStringList indexStatements(const Table& table, Level upTo = Level::Final, Dialect dialect = Dialect::File);
// DROP INDEX statements of the same indexes; each passes over an index
// that is missing.
QStringList dropIndexStatements(const Table& table, Level upTo = Level::Final);
// The name of a table's first index (the one its rows are best kept in the
// order of), empty when it has none.
QString firstIndexName(const Table& table);

// Creates every table of the main database at the level into an open,
// empty database (file or server, which must hold the server prologue),
// with the installed content (the one SAC row), in one transaction.
void createMainSchema(dao::Database db, Level upTo = Level::Final);
// What a server database needs before its tables: the case-blind text
// type, the domains that keep the file's column kinds apart and the
// "locale" collation. Run once by the database's owner.
QStringList serverPrologue();
// The server's error table, which workstations may only add rows to.
QString serverErrorLogStatement();

// Creates the Configuration table, without a row.
void createConfigSchema(dao::Database db);

// Create the files themselves; an existing file is refused (3204). An
// empty key gives a plain file.
void createMainDatabase(const QString& path, const QString& key, Level upTo = Level::Final);
void createConfigDatabase(const QString& path, const QString& key);

// The SAC row as installed: at rest, never written yet.
inline constexpr const char* kSacStatusAtRest = "U-NR-NOCP";

} // namespace schema

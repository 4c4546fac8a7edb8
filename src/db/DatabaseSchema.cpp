/*
 * Turns the table descriptions into SQL and runs it to make new database files. A description
 * passes through columnsAt, which drops what a later level adds, then through createStatements and
 * indexStatements, which write out the columns and indexes that remain, and createTables executes
 * the result. The two schema functions each wrap this in one transaction; the two database
 * functions run them on a new file through createFile, which deletes the file again when filling
 * it fails. The descriptions come from mainTables and configTables.
 */
#include "db/DatabaseSchema.h"

#include <QFile>

namespace schema {

namespace {

// Doubling an inner quote keeps the name one identifier: a"b becomes "a""b". The argument is
// copied first because replace changes the string in place.
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString sixteenBitCheck(const QString& name) {
    return QStringLiteral(" CHECK (%1 BETWEEN -32768 AND 32767)").arg(quoted(name));
}

// The storage declaration of a kind, without the column's name.
QString declaration(const Column& c) {
    // SQLite adds a NOT NULL column to an existing table only if it has a default other than null,
    // so every kind but the autonumbers carries one.
    static const QString numeric = QStringLiteral(" NOT NULL DEFAULT 0");
    switch (c.kind) {
    case Kind::Autonumber:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case Kind::Autonumber16:
        // AUTOINCREMENT counts up from 1, so only the upper bound is checked: key 32768 fails at
        // the insert rather than becoming a key that no Int16 column accepts.
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT CHECK (%1 <= 32767)").arg(quoted(c.name));
    case Kind::Int16:
    case Kind::Flag:
        return QStringLiteral("SMALLINT") + numeric + sixteenBitCheck(c.name);
    case Kind::Int32:
    case Kind::DayNumber:
        return QStringLiteral("INTEGER") + numeric;
    case Kind::Single:
    case Kind::Moment:
    case Kind::Hours:
        return QStringLiteral("SINGLE") + numeric;
    case Kind::Double:
    case Kind::DateTime:
        return QStringLiteral("DOUBLE") + numeric;
    case Kind::YesNo:
        return QStringLiteral("YESNO") + numeric;
    case Kind::Text:
        return QStringLiteral("TEXT(%1) COLLATE NOCASE NOT NULL DEFAULT ''").arg(kTextSize);
    case Kind::Memo:
        return QStringLiteral("TEXT COLLATE NOCASE NOT NULL DEFAULT ''");
    }
    return {};
}

QString indexName(const Table& table, const Index& index) {
    return QStringLiteral("idx_") + table.name + QLatin1Char('_') + index.columns.join(QLatin1Char('_'));
}

void createTables(dao::Database db, const std::vector<Table>& tables, Level upTo) {
    for (const Table& t : tables)
        for (const QString& sql : createStatements(t, upTo)) db.Execute(sql);
}

template <typename Fill>
void createFile(const QString& path, const QString& key, Fill fill) {
    auto ws = dao::DBEngine::CreateWorkspace();
    // Stays outside the try: when it throws because the file already exists, the handler's remove
    // must not delete that file.
    auto db = ws.CreateDatabase(path, key);
    try {
        fill(db);
    } catch (...) {
        ws.Close();
        QFile::remove(path);  // a half-made file would pass for a database
        throw;
    }
    ws.Close();
}

} // namespace

QString levelName(Level level) {
    switch (level) {
    case Level::Base: return QStringLiteral("base");
    case Level::V1_06: return QStringLiteral("1.06");
    case Level::V1_10: return QStringLiteral("1.10");
    case Level::V1_20: return QStringLiteral("1.20");
    }
    return {};
}

const Column* Table::column(const QString& columnName) const {
    for (const Column& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

std::vector<Column> Table::columnsAt(Level upTo) const {
    std::vector<Column> out;
    // The table's level rules over its columns' levels. BlockedDays has no columns at Base, six at
    // 1.06, and EmployeeID as the seventh from 1.10.
    if (level > upTo) return out;
    for (const Column& c : columns)
        if (c.level <= upTo) out.push_back(c);
    return out;
}

const Table* findMainTable(const QString& name) {
    for (const Table& t : mainTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QStringList tablesAt(Level upTo) {
    QStringList out;
    for (const Table& t : mainTables())
        if (t.level <= upTo) out << t.name;
    return out;
}

QStringList columnsAt(const QString& table, Level upTo) {
    QStringList out;
    if (const Table* t = findMainTable(table))
        for (const Column& c : t->columnsAt(upTo)) out << c.name;
    return out;
}

QString columnDefinition(const Column& column) {
    return quoted(column.name) + QLatin1Char(' ') + declaration(column);
}

QStringList createStatements(const Table& table, Level upTo) {
    const std::vector<Column> columns = table.columnsAt(upTo);
    if (columns.empty()) return {};
    QStringList defs;
    for (const Column& c : columns) defs << columnDefinition(c);
    // CREATE TABLE has to come before its indexes. One arg call with both texts fills them in a
    // single pass, so a % inside a name is not taken for a place marker.
    return QStringList{QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table.name), defs.join(QLatin1String(", ")))} +
           indexStatements(table, upTo);
}

QStringList indexStatements(const Table& table, Level upTo) {
    QStringList present;
    for (const Column& c : table.columnsAt(upTo)) present << c.name;
    QStringList out;
    for (const Index& index : table.indexes) {
        bool complete = true;
        QStringList cols;
        for (const QString& c : index.columns) {
            // An index missing even one column at this level is left out whole: (LoginID,
            // FiscalYear) is skipped at Base, as LoginID comes with 1.06. The comparison is
            // case-sensitive, so an index must spell its columns exactly as the table does.
            complete = complete && present.contains(c);
            cols << quoted(c);
        }
        if (complete)
            out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(quoted(indexName(table, index)), quoted(table.name), cols.join(QLatin1String(", ")));
    }
    return out;
}

void createMainSchema(dao::Database db, Level upTo) {
    dao::Transaction tx(db);
    createTables(db, mainTables(), upTo);
    // The fiscal-year creation edits this row; without it the lock step fails.
    db.Execute(QStringLiteral("INSERT INTO \"SAC\" (\"Status\") VALUES (?)"),
               {QString::fromLatin1(kSacStatusAtRest)});
    tx.Commit();
}

void createConfigSchema(dao::Database db) {
    dao::Transaction tx(db);
    // The Configuration table and its columns are all at Base, so Final leaves nothing out.
    createTables(db, configTables(), Level::Final);
    tx.Commit();
}

void createMainDatabase(const QString& path, const QString& key, Level upTo) {
    createFile(path, key, [upTo](dao::Database db) { createMainSchema(db, upTo); });
}

void createConfigDatabase(const QString& path, const QString& key) {
    createFile(path, key, [](dao::Database db) { createConfigSchema(db); });
}

} // namespace schema

#pragma once
// What the database layer asks of a storage engine: statements with bound
// parameters, the description of a table, transactions and a backup. The
// database file (SQLite/SQLCipher) and the database server (PostgreSQL)
// each implement it; the recordset rules above them live in Dao.cpp only.
#include "db/BoundArray.h"
#include "db/Dao.h"
#include "db/DaoError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dao::engine {

// A column as declared, spelled the way the file engine declares it
// ("TEXT(255)", "SINGLE", "YESNO", ...), whichever engine holds it.
struct ColumnInfo {
    QString declType;  // upper case
    int textSize = 0;  // TEXT(n): n; 0 = unbounded
    bool yesNo() const {
        return declType.startsWith(QLatin1String("YESNO")) || declType.startsWith(QLatin1String("BIT"));
    }
    bool single() const { return declType.startsWith(QLatin1String("SINGLE")); }
};

// The column rows of a table are addressed by: the autonumber, else a
// key the engine keeps hidden from the program ("rowid" on both engines).
struct TableInfo {
    QString name;  // as stored
    QString key;
    QHash<QString, ColumnInfo> columns;  // by lower-case name
    bool baseTable = true;               // false for a view
};

struct ResultColumn {
    QString name;
    QString declType;  // upper case, empty for a computed value
    QString table;     // base table of the value, empty when computed
    QString origin;    // the base table's column, empty when computed
};

// How a column's whole numbers read, told by its declared type once (a
// recordset keeps one per column): yes/no as -1/0, those of real columns
// as doubles, the others as int where they fit.
enum class Shape : unsigned char { Number, YesNo, Real };
inline Shape shapeOf(const QString& declType) {
    for (const char* k : {"YESNO", "BIT"})
        if (declType.startsWith(QLatin1String(k))) return Shape::YesNo;
    for (const char* k : {"SINGLE", "DOUBLE", "REAL", "CURRENCY"})
        if (declType.startsWith(QLatin1String(k))) return Shape::Real;
    return Shape::Number;
}

// Values as the engine gives them: Null, qint64, double, QString or
// QByteArray; an engine may give a whole number of a Number column that
// fits as an int already, as the shaping would. Dao.cpp shapes them for
// the program.
struct Rows {
    std::vector<ResultColumn> columns;
    std::vector<std::vector<QVariant>> values;
};

enum class Lock { Writers, Exclusive };

// A statement with its parameters.
struct Statement {
    QString sql;
    QVariantList params;
    bool onePlan = false;  // see Database::Read
};

// Rows added to one table as one stream, each row's values in the order of
// the columns it was opened with. Nothing is added unless finish() returns;
// a stream dropped unfinished adds nothing.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void add(const std::vector<QVariant>& values) = 0;
    virtual void finish() = 0;
    // The engine was closed under the stream: it is dropped without a word
    // to the engine, whose connection took the rows with it.
    virtual void orphan() = 0;
};

// The rows of one statement, read forward one at a time; the engine never
// holds more than the row at hand. Destroying it ends the read and gives
// back what it held (the file's statement and read lock, the server
// connection). No other statement may run on the connection while it is
// open: the database layer reads the rest first (Dao.cpp).
class RowStream {
public:
    virtual ~RowStream() = default;
    const std::vector<ResultColumn>& columns() const { return columns_; }
    // The next row's values, as in Rows; false at the end, where the read
    // is already given back. Raises the engine's error of a failing row.
    virtual bool next(std::vector<QVariant>& row) = 0;

protected:
    std::vector<ResultColumn> columns_;
};

// Rows already read whole, handed out one at a time.
class BufferedRowStream final : public RowStream {
public:
    explicit BufferedRowStream(Rows rows) : values_(std::move(rows.values)) { columns_ = std::move(rows.columns); }
    bool next(std::vector<QVariant>& row) override {
        if (at_ >= values_.size()) {
            values_ = {};
            return false;
        }
        row = std::move(values_[at_++]);
        return true;
    }

private:
    std::vector<std::vector<QVariant>> values_;
    size_t at_ = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual bool isServer() const = 0;
    // The file's path, or "server:host:port/database".
    virtual QString name() const = 0;
    // Runs one statement and gives its rows.
    virtual Rows query(const QString& sql, const QVariantList& params) = 0;
    // Runs several reads and gives each one's rows, in their order; a read
    // that fails raises its error as query() would. One by one here; the
    // server sends them together.
    virtual std::vector<Rows> queries(const std::vector<Statement>& reads) {
        std::vector<Rows> out;
        out.reserve(reads.size());
        for (const Statement& r : reads) out.push_back(query(r.sql, r.params));
        return out;
    }
    // Runs one read and hands each of its rows to `row` (see
    // Database::ReadTyped): here from query()'s values; the server reads
    // them in binary.
    virtual void readTyped(const QString& sql, const QVariantList& params,
                           const std::function<void(const TypedRow& row)>& row);
    // Runs one statement and gives its rows one at a time.
    virtual std::unique_ptr<RowStream> stream(const QString& sql, const QVariantList& params) = 0;
    // Runs one statement, or several when no parameters are given; the
    // rows affected by them all.
    virtual int execute(const QString& sql, const QVariantList& params) = 0;
    // Raises 3078 for an unknown table. Cached until the schema changes.
    virtual const TableInfo& table(const QString& name) = 0;
    virtual void forgetTables() = 0;
    // The declaration of one column, read from the schema the engine holds
    // (no statement on the file); an empty one, which takes no rule, when
    // the table or the column is unknown.
    virtual ColumnInfo column(const QString& table, const QString& column) = 0;
    // Asks the catalog whether `name` is a table.
    virtual bool tableExists(const QString& name) = 0;
    // The same answer from the cached description (a view is no table); a
    // name found missing is remembered too, until the schema changes.
    virtual bool knownTable(const QString& name) = 0;
    // The id of the row the last INSERT added.
    virtual qint64 lastInsertId() const = 0;
    virtual void begin(Lock lock) = 0;
    // A transaction that only reads, under no writers' lock: every read in
    // it sees the database at one moment. Ended by rollback().
    virtual void beginRead() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // The lock of the administrator's long runs (see Database::HoldRunLock):
    // taken without waiting, true when this connection holds it now; `run`
    // names the run beside the file's lock.
    virtual bool holdRunLock(const QByteArray& run) = 0;
    virtual void releaseRunLock() = 0;
    // A whole copy of the database: a new file, or a schema of the server.
    virtual void backupTo(const QString& target) = 0;
    virtual void close() = 0;

    // See Database::LostCommit, CurrentCommitMark, OutcomeOf and OutcomeNow: the
    // file's COMMIT never loses its answer, and keeps no mark.
    virtual CommitMark lostCommit() const { return {}; }
    virtual CommitMark currentCommit() const { return {}; }
    virtual CommitOutcome outcomeOf(const CommitMark&) { return CommitOutcome::Unknown; }
    virtual std::optional<CommitOutcome> outcomeNow(const CommitMark&) { return CommitOutcome::Unknown; }

    // A connection a window gives back, kept open for the next window of
    // the same database: true when it holds no transaction, no statement
    // under way and nothing a window left in its session, once what a
    // window may have changed is reset. False: it is closed instead.
    virtual bool readyForReuse() { return false; }
    // Before a kept connection is handed out again: whether it still reaches
    // the same database (the file neither replaced nor gone, the server's
    // session not ended while it waited); the opening's settings again.
    virtual bool stillUsable(int /*busyTimeoutMs*/) { return false; }

    // A stream of rows into `table`: by default one INSERT per row through
    // execute(); the server streams them in one statement.
    virtual std::unique_ptr<RowSink> streamInto(const QString& table, const QStringList& columns);
};

// Upper-case declared type and its text size, from a declaration.
ColumnInfo columnInfo(const QString& declType);

// The texts of one column of a result, row after row: a value the same as
// one of the last few of the column shares their storage rather than being
// decoded anew (codes and names repeat down a column). Only plain ASCII is
// compared; any other text is decoded every time.
class ColumnTexts {
public:
    QVariant text(const char* utf8, qsizetype length) {
        for (size_t i = 0; i < count_; ++i)
            if (sameAscii(kept_[i], utf8, length)) return kept_[i];
        QVariant value(QString::fromUtf8(utf8, length));
        kept_[next_] = value;
        next_ = (next_ + 1) % kKept;
        if (count_ < kKept) ++count_;
        return value;
    }

private:
    static bool sameAscii(const QVariant& kept, const char* utf8, qsizetype length) {
        const QString& s = *static_cast<const QString*>(kept.constData());
        if (s.size() != length) return false;
        const QChar* c = s.constData();
        for (qsizetype i = 0; i < length; ++i)
            if (static_cast<unsigned char>(utf8[i]) >= 0x80 || c[i].unicode() != static_cast<unsigned char>(utf8[i]))
                return false;
        return true;
    }
    static constexpr size_t kKept = 8;
    QVariant kept_[kKept];
    size_t count_ = 0, next_ = 0;
};

// A text parameter as both engines store it: without NUL characters, which
// the server cannot hold (it cut the text there) and the file would keep.
// An array of numbers is no text: only a server statement takes one, as
// one binary parameter; anywhere else it is refused, not written empty.
inline QByteArray storedText(const QVariant& value) {
    if (BoundArrayOf(value))
        raise(errReserved, QStringLiteral("an array of values is bound to a server statement only"));
    QString text = value.toString();
    text.remove(QChar(0));
    return text.toUtf8();
}

} // namespace dao::engine

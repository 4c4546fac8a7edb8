#pragma once
// A small DAO-like layer over two engines, the database file (SQLite /
// SQLCipher) and the database server (PostgreSQL): the engine with its
// default workspace, databases, recordsets and the data control every
// window owns. Nothing else in the program touches sqlite3 or libpq.
//
// Handles are cheap copies of shared objects. Closing the workspace closes
// every database, recordset and data control opened in it, whichever window
// holds them; a later use raises 3420. A handle never set raises 91.
#include "db/DaoError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dao {

namespace engine {
class Engine;
}
struct DatabaseImpl;
struct RecordsetImpl;
struct WorkspaceState;
class Recordset;

// Where a server database is and who connects to it. The password stays
// in memory only: it is never written to a log, message or file.
struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString sslMode = QStringLiteral("verify-full");
    QString sslRootCert;
    QString service;  // a connection service of the installation, optional
    // The name the workspace knows the database by ("server:user@host:port/db").
    QString key() const;
};

// How a recordset reads its rows, by DAO's numbers. A dynaset reads them
// all at once and moves anywhere (the rows of one table may be edited). A
// forward-only recordset reads each row as it moves to it and keeps the
// current one only: it moves forward (MoveNext; MoveTo further on), is read
// only, and counts the rows reached so far. Its rows are those of the
// statement when it ran, even when another statement of the same database
// runs before they are all read (the rest is then read at once).
enum RecordsetType { dbOpenDynaset = 2, dbOpenForwardOnly = 8 };

// One field of the current row. Reads give Null as an invalid QVariant,
// apart from empty text; yes/no columns read as -1/0.
class Field {
public:
    Field(std::shared_ptr<RecordsetImpl> rs, QString name) : rs_(std::move(rs)), name_(std::move(name)) {}
    // The field at `column` of the recordset's columns, found by that name.
    Field(std::shared_ptr<RecordsetImpl> rs, QString name, int column)
        : rs_(std::move(rs)), name_(std::move(name)), column_(column) {}
    QVariant Value() const;
    operator QVariant() const { return Value(); }
    Field& operator=(const QVariant& value);
    Field& operator=(const Field& other) { return *this = other.Value(); }
    bool isNull() const { return Value().isNull(); }
    QString toString() const { return Value().toString(); }
    int toInt() const { return Value().toInt(); }
    qint64 toLongLong() const { return Value().toLongLong(); }
    double toDouble() const { return Value().toDouble(); }

private:
    int column() const;
    std::shared_ptr<RecordsetImpl> rs_;
    QString name_;
    int column_ = -1;  // found once: a recordset's columns stay as opened
};

class Recordset {
public:
    Recordset() = default;
    Field Fields(const QString& name) const;
    QStringList FieldNames() const;
    bool isEOF() const;
    bool isBOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // Moves to the row at this zero-based position (EOF past the end).
    void MoveTo(int position);
    int AbsolutePosition() const;
    int RecordCount() const;
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    void Close();
    bool isSet() const { return d_ != nullptr; }

private:
    friend class Database;
    friend class DataControl;
    explicit Recordset(std::shared_ptr<RecordsetImpl> d) : d_(std::move(d)) {}
    RecordsetImpl& impl() const;
    std::shared_ptr<RecordsetImpl> d_;
};

// Rows added to one table as one stream (Database::StreamInto). The rows
// are in once Finish returns; a failure, or a writer dropped unfinished,
// adds none of them.
class RowWriter {
public:
    RowWriter();
    RowWriter(RowWriter&&) noexcept;
    RowWriter& operator=(RowWriter&&) noexcept;
    ~RowWriter();
    // One row, its values in the order of the writer's columns, written by
    // the columns' rules as Execute's parameters are.
    void Add(const std::vector<QVariant>& values);
    void Finish();

private:
    friend class Database;
    struct State;
    std::unique_ptr<State> d_;
};

// One row of Database::ReadTyped: its values by their place in the
// statement's list of columns, read as stored (yes/no columns unshaped).
class TypedRow {
public:
    virtual ~TypedRow() = default;
    virtual bool isNull(int column) const = 0;
    // A number column's value, whole or real; 0 for Null.
    virtual double number(int column) const = 0;
    // A whole-number column's value; 0 for Null.
    virtual qint64 whole(int column) const = 0;
    // A text column's value; empty for Null.
    virtual QString text(int column) const = 0;
};

// What CurrentChangeMark reads: this connection (on the server its
// session), what the others wrote (the file's version, moved by every
// commit of another connection; on the server the transactions of other
// sessions that wrote to this database, as its tables' triggers count
// them, so the server's other databases and its own upkeep move nothing)
// and what this connection wrote; `running` stays empty.
struct ChangeMark {
    qint64 connection = 0;
    qint64 others = -1;  // -1: not read
    qint64 own = 0;
    QString running;
    bool read() const { return others >= 0; }
    bool operator==(const ChangeMark&) const = default;
};
// Whether, between `before` and `after` of one database, nothing was
// written but by this connection, and by it only if `ownWritesAllowed`.
// False whenever it cannot be told: a write elsewhere, a mark not read, or
// another connection.
bool NothingElseWritten(const ChangeMark& before, const ChangeMark& after, bool ownWritesAllowed);

// What only one transaction leaves on the server: the number the server
// gave it when it began (never given to another) and the session that ran
// it. Whether that transaction was committed is asked of the server by
// this number, never read from values an earlier save may have left.
struct CommitMark {
    qint64 transaction = 0;  // 0: none (the file keeps no mark)
    qint64 session = 0;      // the server process of its session
    bool isSet() const { return transaction != 0; }
};
// What became of a transaction whose COMMIT lost its answer, once it is
// over on the server. Unknown: it could not be told (the server cannot be
// reached, or the transaction did not end within the wait).
enum class CommitOutcome { Committed, RolledBack, Unknown };

class Database {
public:
    Database() = default;
    // Runs one statement (or several, when no parameters are given).
    void Execute(const QString& sql, const QVariantList& params = {});
    // A table name gives every row of the table; a SELECT its result.
    // Rows of one table (a table name, or a plain SELECT from one table)
    // can be edited, added and deleted through the recordset.
    Recordset OpenRecordset(const QString& sqlOrTable, const QVariantList& params = {},
                            RecordsetType type = dbOpenDynaset);
    // Several SELECTs read at once, each into a recordset that is read only
    // (rows as OpenRecordset gives them, in the same order): on the server
    // all in one trip. A failing read raises its error, as OpenRecordset
    // would, and leaves a transaction going.
    struct Read {
        QString sql;
        QVariantList params;
        // A read run again and again for one value after another (the
        // calendar of each employee): the server keeps one plan for it
        // rather than planning it anew for each value.
        bool onePlan = false;
    };
    std::vector<Recordset> OpenRecordsets(const std::vector<Read>& reads);
    int RecordsAffected() const;
    qint64 LastInsertId() const;
    // The single value of a one-row, one-column query; Null when no row.
    QVariant Scalar(const QString& sql, const QVariantList& params = {});
    bool TableExists(const QString& table);
    bool ColumnExists(const QString& table, const QString& column);
    QString Name() const;
    void BeginTrans(bool exclusive = false);
    // A transaction that only reads (see ReadTransaction); ended by Rollback.
    void BeginRead();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;
    // The lock of the administrator's long runs (a fiscal year's creation or
    // closing): held across commits from before a run announces itself
    // until after it is over, by one connection at a time; the end of the
    // connection or of its process lets it go, so a run that died holds it
    // no more. False, at once, when another connection holds it. On the
    // file `run`, a short code, is written beside the lock for workstations
    // that cannot read the database while the run holds it (RunHolding).
    bool HoldRunLock(const QByteArray& run = {});
    void ReleaseRunLock();
    // Copies the whole database: a file, with its key, into a new file by
    // the engine's online backup; a server database into a new schema of
    // that name, on the server itself.
    void BackupTo(const QString& path);
    // Closes this handle and its recordsets; the workspace's connection
    // stays open while another handle holds it.
    void Close();
    bool isSet() const { return d_ != nullptr; }
    bool isOpen() const;
    // Whether this is a database server's (not a file's).
    bool IsServer() const;
    // Where the database stands in its commits, for telling whether anyone
    // wrote to it between two moments (see NothingElseWritten); not read
    // when it cannot be.
    ChangeMark CurrentChangeMark();
    // The mark of the last transaction of this database whose COMMIT lost
    // its answer (3036); none on the file, where a COMMIT always answers.
    CommitMark LostCommit() const;
    // The mark of the transaction under way (the server gives it as the
    // transaction begins), for a writer that leaves it where a later
    // session can ask OutcomeOf; none on the file, and none outside a
    // transaction or once its session is lost.
    CommitMark CurrentCommitMark() const;
    // What became of the transaction of `mark`, asked on this database (a
    // new session after the lost answer). Never told before that
    // transaction is over: while its COMMIT is still being carried out, or
    // its session still holds it open, this waits (a few seconds, then the
    // session is ended, so that a COMMIT still on its way finds nothing to
    // commit), and says Unknown when it still cannot be told.
    CommitOutcome OutcomeOf(const CommitMark& mark);
    // The same asked once, by a reader that found the mark somewhere others
    // can write (a file's name): it never waits and never ends a session;
    // empty while that transaction is still running.
    std::optional<CommitOutcome> OutcomeNow(const CommitMark& mark);
    // Reads the rows of a statement forward once, one row held at a time:
    // `row` gets the column names and each row's values as a recordset
    // reads them; false from it stops the read. No other statement may run
    // on this database until the read ends.
    void ReadForward(const QString& sql, const QVariantList& params,
                     const std::function<bool(const QStringList& names, const std::vector<QVariant>& values)>& row);
    // Reads the rows of a SELECT of number and text columns whole, each
    // handed to `row` in turn. Made for reads of many rows: on the server
    // the values come in the engine's binary form, neither written out as
    // text there nor taken apart as text here, and go to `row` as they
    // are (no values or recordset of their own).
    void ReadTyped(const QString& sql, const QVariantList& params, const std::function<void(const TypedRow& row)>& row);
    // Adds rows to `table`'s `columns` as one stream (on the server, one
    // COPY). Nothing else may run on this database until it is finished.
    RowWriter StreamInto(const QString& table, const QStringList& columns);

private:
    friend class Workspace;
    friend class DataControl;
    explicit Database(std::shared_ptr<DatabaseImpl> d) : d_(std::move(d)) {}
    DatabaseImpl& impl() const;
    ChangeMark changeMark();
    std::shared_ptr<DatabaseImpl> d_;
};

// Rolls back unless committed: a write that must be all or nothing.
class Transaction {
public:
    explicit Transaction(Database db, bool exclusive = false);
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database db_;
    bool done_ = false;
};

// The reads of one output that must agree with each other (totals read
// apart from their rows): one transaction that only reads, so that every
// read sees the database at one moment, whatever another workstation
// commits between them. It takes no writers' lock; on the file it holds
// the read lock to its end, and a writer's commit waits for it: keep it
// to a few short reads. Inside a transaction already under way it adds
// nothing. Ended at End() or on the way out.
class ReadTransaction {
public:
    explicit ReadTransaction(Database db);
    ~ReadTransaction();
    void End();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database db_;
    bool own_ = false;
};

class Workspace {
public:
    Workspace() = default;
    // `connect` may carry ";PWD=key"; an empty key opens a plain file.
    // A missing file is never created here (3024).
    Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                          const QString& connect = {});
    // Creates a new, empty database; refuses a file that exists (3204).
    Database CreateDatabase(const QString& path, const QString& key = {});
    // Connects to a server database; the workspace keeps one connection per
    // server database, shared by every window that opens it.
    Database OpenServerDatabase(const ServerAddress& address);
    // Closes every database opened in this workspace, and with them every
    // recordset and data control that uses one of them.
    void Close();
    // The open database of this file (or server key) in the workspace, if any.
    Database FindOpen(const QString& path) const;
    bool isSet() const { return d_ != nullptr; }

private:
    friend class DBEngine;
    explicit Workspace(std::shared_ptr<WorkspaceState> d) : d_(std::move(d)) {}
    Database adopt(std::unique_ptr<engine::Engine> e, const QString& name, const QByteArray& key);
    WorkspaceState& state() const;
    std::shared_ptr<WorkspaceState> d_;
};

class DBEngine {
public:
    static Workspace Workspaces(int index = 0);
    // A workspace of its own, with its own connections: another session on
    // the same files, as a second workstation would be.
    static Workspace CreateWorkspace();
    // Milliseconds a statement waits for another connection's lock before
    // the lock error is raised.
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();
    // The code written by the run whose lock another connection holds on
    // this database file (see Database::HoldRunLock), read without opening
    // the database; empty when the lock is free or cannot be told.
    static QByteArray RunHolding(const QString& path);
};

// The data control a window owns: a file name, a record source (a table
// or a SELECT with its parameters), Refresh, and the current recordset.
class DataControl {
public:
    QString DatabaseName;
    QString RecordSource;
    QVariantList RecordSourceParameters;
    dao::RecordsetType RecordsetType = dbOpenDynaset;
    void setRecordSource(const QString& source, const QVariantList& params = {},
                         dao::RecordsetType type = dbOpenDynaset) {
        RecordSource = source;
        RecordSourceParameters = params;
        RecordsetType = type;
    }
    // Attaches to the file (reusing the workspace's open database of that
    // file, else opening it by its path alone) and re-runs the record source.
    void Refresh();
    Recordset& recordset();
    Database database() const;

private:
    Database db_;
    Recordset rs_;
    bool refreshed_ = false;
};

// Numbers the program makes itself may be formatted into a statement only
// through these; values a user typed always go as parameters.
QString sqlNumber(qint64 value);
QString sqlNumber(double value);
// A list for IN: "(1, 2, 3)".
QString sqlNumberList(const std::vector<qint64>& values);

} // namespace dao

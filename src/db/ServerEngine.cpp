#include "db/ServerEngine.h"
#include "db/BoundArray.h"
#include "db/BoundList.h"
#include "db/ErrorKinds.h"

#include "db/DaoError.h"
#include "db/DatabaseSchema.h"
#include "db/ServerAnswer.h"
#include "db/ServerCopy.h"
#include "db/ServerSql.h"
#include "db/ServerStatements.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

namespace dao::engine {

namespace {

// The writers' lock: one writing transaction at a time, as the file
// engine's reserved lock gives. The transaction's number comes with it: the
// mark by which a COMMIT whose answer is lost is asked after (outcomeOf).
constexpr const char* kWritersLock = "SELECT pg_advisory_xact_lock(7340), pg_current_xact_id()";
// The administrator's long runs: a session lock, kept across commits and
// let go by the server when the session ends.
constexpr const char* kTakeRunLock = "SELECT pg_try_advisory_lock(7341)";
constexpr const char* kLeaveRunLock = "SELECT pg_advisory_unlock(7341)";
constexpr int kConnectSeconds = 10;
// A session that stays inside a transaction without a statement this long
// (its workstation frozen or cut off mid-save) is ended by the server, and
// with it the transaction and the writers' lock it held. A save's longest
// pause between statements is far below it (the lock waits count as
// statements); the frozen workstation's save fails with nothing written.
constexpr int kIdleInTransactionSeconds = 30;
// After a lost COMMIT answer: how long its transaction is waited for while
// the server still holds it (the COMMIT still being carried out, or not yet
// arrived), then, once its session is ended, how long for it to be gone.
constexpr int kLostCommitWaitMs = 5000;
constexpr int kEndedSessionWaitMs = 5000;

// Every request the server answers, for the benchmarks' trips per operation.
// A pipeline of several commands sent and answered together is one trip.
std::atomic<qint64> serverTrips{0};
// Numbers the sessions of this process, for names of prepared statements.
std::atomic<int> serverSessionNumbers{0};
// How many statement texts a session keeps prepared.
constexpr int kPreparedStatementTexts = 256;

PGresult* tripExec(PGconn* conn, const char* sql) {
    ++serverTrips;
    return execWaiting(conn, sql);
}

PGresult* tripExecParams(PGconn* conn, const char* sql, int count, const Oid* types, const char* const* values,
                         const int* lengths, const int* formats, int resultFormat) {
    ++serverTrips;
    return execParamsWaiting(conn, sql, count, types, values, lengths, formats, resultFormat);
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Type codes of the server's built-in types that need reading as numbers.
enum : Oid { kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
             kNumeric = 1700 };

// The file engine's spelling of a server column type, so that one set of
// value rules serves both.
QString declaredType(const QString& serverType) {
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("single"), QStringLiteral("SINGLE")},     {QStringLiteral("yesno"), QStringLiteral("YESNO")},
        {QStringLiteral("text255"), QStringLiteral("TEXT(255)")}, {QStringLiteral("citext"), QStringLiteral("TEXT")},
        {QStringLiteral("text"), QStringLiteral("TEXT")},         {QStringLiteral("double precision"), QStringLiteral("DOUBLE")},
        {QStringLiteral("smallint"), QStringLiteral("SMALLINT")}, {QStringLiteral("integer"), QStringLiteral("INTEGER")},
        {QStringLiteral("bigint"), QStringLiteral("INTEGER")},    {QStringLiteral("real"), QStringLiteral("REAL")},
    };
    if (auto it = kinds.find(serverType); it != kinds.end()) return *it;
    static const QRegularExpression varchar(QStringLiteral("^character varying\\((\\d+)\\)$"));
    if (const auto m = varchar.match(serverType); m.hasMatch()) return QStringLiteral("TEXT(%1)").arg(m.captured(1));
    return serverType.toUpper();
}

// The schema's spelling of table and column names, which the server keeps
// in lower case.
const QHash<QString, QString>& schemaSpellings() {
    static const QHash<QString, QString> spellings = [] {
        QHash<QString, QString> out;
        for (const auto* tables : {&schema::mainTables(), &schema::configTables()})
            for (const schema::Table& t : *tables) {
                out.insert(t.name.toLower(), t.name);
                for (const schema::Column& c : t.columns) out.insert(c.name.toLower(), c.name);
            }
        return out;
    }();
    return spellings;
}

QString engineQuoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A whole number as the server writes it ("-12"); false for anything else.
bool wholeNumber(const char* v, int length, qlonglong& out) {
    const char* const end = v + length;
    return length > 0 && std::from_chars(v, end, out).ptr == end;
}

// A real number as the server writes it: digits go through the exact
// conversion of the standard library; the named values ("NaN",
// "Infinity") and anything unexpected read as they always did.
double realNumber(const char* v, int length) {
    const char* digits = v + (length > 0 && v[0] == '-' ? 1 : 0);
    double out = 0;
    const char* const end = v + length;
    if (digits < end && *digits >= '0' && *digits <= '9' && std::from_chars(v, end, out).ptr == end) return out;
    return QByteArray::fromRawData(v, length).toDouble();
}

// `asInt`: a column whose whole numbers read as int (see Shape) gives
// them so at once, rather than as qint64 shaped afterwards.
QVariant valueOf(const PGresult* r, int row, int col, Oid type, ColumnTexts* texts = nullptr, bool asInt = false) {
    if (PQgetisnull(r, row, col)) return QVariant();
    const char* v = PQgetvalue(r, row, col);
    const int length = PQgetlength(r, row, col);
    switch (type) {
    case kBool:
        return QVariant(qlonglong(v[0] == 't' ? 1 : 0));
    case kInt2: case kInt4: case kInt8: case kOid: {
        qlonglong whole = 0;
        if (wholeNumber(v, length, whole)) {
            if (asInt && whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
                return QVariant(int(whole));
            return QVariant(whole);
        }
        return QVariant(qlonglong(QByteArray::fromRawData(v, length).toLongLong()));
    }
    case kFloat4: case kFloat8: case kNumeric:
        return QVariant(realNumber(v, length));
    case kBytea: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        if (texts) return texts->text(v, length);
        return QVariant(QString::fromUtf8(v, length));
    }
}

// A row of an answer in binary: numbers in network byte order, texts as
// their UTF-8 bytes (text, citext and varchar alike). Columns of the
// numeric type or of any other kind are refused rather than misread.
class BinaryTypedRow final : public TypedRow {
public:
    explicit BinaryTypedRow(const PGresult* r) : r_(r) {
        for (int i = 0; i < PQnfields(r); ++i) types_.push_back(PQftype(r, i));
    }
    int row = 0;

    bool isNull(int column) const override { return PQgetisnull(r_, row, column); }
    double number(int column) const override {
        if (isNull(column)) return 0;
        switch (types_[size_t(column)]) {
        case kFloat4: return double(std::bit_cast<float>(quint32(big(column, 4))));
        case kFloat8: return std::bit_cast<double>(big(column, 8));
        default: return double(whole(column));
        }
    }
    qint64 whole(int column) const override {
        if (isNull(column)) return 0;
        switch (types_[size_t(column)]) {
        case kBool: return big(column, 1) != 0 ? 1 : 0;
        case kInt2: return qint16(big(column, 2));
        case kInt4: return qint32(big(column, 4));
        case kOid: return qint64(quint32(big(column, 4)));
        case kInt8: return qint64(big(column, 8));
        case kFloat4: case kFloat8: return qint64(number(column));
        default: refused(column);
        }
    }
    QString text(int column) const override {
        if (isNull(column)) return {};
        switch (types_[size_t(column)]) {
        case kBool: case kInt2: case kInt4: case kInt8: case kOid: case kFloat4: case kFloat8: case kNumeric:
        case kBytea: refused(column);
        default: return QString::fromUtf8(PQgetvalue(r_, row, column), PQgetlength(r_, row, column));
        }
    }

private:
    // The value's `size` bytes as one unsigned number.
    quint64 big(int column, int size) const {
        if (PQgetlength(r_, row, column) != size) refused(column);
        const auto* v = reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, column));
        quint64 out = 0;
        for (int i = 0; i < size; ++i) out = (out << 8) | v[i];
        return out;
    }
    [[noreturn]] void refused(int column) const {
        raise(errReserved, QStringLiteral("column %1 of a typed read is of another kind").arg(column + 1));
    }
    const PGresult* r_;
    std::vector<Oid> types_;
};

// Parameters go untyped and as text, so the server takes each one's type
// from where it stands (a citext comparison stays blind to case); only
// byte arrays and number arrays go as binary, an array with its type.
struct Parameters {
    explicit Parameters(const QVariantList& params) {
        for (const QVariant& v : params) {
            bool binary = false;
            bool null = false;
            Oid type = 0;
            QByteArray text;
            if (const NumberArray* array = BoundArrayOf(v)) {
                text = array->bytes();
                binary = true;
                type = array->type();
            } else if (!v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString)) {
                null = true;
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                    text = v.toBool() ? "1" : "0";
                    break;
                case QMetaType::Double: case QMetaType::Float:
                    text = ExactNumberText(v.toDouble());
                    break;
                case QMetaType::QByteArray:
                    text = v.toByteArray();
                    binary = true;
                    break;
                default:
                    text = storedText(v);
                    break;
                }
            }
            data.push_back(text);
            nulls.push_back(null);
            formats.push_back(binary ? 1 : 0);
            types.push_back(type);
            typed = typed || type != 0;
        }
        for (size_t i = 0; i < data.size(); ++i) {
            values.push_back(nulls[i] ? nullptr : data[i].constData());
            lengths.push_back(int(data[i].size()));
        }
    }
    // The types for libpq: none at all when every parameter goes untyped.
    const Oid* typeList() const { return typed ? types.data() : nullptr; }
    // What the session's prepared statements know `text` by: a statement
    // prepared with typed parameters runs only with values of those types.
    QByteArray preparedKey(const QByteArray& text) const {
        if (!typed) return text;
        QByteArray key = text;
        key += '\0';
        for (const Oid type : types) key += QByteArray::number(type) + ',';
        return key;
    }
    std::vector<QByteArray> data;
    std::vector<bool> nulls;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
    bool typed = false;
};

class ServerEngine final : public Engine {
public:
    ~ServerEngine() override { close(); }

    void connect(const ServerAddress& a) {
        name_ = a.key();
        database_ = a.database;
        where_ = (a.host.isEmpty() ? a.service : a.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(a.host) : a.host) +
                 QStringLiteral(":%1/%2").arg(a.port).arg(a.database);
        std::vector<std::pair<QByteArray, QByteArray>> entries;
        auto add = [&](const char* keyword, const QString& value) {
            if (!value.isEmpty()) entries.emplace_back(keyword, value.toUtf8());
        };
        add("service", a.service);
        add("host", a.host);
        if (a.service.isEmpty() || a.port != 5432) add("port", QString::number(a.port));
        add("dbname", a.database);
        add("user", a.user);
        add("password", a.password);
        add("sslmode", a.sslMode);
        add("sslrootcert", a.sslRootCert);
        add("connect_timeout", QString::number(kConnectSeconds));
        add("application_name", QStringLiteral("Tallyra"));
        std::vector<const char*> keywords, values;
        for (const auto& [k, v] : entries) {
            keywords.push_back(k.constData());
            values.push_back(v.constData());
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        // expand_dbname = 0: the database name is only ever a name.
        conn_ = PQconnectStartParams(keywords.data(), values.data(), 0);
        if (!conn_) throw connectionErrorFromServer(QStringLiteral("out of memory"), database_);
        // Verbose messages carry the SQLSTATE, whatever the server's language.
        PQsetErrorVerbosity(conn_, PQERRORS_VERBOSE);
        if (!pollUntilConnected()) {
            const QString message = QString::fromUtf8(PQerrorMessage(conn_));
            close();
            throw connectionErrorFromServer(message, database_);
        }
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        // Names of prepared statements stay apart from every other session
        // and process, should a pooler ever share server sessions.
        statements_ = server::PreparedStatements(QByteArrayLiteral("tallyra_") + QByteArray::number(qint64(::getpid())) +
                                                     '_' + QByteArray::number(++serverSessionNumbers) + '_',
                                                 kPreparedStatementTexts);
        prepareSession();
    }

    bool isServer() const override { return true; }
    QString name() const override { return name_; }

    Rows query(const QString& sql, const QVariantList& params) override {
        const server::Translated t = translated(sql);
        const Result r = run(t, params);
        return rowsOf(r.get(), t.spellings);
    }

    std::unique_ptr<RowStream> stream(const QString& sql, const QVariantList& params) override;

    // The read's answer in binary (see BinaryTypedRow), run as any program
    // statement is.
    void readTyped(const QString& sql, const QVariantList& params,
                   const std::function<void(const TypedRow& row)>& row) override {
        const server::Translated t = translated(sql);
        resultFormat_ = 1;
        Result r;
        try {
            r = run(t, params);
        } catch (...) {
            resultFormat_ = 0;
            throw;
        }
        resultFormat_ = 0;
        BinaryTypedRow typed(r.get());
        for (int n = PQntuples(r.get()); typed.row < n; ++typed.row) row(typed);
    }

    // Plain reads go together in one trip; inside a transaction under one
    // savepoint, as a single statement runs. Should anything go amiss (a
    // read fails, the session ended), each runs again alone, so that the
    // first to fail raises its own error; a read changes nothing, so running
    // it twice is harmless. A transaction whose session ended is lost, as
    // with a single statement: nothing of it runs again on a new session.
    std::vector<Rows> queries(const std::vector<Statement>& reads) override {
        if (reads.size() < 2) return Engine::queries(reads);
        std::vector<server::Translated> texts;
        texts.reserve(reads.size());
        for (const Statement& r : reads) {
            texts.push_back(translated(r.sql));
            if (texts.back().parameters != r.params.size() || !isRead(texts.back().text))
                return Engine::queries(reads);
        }
        check();
        applyTimeout();
        const bool step = inTransaction();
        if (std::optional<std::vector<Rows>> together = readsTrip(texts, reads, step)) return std::move(*together);
        if (step && PQstatus(conn_) == CONNECTION_BAD) connectionLost(true);
        return Engine::queries(reads);
    }

    int execute(const QString& sql, const QVariantList& params) override {
        const QStringList statements = server::splitStatements(sql);
        if (!params.isEmpty() && statements.size() > 1)
            raise(errReserved, QStringLiteral("parameters are given to one statement only"));
        int changes = 0;
        bool schemaChanged = false;
        for (const QString& statement : statements) {
            static const QRegularExpression insert(
                QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|\\w+)"),
                QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression returning(QStringLiteral("\\bRETURNING\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
            QString text = statement;
            const auto m = insert.match(statement);
            const bool addsRows = m.hasMatch() && !returning.match(statement).hasMatch();
            if (addsRows) {
                QString table = m.captured(1);
                if (table.startsWith(QLatin1Char('[')) || table.startsWith(QLatin1Char('"'))) table = table.mid(1, table.size() - 2);
                // The new row's id comes back with the insert itself.
                text += QStringLiteral(" RETURNING ") + table_(table).key;
            }
            schemaChanged = schemaChanged || ddl.match(statement).hasMatch();
            const Result r = run(translated(text), params);
            changes += QByteArray(PQcmdTuples(r.get())).toInt();
            if (addsRows && PQntuples(r.get()) > 0)
                lastId_ = QByteArray(PQgetvalue(r.get(), PQntuples(r.get()) - 1, 0)).toLongLong();
        }
        if (schemaChanged) forgetTables();
        return changes;
    }

    const TableInfo& table(const QString& name) override { return table_(name); }

    void forgetTables() override {
        tables_.clear();
        missingTables_.clear();
        origins_.clear();
        streamShapes_.clear();
        copyTypes_.clear();
    }

    ColumnInfo column(const QString& table, const QString& column) override {
        try {
            return table_(table).columns.value(column.toLower());
        } catch (const DaoError& e) {
            if (e.number() != errTableNotFound) throw;
            return {};
        }
    }

    bool tableExists(const QString& name) override {
        const Result r = internal("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND tablename = $1",
                                  {name.toLower()});
        return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt() > 0;
    }

    bool knownTable(const QString& name) override {
        if (missingTables_.contains(name.toLower())) return false;
        try {
            return table_(name).baseTable;
        } catch (const DaoError& e) {
            if (e.number() != errTableNotFound) throw;
            missingTables_.insert(name.toLower());
            return false;
        }
    }

    qint64 lastInsertId() const override { return lastId_; }

    void begin(Lock lock) override {
        // A new transaction leaves behind one that lost its session.
        lostInTransaction_ = false;
        check();
        {
            // A session the server ended while idle (it restarted meanwhile)
            // is opened again here: nothing was written yet.
            Result r(tripExec(conn_, "BEGIN"));
            if (!succeeded(r.get()) && PQstatus(conn_) == CONNECTION_BAD && reconnect()) r.reset(tripExec(conn_, "BEGIN"));
            if (!r || !succeeded(r.get())) fail(r.get(), false, false);
        }
        try {
            const Result locked = internal(kWritersLock, {}, true);
            mark_ = {QByteArray(PQgetvalue(locked.get(), 0, 1)).toLongLong(), PQbackendPID(conn_)};
            if (lock == Lock::Exclusive) {
                QStringList names;
                // Every table this role writes to (not the insert-only error log).
                const Result r = internal(
                    "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() AND "
                    "has_table_privilege(quote_ident(schemaname) || '.' || quote_ident(tablename), 'UPDATE') "
                    "ORDER BY tablename");
                for (int i = 0; i < PQntuples(r.get()); ++i) names << engineQuoted(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
                if (!names.isEmpty())
                    internal(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(names.join(QLatin1String(", "))).toUtf8(),
                             {}, true);
            }
        } catch (const DaoError&) {
            if (PQstatus(conn_) == CONNECTION_OK) PQclear(tripExec(conn_, "ROLLBACK"));
            lostInTransaction_ = false;
            throw;
        }
    }

    // One snapshot for every read of it, and no writers' lock: the
    // server's writers go on meanwhile. No transaction number is asked for,
    // so none is given to it.
    void beginRead() override {
        lostInTransaction_ = false;
        mark_ = {};
        check();
        static constexpr const char* kBeginRead = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
        Result r(tripExec(conn_, kBeginRead));
        if (!succeeded(r.get()) && PQstatus(conn_) == CONNECTION_BAD && reconnect()) r.reset(tripExec(conn_, kBeginRead));
        if (!r || !succeeded(r.get())) fail(r.get(), false, false);
    }

    // A COMMIT sent whose answer never came (the connection dropped) may
    // have been carried out by the server: reported as not known, never as
    // not done. The transaction is over either way; the next statement
    // opens a new session.
    void commit() override {
        check();
        const Result r(tripExec(conn_, "COMMIT"));
        if (r && succeeded(r.get())) return;
        if (PQstatus(conn_) == CONNECTION_BAD && !endedIdleInTransaction(r.get())) {
            forgetTables();
            lostInTransaction_ = false;
            lostCommit_ = mark_;
            raise(errCommitOutcomeUnknown, where_);
        }
        fail(r.get(), false, true);
    }

    CommitMark lostCommit() const override { return lostCommit_; }

    // Set by begin() with the writers' lock, before any statement of the
    // transaction.
    CommitMark currentCommit() const override {
        if (lostInTransaction_ || !conn_ || PQtransactionStatus(conn_) != PQTRANS_INTRANS) return {};
        return mark_;
    }

    // Asked of the server by the transaction's number, on this session: told
    // only once the transaction has left the server's running ones (its
    // COMMIT carried out or undone), so that a COMMIT still under way is
    // never read as not done. A session that still holds it past the wait
    // (its COMMIT perhaps still on its way, over a network that has not
    // told the server the connection is gone) is ended first, as the same
    // role may end its own sessions: what it had not committed then never
    // is.
    CommitOutcome outcomeOf(const CommitMark& mark) override {
        const QVariantList params = markParams(mark);
        QDeadlineTimer wait(kLostCommitWaitMs);
        bool ended = false;
        for (int pause = 10;; pause = std::min(pause * 2, 200)) {
            if (const std::optional<CommitOutcome> over = outcomeNow(mark)) return *over;
            if (wait.hasExpired()) {
                if (ended) return CommitOutcome::Unknown;
                ended = true;
                wait.setRemainingTime(kEndedSessionWaitMs);
                try {
                    internal("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = $2::integer AND "
                             "backend_xid = $1::xid8::xid",
                             params);
                } catch (const DaoError& e) {
                    if (isUnreachable(e.number())) throw;
                    // Not allowed (another role's session): waited for as it is.
                }
            }
            ::usleep(useconds_t(pause) * 1000);
        }
    }

    // One look, neither waiting nor ending anything: empty while the
    // transaction is still running.
    std::optional<CommitOutcome> outcomeNow(const CommitMark& mark) override {
        // Inside a transaction the server keeps the first look at its
        // sessions: dropped, so that each look sees them as they are.
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) internal("SELECT pg_stat_clear_snapshot()");
        const Result r = internal(
            "SELECT pg_xact_status($1::xid8), EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = $2::integer "
            "AND backend_xid = $1::xid8::xid)",
            markParams(mark));
        const QByteArray status = PQgetisnull(r.get(), 0, 0) ? QByteArray() : QByteArray(PQgetvalue(r.get(), 0, 0));
        if (PQgetvalue(r.get(), 0, 1)[0] == 't' || status == "in progress") return std::nullopt;
        if (status == "committed") return CommitOutcome::Committed;
        if (status == "aborted") return CommitOutcome::RolledBack;
        return CommitOutcome::Unknown;  // too old for the server to tell
    }

    static QVariantList markParams(const CommitMark& mark) {
        return {QString::number(mark.transaction), QString::number(mark.session)};
    }

    void rollback() override {
        if (lostInTransaction_) {
            // The server rolled it back when the session ended.
            lostInTransaction_ = false;
            return;
        }
        if (inTransaction()) internal("ROLLBACK");
    }

    bool inTransaction() const override {
        if (!conn_) return false;
        if (lostInTransaction_) return true;
        const auto status = PQtransactionStatus(conn_);
        return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
    }

    // A copy of every table into a new schema named after the target,
    // inside the caller's transaction when there is one.
    void backupTo(const QString& target) override {
        const QString schemaName = backupSchemaName(target);
        const Result exists = internal("SELECT count(*) FROM pg_namespace WHERE nspname = $1", {schemaName});
        if (QByteArray(PQgetvalue(exists.get(), 0, 0)).toInt() > 0) raise(errDatabaseExists, schemaName);
        const Result r = internal("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename");
        QStringList statements{QStringLiteral("CREATE SCHEMA %1").arg(engineQuoted(schemaName))};
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const QString t = engineQuoted(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
            statements << QStringLiteral("CREATE TABLE %1.%2 AS TABLE %2").arg(engineQuoted(schemaName), t);
        }
        const bool own = !inTransaction();
        if (own) internal("BEGIN");
        try {
            for (const QString& s : statements) run(server::translate(s), {});
            if (own) internal("COMMIT");
        } catch (const DaoError&) {
            if (own && PQstatus(conn_) == CONNECTION_OK) PQclear(tripExec(conn_, "ROLLBACK"));
            throw;
        }
    }

    bool holdRunLock(const QByteArray&) override {
        if (holdsRunLock_) return true;
        const Result r = internal(kTakeRunLock);
        holdsRunLock_ = PQntuples(r.get()) == 1 && PQgetvalue(r.get(), 0, 0)[0] == 't';
        return holdsRunLock_;
    }

    void releaseRunLock() override {
        if (!holdsRunLock_) return;
        holdsRunLock_ = false;
        // A session that is gone holds it no more.
        if (conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_INERROR)
            PQclear(tripExec(conn_, kLeaveRunLock));
    }

    void close() override {
        // Let go at once: the server ends a closed session's locks only
        // once it has noticed the session is gone.
        releaseRunLock();
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        forgetTables();
        statements_.clear();
    }

    // The session as it was opened, in one trip: cursors, settings,
    // notifications, session locks and temporary tables of the window
    // before are gone. The statements the engine keeps prepared stay.
    bool readyForReuse() override {
        if (!conn_ || lostInTransaction_ || PQstatus(conn_) != CONNECTION_OK ||
            PQtransactionStatus(conn_) != PQTRANS_IDLE)
            return false;
        const int timeout = DBEngine::busyTimeout();
        const QByteArray reset = "CLOSE ALL; RESET ALL; UNLISTEN *; SELECT pg_advisory_unlock_all(); DISCARD TEMP; "
                                 "DISCARD SEQUENCES; " +
                                 sessionSettings(timeout);
        const Result r(tripExec(conn_, reset.constData()));
        rowByRowLeft_ = false;  // a statement sent outside a pipeline ends it
        holdsRunLock_ = false;
        if (!r || !succeeded(r.get()) || PQtransactionStatus(conn_) != PQTRANS_IDLE) return false;
        appliedTimeout_ = timeout;
        lastId_ = 0;
        return true;
    }

    // Anything the server sent to a session that sat idle (above all, that
    // it ended the session) keeps it from being handed out; no trip.
    bool stillUsable(int) override {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) != PQTRANS_IDLE) return false;
        pollfd p{PQsocket(conn_), POLLIN, 0};
        return p.fd >= 0 && ::poll(&p, 1, 0) == 0;
    }

    // One COPY for all the rows, in binary; inside a transaction under a
    // savepoint, as any statement, so that its failure leaves the
    // transaction going.
    std::unique_ptr<RowSink> streamInto(const QString& table, const QStringList& columns) override {
        QStringList names;
        for (const QString& c : columns) names << engineQuoted(c.toLower());
        const QByteArray sql = QStringLiteral("COPY %1 (%2) FROM STDIN (FORMAT binary)")
                                   .arg(engineQuoted(table.toLower()), names.join(QLatin1String(", ")))
                                   .toUtf8();
        std::vector<CopyColumn> copied;
        const QHash<QString, std::optional<CopyType>>& types = copyTypes(table);
        for (const QString& c : columns) {
            const auto type = types.constFind(c.toLower());
            if (type == types.constEnd()) raise(errTooFewParameters, c);
            if (!*type) raise(errReserved, QStringLiteral("column %1 is of a type a stream cannot write").arg(c));
            copied.push_back({c, **type});
        }
        check();
        applyTimeout();
        const bool step = inTransaction();
        if (step) internal("SAVEPOINT tallyra_step");
        ++serverTrips;
        CopyEnds ends;
        ends.done = [this, step] {
            if (step) internal("RELEASE SAVEPOINT tallyra_step");
        };
        ends.undone = [this, step] {
            if (step && PQstatus(conn_) == CONNECTION_OK) {
                PQclear(tripExec(conn_, "ROLLBACK TO SAVEPOINT tallyra_step"));
                PQclear(tripExec(conn_, "RELEASE SAVEPOINT tallyra_step"));
            }
        };
        ends.failed = [this, step](const PGresult* r) { fail(r, false, step); };
        return startCopyIn(conn_, sql, std::move(ends), std::move(copied));
    }

private:
    static QString backupSchemaName(const QString& target) {
        QString base = target.section(QLatin1Char('/'), -1).toLower();
        if (base.endsWith(QLatin1String(".mdb"))) base.chop(4);
        base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]+")), QStringLiteral("_"));
        if (base.isEmpty() || base[0].isDigit()) base.prepend(QLatin1String("backup_"));
        return base.left(60);
    }

    // A usable session for the next statement: after a lost connection the
    // session is opened again (the next action of any window reconnects);
    // inside a transaction that lost its session nothing more runs until
    // it is rolled back.
    void check() {
        if (!conn_) raise(errObjectInvalid);
        if (lostInTransaction_) lostTransaction();
        if (PQstatus(conn_) == CONNECTION_BAD && !reconnect()) unreachable();
    }

    [[noreturn]] void unreachable() const { raise(errDatabaseUnreachable, where_); }
    // The server ended the session of a transaction left idle too long: the
    // server is there, the change is undone and can be made again.
    [[noreturn]] void lostTransaction() const {
        if (timedOut_) raise(errTransactionTimedOut);
        unreachable();
    }

    // Opens the session again; false while the server cannot be reached.
    bool reconnect() {
        forgetTables();
        holdsRunLock_ = false;  // went with the old session
        // A new session holds none of the old one's prepared statements.
        statements_.clear();
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK) return false;
        PQsetErrorVerbosity(conn_, PQERRORS_VERBOSE);
        try {
            prepareSession();
        } catch (const DaoError&) {
            return false;
        }
        return true;
    }

    bool pollUntilConnected() {
        const QDeadlineTimer deadline(kConnectSeconds * 1000);
        PostgresPollingStatusType status = PGRES_POLLING_WRITING;
        for (;;) {
            if (status == PGRES_POLLING_OK) return true;
            if (status == PGRES_POLLING_FAILED) return false;
            pollfd p{PQsocket(conn_), short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            if (p.fd < 0) return false;
            const int wait = int(deadline.remainingTime());
            if (wait <= 0 || ::poll(&p, 1, wait) <= 0) return false;
            status = PQconnectPoll(conn_);
        }
    }

    void prepareSession() {
        appliedTimeout_ = -1;
        applyTimeout();
        internal("SET client_min_messages = warning");
        internal(QStringLiteral("SET idle_in_transaction_session_timeout = '%1s'").arg(kIdleInTransactionSeconds).toUtf8());
    }
    // What prepareSession sets, as one text.
    static QByteArray sessionSettings(int lockTimeout) {
        return QStringLiteral("SET client_min_messages = warning; SET idle_in_transaction_session_timeout = '%1s'; "
                              "SET lock_timeout = %2")
            .arg(kIdleInTransactionSeconds)
            .arg(lockTimeout)
            .toUtf8();
    }

    void applyTimeout() {
        const int wanted = DBEngine::busyTimeout();
        if (wanted == appliedTimeout_) return;
        internal(QStringLiteral("SET lock_timeout = %1").arg(wanted).toUtf8());
        appliedTimeout_ = wanted;
    }

    // The connection dropped under a statement: the statement is reported
    // lost and the next one reconnects. A transaction that lost its session
    // stays failed until rolled back, so that no later step of it runs on
    // a new session on its own; a COMMIT whose outcome is unknown is never
    // sent again.
    [[noreturn]] void connectionLost(bool inTransaction, const PGresult* last = nullptr) {
        forgetTables();
        timedOut_ = endedIdleInTransaction(last);
        // Only the session ended, the server is there: a new one is opened
        // at once (nothing of the lost transaction runs on it, see check()).
        if (timedOut_) reconnect();
        lostInTransaction_ = inTransaction;
        lostTransaction();
    }

    // The server's last word before it closed the session: its SQLSTATE
    // comes with the failed statement's result, or, when the statement
    // could not even be sent, in the connection's (verbose) message.
    bool endedIdleInTransaction(const PGresult* last) const {
        static constexpr const char* kIdleInTransactionTimeout = "25P03";
        const char* state = last ? PQresultErrorField(last, PG_DIAG_SQLSTATE) : nullptr;
        if (state) return std::strcmp(state, kIdleInTransactionTimeout) == 0;
        return PQstatus(conn_) == CONNECTION_BAD && std::strstr(PQerrorMessage(conn_), kIdleInTransactionTimeout);
    }

    [[noreturn]] void fail(const PGresult* r, bool lockRequest, bool inTransaction = true) {
        if (PQstatus(conn_) == CONNECTION_BAD || endedIdleInTransaction(r)) connectionLost(inTransaction, r);
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        throw errorFromServer(QString::fromLatin1(state ? state : ""),
                              QString::fromUtf8(primary ? primary : PQerrorMessage(conn_)), lockRequest);
    }

    static bool succeeded(const PGresult* r) {
        const auto s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }

    // A statement of the layer's own, already in the server's dialect.
    Result internal(const QByteArray& sql, const QVariantList& params = {}, bool lockRequest = false) {
        check();
        const bool idle = PQtransactionStatus(conn_) == PQTRANS_IDLE;
        const Parameters p(params);
        Result r(tripExecParams(conn_, sql.constData(), int(p.values.size()), p.typeList(), p.values.data(),
                              p.lengths.data(), p.formats.data(), 0));
        if (!r || !succeeded(r.get())) fail(r.get(), lockRequest, !idle);
        return r;
    }
    Result internal(const char* sql, const QVariantList& params = {}, bool lockRequest = false) {
        return internal(QByteArray(sql), params, lockRequest);
    }

    // A program statement. Inside a transaction it runs under a savepoint,
    // so that its failure leaves the transaction going, as on the file; the
    // savepoint, the statement and the release go in one trip. A text seen
    // before on this session runs prepared.
    Result run(const server::Translated& t, const QVariantList& params) {
        check();
        if (t.parameters != params.size())
            raise(errTooFewParameters,
                  QStringLiteral("(%1 parameters expected, %2 given)").arg(t.parameters).arg(params.size()));
        applyTimeout();
        const bool step = inTransaction();
        const Parameters p(params);
        const QByteArray text = t.text.toUtf8();
        const QByteArray key = p.preparedKey(text);
        const bool keep = keepsPrepared(t.text);
        const auto plan = [&] { return keep ? statements_.use(key) : server::PreparedStatements::Use{}; };
        server::PreparedStatements::Use use = plan();
        StatementTrip trip = statementTrip(text, p, use, step, false);
        if (!trip.ok() && preparesAgain(key, use, trip)) {
            // The failed try ran under the step's savepoint (or alone): going
            // back to it leaves the caller's transaction as it was.
            use = plan();
            trip = statementTrip(text, p, use, step, step);
        }
        // A read outside a transaction on a session the server ended while
        // idle runs again on a new one: it changed nothing.
        static const QRegularExpression read(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
        if (!trip.ok() && !step && PQstatus(conn_) == CONNECTION_BAD && read.match(t.text).hasMatch() && reconnect()) {
            use = plan();
            trip = statementTrip(text, p, use, false, false);
        }
        if (!trip.ok()) {
            if (step && trip.savepointHeld && PQstatus(conn_) == CONNECTION_OK)
                PQclear(tripExec(conn_, "ROLLBACK TO SAVEPOINT tallyra_step; RELEASE SAVEPOINT tallyra_step"));
            failedTrip(trip, step);
        }
        return std::move(trip.statement);
    }

    // Statements worth a plan kept on the server; the rest (definitions,
    // settings, locks) run unnamed each time.
    static bool keepsPrepared(const QString& text) {
        // The first word, read without a pattern: this runs for every statement.
        qsizetype i = 0;
        while (i < text.size() && text[i].isSpace()) ++i;
        qsizetype end = i;
        while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == QLatin1Char('_'))) ++end;
        const QStringView word = QStringView(text).mid(i, end - i);
        for (const char* kept : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"})
            if (word.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    // What one trip of a program statement brought back.
    struct StatementTrip {
        Result statement;             // the statement's answer
        Result failure;               // the first failed answer around the statement
        QByteArray failedState;       // its SQLSTATE
        bool failedInStatement = false;  // the preparation or the statement failed, not the savepoint
        bool savepointHeld = false;   // the step's savepoint is still on the server
        QString unsent;               // why libpq sent nothing more
        bool ok() const { return !failure && unsent.isEmpty() && statement; }
    };

    // Sends in one pipeline: the names waiting for release (outside a
    // transaction only, each alone so that a name already gone harms
    // nothing), then the step's savepoint (or, retrying, the return to it),
    // the statement's preparation, the statement and the release.
    StatementTrip statementTrip(const QByteArray& text, const Parameters& p, const server::PreparedStatements::Use& use,
                                bool step, bool retry) {
        enum Part { kRowByRowOff, kReleaseName, kSavepoint, kPrepare, kStatement, kReleaseSavepoint, kSync };
        StatementTrip out;
        std::vector<Part> parts;
        ++serverTrips;
        if (!PQenterPipelineMode(conn_)) {
            out.unsent = QString::fromUtf8(PQerrorMessage(conn_));
            return out;
        }
        // Each part is sent only while libpq took every earlier one.
        const auto sendPart = [&](Part part, const std::function<int()>& send) {
            if (!out.unsent.isEmpty()) return;
            if (send()) parts.push_back(part);
            else out.unsent = QString::fromUtf8(PQerrorMessage(conn_));
        };
        const auto sendPlain = [&](Part part, const QByteArray& sql) {
            sendPart(part, [&] { return PQsendQueryParams(conn_, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0); });
        };
        const auto sync = [&] { sendPart(kSync, [&] { return PQpipelineSync(conn_); }); };
        const int count = int(p.values.size());
        // An empty statement takes the single-row mode a stream left behind.
        if (rowByRowLeft_) {
            sendPlain(kRowByRowOff, QByteArray(""));
            rowByRowLeft_ = false;
        }
        if (!step) {
            for (const QByteArray& name : statements_.takeReleases()) {
                sendPlain(kReleaseName, "DEALLOCATE " + name);
                sync();
            }
        }
        if (step) sendPlain(kSavepoint, retry ? "ROLLBACK TO SAVEPOINT tallyra_step" : "SAVEPOINT tallyra_step");
        if (!use.name.isEmpty() && !use.prepared)
            sendPart(kPrepare, [&] {
                return PQsendPrepare(conn_, use.name.constData(), text.constData(), count, p.typeList());
            });
        sendPart(kStatement, [&] {
            return use.name.isEmpty()
                       ? PQsendQueryParams(conn_, text.constData(), count, p.typeList(), p.values.data(),
                                           p.lengths.data(), p.formats.data(), resultFormat_)
                       : PQsendQueryPrepared(conn_, use.name.constData(), count, p.values.data(), p.lengths.data(),
                                             p.formats.data(), resultFormat_);
        });
        if (step) sendPlain(kReleaseSavepoint, "RELEASE SAVEPOINT tallyra_step");
        // What was sent is answered once the sync follows it.
        if (parts.empty() || parts.back() != kSync) {
            if (PQpipelineSync(conn_)) {
                parts.push_back(kSync);
            } else {
                // Nothing unsynced is ever answered: read none of it.
                if (out.unsent.isEmpty()) out.unsent = QString::fromUtf8(PQerrorMessage(conn_));
                while (!parts.empty() && parts.back() != kSync) parts.pop_back();
            }
        }

        for (Part part : parts) {
            Result r = nextPipelineResult();
            if (!r) break;  // the session ended
            const bool good = succeeded(r.get());
            if (part == kSavepoint) out.savepointHeld = good;
            if (part == kPrepare && good) statements_.prepared(p.preparedKey(text), use.name);
            if (part == kReleaseSavepoint && good) out.savepointHeld = false;
            if (part == kRowByRowOff || part == kReleaseName || part == kSync) continue;
            if (PQresultStatus(r.get()) == PGRES_FATAL_ERROR && !out.failure) {
                const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
                out.failedState = state ? state : "";
                out.failedInStatement = part == kPrepare || part == kStatement;
                out.failure = std::move(r);
            } else if (part == kStatement && good) {
                out.statement = std::move(r);
            }
        }
        leavePipeline();
        return out;
    }

    static bool isRead(const QString& text) {
        qsizetype i = 0;
        while (i < text.size() && text[i].isSpace()) ++i;
        return QStringView(text).mid(i, 7).compare(QLatin1String("SELECT "), Qt::CaseInsensitive) == 0;
    }

    // Sends the reads in one pipeline, each prepared as a single statement
    // would be (a `step` of a transaction between a savepoint and its
    // release); their answers, or none when any part failed or went unsent,
    // the transaction then taken back to the savepoint.
    std::optional<std::vector<Rows>> readsTrip(const std::vector<server::Translated>& texts,
                                               const std::vector<Statement>& reads, bool step) {
        enum Part { kRowByRowOff, kSavepoint, kPlanSetting, kPrepare, kStatement, kReleaseSavepoint, kSync };
        struct Sent {
            QByteArray text;
            server::PreparedStatements::Use use;
            Parameters params;
        };
        std::vector<Sent> sent;
        sent.reserve(texts.size());
        ++serverTrips;
        if (!PQenterPipelineMode(conn_)) return std::nullopt;
        std::vector<std::pair<Part, size_t>> parts;
        bool unsent = false;
        const auto sendPart = [&](Part part, size_t i, const std::function<int()>& send) {
            if (unsent) return;
            if (send()) parts.emplace_back(part, i);
            else unsent = true;
        };
        // An empty statement takes the single-row mode a stream left behind.
        if (rowByRowLeft_) {
            sendPart(kRowByRowOff, 0,
                     [&] { return PQsendQueryParams(conn_, "", 0, nullptr, nullptr, nullptr, nullptr, 0); });
            rowByRowLeft_ = false;
        }
        const auto sendPlain = [&](Part part, const char* sql) {
            sendPart(part, 0, [&] { return PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0); });
        };
        if (step) sendPlain(kSavepoint, "SAVEPOINT tallyra_step");
        // Reads that keep one plan one after the other share one setting.
        bool genericPlans = false;
        const auto plans = [&](bool generic, size_t i) {
            if (generic == genericPlans) return;
            const char* sql = generic ? "SET plan_cache_mode = force_generic_plan" : "RESET plan_cache_mode";
            sendPart(kPlanSetting, i, [&] { return PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0); });
            genericPlans = generic;
        };
        for (size_t i = 0; i < texts.size(); ++i) {
            sent.push_back({texts[i].text.toUtf8(), {}, Parameters(reads[i].params)});
            Sent& s = sent.back();
            s.use = statements_.use(s.params.preparedKey(s.text));
            const int count = int(s.params.values.size());
            if (!s.use.name.isEmpty() && !s.use.prepared)
                sendPart(kPrepare, i, [&] {
                    return PQsendPrepare(conn_, s.use.name.constData(), s.text.constData(), count,
                                         s.params.typeList());
                });
            // The server's own choice would plan such a read anew for each
            // value whenever its estimate for the value is a little below
            // the average (with thousands of employees, for most of them).
            // The trip is one implicit transaction: a read failing in it takes
            // the setting back with it.
            plans(reads[i].onePlan && !s.use.name.isEmpty(), i);
            sendPart(kStatement, i, [&] {
                return s.use.name.isEmpty()
                           ? PQsendQueryParams(conn_, s.text.constData(), count, s.params.typeList(),
                                               s.params.values.data(), s.params.lengths.data(),
                                               s.params.formats.data(), 0)
                           : PQsendQueryPrepared(conn_, s.use.name.constData(), count, s.params.values.data(),
                                                 s.params.lengths.data(), s.params.formats.data(), 0);
            });
            // The server sends each answer as soon as it is whole rather
            // than with the next one's, so that it can be taken apart meanwhile.
            if (!unsent && i + 1 < texts.size() && !PQsendFlushRequest(conn_)) unsent = true;
        }
        plans(false, texts.size() - 1);
        if (step) sendPlain(kReleaseSavepoint, "RELEASE SAVEPOINT tallyra_step");
        if (PQpipelineSync(conn_)) {
            parts.emplace_back(kSync, 0);
        } else {
            // Nothing unsynced is ever answered: read none of it.
            unsent = true;
            parts.clear();
        }
        // An answer whose columns' origins are known is taken apart as it
        // comes, while the server works on the reads after it; the others
        // after the trip, as learning an origin takes a statement of its own.
        std::vector<Rows> out(texts.size());
        std::vector<Result> answers(texts.size());
        bool ok = !unsent, savepointHeld = false;
        for (const auto& [part, i] : parts) {
            Result r = nextPipelineResult();
            if (!r) {
                ok = false;
                break;  // the session ended
            }
            const bool good = succeeded(r.get());
            if (part == kPrepare && good)
                statements_.prepared(sent[i].params.preparedKey(sent[i].text), sent[i].use.name);
            if (part == kSavepoint) savepointHeld = good;
            if (part == kReleaseSavepoint && good) savepointHeld = false;
            if (part == kRowByRowOff || part == kSync) continue;
            if (!good) ok = false;
            if (part == kPlanSetting || part == kSavepoint || part == kReleaseSavepoint) continue;
            else if (part == kStatement && ok && originsKnown(r.get())) out[i] = rowsOf(r.get(), texts[i].spellings);
            else if (part == kStatement) answers[i] = std::move(r);
        }
        leavePipeline();
        if (savepointHeld && PQstatus(conn_) == CONNECTION_OK)
            PQclear(tripExec(conn_, "ROLLBACK TO SAVEPOINT tallyra_step; RELEASE SAVEPOINT tallyra_step"));
        if (!ok) return std::nullopt;
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i]) out[i] = rowsOf(answers[i].get(), texts[i].spellings);
        return out;
    }

    // The next answer of a pipeline, past the end mark of the one before;
    // none once the session ended.
    Result nextPipelineResult() {
        for (int marks = 0; marks < 2; ++marks) {
            if (PGresult* r = nextAnswer(conn_)) return Result(r);
            if (PQstatus(conn_) == CONNECTION_BAD) break;
        }
        return {};
    }

    // Back to one statement at a time; answers left unread (a session that
    // broke off mid-trip) are dropped. A broken session leaves pipeline
    // mode when it is reset.
    void leavePipeline() {
        while (!PQexitPipelineMode(conn_) && PQstatus(conn_) == CONNECTION_OK) {
            Result r = nextPipelineResult();
            if (!r) break;
        }
    }

    // A name the server no longer has, cannot run (the statement's columns
    // changed) or had already: the next use prepares anew. Only the
    // preparation or the statement failed, which nothing else saw.
    // `key`: the statement as the session's prepared statements know it.
    bool preparesAgain(const QByteArray& key, const server::PreparedStatements::Use& use, const StatementTrip& trip) {
        if (use.name.isEmpty() || !trip.failedInStatement || PQstatus(conn_) != CONNECTION_OK) return false;
        if (use.prepared && trip.failedState == "26000") {
            statements_.lost(key);
        } else if (use.prepared && trip.failedState == "0A000") {
            statements_.stale(key);
        } else if (!use.prepared && trip.failedState == "42P05") {
            statements_.lost(key);
        } else {
            return false;
        }
        return true;
    }

    [[noreturn]] void failedTrip(const StatementTrip& trip, bool inTransaction) {
        if (trip.failure || trip.unsent.isEmpty()) fail(trip.failure.get(), false, inTransaction);
        if (PQstatus(conn_) == CONNECTION_BAD) connectionLost(inTransaction);
        throw errorFromServer(QString(), trip.unsent, false);
    }

    const TableInfo& table_(const QString& name) {
        const QString lower = name.toLower();
        if (auto it = tables_.find(lower); it != tables_.end()) return *it;
        const Result r = internal(
            "SELECT a.attname, format_type(a.atttypid, a.atttypmod), coalesce(a.attnum = ANY(i.indkey), false), "
            "c.relkind IN ('r', 'p') FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "LEFT JOIN pg_index i ON i.indrelid = a.attrelid AND i.indisprimary "
            "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
            {engineQuoted(lower)});
        if (PQntuples(r.get()) == 0) raise(errTableNotFound, name);
        TableInfo info;
        info.name = lower;
        info.key = QStringLiteral("rowid");
        info.baseTable = PQgetvalue(r.get(), 0, 3)[0] == 't';
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const QString column = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
            info.columns.insert(column, columnInfo(declaredType(QString::fromUtf8(PQgetvalue(r.get(), i, 1)))));
            if (PQgetvalue(r.get(), i, 2)[0] == 't') info.key = column;
        }
        return *tables_.insert(lower, info);
    }

    // The type a binary copy writes each column of `table` in, by the
    // column's lower-case name: the base type of a domain; none for a type
    // it cannot write (a copy naming that column is refused).
    const QHash<QString, std::optional<CopyType>>& copyTypes(const QString& table) {
        const QString lower = table.toLower();
        if (auto it = copyTypes_.find(lower); it != copyTypes_.end()) return *it;
        const Result r = internal(
            "SELECT a.attname, b.typname FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
            "JOIN pg_type b ON b.oid = CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE t.oid END "
            "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped",
            {engineQuoted(lower)});
        if (PQntuples(r.get()) == 0) raise(errTableNotFound, table);
        QHash<QString, std::optional<CopyType>> types;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            types.insert(QString::fromUtf8(PQgetvalue(r.get(), i, 0)), copyTypeNamed(QByteArray(PQgetvalue(r.get(), i, 1))));
        return *copyTypes_.insert(lower, types);
    }
    QHash<QString, QHash<QString, std::optional<CopyType>>> copyTypes_;

    struct Origin {
        QString table, column, declType;
        bool hiddenKey = false;
    };

    // Where a result column comes from, by the table's id and the column's
    // number the server reports.
    Origin originOf(Oid table, int column) {
        if (table == 0 || column <= 0) return {};
        auto it = origins_.find(table);
        if (it == origins_.end()) {
            QHash<int, Origin> columns;
            const Result r = internal(
                "SELECT c.relname, a.attnum, a.attname, format_type(a.atttypid, a.atttypmod), a.attidentity "
                "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                "WHERE a.attrelid = CAST($1 AS oid) AND a.attnum > 0 AND NOT a.attisdropped",
                {QString::number(table)});
            for (int i = 0; i < PQntuples(r.get()); ++i) {
                Origin o;
                o.table = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
                o.column = QString::fromUtf8(PQgetvalue(r.get(), i, 2));
                o.declType = declaredType(QString::fromUtf8(PQgetvalue(r.get(), i, 3)));
                o.hiddenKey = o.column == QLatin1String("rowid") && PQgetvalue(r.get(), i, 4)[0] == 'a';
                columns.insert(QByteArray(PQgetvalue(r.get(), i, 1)).toInt(), o);
            }
            it = origins_.insert(table, columns);
        }
        return it->value(column);
    }

    bool originsKnown(const PGresult* r) const {
        for (int i = 0; i < PQnfields(r); ++i)
            if (const Oid table = PQftable(r, i); table != 0 && PQftablecol(r, i) > 0 && !origins_.contains(table))
                return false;
        return true;
    }

    Rows rowsOf(const PGresult* r, const QHash<QString, QString>& spellings) {
        Rows rows;
        std::vector<int> shown;
        rows.columns = columnsOf(r, spellings, shown);
        std::vector<Oid> types;
        types.reserve(shown.size());
        for (int col : shown) types.push_back(PQftype(r, col));
        const int n = PQntuples(r);
        rows.values.reserve(size_t(n));
        std::vector<ColumnTexts> texts(shown.size());
        std::vector<char> asInt(shown.size());
        for (size_t i = 0; i < shown.size(); ++i) asInt[i] = shapeOf(rows.columns[i].declType) == Shape::Number;
        for (int row = 0; row < n; ++row) {
            std::vector<QVariant> values;
            values.reserve(shown.size());
            for (size_t i = 0; i < shown.size(); ++i)
                values.push_back(valueOf(r, row, shown[i], types[i], &texts[i], asInt[i] != 0));
            rows.values.push_back(std::move(values));
        }
        return rows;
    }

    // The columns the program sees of a result, and the result's column
    // number of each (`shown`).
    std::vector<ResultColumn> columnsOf(const PGresult* r, const QHash<QString, QString>& spellings,
                                        std::vector<int>& shown) {
        std::vector<ResultColumn> columns;
        shown.clear();
        for (int i = 0; i < PQnfields(r); ++i) {
            const Origin o = originOf(PQftable(r, i), PQftablecol(r, i));
            const QString name = QString::fromUtf8(PQfname(r, i));
            // The key the server keeps for a table without one of its own
            // stays out of sight, as the file's rowid does.
            if (o.hiddenKey && name == QLatin1String("rowid")) continue;
            ResultColumn c;
            c.name = spellings.value(name, schemaSpellings().value(name, name));
            c.declType = o.declType;
            c.table = o.table;
            c.origin = o.column;
            columns.push_back(c);
            shown.push_back(i);
        }
        return columns;
    }

    // The server's text of a program statement: the same few texts come
    // back again and again, and translating one costs more than reading a
    // small result.
    server::Translated translated(const QString& sql) {
        if (auto it = translations_.constFind(sql); it != translations_.constEnd()) return *it;
        if (translations_.size() >= kPreparedStatementTexts) translations_.clear();
        return *translations_.insert(sql, server::translate(sql));
    }
    QHash<QString, server::Translated> translations_;

    // ---- rows read one at a time (ServerRowStream below)
    friend class ServerRowStream;
    struct StreamShape {
        std::vector<ResultColumn> columns;
        std::vector<int> shown;
    };
    const StreamShape& streamShape(const server::Translated& t, const QByteArray& text, const QVariantList& params,
                                   const Parameters& p);
    // By statement text and parameter types, until the schema changes.
    QHash<QByteArray, StreamShape> streamShapes_;
    // libpq keeps single-row mode on after a stream until a statement is sent
    // outside a pipeline; the first statement of a pipeline would inherit it.
    bool rowByRowLeft_ = false;

    // The format of the next program statement's answer: 1 for binary.
    int resultFormat_ = 0;
    PGconn* conn_ = nullptr;
    QString name_;
    QString database_;
    QString where_;
    bool lostInTransaction_ = false;
    CommitMark mark_;        // of the transaction begun last
    CommitMark lostCommit_;  // of the last COMMIT whose answer was lost
    bool holdsRunLock_ = false;
    bool timedOut_ = false;  // the lost transaction was ended for idleness
    int appliedTimeout_ = -1;
    qint64 lastId_ = 0;
    QHash<QString, TableInfo> tables_;
    QSet<QString> missingTables_;  // lower case
    QHash<Oid, QHash<int, Origin>> origins_;
    server::PreparedStatements statements_;
};

// ---------------------------------------------------------------- streams

// A statement's rows taken from the connection one at a time (libpq's
// single-row mode), each converted as it comes. The connection serves
// nothing else until the last row or the error has been read; ended early,
// the statement is cancelled and what it still sends is passed over.
class ServerRowStream final : public RowStream {
public:
    ServerRowStream(ServerEngine& e, std::vector<ResultColumn> columns, std::vector<int> shown)
        : e_(e), shown_(std::move(shown)) {
        columns_ = std::move(columns);
    }
    ~ServerRowStream() override {
        if (done_ || !e_.conn_) return;
        if (PGcancel* cancel = PQgetCancel(e_.conn_)) {
            char message[256];
            PQcancel(cancel, message, int(sizeof message));
            PQfreeCancel(cancel);
        }
        passOverTheRest();
    }
    ServerRowStream(const ServerRowStream&) = delete;
    ServerRowStream& operator=(const ServerRowStream&) = delete;

    bool next(std::vector<QVariant>& row) override {
        if (done_) return false;
        Result r(nextAnswer(e_.conn_));
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_SINGLE_TUPLE) {
            row.clear();
            row.reserve(shown_.size());
            for (int col : shown_) row.push_back(valueOf(r.get(), 0, col, PQftype(r.get(), col)));
            return true;
        }
        passOverTheRest();
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return false;
        e_.fail(r.get(), false, false);
    }

private:
    void passOverTheRest() {
        done_ = true;
        while (PGresult* rest = nextAnswer(e_.conn_)) PQclear(rest);
    }

    ServerEngine& e_;
    std::vector<int> shown_;
    bool done_ = false;
};

// The result's columns, from the statement described once (an unnamed
// statement prepared and described): the rows that follow come without the
// connection being free to ask the catalog.
//
// libpq (before version 17) takes a description of at most 30,000 bytes of
// the statement's parameters, four bytes each: a statement of more loses
// its session the moment it is described. Such a statement's columns are
// those of its own rows, none of them made: it runs once inside a query
// that stops before its first row.
const ServerEngine::StreamShape& ServerEngine::streamShape(const server::Translated& t, const QByteArray& text,
                                                           const QVariantList& params, const Parameters& p) {
    constexpr int kDescribedParametersMost = 7400;
    const QByteArray key = p.preparedKey(text);
    if (auto it = streamShapes_.find(key); it != streamShapes_.end()) return *it;
    StreamShape shape;
    if (t.parameters > kDescribedParametersMost) {
        server::Translated empty = t;
        empty.text = QStringLiteral("SELECT * FROM (") + t.text + QStringLiteral(") AS tallyra_shape LIMIT 0");
        const Result r = run(empty, params);
        shape.columns = columnsOf(r.get(), t.spellings, shape.shown);
        return *streamShapes_.insert(key, shape);
    }
    auto prepare = [&] {
        ++serverTrips;
        return Result(PQprepare(conn_, "", text.constData(), t.parameters, p.typeList()));
    };
    Result prepared = prepare();
    // A session the server ended while idle is opened again: nothing ran.
    if ((!prepared || !succeeded(prepared.get())) && PQstatus(conn_) == CONNECTION_BAD && reconnect())
        prepared = prepare();
    if (!prepared || !succeeded(prepared.get())) fail(prepared.get(), false, false);
    ++serverTrips;
    const Result described(PQdescribePrepared(conn_, ""));
    if (!described || !succeeded(described.get())) fail(described.get(), false, false);
    shape.columns = columnsOf(described.get(), t.spellings, shape.shown);
    return *streamShapes_.insert(key, shape);
}

std::unique_ptr<RowStream> ServerEngine::stream(const QString& sql, const QVariantList& params) {
    const server::Translated t = translated(sql);
    // Inside a transaction a statement runs under its savepoint, which a
    // read left open across other statements would not keep: read whole.
    if (inTransaction()) {
        const Result r = run(t, params);
        return std::make_unique<BufferedRowStream>(rowsOf(r.get(), t.spellings));
    }
    check();
    if (t.parameters != params.size())
        raise(errTooFewParameters,
              QStringLiteral("(%1 parameters expected, %2 given)").arg(t.parameters).arg(params.size()));
    applyTimeout();
    const QByteArray text = t.text.toUtf8();
    const Parameters p(params);
    const StreamShape& shape = streamShape(t, text, params, p);
    ++serverTrips;
    if (!PQsendQueryParams(conn_, text.constData(), int(p.values.size()), p.typeList(), p.values.data(),
                           p.lengths.data(), p.formats.data(), 0) ||
        !PQsetSingleRowMode(conn_)) {
        while (PGresult* rest = nextAnswer(conn_)) PQclear(rest);
        fail(nullptr, false, false);
    }
    rowByRowLeft_ = true;
    return std::make_unique<ServerRowStream>(*this, shape.columns, shape.shown);
}

} // namespace

std::unique_ptr<Engine> openServer(const ServerAddress& address) {
    auto e = std::make_unique<ServerEngine>();
    e->connect(address);
    return e;
}

} // namespace dao::engine

namespace dao {
qint64 serverRoundTrips() { return engine::serverTrips.load(); }

QString scramVerifier(const QString& role, const QString& password) {
    // libpq computes the verifier on the client; the connection object only
    // carries its error text, so one that never connects serves.
    const char* keywords[] = {"host", nullptr};
    const char* values[] = {"/nonexistent", nullptr};
    PGconn* conn = PQconnectStartParams(keywords, values, 0);
    char* verifier = PQencryptPasswordConn(conn, password.toUtf8().constData(), role.toUtf8().constData(),
                                           "scram-sha-256");
    const QString out = QString::fromLatin1(verifier ? verifier : "");
    PQfreemem(verifier);
    PQfinish(conn);
    if (out.isEmpty()) raise(errReserved, QStringLiteral("the password could not be prepared"));
    return out;
}
} // namespace dao

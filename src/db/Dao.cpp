#include "db/Dao.h"
#include "db/StatementWatch.h"

#include "db/ConnectionCounts.h"
#include "db/DaoEngine.h"
#include "db/ParameterColumns.h"
#include "db/RunLockFile.h"
#include "db/ServerEngine.h"
#include "db/SqliteEngine.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace dao {

namespace {
int gBusyTimeoutMs = 3000;
const QString kRowIdColumn = QStringLiteral("__rowid__");
// Connections a workspace keeps open for its next windows, at most.
constexpr size_t kIdleConnections = 4;
std::atomic<qint64> gConnectionsOpened{0};
} // namespace

// ---------------------------------------------------------------- impl types

// One connection to a file or a server database, shared by the handles a
// workspace gives out for it.
struct Connection {
    std::unique_ptr<engine::Engine> engine;
    QString name;    // canonical file path, or the server key
    QByteArray key;  // the file's key, to match a second opening
    int changes = 0;
    int handles = 0;
    // Tells this connection's change marks from another's.
    qint64 serial = 0;
    // Forward-only recordsets whose rows may still be coming.
    std::vector<std::weak_ptr<RecordsetImpl>> streams;

    // The workspace that keeps the connection open for its next window
    // once closed here (the default workspace's); none: it really closes.
    std::weak_ptr<WorkspaceState> home;

    bool closed() const { return !engine; }
    // Before another statement: every open read takes the rest of its rows.
    void settleStreams();
    // Every handle of it is invalid from here on; the engine's connection
    // goes back to its workspace, or closes.
    void close();
    void endStreams();
};

// A workspace's connections, and for the default workspace (the windows')
// the ones its windows gave back when they closed it: a window's connect takes an idle connection of the
// same database (the same file and key, the same server, role and
// password) rather than opening another. An idle connection holds no
// transaction, statement or session state of the window before, and one
// that lost its file or session is closed, never handed out.
struct WorkspaceState {
    std::vector<std::weak_ptr<Connection>> connections;
    bool keepsIdle = false;
    struct Idle {
        std::unique_ptr<engine::Engine> engine;
        QString name;
        QByteArray key;  // in memory only
    };
    std::deque<Idle> idle;

    void keep(std::unique_ptr<engine::Engine> e, const QString& name, const QByteArray& key) {
        bool ready = false;
        try {
            ready = e->readyForReuse();
        } catch (const DaoError&) {
            ready = false;
        }
        if (!ready) {
            e->close();
            return;
        }
        idle.push_back({std::move(e), name, key});
        while (idle.size() > kIdleConnections) {
            idle.front().engine->close();
            idle.pop_front();
        }
    }
    std::unique_ptr<engine::Engine> take(const QString& name, const QByteArray& key) {
        for (size_t i = idle.size(); i-- > 0;) {
            if (idle[i].name != name || idle[i].key != key) continue;
            std::unique_ptr<engine::Engine> e = std::move(idle[i].engine);
            idle.erase(idle.begin() + long(i));
            bool usable = false;
            try {
                usable = e->stillUsable(gBusyTimeoutMs);
            } catch (const DaoError&) {
                usable = false;
            }
            if (usable) return e;
            e->close();
        }
        return nullptr;
    }
};

void Connection::close() {
    endStreams();
    if (!engine) return;
    std::unique_ptr<engine::Engine> e = std::move(engine);
    if (auto ws = home.lock(); ws && ws->keepsIdle) ws->keep(std::move(e), name, key);
    else e->close();
}

// One Database handle. Closing it leaves the connection to the other
// handles; the last one to go closes it.
struct DatabaseImpl {
    explicit DatabaseImpl(std::shared_ptr<Connection> c) : conn(std::move(c)) { ++conn->handles; }
    ~DatabaseImpl() { release(); }
    DatabaseImpl(const DatabaseImpl&) = delete;
    DatabaseImpl& operator=(const DatabaseImpl&) = delete;

    void release() {
        if (closed) return;
        closed = true;
        if (--conn->handles == 0) conn->close();
    }
    bool valid() const { return !closed && !conn->closed(); }
    void check() const {
        if (!valid()) raise(errObjectInvalid);
    }
    // The engine for a statement: any read still coming takes its rest first.
    engine::Engine& e() const {
        check();
        conn->settleStreams();
        return *conn->engine;
    }
    // The engine for what needs no statement.
    engine::Engine& quiet() const {
        check();
        return *conn->engine;
    }

    std::shared_ptr<Connection> conn;
    bool closed = false;
};

using engine::Shape;
using engine::shapeOf;

namespace {

std::vector<Shape> shapesOf(const QStringList& declTypes) {
    std::vector<Shape> shapes;
    shapes.reserve(size_t(declTypes.size()));
    for (const QString& t : declTypes) shapes.push_back(shapeOf(t));
    return shapes;
}

} // namespace

struct RecordsetImpl {
    std::shared_ptr<DatabaseImpl> db;
    QStringList names;        // visible columns
    QStringList declTypes;    // per visible column
    std::vector<Shape> shapes;  // of declTypes
    QStringList origins;      // the base table's column, empty when computed
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> keys;  // when updatable
    QString table;               // base table when updatable
    QString keyColumn;
    int pos = 0;
    bool closed = false;
    bool currentDeleted = false;
    enum class EditMode { None, Edit, AddNew } mode = EditMode::None;
    QHash<int, QVariant> buffer;  // column index -> pending value

    // Forward-only: `rows` holds the current row alone (none at the end).
    bool forwardOnly = false;
    int passed = 0;  // rows moved past
    std::unique_ptr<engine::RowStream> stream;
    std::deque<std::vector<QVariant>> pending;  // read ahead when another statement ran
    std::optional<DaoError> pendingError;       // met while reading ahead

    // The next row from what was read ahead or the engine, shaped.
    bool nextRow(std::vector<QVariant>& row) {
        if (!pending.empty()) {
            row = std::move(pending.front());
            pending.pop_front();
            return true;
        }
        if (pendingError) {
            const DaoError e = *pendingError;
            pendingError.reset();
            throw e;
        }
        return streamedRow(row);
    }
    bool streamedRow(std::vector<QVariant>& row) {
        if (!stream) return false;
        bool got = false;
        try {
            got = stream->next(row);
        } catch (const DaoError&) {
            stream.reset();
            throw;
        }
        if (!got) {
            stream.reset();
            return false;
        }
        for (size_t i = 0; i < row.size(); ++i) row[i] = shapedValue(row[i], shapes[i]);
        return true;
    }
    // Moves to the next row of a forward-only recordset.
    void advance() {
        if (!rows.empty()) ++passed;
        std::vector<QVariant> row;
        bool got = false;
        try {
            got = nextRow(row);
        } catch (const DaoError&) {
            rows.clear();
            throw;
        }
        if (!got) {
            rows.clear();
            return;
        }
        rows.resize(1);
        rows[0] = std::move(row);
        pos = 0;
    }
    // Reads the rest of the rows now: the connection is wanted.
    void readAhead() {
        try {
            std::vector<QVariant> row;
            while (streamedRow(row)) pending.push_back(std::move(row));
        } catch (const DaoError& e) {
            pendingError = e;
        }
        stream.reset();
    }
    static QVariant shapedValue(const QVariant& raw, Shape shape);

    void check() const {
        if (closed || !db || !db->valid()) raise(errObjectInvalid);
    }
    // Moving to another row abandons an edit or addition not yet updated.
    void leaveRow() {
        mode = EditMode::None;
        buffer.clear();
        currentDeleted = false;
    }
    void checkCurrent() const {
        check();
        if (currentDeleted) raise(errRecordDeleted);
        if (pos < 0 || pos >= int(rows.size())) raise(errNoCurrentRecord);
    }
    int column(const QString& name) const {
        int i = names.indexOf(name, 0);
        if (i >= 0) return i;
        for (int k = 0; k < names.size(); ++k)
            if (names[k].compare(name, Qt::CaseInsensitive) == 0) return k;
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) return column(name.mid(dot + 1));
        raise(errItemNotFound, name);
    }
};

// ---------------------------------------------------------------- values

namespace {

// A value as the program reads it: yes/no as -1/0, whole numbers of real
// columns as doubles, integers as int where they fit.
QVariant shaped(const QVariant& raw, Shape shape) {
    if (!raw.isValid()) return QVariant();
    if (raw.typeId() != QMetaType::LongLong) return raw;
    const qint64 v = raw.toLongLong();
    if (shape == Shape::YesNo) return QVariant(int(v != 0 ? -1 : 0));
    if (shape == Shape::Real) return QVariant(double(v));
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return QVariant(int(v));
    return raw;
}

QVariant shaped(const QVariant& raw, const QString& declType) { return shaped(raw, shapeOf(declType)); }

// shaped() for a whole number where it stands, read without QVariant's
// general conversion: the rows of a result take this one by one.
void shapeWhole(QVariant& value, Shape shape) {
    const qint64 v = *static_cast<const qlonglong*>(value.constData());
    if (shape == Shape::YesNo) value = QVariant(int(v != 0 ? -1 : 0));
    else if (shape == Shape::Real) value = QVariant(double(v));
    else if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) value = QVariant(int(v));
}

} // namespace

QVariant RecordsetImpl::shapedValue(const QVariant& raw, Shape shape) { return shaped(raw, shape); }

void Connection::settleStreams() {
    if (streams.empty()) return;
    for (const auto& w : streams)
        if (auto r = w.lock(); r && r->stream) r->readAhead();
    streams.clear();
}

void Connection::endStreams() {
    for (const auto& w : streams)
        if (auto r = w.lock()) r->stream.reset();
    streams.clear();
}

// The rules a column's values are written by, told from its declaration.
struct ColumnRule {
    bool yesNo = false, single = false;
    int textSize = 0;
    explicit ColumnRule(const engine::ColumnInfo& info)
        : yesNo(info.yesNo()), single(info.single()), textSize(info.textSize) {}
};

namespace {

// A value as it is written: the column's yes/no, single precision and
// text size rules, the same on both engines.
QVariant stored(QVariant v, const ColumnRule& rule) {
    if (rule.yesNo && !v.isNull()) v = (v.toLongLong() != 0 || v.toBool()) ? -1 : 0;
    if (rule.single && !v.isNull()) v = double(float(v.toDouble()));
    if (rule.textSize > 0) {
        const qsizetype size = v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData())->size()
                                                                 : v.toString().size();
        if (size > rule.textSize) raise(errFieldTooSmall);
    }
    return v;
}
QVariant stored(QVariant v, const engine::ColumnInfo& info) { return stored(std::move(v), ColumnRule(info)); }

// The parameters of a statement as they are written: those that go into a
// column take its rules, as a recordset's update would give them; the others
// (compared, computed with) pass unchanged.
QVariantList storedParameters(engine::Engine& e, const QString& sql, QVariantList params) {
    const ParameterColumns target = parameterColumns(sql);
    if (target.table.isEmpty() || target.columns.size() != params.size()) return params;
    // The rows of a batch share their columns: each column's rule is made
    // once, from the name's first place.
    std::vector<ColumnRule> rules;
    QHash<QString, size_t> ruleOf;
    for (int i = 0; i < params.size(); ++i) {
        const QString& name = target.columns[i];
        if (name.isEmpty()) continue;
        auto it = ruleOf.constFind(name);
        if (it == ruleOf.constEnd()) {
            it = ruleOf.insert(name, rules.size());
            rules.emplace_back(e.column(target.table, name));
        }
        params[i] = stored(std::move(params[i]), rules[*it]);
    }
    return params;
}

QString quoteIdentifier(const QString& name) {
    QString n = name;
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
    if (n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')) && n.size() > 1) n = n.mid(1, n.size() - 2);
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString unbracketed(QString name) {
    if (name.size() > 1 && ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
                            (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))))
        name = name.mid(1, name.size() - 2);
    return name;
}

// A plain SELECT from one table, whose rows the recordset may edit: its
// column list, the table and the rest of the text; else an empty table.
struct SingleTable {
    QString columns, table, tableText, rest;
};
SingleTable singleTableForm(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*SELECT\\s+(.*?)\\s+FROM\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|\\w+)(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression forbidden(
        QStringLiteral("\\b(JOIN|GROUP\\s+BY|UNION|EXCEPT|INTERSECT|COUNT|SUM|MAX|MIN|AVG)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // A second table after the first, with or without an alias.
    static const QRegularExpression secondTable(QStringLiteral("^\\s*(?:(?:AS\\s+)?\\w+\\s*)?,"),
                                                QRegularExpression::CaseInsensitiveOption);
    // A subquery among the columns: its FROM is not the statement's.
    static const QRegularExpression subquery(QStringLiteral("\\bSELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return {};
    const QString columns = m.captured(1);
    const QString rest = m.captured(3);
    if (columns.startsWith(QLatin1String("DISTINCT"), Qt::CaseInsensitive)) return {};
    if (forbidden.match(columns).hasMatch() || forbidden.match(rest).hasMatch()) return {};
    if (subquery.match(columns).hasMatch() || secondTable.match(rest).hasMatch()) return {};
    return {columns, unbracketed(m.captured(2)), m.captured(2), rest};
}

// What OpenRecordset makes of a text: a table's name, or a plain SELECT
// from one table. The same few texts come back again and again, and
// parsing one costs more than reading a small result.
struct SourceForm {
    bool plainName = false;
    SingleTable single;
};
SourceForm sourceForm(const QString& sql) {
    static thread_local QHash<QString, SourceForm> known;
    if (auto it = known.constFind(sql); it != known.constEnd()) return *it;
    static const QRegularExpression plainName(QStringLiteral("^(\\[[^\\]]+\\]|\"[^\"]+\"|\\w+)$"));
    SourceForm form;
    form.plainName = plainName.match(sql).hasMatch();
    if (!form.plainName) form.single = singleTableForm(sql);
    if (known.size() >= 512) known.clear();
    return *known.insert(sql, form);
}

std::shared_ptr<WorkspaceState>& defaultWorkspace() {
    static auto s = [] {
        auto state = std::make_shared<WorkspaceState>();
        state->keepsIdle = true;  // the windows' workspace
        return state;
    }();
    return s;
}

// What a kept server connection must match besides its name: the password
// and the transport settings it was opened with (in memory only).
QByteArray serverCredential(const ServerAddress& a) {
    return (a.password + QChar(0) + a.sslMode + QChar(0) + a.sslRootCert).toUtf8();
}

QString canonical(const QString& path) {
    if (path.startsWith(QLatin1String("server:"))) return path;
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

} // namespace

QString ServerAddress::key() const {
    if (!service.isEmpty()) return QStringLiteral("server:service=%1/%2@%3").arg(service, database, user);
    return QStringLiteral("server:%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

// ---------------------------------------------------------------- Field

int Field::column() const { return column_ >= 0 ? column_ : rs_->column(name_); }

QVariant Field::Value() const {
    if (!rs_) raise(errObjectNotSet);
    RecordsetImpl& r = *rs_;
    r.check();
    const int c = column();
    if (r.mode != RecordsetImpl::EditMode::None && r.buffer.contains(c)) return r.buffer.value(c);
    if (r.mode == RecordsetImpl::EditMode::AddNew) return QVariant();
    r.checkCurrent();
    return r.rows[size_t(r.pos)][size_t(c)];
}

Field& Field::operator=(const QVariant& value) {
    if (!rs_) raise(errObjectNotSet);
    RecordsetImpl& r = *rs_;
    r.check();
    const int c = r.column(name_);
    if (r.mode == RecordsetImpl::EditMode::None) raise(errReserved, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    r.buffer.insert(c, value);
    return *this;
}

// ---------------------------------------------------------------- Recordset

RecordsetImpl& Recordset::impl() const {
    if (!d_) raise(errObjectNotSet);
    d_->check();
    return *d_;
}

Field Recordset::Fields(const QString& name) const {
    const int column = impl().column(name);
    return Field(d_, name, column);
}

QStringList Recordset::FieldNames() const { return impl().names; }

bool Recordset::isEOF() const {
    auto& r = impl();
    return r.pos >= int(r.rows.size()) || r.rows.empty();
}

bool Recordset::isBOF() const {
    auto& r = impl();
    return r.pos < 0 || r.rows.empty();
}

void Recordset::MoveFirst() {
    auto& r = impl();
    if (r.rows.empty()) raise(errNoCurrentRecord);
    // A forward-only recordset is at its first row until it moves on.
    if (r.forwardOnly && r.passed > 0) raise(errNotSupported);
    r.leaveRow();
    r.pos = 0;
}

void Recordset::MoveLast() {
    auto& r = impl();
    if (r.forwardOnly) raise(errNotSupported);
    if (r.rows.empty()) raise(errNoCurrentRecord);
    r.leaveRow();
    r.pos = int(r.rows.size()) - 1;
}

void Recordset::MoveNext() {
    auto& r = impl();
    if (r.pos >= int(r.rows.size())) raise(errNoCurrentRecord);
    const bool slid = r.currentDeleted;  // the next row slid into place
    r.leaveRow();
    if (r.forwardOnly) r.advance();
    else if (!slid) ++r.pos;
}

void Recordset::MovePrevious() {
    auto& r = impl();
    if (r.forwardOnly) raise(errNotSupported);
    if (r.pos < 0) raise(errNoCurrentRecord);
    r.leaveRow();
    --r.pos;
}

void Recordset::MoveTo(int position) {
    auto& r = impl();
    r.leaveRow();
    if (r.forwardOnly) {
        if (position < r.passed) raise(errNotSupported);
        while (r.passed < position && !r.rows.empty()) r.advance();
        return;
    }
    r.pos = std::clamp(position, -1, int(r.rows.size()));
}

int Recordset::AbsolutePosition() const {
    auto& r = impl();
    return r.forwardOnly ? r.passed : r.pos;
}

int Recordset::RecordCount() const {
    auto& r = impl();
    return int(r.rows.size()) + (r.forwardOnly ? r.passed : 0);
}

void Recordset::AddNew() {
    auto& r = impl();
    if (r.table.isEmpty()) raise(errReadOnly);
    r.mode = RecordsetImpl::EditMode::AddNew;
    r.buffer.clear();
}

void Recordset::Edit() {
    auto& r = impl();
    if (r.table.isEmpty()) raise(errReadOnly);
    r.checkCurrent();
    r.mode = RecordsetImpl::EditMode::Edit;
    r.buffer.clear();
}

void Recordset::CancelUpdate() {
    auto& r = impl();
    r.mode = RecordsetImpl::EditMode::None;
    r.buffer.clear();
}

void Recordset::Update() {
    auto& r = impl();
    if (r.mode == RecordsetImpl::EditMode::None)
        raise(errReserved, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    engine::Engine& e = r.db->e();
    QStringList assigns, names;
    QVariantList values;
    for (auto it = r.buffer.begin(); it != r.buffer.end(); ++it) {
        const QString& name = r.origins[it.key()];
        if (name.isEmpty()) raise(errReadOnly);  // a computed column
        names << quoteIdentifier(name);
        assigns << quoteIdentifier(name) + QStringLiteral(" = ?");
        values << stored(it.value(), e.column(r.table, name));
    }
    QVariant key;
    if (r.mode == RecordsetImpl::EditMode::Edit) {
        r.checkCurrent();
        key = r.keys[size_t(r.pos)];
        if (!assigns.isEmpty()) {
            QVariantList params = values;
            params << key;
            const int changed = e.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                              .arg(quoteIdentifier(r.table), assigns.join(QLatin1String(", ")),
                                                   r.keyColumn),
                                          params);
            // Another session deleted the row since it was read.
            if (changed == 0) raise(errRecordDeleted);
        }
    } else {
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(r.table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(r.table), names.join(QLatin1String(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QLatin1String(", ")));
        e.execute(sql, values);
        key = e.lastInsertId();
    }
    // Read the stored row back, so defaults and rounding show as stored.
    QStringList select;
    for (const QString& origin : r.origins)
        select << (origin.isEmpty() ? QStringLiteral("NULL") : quoteIdentifier(origin));
    const engine::Rows back = e.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(select.join(QLatin1String(", ")), quoteIdentifier(r.table), r.keyColumn),
                                      {key});
    if (back.values.empty()) raise(errRecordDeleted);
    std::vector<QVariant> row;
    for (int i = 0; i < r.names.size(); ++i) {
        const bool computed = r.origins[i].isEmpty();
        if (computed && r.mode == RecordsetImpl::EditMode::Edit) row.push_back(r.rows[size_t(r.pos)][size_t(i)]);
        else row.push_back(computed ? QVariant() : shaped(back.values[0][size_t(i)], r.shapes[size_t(i)]));
    }
    if (r.mode == RecordsetImpl::EditMode::Edit) {
        r.rows[size_t(r.pos)] = row;
    } else {
        r.rows.push_back(row);
        r.keys.push_back(key);
    }
    r.mode = RecordsetImpl::EditMode::None;
    r.buffer.clear();
}

void Recordset::Delete() {
    auto& r = impl();
    if (r.table.isEmpty()) raise(errReadOnly);
    r.checkCurrent();
    r.db->e().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteIdentifier(r.table), r.keyColumn),
                      {r.keys[size_t(r.pos)]});
    r.rows.erase(r.rows.begin() + r.pos);
    r.keys.erase(r.keys.begin() + r.pos);
    r.currentDeleted = true;
}

void Recordset::Close() {
    if (!d_) raise(errObjectNotSet);
    d_->closed = true;
    d_->stream.reset();
    d_->pending.clear();
}

// ---------------------------------------------------------------- Database

namespace {
StatementWatch& statementWatch() {
    static StatementWatch watch;
    return watch;
}
// Before a statement: the watch sees it, once, never from inside itself.
void watchStatement(const QString& sql) {
    static bool watching = false;
    StatementWatch& watch = statementWatch();
    if (!watch || watching) return;
    watching = true;
    struct Done {
        ~Done() { watching = false; }
    } done;
    watch(sql);
}
} // namespace

void SetStatementWatch(StatementWatch watch) { statementWatch() = std::move(watch); }

DatabaseImpl& Database::impl() const {
    if (!d_) raise(errObjectNotSet);
    d_->check();
    return *d_;
}

void Database::Execute(const QString& sql, const QVariantList& params) {
    watchStatement(sql);
    DatabaseImpl& d = impl();
    engine::Engine& e = d.e();
    d.conn->changes = 0;
    d.conn->changes = e.execute(sql, params.isEmpty() ? params : storedParameters(e, sql, params));
}

static void fillRecordset(RecordsetImpl& recordset, engine::Rows rows);

Recordset Database::OpenRecordset(const QString& sqlOrTable, const QVariantList& params, RecordsetType type) {
    watchStatement(sqlOrTable);
    DatabaseImpl& d = impl();
    engine::Engine& e = d.e();
    auto r = std::make_shared<RecordsetImpl>();
    r->db = d_;
    QString sql = sqlOrTable.trimmed();
    const SourceForm form = sourceForm(sql);
    if (type == dbOpenForwardOnly) {
        if (form.plainName) sql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(sql);
        r->forwardOnly = true;
        r->stream = e.stream(sql, params);
        for (const engine::ResultColumn& c : r->stream->columns()) {
            r->names << c.name;
            r->declTypes << c.declType;
            r->origins << QString();
        }
        r->shapes = shapesOf(r->declTypes);
        d.conn->streams.push_back(r);
        r->advance();
        return Recordset(r);
    }
    if (form.plainName) {
        r->table = unbracketed(sql);
        r->keyColumn = e.table(r->table).key;
        sql = QStringLiteral("SELECT %1 AS %2, * FROM %3").arg(r->keyColumn, kRowIdColumn, quoteIdentifier(r->table));
    } else if (const SingleTable& single = form.single; !single.table.isEmpty() && e.knownTable(single.table)) {
        r->table = single.table;
        r->keyColumn = e.table(r->table).key;
        sql = QStringLiteral("SELECT %1 AS %2, %3 FROM %4%5")
                  .arg(r->keyColumn, kRowIdColumn, single.columns, single.tableText, single.rest);
    }
    fillRecordset(*r, e.query(sql, params));
    return Recordset(r);
}

// The rows of a statement into a recordset, the table's key (when it has a
// table) taken apart from the values.
static void fillRecordset(RecordsetImpl& recordset, engine::Rows rows) {
    RecordsetImpl* r = &recordset;
    const int first = r->table.isEmpty() ? 0 : 1;
    for (size_t i = size_t(first); i < rows.columns.size(); ++i) {
        const engine::ResultColumn& c = rows.columns[i];
        r->names << c.name;
        r->declTypes << c.declType;
        r->origins << (c.table.compare(r->table, Qt::CaseInsensitive) == 0 ? c.origin : QString());
    }
    r->shapes = shapesOf(r->declTypes);
    // Each row is shaped where it stands and moved over: no second copy.
    r->rows.reserve(rows.values.size());
    for (auto& raw : rows.values) {
        if (first) {
            r->keys.push_back(std::move(raw[0]));
            raw.erase(raw.begin());
        }
        // Only a whole number takes a shape: the other values stay as they
        // are, uncopied.
        for (size_t i = 0; i < raw.size(); ++i)
            if (raw[i].typeId() == QMetaType::LongLong) shapeWhole(raw[i], r->shapes[i]);
        r->rows.push_back(std::move(raw));
    }
}

std::vector<Recordset> Database::OpenRecordsets(const std::vector<Read>& reads) {
    for (const Read& read : reads) watchStatement(read.sql);
    DatabaseImpl& d = impl();
    engine::Engine& e = d.e();
    std::vector<engine::Statement> statements;
    statements.reserve(reads.size());
    for (const Read& read : reads) statements.push_back({read.sql.trimmed(), read.params, read.onePlan});
    std::vector<engine::Rows> rows = e.queries(statements);
    std::vector<Recordset> out;
    out.reserve(rows.size());
    for (engine::Rows& one : rows) {
        auto r = std::make_shared<RecordsetImpl>();
        r->db = d_;
        fillRecordset(*r, std::move(one));
        out.push_back(Recordset(r));
    }
    return out;
}

QVariant Database::Scalar(const QString& sql, const QVariantList& params) {
    watchStatement(sql);
    const engine::Rows rows = impl().e().query(sql, params);
    if (rows.values.empty() || rows.columns.empty()) return QVariant();
    return shaped(rows.values[0][0], rows.columns[0].declType);
}

bool Database::TableExists(const QString& table) { return impl().e().tableExists(table); }

bool Database::ColumnExists(const QString& table, const QString& column) {
    engine::Engine& e = impl().e();
    e.forgetTables();
    if (!e.tableExists(table)) return false;
    return e.table(table).columns.contains(column.toLower());
}

int Database::RecordsAffected() const { return impl().conn->changes; }

qint64 Database::LastInsertId() const { return impl().quiet().lastInsertId(); }

QString Database::Name() const { return impl().quiet().name(); }

bool Database::IsServer() const { return impl().quiet().isServer(); }

ChangeMark Database::CurrentChangeMark() {
    try {
        return changeMark();
    } catch (const DaoError&) {
        return {};  // not read: whoever compares it reads what it needs again
    }
}

ChangeMark Database::changeMark() {
    DatabaseImpl& d = impl();
    engine::Engine& e = d.e();
    const auto value = [&e](const QString& sql) {
        const engine::Rows rows = e.query(sql, {});
        return rows.values.empty() || rows.values[0].empty() ? QString() : rows.values[0][0].toString();
    };
    ChangeMark mark;
    if (e.isServer()) {
        // The transactions that wrote to this database and committed, as its
        // tables' triggers count them (serverdb::watchWrites), this session's
        // apart from the others'; not read when a table of it has no such
        // trigger, whose writes would not count. A transaction still writing
        // is not counted yet; the check that matters is read under the
        // writers' lock, which waits for it.
        const engine::Rows rows = e.query(
            QStringLiteral("SELECT pg_backend_pid() AS session, "
                           "(SELECT COALESCE(SUM(writes), 0) FROM tallyra_writes WHERE backend <> pg_backend_pid()) "
                           "AS others, "
                           "(SELECT COALESCE(SUM(writes), 0) FROM tallyra_writes WHERE backend = pg_backend_pid()) "
                           "AS own, "
                           "(SELECT COUNT(*) FROM pg_tables t WHERE t.schemaname = current_schema() AND "
                           "t.tablename <> 'tallyra_writes' AND NOT EXISTS (SELECT 1 FROM pg_trigger g "
                           "JOIN pg_class c ON c.oid = g.tgrelid WHERE c.relname = t.tablename AND "
                           "c.relnamespace = CAST(current_schema() AS regnamespace) AND "
                           "g.tgname = 'tallyra_written' AND g.tgenabled <> 'D')) AS unwatched"),
            {});
        if (rows.values.size() != 1 || rows.values[0].size() != 4) return {};
        bool session = false, others = false, own = false, counted = false;
        mark.connection = rows.values[0][0].toLongLong(&session);
        mark.others = rows.values[0][1].toLongLong(&others);
        mark.own = rows.values[0][2].toLongLong(&own);
        const qint64 unwatched = rows.values[0][3].toLongLong(&counted);
        return session && others && own && counted && unwatched == 0 ? mark : ChangeMark{};
    }
    bool versionRead = false, changesRead = false;
    mark.connection = d.conn->serial;
    mark.others = value(QStringLiteral("PRAGMA data_version")).toLongLong(&versionRead);
    mark.own = value(QStringLiteral("SELECT total_changes()")).toLongLong(&changesRead);
    return versionRead && changesRead ? mark : ChangeMark{};
}

CommitMark Database::LostCommit() const { return impl().quiet().lostCommit(); }

CommitMark Database::CurrentCommitMark() const { return impl().quiet().currentCommit(); }

CommitOutcome Database::OutcomeOf(const CommitMark& mark) {
    if (!mark.isSet()) return CommitOutcome::Unknown;
    return impl().e().outcomeOf(mark);
}

std::optional<CommitOutcome> Database::OutcomeNow(const CommitMark& mark) {
    if (!mark.isSet()) return CommitOutcome::Unknown;
    return impl().e().outcomeNow(mark);
}

bool NothingElseWritten(const ChangeMark& before, const ChangeMark& after, bool ownWritesAllowed) {
    if (!before.read() || !after.read() || before.connection != after.connection ||
        before.running != after.running)
        return false;
    // Another connection's commit moves `others` (the file's version, the
    // server's count of the other sessions' transactions); this one's own
    // writes move only `own`.
    return after.others == before.others && (ownWritesAllowed || after.own == before.own);
}

void Database::BeginTrans(bool exclusive) {
    impl().e().begin(exclusive ? engine::Lock::Exclusive : engine::Lock::Writers);
}

void Database::BeginRead() { impl().e().beginRead(); }

void Database::CommitTrans() { impl().e().commit(); }

void Database::Rollback() { impl().e().rollback(); }

bool Database::InTransaction() const { return impl().quiet().inTransaction(); }

bool Database::HoldRunLock(const QByteArray& run) { return impl().e().holdRunLock(run); }

void Database::ReleaseRunLock() { impl().e().releaseRunLock(); }

void Database::BackupTo(const QString& path) { impl().e().backupTo(path); }

void Database::Close() {
    if (!d_) raise(errObjectNotSet);
    d_->release();
}

bool Database::isOpen() const { return d_ && d_->valid(); }

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database db, bool exclusive) : db_(std::move(db)) { db_.BeginTrans(exclusive); }

Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.Rollback();
    } catch (const DaoError&) {
        // The connection is gone: nothing was committed, nothing to undo.
    }
}

void Transaction::Commit() {
    db_.CommitTrans();
    done_ = true;
}

// ---------------------------------------------------------------- ReadTransaction

ReadTransaction::ReadTransaction(Database db) : db_(std::move(db)) {
    if (db_.InTransaction()) return;
    db_.BeginRead();
    own_ = true;
}

ReadTransaction::~ReadTransaction() {
    try {
        End();
    } catch (const DaoError&) {
        // The connection is gone: its transaction with it.
    }
}

void ReadTransaction::End() {
    if (!std::exchange(own_, false)) return;
    db_.Rollback();
}

// ---------------------------------------------------------------- Workspace

WorkspaceState& Workspace::state() const {
    if (!d_) raise(errObjectNotSet);
    return *d_;
}

Database Workspace::adopt(std::unique_ptr<engine::Engine> e, const QString& name, const QByteArray& key) {
    WorkspaceState& ws = state();
    auto& all = ws.connections;
    all.erase(std::remove_if(all.begin(), all.end(), [](const auto& w) { return w.expired(); }), all.end());
    static std::atomic<qint64> serials{0};
    auto c = std::make_shared<Connection>();
    c->serial = ++serials;
    c->engine = std::move(e);
    c->name = name;
    c->key = key;
    c->home = d_;  // an exclusive or read-only file connection is never kept (readyForReuse)
    all.push_back(c);
    return Database(std::make_shared<DatabaseImpl>(c));
}

Database Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    QString key;
    // The password is the last item: it may itself hold a semicolon.
    static const QRegularExpression pwd(QStringLiteral("(?:^|;)\\s*PWD=(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = pwd.match(connect); m.hasMatch()) key = m.captured(1);
    // The workspace shares one connection per file: a second opening (by
    // its path alone, or with the same key) is handed the open one.
    const bool shared = !exclusive && !readOnly;
    if (shared) {
        Database open = FindOpen(path);
        if (open.isSet() && (key.isEmpty() || open.d_->conn->key == key.toUtf8())) return open;
        // An idle connection of the file opened with the same key.
        if (auto kept = state().take(canonical(path), key.toUtf8()))
            return adopt(std::move(kept), canonical(path), key.toUtf8());
    }
    auto e = engine::openSqlite(path, readOnly, false, exclusive, key.toUtf8(), gBusyTimeoutMs);
    ++gConnectionsOpened;
    return adopt(std::move(e), canonical(path), key.toUtf8());
}

Database Workspace::CreateDatabase(const QString& path, const QString& key) {
    auto e = engine::openSqlite(path, false, true, false, key.toUtf8(), gBusyTimeoutMs);
    ++gConnectionsOpened;
    return adopt(std::move(e), canonical(path), key.toUtf8());
}

Database Workspace::OpenServerDatabase(const ServerAddress& address) {
    if (Database open = FindOpen(address.key()); open.isSet()) return open;
    const QByteArray credential = serverCredential(address);
    if (auto kept = state().take(address.key(), credential))
        return adopt(std::move(kept), address.key(), credential);
    auto e = engine::openServer(address);
    ++gConnectionsOpened;
    return adopt(std::move(e), address.key(), credential);
}

void Workspace::Close() {
    auto& all = state().connections;
    for (auto& w : all)
        if (auto c = w.lock()) c->close();
    all.clear();
}

Database Workspace::FindOpen(const QString& path) const {
    const QString wanted = canonical(path);
    for (const auto& w : state().connections)
        if (auto c = w.lock(); c && !c->closed() && c->name == wanted)
            return Database(std::make_shared<DatabaseImpl>(c));
    return Database();
}

Workspace DBEngine::Workspaces(int index) {
    if (index != 0) raise(errItemNotFound, QString::number(index));
    return Workspace(defaultWorkspace());
}

Workspace DBEngine::CreateWorkspace() { return Workspace(std::make_shared<WorkspaceState>()); }

void DBEngine::setBusyTimeout(int milliseconds) { gBusyTimeoutMs = milliseconds; }
int DBEngine::busyTimeout() { return gBusyTimeoutMs; }

QByteArray DBEngine::RunHolding(const QString& path) { return engine::runLockFileHolder(path); }

// ---------------------------------------------------------------- DataControl

void DataControl::Refresh() {
    if (DatabaseName.isEmpty()) raise(errFileNotFound, DatabaseName);
    Workspace ws = DBEngine::Workspaces(0);
    const bool wasClosed = db_.isSet() && !db_.isOpen();
    if (!db_.isOpen() || db_.d_->conn->name != canonical(DatabaseName)) {
        Database open = ws.FindOpen(DatabaseName);
        // A control whose database was closed under it (another window
        // disconnected) stays invalid until its window connects again; a
        // server database is only ever reached through its window's
        // connection, which holds the password.
        if (!open.isSet() && (wasClosed || DatabaseName.startsWith(QLatin1String("server:")))) raise(errObjectInvalid);
        db_ = open.isSet() ? open : ws.OpenDatabase(DatabaseName);
    }
    // A forward-only read this control alone holds is given back before the
    // next statement, rather than read to its end.
    if (rs_.d_ && rs_.d_.use_count() == 1) rs_.d_->stream.reset();
    if (!RecordSource.isEmpty()) rs_ = db_.OpenRecordset(RecordSource, RecordSourceParameters, RecordsetType);
    else rs_ = Recordset();
    refreshed_ = true;
}

Recordset& DataControl::recordset() {
    if (!refreshed_ || !rs_.isSet()) raise(errObjectNotSet);
    return rs_;
}

Database DataControl::database() const {
    if (!refreshed_) raise(errObjectNotSet);
    return db_;
}

// ---------------------------------------------------------------- streams

void Database::ReadForward(const QString& sql, const QVariantList& params,
                           const std::function<bool(const QStringList&, const std::vector<QVariant>&)>& row) {
    watchStatement(sql);
    const std::unique_ptr<engine::RowStream> stream = impl().e().stream(sql, params);
    QStringList names, declTypes;
    for (const engine::ResultColumn& c : stream->columns()) {
        names << c.name;
        declTypes << c.declType;
    }
    const std::vector<Shape> shapes = shapesOf(declTypes);
    std::vector<QVariant> raw, shapedRow(stream->columns().size());
    while (stream->next(raw)) {
        for (size_t i = 0; i < raw.size(); ++i) shapedRow[i] = shaped(raw[i], shapes[i]);
        if (!row(names, shapedRow)) break;
    }
}

void Database::ReadTyped(const QString& sql, const QVariantList& params,
                         const std::function<void(const TypedRow& row)>& row) {
    watchStatement(sql);
    impl().e().readTyped(sql, params, row);
}

struct RowWriter::State {
    std::shared_ptr<DatabaseImpl> db;
    std::unique_ptr<engine::RowSink> stream;
    std::vector<ColumnRule> columns;
    std::vector<QVariant> values;

    engine::RowSink& open() const {
        db->check();
        if (!stream) raise(errObjectInvalid);
        return *stream;
    }
};

RowWriter::RowWriter() = default;
RowWriter::RowWriter(RowWriter&&) noexcept = default;
RowWriter& RowWriter::operator=(RowWriter&&) noexcept = default;

RowWriter::~RowWriter() {
    // A connection closed meanwhile took the stream's rows with it.
    if (d_ && d_->stream && !d_->db->valid()) d_->stream->orphan();
}

void RowWriter::Add(const std::vector<QVariant>& values) {
    if (!d_) raise(errObjectNotSet);
    engine::RowSink& stream = d_->open();
    if (values.size() != d_->columns.size())
        raise(errTooFewParameters,
              QStringLiteral("(%1 values expected, %2 given)").arg(d_->columns.size()).arg(values.size()));
    for (size_t i = 0; i < values.size(); ++i) d_->values[i] = stored(values[i], d_->columns[i]);
    stream.add(d_->values);
}

void RowWriter::Finish() {
    if (!d_) raise(errObjectNotSet);
    d_->open().finish();
    d_->stream.reset();
}

RowWriter Database::StreamInto(const QString& table, const QStringList& columns) {
    DatabaseImpl& d = impl();
    engine::Engine& e = d.e();
    RowWriter w;
    w.d_ = std::make_unique<RowWriter::State>();
    w.d_->db = d_;
    for (const QString& c : columns) w.d_->columns.emplace_back(e.column(table, c));
    w.d_->values.resize(size_t(columns.size()));
    w.d_->stream = e.streamInto(table, columns);
    return w;
}

// ---------------------------------------------------------------- numbers

QString sqlNumber(qint64 value) { return QString::number(value); }

QString sqlNumber(double value) {
    if (!std::isfinite(value)) raise(errReserved, QStringLiteral("not a number"));
    return QString::number(value, 'g', 17);
}

namespace testing {
qint64 ConnectionsOpened() { return gConnectionsOpened.load(); }
} // namespace testing

QString sqlNumberList(const std::vector<qint64>& values) {
    QStringList parts;
    for (qint64 v : values) parts << sqlNumber(v);
    return QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

} // namespace dao

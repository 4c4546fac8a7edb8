#include "db/Dao.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dao {

namespace {
int gBusyTimeoutMs = 3000;
const QString kRowIdColumn = QStringLiteral("__rowid__");
} // namespace

// ---------------------------------------------------------------- impl types

struct WorkspaceState {
    std::vector<std::weak_ptr<DatabaseImpl>> databases;
};

struct ColumnInfo {
    QString declType;  // upper case, as declared
    int textSize = 0;  // TEXT(n): n; 0 = unbounded
    bool yesNo() const { return declType.startsWith(QLatin1String("YESNO")) || declType.startsWith(QLatin1String("BIT")); }
    bool single() const { return declType.startsWith(QLatin1String("SINGLE")); }
};

struct DatabaseImpl {
    sqlite3* db = nullptr;
    QString path;
    QByteArray key;  // kept in memory only, to key backups alike
    bool keyed = false;
    bool closed = false;
    int changes = 0;
    QHash<QString, QHash<QString, ColumnInfo>> columns;  // by lower-case table

    ~DatabaseImpl() { close(); }
    void close() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        closed = true;
        columns.clear();
    }
    void check() const {
        if (closed || !db) raise(errObjectInvalid);
    }
    [[noreturn]] void fail(int rc) const {
        throw errorFromSqlite(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(), keyed);
    }
    const QHash<QString, ColumnInfo>& tableColumns(const QString& table);
};

struct RecordsetImpl {
    std::shared_ptr<DatabaseImpl> db;
    QStringList names;        // visible columns
    QStringList declTypes;    // per visible column
    std::vector<std::vector<QVariant>> rows;
    std::vector<qint64> rowIds;  // when updatable
    QString table;               // base table when updatable
    int pos = 0;
    bool closed = false;
    bool currentDeleted = false;
    enum class EditMode { None, Edit, AddNew } mode = EditMode::None;
    QHash<int, QVariant> buffer;  // column index -> pending value

    void check() const {
        if (closed || !db || db->closed) raise(errObjectInvalid);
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

// ---------------------------------------------------------------- statements

namespace {

// Reads a column of the current step, normalised as the program expects.
QVariant readColumn(sqlite3_stmt* st, int i, const QString& declType) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        if (declType.startsWith(QLatin1String("YESNO")) || declType.startsWith(QLatin1String("BIT")))
            return QVariant(int(v != 0 ? -1 : 0));
        if (declType.startsWith(QLatin1String("SINGLE")) || declType.startsWith(QLatin1String("DOUBLE")) ||
            declType.startsWith(QLatin1String("REAL")) || declType.startsWith(QLatin1String("CURRENCY")))
            return QVariant(double(v));
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QVariant(QString::fromUtf8(text ? text : "", sqlite3_column_bytes(st, i)));
    }
    }
}

class Statement {
public:
    Statement(DatabaseImpl& d, const QString& sql, const QVariantList& params, const char** tail = nullptr,
              const QByteArray* utf8 = nullptr)
        : d_(d) {
        const QByteArray own = utf8 ? QByteArray() : sql.toUtf8();
        const QByteArray& text = utf8 ? *utf8 : own;
        const char* t = nullptr;
        const int rc = sqlite3_prepare_v2(d.db, text.constData(), int(text.size()), &st_, &t);
        if (rc != SQLITE_OK) d.fail(rc);
        if (tail) *tail = t;
        bind(params);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while a row is ready.
    bool step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        d_.fail(rc);
    }
    sqlite3_stmt* get() const { return st_; }
    bool empty() const { return st_ == nullptr; }

private:
    void bind(const QVariantList& params) {
        if (!st_) return;
        if (sqlite3_bind_parameter_count(st_) != params.size())
            raise(errTooFewParameters, QStringLiteral("(%1 parameters expected, %2 given)")
                                           .arg(sqlite3_bind_parameter_count(st_))
                                           .arg(params.size()));
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            const int n = i + 1;
            int rc = SQLITE_OK;
            if (v.isNull() && v.typeId() != QMetaType::QString) {
                rc = sqlite3_bind_null(st_, n);
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                    rc = sqlite3_bind_int(st_, n, v.toBool() ? 1 : 0);
                    break;
                case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
                case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULong:
                case QMetaType::ULongLong: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
                    rc = sqlite3_bind_int64(st_, n, v.toLongLong());
                    break;
                case QMetaType::Double: case QMetaType::Float:
                    rc = sqlite3_bind_double(st_, n, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob(st_, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray s = v.toString().toUtf8();
                    rc = sqlite3_bind_text(st_, n, s.constData() ? s.constData() : "", int(s.size()),
                                           SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK) d_.fail(rc);
        }
    }

    DatabaseImpl& d_;
    sqlite3_stmt* st_ = nullptr;
};

// Whether the text holds a statement, not only blanks and comments.
bool hasStatement(sqlite3* db, const char* from, const char* end) {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db, from, int(end - from), &st, nullptr);
    sqlite3_finalize(st);
    return rc != SQLITE_OK || st != nullptr;
}

QString quoteIdentifier(const QString& name) {
    QString n = name;
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

int collateLocale(void*, int n1, const void* s1, int n2, const void* s2) {
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(QString::fromUtf8(static_cast<const char*>(s1), n1),
                            QString::fromUtf8(static_cast<const char*>(s2), n2));
}

// A SELECT from one table that can be addressed by rowid: the statement
// with the rowid put first, and the table; else empty.
std::pair<QString, QString> updatableForm(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*SELECT\\s+(.*?)\\s+FROM\\s+(\\[[^\\]]+\\]|\\w+)(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression forbidden(QStringLiteral("\\b(JOIN|GROUP\\s+BY|UNION|COUNT|SUM|MAX|MIN|AVG)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // A second table after the first, with or without an alias.
    static const QRegularExpression secondTable(QStringLiteral("^\\s*(?:(?:AS\\s+)?\\w+\\s*)?,"),
                                                QRegularExpression::CaseInsensitiveOption);
    // A subquery among the columns: its FROM is not the statement's.
    static const QRegularExpression subquery(QStringLiteral("\\bSELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return {};
    const QString rest = m.captured(3);
    if (m.captured(1).startsWith(QLatin1String("DISTINCT"), Qt::CaseInsensitive)) return {};
    if (forbidden.match(m.captured(1)).hasMatch() || forbidden.match(rest).hasMatch()) return {};
    if (subquery.match(m.captured(1)).hasMatch() || secondTable.match(rest).hasMatch()) return {};
    QString table = m.captured(2);
    if (table.startsWith(QLatin1Char('['))) table = table.mid(1, table.size() - 2);
    const QString rewritten = QStringLiteral("SELECT rowid AS %1, %2 FROM %3 %4")
                                  .arg(kRowIdColumn, m.captured(1), m.captured(2), rest);
    return {rewritten, table};
}

std::shared_ptr<DatabaseImpl> openFile(const QString& path, bool readOnly, bool create, const QString& key) {
    auto d = std::make_shared<DatabaseImpl>();
    d->path = path;
    d->keyed = !key.isEmpty();
    d->key = key.toUtf8();
    const QFileInfo info(path);
    if (!create && !info.exists()) {
        d->closed = true;
        raise(info.dir().exists() ? errFileNotFound : errInvalidPath, path);
    }
    if (create && info.exists()) raise(errDatabaseExists, path);
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create) flags |= SQLITE_OPEN_CREATE;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &d->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const bool exists = QFileInfo::exists(path);
        d->close();
        raise(exists ? errCannotOpenFile : errFileNotFound, path);
    }
    if (d->keyed) sqlite3_key(d->db, d->key.constData(), int(d->key.size()));
    sqlite3_busy_timeout(d->db, gBusyTimeoutMs);
    sqlite3_create_collation_v2(d->db, "LOCALE", SQLITE_UTF8, nullptr, collateLocale, nullptr);
    // Reading the schema proves the key and the format.
    rc = sqlite3_exec(d->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        DaoError e = errorFromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(d->db)), d->keyed);
        if (e.number() == errUnrecognizedFormat) e = DaoError(errUnrecognizedFormat, errorDescription(errUnrecognizedFormat, path));
        d->close();
        throw e;
    }
    sqlite3_exec(d->db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return d;
}

std::shared_ptr<WorkspaceState>& defaultWorkspace() {
    static auto s = std::make_shared<WorkspaceState>();
    return s;
}

QString canonical(const QString& path) {
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

} // namespace

const QHash<QString, ColumnInfo>& DatabaseImpl::tableColumns(const QString& table) {
    const QString key = table.toLower();
    auto it = columns.find(key);
    if (it != columns.end()) return *it;
    QHash<QString, ColumnInfo> cols;
    Statement st(*this, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), {});
    static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
    while (st.step()) {
        ColumnInfo info;
        info.declType = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2))).toUpper();
        if (info.declType.startsWith(QLatin1String("TEXT")) || info.declType.startsWith(QLatin1String("VARCHAR"))) {
            const auto m = size.match(info.declType);
            if (m.hasMatch()) info.textSize = m.captured(1).toInt();
        }
        cols.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))).toLower(), info);
    }
    return *columns.insert(key, cols);
}

// ---------------------------------------------------------------- Field

QVariant Field::Value() const {
    if (!rs_) raise(errObjectNotSet);
    RecordsetImpl& r = *rs_;
    r.check();
    const int c = r.column(name_);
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
    impl().column(name);
    return Field(d_, name);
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
    r.leaveRow();
    r.pos = 0;
}

void Recordset::MoveLast() {
    auto& r = impl();
    if (r.rows.empty()) raise(errNoCurrentRecord);
    r.leaveRow();
    r.pos = int(r.rows.size()) - 1;
}

void Recordset::MoveNext() {
    auto& r = impl();
    if (r.pos >= int(r.rows.size())) raise(errNoCurrentRecord);
    const bool slid = r.currentDeleted;  // the next row slid into place
    r.leaveRow();
    if (!slid) ++r.pos;
}

void Recordset::MovePrevious() {
    auto& r = impl();
    if (r.pos < 0) raise(errNoCurrentRecord);
    r.leaveRow();
    --r.pos;
}

void Recordset::MoveTo(int position) {
    auto& r = impl();
    r.leaveRow();
    r.pos = std::clamp(position, -1, int(r.rows.size()));
}

int Recordset::AbsolutePosition() const { return impl().pos; }

int Recordset::RecordCount() const { return int(impl().rows.size()); }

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
    const auto& cols = r.db->tableColumns(r.table);
    QStringList assigns, names;
    QVariantList values;
    for (auto it = r.buffer.begin(); it != r.buffer.end(); ++it) {
        const QString& name = r.names[it.key()];
        const ColumnInfo info = cols.value(name.toLower());
        QVariant v = it.value();
        if (info.yesNo() && !v.isNull()) v = (v.toLongLong() != 0 || v.toBool()) ? -1 : 0;
        if (info.single() && !v.isNull()) v = double(float(v.toDouble()));
        if (info.textSize > 0 && v.toString().size() > info.textSize) raise(errFieldTooSmall);
        names << quoteIdentifier(name);
        assigns << quoteIdentifier(name) + QStringLiteral(" = ?");
        values << v;
    }
    qint64 rowId = 0;
    if (r.mode == RecordsetImpl::EditMode::Edit) {
        r.checkCurrent();
        rowId = r.rowIds[size_t(r.pos)];
        if (!assigns.isEmpty()) {
            QVariantList params = values;
            params << rowId;
            Statement st(*r.db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                    .arg(quoteIdentifier(r.table), assigns.join(QLatin1String(", "))),
                         params);
            st.step();
            // Another session deleted the row since it was read.
            if (sqlite3_changes(r.db->db) == 0) raise(errRecordDeleted);
        }
    } else {
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(r.table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(r.table), names.join(QLatin1String(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QLatin1String(", ")));
        Statement st(*r.db, sql, values);
        st.step();
        rowId = sqlite3_last_insert_rowid(r.db->db);
    }
    // Read the stored row back, so defaults and rounding show as stored.
    QStringList select;
    for (const QString& n : r.names) select << quoteIdentifier(n);
    Statement back(*r.db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                              .arg(select.join(QLatin1String(", ")), quoteIdentifier(r.table)),
                   {rowId});
    if (!back.step()) raise(errRecordDeleted);
    std::vector<QVariant> row;
    for (int i = 0; i < r.names.size(); ++i) row.push_back(readColumn(back.get(), i, r.declTypes[i]));
    if (r.mode == RecordsetImpl::EditMode::Edit) {
        r.rows[size_t(r.pos)] = row;
    } else {
        r.rows.push_back(row);
        r.rowIds.push_back(rowId);
    }
    r.mode = RecordsetImpl::EditMode::None;
    r.buffer.clear();
}

void Recordset::Delete() {
    auto& r = impl();
    if (r.table.isEmpty()) raise(errReadOnly);
    r.checkCurrent();
    Statement st(*r.db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(r.table)),
                 {r.rowIds[size_t(r.pos)]});
    st.step();
    r.rows.erase(r.rows.begin() + r.pos);
    r.rowIds.erase(r.rowIds.begin() + r.pos);
    r.currentDeleted = true;
}

void Recordset::Close() {
    if (!d_) raise(errObjectNotSet);
    d_->closed = true;
}

// ---------------------------------------------------------------- Database

DatabaseImpl& Database::impl() const {
    if (!d_) raise(errObjectNotSet);
    d_->check();
    return *d_;
}

void Database::Execute(const QString& sql, const QVariantList& params) {
    DatabaseImpl& d = impl();
    d.changes = 0;
    const QByteArray text = sql.toUtf8();
    const char* start = text.constData();
    const char* end = start + text.size();
    bool first = true;
    while (start < end) {
        const QByteArray part(start, int(end - start));
        const char* tail = nullptr;
        Statement st(d, QString(), first ? params : QVariantList(), &tail, &part);
        if (st.empty()) break;
        // Statements after the one that takes the parameters would be
        // skipped unseen: refuse them before anything runs.
        if (!params.isEmpty() && hasStatement(d.db, tail, part.constData() + part.size()))
            raise(errReserved, QStringLiteral("parameters are given to one statement only"));
        while (st.step()) {
        }
        d.changes += sqlite3_changes(d.db);
        start += tail - part.constData();
        if (!params.isEmpty()) break;
        first = false;
    }
    d.columns.clear();  // the schema may have changed
}

Recordset Database::OpenRecordset(const QString& sqlOrTable, const QVariantList& params) {
    DatabaseImpl& d = impl();
    auto r = std::make_shared<RecordsetImpl>();
    r->db = d_;
    QString sql = sqlOrTable.trimmed();
    static const QRegularExpression plainName(QStringLiteral("^\\[?\\w+\\]?$"));
    if (plainName.match(sql).hasMatch()) {
        r->table = sql;
        if (r->table.startsWith(QLatin1Char('['))) r->table = r->table.mid(1, r->table.size() - 2);
        sql = QStringLiteral("SELECT rowid AS %1, * FROM %2").arg(kRowIdColumn, quoteIdentifier(r->table));
    } else {
        const auto [rewritten, table] = updatableForm(sql);
        if (!table.isEmpty()) {
            sql = rewritten;
            r->table = table;
        }
    }
    Statement st(d, sql, params);
    const int n = sqlite3_column_count(st.get());
    const int first = r->table.isEmpty() ? 0 : 1;
    for (int i = first; i < n; ++i) {
        r->names << QString::fromUtf8(sqlite3_column_name(st.get(), i));
        const char* decl = sqlite3_column_decltype(st.get(), i);
        r->declTypes << QString::fromUtf8(decl ? decl : "").toUpper();
    }
    while (st.step()) {
        std::vector<QVariant> row;
        row.reserve(size_t(n - first));
        for (int i = first; i < n; ++i) row.push_back(readColumn(st.get(), i, r->declTypes[i - first]));
        r->rows.push_back(std::move(row));
        if (first) r->rowIds.push_back(sqlite3_column_int64(st.get(), 0));
    }
    return Recordset(r);
}

QVariant Database::Scalar(const QString& sql, const QVariantList& params) {
    DatabaseImpl& d = impl();
    Statement st(d, sql, params);
    if (!st.step()) return QVariant();
    const char* decl = sqlite3_column_decltype(st.get(), 0);
    return readColumn(st.get(), 0, QString::fromUtf8(decl ? decl : "").toUpper());
}

bool Database::TableExists(const QString& table) {
    return Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {table}).toInt() > 0;
}

bool Database::ColumnExists(const QString& table, const QString& column) {
    impl().columns.remove(table.toLower());
    return impl().tableColumns(table).contains(column.toLower());
}

int Database::RecordsAffected() const { return impl().changes; }

qint64 Database::LastInsertId() const { return sqlite3_last_insert_rowid(impl().db); }

QString Database::Name() const { return impl().path; }

void Database::BeginTrans(bool exclusive) {
    Execute(exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::CommitTrans() { Execute(QStringLiteral("COMMIT")); }

void Database::Rollback() {
    if (InTransaction()) Execute(QStringLiteral("ROLLBACK"));
}

bool Database::InTransaction() const { return sqlite3_get_autocommit(impl().db) == 0; }

void Database::BackupTo(const QString& path) {
    DatabaseImpl& d = impl();
    if (QFileInfo::exists(path)) raise(errDatabaseExists, path);
    sqlite3* target = nullptr;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto cleanup = [&] {
        sqlite3_close_v2(target);
    };
    if (rc != SQLITE_OK) {
        cleanup();
        raise(errCannotOpenFile, path);
    }
    // The copy keeps the source's key, so it opens with the same password.
    if (d.keyed) sqlite3_key(target, d.key.constData(), int(d.key.size()));
    sqlite3_backup* b = sqlite3_backup_init(target, "main", d.db, "main");
    if (!b) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(target));
        cleanup();
        QFile::remove(path);
        throw errorFromSqlite(SQLITE_ERROR, msg, d.keyed);
    }
    rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    cleanup();
    if (rc != SQLITE_DONE) {
        QFile::remove(path);
        d.fail(rc);
    }
}

void Database::Close() {
    if (!d_) raise(errObjectNotSet);
    d_->close();
}

bool Database::isOpen() const { return d_ && !d_->closed; }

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

// ---------------------------------------------------------------- Workspace

WorkspaceState& Workspace::state() const {
    if (!d_) raise(errObjectNotSet);
    return *d_;
}

Database Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    QString key;
    // The password is the last item: it may itself hold a semicolon.
    static const QRegularExpression pwd(QStringLiteral("(?:^|;)\\s*PWD=(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = pwd.match(connect); m.hasMatch()) key = m.captured(1);
    auto& dbs = state().databases;
    dbs.erase(std::remove_if(dbs.begin(), dbs.end(), [](const auto& w) { return w.expired(); }), dbs.end());
    // The workspace shares one connection per file: a second opening (by
    // its path alone, or with the same key) is handed the open one.
    if (!exclusive && !readOnly) {
        Database open = FindOpen(path);
        if (open.isSet() && (key.isEmpty() || open.d_->key == key.toUtf8())) return open;
    }
    auto d = openFile(path, readOnly, false, key);
    if (exclusive) sqlite3_exec(d->db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    dbs.push_back(d);
    return Database(d);
}

Database Workspace::CreateDatabase(const QString& path, const QString& key) {
    auto d = openFile(path, false, true, key);
    state().databases.push_back(d);
    return Database(d);
}

void Workspace::Close() {
    auto& dbs = state().databases;
    for (auto& w : dbs)
        if (auto d = w.lock()) d->close();
    dbs.clear();
}

Database Workspace::FindOpen(const QString& path) const {
    const QString wanted = canonical(path);
    for (const auto& w : state().databases)
        if (auto d = w.lock(); d && !d->closed && canonical(d->path) == wanted) return Database(d);
    return Database();
}

Workspace DBEngine::Workspaces(int index) {
    if (index != 0) raise(errItemNotFound, QString::number(index));
    return Workspace(defaultWorkspace());
}

Workspace DBEngine::CreateWorkspace() { return Workspace(std::make_shared<WorkspaceState>()); }

void DBEngine::setBusyTimeout(int milliseconds) { gBusyTimeoutMs = milliseconds; }
int DBEngine::busyTimeout() { return gBusyTimeoutMs; }

// ---------------------------------------------------------------- DataControl

void DataControl::Refresh() {
    if (DatabaseName.isEmpty()) raise(errFileNotFound, DatabaseName);
    Workspace ws = DBEngine::Workspaces(0);
    const bool wasClosed = db_.isSet() && !db_.isOpen();
    if (!db_.isOpen() || canonical(db_.d_->path) != canonical(DatabaseName)) {
        Database open = ws.FindOpen(DatabaseName);
        // A control whose database was closed under it (another window
        // disconnected) stays invalid until its window connects again.
        if (!open.isSet() && wasClosed) raise(errObjectInvalid);
        db_ = open.isSet() ? open : ws.OpenDatabase(DatabaseName);
    }
    if (!RecordSource.isEmpty()) rs_ = db_.OpenRecordset(RecordSource, RecordSourceParameters);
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

// ---------------------------------------------------------------- numbers

QString sqlNumber(qint64 value) { return QString::number(value); }

QString sqlNumber(double value) {
    if (!std::isfinite(value)) raise(errReserved, QStringLiteral("not a number"));
    return QString::number(value, 'g', 17);
}

QString sqlNumberList(const std::vector<qint64>& values) {
    QStringList parts;
    for (qint64 v : values) parts << sqlNumber(v);
    return QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

} // namespace dao

#include "db/SqliteEngine.h"
#include "db/ErrorKinds.h"

#include "db/BackupFile.h"

#include "db/DaoError.h"
#include "db/KeyDerivation.h"
#include "db/RunLockFile.h"
#include "db/SchemaAdmission.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QMutex>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cstring>
#include <functional>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao::engine {

ColumnInfo columnInfo(const QString& declType) {
    ColumnInfo info;
    info.declType = declType.toUpper();
    if (info.declType.startsWith(QLatin1String("TEXT")) || info.declType.startsWith(QLatin1String("VARCHAR"))) {
        static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
        if (const auto m = size.match(info.declType); m.hasMatch()) info.textSize = m.captured(1).toInt();
    }
    return info;
}

namespace {

std::atomic<int> gKeyDerivationRounds{0};
std::atomic<int> gKeyDerivations{0};
std::atomic<bool> gNewFilesInEarlierFormat{false};  // a benchmark's
thread_local bool gEngineDefences = true;  // off only while a test plants

// The two formats of an encrypted file. Files made before the program moved
// to SQLCipher 4 are in SQLCipher 3's (PBKDF2-HMAC-SHA1 with 64,000 rounds,
// 1,024-byte pages, HMAC-SHA1) and stay in it, so that a workstation still
// running an older program goes on sharing them; a file made now takes
// SQLCipher 4's own (PBKDF2-HMAC-SHA512 with 256,000 rounds, 4,096-byte
// pages, HMAC-SHA512). A connection is told the format of its file.
enum class CipherFormat { Version3, Version4 };

struct CipherSettings {
    const EVP_MD* (*digest)();
    int rounds;
    const char* pragma;  // set after the key, before the file is read
};

CipherSettings settingsOf(CipherFormat format) {
    return format == CipherFormat::Version3 ? CipherSettings{EVP_sha1, 64000, "PRAGMA cipher_compatibility = 3"}
                                            : CipherSettings{EVP_sha512, 256000, nullptr};
}

// The formats an existing file is tried in: SQLCipher 3's first, whose key
// costs a fifth of the other's, since every file made before is in it.
constexpr CipherFormat kFormatsTried[] = {CipherFormat::Version3, CipherFormat::Version4};

// The rounds the test programs set, applied after the format's own.
void applyTestRounds(sqlite3* db) {
    if (const int rounds = gKeyDerivationRounds.load(); rounds > 0)
        sqlite3_exec(db, QByteArray("PRAGMA kdf_iter = " + QByteArray::number(rounds)).constData(), nullptr, nullptr,
                     nullptr);
}

void applyFormat(sqlite3* db, CipherFormat format) {
    if (const char* pragma = settingsOf(format).pragma) sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
}

// Gives a connection its password, which SQLCipher derives its key from,
// in the file's format and with the rounds the test programs set (none in
// the program).
void applyKey(sqlite3* db, const QByteArray& key, CipherFormat format) {
    ++gKeyDerivations;  // SQLCipher derives the key from it
    sqlite3_key(db, key.constData(), int(key.size()));
    applyFormat(db, format);
    applyTestRounds(db);
}

// The keys of encrypted files this process derived from their passwords,
// by password, file salt, format and rounds, as SQLCipher derives them
// (PBKDF2 with the format's digest and rounds, unless the test programs
// set fewer, the salt in the file's first 16 bytes): a file's key is
// derived once, and later connections give SQLCipher the derived key itself
// ("x'…'"). Held in memory only, never written or logged.
class DerivedKeys {
public:
    static constexpr int kSaltSize = 16;
    static constexpr int kKeySize = 32;

    // The salt in a file's first bytes; empty when it has none to read.
    static QByteArray saltOf(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray salt = file.read(kSaltSize);
        return salt.size() == kSaltSize ? salt : QByteArray();
    }

    // The derived key of `password` for the file of `salt` in `format`,
    // derived now when not held yet.
    QByteArray keyFor(const QByteArray& salt, const QByteArray& password, CipherFormat format, QByteArray& lookup) {
        const CipherSettings settings = settingsOf(format);
        const int rounds = gKeyDerivationRounds.load() > 0 ? gKeyDerivationRounds.load() : settings.rounds;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(password);
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(salt);
        hash.addData(QByteArray::number(rounds));
        hash.addData(QByteArray::number(int(format)));
        lookup = hash.result();
        {
            const QMutexLocker lock(&mutex_);
            if (const auto it = keys_.find(lookup); it != keys_.end()) return it->second;
        }
        unsigned char derived[kKeySize];
        ++gKeyDerivations;
        if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                              reinterpret_cast<const unsigned char*>(salt.constData()), kSaltSize, rounds,
                              settings.digest(), kKeySize, derived) != 1)
            return {};
        QByteArray raw = "x'" + QByteArray(reinterpret_cast<const char*>(derived), kKeySize).toHex() + "'";
        OPENSSL_cleanse(derived, sizeof derived);
        return raw;
    }
    // A derived key that opened its file: kept for the later connections.
    void remember(const QByteArray& lookup, const QByteArray& raw) {
        const QMutexLocker lock(&mutex_);
        keys_.emplace(lookup, raw);
    }
    // The formats to try the file of `salt` in: the one it opened in
    // before first, so that a later connection derives nothing.
    std::vector<CipherFormat> formatsFor(const QByteArray& salt) {
        std::vector<CipherFormat> order(std::begin(kFormatsTried), std::end(kFormatsTried));
        const QMutexLocker lock(&mutex_);
        if (const auto it = formats_.find(salt); it != formats_.end()) {
            std::erase(order, it->second);
            order.insert(order.begin(), it->second);
        }
        return order;
    }
    void rememberFormat(const QByteArray& salt, CipherFormat format) {
        const QMutexLocker lock(&mutex_);
        formats_[salt] = format;
    }

private:
    QMutex mutex_;
    std::map<QByteArray, QByteArray> keys_;
    std::map<QByteArray, CipherFormat> formats_;
};

DerivedKeys& derivedKeys() {
    static DerivedKeys keys;
    return keys;
}

QString quotedTableName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

int collateLocale(void*, int n1, const void* s1, int n2, const void* s2) {
    // The same bytes are the same text: a sort of names meets them at most
    // of its comparisons (the employees of one unit share its names), each
    // otherwise two conversions and the locale's comparison.
    if (n1 == n2 && (n1 == 0 || std::memcmp(s1, s2, size_t(n1)) == 0)) return 0;
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(QString::fromUtf8(static_cast<const char*>(s1), n1),
                            QString::fromUtf8(static_cast<const char*>(s2), n2));
}

QVariant rawValue(sqlite3_stmt* st, int i, ColumnTexts* texts = nullptr) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        if (texts) return texts->text(text ? text : "", sqlite3_column_bytes(st, i));
        return QVariant(QString::fromUtf8(text ? text : "", sqlite3_column_bytes(st, i)));
    }
    }
}

QString utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

std::vector<ResultColumn> sqliteResultColumns(sqlite3_stmt* st) {
    std::vector<ResultColumn> columns;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        ResultColumn c;
        c.name = utf8(sqlite3_column_name(st, i));
        c.declType = utf8(sqlite3_column_decltype(st, i)).toUpper();
        c.table = utf8(sqlite3_column_table_name(st, i));
        c.origin = utf8(sqlite3_column_origin_name(st, i));
        columns.push_back(c);
    }
    return columns;
}

// What someone added to the file while this connection had it open, by
// lower-case name; looked at again whenever the schema changed.
struct PlantedTables {
    QSet<QString> names;     // neither read nor written, nor named
    QSet<QString> triggered; // tables holding a trigger: not written
};

// Every read and write of a virtual table added meanwhile, whose module's
// code the program never chose, is denied, and every write to a table a
// trigger was added to: the statement is refused as a whole and nothing of
// it runs. (The engine runs no trigger and no view on these connections;
// the write is refused all the same, so that the trigger is named.)
int onlyThePrograms(void* planted, int action, const char* table, const char*, const char*, const char*) {
    const auto* p = static_cast<const PlantedTables*>(planted);
    if ((p->names.isEmpty() && p->triggered.isEmpty()) || !table) return SQLITE_OK;
    const bool writes = action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
    if (!writes && action != SQLITE_READ) return SQLITE_OK;
    const QString name = QString::fromUtf8(table).toLower();
    return p->names.contains(name) || (writes && p->triggered.contains(name)) ? SQLITE_DENY : SQLITE_OK;
}

// The engine's own defences against what a shared file may hold, on every
// connection: no writes to the schema's pages by hand (defensive mode); no
// function but the innocuous ones, and no virtual table, run from a
// DEFAULT, an index, a view or a trigger kept in the file (untrusted
// schema; a CHECK still runs any function: see refuseDebuggingFunctions);
// no triggers and no views, which the program never makes; no extension
// loaded; no tokenizer's address taken. False when one could not be set:
// the connection is then not used.
bool engineDefencesOn(sqlite3* db) {
    if (!gEngineDefences) return true;  // a test plants what another tool could
    const std::pair<int, int> settings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},          {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},     {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0}, {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
    };
    for (const auto& [option, value] : settings) {
        int now = -1;
        if (sqlite3_db_config(db, option, value, &now) != SQLITE_OK || now != value) return false;
    }
    return true;
}

// The library's debugging, tokenizer and export functions, which the
// program never calls: rtreenode and rtreedepth read a node blob past its
// end when it is shorter than it claims, fts3_tokenizer hands out (and,
// given two arguments, takes) a code address, fts5 writes a pointer where
// its argument says; SQLCipher's export copies the whole file into another
// one. The engine's untrusted schema keeps them out of a DEFAULT, an index,
// a view and a trigger, but runs any function from a CHECK: each
// connection replaces them by one that fails, at every number of
// arguments and in every text encoding, so that neither a statement nor an
// expression kept in the file can reach them. (load_extension needs no
// replacing: with extension loading off the engine refuses it.)
void refusedFunction(sqlite3_context* context, int, sqlite3_value**) {
    const QByteArray message = QByteArray(static_cast<const char*>(sqlite3_user_data(context))) + ": not available";
    sqlite3_result_error(context, message.constData(), -1);
}

// False when one could not be replaced: the connection is then not used.
bool refuseDebuggingFunctions(sqlite3* db) {
    static const char* const names[] = {"rtreenode",     "rtreedepth",   "rtreecheck",       "fts3_tokenizer",
                                        "fts5",          "fts5_decode",  "fts5_decode_none", "fts5_expr",
                                        "fts5_expr_tcl", "fts5_isalnum", "fts5_fold",        "fts5_rowid",
                                        "icu_load_collation", "sqlcipher_export"};
    constexpr int kMostArguments = 3;
    for (const char* name : names)
        for (int arguments = -1; arguments <= kMostArguments; ++arguments)
            if (sqlite3_create_function_v2(db, name, arguments, SQLITE_ANY, const_cast<char*>(name), refusedFunction,
                                           nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
    return true;
}

class SqliteEngine;

// The statements a connection keeps prepared between uses, by their text,
// reset and without bindings. A statement in use is taken out, so a read
// nested in a read of the same text prepares its own. All are finalized
// when the schema changed (a statement is then prepared again under the
// authorizer and the look for added objects), when the connection closes
// and before anything that needs none open.
struct StatementCache {
    static constexpr int kCapacity = 64;
    struct Entry {
        sqlite3_stmt* st = nullptr;
        std::vector<ResultColumn> columns;
    };
    sqlite3* db = nullptr;  // none once the connection closed
    quint64 generation = 0;  // moves on whenever the kept ones were dropped
    QHash<QString, Entry> idle;
    // The connection's own look at the schema's version. Stepped to its row
    // and left there, it holds the file's read lock (see HeldReadLock).
    sqlite3_stmt* version = nullptr;
    bool readLockHeld = false;
    int heldVersion = 0;

    void clear() {
        for (const Entry& e : std::as_const(idle)) sqlite3_finalize(e.st);
        idle.clear();
        ++generation;
    }
    void releaseReadLock() {
        if (readLockHeld && db && version) sqlite3_reset(version);
        readLockHeld = false;
    }
};

// The read lock a look at the schema took outside a transaction, held until
// the statement that follows has taken its own (its first step), so that
// no schema change lands between the look and the statement.
class HeldReadLock {
public:
    HeldReadLock() = default;
    explicit HeldReadLock(std::shared_ptr<StatementCache> cache) : cache_(std::move(cache)) {}
    HeldReadLock(HeldReadLock&& other) noexcept : cache_(std::move(other.cache_)) {}
    HeldReadLock& operator=(HeldReadLock&& other) noexcept {
        release();
        cache_ = std::move(other.cache_);
        return *this;
    }
    ~HeldReadLock() { release(); }
    void release() {
        if (cache_) cache_->releaseReadLock();
        cache_.reset();
    }

private:
    std::shared_ptr<StatementCache> cache_;
};

// The first word of a statement, upper case.
QString headWord(QStringView sql) {
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace()) ++i;
    qsizetype end = i;
    while (end < sql.size() && sql.at(end).isLetter()) ++end;
    return sql.mid(i, end - i).toString().toUpper();
}

// Statements that end or open a transaction or work on the file as a whole:
// they take no lock for the look, and none may be held when some of them run.
bool takesNoReadLock(QStringView sql) {
    static const QSet<QString> words{QStringLiteral("BEGIN"),  QStringLiteral("COMMIT"),    QStringLiteral("END"),
                                     QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
                                     QStringLiteral("VACUUM"), QStringLiteral("ATTACH"),    QStringLiteral("DETACH")};
    return words.contains(headWord(sql));
}

// Statements that write to the file.
bool writesTheFile(QStringView sql) {
    static const QSet<QString> words{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                     QStringLiteral("REPLACE"), QStringLiteral("CREATE"), QStringLiteral("DROP"),
                                     QStringLiteral("ALTER")};
    return words.contains(headWord(sql));
}

// Every row of the schema, with whether it has pages of its own; which of
// them the program made is judged by admittedSchemaRow.
constexpr const char* kSchemaRows =
    "SELECT type, name, tbl_name, coalesce(typeof(rootpage) = 'integer' AND rootpage > 0, 0), sql FROM sqlite_master "
    "ORDER BY type, name";

// Texts worth keeping prepared: single reads and row changes, which never
// change the schema.
bool keptText(const QString& sql) {
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace()) ++i;
    const QStringView head = QStringView(sql).mid(i, 7);
    for (const char* word : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"}) {
        const auto w = QLatin1StringView(word);
        if (head.startsWith(w, Qt::CaseInsensitive) && (head.size() == w.size() || !head.at(w.size()).isLetterOrNumber()))
            return true;
    }
    return false;
}

class Statement {
public:
    // Prepared from `text` (with several statements, the first; `tail`
    // then points past it); finalized at its end.
    Statement(const SqliteEngine& e, sqlite3* db, const QByteArray& text, const QVariantList& params,
              const char** tail = nullptr);
    // The whole of `sql`, taken from the connection's kept statements or
    // prepared now, and kept again at its end. Not whole() when `sql` holds
    // more than one statement: then nothing is bound and it is not kept.
    Statement(const SqliteEngine& e, const std::shared_ptr<StatementCache>& cache, const QString& sql,
              const QVariantList& params);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool step();
    sqlite3_stmt* get() const { return st_.get(); }
    bool empty() const { return st_ == nullptr; }
    bool whole() const { return whole_; }
    const std::vector<ResultColumn>& columns();

private:
    struct Finalize {
        void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
    };
    void bind(const QVariantList& params);
    const SqliteEngine& e_;
    // Owned from the moment it is prepared: a bind that throws from the
    // constructor must still finalize it, or the connection can never close
    // (its file stays open and locked until the process ends).
    std::unique_ptr<sqlite3_stmt, Finalize> st_;
    HeldReadLock readLock_;
    std::shared_ptr<StatementCache> cache_;  // set while it may be kept
    quint64 generation_ = 0;
    QString text_;
    std::vector<ResultColumn> columns_;
    bool haveColumns_ = false;
    bool whole_ = true;
    bool failed_ = false;  // an error: finalized, never kept
};

class SqliteEngine final : public Engine {
public:
    SqliteEngine(const QString& path, const QByteArray& key) : path_(path), key_(key) {}
    ~SqliteEngine() override { close(); }

    void open(bool readOnly, bool create, bool exclusive, int busyTimeoutMs) {
        const QFileInfo info(path_);
        if (!create && !info.exists()) raise(info.dir().exists() ? errFileNotFound : errInvalidPath, path_);
        if (create && info.exists()) raise(errDatabaseExists, path_);
        int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (create) flags |= SQLITE_OPEN_CREATE;
        // A connection serves one thread at a time (a workspace's, never
        // shared across threads): the connection's own lock, taken by every
        // column read, would only cost.
        flags |= SQLITE_OPEN_NOMUTEX;
        readOnly_ = readOnly;
        exclusive_ = exclusive;
        int rc = SQLITE_OK;
        if (key_.isEmpty() || create) {
            format_ = gNewFilesInEarlierFormat ? CipherFormat::Version3 : CipherFormat::Version4;
            rc = connect(flags, {}, format_, busyTimeoutMs);
        } else {
            const QByteArray salt = DerivedKeys::saltOf(path_);
            const std::vector<CipherFormat> formats = salt.isEmpty()
                ? std::vector<CipherFormat>(std::begin(kFormatsTried), std::end(kFormatsTried))
                : derivedKeys().formatsFor(salt);
            for (const CipherFormat format : formats) {
                QByteArray lookup;
                QByteArray derived = salt.isEmpty() ? QByteArray() : derivedKeys().keyFor(salt, key_, format, lookup);
                rc = connect(flags, derived, format, busyTimeoutMs);
                if (rc == SQLITE_OK && !derived.isEmpty()) {
                    derivedKeys().remember(lookup, derived);
                    derivedKeys().rememberFormat(salt, format);
                }
                OPENSSL_cleanse(derived.data(), size_t(derived.size()));
                format_ = format;
                // Not this format's key: the next format is tried.
                if ((rc & 0xff) != SQLITE_NOTADB || format == formats.back()) break;
                close();
            }
        }
        if (rc != SQLITE_OK) {
            DaoError e = errorFromSqlite(rc, utf8(sqlite3_errmsg(db_)), !key_.isEmpty());
            if (e.number() == errUnrecognizedFormat)
                e = DaoError(errUnrecognizedFormat, errorDescription(errUnrecognizedFormat, path_));
            close();
            throw e;
        }
        refuseUntrustedObjects();
        // Temporary tables and sorts in memory, as Debian's SQLCipher 3
        // build kept them (its SQLCipher 4 build writes them to files).
        sqlite3_exec(db_, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
        // Every page read from the file is decrypted and checked: a page
        // cache of 2 MB (the library's default, 500 pages of SQLCipher 4's
        // 4 KB) decrypted the same index pages again and again in the
        // reads of a large office. The cache grows only as pages are read.
        // Counted in pages (as many 4 KB pages as an earlier file's 1 KB
        // ones, 64 MB) it read again as fast as the earlier format, but the
        // closing's balance list of a large office then passed 300 MB.
        sqlite3_exec(db_, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (exclusive) sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        struct stat opened {};
        if (::stat(path_.toUtf8().constData(), &opened) == 0) file_ = {opened.st_dev, opened.st_ino};
    }

    // Opens the file with the derived key given, else with the password;
    // the result of reading its schema, which proves the key and the format.
    int connect(int flags, const QByteArray& derived, CipherFormat format, int busyTimeoutMs) {
        const QByteArray file = path_.toUtf8();
        if (sqlite3_open_v2(file.constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const bool exists = QFileInfo::exists(path_);
            close();
            raise(exists ? errCannotOpenFile : errFileNotFound, path_);
        }
        cache_->db = db_;
        // A file tried in a format it is not in fails its first page's
        // check, which the library would log to the standard error: the
        // program tells its own errors.
        static const bool quiet = [this] {
            return sqlite3_exec(db_, "PRAGMA cipher_log_source = NONE", nullptr, nullptr, nullptr) == SQLITE_OK;
        }();
        (void)quiet;
        if (!derived.isEmpty()) {
            sqlite3_key(db_, derived.constData(), int(derived.size()));
            applyFormat(db_, format);
        } else if (!key_.isEmpty()) {
            applyKey(db_, key_, format);
        }
        // Whoever can write to a shared file can add code to it; none of it
        // runs here, and no tokenizer can be loaded through SQL.
        if (!engineDefencesOn(db_)) return SQLITE_ERROR;
        sqlite3_set_authorizer(db_, onlyThePrograms, &planted_);
        if (!refuseDebuggingFunctions(db_)) return SQLITE_ERROR;
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        sqlite3_create_collation_v2(db_, "LOCALE", SQLITE_UTF8, nullptr, collateLocale, nullptr);
        return sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }

    bool readyForReuse() override {
        if (!db_ || readOnly_ || exclusive_ || !sqlite3_get_autocommit(db_)) return false;
        releaseRunLock();
        // No statement of the window left, but the schema-version probe the
        // connection keeps for itself (the kept ones go first).
        cache_->clear();
        for (sqlite3_stmt* st = sqlite3_next_stmt(db_, nullptr); st; st = sqlite3_next_stmt(db_, st))
            if (st != cache_->version) return false;
        forgetTables();
        // A window's temporary tables stay with the window.
        sqlite3_stmt* st = nullptr;
        bool clean = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_temp_master", -1, &st, nullptr) == SQLITE_OK &&
                     sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
        sqlite3_finalize(st);
        return clean;
    }

    bool stillUsable(int busyTimeoutMs) override {
        if (!db_) return false;
        // The same file still at its path: not moved away, replaced or gone.
        struct stat now {};
        if (::stat(path_.toUtf8().constData(), &now) != 0 || file_ != std::pair{now.st_dev, now.st_ino}) return false;
        // Readable now (a lock held elsewhere is left to a new opening, which
        // waits for it), and still holding nothing the program never creates.
        sqlite3_busy_timeout(db_, 0);
        if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        try {
            refuseUntrustedObjects();
        } catch (const DaoError&) {
            return false;
        }
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        return true;
    }

    // The program's schema holds its own tables and indexes only: a trigger,
    // a view, a virtual table or a table or index holding an expression the
    // program never wrote was put there by someone else.
    void refuseUntrustedObjects() {
        const QString found = untrustedObjects();
        if (found.isEmpty()) return;
        close();
        raise(errUntrustedObjects, path_ + QStringLiteral(": ") + found);
    }

    // Those objects, named in the user's language; empty when there are none.
    QString untrustedObjects() const {
        const bool french = frenchTexts();
        QStringList found;
        foreignRows([&](const QString& type, const QString& name, const QString&, bool pageless) {
            const QString kind = type == QLatin1String("trigger") ? (french ? QStringLiteral("déclencheur") : type)
                                 : type == QLatin1String("view")  ? (french ? QStringLiteral("vue") : type)
                                 : pageless || type.isEmpty()
                                     ? (french ? QStringLiteral("table virtuelle") : QStringLiteral("virtual table"))
                                     : type;
            found << kind + QStringLiteral(" \"") + name + QLatin1Char('"');
        });
        return found.join(QStringLiteral(", "));
    }

    // Each row of the schema the program never makes: its type, name, table
    // and whether it has no pages of its own.
    void foreignRows(const std::function<void(const QString&, const QString&, const QString&, bool)>& row) const {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, kSchemaRows, -1, &raw, nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            fail(sqlite3_errcode(db_));
        }
        const auto bytes = [raw](int i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
            return QByteArray(text, text ? sqlite3_column_bytes(raw, i) : 0);
        };
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            SchemaRow r{bytes(0), bytes(1), bytes(2), bytes(4), sqlite3_column_type(raw, 4) == SQLITE_NULL,
                        sqlite3_column_int(raw, 3) != 0};
            if (!admittedSchemaRow(r))
                row(QString::fromUtf8(r.type), QString::fromUtf8(r.name), QString::fromUtf8(r.table), !r.hasPages);
        }
        sqlite3_finalize(raw);
        if (rc != SQLITE_DONE) fail(rc);
    }

    // Whoever can write to the shared file can also add such objects while
    // this connection has it open: whenever the schema changed since it was
    // last looked at, they are listed again before the next statement, for
    // the authorizer and the statement's own look (below). Inside this
    // connection's own transaction nobody else can change the schema; outside
    // one, the look takes the read lock and, when asked, hands it to the
    // statement that follows (HeldReadLock).
    HeldReadLock lookAtSchemaAgain(bool holdReadLock) const {
        if (sqlite3_get_autocommit(db_) == 0) return {};
        const bool holds = holdReadLock && !cache_->readLockHeld;
        lookAtSchemaUnderLock(holds);
        return holds ? HeldReadLock(cache_) : HeldReadLock();
    }

    void lookAtSchemaUnderLock(bool holdReadLock = false) const {
        if (!cache_->version) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &raw, nullptr) != SQLITE_OK) {
                sqlite3_finalize(raw);
                fail(sqlite3_errcode(db_));
            }
            cache_->version = raw;
        }
        int version = cache_->heldVersion;
        bool tookLock = false;
        if (!cache_->readLockHeld) {
            sqlite3_stmt* st = cache_->version;
            const int rc = sqlite3_step(st);
            version = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
            if (rc != SQLITE_ROW || !holdReadLock) sqlite3_reset(st);
            if (rc != SQLITE_ROW) fail(rc);
            if (holdReadLock) {
                cache_->readLockHeld = tookLock = true;
                cache_->heldVersion = version;
            }
        }
        if (version == checkedVersion_) return;
        // Each kept statement is prepared again under the new look, and
        // each table described again.
        cache_->clear();
        tables_.clear();
        missingTables_.clear();
        QSet<QString> names;
        QSet<QString> triggered;
        try {
            // A write to the table of an index added meanwhile would run
            // the index's expression: the table is refused with it.
            foreignRows([&](const QString& type, const QString& name, const QString& table, bool) {
                names.insert(name.toLower());
                if (type == QLatin1String("index")) names.insert(table.toLower());
                if (type == QLatin1String("trigger")) triggered.insert(table.toLower());
            });
        } catch (const DaoError&) {
            if (tookLock) cache_->releaseReadLock();
            throw;
        }
        names.remove(QString());
        planted_.names = std::move(names);
        planted_.triggered = std::move(triggered);
        checkedVersion_ = version;
    }

    // A statement that may change the schema: the version seen before is
    // forgotten, so that the first statement after the change (and after the
    // transaction that holds it ends, by a commit, a rollback or the file's
    // own rollback after an error, which puts the version back) looks again.
    void forgetSchemaVersion() {
        cache_->clear();
        checkedVersion_ = -1;
    }

    // A write outside a transaction runs in one of its own, begun with the
    // writers' lock, so that the look at the schema and the write see the
    // same file. (A read lock taken for the look could not be raised to the
    // writers' without failing at once when another workstation writes.)
    class OwnWrite {
    public:
        OwnWrite(SqliteEngine& e, QStringView sql) : e_(e) {
            if (e.readOnly_ || !sqlite3_get_autocommit(e.db_) || !writesTheFile(sql) || e.anyStatementUnderWay()) return;
            if (const int rc = sqlite3_exec(e.db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
                e.fail(rc);
            try {
                e.lookAtSchemaUnderLock();
            } catch (const DaoError&) {
                sqlite3_exec(e.db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            active_ = true;
        }
        ~OwnWrite() {
            if (active_ && !sqlite3_get_autocommit(e_.db_)) sqlite3_exec(e_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        OwnWrite(const OwnWrite&) = delete;
        OwnWrite& operator=(const OwnWrite&) = delete;
        void commit() {
            if (!active_ || sqlite3_get_autocommit(e_.db_)) return;
            if (const int rc = sqlite3_exec(e_.db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) e_.fail(rc);
            active_ = false;
        }

    private:
        SqliteEngine& e_;
        bool active_ = false;
    };

    bool anyStatementUnderWay() const {
        for (sqlite3_stmt* st = sqlite3_next_stmt(db_, nullptr); st; st = sqlite3_next_stmt(db_, st))
            if (sqlite3_stmt_busy(st)) return true;
        return false;
    }

    // A statement naming one of them is refused before it is prepared: a
    // count of a table's rows reads none of its columns, so the authorizer
    // alone would not see it.
    bool anyPlantedTables() const { return !planted_.names.isEmpty(); }
    void refusePlantedTablesIn(const QString& sql) const {
        if (planted_.names.isEmpty()) return;
        for (const QString& name : planted_.names) {
            const QRegularExpression named(QStringLiteral("(?<![\\w$])%1(?![\\w$])").arg(QRegularExpression::escape(name)),
                                           QRegularExpression::CaseInsensitiveOption);
            if (named.match(sql).hasMatch()) raise(errUntrustedObjectsAdded, path_ + QStringLiteral(": ") + untrustedObjects());
        }
    }

    [[noreturn]] void fail(int rc) const {
        // The authorizer refused the statement: it would run or use an
        // object added meanwhile.
        if (rc == SQLITE_AUTH) {
            const QString found = untrustedObjects();
            raise(errUntrustedObjectsAdded,
                  path_ + QStringLiteral(": ") + (found.isEmpty() ? utf8(sqlite3_errmsg(db_)) : found));
        }
        // The folder went away under an open file (a network share, a
        // removed disk): its journal cannot be made, the database cannot be
        // reached.
        const int primary = rc & 0xff;
        if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY) &&
            !QFileInfo(path_).dir().exists())
            raise(errDatabaseUnreachable, QDir::toNativeSeparators(QFileInfo(path_).absolutePath()));
        throw errorFromSqlite(rc, db_ ? utf8(sqlite3_errmsg(db_)) : QString(), !key_.isEmpty());
    }

    bool isServer() const override { return false; }
    QString name() const override { return path_; }

    Rows query(const QString& sql, const QVariantList& params) override {
        std::optional<Statement> st;
        if (keptText(sql)) {
            st.emplace(*this, cache_, sql, params);
            if (!st->whole()) st.reset();
        }
        if (!st) st.emplace(*this, db_, sql.toUtf8(), params);
        Rows rows;
        if (st->empty()) return rows;
        const int n = sqlite3_column_count(st->get());
        rows.columns = st->columns();
        std::vector<ColumnTexts> texts(static_cast<size_t>(n));
        while (st->step()) {
            std::vector<QVariant> row;
            row.reserve(size_t(n));
            for (int i = 0; i < n; ++i) row.push_back(rawValue(st->get(), i, &texts[size_t(i)]));
            rows.values.push_back(std::move(row));
        }
        return rows;
    }

    // The reads of one batch outside a transaction under one read lock,
    // taken once rather than by each read: they see the file at one moment.
    std::vector<Rows> queries(const std::vector<dao::engine::Statement>& reads) override {
        HeldReadLock held;
        if (reads.size() > 1) held = lookAtSchemaAgain(true);
        std::vector<Rows> out;
        out.reserve(reads.size());
        for (const dao::engine::Statement& r : reads) out.push_back(query(r.sql, r.params));
        return out;
    }

    std::unique_ptr<RowStream> stream(const QString& sql, const QVariantList& params) override;

    int execute(const QString& sql, const QVariantList& params) override {
        // A row change or a read changes no schema: what is known of the
        // tables and the kept statements stay.
        if (keptText(sql)) {
            OwnWrite own(*this, sql);
            Statement st(*this, cache_, sql, params);
            if (st.whole()) {
                while (st.step()) {
                }
                const int changes = sqlite3_changes(db_);
                own.commit();
                return changes;
            }
        }
        const QByteArray text = sql.toUtf8();
        bool schemaMayChange = false;
        const char* start = text.constData();
        const char* end = start + text.size();
        int changes = 0;
        bool first = true;
        while (start < end) {
            const QByteArray part(start, int(end - start));
            const char* tail = nullptr;
            OwnWrite own(*this, QString::fromUtf8(part.left(32)));
            Statement st(*this, db_, part, first ? params : QVariantList(), &tail);
            if (st.empty()) break;
            // Statements after the one that takes the parameters would be
            // skipped unseen: refuse them before anything runs.
            if (!params.isEmpty() && hasStatement(tail, part.constData() + part.size()))
                raise(errReserved, QStringLiteral("parameters are given to one statement only"));
            if (!sqlite3_stmt_readonly(st.get())) {
                schemaMayChange = true;
                forgetSchemaVersion();
            }
            while (st.step()) {
            }
            changes += sqlite3_changes(db_);
            own.commit();
            start += tail - part.constData();
            if (!params.isEmpty()) break;
            first = false;
        }
        forgetTables();  // the schema may have changed
        if (schemaMayChange) forgetSchemaVersion();
        return changes;
    }

    const TableInfo& table(const QString& name) override {
        const QString lower = name.toLower();
        if (auto it = tables_.find(lower); it != tables_.end()) return *it;
        TableInfo info;
        Statement st(*this, db_, QStringLiteral("PRAGMA table_info(%1)").arg(quotedTableName(name)).toUtf8(), {});
        QString primary;
        int primaryColumns = 0;
        while (st.step()) {
            const QString column = utf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
            const QString decl = utf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2)));
            info.columns.insert(column.toLower(), columnInfo(decl));
            if (sqlite3_column_int(st.get(), 5) > 0) {
                ++primaryColumns;
                if (decl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) primary = column;
            }
        }
        if (info.columns.isEmpty()) raise(errTableNotFound, name);
        info.name = name;
        info.baseTable = tableExists(name);
        // An INTEGER PRIMARY KEY is the rowid itself; any other table is
        // addressed by its implicit rowid.
        info.key = primaryColumns == 1 && !primary.isEmpty() ? primary : QStringLiteral("rowid");
        return *tables_.insert(lower, info);
    }

    void forgetTables() override {
        tables_.clear();
        missingTables_.clear();
    }

    bool knownTable(const QString& name) override {
        if (missingTables_.contains(name.toLower())) return false;
        try {
            return table(name).baseTable;
        } catch (const DaoError& e) {
            if (e.number() != errTableNotFound) throw;
            missingTables_.insert(name.toLower());
            return false;
        }
    }

    ColumnInfo column(const QString& table, const QString& column) override {
        const char* declared = nullptr;
        if (sqlite3_table_column_metadata(db_, nullptr, table.toUtf8().constData(), column.toUtf8().constData(),
                                          &declared, nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
            return {};
        return columnInfo(utf8(declared));
    }

    bool tableExists(const QString& name) override {
        Statement st(*this, cache_,
                     QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                     {name});
        return st.step() && sqlite3_column_int(st.get(), 0) > 0;
    }

    qint64 lastInsertId() const override { return sqlite3_last_insert_rowid(db_); }

    void begin(Lock lock) override {
        execute(lock == Lock::Exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", {});
        // Looked at once, under the write lock, for the whole transaction.
        try {
            lookAtSchemaUnderLock();
        } catch (const DaoError&) {
            rollback();
            throw;
        }
    }
    // Deferred: the look at the schema takes the file's read lock, which
    // the transaction keeps to its end (a writer's commit waits for it).
    void beginRead() override {
        execute(QStringLiteral("BEGIN"), {});
        try {
            lookAtSchemaUnderLock();
        } catch (const DaoError&) {
            rollback();
            throw;
        }
    }
    void commit() override { execute(QStringLiteral("COMMIT"), {}); }
    void rollback() override {
        if (inTransaction()) execute(QStringLiteral("ROLLBACK"), {});
    }
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

    void backupTo(const QString& path) override {
        BackupFile file(path);
        sqlite3* target = nullptr;
        const QByteArray temporary = file.temporaryPath().toUtf8();
        int rc = sqlite3_open_v2(temporary.constData(), &target, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(target);
            raise(errCannotOpenFile, path);
        }
        // The copy keeps the source's key, so it opens with the same password.
        if (!key_.isEmpty()) applyKey(target, key_, format_);
        sqlite3_backup* b = sqlite3_backup_init(target, "main", db_, "main");
        if (!b) {
            const QString msg = utf8(sqlite3_errmsg(target));
            sqlite3_close_v2(target);
            throw errorFromSqlite(SQLITE_ERROR, msg, !key_.isEmpty());
        }
        constexpr int kPagesPerStep = 1024;
        do {
            rc = sqlite3_backup_step(b, kPagesPerStep);
            if (rc == SQLITE_OK || rc == SQLITE_DONE) backupStepDone(sqlite3_backup_remaining(b));
        } while (rc == SQLITE_OK);
        sqlite3_backup_finish(b);
        const int closed = sqlite3_close(target);
        if (rc != SQLITE_DONE) {
            const QString msg = utf8(sqlite3_errmsg(db_));
            throw errorFromSqlite(rc, msg, !key_.isEmpty());
        }
        if (closed != SQLITE_OK) raise(errCannotOpenFile, path);
        file.publish();
    }

    // A folder where the lock's file cannot be made leaves it not held.
    bool holdRunLock(const QByteArray& run) override {
        if (runLockFd_ >= 0) return true;
        runLockFd_ = takeRunLockFile(path_, run);
        return runLockFd_ >= 0;
    }

    void releaseRunLock() override {
        if (runLockFd_ >= 0) ::close(runLockFd_);
        runLockFd_ = -1;
    }

    void close() override {
        releaseRunLock();
        cache_->clear();
        cache_->releaseReadLock();
        if (cache_->version) sqlite3_finalize(cache_->version);
        cache_->version = nullptr;
        cache_->db = nullptr;
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        forgetTables();
    }

private:
    // Whether the text holds a statement, not only blanks and comments.
    bool hasStatement(const char* from, const char* end) const {
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(db_, from, int(end - from), &st, nullptr);
        sqlite3_finalize(st);
        return rc != SQLITE_OK || st != nullptr;
    }

    QString path_;
    QByteArray key_;  // kept in memory only, to key backups alike
    CipherFormat format_ = CipherFormat::Version4;  // an encrypted file's, given to its backups too
    sqlite3* db_ = nullptr;
    // The schema's version when its foreign rows were last listed (none yet,
    // or forgotten: the next statement lists them).
    mutable int checkedVersion_ = -1;
    // Kept statements; shared with those in use, which may outlive the engine.
    std::shared_ptr<StatementCache> cache_ = std::make_shared<StatementCache>();
    mutable PlantedTables planted_;
    bool readOnly_ = false;
    bool exclusive_ = false;
    int runLockFd_ = -1;
    std::pair<dev_t, ino_t> file_{};  // the file opened
    mutable QHash<QString, TableInfo> tables_;
    mutable QSet<QString> missingTables_;  // lower case
};

Statement::Statement(const SqliteEngine& e, sqlite3* db, const QByteArray& text, const QVariantList& params,
                     const char** tail)
    : e_(e) {
    readLock_ = e.lookAtSchemaAgain(!takesNoReadLock(QString::fromUtf8(text.left(32))));
    if (e.anyPlantedTables()) e.refusePlantedTablesIn(QString::fromUtf8(text));
    const char* t = nullptr;
    sqlite3_stmt* prepared = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &prepared, &t);
    st_.reset(prepared);
    if (rc != SQLITE_OK) e.fail(rc);
    if (tail) *tail = t;
    bind(params);
}

Statement::Statement(const SqliteEngine& e, const std::shared_ptr<StatementCache>& cache, const QString& sql,
                     const QVariantList& params)
    : e_(e), text_(sql) {
    readLock_ = e.lookAtSchemaAgain(true);  // drops the kept statements when the schema changed
    e.refusePlantedTablesIn(sql);
    if (const auto it = cache->idle.find(sql); it != cache->idle.end()) {
        st_.reset(it->st);
        columns_ = std::move(it->columns);
        haveColumns_ = true;
        cache->idle.erase(it);
    } else {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        sqlite3_stmt* prepared = nullptr;
        const int rc = sqlite3_prepare_v2(cache->db, text.constData(), int(text.size()), &prepared, &tail);
        st_.reset(prepared);
        if (rc != SQLITE_OK) e.fail(rc);
        for (const char* end = text.constData() + text.size(); whole_ && tail && tail < end; ++tail)
            whole_ = *tail == ';' || QChar::isSpace(uchar(*tail));
    }
    if (!whole_ || !st_) return;
    cache_ = cache;
    generation_ = cache->generation;
    bind(params);
}

Statement::~Statement() {
    if (!cache_ || failed_ || !st_) return;
    StatementCache& c = *cache_;
    // The connection closed, the schema changed or the same text is kept
    // already: finalized.
    if (!c.db || c.generation != generation_ || c.idle.contains(text_)) return;
    if (sqlite3_reset(st_.get()) != SQLITE_OK) return;
    sqlite3_clear_bindings(st_.get());
    if (c.idle.size() >= StatementCache::kCapacity) {
        sqlite3_finalize(c.idle.begin()->st);
        c.idle.erase(c.idle.begin());
    }
    columns();
    c.idle.insert(text_, {st_.release(), std::move(columns_)});
}

const std::vector<ResultColumn>& Statement::columns() {
    if (!haveColumns_ && st_) columns_ = sqliteResultColumns(st_.get());
    haveColumns_ = true;
    return columns_;
}

bool Statement::step() {
    const int rc = sqlite3_step(st_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // Read before the look's lock goes: letting it go clears the
        // connection's error message. The lock goes with the statement.
        failed_ = true;
        e_.fail(rc);
    }
    readLock_.release();  // the statement holds its own now, or is done
    return rc == SQLITE_ROW;
}

void Statement::bind(const QVariantList& params) {
    if (!st_) return;
    if (sqlite3_bind_parameter_count(st_.get()) != params.size())
        raise(errTooFewParameters, QStringLiteral("(%1 parameters expected, %2 given)")
                                       .arg(sqlite3_bind_parameter_count(st_.get()))
                                       .arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull() && v.typeId() != QMetaType::QString) {
            rc = sqlite3_bind_null(st_.get(), n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(st_.get(), n, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
            case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULong:
            case QMetaType::ULongLong: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
                rc = sqlite3_bind_int64(st_.get(), n, v.toLongLong());
                break;
            case QMetaType::Double: case QMetaType::Float:
                rc = sqlite3_bind_double(st_.get(), n, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st_.get(), n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray s = storedText(v);
                rc = sqlite3_bind_text(st_.get(), n, s.constData() ? s.constData() : "", int(s.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) e_.fail(rc);
    }
}

// A statement stepped as its rows are read. It is finalized at its last
// row or its error, so that the file's read lock goes at once.
class SqliteRowStream final : public RowStream {
public:
    SqliteRowStream(const SqliteEngine& e, sqlite3* db, const std::shared_ptr<StatementCache>& cache, const QString& sql,
                    const QVariantList& params) {
        if (keptText(sql)) {
            st_ = std::make_unique<Statement>(e, cache, sql, params);
            if (!st_->whole()) st_.reset();
        }
        if (!st_) st_ = std::make_unique<Statement>(e, db, sql.toUtf8(), params);
        if (st_->empty()) st_.reset();
        else columns_ = st_->columns();
    }

    bool next(std::vector<QVariant>& row) override {
        if (!st_) return false;
        bool more = false;
        try {
            more = st_->step();
        } catch (const DaoError&) {
            st_.reset();
            throw;
        }
        if (!more) {
            st_.reset();
            return false;
        }
        const int n = int(columns_.size());
        row.clear();
        row.reserve(size_t(n));
        for (int i = 0; i < n; ++i) row.push_back(rawValue(st_->get(), i));
        return true;
    }

private:
    std::unique_ptr<Statement> st_;
};

std::unique_ptr<RowStream> SqliteEngine::stream(const QString& sql, const QVariantList& params) {
    return std::make_unique<SqliteRowStream>(*this, db_, cache_, sql, params);
}

} // namespace

std::unique_ptr<Engine> openSqlite(const QString& path, bool readOnly, bool create, bool exclusive,
                                   const QByteArray& key, int busyTimeoutMs) {
    auto e = std::make_unique<SqliteEngine>(path, key);
    e->open(readOnly, create, exclusive, busyTimeoutMs);
    return e;
}

} // namespace dao::engine

namespace dao::testing {

void SetKeyDerivationRounds(int rounds) { engine::gKeyDerivationRounds = rounds; }
int KeyDerivationRounds() { return engine::gKeyDerivationRounds; }
int KeyDerivations() { return engine::gKeyDerivations; }
void MakeFilesInEarlierFormat(bool earlier) { engine::gNewFilesInEarlierFormat = earlier; }

AnotherTool::AnotherTool() { engine::gEngineDefences = false; }
AnotherTool::~AnotherTool() { engine::gEngineDefences = true; }

} // namespace dao::testing

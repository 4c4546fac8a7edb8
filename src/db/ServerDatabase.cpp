#include "db/ServerDatabase.h"

#include "db/ServerEngine.h"

#include <QRegularExpression>
#include <QThread>
#include <cmath>
#include <exception>
#include <optional>

namespace serverdb {

namespace {

QString serverQuoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A role or database name is written into DDL: keep it to plain words.
QString checkedName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plain.match(name).hasMatch()) dao::raise(dao::errReserved, QStringLiteral("not a valid name: ") + name);
    return serverQuoted(name.toLower());
}

bool isInteger(schema::Kind k) {
    using K = schema::Kind;
    return k == K::Autonumber || k == K::Autonumber16 || k == K::Int16 || k == K::Flag || k == K::Int32 ||
           k == K::DayNumber || k == K::YesNo;
}
bool isReal(schema::Kind k) {
    using K = schema::Kind;
    return k == K::Single || k == K::Double || k == K::DateTime || k == K::Moment || k == K::Hours;
}

// Why the server would refuse a value the file holds; empty when it takes it.
QString refusal(const schema::Column& c, const QVariant& v) {
    if (!v.isValid()) return QStringLiteral("no value");
    const bool number = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                        v.typeId() == QMetaType::Double;
    if (isInteger(c.kind)) {
        const double d = v.toDouble();
        if (!number || std::floor(d) != d) return QStringLiteral("not a whole number");
        const bool small = c.kind == schema::Kind::Int16 || c.kind == schema::Kind::Flag ||
                           c.kind == schema::Kind::Autonumber16 || c.kind == schema::Kind::YesNo;
        const double limit = small ? 32767 : 2147483647;
        if (d > limit || d < -limit - 1) return QStringLiteral("out of range");
    } else if (isReal(c.kind)) {
        if (!number) return QStringLiteral("not a number");
    } else if (c.kind == schema::Kind::Text && v.toString().size() > schema::kTextSize) {
        return QStringLiteral("longer than %1 characters").arg(schema::kTextSize);
    }
    return {};
}

} // namespace

void createServerSchema(dao::Database owner, schema::Level level) {
    dao::Transaction tx(owner);
    for (const QString& sql : schema::serverPrologue()) owner.Execute(sql);
    owner.Execute(schema::serverErrorLogStatement());
    tx.Commit();
    schema::createMainSchema(owner, level);
    watchWrites(owner);
}

void watchWrites(dao::Database owner) {
    const bool own = !owner.InTransaction();
    if (own) owner.BeginTrans();
    try {
        // One row per server session, so that sessions writing at once
        // never wait for one another's counter; a transaction counts once
        // however many statements it runs (its id is kept with the count).
        owner.Execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS tallyra_writes (backend integer PRIMARY KEY, "
            "writes bigint NOT NULL DEFAULT 0, last_transaction bigint NOT NULL DEFAULT 0)"));
        owner.Execute(QStringLiteral(
            "CREATE OR REPLACE FUNCTION tallyra_written() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "INSERT INTO tallyra_writes AS w (backend, writes, last_transaction) "
            "VALUES (pg_backend_pid(), 1, CAST(CAST(pg_current_xact_id() AS text) AS bigint)) "
            "ON CONFLICT (backend) DO UPDATE SET writes = w.writes + 1, last_transaction = EXCLUDED.last_transaction "
            "WHERE w.last_transaction <> EXCLUDED.last_transaction; RETURN NULL; END $$"));
        QStringList unwatched;
        for (auto rs = owner.OpenRecordset(QStringLiteral(
                 "SELECT t.tablename FROM pg_tables t WHERE t.schemaname = current_schema() AND "
                 "t.tablename <> 'tallyra_writes' AND NOT EXISTS (SELECT 1 FROM pg_trigger g JOIN pg_class c ON "
                 "c.oid = g.tgrelid WHERE c.relname = t.tablename AND c.relnamespace = "
                 "CAST(current_schema() AS regnamespace) AND g.tgname = 'tallyra_written') ORDER BY t.tablename"));
             !rs.isEOF(); rs.MoveNext())
            unwatched << rs.Fields(QStringLiteral("tablename")).toString();
        for (const QString& table : unwatched)
            owner.Execute(QStringLiteral("CREATE TRIGGER tallyra_written AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE "
                                         "ON %1 FOR EACH STATEMENT EXECUTE FUNCTION tallyra_written()")
                              .arg(serverQuoted(table)));
        if (own) owner.CommitTrans();
    } catch (const dao::DaoError&) {
        if (own && owner.InTransaction()) owner.Rollback();
        throw;
    }
}

bool hasRoomForUpdates(dao::Database db, const QString& table) {
    const int fillFactor = schema::serverFillFactor(table);
    if (fillFactor >= 100) return false;
    return db.Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = ? AND "
                                    "relnamespace = CAST(current_schema() AS regnamespace) AND ? = ANY(reloptions)"),
                     {table.toLower(), QStringLiteral("fillfactor=%1").arg(fillFactor)})
               .toInt() > 0;
}

QStringList keepRoomForUpdates(dao::Database owner) {
    QStringList rewritten;
    for (const schema::Table& table : schema::mainTables()) {
        const int fillFactor = schema::serverFillFactor(table.name);
        if (fillFactor >= 100 || hasRoomForUpdates(owner, table.name) || !owner.TableExists(table.name)) continue;
        // The setting alone leaves the pages written so far full: the
        // rewrite spreads the rows out, and leaves no dead row behind.
        owner.Execute(QStringLiteral("ALTER TABLE %1 SET (fillfactor = %2)").arg(serverQuoted(table.name)).arg(fillFactor));
        // (CLUSTER, unlike VACUUM FULL, runs inside a transaction.)
        const QString index = schema::firstIndexName(table);
        if (!index.isEmpty())
            owner.Execute(QStringLiteral("CLUSTER %1 USING %2").arg(serverQuoted(table.name), serverQuoted(index)));
        owner.Execute(QStringLiteral("ANALYZE %1").arg(serverQuoted(table.name)));
        rewritten << table.name;
    }
    return rewritten;
}

namespace {

// Rows of every table to read and write; the error table's rows only to add.
void grantDataRights(dao::Database owner, const QString& r) {
    owner.Execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(r));
    // Errors are evidence: workstations add them and change none.
    owner.Execute(QStringLiteral("REVOKE SELECT, UPDATE, DELETE ON \"ErrorLog\" FROM %1").arg(r));
    // The new row's id comes back with its insert: that column alone is read.
    owner.Execute(QStringLiteral("GRANT SELECT (\"RecordID\") ON \"ErrorLog\" TO %1").arg(r));
}

} // namespace

void renewDataRights(dao::Database owner) {
    QStringList roles;
    for (auto rs = owner.OpenRecordset(QStringLiteral(
             "SELECT DISTINCT grantee FROM information_schema.role_table_grants WHERE table_schema = 'public' "
             "AND table_name = 'employees' AND privilege_type = 'INSERT' AND grantee <> current_user ORDER BY grantee"));
         !rs.isEOF(); rs.MoveNext())
        roles << rs.Fields(QStringLiteral("grantee")).toString();
    for (const QString& role : roles) grantDataRights(owner, checkedName(role));
}

void grantApplicationRole(dao::Database owner, const QString& database, const QString& role, const QString& password) {
    const QString r = checkedName(role);
    const QString verifier = dao::scramVerifier(role.toLower(), password);
    // The verifier is written into the text (DDL takes no parameters); it
    // is what the server stores, never the password itself.
    const QString literal = QLatin1Char('\'') + QString(verifier).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    const bool exists = owner.Scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {role.toLower()}).toInt() > 0;
    // The role is the server's, shared by its databases: the tool of another
    // database may change it at the same moment, and the server then refuses
    // the second change instead of waiting. A refusal that stays is raised.
    const QString setRole = QStringLiteral("%1 ROLE %2 LOGIN PASSWORD %3").arg(exists ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), r, literal);
    for (int attempt = 1;; ++attempt) {
        try {
            owner.Execute(setRole);
            break;
        } catch (const dao::DaoError&) {
            if (!exists || attempt == 5) throw;
            QThread::msleep(50 * attempt);
        }
    }
    const QString db = checkedName(database);
    owner.Execute(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(db));
    owner.Execute(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(db, r));
    grantDataRights(owner, r);
}

namespace {

// A main table of the file and the columns of it the server receives.
struct CopiedTable {
    const schema::Table* table;
    std::vector<schema::Column> columns;
    QString key;  // the autonumber, if any
};

// Where a column is among the fields the file gave; -1 when absent.
int copiedFieldIndex(const QStringList& fields, const QString& column) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

QStringList copyFromFile(dao::Database file, dao::Database server) {
    std::vector<CopiedTable> tables;
    for (const schema::Table& t : schema::mainTables()) {
        if (!file.TableExists(t.name)) continue;
        CopiedTable c{&t, {}, {}};
        for (const schema::Column& col : t.columns) {
            if (!file.ColumnExists(t.name, col.name)) continue;
            c.columns.push_back(col);
            if (col.kind == schema::Kind::Autonumber || col.kind == schema::Kind::Autonumber16) c.key = col.name;
        }
        tables.push_back(std::move(c));
    }

    // Each table is read once, row by row, and streamed to the server as it
    // is read, inside one transaction. Once a value is refused nothing more
    // is sent: the rest is only read for the report, and the transaction
    // is rolled back. A failure of the server is reported only when no
    // value was refused, as when the values were all checked first.
    QStringList refused;
    std::exception_ptr failure;
    QStringList analysed;
    dao::Transaction tx(server, true);
    for (const CopiedTable& c : tables) {
        const schema::Table& t = *c.table;
        std::optional<dao::RowWriter> writer;
        auto failed = [&] {
            failure = std::current_exception();
            writer.reset();
        };
        if (refused.isEmpty() && !failure) {
            try {
                server.Execute(QStringLiteral("DELETE FROM %1").arg(serverQuoted(t.name)));
                QStringList names;
                for (const schema::Column& col : c.columns) names << col.name;
                writer = server.StreamInto(t.name, names);
            } catch (const dao::DaoError&) {
                failed();
            }
        }
        std::vector<int> at;  // each copied column's place in the file's rows
        std::vector<QVariant> values(c.columns.size());
        int row = 0;
        file.ReadForward(QStringLiteral("SELECT * FROM %1").arg(serverQuoted(t.name)), {},
                         [&](const QStringList& fields, const std::vector<QVariant>& read) {
                             if (at.empty())
                                 for (const schema::Column& col : c.columns) at.push_back(copiedFieldIndex(fields, col.name));
                             ++row;
                             for (size_t i = 0; i < c.columns.size(); ++i) {
                                 values[i] = at[i] < 0 ? QVariant() : read[size_t(at[i])];
                                 if (const QString why = refusal(c.columns[i], values[i]); !why.isEmpty())
                                     refused << QStringLiteral("%1, %2, row %3: %4 (%5)")
                                                    .arg(t.name, c.columns[i].name)
                                                    .arg(row)
                                                    .arg(values[i].toString(), why);
                             }
                             if (!refused.isEmpty()) {
                                 writer.reset();
                             } else if (writer) {
                                 try {
                                     writer->Add(values);
                                 } catch (const dao::DaoError&) {
                                     failed();
                                 }
                             }
                             return true;
                         });
        if (!writer) continue;
        try {
            writer->Finish();
            writer.reset();
            // Ids were copied as they were: the next new one follows them.
            if (!c.key.isEmpty() && row > 0)
                server.Scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), (SELECT max(%1) FROM %2))")
                                  .arg(serverQuoted(c.key), serverQuoted(t.name)),
                              {t.name.toLower(), c.key.toLower()});
            analysed << serverQuoted(t.name);
        } catch (const dao::DaoError&) {
            failed();
        }
    }
    if (!refused.isEmpty()) return refused;
    if (failure) std::rethrow_exception(failure);
    // The planner's statistics of the new rows, before any workstation reads them.
    if (!analysed.isEmpty()) server.Execute(QStringLiteral("ANALYZE ") + analysed.join(QLatin1String(", ")));
    tx.Commit();
    return {};
}

} // namespace serverdb

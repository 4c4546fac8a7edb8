#include "db/ServerDatabase.h"

#include "db/ServerEngine.h"

#include <QRegularExpression>
#include <cmath>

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
    owner.Execute(QStringLiteral("%1 ROLE %2 LOGIN PASSWORD %3").arg(exists ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), r, literal));
    const QString db = checkedName(database);
    owner.Execute(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(db));
    owner.Execute(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(db, r));
    grantDataRights(owner, r);
}

QStringList copyFromFile(dao::Database file, dao::Database server) {
    struct Copy {
        const schema::Table* table;
        std::vector<schema::Column> columns;
        dao::Recordset rows;
    };
    std::vector<Copy> copies;
    QStringList refused;
    for (const schema::Table& t : schema::mainTables()) {
        if (!file.TableExists(t.name)) continue;
        Copy c{&t, {}, {}};
        for (const schema::Column& col : t.columns)
            if (file.ColumnExists(t.name, col.name)) c.columns.push_back(col);
        c.rows = file.OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(serverQuoted(t.name)));
        for (int row = 0; !c.rows.isEOF(); c.rows.MoveNext(), ++row)
            for (const schema::Column& col : c.columns)
                if (const QString why = refusal(col, c.rows.Fields(col.name).Value()); !why.isEmpty())
                    refused << QStringLiteral("%1, %2, row %3: %4 (%5)")
                                   .arg(t.name, col.name)
                                   .arg(row + 1)
                                   .arg(c.rows.Fields(col.name).toString(), why);
        copies.push_back(std::move(c));
    }
    if (!refused.isEmpty()) return refused;

    dao::Transaction tx(server, true);
    for (Copy& c : copies) {
        server.Execute(QStringLiteral("DELETE FROM %1").arg(serverQuoted(c.table->name)));
        QStringList names, marks;
        QString key;
        for (const schema::Column& col : c.columns) {
            names << serverQuoted(col.name);
            marks << QStringLiteral("?");
            if (col.kind == schema::Kind::Autonumber || col.kind == schema::Kind::Autonumber16) key = col.name;
        }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(serverQuoted(c.table->name), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        if (c.rows.RecordCount() > 0) c.rows.MoveFirst();
        for (; !c.rows.isEOF(); c.rows.MoveNext()) {
            QVariantList values;
            for (const schema::Column& col : c.columns) values << c.rows.Fields(col.name).Value();
            server.Execute(insert, values);
        }
        // Ids were copied as they were: the next new one follows them.
        if (!key.isEmpty() && c.rows.RecordCount() > 0)
            server.Scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), (SELECT max(%1) FROM %2))")
                              .arg(serverQuoted(key), serverQuoted(c.table->name)),
                          {c.table->name.toLower(), key.toLower()});
    }
    tx.Commit();
    return {};
}

} // namespace serverdb

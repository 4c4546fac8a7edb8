#include "db/DatabaseIdentity.h"

#include "db/DaoError.h"

#include <QFile>
#include <QRandomGenerator>

#include <optional>
#include <sys/stat.h>

namespace dao {

namespace {

qint64 FileNumber(Database& db) { return db.Scalar(QStringLiteral("PRAGMA user_version")).toLongLong(); }

QString NumberText(qint64 number) { return QStringLiteral("file:") + QString::number(quint32(qint32(number)), 16); }

// The file itself, as the file system names it: a copy is another inode.
QString FileItself(Database& db) {
    struct stat st {};
    if (::stat(QFile::encodeName(db.Name()).constData(), &st) != 0) raise(errCannotOpenFile, db.Name());
    return QStringLiteral("@") + QString::number(quint64(st.st_ino), 16);
}

const QString kCarried = QStringLiteral("CarriedIdentity");

// The identity `native` (the file's own) carries, if the program moved
// the file here; else `native`.
QString Carried(Database& db, const QString& native) {
    if (!db.TableExists(kCarried)) return native;
    const QString carried =
        db.Scalar(QStringLiteral("SELECT \"Identity\" FROM \"CarriedIdentity\" WHERE \"BoundTo\" = ?"), {native})
            .toString();
    return carried.isEmpty() ? native : carried;
}

QString FileIdentity(Database& db, qint64 number) { return NumberText(number) + FileItself(db); }

qint64 NewNumber() {
    qint64 number = 0;
    do {
        number = qint32(QRandomGenerator::system()->generate());
    } while (number == 0);
    return number;
}

QString ServerIdentity(Database& db) {
    // The database's number alone repeats from one server to the next (the
    // first database made on each gets the same); the server's system
    // identifier tells the servers apart. Both come in one trip.
    QString database, server;
    const auto read = [&](const QString& serverExpression) {
        Recordset rs = db.OpenRecordset(QStringLiteral("SELECT CAST(d.oid AS text) AS db, ") + serverExpression +
                                        QStringLiteral(" AS server FROM pg_database d WHERE d.datname = "
                                                       "current_database()"));
        database = rs.Fields(QStringLiteral("db")).toString();
        server = rs.Fields(QStringLiteral("server")).toString();
    };
    try {
        read(QStringLiteral("CAST((SELECT system_identifier FROM pg_control_system()) AS text)"));
    } catch (const DaoError&) {
        // A server that keeps its control data from its users: its address
        // as the server itself gives it stands in.
        read(QStringLiteral("COALESCE(CAST(inet_server_addr() AS text), '') || ':' || CAST(inet_server_port() AS text)"));
    }
    return QStringLiteral("server:") + server + QLatin1Char('/') + database;
}

} // namespace

QString DatabaseIdentity(Database db, bool create) {
    if (db.IsServer()) return ServerIdentity(db);
    qint64 number = FileNumber(db);
    if (number == 0 && create) {
        // Read again under the writers' lock: two workstations asking at
        // once agree on the first one's number. Inside a transaction already
        // open, the number comes with its commit.
        std::optional<Transaction> own;
        if (!db.InTransaction()) own.emplace(db);
        number = FileNumber(db);
        if (number == 0) {
            number = NewNumber();
            db.Execute(QStringLiteral("PRAGMA user_version = ") + sqlNumber(number));
        }
        if (own) own->Commit();
    }
    return number == 0 ? QString() : Carried(db, FileIdentity(db, number));
}

void CarryIdentity(Database source, Database copy) {
    if (source.IsServer() || copy.IsServer()) return;
    const QString identity = DatabaseIdentity(source, false);
    if (identity.isEmpty()) return;
    {
        Transaction tx(copy);
        const qint64 number = FileNumber(copy);
        copy.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"CarriedIdentity\" (\"BoundTo\" TEXT, \"Identity\" TEXT)"));
        // Only the binding of this copy: those the file carried from its
        // own earlier places are not its own any more.
        copy.Execute(QStringLiteral("DELETE FROM \"CarriedIdentity\""));
        copy.Execute(QStringLiteral("INSERT INTO \"CarriedIdentity\" (\"BoundTo\", \"Identity\") VALUES (?, ?)"),
                     {FileIdentity(copy, number), identity});
        tx.Commit();
    }
    Transaction tx(source);
    qint64 number = NewNumber();
    while (number == FileNumber(source)) number = NewNumber();
    source.Execute(QStringLiteral("PRAGMA user_version = ") + sqlNumber(number));
    tx.Commit();
}

QString NumberOnlyIdentity(Database db) {
    if (db.IsServer()) return {};
    const qint64 number = FileNumber(db);
    return number == 0 ? QString() : NumberText(number);
}

} // namespace dao

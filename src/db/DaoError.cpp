#include "db/DaoError.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace dao {

DaoError::DaoError(long number, QString description)
    : number_(number), description_(std::move(description)),
      what_(text().toStdString()) {}

QString DaoError::text() const {
    return QString::number(number_) + QStringLiteral(": ") + description_;
}

namespace {

struct Entry {
    long number;
    const char* text;
};

// The one table of engine errors and their descriptions.
constexpr Entry kErrors[] = {
    {errObjectNotSet, "Object variable or With block variable not set"},
    {errFileAccess, "Path/File access error: '%1'"},
    {errReserved, "Reserved error; there is no message for this error: %1"},
    {errTableExists, "Table '%1' already exists."},
    {errNoCurrentRecord, "No current record."},
    {errDuplicateKey, "The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship."},
    {errFileNotFound, "Could not find file '%1'."},
    {errDiskFull, "Not enough space on disk."},
    {errReadOnly, "Cannot update. Database or object is read-only."},
    {errNotValidPassword, "Not a valid password."},
    {errInvalidPath, "'%1' is not a valid path."},
    {errCannotOpenFile, "The database engine cannot open the file '%1'. It is already opened exclusively by another user, or you need permission to view its data."},
    {errTooFewParameters, "Too few parameters: unknown field %1."},
    {errTableNotFound, "The database engine cannot find the input table or query '%1'."},
    {errOdbcConnectionFailed, "ODBC--connection to '%1' failed."},
    {errFieldTooSmall, "The field is too small to accept the amount of data you attempted to add."},
    {errRecordDeleted, "Record is deleted."},
    {errDatabaseExists, "Database '%1' already exists."},
    {errTableLocked, "The database engine could not lock the table because it is already in use by another person or process."},
    {errRecordLocked, "Could not update; currently locked by another user or process."},
    {errItemNotFound, "Item not found in this collection: %1"},
    {errUnrecognizedFormat, "Unrecognized database format '%1'."},
    {errFieldExists, "Field '%1' already exists."},
    {errObjectInvalid, "Object invalid or no longer set."},
    {errServerUnavailable, "Unable to connect to the database server: %1"},
};

QString afterColon(const QString& message) {
    const int at = message.lastIndexOf(QLatin1Char(':'));
    return at < 0 ? message : message.mid(at + 1).trimmed();
}

} // namespace

QString errorDescription(long number, const QString& detail) {
    for (const Entry& e : kErrors) {
        if (e.number == number) {
            QString text = QString::fromUtf8(e.text);
            return text.contains(QLatin1String("%1")) ? text.arg(detail) : text;
        }
    }
    return detail.isEmpty() ? QStringLiteral("Application-defined or object-defined error") : detail;
}

void raise(long number, const QString& detail) {
    throw DaoError(number, errorDescription(number, detail));
}

DaoError errorFromSqlite(int resultCode, const QString& message, bool keyed) {
    auto make = [](long n, const QString& detail) { return DaoError(n, errorDescription(n, detail)); };
    switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
        return keyed ? make(errNotValidPassword, {}) : make(errUnrecognizedFormat, message);
    case SQLITE_CANTOPEN:
        return make(errFileNotFound, message);
    case SQLITE_BUSY:
        return make(errRecordLocked, {});
    case SQLITE_LOCKED:
        return make(errTableLocked, {});
    case SQLITE_READONLY:
        return make(errReadOnly, {});
    case SQLITE_FULL:
        return make(errDiskFull, {});
    case SQLITE_TOOBIG:
        return make(errFieldTooSmall, {});
    case SQLITE_CONSTRAINT:
        if (message.contains(QLatin1String("UNIQUE")) || message.contains(QLatin1String("PRIMARY KEY")))
            return make(errDuplicateKey, {});
        break;
    default:
        break;
    }
    static const QRegularExpression tableExists(QStringLiteral("^table (\\S+) already exists"));
    static const QRegularExpression noTable(QStringLiteral("^no such table: (\\S+)"));
    if (auto m = tableExists.match(message); m.hasMatch())
        return make(errTableExists, m.captured(1));
    if (message.startsWith(QLatin1String("duplicate column name")))
        return make(errFieldExists, afterColon(message));
    if (auto m = noTable.match(message); m.hasMatch())
        return make(errTableNotFound, m.captured(1));
    if (message.startsWith(QLatin1String("no such column")))
        return make(errTooFewParameters, afterColon(message));
    return make(errReserved, message);
}

namespace {
// The first double-quoted name of a server message ("relation "x" ...").
QString quotedInMessage(const QString& message) {
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    const auto m = quoted.match(message);
    return m.hasMatch() ? m.captured(1) : message;
}
} // namespace

DaoError errorFromServer(const QString& sqlstate, const QString& message, bool lockRequest) {
    auto make = [](long n, const QString& detail = {}) { return DaoError(n, errorDescription(n, detail)); };
    struct Code {
        const char* state;
        long number;
        bool named;  // the description takes the name quoted in the message
    };
    static constexpr Code kCodes[] = {
        {"23505", errDuplicateKey, false},    {"40P01", errRecordLocked, false},
        {"42P01", errTableNotFound, true},    {"42703", errTooFewParameters, true},
        {"42P07", errTableExists, true},      {"42701", errFieldExists, true},
        {"22001", errFieldTooSmall, false},   {"42501", errReadOnly, false},
        {"25006", errReadOnly, false},        {"28P01", errNotValidPassword, false},
        {"3D000", errOdbcConnectionFailed, true},
    };
    if (sqlstate == QLatin1String("55P03")) return make(lockRequest ? errTableLocked : errRecordLocked);
    for (const Code& c : kCodes)
        if (sqlstate == QLatin1String(c.state)) return make(c.number, c.named ? quotedInMessage(message) : QString());
    // The session ended under the statement (the server stopped, or an
    // administrator ended it): the program's reconnect path takes over.
    if (sqlstate.isEmpty() || sqlstate.startsWith(QLatin1String("08")) || sqlstate.startsWith(QLatin1String("57P")))
        return make(errObjectInvalid);
    return make(errReserved, message);
}

DaoError connectionErrorFromServer(const QString& message, const QString& database) {
    auto make = [](long n, const QString& detail = {}) { return DaoError(n, errorDescription(n, detail)); };
    // The verbose message carries the SQLSTATE whatever the server's language.
    if (message.contains(QLatin1String("28P01")))
        return make(errNotValidPassword);
    if (message.contains(QLatin1String("3D000"))) return make(errOdbcConnectionFailed, database);
    return make(errServerUnavailable, message.simplified());
}

} // namespace dao

#pragma once
// The one error type of the database layer. It carries the engine's error
// number (the numbers the rest of the program tests for, such as 3021 or
// 3420) and a description, so messages can print "number: description".
#include <QString>
#include <exception>
#include <string>

namespace dao {

// Engine error numbers the program reads back.
enum ErrorNumber : long {
    errObjectNotSet = 91,
    errReserved = 3000,
    errTableExists = 3010,
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errDiskFull = 3026,
    errReadOnly = 3027,
    errNotValidPassword = 3031,
    errInvalidPath = 3044,
    errCannotOpenFile = 3051,
    errTooFewParameters = 3061,
    errTableNotFound = 3078,
    errOdbcConnectionFailed = 3151,
    errFieldTooSmall = 3163,
    errRecordDeleted = 3167,
    errDatabaseExists = 3204,
    errTableLocked = 3211,
    errRecordLocked = 3260,
    errNotSupported = 3251,
    errItemNotFound = 3265,
    errUnrecognizedFormat = 3343,
    errFieldExists = 3380,
    errObjectInvalid = 3420,
    errFileAccess = 75,
    // The server could not be reached at all (refused, timed out, no such
    // host, TLS refused): the system's general failure code.
    errServerUnavailable = -2147467259,
};

// A lock held by another workstation (an upgrade, a year's closing or a
// save) outlasted the busy timeout: the same step may succeed later.
inline bool isBusy(long number) { return number == errTableLocked || number == errRecordLocked; }

class DaoError : public std::exception {
public:
    DaoError(long number, QString description);
    long number() const { return number_; }
    const QString& description() const { return description_; }
    // "number: description", as the program's messages print it.
    QString text() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    long number_;
    QString description_;
    std::string what_;
};

// The engine's description of an error number; "%1" in it takes `detail`.
QString errorDescription(long number, const QString& detail = {});

// Throws the error with its standard description.
[[noreturn]] void raise(long number, const QString& detail = {});

// Maps a SQLite result code and message to the engine error it stands for.
// `keyed` tells whether the connection was opened with a key (a foreign or
// wrongly keyed file then reads as a wrong password).
DaoError errorFromSqlite(int resultCode, const QString& message, bool keyed = false);

// Maps a server error to the engine error it stands for. `sqlstate` is
// the server's five-character code (empty when the connection failed);
// `lockRequest` tells that the statement asked for a table or writers'
// lock, whose timeout is 3211 rather than a row's 3260.
DaoError errorFromServer(const QString& sqlstate, const QString& message, bool lockRequest = false);

// Maps a failed connection to the server: a wrong user or password
// (3031), an unknown database (3151) or no server reached (E_FAIL).
DaoError connectionErrorFromServer(const QString& message, const QString& database);

} // namespace dao

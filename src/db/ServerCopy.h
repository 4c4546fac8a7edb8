#pragma once
// Rows streamed into a server table by COPY ... FROM STDIN in its binary
// form: one statement for any number of rows, each value its column's
// bytes (no number written out as digits nor parsed again), sent in chunks,
// so that neither side holds more than a chunk of them.
#include "db/DaoEngine.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <libpq-fe.h>
#include <optional>
#include <vector>

namespace dao::engine {

// What a column of the binary form holds: the server's base type of the
// column (a domain's own type), each written as its binary receive reads it.
enum class CopyType { Int2, Int4, Int8, Float4, Float8, Bool, Text };
// The type of a base type's name (pg_type.typname); none for a type the
// copy cannot write exactly (numeric, bytea, dates, ...).
std::optional<CopyType> copyTypeNamed(const QByteArray& typeName);

// A copied column: its name, for the errors, and its type.
struct CopyColumn {
    QString name;
    CopyType type;
};

// Appends one value as a field of COPY's binary form (its length, then its
// bytes; Null as length -1), converted as the server converts a parameter
// for the column: a whole number must be whole and within the column's
// range, a text number is read as the server reads it, a double keeps its
// every bit (a zero without its sign, as a parameter gives it), a text goes
// without NUL characters. A value the column cannot take raises the error
// the server gives for it, and nothing of the row is appended.
void appendBinaryField(QByteArray& row, const QVariant& value, const CopyColumn& column);

// How the engine ends a copy it started.
struct CopyEnds {
    std::function<void()> done;                   // the rows are in
    std::function<void()> undone;                 // failed or dropped: none of its rows is in
    std::function<void(const PGresult*)> failed;  // raises the server's error (after undone)
};

// Sends `sql`, a COPY ... FROM STDIN (FORMAT binary) of `columns` in their
// order, on `conn` and gives the stream of its rows; raises through
// `ends.failed` when the server refuses the statement.
std::unique_ptr<RowSink> startCopyIn(PGconn* conn, const QByteArray& sql, CopyEnds ends, std::vector<CopyColumn> columns);

} // namespace dao::engine

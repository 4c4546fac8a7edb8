#pragma once
// Rows streamed into a server table by COPY ... FROM STDIN in its text
// form: one statement for any number of rows, sent in chunks, so that
// neither side holds more than a chunk of them.
#include "db/DaoEngine.h"

#include <QByteArray>
#include <functional>
#include <libpq-fe.h>

namespace dao::engine {

// Appends one value as a field of COPY's text form: Null as \N, text
// without NUL characters (as every parameter goes), with backslash, tab,
// newline and carriage return escaped; numbers as parameters give them.
void appendCopyField(QByteArray& line, const QVariant& value);

// How the engine ends a copy it started.
struct CopyEnds {
    std::function<void()> done;                   // the rows are in
    std::function<void()> undone;                 // failed or dropped: none of its rows is in
    std::function<void(const PGresult*)> failed;  // raises the server's error (after undone)
};

// Sends `sql`, a COPY ... FROM STDIN in text form, on `conn` and gives the
// stream of its rows; raises through `ends.failed` when the server refuses
// the statement.
std::unique_ptr<RowSink> startCopyIn(PGconn* conn, const QByteArray& sql, CopyEnds ends);

} // namespace dao::engine

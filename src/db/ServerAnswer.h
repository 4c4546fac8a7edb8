#pragma once
// The server's answers, waited for only while the server is still working
// for them. A network that goes silent (a cable pulled, a link or a VPN
// gone, the server's machine stopped) tells neither end: libpq would wait
// for the answer for as long as the system keeps the connection, hours. A
// silence is looked into from a second session instead: a session the
// server is still carrying a statement for is waited for again; one it is
// done with, or a server that cannot be reached, has lost its answer, and
// its connection is cut, so that the wait ends as a lost connection does.
#include <libpq-fe.h>

namespace dao::engine {

// PQgetResult, waiting as above.
PGresult* nextAnswer(PGconn* conn);
// PQexec and PQexecParams, waiting as above (the last answer, as they give).
PGresult* execWaiting(PGconn* conn, const char* sql);
PGresult* execParamsWaiting(PGconn* conn, const char* sql, int count, const Oid* types, const char* const* values,
                            const int* lengths, const int* formats, int resultFormat);

} // namespace dao::engine

#include "db/ServerAnswer.h"

#include <QDeadlineTimer>

#include <openssl/ssl.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace dao::engine {

namespace {

// How long an answer may be silent before the server is asked about it. A
// statement the server is still carrying out is waited for as long as it
// takes: this bounds only a wait for an answer that may never come.
constexpr int kSilenceMs = 5000;
// How long the second session may take to connect and answer.
constexpr int kLookMs = 10000;

// Bytes that the TLS layer has already read from the socket and decrypted
// wait there, where the socket no longer shows them.
bool tlsHoldsBytes(PGconn* conn) {
    auto* tls = PQsslInUse(conn) ? static_cast<SSL*>(PQsslStruct(conn, "OpenSSL")) : nullptr;
    return tls && SSL_pending(tls) > 0;
}

// Waits for the socket to be ready for `events` until the deadline.
bool readyBefore(PGconn* conn, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{PQsocket(conn), events, 0};
        if (p.fd < 0) return false;
        const int wait = int(deadline.remainingTime());
        if (wait <= 0) return false;
        const int n = ::poll(&p, 1, wait);
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

// Whether the server is still carrying out a statement for the session of
// `conn`, asked on a session of its own with the same settings (the same
// role, which sees its own sessions' state). A server that cannot be
// reached or does not answer in time is not, nor one waiting to read from
// or write to this end: what it waits for is what the network lost.
bool serverStillWorksFor(PGconn* conn) {
    const int session = PQbackendPID(conn);
    PQconninfoOption* options = PQconninfo(conn);
    if (!options || session == 0) {
        PQconninfoFree(options);
        return false;
    }
    const QByteArray timeout = QByteArray::number(kLookMs / 1000);
    std::vector<const char*> keywords, values;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || std::strcmp(o->keyword, "connect_timeout") == 0) continue;
        keywords.push_back(o->keyword);
        values.push_back(o->val);
    }
    keywords.push_back("connect_timeout");
    values.push_back(timeout.constData());
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    const QDeadlineTimer deadline(kLookMs);
    PGconn* look = PQconnectStartParams(keywords.data(), values.data(), 0);
    PQconninfoFree(options);
    bool working = false;
    if (look) {
        PostgresPollingStatusType status = PGRES_POLLING_WRITING;
        while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
            if (!readyBefore(look, status == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) break;
            status = PQconnectPoll(look);
        }
        const QByteArray pid = QByteArray::number(session);
        const char* params[] = {pid.constData()};
        if (status == PGRES_POLLING_OK &&
            PQsendQueryParams(look, "SELECT state IN ('active', 'fastpath function call') AND wait_event IS DISTINCT FROM 'ClientRead' "
                              "AND wait_event IS DISTINCT FROM 'ClientWrite' FROM pg_stat_activity WHERE pid = $1::integer", 1, nullptr, params,
                              nullptr, nullptr, 0)) {
            while (PQisBusy(look) && (tlsHoldsBytes(look) || readyBefore(look, POLLIN, deadline)) &&
                   PQconsumeInput(look)) {
            }
            if (!PQisBusy(look)) {
                while (PGresult* r = PQgetResult(look)) {
                    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
                        working = PQgetvalue(r, 0, 0)[0] == 't';
                    }
                    PQclear(r);
                }
            }
        }
        PQfinish(look);
    }
    return working;
}

// Returns once an answer can be read without waiting, or the connection is
// broken (cut here when its answer is lost).
void awaitAnswer(PGconn* conn) {
    if (PQflush(conn) < 0) return;
    while (PQisBusy(conn)) {
        if (tlsHoldsBytes(conn)) {
            if (!PQconsumeInput(conn)) return;
            continue;
        }
        pollfd p{PQsocket(conn), POLLIN, 0};
        if (p.fd < 0) return;
        const int n = ::poll(&p, 1, kSilenceMs);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;
        if (n == 0) {
            if (serverStillWorksFor(conn)) continue;
            // libpq then reads the end of the connection, as after a cut.
            ::shutdown(p.fd, SHUT_RDWR);
            return;
        }
        if (!PQconsumeInput(conn)) return;
    }
}

// The last answer, as PQexec gives it.
PGresult* lastAnswer(PGconn* conn, int sent) {
    if (!sent) return PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR);
    PGresult* last = nullptr;
    while (PGresult* r = nextAnswer(conn)) {
        PQclear(last);
        last = r;
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH ||
            PQstatus(conn) == CONNECTION_BAD)
            break;
    }
    return last;
}

// Answers left from before are read and dropped first, as PQexec does.
void dropLeftAnswers(PGconn* conn) {
    while (PGresult* left = nextAnswer(conn)) {
        const ExecStatusType status = PQresultStatus(left);
        PQclear(left);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) break;
    }
}

} // namespace

PGresult* nextAnswer(PGconn* conn) {
    awaitAnswer(conn);
    return PQgetResult(conn);
}

PGresult* execWaiting(PGconn* conn, const char* sql) {
    dropLeftAnswers(conn);
    return lastAnswer(conn, PQsendQuery(conn, sql));
}

PGresult* execParamsWaiting(PGconn* conn, const char* sql, int count, const Oid* types, const char* const* values,
                            const int* lengths, const int* formats, int resultFormat) {
    dropLeftAnswers(conn);
    return lastAnswer(conn, PQsendQueryParams(conn, sql, count, types, values, lengths, formats, resultFormat));
}

} // namespace dao::engine

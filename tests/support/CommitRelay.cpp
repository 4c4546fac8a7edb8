/*
 * Listens on a loopback port and gives each accepted connection a thread of its own, which
 * connects to the test server and copies bytes both ways. That thread searches the client's bytes
 * for a COMMIT and, when a cut is armed, takes it and loses, holds or delays accordingly. Tests
 * steer the running threads through the relay's atomics. The destructor raises `stop`, which the
 * loops look at between waits, and joins the threads before it closes the sockets they use.
 */
#include "support/CommitRelay.h"

#include "support/EngineTest.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>

#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <vector>
#include <thread>

namespace {

// A simple-query COMMIT as libpq sends it: 'Q', the length, the text.
const QByteArray kRelayCommitQuery = QByteArray("Q\0\0\0\x0b" "COMMIT\0", 12);

// Tries each address the host name resolves to until one accepts; -1 when none does or the name
// does not resolve.
int relayConnectToServer() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = TestServer::host().toUtf8(), port = QByteArray::number(TestServer::port());
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
// error return; otherwise SIGPIPE would end the whole test program.
bool relaySendAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

struct CommitRelay::Loop {
    using Cut = CommitRelay::Cut;
    int listener = -1;
    std::atomic<bool> stop{false};
    std::thread acceptor;
    std::list<std::thread> pipes;
    // The server ends of connections cut without a word to the server.
    std::mutex keptLock;
    // Closed only by the destructor, so the server sees no end of these connections while the
    // relay lives.
    std::vector<int> kept;

    // A cut counts in `lost`, and refuses what follows when `refuseAfter`.
    void pipe(int client, std::atomic<Cut>& armed, std::atomic<int>& lost, std::atomic<bool>& refusing,
              const std::atomic<bool>& refuseAfter, const std::atomic<int>& cutAfterMs,
              const std::function<bool()>& silent, const std::function<void()>& silenceNow) {
        // `refusing` is set before the count rises, so a test that waits for cuts() to grow finds
        // refusal already in force.
        const auto cut = [&] {
            if (refuseAfter) refusing = true;
            ++lost;
        };
        const int server = relayConnectToServer();
        QByteArray seen;  // the client's last bytes, for a COMMIT cut in two
        bool awaitingAnswer = false;
        std::optional<QDeadlineTimer> cutAt;  // while the COMMIT runs
        QByteArray held;                      // a COMMIT the silence keeps
        while (server >= 0 && !stop) {
            // Neither socket is read during the silence, so bytes wait in the system's buffers and
            // are passed on afterwards.
            if (silent()) {
                ::usleep(5000);
                continue;
            }
            // The held COMMIT goes out before anything more is read from the client, which keeps
            // the bytes in order.
            if (!held.isEmpty()) {
                if (!relaySendAll(server, held.constData(), held.size())) break;
                held.clear();
            }
            if (cutAt && cutAt->hasExpired()) {
                cut();
                break;
            }
            // While the COMMIT runs, its answer is left unread: lost at the cut.
            pollfd p[2] = {{client, POLLIN, 0}, {server, short(cutAt ? 0 : POLLIN), 0}};
            // The short wait of 5 ms notices the cut's deadline in time; the 100 ms one bounds how
            // long an idle connection takes to see `stop` or a new silence.
            if (::poll(p, 2, cutAt ? 5 : 100) < 0) break;
            char buffer[65536];
            if (p[0].revents) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                // Keeping a tail across reads finds a COMMIT split between them: 5 of its 12 bytes
                // at the end of one read and the other 7 as the next read match once joined.
                seen = (seen + QByteArray(buffer, int(n))).right(64);
                const bool commit = armed != Cut::None && seen.contains(kRelayCommitQuery);
                // Taking the cut also disarms it, so later COMMITs pass until a test arms another.
                const Cut armedCut = commit ? armed.exchange(Cut::None) : Cut::None;
                if (armedCut == Cut::BeforeCommit) {
                    cut();
                    break;
                }
                if (armedCut == Cut::BeforeCommitUntold) {
                    cut();
                    const std::lock_guard<std::mutex> hold(keptLock);
                    // The server's socket is handed to `kept` and the return skips the closing at
                    // the end of the function; only the client's end is closed.
                    kept.push_back(server);
                    ::close(client);
                    return;
                }
                if (armedCut == Cut::SilentAtCommit) {
                    silenceNow();
                    // The whole read is held, not just the COMMIT, so whatever came with it is
                    // delayed too and nothing is lost.
                    held = QByteArray(buffer, int(n));
                    seen.clear();
                    continue;
                }
                if (!relaySendAll(server, buffer, n)) break;
                if (armedCut == Cut::WhileCommitRuns) {
                    // The time counts from here, after the COMMIT was handed to the server's
                    // socket: with 200, the cut comes about 200 ms later.
                    cutAt.emplace(cutAfterMs.load());
                    seen.clear();
                } else if (commit) {
                    awaitingAnswer = true;
                    seen.clear();
                }
            }
            // poll() reports a hang-up even when no events were asked for, and `cutAt` may have
            // been set earlier in this same pass; the second condition leaves the server unread in
            // both cases.
            if (p[1].revents && !cutAt) {
                const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                if (awaitingAnswer) {
                    // The server has committed and answered: the answer is lost.
                    cut();
                    break;
                }
                if (!relaySendAll(client, buffer, n)) break;
            }
        }
        // When the server could not be reached the loop never ran, and the client is simply
        // dropped.
        if (server >= 0) ::close(server);
        ::close(client);
    }
};

// The port is left at 0 so that the system picks a free one, which getsockname() then reads back.
// If any step fails, no acceptor starts and port_ stays 0.
CommitRelay::CommitRelay() : loop_(std::make_unique<Loop>()) {
    loop_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (::bind(loop_->listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(loop_->listener, 16) != 0 ||
        ::getsockname(loop_->listener, reinterpret_cast<sockaddr*>(&at), &size) != 0)
        return;
    port_ = ntohs(at.sin_port);
    loop_->acceptor = std::thread([this] {
        while (!loop_->stop) {
            pollfd p{loop_->listener, POLLIN, 0};
            // The timeout lets the thread look at `stop` even when nobody connects.
            if (::poll(&p, 1, 100) <= 0) continue;
            const int client = ::accept4(loop_->listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (refusing_) {
                ::close(client);
                continue;
            }
            loop_->pipes.emplace_back([this, client] {
                loop_->pipe(client, armed_, lost_, refusing_, refuseAfterCut_, cutAfterMs_, [this] { return silent(); },
                            [this] { goSilent(silentForMs_); });
            });
        }
    });
}

CommitRelay::~CommitRelay() {
    loop_->stop = true;
    // The acceptor is joined first because it is the one that adds to `pipes`; after that the list
    // can be walked without a lock. `kept` is likewise read only once the pipe threads have ended.
    if (loop_->acceptor.joinable()) loop_->acceptor.join();
    for (std::thread& t : loop_->pipes) t.join();
    for (const int fd : loop_->kept) ::close(fd);
    if (loop_->listener >= 0) ::close(loop_->listener);
}

// TestServer::app() turns TLS off, and the relay depends on it: the COMMIT is recognised by its
// plain bytes.
dao::ServerAddress CommitRelay::app(const QString& database) const {
    dao::ServerAddress a = TestServer::app(database);
    a.host = QStringLiteral("127.0.0.1");
    a.port = port_;
    return a;
}

#pragma once
// A relay on 127.0.0.1 between the program and the test server, that can
// lose the answer to one COMMIT: it passes the COMMIT on, waits until the
// server has answered (so the change is saved), throws the answer away and
// drops both ends, as a network cut or a server restart at that moment
// would; or it drops the COMMIT itself. Every other byte, and every later
// connection, passes unchanged.
#include "db/Dao.h"

#include <atomic>
#include <chrono>

#include <memory>

class CommitRelay {
public:
    // Relays to the test server's address.
    CommitRelay();
    ~CommitRelay();
    CommitRelay(const CommitRelay&) = delete;
    CommitRelay& operator=(const CommitRelay&) = delete;

    // The workstations' address of `database`, through the relay.
    dao::ServerAddress app(const QString& database) const;
    // The next COMMIT sent through the relay loses its answer: the change
    // is saved.
    // With `thenRefuse`, the server cannot be reached again from then on
    // (until refuseNewConnections(false)).
    void loseNextCommitAnswer(bool thenRefuse = false) {
        refuseAfterCut_ = thenRefuse;
        armed_ = Cut::AfterCommit;
    }
    // The next COMMIT never reaches the server, and the connection drops:
    // the server rolls the change back, the program cannot tell.
    void dropNextCommit(bool thenRefuse = false) {
        refuseAfterCut_ = thenRefuse;
        armed_ = Cut::BeforeCommit;
    }
    // The next COMMIT never reaches the server, and the server is not told
    // that the connection dropped (a network gone silent): its session
    // stays in the transaction, as if the COMMIT were still on its way.
    void dropNextCommitUntold() { armed_ = Cut::BeforeCommitUntold; }
    // The next COMMIT reaches the server, and the connection drops
    // `afterMs` after it while the server may still be carrying it out
    // (a commit slowed at the server): neither end is told.
    void cutWhileNextCommitRuns(int afterMs) {
        cutAfterMs_ = afterMs;
        armed_ = Cut::WhileCommitRuns;
    }
    // The network goes silent for `forMs`: nothing passes either way, on
    // every connection and on new ones, and neither end is told (a cable
    // pulled, a link gone). Then everything held passes again.
    void goSilent(int forMs) { silentUntil_ = now() + std::chrono::milliseconds(forMs).count(); }
    void speakAgain() { silentUntil_ = 0; }
    bool silent() const { return now() < silentUntil_; }
    // The network goes silent at the next COMMIT, for `forMs`: the COMMIT
    // is held there and passes once the network speaks again.
    void goSilentAtNextCommit(int forMs) {
        silentForMs_ = forMs;
        armed_ = Cut::SilentAtCommit;
    }
    // New connections are dropped at once while refused (the server
    // cannot be reached again yet).
    void refuseNewConnections(bool refuse) { refusing_ = refuse; }
    // How many connections were cut at a COMMIT so far.
    int cuts() const { return lost_; }

    enum class Cut { None, AfterCommit, BeforeCommit, BeforeCommitUntold, WhileCommitRuns, SilentAtCommit };

private:
    struct Loop;
    std::atomic<Cut> armed_{Cut::None};
    std::atomic<bool> refusing_{false};
    std::atomic<bool> refuseAfterCut_{false};
    std::atomic<int> lost_{0};
    std::atomic<int> cutAfterMs_{0};
    static qint64 now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::atomic<qint64> silentUntil_{0};
    std::atomic<int> silentForMs_{0};
    std::unique_ptr<Loop> loop_;
    int port_ = 0;
};

#pragma once
// A relay on 127.0.0.1 between the program and the test server, that can
// lose the answer to one COMMIT: it passes the COMMIT on, waits until the
// server has answered (so the change is saved), throws the answer away and
// drops both ends, as a network cut or a server restart at that moment
// would. Every other byte, and every later connection, passes unchanged.
#include "db/Dao.h"

#include <atomic>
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
    // The next COMMIT sent through the relay loses its answer.
    void loseNextCommitAnswer() { armed_ = true; }
    // How many answers were lost so far.
    int lostAnswers() const { return lost_; }

private:
    struct Loop;
    std::atomic<bool> armed_{false};
    std::atomic<int> lost_{0};
    std::unique_ptr<Loop> loop_;
    int port_ = 0;
};

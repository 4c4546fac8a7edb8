/*
 * Takes the main database away from the program and gives it back, through the relay if there is
 * one, else by a lock. The destructor calls end, so the hold does not outlast the object.
 */
#include "support/UnreadableMain.h"

#include "core/modCommon.h"
#include "support/CommitRelay.h"

#include <utility>

UnreadableMain::UnreadableMain(dao::Database other, CommitRelay* relay)
    : other_(std::move(other)), relay_(relay), savedTimeout_(dao::DBEngine::busyTimeout()) {
    // Each wait of the program stays cheap; the hold outlasts it all the same.
    dao::DBEngine::setBusyTimeout(50);
}

UnreadableMain::~UnreadableMain() {
    end();
    dao::DBEngine::setBusyTimeout(savedTimeout_);
}

void UnreadableMain::begin() {
    on_ = true;
    if (!relay_) {
        other_.BeginTrans(true);
        return;
    }
    const QVariant pid = modCommon::gdbDatabase.Scalar(QStringLiteral("SELECT pg_backend_pid()"));
    // Refusing comes before the session is ended, or the program could reconnect in between.
    relay_->refuseNewConnections(true);
    other_.Scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 10000)"), {pid});
}

void UnreadableMain::end() {
    if (!std::exchange(on_, false)) return;
    if (relay_) relay_->refuseNewConnections(false);
    else other_.Rollback();
}

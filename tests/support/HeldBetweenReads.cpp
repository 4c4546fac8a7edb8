/*
 * Blocks the main database from a second connection: at() arms a statement watch that calls hold()
 * on a match, now() calls it directly, and release() disarms the watch and rolls the transaction
 * back.
 */
#include "support/HeldBetweenReads.h"

#include "db/StatementWatch.h"

#include <QRegularExpression>
#include <utility>

HeldBetweenReads::HeldBetweenReads(dao::Database other, bool server)
    : other_(std::move(other)), server_(server), savedTimeout_(dao::DBEngine::busyTimeout()) {
    // Each wait of the program stays cheap; the hold outlasts it all the same.
    dao::DBEngine::setBusyTimeout(50);
}

HeldBetweenReads::~HeldBetweenReads() {
    release();
    dao::DBEngine::setBusyTimeout(savedTimeout_);
}

void HeldBetweenReads::at(const QString& table) { at(table, table); }

void HeldBetweenReads::at(const QString& trigger, const QString& table) {
    // Whole words only: the trigger Order does not match a statement that names just Orders.
    const QRegularExpression names(QStringLiteral("\\b%1\\b").arg(trigger), QRegularExpression::CaseInsensitiveOption);
    dao::SetStatementWatch([this, names, table](const QString& sql) {
        if (!holding_ && names.match(sql).hasMatch()) hold(table);
    });
}

void HeldBetweenReads::now(const QString& table) { hold(table); }

void HeldBetweenReads::hold(const QString& table) {
    if (server_) {
        other_.BeginTrans();
        other_.Execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
    } else {
        other_.BeginTrans(true);
    }
    holding_ = true;
}

void HeldBetweenReads::release() {
    // The watch captures this object, so it must be gone before the object is. The exchange below
    // lets the destructor call release() again after an explicit one.
    dao::SetStatementWatch({});
    if (!std::exchange(holding_, false)) return;
    other_.Rollback();
}

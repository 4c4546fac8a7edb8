#pragma once
// The closing of a fiscal year: after one confirmation, the ticked
// entitlement balances are added to the successors' CarriedOver, each
// ticked time-bank balance becomes one attendance record on the next year's
// first day, and the year is stamped closed.
//
// Everything is written in one transaction, which first checks that the
// next year exists, that the year is still open (read again inside the
// transaction, so a year closed meanwhile elsewhere is refused), that the
// balances stand as shown (read again under the lock: a change is reported
// with the new figures and nothing is written) and that every ticked
// entitlement balance has its successor's row. A refusal or a
// failure writes nothing, so running the closing again adds each balance
// once. The class shows its question and messages through the prompter;
// a commit whose answer was lost is the window's to tell (see CloseFiscalYear).
#include "core/LostAnswer.h"
#include "db/Dao.h"
#include "fiscal/ClosingBalances.h"
#include "fiscal/CreationTexts.h"

#include <functional>

namespace fiscal {

struct ClosingOrder {
    QString yearName;       // msFiscalYear
    qint16 fiscalYear = 0;  // miFiscalYear
    qint32 yearEnd = 0;     // mlFiscalYearEndDate
    std::vector<EntitlementBalanceLine> entitlements;
    std::vector<TimeBankBalanceLine> timeBanks;
    // Where the database stood before both lists were read (not read: the
    // lists are read again under the closing's lock). When nothing was
    // written since, the balances stand as shown and are not read again.
    dao::ChangeMark shownAt;
};

// The same choices: the same balances of the same rows, each ticked alike
// (the mark of where the database stood aside).
bool operator==(const ClosingOrder& a, const ClosingOrder& b);

// BalancesMoved: the balances read at FINISH differ from those shown;
// nothing was written and the closing holds the balances as they stand.
enum class ClosingOutcome { Declined, Refused, Failed, Completed, BalancesMoved };

class FiscalYearClosing {
public:
    explicit FiscalYearClosing(dao::Database db);

    // The confirmation was answered Yes.
    std::function<void()> onStarted;
    // The progress text after every item.
    std::function<void(const QString&)> onProgress;
    // Sees every write before it runs; may throw a dao::DaoError (tests).
    // "COMMIT" stands for the commit.
    std::function<void(const QString&)> statementProbe;

    // A commit whose answer was lost is thrown as lostanswer::Settled, read
    // back, with nothing told.
    ClosingOutcome CloseFiscalYear(const ClosingOrder& order);

    // After BalancesMoved: every balance as it stands, each line shown before
    // keeping the tick it had, a new one taking its own.
    std::vector<EntitlementBalanceLine> entitlementsNow;
    std::vector<TimeBankBalanceLine> timeBanksNow;

private:
    ClosingOutcome Refuse(const CreationMessage& message);
    // The checks and the writes, inside the transaction; a refusal message
    // when the closing cannot go on.
    std::optional<CreationMessage> WriteClosing(const ClosingOrder& order);
    // The balances read again inside the closing's transaction, under its
    // write lock, against those shown: the changes, one line each.
    QStringList BalancesMovedSinceShown(const ClosingOrder& order);
    // By line of the order: the successors' row each ticked line's balance
    // goes to, from the lines shown or, `readAgain`, from those read under
    // the lock; 0 where it is not known.
    std::vector<qint32> SuccessorRowsNow(const ClosingOrder& order, bool readAgain) const;
    void Execute(const QString& sql, const QVariantList& params);

    dao::Database db_;
    qint32 today_ = 0;
    bool balancesMoved_ = false;
    // The change marks of the run (see ClosingOrder::shownAt).
    dao::ChangeMark markedAt_;
    bool unchangedSinceShown_ = false;
};

} // namespace fiscal

#include "fiscal/FiscalYearClosing.h"

#include "attendance/HoursText.h"
#include "core/AdministratorAtWork.h"
#include "core/Environment.h"
#include "core/Logs.h"
#include "core/modCommon.h"
#include "db/DaoError.h"
#include "fiscal/ClosingTexts.h"
#include "fiscal/ClosingWrites.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace fiscal {

namespace {

int closingShow(const CreationMessage& m, int buttonSet, int picture) {
    return modCommon::ShowMessage(m.title, m.text, buttonSet, picture);
}

} // namespace

bool operator==(const ClosingOrder& a, const ClosingOrder& b) {
    const auto sameEntitlement = [](const EntitlementBalanceLine& x, const EntitlementBalanceLine& y) {
        return std::tie(x.recordId, x.successorEmployee, x.successorCategory, x.balance, x.ticked) ==
               std::tie(y.recordId, y.successorEmployee, y.successorCategory, y.balance, y.ticked);
    };
    const auto sameTimeBank = [](const TimeBankBalanceLine& x, const TimeBankBalanceLine& y) {
        return std::tie(x.successorEmployee, x.category, x.balance, x.organizationId, x.departmentId, x.groupId,
                        x.ticked) == std::tie(y.successorEmployee, y.category, y.balance, y.organizationId,
                                              y.departmentId, y.groupId, y.ticked);
    };
    return a.fiscalYear == b.fiscalYear &&
           std::equal(a.entitlements.begin(), a.entitlements.end(), b.entitlements.begin(), b.entitlements.end(),
                      sameEntitlement) &&
           std::equal(a.timeBanks.begin(), a.timeBanks.end(), b.timeBanks.begin(), b.timeBanks.end(), sameTimeBank);
}

FiscalYearClosing::FiscalYearClosing(dao::Database db) : db_(std::move(db)) {}

ClosingOutcome FiscalYearClosing::Refuse(const CreationMessage& message) {
    closingShow(message, 0, 1);
    return ClosingOutcome::Refused;
}

ClosingOutcome FiscalYearClosing::CloseFiscalYear(const ClosingOrder& order) {
    using namespace modCommon;
    if (closingShow(CloseConfirmationQuestion(order.yearName), gblnEnglish == -1 ? 4 : 9, 0) == 7)
        return ClosingOutcome::Declined;
    if (onStarted) onStarted();
    if (onProgress) onProgress(ClosingHeading());
    today_ = dayNumber(environment().today());
    std::optional<CreationMessage> refusal;
    // Whether anything was written since the lists were read, up to this
    // closing's own mark; then, under the lock, whether anything but that mark was.
    unchangedSinceShown_ = false;
    if (order.shownAt.read()) {
        markedAt_ = db_.CurrentChangeMark();
        unchangedSinceShown_ = dao::NothingElseWritten(order.shownAt, markedAt_, false);
    }
    // Announced while the lock is held, so that the others' saves can say
    // who holds it.
    struct Announced {
        dao::Database db;
        bool marked;
        // Taken back as soon as the transaction is over, before any
        // message: the administrator's own failure is not told as his work.
        void end() {
            if (marked) atwork::Unmark(db);
            marked = false;
        }
        ~Announced() { end(); }
    } announced{db_, atwork::Mark(db_, atwork::kClosingYear)};
    try {
        // A refusal rolls back before its message is shown, so the lock is
        // not held while the administrator reads it. Exclusive: no record is
        // saved elsewhere between the balances read and their carrying.
        dao::Transaction transaction(db_, true);
        refusal = WriteClosing(order);
        if (!refusal) {
            if (statementProbe) statementProbe(QStringLiteral("COMMIT"));
            // Read back after a lost answer: the year holds today's closing.
            lostanswer::Commit(transaction, db_, [year = order.fiscalYear, today = today_](dao::Database session) {
                return session
                           .Scalar(QStringLiteral("SELECT COUNT(*) FROM FiscalYears WHERE RecordID = ? AND "
                                                  "ClosedDate = ?"),
                                   {year, today})
                           .toInt() > 0;
            });
        }
    } catch (const lostanswer::Settled&) {
        // What reading back found is the wizard's to tell and to keep.
        announced.end();
        throw;
    } catch (const dao::DaoError& e) {
        announced.end();
        try {
            LogError(e.number(), e.description(), QStringLiteral("frmCloseFiscalYear"),
                     QStringLiteral("CloseFiscalYear"), QString(), CurrentMoment());
        } catch (const dao::DaoError&) {
            // The log cannot be written: the user sees the message.
        }
        closingShow(ClosingFailedMessage(e.number(), e.description()), 0, 0);
        return ClosingOutcome::Failed;
    }
    announced.end();
    if (refusal && balancesMoved_) {
        closingShow(*refusal, 0, 2);
        return ClosingOutcome::BalancesMoved;
    }
    if (refusal) return Refuse(*refusal);
    closingShow(ClosingCompletedMessage(order.yearName), 0, 3);
    return ClosingOutcome::Completed;
}

std::optional<CreationMessage> FiscalYearClosing::WriteClosing(const ClosingOrder& order) {
    const auto next = FindNextFiscalYear(db_, order.yearEnd);
    if (!next) return NextYearMissingMessage(order.yearName);

    // Read under the lock before the closing writes anything of its own;
    // this connection wrote only its announcement since the mark.
    const bool unchanged =
        unchangedSinceShown_ && dao::NothingElseWritten(markedAt_, db_.CurrentChangeMark(), true);

    // The stamp first: it only takes a year still open, so a year closed
    // meanwhile from another workstation is refused before anything else.
    Execute(QStringLiteral("UPDATE FiscalYears SET ClosedDate = ?, ClosedBy = 'ADMIN' "
                           "WHERE RecordID = ? AND ClosedDate = 0"),
            {today_, order.fiscalYear});
    if (db_.RecordsAffected() != 1) return AlreadyClosedMessage(order.yearName);

    // What is carried is what stands now, under the closing's write lock,
    // not what was read when the lists loaded: workstations may have saved
    // records since. A change is shown before anything is written; when
    // nothing was written since the lists were read, they stand as shown.
    if (const QStringList moved = unchanged ? QStringList() : BalancesMovedSinceShown(order); !moved.isEmpty()) {
        balancesMoved_ = true;
        return BalancesMovedMessage(moved);
    }

    const ClosingWrite write = [this](const QString& sql, const QVariantList& params) { Execute(sql, params); };
    const ProcessedTexts entitlementsProcessed(ProcessedTexts::Of::Entitlements);
    const ClosingLinesDone carried = [this, &entitlementsProcessed](int done) {
        if (onProgress) onProgress(entitlementsProcessed(done));
    };
    const auto missing = [&](const SuccessorRows& successors) {
        return SuccessorEntitlementMissingMessage(successors.missing->employee, successors.missing->category);
    };
    const ClosingEngine engine = db_.IsServer() ? ClosingEngine::Server : ClosingEngine::File;
    if (engine == ClosingEngine::Server) {
        const ClosingCountedWrite counted = [this](const QString& sql, const QVariantList& params) {
            Execute(sql, params);
            return db_.RecordsAffected();
        };
        // Each line's row as read with the lines that stand now: those
        // shown when nothing was written since, else those read again
        // under the lock. A line without one has it looked for here.
        std::vector<qint32> rows = SuccessorRowsNow(order, !unchanged);
        bool unknown = false;
        for (std::size_t i = 0; i < rows.size(); ++i)
            unknown = unknown || (order.entitlements[i].ticked && rows[i] == 0);
        if (unknown) {
            SuccessorRows found = FindSuccessorRows(db_, next->id, order.entitlements);
            if (found.missing) return missing(found);
            rows = std::move(found.rows);
        }
        if (!CarryEntitlementBalancesOnServer(order.entitlements, rows, next->id, counted, carried)) {
            // Rolled back with the transaction; the line is named as on the file.
            const SuccessorRows successors = FindSuccessorRows(db_, next->id, order.entitlements);
            if (!successors.missing) dao::raise(dao::errNoCurrentRecord);
            return missing(successors);
        }
    } else {
        const SuccessorRows successors = FindSuccessorRows(db_, next->id, order.entitlements);
        if (successors.missing) return missing(successors);
        CarryEntitlementBalances(order.entitlements, successors.rows, write, carried);
    }
    WriteTimeBankRecords(
        order.timeBanks, {next->id, next->commencing, TimeBankComment(order.yearName), today_}, write,
        [this, timeBanksProcessed = ProcessedTexts(ProcessedTexts::Of::TimeBanks)](int done) {
            if (onProgress) onProgress(timeBanksProcessed(done));
        },
        engine);
    return std::nullopt;
}

namespace {

// An entitlement line is its row of the closing year: two rows of one
// employee and category are two lines with the same successors.
using EntitlementKey = std::tuple<qint32, qint32, qint32>;
EntitlementKey keyOf(const EntitlementBalanceLine& l) {
    return {l.successorEmployee, l.successorCategory, l.recordId};
}
qint32 keyOf(const TimeBankBalanceLine& l) { return l.successorEmployee; }

// Compares the lines shown with those read now; `now` leaves with the ticks
// of the lines shown. A change in the category a time bank goes to follows
// its balance's sign, so the balance alone tells.
template <class Line>
void compareLines(const std::vector<Line>& shown, std::vector<Line>& now, QStringList& changes) {
    std::map<decltype(keyOf(std::declval<Line>())), const Line*> shownByKey;
    for (const Line& l : shown) shownByKey.emplace(keyOf(l), &l);
    std::set<decltype(keyOf(std::declval<Line>()))> seen;
    for (Line& l : now) {
        seen.insert(keyOf(l));
        const auto it = shownByKey.find(keyOf(l));
        if (it == shownByKey.end()) {
            Line before = l;
            before.balance = 0;
            changes << BalanceChangeLine(before.text(), attendance::HoursText(l.balance));
            continue;
        }
        l.ticked = it->second->ticked;
        if (it->second->balance != l.balance)
            changes << BalanceChangeLine(it->second->text(), attendance::HoursText(l.balance));
    }
    for (const Line& l : shown)
        if (!seen.count(keyOf(l))) changes << BalanceChangeLine(l.text(), attendance::HoursText(0));
}

} // namespace

std::vector<qint32> FiscalYearClosing::SuccessorRowsNow(const ClosingOrder& order, bool readAgain) const {
    std::vector<qint32> rows(order.entitlements.size(), 0);
    std::map<EntitlementKey, qint32> rowOf;
    if (readAgain)
        for (const EntitlementBalanceLine& l : entitlementsNow) rowOf.emplace(keyOf(l), l.successorRow);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EntitlementBalanceLine& l = order.entitlements[i];
        if (!l.ticked) continue;
        if (!readAgain) {
            rows[i] = l.successorRow;
        } else if (const auto at = rowOf.find(keyOf(l)); at != rowOf.end()) {
            rows[i] = at->second;
        }
    }
    return rows;
}

QStringList FiscalYearClosing::BalancesMovedSinceShown(const ClosingOrder& order) {
    // Sorted only when a change is to be shown, then in the lists' order:
    // sorting tens of thousands of texts would slow every closing.
    entitlementsNow = LoadEntitlementBalances(db_, order.fiscalYear, order.yearEnd, {}, BalanceLineOrder::AsRead);
    timeBanksNow = LoadTimeBankBalances(db_, order.fiscalYear, order.yearEnd, {}, BalanceLineOrder::AsRead).lines;
    QStringList changes;
    compareLines(order.entitlements, entitlementsNow, changes);
    compareLines(order.timeBanks, timeBanksNow, changes);
    if (changes.isEmpty()) return changes;
    SortBalanceLines(entitlementsNow);
    SortBalanceLines(timeBanksNow);
    changes.clear();
    compareLines(order.entitlements, entitlementsNow, changes);
    compareLines(order.timeBanks, timeBanksNow, changes);
    return changes;
}

void FiscalYearClosing::Execute(const QString& sql, const QVariantList& params) {
    if (statementProbe) statementProbe(sql);
    db_.Execute(sql, params);
}

} // namespace fiscal

#pragma once
// The balances offered at the closing of a fiscal year: the entitlement
// balances and the time-bank balances of the closing year, each with what
// the closing needs to carry it into the next year (the year that starts the
// day after the closing year ends). Every line carries its successor ids and
// balance as typed data; its text shows the visible columns only.
#include "db/Dao.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace fiscal {

struct NextFiscalYear {
    qint16 id = 0;
    qint32 commencing = 0;
};
// The year starting the day after `closingYearEnd`; none when it is missing.
std::optional<NextFiscalYear> FindNextFiscalYear(dao::Database db, qint32 closingYearEnd);

struct EntitlementBalanceLine {
    QString employee;  // "FamilyName, FirstName"
    QString category;  // in the language of the captions
    float balance = 0;
    qint32 successorEmployee = 0;
    qint32 successorCategory = 0;
    // The closing year's entitlement row: an employee may hold two of one
    // category, whose balances both go to the one row of the successors.
    qint32 recordId = 0;
    // On the server, read with the list: the successors' entitlement row of
    // the next year that takes the balance (the lowest id of the pair); 0
    // when they have none, and on the file, whose closing finds the rows
    // under its lock.
    qint32 successorRow = 0;
    bool ticked = false;
    // Name at 1, category at 27, the balance at 53.
    QString text() const;
};

struct TimeBankBalanceLine {
    QString employee;
    float balance = 0;
    qint32 successorEmployee = 0;
    qint32 category = 0;  // the next year's accumulated or borrowed category
    qint16 organizationId = 0;
    qint32 departmentId = 0;
    qint32 groupId = 0;
    bool ticked = false;
    QString text() const;
};

// Progress of a loader: rows handled so far and rows to process.
using LoadProgress = std::function<void(int handled, int total)>;

// The lines as the lists show them, by text (the locale's order, case
// aside), or as read: the closing's check under its lock sorts only when it
// has a change to show.
enum class BalanceLineOrder { ByText, AsRead };
void SortBalanceLines(std::vector<EntitlementBalanceLine>& lines);
void SortBalanceLines(std::vector<TimeBankBalanceLine>& lines);

// Active entitlements of the year with an annual amount whose employee and
// category have successors in the next year, balance not zero, sorted by
// text without regard to case. A failed read raises.
std::vector<EntitlementBalanceLine> LoadEntitlementBalances(dao::Database db, qint16 fiscalYear,
                                                            qint32 closingYearEnd, const LoadProgress& progress = {},
                                                            BalanceLineOrder order = BalanceLineOrder::ByText);

struct TimeBankBalances {
    std::vector<TimeBankBalanceLine> lines;
    qint32 accumulatedCategory = 0;
    qint32 borrowedCategory = 0;
    // The next year lacks one of its two time-bank categories.
    bool categoriesMissing = false;
};
TimeBankBalances LoadTimeBankBalances(dao::Database db, qint16 fiscalYear, qint32 closingYearEnd,
                                      const LoadProgress& progress = {},
                                      BalanceLineOrder order = BalanceLineOrder::ByText);

// "Loading employee entitlements..." and the time-bank twin, and the
// "records processed out of" line, in the language of the captions.
QString LoadingEntitlementsText();
QString LoadingTimeBanksText();
QString RecordsProcessedText(int handled, int total);

} // namespace fiscal

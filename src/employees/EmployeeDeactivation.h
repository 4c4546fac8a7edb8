#pragma once
// Taking an employee out of service: his row of the displayed year and his
// copy in the next year get the day, the author and the reason; his
// entitlement rows of the displayed year become inactive; the employee list
// of each year whose row changed is marked stale. All in one transaction:
// a failure leaves every row as it was.
#include "db/Dao.h"

#include <QString>
#include <functional>

namespace employees {

struct Deactivation {
    qint32 employee = 0;
    qint16 fiscalYear = 0;  // the displayed year, his row's
    qint32 today = 0;
    QString user;    // DeactivatedBy, ModifiedBy
    QString reason;  // as typed
};

enum class DeactivationOutcome {
    Deactivated,
    // Deactivated by another workstation since he was loaded: nothing
    // was written.
    AlreadyInactive,
};

// An apostrophe of the typed reason is stored as a back-quote.
QString ReasonAsStored(const QString& typed);

// A failed statement rolls everything back and throws dao::DaoError.
// A lost commit answer is read back and thrown as lostanswer::Settled.
DeactivationOutcome DeactivateEmployee(dao::Database db, const Deactivation& d);

// Tests make a step fail: the hook runs before each step ("Employee",
// "NextYear", "Entitlements", "Stale") and may throw dao::DaoError.
void setDeactivationStepHook(std::function<void(const QString& step)> hook);

// The statement that stamps his row, for the error log.
QString DeactivationRowStatement(qint32 employee);

} // namespace employees

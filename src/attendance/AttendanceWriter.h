#pragma once
// Writing attendance rows: the records of a save for every chosen date,
// requests for leave, and the modification of one record with its history
// copy. Each save is one transaction, so a failure leaves no row of it
// behind and saving again never writes a date twice.
#include "core/InactiveApprover.h"
#include "db/Dao.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace attendance {

// What one save writes into every row (all but the date).
struct RecordValues {
    qint16 fiscalYear = 0;
    qint32 employee = 0;
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    qint32 category = 0;
    float duration = 0, start = 0, end = 0, multiplicator = 1.0f, total = 0;
    bool wholeDay = false;
    QString comment;  // trimmed, on one line
    bool justified = true;
    float hourlyRate = 0;
    // The rate is the one the dialog read, not one the user typed: the
    // write takes the employee's rate as his row holds it then.
    bool rateAsRead = false;
    // A request for leave: its approvers and who submits it.
    bool request = false;
    qint32 submittedBy = 0, submittedToFirst = 0, submittedToSecond = 0;
    // The main approver was chosen in the picker of this request: one who
    // has left is chosen again, never passed over for the backup.
    bool mainPicked = false;
    QString userName;  // login name of the writer
    qint32 today = 0;
    bool operator==(const RecordValues&) const = default;
};

struct Costs {
    QString hourlyRate;  // the rate as decimal text
    qint32 unitCost = 0;
    qint32 extendedCost = 0;
};
// Rate x 100 and rate x total x 100 in single precision, in whole
// hundredths; a value past the column's range raises the overflow error.
Costs ComputeCosts(float rate, float total);

// The approvers a request's rows were given: those the employee's row
// names at the write (the main approver chosen in the picker when it names
// none). One of the two who is no longer an active employee of the year,
// or no longer authorised to approve, is passed over, and the other
// decides alone, as a main approver does when there is no backup.
struct RequestApprovers {
    qint32 first = 0, second = 0;
    std::optional<approvers::InactiveApprover> passedOver;
};

// What the user was shown at the click, weighed again in the write's
// transaction: another workstation may have written meanwhile.
struct ChecksSeen {
    std::vector<qint64> otherRecords;  // as OtherRecordIds gives them
    bool monitored = false;            // the category's entitlement is watched
    bool withinEntitlement = false;    // and the save was found within it
    bool bankCovers = false;           // a claim the time bank was found to cover
    float grandTotal = 0;              // of every date of the save
};

// Appends one row per date, in order, in one transaction, under the units
// the employee's row holds at the write (not those of `values`, read when
// the dialog opened), which the user's create right must reach; a year closed
// meanwhile on another workstation takes none: errYearClosed; nor does a
// hidden category once the user may no longer see hidden categories:
// rights::errHiddenWithdrawn; nor does a category the employee may no
// longer use: errCategoryUnusable; nor for an employee deactivated since:
// errEmployeeDeactivated. A request that nobody could decide (its
// approvers left, lost the right to approve or were taken away elsewhere
// since the dialog read them) takes none either: the main approver who
// cannot take it is returned (id 0, Unable::NoneNamed, when the employee
// has none). `routed` tells whom a written request went to. With `seen`,
// a record another workstation wrote on those dates since takes none:
// errOtherRecordsAppeared; nor does a save found within the entitlement
// that is now past it: errEntitlementExceeded; nor a claim the time bank
// no longer covers: errTimeBankShort. A lost commit answer is read back and
// thrown as lostanswer::Settled.
[[nodiscard]] std::optional<approvers::InactiveApprover> WriteNewRecords(
    dao::Database db, const RecordValues& values, const std::vector<qint32>& dates, RequestApprovers* routed = nullptr,
    const ChecksSeen* seen = nullptr);

// A record's stored state as the dialog read it: every column its history
// keeps but the request's notice marks, and its rate.
using RecordStamp = QVariantList;
RecordStamp StampOf(const dao::Recordset& row);
// Whether the record differs now from `loaded` (or is gone); an empty
// stamp checks nothing. Run inside the save's transaction.
bool ChangedSinceLoaded(dao::Database db, qint32 recordId, const RecordStamp& loaded);

// Copies the record into its history table and rewrites its category,
// span, durations, flags, comment, cost and modification columns, in one
// transaction, once the user's modify right reaches the employee's units
// as his row holds them at the write. A record cancelled, turned into
// something else or saved on another workstation since it was read
// (`loaded`) is not written:
// errRecordChanged; nor is one whose category, stored or new, is hidden
// while the user may no longer see hidden categories:
// rights::errHiddenWithdrawn; nor one that takes a category the employee
// may no longer use: errCategoryUnusable; nor one of an employee
// deactivated since: errEmployeeDeactivated; nor, with `seen`, one that
// another workstation's records since would have warned of, as for new
// records (the record itself is none of its others). A lost commit answer
// is read back and thrown as lostanswer::Settled.
void ModifyRecord(dao::Database db, qint32 recordId, const RecordValues& values, const RecordStamp& loaded = {},
                  const ChecksSeen* seen = nullptr);

// Tests make the n-th row of a save fail: the hook runs before each row is
// written and may throw dao::DaoError.
void setRowWriteHook(std::function<void(int row)> hook);

// Raised when the record to modify is no longer a live, effective record.
constexpr long errRecordChanged = 3197;
// Raised when the records' fiscal year was closed since the dialog opened.
constexpr long errYearClosed = 3198;
// Raised when the category is no longer one the employee may use (it was
// deactivated, or his department no longer uses it) at the write.
constexpr long errCategoryUnusable = 3195;
// Raised when the employee was deactivated since the dialog checked him.
constexpr long errEmployeeDeactivated = 3194;
// Raised when another workstation wrote a record of the employee on one of
// the dates since the user was shown that day's other records.
constexpr long errOtherRecordsAppeared = 3193;
// Raised when records written at another workstation since the click take
// a save that was within the employee's entitlement past it.
constexpr long errEntitlementExceeded = 3192;
// Raised when records written at another workstation since the click leave
// the time bank short of a claim it covered.
constexpr long errTimeBankShort = 3191;

// The condition that keeps an update off the rows of a closed year
// (closed meanwhile on another workstation): " AND FiscalYear IN (...)".
QString OpenYearCondition();

} // namespace attendance

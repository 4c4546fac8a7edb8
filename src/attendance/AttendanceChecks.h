#pragma once
// The checks of a save in the attendance dialog, without the window: the
// required fields, the annual entitlement, the time bank and the other
// records of the chosen days. Each check gives the message to show (if any)
// and whether the save may go on. A read that fails raises its error: the
// save is refused, never let through on figures that were not read.
#include "db/Dao.h"

#include <QString>
#include <optional>
#include <vector>

namespace attendance {

enum class DialogMode { Create, Submit, Modify };

struct CheckMessage {
    QString title;
    QString text;
    int buttonSet = 0;  // 0 OK; 4/9 Yes-No
    int picture = 0;
    bool outline = false;
    QString focus;  // the control at fault (first check only)
};

// Employee, category, duration, distinct start and end.
std::optional<CheckMessage> ValidateRecords(qint32 employee, qint32 category, float duration, float start,
                                            float end, bool english);

// The employee's entitlement in a category: annual plus carried over of his
// active entitlement row; 0 when he has none.
float EntitlementOf(dao::Database db, qint32 employee, qint32 category);
// The employee's time-bank balance: every live record of the time-bank
// categories, pending requests included, less the record being modified.
float TimeBankOf(dao::Database db, qint32 employee, qint32 leaveOut = 0);

struct EntitlementUse {
    float used = 0;       // effective records of the category
    float requested = 0;  // pending requests of the category
};
// Leaves out the record being modified, whose old value would otherwise
// count beside its new one.
EntitlementUse EntitlementUseOf(dao::Database db, qint32 employee, qint32 category, qint32 leaveOut = 0);

// The message when the save passes the entitlement; none within it.
std::optional<CheckMessage> EntitlementMessage(DialogMode mode, float entitlement, const EntitlementUse& use,
                                               float grandTotal, const QString& categoryText, bool english);

// Claims and payments beyond the balance are refused; a borrowing the bank
// could cover asks whether to claim instead.
enum class TimeBankQuestion { None, Refused, OfferClaim };
struct TimeBankAnswer {
    TimeBankQuestion question = TimeBankQuestion::None;
    CheckMessage message;
};
TimeBankAnswer TimeBankCheck(const QString& systemName, float grandTotal, float balance, int dates,
                             const QString& employeeName, const QString& claimedName, const QString& categoryText,
                             bool english);

// One line per chosen date that holds another live record of the employee.
struct OtherRecords {
    QString lines;
    int dates = 0;
};
OtherRecords OtherRecordsOn(dao::Database db, qint32 employee, const std::vector<qint32>& dates, qint32 leaveOut,
                            bool english);
CheckMessage OtherRecordsMessage(const OtherRecords& found, bool english);
// The RecordIDs, in order, of the employee's live records on the dates.
std::vector<qint64> OtherRecordIds(dao::Database db, qint32 employee, const std::vector<qint32>& dates, qint32 leaveOut);

// "ddd dd-mmm-yyyy" and "ddd dd-mm-yyyy" in the language.
QString DayText(qint32 day, bool english, bool monthName = true);

} // namespace attendance

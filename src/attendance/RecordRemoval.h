#pragma once
// Choosing an employee's records of one day and category, and cancelling
// marked records: all in one transaction, each row only if it is still in
// the state it was read in, and withdrawn requests mailed to each of their
// main approvers.
#include "attendance/AttendanceWriter.h"
#include "core/LostAnswer.h"
#include "db/Dao.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace attendance {

struct DayRecord {
    qint32 id = 0;
    QString line;  // "From: 08:00  To: 12:00  Duration: 04:00", or the duration alone
    RecordStamp stamp;  // the row as it was read, for the removal to compare
};

// The live records of an employee in a category on a day, with Submitted 0
// (records) or 1 (pending requests), in id order.
std::vector<DayRecord> RecordsOfDay(dao::Database db, qint32 date, qint32 employee, qint32 category, bool requests,
                                    bool english);

struct RemovalResult {
    std::vector<qint32> cancelled;   // ids written
    std::vector<qint32> changed;     // ids left alone: changed elsewhere since they were marked
    // Withdrawn requests by main approver: his id and the dates of his
    // requests in ascending order.
    std::map<qint32, std::vector<qint32>> datesByApprover;
    // Each of those approvers' e-mail address, read with the rows it
    // withdrew (trimmed; empty for none): the mails that follow the
    // withdrawal need no read once it is written.
    std::map<qint32, QString> approverAddresses;
    // The commit's answer was lost: what reading the cancelled rows back
    // found, and how to read it back again. Saved: `cancelled` (and the
    // mails' dates) holds the rows found cancelled as written; NotSaved:
    // none is; Unknown: the database could not be read again, and
    // `cancelled` holds what the commit would have cancelled.
    std::optional<lostanswer::Settled> lostAnswer;
};

// Cancels the marked records (ascending by date) in one transaction. A row
// is written only while it is still live, of the employee and in the view's
// state (Submitted 0 or 1) and in a year still open; for a withdrawal it
// must also be the user's own request (SubmittedBy). A record of a hidden
// category, while the user may no longer see hidden categories, refuses
// the whole removal (rights::errHiddenWithdrawn). A record whose row no
// longer holds its stamp in `marked` (the row as it was read when marked)
// was changed at another workstation since: it is not the record the user
// chose, and it is left as it is (in `changed`). Throws dao::DaoError
// and writes nothing on failure; a lost commit answer is read back (see
// `lostAnswer`), never thrown.
RemovalResult CancelRecords(dao::Database db, const std::vector<qint32>& recordIds, qint32 employee, bool requests,
                            qint32 requester, const QString& userName, qint32 today,
                            const std::map<qint32, RecordStamp>& marked = {});

// The cancellation e-mail of one approver: subject and body.
struct CancellationMail {
    QString subject;
    QString body;
};
CancellationMail CancellationMailText(const QString& userFullName, const QString& shownEmployee,
                                      const QString& categoryText, const std::vector<qint32>& dates, bool english);
// "ddd dd-mm-yyyy" in the system's language.
QString CancelledDateText(qint32 date);

}  // namespace attendance

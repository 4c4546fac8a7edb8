#pragma once
// The request-for-leave notice: the approvers' names and addresses, the
// message to the main approver and the copy to the backup approver a little
// over two seconds later, in the requester's language.
#include "core/InactiveApprover.h"
#include "db/Dao.h"

#include <QString>
#include <optional>

namespace attendance {

struct Approvers {
    QString first, firstEMail;    // the main approver
    QString second, secondEMail;  // the backup approver; empty when none
};
// A row that cannot be read leaves its pair empty.
Approvers GetApprovalNames(dao::Database db, qint32 mainApprover, qint32 backupApprover);

struct RequestContent {
    QString employee;        // the requester's display name
    QString category;        // the category as the dialog shows it
    QString requestedDates;  // one line per date, each ending in CR LF
    QString comment;
};

QString RequestSubject(bool english);
QString RequestBody(const RequestContent& content, bool english);
QString RequestCopyBody(const RequestContent& content, const QString& mainApprover, bool english);

struct MailOutcome {
    bool mainSent = false;
    bool copySent = false;
};
// Sends the notice and its copy. An approver without an address is not
// mailed: the omission is logged to the mail error log.
MailOutcome EMailRequest(const Approvers& approvers, const RequestContent& content, bool english);

// The confirmation of a recorded request, in the user's language: whom it
// was sent and copied to, and the approver it passed over because he has
// left or may no longer approve, the other deciding alone.
QString SubmittedText(const Approvers& approvers, const MailOutcome& mailed,
                      const std::optional<approvers::InactiveApprover>& passedOver);

} // namespace attendance

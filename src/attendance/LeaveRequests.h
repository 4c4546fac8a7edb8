#pragma once
// The road of a request for leave after it was submitted, without windows:
// the approver's poll for new requests, the approval list and an entry's
// days, the decisions written in one transaction, the requester's status
// report, and the texts of the e-mails that go with them. An approver only
// ever sees and decides requests addressed to him, never his own.
#include "core/LostAnswer.h"
#include "db/Dao.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace attendance {

// New requests addressed to the user as main approver and not yet
// announced: the announcement text and the rows it stands for, marked
// notified by this poll. A row another workstation of the same user marked
// first is left out.
struct NewRequests {
    QString text;                  // header and one line per request; "" when none
    std::vector<qint32> recordIds;
};
NewRequests PollNewRequests(dao::Database db, qint32 approver, bool english);

// One line of the approval list: the days awaiting a decision of one
// employee in one category entered on one day in one department.
struct RequestEntry {
    QString line;  // 74 characters in a fixed-width font
    qint32 employee = 0, department = 0, category = 0;
};
std::vector<RequestEntry> ApprovalList(dao::Database db, qint32 approver, bool english);

struct RequestDay {
    qint32 recordId = 0;
    qint32 date = 0;
    qint32 categoryId = 0;
    float start = 0, end = 0, total = 0;
    QString category;
    QString colleagues;  // "First Family, First Family"
    int lineCount = 0;   // the colleagues' lines: half the names, halves to even
};
struct EntryDays {
    std::vector<RequestDay> days;
    QString eMailAddress;
};
// The entry's days addressed to the approver, with the colleagues of the
// department absent each day.
EntryDays DaysOf(dao::Database db, const RequestEntry& entry, qint32 approver, bool english);

// Why a decision was not written: what happened to the day meanwhile.
enum class LeftBecause { Withdrawn, Approved, Denied, OwnRequest, NotAddressed, YearClosed, Gone, NotAuthorized, Changed };

struct Decision {
    qint32 recordId = 0;
    bool approve = false;
    QString date, category;  // as the grid shows them
};
QString StatusList(const std::vector<Decision>& decisions, bool english);
// For a day left as it is: why, and who decided it instead.
struct LeftReason {
    LeftBecause because = LeftBecause::Gone;
    QString decidedBy;
};

struct DecisionOutcome {
    std::vector<Decision> decided;
    std::vector<Decision> skipped;  // withdrawn, decided elsewhere or not his to decide
    std::vector<LeftReason> why;    // one per skipped day
    // The commit's answer was lost: what reading it back found, and how to
    // read it back again. Saved: `decided` holds the days written; NotSaved:
    // none is; Unknown: the database could not be read again, and `decided`
    // holds the days written, not known to be saved.
    std::optional<lostanswer::Settled> lostAnswer;
};
// The days left as they are, each with what happened to it ("withdrawn by
// the requester", "already approved by BO"), one line each.
QString LeftAsTheyAreList(const DecisionOutcome& outcome, bool english);
// Writes every decision in one transaction. A day that is no longer an
// awaiting request addressed to the approver, that is his own, or that
// changed since it was shown, is not written and comes back in `skipped`:
// `shown` holds the days as the approver saw them, by record id (a day not
// in it is decided as it stands). A lost commit answer is read back
// (see `lostAnswer`), never thrown.
DecisionOutcome ApplyDecisions(dao::Database db, const std::vector<Decision>& decisions, qint32 approver,
                               const QString& userName, const QString& reason, double now,
                               const std::map<qint32, RequestDay>& shown = {});

// One Process of the approval window: the days as the window marked them,
// the reason as written (its line breaks made spaces), the requester's
// address, and what the write made of them (`written`, without its lost
// answer), for what follows the save. Two are the same decisions when they
// decide the same days the same way with the same reason, whatever the
// write made of them.
struct DecisionsSave {
    std::vector<Decision> marked;
    QString reason;
    QString eMailAddress;
    DecisionOutcome written;
};
bool operator==(const DecisionsSave& a, const DecisionsSave& b);

QString StatusMailSubject(bool english);
QString StatusMailBody(const QString& approverName, const QDateTime& now, const QString& statusList,
                       const QString& reason, bool english);

// The requester's status report: his live requests with their states. When
// it lists anything, the approved days it lists and every denied request of
// the requester are marked reported (status 4) before it is shown; an
// approval another workstation of his marked first is left out.
struct StatusReport {
    QString text;  // "" when nothing is listed
    int rows = 0;
};
StatusReport RequestStatusReport(dao::Database db, qint32 requester, bool english);

// The withdrawal notice: one mail per main approver of the withdrawn days.
QString CancellationSubject(bool english);
QString CancellationBody(const QString& name, const QString& category, const QString& dates, bool english);
// Approver id -> his withdrawn days ("ddd dd-mm-yyyy" lines, in date
// order). Sends one mail per approver with an address; returns how many
// went out.
int EMailRequestCancellation(dao::Database db, const std::map<qint32, QString>& datesByApprover,
                             const QString& name, const QString& category, bool english);

} // namespace attendance

#pragma once
// One e-mail as the senders hand it over, the checks that keep its headers
// safe, and the pieces of MIME both transports share. Every failure raises
// a dao::DaoError carrying one of the numbers below.
#include <QByteArray>
#include <QString>

namespace mail {

enum MailErrorNumber : long {
    errMailFailure = 32002,         // the system mailer refused or failed
    errSignOnFailed = 32003,        // the system mailer command cannot run
    errAttachmentNotFound = 32011,  // the attachment cannot be read
    errInvalidSubject = 32024,      // a subject with a line break
    errInvalidRecipient = 32025,    // not exactly one plain address
    errNoSession = 32053,           // no system mailer session is open
    errNoMailProgram = 32060,       // nothing on this desktop opens a message for writing
    errSmtpBase = 33000,            // 33000 + libcurl's code: the relay failed
    errRelaySettings = 33100,       // the relay settings cannot be used
    errAnswerLost = 33101,          // the relay took the whole message; its answer was lost
};

struct Message {
    QString recipient;   // one address; a leading "smtp:" or "SMTP:" is its type
    QString subject;
    QString body;        // plain text
    QString attachment;  // full path of the one attached file, or empty
};

// A message that passed every check: plain recipient, one-line subject,
// readable attachment.
struct CheckedMessage {
    QString recipient;
    QString subject;
    QString body;
    QString attachment;
};

// Throws the mail error with its number and description.
[[noreturn]] void Raise(long number, const QString& description);

// True for the failures that lie in the message itself, which no other
// transport could send either.
bool IsRefusal(long number);

// The address without its type; raises errInvalidRecipient unless it is
// exactly one address.
QString PlainAddress(const QString& address);
CheckedMessage Checked(const Message& message);

// The subject as a header value: RFC 2047 encoded words when it is not
// plain short ASCII.
QByteArray EncodedSubject(const QString& subject);
// The body in canonical form: UTF-8 with CR LF line ends.
QByteArray CanonicalBody(const QString& body);
// The attachment's Content-Type and Content-Disposition values.
QByteArray AttachmentType(const QString& path);
QByteArray AttachmentDisposition(const QString& path);
// The date header value of a message composed now.
QByteArray DateHeader();

// The whole message as the system mailer reads it ("sendmail -t").
QByteArray MessageText(const CheckedMessage& message);

// Opens the user's mail program on the composed message instead of sending
// it; raises errNoMailProgram when the desktop's launcher (xdg-email) is
// missing or cannot be started: no transport is at fault then.
void ShowForEditing(const CheckedMessage& message);

} // namespace mail

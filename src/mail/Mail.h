#pragma once
// The one way every sender mails: the transport named by
// modCommon::gblnUseMailComponent (0 the system mailer, -1 the SMTP relay),
// one sign-on per run on the system mailer, a fresh mail item per message
// on the relay, and the switch to the relay for the rest of the run after a
// system mailer failure (never stored).
#include "mail/MailMessage.h"

namespace modCommon {

// Opens the transport in use and leaves its objects and session handle in
// the mail state. Every step's error is passed over: it never fails.
void OpenMailer();

} // namespace modCommon

namespace mail {

// One sending: one notice, one mailing of a report, one targeted e-mail.
//   mail::Sending sending(QStringLiteral("frmApproval"));
//   if (!sending.Send(message)) return;
class Sending {
public:
    // `openEvenOnRelay`: the report mailing opens the transport before its
    // loop also when the relay is in use.
    explicit Sending(QString window, bool openEvenOnRelay = false);

    // Sends one message, or shows it for editing. True when it went out.
    // False when it failed on the relay or was refused; that failure is
    // logged and shown, and the sending is over: later calls send nothing.
    bool Send(const Message& message, bool showForEditing = false);
    bool Ended() const { return ended_; }
    // The last message failed after the relay had received all of it: its
    // answer was lost, and the message may have been delivered. The user
    // was told so; a sender sends it again only if the user asks again.
    bool MayHaveGone() const { return mayHaveGone_; }

private:
    bool SendThroughRelay(const Message& message, bool showForEditing);
    bool Fail(const QString& text);
    bool AnswerLost(const Message& message, const QString& text);
    // The message could not be opened for writing; the transport stays.
    bool NoMailProgram(const QString& text);

    QString window_;
    bool ended_ = false;
    bool mayHaveGone_ = false;
};

// The mail failure message: title and text in the current language.
struct MailFailureText {
    QString title;
    QString text;
};
MailFailureText MailFailureMessage(const QString& errorText);
// After the relay's answer to a whole message was lost: the message may
// have been delivered, so it is not told as one to send again.
MailFailureText AnswerLostMessage(const QString& recipient, const QString& errorText);
// A relay failure of one message, logged for `window` and shown: the
// answer-lost message for errAnswerLost, the mail failure message else.
void TellRelayFailure(const QString& window, long number, const QString& text, const QString& recipient);

// The pause that follows a message: pending window events are processed
// until the clock is more than two seconds past the moment it began,
// under the hourglass and with PauseText after the active window's title.
void PauseBetweenMessages();
QString PauseText();

} // namespace mail

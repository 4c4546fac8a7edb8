#pragma once
// Transport 0: the system mailer, the sendmail-compatible command of the
// installation settings, fed each message on its standard input (no shell).
#include "mail/MailMessage.h"

#include <QtGlobal>

namespace mail {

// Checks that the mailer command can run and gives the session handle 1;
// raises errSignOnFailed otherwise.
qint32 SignOnSystemMailer();
// Closes the session: modCommon::glMAPISession becomes 0.
void SignOffSystemMailer();
// Successful sign-ons of this run.
int SystemMailerSignOns();

// Sends the message through the session, or opens it in the user's mail
// program when `showForEditing`. Raises errNoSession without a session.
void SendThroughSystemMailer(qint32 session, const Message& message, bool showForEditing);

} // namespace mail

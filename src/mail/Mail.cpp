/*
 * Sends e-mail over one of two transports and tells the user when a message cannot go.
 * gblnUseMailComponent chooses between them: 0 stands for the system mailer with its session in
 * glMAPISession, any other value for the SMTP relay, whose objects OpenMailer puts in shared
 * variables. A Sending covers one run of messages. When the system mailer fails for a reason that
 * is neither a refusal nor a missing mail program, Send switches to the relay and tries the same
 * message there. Fail, AnswerLost and NoMailProgram each end the run, after which Send returns
 * false without trying.
 */
#include "mail/Mail.h"

#include "core/Environment.h"
#include "core/InstallationSettings.h"
#include "core/Logs.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"
#include "db/ResumeNext.h"
#include "mail/SmtpMailer.h"
#include "mail/SystemMailer.h"
#include "core/modCommon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

using namespace modCommon;

// With neither transport in use, this only signs on to the system mailer and returns, even if the
// sign-on failed. In the other cases it builds the relay objects anew, each step using what an
// earlier one stored.
void modCommon::OpenMailer() {
    ResumeNext steps;
    if (gblnUseMailComponent == 0 && glMAPISession == 0) {
        steps.PassOver([] { glMAPISession = mail::SignOnSystemMailer(); });
        return;
    }
    // A step that fails leaves its value empty, never a previous message's.
    gvOutlook.reset();
    gvOutlookNamespace.reset();
    gvOutlookMailItem.reset();
    gvMailItem.reset();
    steps.PassOver([] { gvOutlook = mail::SmtpRelay::FromSettings(); });
    steps.PassOver([] { gvOutlookNamespace = mail::MailObjectOf<mail::SmtpRelay>(gvOutlook).GetNamespace(); });
    steps.PassOver([] { mail::MailObjectOf<mail::SmtpRelay>(gvOutlookNamespace).Logon(); });
    // The SMTP item needs no wrapper: the component and its item are one.
    steps.PassOver([] { gvOutlookMailItem = mail::MailObjectOf<mail::SmtpRelay>(gvOutlook).CreateItem(); });
    steps.PassOver([] { gvMailItem = gvOutlookMailItem; });
    // Set even when a step above failed: from here on the relay is the chosen transport, and
    // SendThroughRelay reports what goes wrong with it.
    gblnUseMailComponent = -1;
}

namespace mail {

MailFailureText MailFailureMessage(const QString& errorText) {
    const QString crlf = QStringLiteral("\r\n");
    return {Tr("Unable to proceed!...", "Cette opération ne peut être complétée!..."),
            Tr("Tallyra was unable to activate your mailing program due to the following error:",
               "Tallyra est incapable d'activer votre programme d'envoi de courrier électronique pour la raison suivante:") +
                crlf + crlf + errorText + crlf + crlf +
                Tr("Please try again  and if the problem persists, contact the software distributor at the following e-mail address: ",
                   "Veuillez essayer à nouveau et si le problème persiste, contactez le distributeur du logiciel à l'adresse suivante: ") +
                settings().supportAddress};
}

// The address is filled in before errorText is appended, so a "%1" inside the error text is left
// as it stands.
MailFailureText AnswerLostMessage(const QString& recipient, const QString& errorText) {
    const QString crlf = QStringLiteral("\r\n");
    const QString address = PlainAddress(recipient);
    return {Tr("WARNING:", "ATTENTION:"),
            Tr("The mail relay received the whole message to %1, but its answer never arrived: the message may "
               "have been delivered. So that it does not arrive twice, TALLYRA did not send it again, nor any "
               "further message of this sending. Please make sure that it reached its recipient.",
               "Le relais de courrier a reçu en entier le message destiné à %1, mais sa réponse n'est jamais "
               "arrivée: le message a peut-être été livré. Pour qu'il n'arrive pas en double, TALLYRA ne l'a pas "
               "envoyé à nouveau, ni aucun autre message de cet envoi. Veuillez vous assurer qu'il est parvenu à "
               "son destinataire.")
                    .arg(address) +
                crlf + crlf + errorText};
}

void TellRelayFailure(const QString& window, long number, const QString& text, const QString& recipient) {
    // The log serves diagnosis; one that cannot be written must not hide
    // the failure from the user.
    ResumeNext().PassOver([&] { LogEMailError(window, -1, text); });
    // A lost answer gets its own text because the usual one invites the user to try again, which
    // could deliver the message twice.
    const MailFailureText failure =
        number == errAnswerLost ? AnswerLostMessage(recipient, text) : MailFailureMessage(text);
    ShowMessage(failure.title, failure.text, 0, 0);
}

void PauseBetweenMessages() {
    // The pause holds the window: the hourglass and a word in its title
    // say that the program is at work, not frozen.
    const WaitCursor hourglass;
    // processEvents below may let the window be closed and deleted; the QPointer then turns null
    // and the title is not restored on a dead object.
    const QPointer<QWidget> window = QApplication::activeWindow();
    const QString title = window ? window->windowTitle() : QString();
    if (window) window->setWindowTitle(title + PauseText());
    const QDateTime noted = environment().now();
    // Lets the new title be painted before the first sleep blocks the thread.
    QCoreApplication::processEvents();
    // The count of waits bounds the pause should the clock be set back.
    for (int waited = 0; environment().now() <= noted.addSecs(2) && waited <= 2000; waited += 100) {
        // Short sleeps keep the window responding. The count runs from 0 to 2000 in steps of 100,
        // so at most 21 sleeps, about 2.1 seconds, take place whatever the clock says.
        environment().sleep(100);
        QCoreApplication::processEvents();
    }
    if (window) window->setWindowTitle(title);
}

QString PauseText() {
    return Tr(" - Sending e-mail, please wait...", " - Envoi du courriel, veuillez patienter...");
}

// Opens a mailer when neither transport is ready. With openEvenOnRelay it also rebuilds the relay
// objects when the relay is already the chosen transport.
Sending::Sending(QString window, bool openEvenOnRelay) : window_(std::move(window)) {
    if ((gblnUseMailComponent == 0 && glMAPISession == 0) || (openEvenOnRelay && gblnUseMailComponent != 0))
        OpenMailer();
}

bool Sending::Send(const Message& message, bool showForEditing) {
    if (ended_) return false;
    if (gblnUseMailComponent == 0) {
        ResumeNext step;
        if (step.PassOver([&] { SendThroughSystemMailer(glMAPISession, message, showForEditing); })) return true;
        // A message refused for its own content fails on every transport.
        if (IsRefusal(step.Number())) return Fail(step.Text());
        // No launcher to open the message: the mailer is not at fault, and
        // the run keeps it.
        if (step.Number() == errNoMailProgram) return NoMailProgram(step.Text());
        // Logged before the switch, so the entry carries the value of the transport that failed.
        ResumeNext().PassOver([&] { LogEMailError(window_, gblnUseMailComponent, step.Text()); });
        // The flag is shared, not a member, so the change outlasts this Sending.
        gblnUseMailComponent = -1;
    }
    return SendThroughRelay(message, showForEditing);
}

bool Sending::SendThroughRelay(const Message& message, bool showForEditing) {
    // Done for every message, so that each one is given a newly created item and not the one used
    // before.
    OpenMailer();
    ResumeNext step;
    const bool sent = step.PassOver([&] {
        SmtpMailItem& item = MailObjectOf<SmtpMailItem>(gvMailItem);
        item.message = message;
        if (showForEditing)
            item.Display();
        else
            item.Send();
    });
    if (!sent && step.Number() == errNoMailProgram) return NoMailProgram(step.Text());
    if (!sent && step.Number() == errAnswerLost) return AnswerLost(message, step.Text());
    // Fail returns false after telling the user, so the result is true only for a message that
    // went through.
    return sent || Fail(step.Text());
}

// mayHaveGone_ sets this ending apart from the other two, which leave it alone. Logging is left to
// TellRelayFailure.
bool Sending::AnswerLost(const Message& message, const QString& text) {
    TellRelayFailure(window_, errAnswerLost, text, message.recipient);
    mayHaveGone_ = true;
    ended_ = true;
    return false;
}

// The transport flag is not touched: only the opening of a message for editing failed, so a later
// Sending starts on the same transport. This run ends all the same.
bool Sending::NoMailProgram(const QString& text) {
    ResumeNext().PassOver([&] { LogEMailError(window_, gblnUseMailComponent, text); });
    const QString crlf = QStringLiteral("\r\n");
    ShowMessage(Tr("Unable to proceed!...", "Cette opération ne peut être complétée!..."),
                Tr("No mail program can be opened on this computer to write the message: the program that "
                   "opens one (xdg-email) is not installed. Mail that TALLYRA sends itself still goes out as "
                   "before.",
                   "Aucun programme de courrier ne peut être ouvert sur cet ordinateur pour rédiger le message: "
                   "le programme qui en ouvre un (xdg-email) n'est pas installé. Le courrier que TALLYRA envoie "
                   "lui-même part toujours comme avant.") +
                    crlf + crlf +
                    Tr("You may write to the software distributor at the following e-mail address: ",
                       "Vous pouvez écrire au distributeur du logiciel à l'adresse suivante: ") +
                    settings().supportAddress,
                0, 0);
    ended_ = true;
    return false;
}

bool Sending::Fail(const QString& text) {
    // The log serves diagnosis; one that cannot be written must not hide
    // the failure from the user.
    ResumeNext().PassOver([&] { LogEMailError(window_, gblnUseMailComponent, text); });
    const MailFailureText failure = MailFailureMessage(text);
    ShowMessage(failure.title, failure.text, 0, 0);
    // Ending the run here means one notice for a failure, not one for each message still to come.
    ended_ = true;
    return false;
}

} // namespace mail

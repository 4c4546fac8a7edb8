/*
 * Turns a recorded leave request into a mail to the main approver, a copy to the backup approver
 * and a confirmation text for the requester. Names and addresses are read into an Approvers pair,
 * EMailRequest builds both bodies from a RequestContent and sends them through one mail::Sending,
 * and the MailOutcome it returns tells SubmittedText what to report. An empty second name means no
 * copy, and an empty address means a logged omission instead of a mail.
 */
#include "attendance/RequestMail.h"

#include "core/Logs.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "mail/Mail.h"
#include "ui/MessageBox.h"

namespace attendance {

namespace {

const QString kMailCrLf = QStringLiteral("\r\n");
const QString kWindow = QStringLiteral("frmAttendance");

// A missing row returns early and a database error is passed over, so name and address then stay
// as the caller gave them. GetApprovalNames hands in the empty strings of a new Approvers, and the
// mail code reads that emptiness as nobody to write to.
void ReadApprover(dao::Database db, qint32 id, QString& name, QString& address) {
    ResumeNext().PassOver([&] {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT FirstName, FamilyName, EMailAddress FROM Employees WHERE RecordID = ?"), {id});
        if (rs.isEOF()) return;
        name = rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + QLatin1Char(' ') +
               rs.Fields(QStringLiteral("FamilyName")).toString().trimmed();
        address = rs.Fields(QStringLiteral("EMailAddress")).toString();
    });
}

// An approver without an address gets no mail; the log says who was missed.
bool SendTo(mail::Sending& sending, const QString& name, const QString& address, const QString& subject,
            const QString& body) {
    if (address.trimmed().isEmpty()) {
        // A log that cannot be written must not stop the sending: the failure is passed over and
        // the caller still gets its false.
        ResumeNext().PassOver([&] {
            modCommon::LogEMailError(kWindow, modCommon::gblnUseMailComponent,
                                     QStringLiteral("0: no e-mail address for %1").arg(name));
        });
        return false;
    }
    return sending.Send({address, subject, body, {}});
}

} // namespace

// A backup id of 0 means the employee has none: the query is skipped and second stays empty, which
// EMailRequest takes as no copy to send. The main approver's id gets no such test; an id without a
// row leaves first and firstEMail empty.
Approvers GetApprovalNames(dao::Database db, qint32 mainApprover, qint32 backupApprover) {
    Approvers a;
    ReadApprover(db, mainApprover, a.first, a.firstEMail);
    if (backupApprover != 0) ReadApprover(db, backupApprover, a.second, a.secondEMail);
    return a;
}

QString RequestSubject(bool english) {
    return english ? QStringLiteral("TALLYRA  -  Request for leave") : QStringLiteral("TALLYRA  -  Demande de congé");
}

// requestedDates already ends its last line with CR LF, so the two breaks added after it leave two
// blank lines before the comment or the closing instruction.
QString RequestBody(const RequestContent& c, bool english) {
    QString body = c.employee +
                   (english ? QStringLiteral(" is submitting the following request for leave for your approval:")
                            : QStringLiteral(" viens de soumettre la demande de congé suivante à votre approbation:")) +
                   kMailCrLf + kMailCrLf + (english ? QStringLiteral("Category: ") : QStringLiteral("Catégorie: ")) +
                   c.category + kMailCrLf +
                   (english ? QStringLiteral("Date(s) requested:") : QStringLiteral("Date(s) demandé(e)s:")) + kMailCrLf +
                   kMailCrLf + c.requestedDates + kMailCrLf + kMailCrLf;
    if (!c.comment.isEmpty())
        body += (english ? QStringLiteral("COMMENT: ") : QStringLiteral("COMMENTAIRE: ")) + kMailCrLf + c.comment.trimmed() +
                kMailCrLf + kMailCrLf;
    body += english ? QStringLiteral("To process this request for leave, all you need to do is open «TALLYRA» and "
                                     "click on the «Approve requests for leave» icon from the toolbar.")
                    : QStringLiteral("Pour traiter cette demande, il vous suffit de démarrer «TALLYRA» et de cliquer "
                                     "sur l'icône «Approuver demandes de congé».");
    return body;
}

// Written for a reader who is second in line: it names the main approver twice, as the one the
// request went to and as the one to stand in for, and carries neither the requester's comment nor
// the toolbar instruction.
QString RequestCopyBody(const RequestContent& c, const QString& mainApprover, bool english) {
    if (english)
        return QStringLiteral("The following request for leave has been submitted to ") + mainApprover +
               QStringLiteral(" for approval.") + kMailCrLf + kMailCrLf + QStringLiteral("Employee: ") + c.employee + kMailCrLf +
               QStringLiteral("Category: ") + c.category + kMailCrLf + QStringLiteral("Date(s) requested:") + kMailCrLf +
               kMailCrLf + c.requestedDates + kMailCrLf + kMailCrLf + QStringLiteral("If you happen to know that ") +
               mainApprover +
               QStringLiteral(" is not available to process this request, please take care of it on his/her behalf "
                              "as soon as possible.");
    return QStringLiteral("La demande de congé suivante a été soumise à ") + mainApprover +
           QStringLiteral(" pour fin d'approbation.") + kMailCrLf + kMailCrLf + QStringLiteral("Employé(e): ") + c.employee +
           kMailCrLf + QStringLiteral("Catégorie: ") + c.category + kMailCrLf + QStringLiteral("Date(s) demandées:") + kMailCrLf +
           kMailCrLf + c.requestedDates + kMailCrLf + kMailCrLf + QStringLiteral("Si vous savez que ") + mainApprover +
           QStringLiteral(" n'est présentement pas en mesure de traiter cette demande de congé, veuillez vous en "
                          "charger en son nom le plus tôt possible.");
}

// The copy does not depend on mainSent: when the main approver has no address and the sending has
// not ended, the backup approver still gets his.
MailOutcome EMailRequest(const Approvers& approvers, const RequestContent& content, bool english) {
    MailOutcome outcome;
    mail::Sending sending(kWindow);
    const QString subject = RequestSubject(english);
    outcome.mainSent = SendTo(sending, approvers.first, approvers.firstEMail, subject, RequestBody(content, english));
    const bool throughSystemMailer = modCommon::gblnUseMailComponent == 0;
    // Both tests come before the pause, so a request without a backup approver, or one whose
    // sending has ended, returns at once with copySent still false.
    if (approvers.second.isEmpty() || sending.Ended()) return outcome;
    // The system mailer takes the copy a little over two seconds after the
    // first message; the relay needs no pause, and no copy none at all.
    if (throughSystemMailer) mail::PauseBetweenMessages();
    outcome.copySent = SendTo(sending, approvers.second, approvers.secondEMail, subject,
                              RequestCopyBody(content, approvers.first, english));
    return outcome;
}

// Builds the confirmation in two parts: what the mail did, then a paragraph about the approver
// passed over, if there is one. When that was the main approver, approvers.first must hold the
// backup approver, because the sentences name first as the one who received the request.
QString SubmittedText(const Approvers& approvers, const MailOutcome& mailed,
                      const std::optional<approvers::InactiveApprover>& passedOver) {
    using modCommon::Tr;
    QString text;
    if (mailed.mainSent) {
        text = Tr("Your request for leave has been recorded and a notification has been sent to ",
                  "Votre demande de congé a été reçue et acheminée à ") +
               approvers.first;
        if (mailed.copySent) text += Tr(" and copied to ", " copie conforme à ") + approvers.second;
        text += Tr(". If you do not receive an acknowledgment that your request has been processed or if you don't "
                   "see your attendance records displayed on the calendar in the next few days, make sure to "
                   "follow up with your superior(s).",
                   ". Si vous ne recevez pas confirmation que votre demande a été traitée ou si vous ne voyez pas "
                   "vos absences apparaître sur le calendrier d'ici quelque jours, assurez-vous de faire un suivi "
                   "auprès de votre supérieur.");
    } else {
        // No notice went out: the user is told to tell his superior.
        text = Tr("Your request for leave has been recorded, but no notification could be sent to ",
                  "Votre demande de congé a été reçue, mais aucun avis n'a pu être acheminé à ") +
               approvers.first +
               Tr(". Make sure to let your superior(s) know about it.", ". Assurez-vous d'en informer votre supérieur.");
    }
    if (!passedOver) return text;
    // One of four sentences follows: two levels, backup or main, times two reasons, where anything
    // but MayNotApprove is told as no longer active. Both names go in through one arg call, so a
    // percent sign in the first is not taken for a place marker, and arg works on the sentence
    // alone, not on the text before it.
    text += kMailCrLf + kMailCrLf;
    if (passedOver->why == approvers::Unable::MayNotApprove) {
        if (passedOver->level == approvers::ApproverLevel::Backup)
            return text + Tr("%1, your backup approver, is no longer authorized to approve requests for leave: your "
                             "request was sent to %2 alone.",
                             "%1, votre approbateur substitut, n'est plus autorisé(e) à approuver les demandes de "
                             "congé: votre demande a été acheminée à %2 seulement.")
                              .arg(passedOver->name, approvers.first);
        return text + Tr("%1, your main approver, is no longer authorized to approve requests for leave: your "
                         "request was sent to %2, your backup approver, alone.",
                         "%1, votre approbateur principal, n'est plus autorisé(e) à approuver les demandes de "
                         "congé: votre demande a été acheminée à %2, votre approbateur substitut, seulement.")
                          .arg(passedOver->name, approvers.first);
    }
    if (passedOver->level == approvers::ApproverLevel::Backup)
        return text + Tr("%1, your backup approver, is no longer an active employee of this fiscal year: your "
                         "request was sent to %2 alone.",
                         "%1, votre approbateur substitut, n'est plus un(e) employé(e) actif(ve) de cette année "
                         "fiscale: votre demande a été acheminée à %2 seulement.")
                          .arg(passedOver->name, approvers.first);
    return text + Tr("%1, your main approver, is no longer an active employee of this fiscal year: your request was "
                     "sent to %2, your backup approver, alone.",
                     "%1, votre approbateur principal, n'est plus un(e) employé(e) actif(ve) de cette année "
                     "fiscale: votre demande a été acheminée à %2, votre approbateur substitut, seulement.")
                      .arg(passedOver->name, approvers.first);
}

} // namespace attendance

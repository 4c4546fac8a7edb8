/*
 * Decides which grid sections can be mailed, spaces the messages out and tells the user how the
 * mailing ended. Both counts walk the same e-mail rows, one of them filtered by UsableAddress, so
 * their difference is the number of sections without a usable address.
 */
#include "reports/ReportMailing.h"

#include "core/Environment.h"
#include "db/ResumeNext.h"
#include "mail/MailMessage.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>

namespace reports {

namespace {

QDateTime WholeSecond(const QDateTime& moment) {
    QDateTime t = moment;
    t.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
    return t;
}

}  // namespace

bool UsableAddress(const QString& address) {
    if (address.size() <= 5) return false;
    // The parsed address is not kept: only whether PlainAddress went through without an error
    // counts.
    return ResumeNext().PassOver([&] { mail::PlainAddress(address); });
}

int MailableSections(const ReportGrid& grid) {
    int n = 0;
    for (int r = 2; r < grid.rowCount(); ++r)
        if (grid.kind(r) == RowKind::EMail && UsableAddress(grid.text(r, 0))) ++n;
    return n;
}

int SectionCount(const ReportGrid& grid) {
    int n = 0;
    for (int r = 2; r < grid.rowCount(); ++r)
        if (grid.kind(r) == RowKind::EMail) ++n;
    return n;
}

void PauseBetweenMessages() {
    // With a call at 10:00:00.900 the limit is 10:00:02, and the loop ends when the clock reads
    // 10:00:03, after 2.1 seconds.
    const QDateTime until = WholeSecond(environment().now()).addSecs(2);
    while (WholeSecond(environment().now()) <= until) {
        // Window handlers can run inside this call, so the caller's state may have changed when
        // the pause returns.
        QCoreApplication::processEvents();
        environment().sleep(50);
    }
}

void ShowMailingEnded(int sent, bool failed, const QString& missing, bool english) {
    if (failed && sent == 0) return;
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    // The count is filled in before the names are appended, so a percent sign in a name is never
    // taken for a placeholder.
    QString text = QString::fromUtf8(english ? (failed ? "The mailing stopped after the report was sent by e-mail to "
                                                         "%1 employee(s)."
                                                       : "The mailing has ended: the report was sent by e-mail to "
                                                         "%1 employee(s).")
                                             : (failed ? "L'envoi s'est interrompu après que le rapport eut été "
                                                         "acheminé par courriel à %1 employé(s)."
                                                       : "L'envoi est terminé: le rapport a été acheminé par courriel "
                                                         "à %1 employé(s)."))
                       .arg(sent);
    if (!failed && !missing.isEmpty())
        text += crlf2 +
                QString::fromUtf8(english ? "The report was not sent to these employees, who have no usable e-mail "
                                            "address:"
                                          : "Le rapport n'a pas été envoyé à ces employés, qui n'ont pas d'adresse "
                                            "de courriel utilisable:") +
                crlf2 + missing;
    // A failure outranks missing addresses in the title, just as the list of names is left out
    // above when the mailing failed.
    const char* title = failed             ? (english ? "MAILING STOPPED:" : "ENVOI INTERROMPU:")
                        : missing.isEmpty() ? (english ? "MAILING COMPLETED:" : "ENVOI TERMINÉ:")
                                            : (english ? "WARNING:" : "ATTENTION:");
    modCommon::ShowMessage(QString::fromUtf8(title), text, 0, 2);
}

}  // namespace reports

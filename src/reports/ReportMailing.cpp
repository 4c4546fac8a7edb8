#include "reports/ReportMailing.h"

#include "core/Environment.h"
#include "db/ResumeNext.h"
#include "mail/MailMessage.h"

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
    const QDateTime until = WholeSecond(environment().now()).addSecs(2);
    while (WholeSecond(environment().now()) <= until) {
        QCoreApplication::processEvents();
        environment().sleep(50);
    }
}

}  // namespace reports

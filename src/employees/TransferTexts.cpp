#include "employees/TransferTexts.h"

namespace transfer {

namespace {

const QString kEnd = QStringLiteral("\r\n");

QString pick(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}

// A department or group line: the selected entry, else the single entry
// when the member is set, else no line.
QString levelLine(const QString& heading, const ListShown& list, qint32 member) {
    if (list.hasSelection) return heading + list.selected + kEnd;
    if (member != 0 && list.count == 1) return heading + list.first + kEnd;
    return {};
}

QString locationLines(const LocationShown& l, bool english) {
    const ListShown& o = l.organizations;
    return pick(english, "Organization:", "Organisation:") + QLatin1Char('\t') + (o.count < 2 ? o.first : o.selected) +
           kEnd + levelLine(pick(english, "Department:  ", "Département: ") + QLatin1Char('\t'), l.departments, l.department) +
           levelLine(pick(english, "Group:", "Groupe:") + QStringLiteral("\t\t"), l.groups, l.group);
}

} // namespace

QString ConfirmationQuestion(const QString& employeeName, const LocationShown& from, const LocationShown& to,
                             bool english) {
    return pick(english, "Do you wish to transfer ", "Souhaitez-vous transférer ") + employeeName +
           pick(english, " from:", " de:") + kEnd + kEnd + locationLines(from, english) + kEnd +
           pick(english, "TO:", "À:") + kEnd + kEnd + locationLines(to, english);
}

} // namespace transfer

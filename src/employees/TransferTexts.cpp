/*
 * Composes the wording of a transfer in English or French. ConfirmationQuestion writes both
 * locations through the same helper, so the two blocks have the same layout, and it takes the unit
 * names from what the lists show, reading nothing from the database. DestinationChangedText words
 * the refusal when the destination has changed in the meantime.
 */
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
    // A selection wins over the member. With nothing selected, a lone entry is named only if the
    // member is not 0; two entries without a selection give no line.
    if (list.hasSelection) return heading + list.selected + kEnd;
    if (member != 0 && list.count == 1) return heading + list.first + kEnd;
    return {};
}

QString locationLines(const LocationShown& l, bool english) {
    const ListShown& o = l.organizations;
    // Unlike the other levels, the organization always gets its line. With fewer than two entries
    // the first is shown, selected or not; with two or more the selected one, which is blank when
    // there is none.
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

QString DestinationChangedText(int kind, const QString& unitName, bool english) {
    // `kind` indexes both tables unchecked, so it must be 0, 1 or 2. The French entries include
    // their article, which changes with the noun.
    static const char* const englishKinds[] = {"organization", "department", "group"};
    static const char* const frenchKinds[] = {"L'organisation", "Le département", "Le groupe"};
    const QString name = QStringLiteral("«") + unitName + QStringLiteral("»");
    if (english)
        return QStringLiteral("The ") + QLatin1String(englishKinds[kind]) + QLatin1Char(' ') + name +
               QStringLiteral(" was deactivated, or placed under another unit, at another workstation after the "
                              "lists were shown; nothing was transferred. The lists are shown again as they are "
                              "now.");
    return QString::fromUtf8(frenchKinds[kind]) + QLatin1Char(' ') + name +
           QString::fromUtf8(" a été désactivé(e), ou placé(e) sous une autre unité, sur un autre poste après "
                             "l'affichage des listes; aucun transfert n'a été effectué. Les listes sont affichées à "
                             "nouveau telles qu'elles sont maintenant.");
}

} // namespace transfer

/*
 * Builds the text a user confirms before an employee row is added or modified, in English when
 * gblnEnglish is -1 and in French otherwise. SummaryText lays the lines out from top to bottom,
 * taking the hours from hoursText and the closing rights block from securityBlock. It reads its
 * input and the language setting and writes nothing. Labels are aligned with tabs and padding
 * spaces, so changing a label can shift the value beside it.
 */
#include "employees/EmployeeSummary.h"

#include "core/modCommon.h"
#include "employees/EmployeeRecord.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace employees {
namespace {

const QString kBreak = QStringLiteral("\r\n");

// A box's number on two digits when below 10, else its text as typed.
QString twoDigits(const QString& box) {
    const double value = LeadingNumber(box);
    // An empty box reads 0 and gives "00", "7" gives "07" and "08" reads 8 and comes out as "08"
    // again; "30" is returned as typed.
    return value < 10 ? QLatin1Char('0') + QString::number(value) : box;
}

// Irregular hours replace the whole list of days. When no day has hours the result is just a line
// break, so the next label still starts on its own line.
QString hoursText(const SummaryInput& in) {
    if (in.irregularHours)
        return Tr("This employee works irregular hours", "Cet(te) employé(e) travaille selon un horaire irrégulier.") +
               kBreak;
    static const char* const en[7] = {"Sun - ", "Mon - ", "Tue - ", "Wed - ", "Thu - ", "Fri - ", "Sat - "};
    static const char* const fr[7] = {"Dim - ", "Lun - ", "Mar - ", "Mer - ", "Jeu - ", "Ven - ", "Sam - "};
    QString text;
    int entries = 0;
    for (size_t d = 0; d < 7; ++d) {
        // The day's total decides whether it is listed; the text boxes supply only the digits
        // shown.
        if (!(in.hoursWorked[d] > 0)) continue;
        // The comma goes in before the break: five working days give three entries ending in a
        // comma, then two more on a line indented by three tabs.
        if (entries > 0) text += QStringLiteral(", ");
        // One break only, after the third entry when a fourth follows.
        if (entries == 3) text += kBreak + QStringLiteral("\t\t\t");
        text += QLatin1String(gblnEnglish == -1 ? en[d] : fr[d]) + twoDigits(in.totalHours[d]) + QLatin1Char(':') +
                twoDigits(in.totalMinutes[d]);
        ++entries;
    }
    return text + kBreak;
}

// The labels run parallel to `rows`, so both must be reordered together. English entries each end
// in a tab with no final break; French ones are joined by commas and end in a break.
QString securityBlock(const Profile& p) {
    const Level rows[5] = {Level::Global, Level::Organization, Level::Department, Level::Group, Level::Self};
    if (gblnEnglish == -1) {
        static const char* const words[5] = {"Global = ", "Organization = ", "Department = ", "Group = ",
                                             "Individual = "};
        QString text = QStringLiteral("Security profile by level (0 = None, 1 = View, 2 = Add, 3 = Absolute):") + kBreak;
        for (int i = 0; i < 5; ++i)
            text += QLatin1String(words[i]) + QString::number(LevelNumber(p, rows[i])) + QLatin1Char('\t');
        return text;
    }
    static const char* const words[5] = {"Global = ", "Organisation = ", "Département = ", "Groupe = ",
                                         "Individuel = "};
    QStringList items;
    // fromUtf8 is needed for the accent in "Département", which takes two bytes in UTF-8 and would
    // show as two characters if read as Latin-1.
    for (int i = 0; i < 5; ++i) items << QString::fromUtf8(words[i]) + QString::number(LevelNumber(p, rows[i]));
    return QStringLiteral("Profil de sécurité par niveau (0 = Aucun, 1 = Lecture, 2 = Ajoût, 3 = Absolu):") + kBreak +
           items.join(QStringLiteral(", ")) + kBreak;
}

} // namespace

QString SummaryText(const SummaryInput& in) {
    QString text = (in.adding ? Tr("Add the following employee record to your database?",
                                   "Souhaitez-vous ajouter l'employé(e) suivant(e) à votre banque de données?")
                              : Tr("Modify the selected employee record as follows?",
                                   "Souhaitez-vous modifier le dossier de l'employé(e) comme suit?")) +
                   kBreak + kBreak;
    text += Tr("Name and ID:", "Nom et identification:") + QStringLiteral("\t\t") + in.firstName + QLatin1Char(' ') +
            in.familyName + QStringLiteral("     ") + in.staffNumber.trimmed() + kBreak;
    // A unit that was not chosen loses its whole line, label included.
    if (in.organization)
        text += Tr("Organization:", "Organisation:") + QStringLiteral("\t\t") + *in.organization + kBreak;
    if (in.department)
        text += Tr("Department:", "Département:") + QStringLiteral("\t\t") + *in.department + kBreak;
    if (in.group) text += Tr("Group:      ", "Groupe:      ") + QStringLiteral("\t\t") + *in.group + kBreak;
    text += Tr("Hours worked:      ", "Heures travaillées:") + QStringLiteral("\t\t") + hoursText(in);
    text += Tr("Username:", "Nom d'usager:") + QLatin1Char('\t') + in.loginName + kBreak + kBreak;
    return text + securityBlock(in.profile);
}

} // namespace employees

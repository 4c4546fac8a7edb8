/*
 * Builds the messages and questions used while an employee is checked before saving, in English or
 * French. Nothing is validated or displayed here: a function only returns its text, and the caller
 * decides when it applies. Fixed texts go through Tr with the English first and the French second,
 * while texts with inserted names, days or lines are joined piece by piece after a test of
 * gblnEnglish. The language is read at the time of the call, so a change of language shows in the
 * next text asked for. The two half-day messages share halfMessage, which takes the day's name
 * from WeekdayName.
 */
#include "employees/ValidationTexts.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace employees::texts {
namespace {
const QString kValidationBreak = QStringLiteral("\r\n");
// Paragraph break inside a message: it ends the line and leaves one empty line before the next
// paragraph.
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
// True only for -1, the value these global flags use for true. Any other value, 1 included,
// selects French, so a plain non-zero test would not be the same.
bool english() { return gblnEnglish == -1; }
} // namespace

// The day is used as an index without a check, so it must lie in 0 to 6: 1 gives Monday or Lundi.
// The French names keep their capital where halfMessage puts them in mid-sentence.
QString WeekdayName(int day) {
    static const char* const en[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const fr[7] = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
    return QString::fromUtf8(english() ? en[day] : fr[day]);
}

QString NoOrganization() {
    return Tr("You must associate the employee to an organization!",
              "Vous devez associer l'employé(e) à une organisation!");
}
QString NoFamilyName() {
    return Tr("You must specify the employee's family name!", "Vous devez spécifier le nom de famille de l'employé(e)!");
}
QString NoFirstName() {
    return Tr("You must specify the employee's first name!", "Vous devez spécifier le prénom de l'employé(e)!");
}
QString InvalidBirthDate() {
    return Tr("The date of birth you specified is invalid!", "La date de naissance que vous avez spécifiée est invalide!");
}
QString InvalidHireDate() {
    return Tr("The date of hire you specified is invalid!", "La date d'embauche que vous avez spécifiée est invalide!");
}

namespace {
// "Monday's schedule (first half of the day) " followed by the rest.
QString halfMessage(int day, bool firstHalf, const char* english, const char* french) {
    // The parameter named english hides the function english() in this body, so the flag is
    // compared directly. Calling english() here would not compile, as the name stands for a const
    // char*.
    if (gblnEnglish == -1)
        return WeekdayName(day) + (firstHalf ? QStringLiteral("'s schedule (first half of the day) ")
                                             : QStringLiteral("'s schedule (second half of the day) ")) +
               QString::fromUtf8(english);
    // French puts the day after the subject: day 1 and the first half give "L'horaire de travail
    // de Lundi (première moitié de la journée) " and then the ending. The ending must be UTF-8,
    // since it can hold accented letters.
    return QStringLiteral("L'horaire de travail de ") + WeekdayName(day) +
           (firstHalf ? QStringLiteral(" (première moitié de la journée) ")
                      : QStringLiteral(" (deuxième moitié de la journée) ")) +
           QString::fromUtf8(french);
}
} // namespace

// The endings start with the verb, because halfMessage has already written the subject and a
// trailing space. Day 1 with firstHalf true gives "Monday's schedule (first half of the day) is
// incomplete!".
QString IncompleteHalf(int day, bool firstHalf) {
    return halfMessage(day, firstHalf, "is incomplete!", "est incomplet!");
}

// Day 5 with firstHalf false gives "Friday's schedule (second half of the day) must end after it
// starts!". The wording also fits a half whose end equals its start.
QString HalfEndsBeforeStart(int day, bool firstHalf) {
    return halfMessage(day, firstHalf, "must end after it starts!", "doit se terminer après son début!");
}

QString NoSchedule() {
    return Tr("You must specify the employee's weekly schedule! If the employee works irregular hours, check the box "
              "reserved to that effect.",
              "Vous devez spécifier l'horaire de travail de l'employé(e). Si l'employé(e) ne travaille pas selon un "
              "horaire régulier veuillez cocher la case destinée à cet effet.");
}

// Sets the caller's day lines between a column heading and the closing question. The heading names
// weekday, time entered and time calculated, separated by tabs, so the lines have to give the
// typed total before the calculated one.
QString ScheduleMismatch(const QString& lines) {
    // As the last day line already ends with a break, the kValidationBreak after `lines` produces
    // the empty line before the explanation. Without it the explanation would stand directly under
    // the last day.
    if (english())
        return QStringLiteral("On the following weekdays, you entered a total number of hours worked which doesn't add "
                              "up with the specified start times and end times:") +
               kTwoBreaks + QStringLiteral("Weekday\t\tTime entered\tTime calculated") + kValidationBreak + lines + kValidationBreak +
               QStringLiteral("For your information, the USER-SPECIFIED DURATION OF THE WORKING DAY is used when "
                              "creating attendance records instead of the CALCULATED DURATION OF THE WORKING DAY.") +
               kTwoBreaks + QStringLiteral("Proceed anyway?");
    return QStringLiteral("La liste ci-après identifie les journées de travail dont la durée que vous avez indiquée ne "
                          "concorde pas avec les heures de début et heures de fin spécifiées:") +
           kTwoBreaks + QStringLiteral("Jour\t\tDurée spécifiée\tDurée calculée") + kValidationBreak + lines + kValidationBreak +
           QStringLiteral("Pour votre information, la durée d'une journée de travail que VOUS spécifiez est utilisée "
                          "lors de l'enregistrement des absences plutôt que la «durée calculée» de cette même journée.") +
           kTwoBreaks + QStringLiteral("Souhaitez-vous continuer?");
}

// Asks for the username and the password together, where NoPassword names the password alone. The
// advice on how to form a username is wording only; no format is enforced here.
QString NoUsername() {
    if (english())
        return QStringLiteral("You must specify a username and a password for this employee!") + kTwoBreaks +
               QStringLiteral("NOTE: While the username can be anything, we suggest you adopt a certain standard and "
                              "adhere to it. For example, the username could be made of the first letter of the "
                              "employee's first name followed by their family name. According to this structure Lena "
                              "Ostrek's username would be «LOSTREK».");
    return QStringLiteral("Vous devez spécifier un nom d'usager et un mot-clé pour cet(te) employé(e)!") + kTwoBreaks +
           QStringLiteral("N.B.: Bien que le nom d'usager puisse être n'importe quoi, nous vous suggérons d'adopter un "
                          "standard et d'y adhérer. Vous pourriez, par exemple, combiner la première du prénom de "
                          "l'employé(e) à son nom de famille. Selon cette structure, Lena Ostrek aurait pour nom "
                          "d'usager «LOSTREK».");
}

QString UsernameTaken() {
    return Tr("The specified username has already been used!", "Le nom d'usager spécifié a déjà été utilisé!");
}
// The length counts after the change to capitals, which can make a name longer: 49 plain letters
// and one «ß» are 50 characters as typed but 51 in capitals. The 50 is fixed wording in both
// languages and has to be kept equal to the limit the caller checks.
QString UsernameTooLong() {
    return Tr("The specified username is too long once written in capital letters, as the login receives it (a «ß» "
              "becomes «SS»): it may hold at most 50 characters then.",
              "Le nom d'usager spécifié est trop long une fois écrit en majuscules, tel que l'accès au système le "
              "reçoit (un «ß» devient «SS»): il peut alors contenir au plus 50 caractères.");
}
QString NoPassword() {
    return Tr("You must specify a password for this employee!", "Vous devez spécifier un mot-clé pour cet(te) employé(e)!");
}

// The names are joined with + and not inserted through arg(), so a percent sign in a name stays as
// typed. An empty first name leaves two spaces in a row.
QString SameNames(const QString& first, const QString& family) {
    return english() ? QStringLiteral("You already have a ") + first + QLatin1Char(' ') + family +
                           QStringLiteral(" in the same department! Proceed anyway?")
                     : QStringLiteral("Vous avez déjà un(e) ") + first + QLatin1Char(' ') + family +
                           QStringLiteral(" dans le même département! Souhaitez-vous continuer?");
}

// Ends in a question where NoOrganization states a demand, so it has to be shown with buttons that
// let the user decline.
QString NoDepartment(const QString& first, const QString& family) {
    return english() ? QStringLiteral("You did not associate ") + first + QLatin1Char(' ') + family +
                           QStringLiteral(" to any department! Proceed anyway?")
                     : QStringLiteral("Vous n'avez associé ") + first + QLatin1Char(' ') + family +
                           QStringLiteral(" à aucun département! Souhaitez-vous continuer?");
}

// A demand, unlike NoEMail, which asks whether to go on without an address. The two fit different
// cases: this one is worded for an employee who will approve the requests of others.
QString ApproverWithoutEMail() {
    return Tr("An e-mail address must be specified for any employee who will be authorized to approve other "
              "employees' requests for leave!",
              "Un courriel doit être spécifié pour tout(e) employé(e) qui sera autorisé(e) à approuver les demandes de "
              "congé d'autres employés!");
}

QString InvalidEMail() {
    return Tr("The e-mail address you specified is invalid! Please specify one address only, without spaces, commas "
              "or semicolons (for example: name@example.com).",
              "Le courriel que vous avez spécifié est invalide! Veuillez spécifier une seule adresse, sans espaces, "
              "virgules ni points-virgules (par exemple: nom@exemple.com).");
}

QString NoEMail(const QString& first, const QString& family) {
    // Joined once up front because the French text uses the name twice, in the explanation and
    // again in the closing question. The English text uses it once.
    const QString name = first + QLatin1Char(' ') + family;
    if (english())
        return QStringLiteral("You did not specify an e-mail address for this employee!") + kTwoBreaks +
               QStringLiteral("TALLYRA is designed to automatically send a confirming e-mail every time an employee's "
                              "request for leave has been approved by his or her superior. Unless you specify an "
                              "e-mail address for ") +
               name +
               QStringLiteral(", you will have to rely on some other procedure to notify him/her every time their "
                              "requests for leave are approved.") +
               kTwoBreaks +
               QStringLiteral("Do you wish to proceed without specifying an e-mail address for this employee?");
    return QStringLiteral("Vous n'avez pas spécifié le courriel de cet(te) employé(e)!") + kTwoBreaks +
           QStringLiteral("TALLYRA est conçu afin d'envoyer automatiquement un message de confirmation chaque fois que "
                          "les demandes de congé d'un employé sont approuvées. À moins que vous ne spécifiiez le "
                          "courriel de ") +
           name +
           QStringLiteral(", vous devrez avoir recours à une autre méthode afin d'aviser cet(te) employé(e) chaque fois "
                          "que ses demandes de congé seront approuvées.") +
           kTwoBreaks + QStringLiteral("Souhaitez-vous continuer sans spécifier le courriel de ") + name +
           QStringLiteral("?");
}

QString NoApprover(const QString& first, const QString& family) {
    // The English text attaches 's directly to the name, so a trailing space in the family name
    // would show. The French text places the name after "de" and closes the sentence with a full
    // stop.
    const QString name = first + QLatin1Char(' ') + family;
    if (english())
        return QStringLiteral("TALLYRA is designed to allow employees to submit their own requests for leave and have "
                              "them approved by the individual of your choice. This is a very useful feature of the "
                              "system as it makes it possible to decentralize the data entry while keeping the "
                              "required controls centralized.") +
               kTwoBreaks +
               QStringLiteral("You did not specify the name of the employee who will be authorized to approve ") + name +
               QStringLiteral("'s requests for leave. Proceed anyway?");
    return QStringLiteral("TALLYRA permet aux employé(e)s de soumettre leurs propres demandes de congé et de les faire "
                          "approuver par une personne désignée. Il s'agit d'une caractéristique très avantageuse du "
                          "système puisqu'elle permet de décentraliser le fardeau de la saisie des données tout en "
                          "centralisant les contrôles nécessaires.") +
           kTwoBreaks +
           QStringLiteral("Vous n'avez pas spécifié le nom de l'employé(e) qui sera autorisé(e) à approuver les "
                          "demandes de congé de ") +
           name + QStringLiteral(". Souhaitez-vous tout-de-même continuer?");
}

} // namespace employees::texts

/*
 * Supplies the wording of the batch updates window in English and French: captions, refusals,
 * questions, failure reports and the headings of its views. Short strings go through Tr, which
 * takes the English text and then the French; texts of several lines go through batchByLanguage,
 * which has batchTextLines join them. A Message is filled with its title first and its text
 * second. The functions show nothing and check nothing. Some of the wording states what became of
 * the data, so the caller must have made that true before showing it.
 */
#include "employees/BatchTexts.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

#include <QStringList>

using modCommon::Tr;

namespace batch {

namespace {

// Shared by the messages about something that failed; refusals and input errors carry titles of
// their own.
QString batchErrorTitle() { return Tr("AN ERROR HAS OCCURRED!", "UNE ERREUR EST SURVENUE!"); }

// Separates the lines of the joined texts and also starts each bullet of the name lists, so both
// break lines in the same way.
const QString kBatchCrLf = QStringLiteral("\r\n");

// An empty string in the list becomes a blank line: "a", "" and "b" give a, two line breaks and b.
// No break follows the last line, so a caller that appends something must add its own.
QString batchTextLines(std::initializer_list<const char*> lines) {
    QStringList l;
    // The literals are UTF-8 bytes, and the accents and the » marks take two bytes each; reading
    // them as Latin-1 would show two wrong characters for each.
    for (const char* line : lines) l << QString::fromUtf8(line);
    return l.join(kBatchCrLf);
}

// Commas separate lines here, while neighbouring literals without a comma are glued into one line.
// Adding or dropping a comma in the lists below therefore changes the line breaks of the message.
// The two languages need not have the same number of lines.
QString batchByLanguage(std::initializer_list<const char*> english, std::initializer_list<const char*> french) {
    // English is exactly -1; any other value, 1 included, gives French. The flag is read on each
    // call, so a text fetched earlier keeps its language and must be fetched again after a change.
    return modCommon::gblnEnglish == -1 ? batchTextLines(english) : batchTextLines(french);
}

} // namespace

QString WindowCaption() {
    return Tr("Security profile and work schedule updates",
              "Mise à jour des profils de sécurité et des horaires de travail");
}

// One running paragraph in each language: the steps are numbered inside the sentence and there are
// no line breaks, so whatever shows it has to wrap it. The three steps correspond to Step1Text,
// Step2Text and Step3Text, and a change to the steps must be made in both places.
QString InstructionsText() {
    return Tr("This program is designed to help you update the security profile and/or work schedule of multiple "
              "employees in three easy steps. All you need to do is  1) select the employee whose profile you want "
              "to use as a template,  2) select the employees whose profile is to be updated and  3) indicate what "
              "needs to be updated.",
              "Ce programme vous permet de modifier l'horaire de travail et/ou le profil de sécurité de plusieurs "
              "employés en trois étapes simples. Il vous suffit de  1) sélectionner l'employé(e) dont vous "
              "souhaitez appliquer le profil à d'autres employés,  2) sélectionner les employés dont vous "
              "souhaitez modifier le profil et  3) spécifier les mises à jour que vous souhaitez effectuer.");
}

QString Step1Text() {
    return Tr("Select the employee whose profile you will use to update other employees' profile",
              "Sélectionnez l'employé(e) dont vous souhaitez appliquer le profil à d'autres employés");
}

QString Step2Text() {
    return Tr("Select the employees whose profile you wish to update",
              "Sélectionnez les employés dont vous souhaitez modifier le profil");
}

QString Step3Text() {
    return Tr("Specify which aspect(s) of the selected employees' profile you intend to update",
              "Sélectionnez les mises à jour à être effectuées.");
}

// Refers to the lists as the first and the second, as the other box does, so both texts depend on
// the template list coming before the target list in the window.
QString ProfileBoxText() {
    return Tr("Apply the SECURITY PROFILE of the selected employee from the first list to the selected employees "
              "in the second list",
              "Appliquer le PROFIL DE SÉCURITÉ de l'employé(e) sélectionné(e) dans la première liste aux employés "
              "sélectionnés dans la seconde liste");
}

QString ScheduleBoxText() {
    return Tr("Apply the WORK SCHEDULE of the selected employee from the first list to the selected employees in "
              "the second list",
              "Appliquer l'HORAIRE DE TRAVAIL de l'employé(e) sélectionné(e) dans la première liste aux employés "
              "sélectionnés dans la seconde liste");
}

// The « is part of the text in both languages and serves as an arrow, not as an opening quotation
// mark, so it has no closing partner.
QString ShowProfileText() {
    return Tr("« Show the selected employee's security profile",
              "« Afficher le profil de sécurité de l'employé sélectionné");
}

QString ShowScheduleText() {
    return Tr("« Show the selected employee's work schedule", "« Afficher l'horaire de travail de l'employé sélectionné");
}

QString ProcessText() { return Tr("Proceed with the updates", "Effectuer les mises à jour"); }
QString CloseText() { return Tr("Close", "Fermer"); }

Message NoEmployeesMessage() {
    return {Tr("UNABLE TO PROCEED!", "CE PROGRAMME NE PEUT ÊTRE UTILISÉ!"),
            Tr("There are no currently employees in your database!",
               "Il n'y a présentement aucun(e) employé(e) dans votre banque de données!")};
}

// The number is that of the step left undone, the same one the text gives in brackets: 1 for the
// template, 2 for the targets, 3 for the kind of update.
Message InputError(int number) {
    const QString title = Tr("ERROR!", "ERREUR!");
    switch (number) {
    case 1:
        return {title, Tr("You must select the employee whose profile you want to apply to other employees from the "
                          "first list (Step 1)!",
                          "Vous devez d'abord sélectionner l'employé(e) dont vous voulez appliquer le profil à "
                          "d'autres employés à l'intérieur de la première liste (Étape 1)!")};
    case 2:
        return {title, Tr("You must select the names of the employees whose profile you want to update (Step 2)!",
                          "Vous devez d'abord sélectionner les employés dont vous voulez modifier le profil "
                          "(Étape 2)!")};
    // Takes 3 and also any number not listed above, so a new kind of error needs its own case or
    // it will be reported as step 3.
    default:
        return {title, Tr("You must specify which aspect(s) of the selected employees' profile you intend to update "
                          "(Step 3)!",
                          "Vous devez spécifier de quelle façon le profil de sécurité des employés sélectionnés sera "
                          "mis à jour (Étape 3)!")};
    }
}

// The template's name is set into the sentence as it is given, so it should already read first
// name first, as TemplateNameOf returns it.
Message Confirmation(bool profile, bool schedule, const QString& templateName) {
    QString opening;
    // Both choices are tested first, since either one alone would also fit a later branch. The
    // last branch takes the profile wording without testing `profile`, so at least one of the two
    // must be set before this is called.
    if (profile && schedule)
        opening = Tr("Apply the security profile and the work schedule of ",
                     "Souhaitez-vous appliquer l'horaire de travail et le profil de sécurité de ");
    else if (schedule)
        opening = Tr("Apply the work schedule of ", "Souhaitez-vous appliquer l'horaire de travail de ");
    else
        opening = Tr("Apply the security profile of ", "Souhaitez-vous appliquer le profil de sécurité de ");
    // The openings end with a space and the closing words begin with one; the name itself brings
    // none.
    return {Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
            opening + templateName + Tr(" to the selected employees?", " aux employés sélectionnés?")};
}

// Speaks of the update as done, so it belongs after the changes have been saved. The wording is
// the same whether the profile, the schedule or both were copied.
Message SuccessMessage() {
    return {Tr("UPDATES SUCCESSFUL!", "MISES À JOUR COMPLÉTÉES!"),
            Tr("The profile of the selected employees has been updated!",
               "Le profil des employés sélectionnés a été modifié avec succès!")};
}

// Meant for the case where the copied approver is the employee who receives him: copying him would
// make that employee his own approver, which RefuseApprover does not allow either.
QString KeptApproverText(const QStringList& names) {
    // join puts its separator between names and not before the first, so the first bullet is
    // written out. Names A and B give two lines, » A and » B; an empty list would leave a bullet
    // with nothing after it, so pass at least one name.
    return Tr("Nobody may be his own approver: these employees kept their own approver instead of becoming their "
              "own approver:",
              "Personne ne peut être son propre approbateur: ces employés ont conservé leur approbateur au lieu de "
              "devenir leur propre approbateur:") +
           kBatchCrLf + QStringLiteral(" » ") + names.join(kBatchCrLf + QStringLiteral(" » "));
}

// Says that nothing was updated, so the check behind it must come before the first write, or the
// writes must be undone. The names are laid out as in KeptApproverText and need at least one entry
// here too.
Message TargetsChangedMessage(const QStringList& names) {
    return {Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
            Tr("These employees were deactivated at another workstation after the list was shown; nothing was "
               "updated. Please close the window and open it again to see the list as it is now:",
               "Ces employés ont été désactivés à un autre poste après l'affichage de la liste; rien n'a été mis à "
               "jour. Veuillez fermer la fenêtre et l'ouvrir à nouveau pour voir la liste telle qu'elle est "
               "maintenant:") +
                kBatchCrLf + QStringLiteral(" » ") + names.join(kBatchCrLf + QStringLiteral(" » "))};
}

// Covers records that appeared after the user had answered, when the answers no longer fit the
// data. It sends him back to start the updates again rather than carrying on, so like the message
// above it must not follow a change that was kept.
Message RecordsAddedMessage() {
    return {Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
            Tr("Attendance records were added for the selected employees at another workstation after the questions "
               "were asked; nothing was updated. Please proceed with the updates again to specify the date when the "
               "change of schedule became or will become effective.",
               "Des absences ont été enregistrées pour les employés sélectionnés à un autre poste après les "
               "questions; rien n'a été mis à jour. Veuillez effectuer les mises à jour à nouveau pour choisir la "
               "date d'entrée en vigueur du nouvel horaire de travail.")};
}

// Announces that the program will close, so the caller has to end it after showing this; the same
// holds for the message about the schedule.
Message ProfileTemplateMissing() {
    return {batchErrorTitle(),
            Tr("The security profile of the selected employee (Step 1) could not be retrieved! This program will now "
               "be closed.",
               "Le profil de sécurité de l'employé(e) sélectionné(e) (Étape 1) est inaccessible! Ce programme sera "
               "maintenant interrompu.")};
}

Message ScheduleTemplateMissing() {
    return {batchErrorTitle(),
            Tr("The work schedule of the selected employee (Step 1) could not be retrieved! This program will now be "
               "closed.",
               "L'horaire de travail de l'employé(e) sélectionné(e) (Étape 1) est inaccessible! Ce programme sera "
               "maintenant interrompu.")};
}

// Explains by example why a longer day makes the same hours worth fewer days: 20 days of 7 hours
// are 140 hours, and 140 / 8 is 17.5, shown as 17 days and 4 hours. If a figure is changed, the
// others must be worked out again in both languages.
Message EntitlementNotice() {
    // The lines that begin with four spaces continue the bullet above them; the breaks are set by
    // hand to keep that indent.
    return {Tr("IMPORTANT!  -  READ THIS MESSAGE CAREFULLY...", "IMPORTANT!  -  LISEZ ATTENTIVEMENT CE QUI SUIT..."),
            batchByLanguage(
                {"The changes you just made to the selected employees' work schedule may have an impact on their "
                 "annual entitlements! For example, if a person went from a seven hour (07:00) work day to an eight "
                 "hour (08:00) work day and their vacation entitlement was calculated on a seven hour work day, then "
                 "their vacation entitlement should be readjusted based on the eight hour work day.",
                 "", "The following example illustrates what we mean:", "",
                 " » 20 vacation days based on a 07:00 work day = 140:00 hours",
                 " » 20 vacation days based on an 08:00 work day = 160:00 hours",
                 " » Unless you increase the employee's vacation entitlement to 160 hours,",
                 "    when they run their reports they will see that they are entitled to",
                 "    17 days and 4 hours under the category vacation"},
                {"Les changements que vous venez d'effectuer à l'horaire de travail des employés sélectionnés "
                 "peuvent avoir un impact sur le temps qui leur est alloué annuellement sous diverses catégories "
                 "d'absentéisme! Par exemple, si une personne est passée d'une journée de sept heures (07:00) à une "
                 "journée de huit heures (08:00) et que cette personne dispose de vingt jours de vacances calculés "
                 "sur une journée de sept heures, il faudra alors réajuster sa banque de vacance en fonction d'une "
                 "journée de huit heures.",
                 "", "L'exemple suivant illustre ce que nous venons d'expliquer:", "",
                 " » 20 jours de vacances en fonction d'une journée de 07:00 = 140:00 heures",
                 " » 20 jours de vacances en fonction d'une journée de 08:00 = 160:00 heures",
                 " » À moins que vous n'augmentiez la banque de vacances de l'employé(e)",
                 "    concernée à 160:00 heures, il(elle) verra sur ses rapports qu'il(elle)",
                 "    a droit à 17 jours et 4 heures de vacances"})};
}

// The letters A, B and C are the options that NoDateCaption labels, so their order here and there
// must stay the same. The last option leaves the existing records as they are.
Message NoDateQuestion() {
    // The title is spelled alike in both languages and so does not go through Tr.
    return {QStringLiteral("ATTENTION!"),
            batchByLanguage(
                {"You did not specify the date when the change of schedule became or will become effective! Unless "
                 "you specify that date, none of the attendance records in your database will be updated to reflect "
                 "the selected employees' new work schedule.",
                 "", "Please select one of the following options:",
                 " A) Update all attendance records since the beginning of the fiscal year",
                 " B) Update all attendance records between now and the end of the fiscal year",
                 " C) Do not update any of the existing attendance records"},
                {"Vous n'avez pas spécifié la date d'entrée en vigueur du nouvel horaire de travail! À moins que vous "
                 "ne spécifiiez cette date, aucune des absences enregistrées jusqu'à présent ne sera ajustée en "
                 "fonction du nouvel horaire de travail des employés sélectionnés.",
                 "", "Veuillez choisir l'une des options suivantes:",
                 " A) Appliquer le nouvel horaire de travail rétroactivement aux absences",
                 "     enregistrées depuis début de l'année fiscale",
                 " B) Appliquer le nouvel horaire de travail à toutes les absences à",
                 "     compter d'aujourd'hui et jusqu'à la fin de l'année fiscale",
                 " C) Ne pas appliquer le nouvel horaire de travail aux absences ", "     enregistrées à ce jour"})};
}

// Option 0 is A, 1 is B and 2 is C. The index is not checked, and a value outside 0 to 2 would
// read past the array. The letters need no translation, but they must match those in the text of
// NoDateQuestion.
QString NoDateCaption(int option) {
    static const char* const captions[] = {"  «A»  ", "  «B»  ", "  «C»  "};
    return QString::fromUtf8(captions[option]);
}

// Promises a recalculation only to a certain extent, which fits RescaledEntitlement: going from 7
// to 8 hours, 140 hours are 20 whole days and become 160, while 145 hours are not a whole number
// of days and give no new value.
Message RescaleQuestion() {
    return {Tr("UPDATING ANNUAL ENTITLEMENTS:", "MISE À JOUR DU TEMPS ALLOUÉ ANNUELLEMENT:"),
            batchByLanguage(
                {"Changing an employee's work schedule may have an impact on their annual entitlements (vacation "
                 "days, sick days, etc.). Entitlements are usually calculated in terms of days. So if a person went "
                 "from a seven (07:00) hour work day to an eight hour (08:00) work day, all of their entitlements "
                 "should be re-calculated based on an 8:00 work day.",
                 "",
                 "TALLYRA can, to a certain extent, re-calculate and update the annual entitlements of the employees "
                 "whose schedule you just modified. If you allow TALLYRA to handle these updates, it is still "
                 "recommended that you perform your own verifications afterwards.",
                 "", "Do you want TALLYRA to update your employees' entitlements for you?"},
                {"Les changements à l'horaire de travail d'un(e) employé(e) peuvent avoir un impact sur le temps qui "
                 "lui est alloué annuellement (vacances, maladie, etc.) Le temps alloué annuellement à un(e) "
                 "employé(e) est habituellement calculé en termes de jours. Donc, si une personne passe d'une journée "
                 "de travail de sept (07:00) heures à une journée de travail de huit (08:00) heures, le temps qui lui "
                 "est alloué annuellement devra être recalculé en fonction d'une journée de 8:00 heures.",
                 "",
                 "TALLYRA peut, dans une certaine mesure, recalculer pour vous le temps alloué annuellement aux "
                 "employés dont vous venez de modifier l'horaire de travail. Si vous permettez à TALLYRA d'effectuer "
                 "ce travail il est tout-de-même recommandé que vous effectuiez vos propres vérifications par la "
                 "suite.",
                 "", "Voulez-vous que TALLYRA recalcule le temps alloué annuellement à vos employés pour vous?"})};
}

// States that no employee was changed, so the whole run must be undone before this is shown,
// including the employees handled before the one named. When that cannot be known,
// RunOutcomeUnknown is the message to use.
Message RunFailed(const QString& error, const QString& targetName) {
    // Title, sentence and error stay apart: the target's name sits between two translated halves,
    // and the error follows after a blank line, in whatever language it arrived.
    return {batchErrorTitle(),
            Tr("The updates stopped at the employee ", "Les mises à jour se sont arrêtées à l'employé(e) ") +
                targetName +
                Tr(" and were cancelled: no employee was changed.",
                   " et ont été annulées: aucun(e) employé(e) n'a été modifié(e).") +
                kBatchCrLf + kBatchCrLf + error};
}

// For a connection lost during the save itself, when the program cannot tell whether the database
// kept the changes. The text therefore claims neither success nor cancellation, and it should stay
// that way.
Message RunOutcomeUnknown(const QString& error) {
    return {batchErrorTitle(), Tr("The connection to the database was lost as the updates were being saved:",
                                  "La connexion à la banque de données a été perdue pendant l'enregistrement des mises "
                                  "à jour:") +
                                   kBatchCrLf + kBatchCrLf + error};
}

// Passes the error on as its whole text, without a sentence around it, so an empty error would
// give a message with just a title.
Message ReadFailed(const QString& error) { return {batchErrorTitle(), error}; }

// The tabs separate three columns, hours before, hours after and category; rows placed under this
// heading need the same order and the same number of tabs.
QString RevisedHeader() {
    return Tr("Previous Entitl.\tRevised Entitl.\tCategory", "Heures avant\tHeures Après\tCatégorie");
}

// Has two columns instead of three, as an entitlement that was not revised has a single figure to
// show.
QString UnrevisedHeader() { return Tr("Entitlement\tCategory", "Temps alloué\tCatégorie"); }

QString ProfileViewTitle() { return Tr("SECURITY PROFILE:", "PROFIL DE SÉCURITÉ:"); }

QString ProfileViewHeading() {
    return Tr("The selected employee has the following security profile:",
              "L'employé(e) sélectionné(e) a le profil de sécurité suivant:");
}

// Stands for a profile with nothing further to list, so that the view does not end after its
// heading.
QString MinimumProfileText() {
    return Tr("This employee has the minimum security profile (read only access to his/her own attendance, can "
              "generate his/her own reports)",
              "Cet(te) employé(e) a le profil de sécurité de base (possibilité de consulter ses propres absences et "
              "de générer ses propres rapports)");
}

// Ends with a space because the approver's name is to follow directly; the prefix for the backup
// approver is built the same way.
QString MainApproverPrefix() {
    return Tr(" » Submits his/her requests for leave to ", " » Soumet ses demandes de congé à ");
}

QString BackupApproverPrefix() {
    return Tr(" » Requests for leave are copied to ", " » Copie conforme des demandes de congé à ");
}

QString ScheduleViewTitle() { return Tr("WORK SCHEDULE:", "HORAIRE DE TRAVAIL:"); }

QString ScheduleViewIntroduction() {
    return Tr("The selected employee works according to the following schedule:",
              "L'Employé(e) sélectionné(e) travaille selon l'horaire suivant:");
}

// Four columns separated by tabs. A row must fill them in this order, with DayLabel giving the
// first, and a day without one of its halves still needs the tab for it, or the total would move
// to the left.
QString ScheduleViewHeading() {
    return Tr("DAY\tFIRST HALF\tSECOND HALF\tTOTAL", "JOUR\t1ère MOITIÉE\t2ième MOITIÉE\tTOTAL");
}

// Takes the index WeekdayIndex returns, 0 for Sunday to 6 for Saturday, so day number 1 gives SUN
// or DIM. The index is used unchecked and must lie in that range.
QString DayLabel(int weekdayIndex) {
    // The two arrays are read with the same index, so their days must stay in the same order.
    static const char* const english[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    static const char* const french[] = {"DIM", "LUN", "MAR", "MER", "JEU", "VEN", "SAM"};
    return Tr(english[weekdayIndex], french[weekdayIndex]);
}

} // namespace batch

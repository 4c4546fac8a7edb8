/*
 * Builds the French or English wording of the fiscal year wizard: the title, description and body
 * of a step, and the fixed captions of the window, buttons, labels and grid. The language is read
 * from modCommon::gblnEnglish during the call and no result is kept, so a caller that switches
 * language has to ask for the texts again. The body is chosen by step number: step 1 has its own
 * function, steps 2 to 6 share a table of sentence pieces, and step 7 and the final step are
 * joined in place. The year and the name are inserted as plain text, exactly as received.
 */
#include "fiscal/FiscalYearWizardTexts.h"

#include "core/modCommon.h"

namespace fiscal {

namespace {

// True is stored as -1 in this flag, so the comparison is with -1 and not a test for non-zero. A
// flag set to 1 would give French, as 0 does.
bool wizardEnglish() { return modCommon::gblnEnglish == -1; }
// The literals hold accents, « » and the » bullets as UTF-8 bytes, so they must be decoded as
// UTF-8. The QStringLiteral pieces in this file are plain ASCII and need no such step.
QString wizardUtf8(const char* text) { return QString::fromUtf8(text); }

// One blank line between paragraphs: the first CR LF ends the paragraph, the second leaves the
// empty line.
const QString kWizardTwo = QStringLiteral("\r\n\r\n");

// Takes neither year nor name, because the new year is given its name at this very step and the
// text has nothing to quote yet.
QString wizardStep1Details() {
    if (wizardEnglish())
        return wizardUtf8("This wizard was designed to simplify and automate the process of creating a new fiscal year. In "
                 "TALLYRA, the creation of a new fiscal year includes the following tasks:") +
               kWizardTwo +
               wizardUtf8(" » Reproducing the list of active ORGANIZATIONS into the new year\r\n"
                 " » Reproducing the list of active DEPARTMENTS into the new year\r\n"
                 " » Reproducing the list of active GROUPS into the new year\r\n"
                 " » Reproducing the list of active EMPLOYEES into the new year\r\n"
                 " » Reproducing the list of active CATEGORIES into the new year") +
               kWizardTwo +
               wizardUtf8("This wizard will let you review all the records which are about to be reproduced in the new fiscal "
                 "year and exclude those records which may no longer be needed.") +
               kWizardTwo + wizardUtf8("First, you must assign a name to the new fiscal year.");
    // Reached for any flag value other than -1. Its paragraphs and its five bullets follow the
    // same order as the English ones, so a task added to one list belongs in the other too.
    return wizardUtf8("Cet assistant a été conçu dans le but de simplifier et de faciliter le démarrage d'une nouvelle année "
             "fiscale. Dans TALLYRA, la création d'une nouvelle année fiscale est un processus qui englobe les tâches "
             "suivantes:") +
           kWizardTwo +
           wizardUtf8(" » Reproduction des ORGANISATIONS dans la nouvelle année\r\n"
             " » Reproduction des DÉPARTEMENTS dans la nouvelle année\r\n"
             " » Reproduction des GROUPES dans la nouvelle année\r\n"
             " » Reproduction des EMPLOYÉS dans la nouvelle année\r\n"
             " » Reproduction des CATÉGORIES dans la nouvelle année") +
           kWizardTwo +
           wizardUtf8("Cet assistant vous permettra de réviser toutes les données qui sont sur le point d'être reproduites "
             "dans la nouvelle année fiscale et, au besoin, d'exclure les enregistrements qui ne seraient plus "
             "nécessaires.") +
           kWizardTwo + wizardUtf8("Tout d'abord, vous devez assigner un nom à la nouvelle année fiscale.");
}

// Steps 2 to 6: the list's introduction, how to exclude an item from it,
// and for the units, whose exclusion reaches what lies within them, a note.
QString listDetails(int step, const QString& year, const QString& name) {
    // One row holds the sentence pieces of one list in both languages. Intro is followed by the
    // displayed year, Exclude and Note by the new name, which is why these three end with a blank.
    // End follows the name directly and so opens with its own comma. A null Note means that the
    // list has none.
    struct Words {
        const char *enIntro, *enExclude, *enEnd, *enNote, *frIntro, *frExclude, *frEnd, *frNote;
    };
    // Shared by the three unit rows, since the English ending does not name the unit. The French
    // endings do name it, with its own article, so they are written out in each row.
    static const char* const enUnitEnd = ", all you need to do is remove the check mark next to it. ";
    // The rows stand in step order: organizations, departments, groups, employees, categories. The
    // position alone ties a row to its step, so inserting or moving one shifts the texts of the
    // steps after it.
    static const Words words[] = {
        {"Below is a list of the organizations (divisions) which were defined in fiscal year ",
         "To prevent an organization from being recreated in fiscal year ", enUnitEnd,
         "NOTE: If you remove an organization from the list, none of the departments, groups and employees within "
         "that organization will be reproduced in fiscal year ",
         "La liste ci-dessous contient toutes les organisations (divisions) constituées durant l'année fiscale ",
         "Si vous voulez empêcher que l'une ou l'autre de ces organisations ne soit reproduite dans l'année fiscale ",
         ", il vous suffit de retirer le crochet à la gauche de l'organisation à exclure.",
         "N.B.: Si vous excluez une organisation de la liste, aucun des départements, groupes et employés se "
         "rapportant à cette organisation ne sera reproduit dans l'année fiscale "},
        {"Below is a list of the departments which were defined in fiscal year ",
         "To prevent a department from being recreated in fiscal year ", enUnitEnd,
         "NOTE: If you remove a department from the list, none of the groups and employees within that department "
         "will be reproduced in fiscal year ",
         "La liste ci-dessous contient tous les départements constitués durant l'année fiscale ",
         "Si vous voulez empêcher que l'un ou l'autre de ces départements ne soit reproduit dans l'année fiscale ",
         ", il vous suffit de retirer le crochet à la gauche du département à exclure.",
         "N.B.: Si vous excluez un département de la liste, aucun des groupes et employés se rapportant à ce "
         "département ne sera reproduit dans l'année fiscale "},
        {"Below is a list of the groups which were defined in fiscal year ",
         "To prevent a group from being recreated in fiscal year ", enUnitEnd,
         "NOTE: If you remove a group from the list, none of the employees within that group will be reproduced in "
         "fiscal year ",
         "La liste ci-dessous contient tous les groupes constitués durant l'année fiscale ",
         "Si vous voulez empêcher que l'un ou l'autre de ces groupes ne soit reproduit dans l'année fiscale ",
         ", il vous suffit de retirer le crochet à la gauche du groupe à exclure.",
         "N.B.: Si vous excluez un groupe de la liste, aucun des employés se rapportant à ce groupe ne sera "
         "reproduit dans l'année fiscale "},
        {"Below is a list of the employee records which were created in fiscal year ",
         "To prevent an employee record from being recreated in fiscal year ",
         ", all you need to do is remove the check mark next to the employee's name. ", nullptr,
         "La liste ci-dessous contient tous les employés créés durant l'année fiscale ",
         "Si vous voulez empêcher que l'un(e) ou l'autre de ces employé(e)s ne soit reproduit(e) dans l'année fiscale ",
         ", il vous suffit de retirer le crochet à la gauche de l'employé(e) à exclure.", nullptr},
        {"Below is a list of the categories which were defined in fiscal year ",
         "To prevent a category from being recreated in fiscal year ",
         ", all you need to do is remove the check mark next to the category name. ", nullptr,
         "La liste ci-dessous contient toutes les catégories créées durant l'année fiscale ",
         "Si vous voulez empêcher que l'une ou l'autre de ces catégories ne soit reproduite dans l'année fiscale ",
         ", il vous suffit de retirer le crochet à la gauche de catégorie à exclure.", nullptr},
    };
    // Step 2 reads row 0 and step 6 reads row 4. There is no range check here: the switch in
    // WizardStepTexts must pass 2 to 6, and any other number would index outside the table.
    const Words& w = words[step - 2];
    const bool en = wizardEnglish();
    // With step 3, year "2023" and name "2024" in English this gives "Below is a list of the
    // departments which were defined in fiscal year 2023.", a blank line, then "To prevent a
    // department from being recreated in fiscal year 2024, all you need to do is remove the check
    // mark next to it. ". The pieces are joined with + and not through arg(), so a percent sign in
    // a typed name stays as it is.
    QString text = wizardUtf8(en ? w.enIntro : w.frIntro) + year + QStringLiteral(".") + kWizardTwo + wizardUtf8(en ? w.enExclude : w.frExclude) +
                   name + wizardUtf8(en ? w.enEnd : w.frEnd);
    // The employee and category rows carry null in both languages, so their text ends after the
    // instruction. For the units the note closes with the new name and an exclamation mark, as in
    // "fiscal year 2024!".
    if (const char* note = en ? w.enNote : w.frNote) text += kWizardTwo + wizardUtf8(note) + name + QStringLiteral("!");
    return text;
}

} // namespace

// The title is common to all steps; the description comes from a table and the body from the
// switch. Both treat a number outside 1 to 7 as the final step, so the description and the body
// always match, even for 0 or 9.
StepTexts WizardStepTexts(int step, const QString& year, const QString& name) {
    const bool en = wizardEnglish();
    // Column 0 is English and column 1 French. Row 0 belongs to step 1, and row 7, the last, also
    // serves as the fallback.
    static const char* const descriptions[][2] = {
        {"NAMING THE NEW FISCAL YEAR", "ASSIGNER UN NOM À L'ANNÉE FISCALE"},
        {"REPRODUCING LIST OF ORGANIZATIONS", "REPRODUCTION DE LA LISTE DES ORGANISATIONS"},
        {"REPRODUCING LIST OF DEPARTMENTS", "REPRODUCTION DE LA LISTE DES DÉPARTEMENTS"},
        {"REPRODUCING LIST OF GROUPS", "REPRODUCTION DE LA LISTE DES GROUPES"},
        {"REPRODUCING LIST OF EMPLOYEES", "REPRODUCTION DE LA LISTE DES EMPLOYÉS"},
        {"REPRODUCING LIST OF CATEGORIES", "REPRODUCTION DE LA LISTE DES CATÉGORIES"},
        {"REPRODUCING LIST OF ANNUAL ENTITLEMENTS", "REPRODUCTION DU TEMPS ALLOUÉ ANNUELLEMENT"},
        {"FINAL REVISION", "RÉVISION FINALE"},
    };
    StepTexts t;
    t.title = en ? wizardUtf8("CREATION OF A NEW FISCAL YEAR") : wizardUtf8("CRÉATION D'UNE NOUVELLE ANNÉE FISCALE");
    // Step 4 reads row 3, the groups. Step 8, and likewise 0 or a negative number, reads row 7, so
    // the index cannot leave the table.
    t.description = wizardUtf8(descriptions[step >= 1 && step <= 7 ? step - 1 : 7][en ? 0 : 1]);
    switch (step) {
    case 1: t.details = wizardStep1Details(); break;
    // These five numbers are the ones listDetails has rows for; a label added here needs a row
    // there.
    case 2: case 3: case 4: case 5: case 6: t.details = listDetails(step, year, name); break;
    // Quotes the new name but not the displayed year. The column names between « » repeat the last
    // two grid captions of WizardCaptionTexts in both languages, so a renamed column has to be
    // changed here as well.
    case 7:
        t.details = en ? wizardUtf8("Below is a list of your employees' annual entitlements for each of the categories of "
                           "attendance which you are about to reproduce in fiscal year ") +
                             name + QStringLiteral(".") + kWizardTwo +
                             wizardUtf8("You can modify any of those entitlements simply by clicking in the «Hours» or «Minutes» column. ")
                       : wizardUtf8("La grille ci-dessous contient le temps alloué annuellement à vos employés pour chacune des "
                           "catégories d'absentéisme que vous vous apprêtez à recréer dans l'année fiscale ") +
                             name + QStringLiteral(".") + kWizardTwo +
                             wizardUtf8("Si vous souhaitez apporter des modifications à l'un ou l'autre des enregistrements "
                               "affichés dans la grille, il vous suffit de cliquer dans la colonne «Heures» ou «Minutes».");
        break;
    // Step 8 arrives here, with any number that has no case of its own. The button named in the
    // text, «FINISH» or «TERMINER», is the caption that WizardCaptionTexts gives to finish, and
    // the two must stay the same.
    default:
        t.details = en ? wizardUtf8("You have completed all the required steps for the creation of fiscal year ") + name +
                             QStringLiteral(".") + kWizardTwo +
                             wizardUtf8("Please review the summary below and click on «FINISH» to proceed with the creation of "
                               "the new fiscal year.") +
                             kWizardTwo +
                             wizardUtf8("You may also print the detailed «New fiscal year preparation report» if you wish to "
                               "review the records which are about to be created in fiscal year ") +
                             name + QStringLiteral(".")
                       : wizardUtf8("Vous avez complété toutes les étapes requises pour la création de l'année fiscale ") + name +
                             QStringLiteral(".") + kWizardTwo +
                             wizardUtf8("Veuillez réviser le sommaire ci-après et cliquer sur «TERMINER» afin de procéder à la "
                               "création de la nouvelle année fiscale.") +
                             kWizardTwo +
                             wizardUtf8("Vous pouvez également imprimer le «Rapport de préparation d'année fiscale» si vous "
                               "souhaitez réviser les données qui sont sur le point d'être reproduites dans l'année "
                               "fiscale ") +
                             name + QStringLiteral(".");
        break;
    }
    return t;
}

// Language is read once at the start, so one returned set never mixes the two languages.
WizardCaptions WizardCaptionTexts() {
    const bool en = wizardEnglish();
    WizardCaptions c;
    c.window = en ? wizardUtf8("FISCAL YEAR CREATION WIZARD") : wizardUtf8("ASSISTANT À LA CRÉATION D'ANNÉE FISCALE");
    c.cancel = en ? wizardUtf8("Cancel") : wizardUtf8("Annuler");
    // The captions next and finish are separate fields, so the caller decides which of the two a
    // button shows.
    c.next = en ? wizardUtf8("Next") : wizardUtf8("Suivant");
    c.finish = en ? wizardUtf8("FINISH") : wizardUtf8("TERMINER");
    c.previous = en ? wizardUtf8("Previous") : wizardUtf8("Précédent");
    c.printReport = en ? wizardUtf8("Print report") : wizardUtf8("Imprimer rapport");
    c.fiscalYearName = en ? wizardUtf8("Fiscal year name:") : wizardUtf8("Nom de l'année fiscale:");
    c.startDate = en ? wizardUtf8("Fiscal year start date") : wizardUtf8("Début de l'année fiscale");
    c.endDate = en ? wizardUtf8("Fiscal year end date") : wizardUtf8("Fin de l'année fiscale");
    // The order is that of the grid's columns: unit, employee, category, hours, minutes. Both
    // arrays must keep five entries, as the loop below reads five from whichever is chosen and
    // gridColumns has room for exactly five.
    const char* en5[] = {"Organization/Department", "Employee", "Category", "Hours", "Minutes"};
    const char* fr5[] = {"Organisation/Département", "Employé(e)", "Catégorie", "Heures", "Minutes"};
    for (int i = 0; i < 5; ++i) c.gridColumns[i] = wizardUtf8(en ? en5[i] : fr5[i]);
    return c;
}

} // namespace fiscal

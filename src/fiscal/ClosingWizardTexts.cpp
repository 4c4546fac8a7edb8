/*
 * Builds the wording of the closing wizard: what each of the four steps says, and the captions of
 * its window, buttons and list. Two functions serve the callers, one for a step's texts and one
 * for the captions, and both draw on the small helpers and step builders in the unnamed namespace.
 * The language is read from the global flag afresh whenever a text is built, so nothing is cached
 * and a text already handed out keeps its language when the flag changes. Apart from that flag the
 * code keeps no changing state, and its functions can be called in any order.
 */
#include "fiscal/ClosingWizardTexts.h"

#include "core/modCommon.h"

namespace fiscal {

namespace {

// Only -1, the old Basic value of True, counts as English. Any other value, 1 included, gives
// French.
bool closingWizardEnglish() { return modCommon::gblnEnglish == -1; }
// The literals hold accents, « » and bullets as UTF-8 bytes, so they are decoded explicitly here.
// A Latin-1 conversion would turn each such character into two wrong ones.
QString u(const char* text) { return QString::fromUtf8(text); }
// Both wordings stand side by side at the call, English first. Swapping the arguments would
// compile and show the wrong language. Only the chosen one is decoded.
QString closingWizardPick(const char* en, const char* fr) { return u(closingWizardEnglish() ? en : fr); }

// Two line ends in a row: the first ends the paragraph, the second leaves a blank line before the
// next.
const QString kTwo = QStringLiteral("\r\n\r\n");

// The bulleted lines are broken by hand, and their continuation lines begin with four spaces to
// stand under the text after the bullet. A reworded item needs its breaks and indents set again.
// No year is named here, so the function takes none.
QString step1Details() {
    if (closingWizardEnglish())
        return u("This wizard was designed to simplify and automate the process of closing a fiscal year. In "
                 "TALLYRA, the closing of a fiscal year includes the following tasks:") +
               kTwo +
               u(" » Transferring the balance of employee entitlements into the \r\n"
                 "    new fiscal year where applicable\r\n"
                 " » Transferring the balance of employee time banks into the new \r\n"
                 "    fiscal year where applicable\r\n"
                 " » Deactivating the fiscal year so that no more entries can be \r\n"
                 "    made by the users (changes or additions after a fiscal year \r\n"
                 "    has been closed must not be allowed. Entitlement carryovers \r\n"
                 "    are calculated based on the data available at the time of the \r\n"
                 "    closing of a fiscal year. That data must remain static)") +
               kTwo +
               u("Using this wizard, you will be able to allow or prevent entitlement carryovers into the new fiscal "
                 "year as you see fit.");
    // Reached only when the English return above was not taken; the longer details texts all
    // follow this pattern.
    return u("Cet assistant a été conçu dans le but de simplifier et de faciliter la fermeture d'une année fiscale. "
             "Dans TALLYRA, la fermeture d'une année fiscale est un processus qui englobe les tâches suivantes:") +
           kTwo +
           u(" » Transfert du solde résiduel du temps alloué annuellement aux \r\n"
             "    employés pour certaines catégories (si applicable)\r\n"
             " » Transfert du solde des banques de temps des employés (si \r\n"
             "    applicable)\r\n"
             " » Désactivation de l'année fiscale afin d'empêcher que les \r\n"
             "    utilisateurs puissent changer quoique ce soit à l'année fiscale \r\n"
             "    fermée (les ajoûts et les modifications doivent être interdits \r\n"
             "    lorsqu'une année fiscale est fermée. Les soldes transférés d'une \r\n"
             "    année à l'autre sont calculés à partir de l'information contenue \r\n"
             "    dans la banque de données telle qu'elle est au moment de la \r\n"
             "    fermeture de l'année fiscale. Cette information doit donc par \r\n"
             "    la suite demeurer inchangée)") +
           kTwo +
           u("Cet assistant vous permettra d'autoriser ou d'empêcher le transfert des soldes résiduels des employés "
             "comme bon vous semblera.");
}

// The year is joined in with + and not through a placeholder, so a year name containing a percent
// sign comes out unchanged.
QString step2Details(const QString& year) {
    if (closingWizardEnglish())
        return u("The list below contains all of the annual entitlements which were either not entirely used or were "
                 "exceeded.") +
               kTwo +
               u("Pre-selected records indicate categories of attendance, which were configured to automatically "
                 "allow the transfering of outstanding balances from one year to the next.") +
               kTwo +
               u("Records not selected are for categories of attendance that were not configured to automatically "
                 "allow the transfering of outstanding balances from one year to the next.") +
               kTwo +
               u("IMPORTANT: The only entitlement balances that will be carried over from fiscal year ") + year +
               u(" to the next year will be those selected in the list below.");
    return u("La liste ci-dessous contient le solde du temps alloué annuellement à vos employés pour chacune des "
             "catégories impliquant une limite annuelle de temps.") +
           kTwo +
           u("Les enregistrements cochés à l'avance appartiennent aux catégories d'absentéisme que vous avez créées "
             "en  spécifiant que tout solde résiduel du temps alloué était transférable d'une année à l'autre.") +
           kTwo +
           u("Les enregitrements non cochés sont pour les catégories dont le solde n'est, en principe, pas "
             "transférable d'une année à l'autre.") +
           kTwo +
           u("IMPORTANT: Seuls les soldes de temps alloués qui seront cochés dans la liste ci-dessous pourront être "
             "transférés de l'année fiscale ") +
           year + u(" à l'année suivante.");
}

// With the year "2024" the English first paragraph ends "fiscal year 2024." and a blank line
// follows, while the French goes on in the same paragraph. That is why the full stop is a piece of
// its own in one and opens the next literal in the other.
QString step3Details(const QString& year) {
    if (closingWizardEnglish())
        return u("The list below displays the names of the employees whose time bank is not at 0 at the end of "
                 "fiscal year ") +
               year + QStringLiteral(".") + kTwo +
               u("Please check the names of the employees whose time accumulated (or owed!) you wish to transfer in "
                 "the next fiscal year.");
    return u("La liste ci-dessous contient les noms des employés dont la banque de temps n'est pas à zéro à la fin de "
             "l'année fiscale ") +
           year +
           u(". Veuillez cocher les noms des employés dont vous souhaitez transférer le solde du temps accumulé (ou du "
             "temps dû!) dans la nouvelle année fiscale.");
}

// The year is named twice, in the opening sentence and in the closing warning, so both places must
// be kept when the text is reworded.
QString step4Details(const QString& year) {
    if (closingWizardEnglish())
        return u("You are now ready to close fiscal year ") + year + QStringLiteral(".") + kTwo +
               u("Before you proceed with the closing of the fiscal year, we recommand that you print the «Yearend "
                 "closing report» and keep it ìn your files for future reference.") +
               kTwo +
               u("IMPORTANT: Once a fiscal year is closed it can never be re-opened! This is why you must make sure "
                 "all of your users of TALLYRA have been made aware of the fact that fiscal year ") +
               year + u(" is about to be closed.");
    return u("Vous êtes maintenant prêt(e) à fermer l'année fiscale ") + year + QStringLiteral(".") + kTwo +
           u("Avant que vous ne procédiez à la fermeture de cette année fiscale, nous vous suggérons d'imprimer le "
             "«Rapport de fermeture d'année fiscale» et de le conserver dans vos dossiers pour référence future.") +
           kTwo +
           u("IMPORTANT: Une fois qu'une année fiscale est fermée il est impossible de la réouvrir. C'est pourquoi il "
             "essentiel que vous informiez tous les utilisateurs de TALLYRA dans votre organisation du fait que vous "
             "vous apprêtez à fermer l'année fiscale ") +
           year + QStringLiteral(".");
}

} // namespace

// The title is the same for every step; the switch adds what differs. The year name goes into the
// text as given, so an empty one leaves a gap in the sentence.
StepTexts ClosingStepTexts(int step, const QString& yearName) {
    StepTexts t;
    t.title = closingWizardPick("CLOSING A FISCAL YEAR", "FERMETURE D'UNE ANNÉE FISCALE");
    switch (step) {
    // Steps 1 and 4 set no description; only the two steps with a list of balances have one.
    case 1: t.details = step1Details(); break;
    case 2:
        t.description = closingWizardPick("TRANSFERRING BALANCE OF ENTITLEMENTS", "TRANSFERT DU SOLDE DU TEMPS ALLOUÉ");
        t.details = step2Details(yearName);
        break;
    case 3:
        t.description = closingWizardPick("TRANSFERRING BALANCE OF «TIME BANKS»", "TRANSFERT DES «BANQUES DE TEMPS»");
        t.details = step3Details(yearName);
        break;
    case 4: t.details = step4Details(yearName); break;
    // A step outside 1 to 4 is no error: the caller gets the title alone, without description or
    // details.
    default: break;
    }
    return t;
}

ClosingWizardCaptions ClosingWizardCaptionTexts() {
    // The button captions come from the shared wizard texts, so a change of wording there shows
    // here too. They are fetched once and copied one by one.
    const WizardCaptions shared = WizardCaptionTexts();
    ClosingWizardCaptions c;
    c.window = closingWizardPick("FISCAL YEAR CLOSING WIZARD", "ASSISTANT À LA FERMETURE D'ANNÉES FISCALES");
    c.cancel = shared.cancel;
    c.next = shared.next;
    c.finish = shared.finish;
    c.previous = shared.previous;
    c.printReport = shared.printReport;
    c.selectAll = closingWizardPick("Select all records from the list", "Sélectionner tous les enregistrements");
    c.deselectAll = closingWizardPick("De-select all records from the list", "Dé-sélectionner tous les enregistrements");
    // The columns are lined up with spaces, which holds only in a fixed-width font. "Nom" is one
    // letter shorter than "Name" and so has one more space after it, and "Solde" is padded to the
    // length of "Balance". A changed word needs its padding changed with it.
    c.listHeading = closingWizardPick("  Name                      Category                  Balance",
                         "  Nom                       Catégorie                 Solde  ");
    return c;
}

} // namespace fiscal

/*
 * Builds the wording the creation run shows its user: progress lines, refusals, the confirmation
 * question, the completion notice and the failure messages. Each text is put together when asked
 * for, in English or French by the application's language flag at that moment, and handed back as
 * a string or as a title and text pair. Nothing is displayed or written here; a caller such as
 * ValidateNewFiscalYear passes the pair on to the message box. The database failures of a step,
 * the lock and the commit share one path, which adds the error number and description and then
 * decides whether advising another try makes sense.
 */
#include "fiscal/CreationTexts.h"

#include "core/Environment.h"
#include "core/InstallationSettings.h"
#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "ui/MessageBox.h"

#include <QLocale>

namespace fiscal {

namespace {

// Both breaks are CR LF pairs. The second one leaves a blank line between the paragraphs of a
// message.
const QString kCreationBreak = QStringLiteral("\r\n");
const QString kCreationTwoBreaks = QStringLiteral("\r\n\r\n");

// The flag counts as true only at -1, the same convention as mblnSuccess in the creation steps.
// Any other value, 1 included, selects French.
bool creationEnglish() { return modCommon::gblnEnglish == -1; }

// Both texts are decoded as UTF-8, which the accents and the « » marks need. Since the language is
// looked up per call, a text composed of several picks stays in one language as long as the flag
// does not change between them.
QString creationPick(const char* en, const char* fr) { return QString::fromUtf8(creationEnglish() ? en : fr); }

// Error 75 with the description "Disk full" gives "75: Disk full". The description is appended as
// received, so it is not translated.
QString creationErrorPart(long number, const QString& description) {
    return QString::number(number) + QStringLiteral(": ") + description;
}

// The support address is taken from the installation settings each time, and the closing full stop
// is added after it, so the setting itself should not end with one.
QString tryAgain() {
    return creationPick("Please try again and if the problem persists, contact your software distributor at the "
                "following e-mail address: ",
                "Veuillez essayer à nouveau et si le problème persiste, contactez votre fournisseur du "
                "logiciel au courriel suivant: ") +
           settings().supportAddress + QLatin1Char('.');
}

QString creationErrorTitle() { return creationPick("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"); }

// The unit words of the copy steps: English subject, French subject.
struct Subject {
    // Plain ASCII, which lets the callers wrap it in QLatin1String. A null here marks a step that
    // has no unit word.
    const char* en;
    // UTF-8 with accents, as in "employés", so it has to go through fromUtf8; read as Latin-1 each
    // accented letter would turn into two characters.
    const char* fr;
};

// Tells the five steps that copy a list of units from the rest. ProgressText and StepFailedMessage
// both test the English word for null to choose between their shared sentence and a wording of the
// step's own, so a step added here gets the shared sentence in both.
Subject subjectOf(CreationStep step) {
    switch (step) {
    case CreationStep::CreateOrganizations: return {"organizations", "organisations"};
    case CreationStep::CreateDepartments: return {"departments", "départements"};
    case CreationStep::CreateGroups: return {"groups", "groupes"};
    case CreationStep::CreateEmployees: return {"employees", "employés"};
    case CreationStep::CreateCategories: return {"categories", "catégories"};
    // Year, entitlements, links, approvers and validation end here: their sentences do not fit the
    // "list of ..." pattern.
    default: return {nullptr, nullptr};
    }
}

// The wizard keeps every choice after a failed run, which a busy database
// makes worth saying.
QString withError(const QString& lead, long number, const QString& description) {
    // A lost commit's description says what to do instead of trying again.
    const QString after = dao::isOutcomeUnknown(number) ? QString() : kCreationTwoBreaks + tryAgain();
    // The order is lead, blank line, number and description, then the advice if there is one. The
    // number goes along to WithBusyNotice as well, since the text alone does not tell it which
    // kind of error this is.
    return modCommon::WithBusyNotice(lead + kCreationTwoBreaks + creationErrorPart(number, description) + after,
                                     number);
}

} // namespace

// The names are those of the FiscalYearCreation methods, the same in both languages. They are
// typed by hand, so renaming a method means changing its entry here too.
QString ProcedureName(CreationStep step) {
    switch (step) {
    case CreationStep::CreateFiscalYear: return QStringLiteral("CreateFiscalYear");
    case CreationStep::CreateOrganizations: return QStringLiteral("CreateOrganizations");
    case CreationStep::CreateDepartments: return QStringLiteral("CreateDepartments");
    case CreationStep::CreateGroups: return QStringLiteral("CreateGroups");
    case CreationStep::CreateEmployees: return QStringLiteral("CreateEmployees");
    case CreationStep::CreateCategories: return QStringLiteral("CreateCategories");
    case CreationStep::CreateEntitlements: return QStringLiteral("CreateEntitlements");
    case CreationStep::CreateCrossReferencing: return QStringLiteral("CreateCrossReferencing");
    case CreationStep::UpdateApproval: return QStringLiteral("UpdateApproval");
    case CreationStep::ValidateNewFiscalYear: return QStringLiteral("ValidateNewFiscalYear");
    }
    // Reached only by a value outside the listed steps, which gets an empty name. With no default
    // in the switch, a compiler can warn when a new step lacks its case.
    return {};
}

// The wait line comes first for every step. For CreateGroups and a year typed as "2025", the
// English result is the wait line, a break, then "Reproducing the list of groups in fiscal year
// 2025". The French sentences leave the year out, except the one for creating the year itself.
QString ProgressText(CreationStep step, const QString& typedName) {
    const QString wait = creationPick("***  WAIT!...  ***", "***  VEUILLEZ PATIENTER!...  ***") + kCreationBreak;
    const Subject subject = subjectOf(step);
    if (subject.en) {
        // The year name is added after arg() has run, so a name that happens to contain "%1" is
        // shown as typed instead of being taken for a place marker.
        if (creationEnglish()) return wait + QStringLiteral("Reproducing the list of %1 in fiscal year ").arg(QLatin1String(subject.en)) + typedName;
        return wait + QStringLiteral("Reproduction de la liste des %1 en cours...").arg(QString::fromUtf8(subject.fr));
    }
    // The five unit steps have already returned above. The default therefore serves only a step
    // without a wording, which shows the wait line alone.
    switch (step) {
    case CreationStep::CreateFiscalYear:
        return wait + (creationEnglish() ? QStringLiteral("Setting up fiscal year ") + typedName
                                 : QString::fromUtf8("Création de l'année fiscale ") + typedName +
                                       QStringLiteral(" en cours..."));
    case CreationStep::CreateEntitlements:
        return wait + (creationEnglish() ? QStringLiteral("Reproducing the list of entitlements in fiscal year ") + typedName
                                 : QString::fromUtf8("Reproduction du temps alloué aux employés en cours..."));
    case CreationStep::CreateCrossReferencing:
        return wait + creationPick("Associating categories to departments...",
                           "Établissement des liens départements/catégories en cours...");
    case CreationStep::UpdateApproval:
        return wait + creationPick("Updating employee information...", "Mise à jour du profil des employés en cours...");
    case CreationStep::ValidateNewFiscalYear:
        return wait + creationPick("Verifying data integrity...", "Vérification de l'intégrité des données en cours...");
    default: return wait;
    }
}

// Chooses one of three leads: the shared sentence for the five unit steps, one of its own for
// adding the year, and a general one for the others. The year name appears only in the first, so a
// failure in the entitlements, for example, does not mention it.
CreationMessage StepFailedMessage(CreationStep step, const QString& typedName, long number,
                                  const QString& description) {
    const Subject subject = subjectOf(step);
    QString lead;
    if (subject.en) {
        lead = creationEnglish() ? QStringLiteral("The following error has occurred as your list of %1 was being "
                                          "reproduced in fiscal year ")
                                   .arg(QLatin1String(subject.en))
                         : QString::fromUtf8("L'erreur suivante est survenue au moment où la liste de vos %1 "
                                             "était reproduite dans l'année fiscale ")
                                   .arg(QString::fromUtf8(subject.fr));
        // Kept out of the arg() calls for the same reason as in ProgressText: the typed name must
        // not be searched for place markers.
        lead += typedName + QLatin1Char(':');
    } else if (step == CreationStep::CreateFiscalYear) {
        lead = creationPick("The following error has occurred as the new fiscal year was being added to your database:",
                    "L'erreur suivante est survenue au moment où la nouvelle année fiscale s'inscrivait dans "
                    "votre banque de données:");
    } else {
        lead = creationPick("The following error has occurred:", "L'erreur suivante est survenue:");
    }
    // The advice to try again is left to withError, which drops it when the error leaves the
    // outcome unknown.
    return {creationErrorTitle(), withError(lead, number, description)};
}

CreationMessage LockFailedMessage(long number, const QString& description) {
    return {creationPick("UNABLE TO PROCEED:", "UNE ERREUR EST SURVENUE:"),
            withError(creationPick("The following error has occurred:", "L'erreur suivante est survenue:"), number,
                      description)};
}

// Does not go through withError: there is no advice to try again and no busy notice, only the
// request to contact the distributor.
CreationMessage UnlockFailedMessage(long number, const QString& description) {
    return {creationPick("A FATAL ERROR HAS OCCURRED:", "UNE ERREUR FATALE EST SURVENUE:"),
            creationPick("The following error has occurred as the system was being unlocked:",
                 "L'erreur suivante est survenue:") +
                kCreationTwoBreaks + creationErrorPart(number, description) + kCreationTwoBreaks +
                creationPick("Please contact your software distributor at the following e-mail address: ",
                     "Veuillez contacter votre fournisseur du logiciel au courriel suivant: ") +
                settings().supportAddress + QLatin1Char('.')};
}

// This is where the unknown outcome matters most: when the commit's answer was lost the year may
// already exist, and withError then leaves the advice to the description instead of suggesting a
// second run.
CreationMessage CommitFailedMessage(long number, const QString& description) {
    return {creationErrorTitle(),
            withError(creationPick("The following error has occurred:", "L'erreur suivante est survenue:"), number,
                      description)};
}

// Used when the copies ran without a database error but a count is off, so there is no number or
// description to show. With 41 employees found and 42 expected for "2025", the English text reads
// "The number of employees that were just reproduced (41) is not equal to the number of employees
// that should have been created in fiscal year 2025 (42)."
CreationMessage CountDiffersMessage(CountedRows rows, qint64 found, qint64 expected, const QString& typedName) {
    // French is kept as sentence pieces, not as single words, because the article and the
    // participle change with the noun: "d'organisations ... reproduites" but "de groupes ...
    // reproduits".
    struct Pieces {
        const char* en1;
        const char* en2;
        const char* fr1;
        const char* fr2;
        const char* frFeminine;  // the French third piece differs by gender
    };
    // The rows must stand in the order of the CountedRows values, since the lookup is by position.
    static const Pieces table[] = {
        {"organizations", "organizations", "Le nombre d'organisations qui viennent d'être reproduites (",
         ") n'est pas égal au nombre d'organisations qui auraient dû ", "être créées dans l'année fiscale "},
        {"departments", "departments", "Le nombre de départements qui viennent d'être reproduits (",
         ") n'est pas égal au nombre de départements qui auraient dû ", "être créés dans l'année fiscale "},
        {"groups", "groups", "Le nombre de groupes qui viennent d'être reproduits (",
         ") n'est pas égal au nombre de groupes qui auraient dû ", "être créés dans l'année fiscale "},
        {"employees", "employees", "Le nombre de employés qui viennent d'être reproduits (",
         ") n'est pas égal au nombre des employés qui auraient dû ", "être créés dans l'année fiscale "},
        {"categories", "categories", "Le nombre de catégories qui viennent d'être reproduites (",
         ") n'est pas égal au nombre des catégories qui auraient dû ", "être créées dans l'année fiscale "},
        {"entitlements", "entitlements", "Le nombre des temps alloués qui viennent d'être reproduits (",
         ") n'est pas égal au nombre des temps alloués qui auraient dû ", "être créées dans l'année fiscale "},
    };
    // There is no range check: a value added to CountedRows needs its row in the table at the same
    // position, or this reads past the end or picks another unit's words.
    const Pieces& p = table[int(rows)];
    QString text;
    if (creationEnglish()) {
        text = QStringLiteral("The number of %1 that were just reproduced (").arg(QLatin1String(p.en1)) +
               QString::number(found) +
               QStringLiteral(") is not equal to the number of %1 that should ").arg(QLatin1String(p.en2)) +
               QStringLiteral("have been created in fiscal year ");
    } else {
        text = QString::fromUtf8(p.fr1) + QString::number(found) + QString::fromUtf8(p.fr2) +
               QString::fromUtf8(p.frFeminine);
    }
    // The expected count closes the sentence in both languages, after the year name.
    text += typedName + QStringLiteral(" (") + QString::number(expected) + QStringLiteral(").") + kCreationTwoBreaks +
            tryAgain();
    return {creationErrorTitle(), text};
}

// Supplies only the wording; asking the question and acting on the answer are up to the caller.
CreationMessage ConfirmationQuestion(const QString& typedName) {
    return {creationPick("CREATION OF A NEW FISCAL YEAR", "CRÉATION D'UNE NOUVELLE ANNÉE FISCALE"),
            creationPick("Do you wish to proceed with the creation of fiscal year ",
                 "Souhaitez-vous procéder à la création de l'année fiscale ") +
                typedName + QLatin1Char('?')};
}

CreationMessage CompletedMessage(const QString& typedName) {
    return {creationPick("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
            creationPick("Fiscal year «", "L'année fiscale «") + typedName +
                creationPick("» is now active!", "» est maintenant active!")};
}

CreationMessage AdministratorOnlyMessage(const QString& administratorName) {
    return {creationPick("OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
            creationPick("The system administrator (", "L'administrateur du système (") + administratorName +
                creationPick(") is the only user authorized to perform this operation!",
                     ") est la seule personne autorisée à effecturer cette opération!")};
}

// Names the displayed year, the one the creation copies from, while TooManyOpenYearsMessage names
// the oldest open year, the one to close.
CreationMessage ClosedYearMessage(const QString& displayedYearName) {
    return {creationPick("OPERATION DENIED!", "OPÉRATION REFUSÉE!"),
            creationPick("Fiscal year «", "L'année fiscale «") + displayedYearName +
                creationPick("» is closed: a new fiscal year may only be created while the displayed fiscal year is "
                     "open!",
                     "» est fermée: une nouvelle année fiscale ne peut être créée que lorsque l'année fiscale "
                     "affichée est ouverte!")};
}

CreationMessage TooManyOpenYearsMessage(const QString& oldestOpenYearName) {
    return {creationPick("ACTION NOT AUTHORIZED!", "OPÉRATION REFUSÉE!"),
            creationPick("There cannot be more than two fiscal years ACTIVE at the same time! Before proceeding with "
                 "the creation of a new fiscal year, you will first be required to close fiscal year «",
                 "Il ne peut y avoir plus de deux années fiscales ACTIVES en même temps! Avant de pouvoir "
                 "procéder à la création d'une nouvelle année fiscale vous devrez d'abord fermer l'année «") +
                oldestOpenYearName + QStringLiteral("»!")};
}

CreationMessage NameUsedMessage() {
    return {creationPick("ERROR:", "ERREUR:"),
            creationPick("This fiscal year name has already been used!", "Ce nom d'année fiscale a déjà été utilisé!")};
}

// For a current year that lacks the lists to copy. NoOrganizationMessage covers the other case,
// where the lists exist but no organization was ticked, and so sends the user back to the list
// instead.
CreationMessage NoEmployeeMessage() {
    return {creationPick("ERROR:", "ERREUR:"),
            creationPick("Before you may proceed with the creation of a new fiscal year, you must first create your list "
                 "of organizations, departments and employees in the current fiscal year!",
                 "Avant que vous ne puissiez procéder à la création d'une nouvelle année fiscale, vous devrez "
                 "d'abord procéder à la création de vos organisations, départements et employés dans l'année "
                 "fiscale courante!")};
}

CreationMessage NoOrganizationMessage() {
    return {creationPick("ERROR:", "ERREUR:"),
            creationPick("A new fiscal year must reproduce at least one organization: without one, it would hold no "
                         "department, group or employee, and nobody but the system administrator could log in to "
                         "it. Go back to the list of organizations and tick those to reproduce.",
                         "Une nouvelle année fiscale doit reproduire au moins une organisation: sans elle, elle ne "
                         "contiendrait aucun département, groupe ou employé, et seul l'administrateur du système "
                         "pourrait y accéder. Revenez à la liste des organisations et cochez celles à reproduire.")};
}

// Gives the other year's name and start date so the user can recognize it. The advice is to reopen
// the wizard, because another try from the same window would still carry the dates prepared before
// that year existed.
CreationMessage YearCreatedMeanwhileMessage(const QString& otherYearName, qint32 startDate) {
    return {creationPick("ACTION NOT AUTHORIZED!", "OPÉRATION REFUSÉE!"),
            creationPick("Another fiscal year («", "Une autre année fiscale («") + otherYearName +
                creationPick("») was created in the meantime and already starts on ",
                     "») a été créée entre-temps et commence déjà le ") +
                DisplayDate(startDate) +
                creationPick("! Please close this wizard and open it again to prepare the next fiscal year.",
                     "! Veuillez fermer cet assistant et l'ouvrir à nouveau afin de préparer la prochaine "
                     "année fiscale.")};
}

// Expects at least one entry, one line of text each; an empty list would leave a gap under the
// heading. The text says nothing was written, so it is true only if shown before the run writes or
// once its writes are undone.
CreationMessage EntitlementsMovedMessage(const QStringList& moved) {
    // A long list is cut: the message box must stay on the screen.
    constexpr qsizetype kLinesShown = 10;
    // mid() copes with a shorter list by returning what there is, so three entries give three
    // lines.
    QString lines = moved.mid(0, kLinesShown).join(kCreationBreak);
    // Ten entries are shown in full with no closing line; thirteen give ten lines and "... and 3
    // more". Only that closing line goes through arg(), so a "%1" inside an entry is left alone.
    if (moved.size() > kLinesShown)
        lines += kCreationBreak + creationPick("... and %1 more", "... et %1 de plus").arg(moved.size() - kLinesShown);
    return {creationPick("ACTION NOT AUTHORIZED!", "OPÉRATION REFUSÉE!"),
            creationPick("Since this wizard read its lists, the following entitlements were changed at another "
                         "workstation:",
                         "Depuis que cet assistant a lu ses listes, les temps alloués suivants ont été modifiés à un "
                         "autre poste:") +
                kCreationTwoBreaks + lines + kCreationTwoBreaks +
                creationPick("Nothing was written. Please close this wizard and open it again to prepare the next "
                             "fiscal year.",
                             "Rien n'a été écrit. Veuillez fermer cet assistant et l'ouvrir à nouveau afin de "
                             "préparer la prochaine année fiscale.")};
}

// Day and month names come from the system's locale, not from the application's language flag. On
// an English system 1 April 2025 shows as "Tue 01-Apr-2025".
QString DisplayDate(qint32 dayNumber) {
    return QLocale::system().toString(dateFromDayNumber(dayNumber), QStringLiteral("ddd dd-MMM-yyyy"));
}

} // namespace fiscal

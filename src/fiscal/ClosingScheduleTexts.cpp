/*
 * Builds the English or French wording for closing, announcing and renaming fiscal years. Messages
 * come back as a heading and a body, captions and labels as plain strings; showing them is left to
 * the caller. A small set of local helpers chooses the language, titles the errors and formats an
 * error's number and description, and the functions join those pieces with year names and dates.
 * Failures with a known result and failures whose result is unknown have separate messages, so the
 * caller must know which case it has before choosing one.
 */
#include "fiscal/ClosingScheduleTexts.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

namespace fiscal {

namespace {

const QString kBreak = QStringLiteral("\r\n");
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");

// Only -1 selects English; any other value, 1 included, gives French. The flag is read at each
// call, so a text follows the language in force when it is built, and texts already returned do
// not change. The literals must be UTF-8 in the compiled program, or the accented letters come out
// wrong.
QString pick(const char* en, const char* fr) { return QString::fromUtf8(modCommon::gblnEnglish == -1 ? en : fr); }

QString errorTitle() { return pick("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"); }

// Number 5 with the description "Disk full" gives "5: Disk full". The description is inserted as
// received, in whatever language it arrives.
QString errorPart(long number, const QString& description) {
    return QString::number(number) + QStringLiteral(": ") + description;
}

} // namespace

CreationMessage NoYearDueMessage() {
    return {pick("UNABLE TO PROCEED:", "OPÉRATION REFUSÉE:"),
            pick("There is no fiscal year in your database ready to be closed!",
                 "Il n'y a aucune année fiscale dans votre banque de données qui soit prête à être fermée!") +
                kTwoBreaks +
                pick("A fiscal year can only be closed after it has ended but not before you have created the "
                     "fiscal year that supersedes it.",
                     "Une année fiscale ne peut être fermée que lorsqu'elle est terminée mais pas avant que vous "
                     "ayiez créé l'année fiscale qui lui succède.")};
}

// The name is joined between two pieces that carry their own spaces, so "2023" reads "close fiscal
// year 2023 you must first". Dropping the space at the end of the first piece or the start of the
// second would run the words together. Joining, rather than filling a %1 marker, also leaves a
// percent sign in a year's name as it was typed.
CreationMessage SuccessorNeededMessage(const QString& yearName) {
    return {pick("UNABLE TO PROCEED:", "OPÉRATION REFUSÉE:"),
            pick("Before you may close fiscal year ", "Avant que vous ne puissiez fermer l'année fiscale ") +
                yearName +
                pick(" you must first create the fiscal year that supersedes it.",
                     " vous devrez d'abord créer l'année fiscale qui lui succède.")};
}

// The heading reads the same in both languages and so bypasses pick. The guillemets around the
// name are split over two pieces: the first ends with the opening one, the last begins with the
// closing one, in both languages. A change to one piece needs its counterpart changed too.
CreationMessage AnnounceClosingQuestion(const QString& yearName) {
    return {QStringLiteral("IMPORTANT!"),
            pick("The closing of a fiscal year has an impact on your entire organization. Once a fiscal year is "
                 "closed it is no longer possible to add or modify records within it.",
                 "La fermeture d'une année fiscale a un impact sur votre entière organisation. Une fois qu'une "
                 "année fiscale est fermée, il n'est plus possible d'y ajouter ou d'en modifier les "
                 "enregistrements.") +
                kTwoBreaks +
                pick("Before proceeding with the closing of fiscal year «",
                     "Avant de procéder à la fermeture de l'année fiscale «") +
                yearName +
                pick("», do you first wish to send a warning message to your community asking them to make sure "
                     "they are prepared for the closing of that fiscal year?",
                     "», souhaitez-vous d'abord envoyer un message à votre communauté leur demandant de se préparer "
                     "à cette fermeture?")};
}

// Nothing here compares the scheduled date with today. The caller decides that the closing is
// early, and must pass a real announced date, since 0 stands for a year with none and would still
// be formatted into the sentence.
CreationMessage EarlyClosingQuestion(const QString& yearName, qint32 scheduledDate) {
    return {pick("WARNING:", "ATTENTION:"),
            pick("You had scheduled the closing of fiscal year ", "Vous aviez prévu la fermeture de l'année fiscale ") +
                yearName + pick(" for ", " pour le ") + DisplayDate(scheduledDate) +
                pick("! Are you sure all your users ready for you to close this fiscal year prematurely?",
                     "! Êtes-vous certain(e) que vos utilisateurs du logiciel sont prêts à cette fermeture "
                     "prématurée?")};
}

// States as a fact that the date was not saved, so it fits only an error after which that is
// certain. A commit whose result could not be learned belongs to ClosingDateNotKnownMessage. The
// body has three paragraphs: what failed, the error itself, and what follows for the users.
CreationMessage ClosingDateNotStoredMessage(const QString& yearName, long number, const QString& description) {
    return {errorTitle(),
            pick("The closing date of fiscal year ", "La date de fermeture de l'année fiscale ") + yearName +
                pick(" could not be saved because of the following error:",
                     " n'a pu être enregistrée en raison de l'erreur suivante:") +
                kTwoBreaks + errorPart(number, description) + kTwoBreaks +
                pick("The users will not be reminded of that date. Please run the closing command again to "
                     "schedule it.",
                     "Les utilisateurs ne se verront pas rappeler cette date. Veuillez reprendre la commande de "
                     "fermeture afin de la planifier à nouveau.")};
}

// `lost` goes in whole as the middle paragraph, without errorPart, because it is already a
// finished text and no number comes with it. The last paragraph relies on the close command asking
// for a date only when none is stored; if that behaviour changes, this wording has to change with
// it.
CreationMessage ClosingDateNotKnownMessage(const QString& yearName, const QString& lost) {
    return {errorTitle(),
            pick("The closing date of fiscal year ", "La date de fermeture de l'année fiscale ") + yearName +
                pick(" may have been saved:", " a peut-être été enregistrée:") + kTwoBreaks + lost + kTwoBreaks +
                pick("Run the closing command again once the database can be reached: if the date was saved, it "
                     "asks for no date again; if not, it asks for it.",
                     "Reprenez la commande de fermeture lorsque la banque de données sera accessible: si la date a "
                     "été enregistrée, aucune date ne vous sera demandée à nouveau; sinon, elle vous sera "
                     "demandée.")};
}

// The complete body goes through WithReadBusyNotice together with the error number, so pass the
// number the failed read raised, not a substitute. RenameFailedMessage, which reports a write,
// uses WithBusyNotice instead.
CreationMessage ReadFailedMessage(long number, const QString& description) {
    return {errorTitle(),
            modCommon::WithReadBusyNotice(
                pick("The fiscal years could not be read because of the following error:",
                     "Les années fiscales n'ont pu être lues en raison de l'erreur suivante:") +
                    kTwoBreaks + errorPart(number, description),
                number)};
}

QString ClosingDateCaption() { return pick("Fiscal year closing date", "Date de fermeture d'année fiscale"); }

// The text tells the user that the date will appear both in the message to the community and in a
// reminder at logon. It has to stay in step with both uses if either is altered.
QString ClosingDateInstructions(const QString& yearName) {
    return pick("Please specify the date you intend to close fiscal year ",
                "Veuillez spécifier la date à laquelle vous comptez fermer l'année fiscale ") +
           yearName +
           pick(". That date will be part of the e-mail you are about to send to your community. It will also be "
                "displayed as a reminder every time users logon to TALLYRA.",
                ". Cette date fera partie intégrante du message que vous vous apprêtez à envoyer à votre communauté "
                "et sera également affichée comme un rappel à chaque fois qu'un utilisateur démarrera TALLYRA.");
}

// The colon is added once, after the name, since both languages end the label the same way: "2023"
// gives "Scheduled closing date for fiscal year 2023:".
QString ClosingDateLabel(const QString& yearName) {
    return pick("Scheduled closing date for fiscal year ", "Date prévue pour la fermeture de l'année fiscale ") +
           yearName + QLatin1Char(':');
}

CreationMessage CancelClosingQuestion(const QString& yearName) {
    return {pick("CONFIRM:", "VEUILLEZ CONFIRMER:"),
            pick("Do you really want to cancel the closing of fiscal year ",
                 "Souhaitez-vous vraiment annuler la fermeture de l'année fiscale ") +
                yearName + QLatin1Char('?')};
}

// The date is formatted by DisplayDate, as in EarlyClosingQuestion, so both show an announced day
// in the same form. The wording speaks of the closing as still to come, whatever date is passed.
CreationMessage ClosingReminderMessage(const QString& yearName, qint32 date) {
    return {pick("REMINDER:", "RAPPEL:"),
            pick("Fiscal year ", "L'année fiscale ") + yearName +
                pick(" is scheduled to be closed on ", " sera officiellement fermée le ") + DisplayDate(date) +
                pick(". All attendance records which belong under that fiscal year must be entered before that "
                     "date.",
                     ". Tous les enregistrements associés à cette année fiscale devront être traités avant cette "
                     "date.")};
}

QString RenameCaption() { return pick("Rename fiscal years", "Renommer une année fiscale"); }

QString RenameStep1() {
    return pick("Select the fiscal year to be renamed from this list",
                "Sélectionnez l'année fiscale à être renommée à l'intérieur de cette liste");
}

QString RenameStep2() { return pick("Specify the new name in this box", "Spécifiez le nouveau nom dans cette case"); }

CreationMessage RenameNameUsedMessage() {
    return {pick("ERROR!", "ERREUR!"), pick("The name you specified for the fiscal year has already been used!",
                                            "Le nom spécifié pour la nouvelle année fiscale a déjà été utilisé!")};
}

// A tab follows each label so that the two names can line up although the labels differ in length.
// Renaming "2023" to "FY 2023" gives a line with the old name and, after a single break, a line
// with the new one. The names are shown exactly as passed, without trimming.
CreationMessage RenameQuestion(const QString& oldName, const QString& newName) {
    const QChar tab = QLatin1Char('\t');
    return {pick("CONFIRM:", "VEUILLEZ CONFIRMER:"),
            pick("Rename the selected fiscal year as follows:",
                 "Souhaitez-vous renommer l'année fiscale sélectionnée comme suit:") +
                kTwoBreaks + pick("Old name:", "Ancien nom: ") + tab + oldName + kBreak +
                pick("New name:", "Nouveau nom:") + tab + newName};
}

CreationMessage RenamedMessage() {
    return {pick("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
            pick("The selected fiscal year has been renamed.", "L'année fiscale sélectionnée a été renommée.")};
}

// Says that the old name still stands, so use it only when the rename is known to have failed.
// When the commit's answer was lost and could not be read back, RenameUnknownMessage is the one
// that makes no such promise.
CreationMessage RenameFailedMessage(long number, const QString& description) {
    return {errorTitle(),
            modCommon::WithBusyNotice(
                pick("The fiscal year could not be renamed because of the following error:",
                     "L'année fiscale n'a pu être renommée en raison de l'erreur suivante:") +
                    kTwoBreaks + errorPart(number, description) + kTwoBreaks +
                    pick("Its name was left unchanged.", "Son nom est demeuré inchangé."),
                number)};
}

// The text says that the list already shows the present name, so the caller must read the list
// again before showing this message.
CreationMessage RenamedMeanwhileMessage() {
    return {pick("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
            pick("The selected fiscal year was renamed at another workstation since it was shown. Nothing has been "
                 "recorded: the list shows it as it is now; please choose it again.",
                 "L'année fiscale sélectionnée a été renommée sur un autre poste depuis son affichage. Rien n'a été "
                 "enregistré : la liste l'affiche telle qu'elle est maintenant; veuillez la sélectionner à nouveau.")};
}

// Makes no statement of its own about whether the new name was saved; `lostText` has to carry that
// and the advice.
CreationMessage RenameUnknownMessage(const QString& lostText) {
    return {errorTitle(), pick("The following error has occurred as the fiscal year was being renamed:",
                               "L'erreur suivante est survenue au moment où l'année fiscale était renommée:") +
                              kTwoBreaks + lostText};
}

// Needs no pick, as the caption is the same in both languages.
QString OkCaption() { return QStringLiteral("OK"); }
QString CancelCaption() { return pick("Cancel", "Annuler"); }

} // namespace fiscal

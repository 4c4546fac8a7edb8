/*
 * Builds the texts of the closing run itself: its confirmation, its progress lines, its result and
 * the reasons for refusing or stopping it. Local helpers choose the language and supply the shared
 * headings and the sentence saying that nothing was written. That sentence is added only to
 * messages for which it holds, which makes it the main thing to check when a message is added or
 * reused. Progress lines come from ProcessedTexts, which prepares its fixed parts once and then
 * takes a new count at each call.
 */
#include "fiscal/ClosingTexts.h"

#include "core/InstallationSettings.h"
#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "ui/MessageBox.h"

namespace fiscal {

namespace {

const QString kClosingTwoBreaks = QStringLiteral("\r\n\r\n");

bool closingEnglish() { return modCommon::gblnEnglish == -1; }
QString closingPick(const char* en, const char* fr) { return QString::fromUtf8(closingEnglish() ? en : fr); }
QString closingErrorTitle() { return closingPick("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"); }
QString refusedTitle() { return closingPick("CLOSING REFUSED:", "FERMETURE REFUSÉE:"); }
// Makes two promises: no change was saved, and the year is open. Append it only where both hold,
// meaning that the closing was refused before its commit or its transaction was undone.
QString nothingWritten() {
    return closingPick("Nothing has been written; the year is still open.",
                "Rien n'a été enregistré; l'année est toujours ouverte.");
}

} // namespace

CreationMessage CloseConfirmationQuestion(const QString& yearName) {
    return {closingPick("CONFIRM:", "VEUILLEZ CONFIRMER:"),
            closingPick("Do you really want to close fiscal year ", "Souhaitez-vous réellement fermer l'année fiscale ") +
                yearName + QLatin1Char('?') + kClosingTwoBreaks +
                closingPick("NOTE: This process is irreversible!", "N.B.: Ce processus est irréversible!")};
}

QString ClosingHeading() {
    return closingPick("***  Transferring entitlement balances!  ***",
                "***  Transfert des soldes de temps alloué en cours!  ***");
}

// Builds the fixed parts afresh for a single count. A loop that reports many rows does less work
// by keeping one ProcessedTexts and calling it for each count; the text is the same.
QString EntitlementsProcessedText(int count) { return ProcessedTexts(ProcessedTexts::Of::Entitlements)(count); }

QString TimeBanksProcessedText(int count) { return ProcessedTexts(ProcessedTexts::Of::TimeBanks)(count); }

// The language is fixed here: an object made while English is in force goes on giving English
// lines even if the setting changes later. The heading and its line break go into head_, the words
// after the count into tail_.
ProcessedTexts::ProcessedTexts(Of of)
    : head_(ClosingHeading() + QLatin1Char('\n')),
      tail_(of == Of::Entitlements
                ? closingPick(" annual entitlements processed...", " soldes de temps alloué traités...")
                : closingPick(" time bank records processed...", " banques de temps traitées...")) {}

QString ProcessedTexts::operator()(int count) const {
    QString text;
    // 11 is the length of the longest int in decimal, "-2147483648", so the three appends fit in
    // one allocation. With a count of 250 the second line reads "250 annual entitlements
    // processed...".
    text.reserve(head_.size() + 11 + tail_.size());
    text += head_;
    text += QString::number(count);
    text += tail_;
    return text;
}

QString TimeBankComment(const QString& yearName) {
    return closingEnglish() ? QStringLiteral("Balance of time bank carried over from fiscal year ") + yearName +
                           QLatin1Char('.')
                     : QStringLiteral("Solde de banque de temps transféré de l'année fiscale ") + yearName;
}

CreationMessage ClosingCompletedMessage(const QString& yearName) {
    return {closingPick("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
            closingPick("Fiscal year ", "L'année fiscale ") + yearName +
                closingPick(" is now closed!", " est maintenant fermée!")};
}

CreationMessage NextYearMissingMessage(const QString& yearName) {
    return {refusedTitle(), closingPick("The fiscal year that follows fiscal year ",
                                 "L'année fiscale qui suit l'année fiscale ") +
                                yearName + closingPick(" does not exist.", " n'existe pas.") + kClosingTwoBreaks + nothingWritten()};
}

// Does not use nothingWritten, whose second half says the year is still open; here the year is
// closed, and only this run left no trace.
CreationMessage AlreadyClosedMessage(const QString& yearName) {
    // Closed by someone else: nothing of this closing was written.
    return {refusedTitle(), closingPick("Fiscal year ", "L'année fiscale ") + yearName +
                                closingPick(" has already been closed.", " a déjà été fermée.") + kClosingTwoBreaks +
                                closingPick("Nothing has been written by this closing.",
                                     "Cette fermeture n'a rien enregistré.")};
}

// Employee and category are placed in the sentence as given. Unlike BalanceChangeLine, nothing is
// trimmed here, so pass the bare values and not text padded for the list columns.
CreationMessage SuccessorEntitlementMissingMessage(const QString& employee, const QString& category) {
    return {refusedTitle(),
            closingPick("The next fiscal year holds no entitlement of ", "L'année fiscale suivante ne contient aucun temps "
                                                                   "alloué de ") +
                employee + closingPick(" for the category ", " pour la catégorie ") + category + QLatin1Char('.') +
                kClosingTwoBreaks + nothingWritten()};
}

// After an error whose outcome is unknown, the changes may have been committed, so the promise
// that nothing was written is left out and the description stands alone. For any other error the
// promise is added as a last paragraph. The same number then goes to WithBusyNotice with the whole
// body.
CreationMessage ClosingFailedMessage(long number, const QString& description) {
    // The wizard stays open with its choices after a failed run.
    return {closingErrorTitle(), modCommon::WithBusyNotice(closingPick("The following error has occurred:",
                                                         "L'erreur suivante est survenue:") +
                                                        kClosingTwoBreaks + QString::number(number) + QStringLiteral(": ") +
                                                        description +
                                                        // A lost commit's description says what to do.
                                                        (dao::isOutcomeUnknown(number)
                                                             ? QString()
                                                             : kClosingTwoBreaks + nothingWritten()),
                                                    number)};
}

// Only the number and description pass through WithReadBusyNotice; the opening sentence is put in
// front of its result.
CreationMessage BalancesReadFailedMessage(long number, const QString& description) {
    return {closingErrorTitle(), closingPick("The following error has occurred as the balances were being read:",
                               "L'erreur suivante est survenue lors de la lecture des soldes:") +
                              kClosingTwoBreaks + modCommon::WithReadBusyNotice(QString::number(number) + QStringLiteral(": ") + description, number)};
}

CreationMessage BalancesUnreadMessage() {
    return {refusedTitle(),
            closingPick("A list of balances could not be read: the year cannot be closed without it. Go back to its step "
                 "to read it again.",
                 "Une liste de soldes n'a pu être lue: l'année ne peut être fermée sans elle. Retournez à son étape "
                 "pour la lire à nouveau.") +
                kClosingTwoBreaks + nothingWritten()};
}

// The counterpart of BalancesUnreadMessage for the report. Printing does not try to close the
// year, so it has a different heading and no sentence about what was written.
CreationMessage BalancesUnreadForPrintMessage() {
    return {closingPick("UNABLE TO PROCEED:", "OPÉRATION REFUSÉE:"),
            closingPick("A list of balances could not be read: the report cannot be printed without it. Go back to "
                        "its step to read it again.",
                        "Une liste de soldes n'a pu être lue: le rapport ne peut être imprimé sans elle. Retournez à "
                        "son étape pour la lire à nouveau.")};
}

// Expects at least one change, as an empty list would leave a blank gap under the sentence
// announcing the changes. Each entry takes one line, in the order given. The text says that the
// lists show the present balances, so they must be refreshed before the message appears; the user
// then has to click FINISH again to go on.
CreationMessage BalancesMovedMessage(const QStringList& changes) {
    return {closingPick("BALANCES CHANGED:", "SOLDES MODIFIÉS:"),
            closingPick("Since the lists were shown, the following balances have changed at other workstations:",
                 "Depuis l'affichage des listes, les soldes suivants ont été modifiés à d'autres postes:") +
                kClosingTwoBreaks + changes.join(QStringLiteral("\r\n")) + kClosingTwoBreaks +
                closingPick("The lists now show the balances as they stand. Check them, then click FINISH again.",
                     "Les listes montrent maintenant les soldes tels qu'ils sont. Vérifiez-les, puis cliquez de "
                     "nouveau sur TERMINER.") +
                kClosingTwoBreaks + nothingWritten()};
}

QString BalanceChangeLine(const QString& shownText, const QString& nowText) {
    return shownText.trimmed() + closingPick("  »  now: ", "  »  maintenant: ") + nowText;
}

// The support address is read from the installation settings at each call, so the message carries
// the one configured at that moment.
CreationMessage TimeBankCategoriesMissingMessage() {
    return {QStringLiteral("AN ERROR HAS OCCURRED:"),
            QStringLiteral("Time bank information from the next fiscal year could not be retrieved!") + kClosingTwoBreaks +
                QStringLiteral("Please try again and if the problem persists, contact the software distributor at "
                               "the following e-mail address: ") +
                settings().supportAddress};
}

} // namespace fiscal

#include "fiscal/ClosingTexts.h"

#include "core/InstallationSettings.h"
#include "core/modCommon.h"
#include "ui/MessageBox.h"

namespace fiscal {

namespace {

const QString kTwoBreaks = QStringLiteral("\r\n\r\n");

bool english() { return modCommon::gblnEnglish == -1; }
QString pick(const char* en, const char* fr) { return QString::fromUtf8(english() ? en : fr); }
QString errorTitle() { return pick("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"); }
QString refusedTitle() { return pick("CLOSING REFUSED:", "FERMETURE REFUSÉE:"); }
QString nothingWritten() {
    return pick("Nothing has been written; the year is still open.",
                "Rien n'a été enregistré; l'année est toujours ouverte.");
}

} // namespace

CreationMessage CloseConfirmationQuestion(const QString& yearName) {
    return {pick("CONFIRM:", "VEUILLEZ CONFIRMER:"),
            pick("Do you really want to close fiscal year ", "Souhaitez-vous réellement fermer l'année fiscale ") +
                yearName + QLatin1Char('?') + kTwoBreaks +
                pick("NOTE: This process is irreversible!", "N.B.: Ce processus est irréversible!")};
}

QString ClosingHeading() {
    return pick("***  Transferring entitlement balances!  ***",
                "***  Transfert des soldes de temps alloué en cours!  ***");
}

QString EntitlementsProcessedText(int count) {
    return ClosingHeading() + QLatin1Char('\n') + QString::number(count) +
           pick(" annual entitlements processed...", " soldes de temps alloué traités...");
}

QString TimeBanksProcessedText(int count) {
    return ClosingHeading() + QLatin1Char('\n') + QString::number(count) +
           pick(" time bank records processed...", " banques de temps traitées...");
}

QString TimeBankComment(const QString& yearName) {
    return english() ? QStringLiteral("Balance of time bank carried over from fiscal year ") + yearName +
                           QLatin1Char('.')
                     : QStringLiteral("Solde de banque de temps transféré de l'année fiscale ") + yearName;
}

CreationMessage ClosingCompletedMessage(const QString& yearName) {
    return {pick("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
            pick("Fiscal year ", "L'année fiscale ") + yearName +
                pick(" is now closed!", " est maintenant fermée!")};
}

CreationMessage NextYearMissingMessage(const QString& yearName) {
    return {refusedTitle(), pick("The fiscal year that follows fiscal year ",
                                 "L'année fiscale qui suit l'année fiscale ") +
                                yearName + pick(" does not exist.", " n'existe pas.") + kTwoBreaks + nothingWritten()};
}

CreationMessage AlreadyClosedMessage(const QString& yearName) {
    return {refusedTitle(), pick("Fiscal year ", "L'année fiscale ") + yearName +
                                pick(" has already been closed.", " a déjà été fermée.") + kTwoBreaks +
                                nothingWritten()};
}

CreationMessage SuccessorEntitlementMissingMessage(const QString& employee, const QString& category) {
    return {refusedTitle(),
            pick("The next fiscal year holds no entitlement of ", "L'année fiscale suivante ne contient aucun temps "
                                                                   "alloué de ") +
                employee + pick(" for the category ", " pour la catégorie ") + category + QLatin1Char('.') +
                kTwoBreaks + nothingWritten()};
}

CreationMessage ClosingFailedMessage(long number, const QString& description) {
    // The wizard stays open with its choices after a failed run.
    return {errorTitle(), modCommon::WithBusyNotice(pick("The following error has occurred:",
                                                         "L'erreur suivante est survenue:") +
                                                        kTwoBreaks + QString::number(number) + QStringLiteral(": ") +
                                                        description + kTwoBreaks + nothingWritten(),
                                                    number)};
}

CreationMessage BalancesReadFailedMessage(long number, const QString& description) {
    return {errorTitle(), pick("The following error has occurred as the balances were being read:",
                               "L'erreur suivante est survenue lors de la lecture des soldes:") +
                              kTwoBreaks + QString::number(number) + QStringLiteral(": ") + description};
}

CreationMessage TimeBankCategoriesMissingMessage() {
    return {QStringLiteral("AN ERROR HAS OCCURRED:"),
            QStringLiteral("Time bank information from the next fiscal year could not be retrieved!") + kTwoBreaks +
                QStringLiteral("Please try again and if the problem persists, contact the software distributor at "
                               "the following e-mail address: ") +
                settings().supportAddress};
}

} // namespace fiscal

/*
 * Builds the refusal and error texts of the structure windows and shows them through ShowMessage.
 * A refusal depends on a flag the caller worked out; the three error boxes share a heading and a
 * "number: description" core, and differ in the notices wrapped around it.
 */
#include "structure/WindowAccess.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace structure {

QString RefusalText(const char* englishWhat, const char* frenchWhat) {
    // gblnEnglish holds -1 for English; any other value gives the French sentence. Each `what`
    // must be a verb phrase that follows "authorized to" or "autorisé(e) à".
    return gblnEnglish == -1 ? QStringLiteral("You are not authorized to ") + QString::fromUtf8(englishWhat) +
                                   QStringLiteral(" in fiscal year ") + gsFiscalYear +
                                   QStringLiteral(", or that fiscal year is closed!")
                             : QStringLiteral("Vous n'êtes pas autorisé(e) à ") + QString::fromUtf8(frenchWhat) +
                                   QStringLiteral(" dans l'année fiscale ") + gsFiscalYear +
                                   QStringLiteral(", ou cette année fiscale est fermée!");
}

bool AllowedOrRefused(bool allowed, const char* englishWhat, const char* frenchWhat) {
    if (allowed) return true;
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), RefusalText(englishWhat, frenchWhat), 0, 0);
    return false;
}

namespace {
// Shared by the write and save boxes, so both end with the TryAgainAfter text for the error
// number.
QString writeErrorText(const QString& leadIn, long number, const QString& description) {
    const QString br = QStringLiteral("\r\n\r\n");
    return leadIn + br + QString::number(number) + QStringLiteral(": ") + description + TryAgainAfter(number);
}
} // namespace

void ShowWriteError(const QString& leadIn, long number, const QString& description) {
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), writeErrorText(leadIn, number, description),
                0, 0);
}

void ShowReadError(const QString& leadIn, long number, const QString& description) {
    const QString br = QStringLiteral("\r\n\r\n");
    // The core is built here rather than by writeErrorText, which would append the TryAgainAfter
    // closing.
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                WithReadBusyNotice(leadIn + br + QString::number(number) + QStringLiteral(": ") + description, number),
                0, 0);
}

void ShowSaveError(const QString& leadIn, long number, const QString& description) {
    // WithBusyNotice gets the finished text, closing included.
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                WithBusyNotice(writeErrorText(leadIn, number, description), number), 0, 0);
}

} // namespace structure

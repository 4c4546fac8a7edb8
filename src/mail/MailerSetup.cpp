/*
 * Asks the user for the mail transport and applies the answer to the running program before
 * storing it. The message box leaves its answer in shared state, from which it is copied at once.
 * The setup state is settled before the answer is judged, so declining settles it as well. An open
 * system mailer session is closed last, after the choice has been stored.
 */
#include "mail/MailerSetup.h"

#include "core/ConfigurationFile.h"
#include "core/modCommon.h"
#include "db/ResumeNext.h"
#include "mail/SystemMailer.h"
#include "ui/ConfigurationFailure.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace mail {

namespace {

constexpr int kRelayAnswer = 8;
constexpr int kLaterAnswer = 10;

QString questionText() {
    const QString crlf = QStringLiteral("\r\n");
    // Any value other than -1 gives the French text.
    if (gblnEnglish == -1)
        return QStringLiteral("TALLYRA has built-in e-mailing capabilities to allow you to:") + crlf +
               QStringLiteral(" - Send or receive reports by e-mail") + crlf +
               QStringLiteral(" - Submit requests for leave by e-mail") + crlf + QStringLiteral(" - Etc...") + crlf +
               crlf +
               QStringLiteral("However, for those features to work, TALLYRA needs to know which mailer program your "
                              "computer is currently using.") +
               crlf + crlf + QStringLiteral("Please select your mailer program from the following options...");
    return QStringLiteral("TALLYRA exploite le courrier électronique pour les fonctions suivantes:") + crlf +
           QStringLiteral(" - Envoi et réception de rapports") + crlf +
           QStringLiteral(" - Soumissions de demande de congé") + crlf + QStringLiteral(" - Etc...") + crlf + crlf +
           QStringLiteral("Cependant, si vous comptez tirer avantage de ces fonctions, TALLYRA doit d'abord savoir "
                          "quel gestionnaire de courrier électronique votre ordinateur utilise.") +
           crlf + crlf +
           QStringLiteral("Veuillez spécifier le programme dont vous vous servez afin d'envoyer et de recevoir du "
                          "courrier électronique...");
}

} // namespace

void SpecifyMailerComponent() {
    QString title = Tr("SENDING E-MAIL USING TALLYRA:", "ENVOI DE COURRIELS AVEC TALLYRA:");
    ShowMessageBox(questionText(), title, 13, 2, Tr("SMTP server set in tallyra.ini", "Serveur SMTP de tallyra.ini"),
                   Tr("This computer's mail command", "Commande de courrier de l'ordinateur"),
                   Tr("Do not specify at this time", "Ne pas spécifier maintenant"));
    const int answer = giMessageResult;
    giMailerSetupState = 666;
    // A box closed without an answer chooses nothing, as the third button.
    if (answer == kLaterAnswer || answer == 2) return;
    // The declining answers have already returned, so whatever is not the relay button means the
    // system mailer.
    gblnUseMailComponent = answer == kRelayAnswer ? -1 : 0;
    try {
        config::StoreMailerChoice(gblnUseMailComponent);
    } catch (const dao::DaoError& e) {
        // The run-time choice is already changed at this point; only the stored one is missing.
        ConfigurationFailed(e);
    }
    // A session below 1 has nothing to close. Signing off resets the shared handle to 0, and an
    // error in doing so does not undo the choice.
    if (glMAPISession >= 1) ResumeNext().PassOver([] { SignOffSystemMailer(); });
}

} // namespace mail

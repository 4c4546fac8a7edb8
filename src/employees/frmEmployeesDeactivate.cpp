// Deactivating the employee on the window: the rights asked again, the
// confirmation, the reason, and the writes in one transaction.
#include "employees/frmEmployees.h"

#include "core/Environment.h"
#include "core/Logs.h"
#include "core/LostAnswer.h"
#include "core/modCommon.h"
#include "employees/EmployeeDeactivation.h"
#include "employees/TransferLists.h"
#include "structure/WindowAccess.h"
#include "ui/MessageBox.h"
#include "ui/Prompter.h"

#include <QLineEdit>

using namespace modCommon;

namespace {

// Takes the employee on the window through a deactivation, one gate after another: a valid record,
// the right to change it, a Yes, and a reason that is not empty. Only then is DeactivateEmployee
// called, and its outcome or error decides the closing message. Every way out of
// DeactivateLoadedEmployee ends in cmdCancelOperation_Click, whether or not anything was written.
// The small text helper puts the employee's name inside a sentence of either language.
QString said(const char* english, const char* french, const QString& names, const char* englishEnd = "",
             const char* frenchEnd = "") {
    // Nothing is inserted between the pieces, so the opening text must bring its own last space
    // and the ending its punctuation.
    return gblnEnglish == -1 ? QString::fromUtf8(english) + names + QString::fromUtf8(englishEnd)
                             : QString::fromUtf8(french) + names + QString::fromUtf8(frenchEnd);
}

} // namespace

// Reads the employee again from the database and judges that row, not what the window shows. A
// false answer has already been explained to the user, so the caller adds no message.
bool frmEmployees::MayDeactivateLoaded() {
    const QString names = txtFirstName->text() + QLatin1Char(' ') + txtName->text();
    transfer::EmployeeRow row;
    // The row is declared outside and the connection inside, so the connection's scope has ended
    // before any message waits for the user.
    try {
        ConnectedScope c(*this);
        row = transfer::ReadEmployee(c.db(), mlRecordID);
    } catch (const dao::DaoError& e) {
        ShowReadError(e);
        // A failed read counts as a refusal: without the row the right cannot be judged.
        return false;
    }
    if (transfer::MayModifyEmployee(mlRecordID, row)) return true;
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                said("You are not authorized to deactivate ", "Vous n'êtes pas autorisé(e) à désactiver ", names, "!", "!"),
                0, 0);
    return false;
}

void frmEmployees::DeactivateLoadedEmployee() {
    const QString names = txtFirstName->text() + QLatin1Char(' ') + txtName->text();
    // The id is tested first, so with 0 or a negative id no connection is opened and no refusal is
    // shown.
    if (mlRecordID <= 0 || !MayDeactivateLoaded()) {
        cmdCancelOperation_Click();
        return;
    }
    // Only Yes goes on: a box closed without an answer is a No.
    const int answer = ShowMessage(
        Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
        said("Do you really wish to deactivate ", "Souhaitez-vous vraiment désactiver ", names, "?", "?") +
            QStringLiteral("\r\n\r\n") +
            Tr("NOTE: This process is irreversible! Deactivated employees cannot be reactivated.",
               "N.B.: Ce processus est irréversible! Un(e) employé(e) désactivé(e) ne peut être réactivée."),
        gblnEnglish == -1 ? 4 : 9, 2);
    // 6 is the Yes answer; anything else ends here, before a reason is asked.
    if (answer != 6) {
        cmdCancelOperation_Click();
        return;
    }
    const std::optional<QString> reason = ui::prompter().inputBox(
        Tr("Employee deactivation:", "Désactivation d'employé(e):"),
        said("Please specify the reason why you are deactivating ",
             "Veuillez spécifier la raison pour laquelle vous désactivez ", names, ".", "."),
        QString());
    // A missing answer and an empty one are treated alike. The missing one must be tested first,
    // as the text may be read only when there is one.
    if (!reason || reason->isEmpty()) {
        ShowMessage(Tr("OPERATION CANCELLED:", "OPÉRATION ANNULÉE:"),
                    said("You did not specify a reason for the deactivation of ",
                         "Vous n'avez spécifié aucune une raison pour la désactivation de ", names,
                         ". The operation is now cancelled.", ". L'opération est maintenant annulée."),
                    0, 0);
        cmdCancelOperation_Click();
        return;
    }
    employees::DeactivationOutcome outcome;
    try {
        // Connected only now, after both questions, so no connection from this method stays open
        // while the user thinks.
        ConnectedScope c(*this);
        outcome = employees::DeactivateEmployee(
            c.db(),
            employees::Deactivation{mlRecordID, giFiscalYear, dayNumber(environment().today()), gsUserName, *reason});
    } catch (const dao::DaoError& e) {
        // The cast gives null for an ordinary error, so each test below checks the pointer before
        // calling found().
        const auto* lost = dynamic_cast<const lostanswer::Settled*>(&e);
        const bool english = gblnEnglish == -1;
        // An error was raised, yet the change was found stored, so the user is told of success,
        // with the explanation added.
        if (lost && lost->found() == lostanswer::Found::Saved)
            ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                        Tr("The selected employee has been deactivated.",
                           "L'employé(e) sélectionné(e) a été désactivé(e).") +
                            QStringLiteral("\r\n\r\n") + lostanswer::FoundText(e, lost->found(), english),
                        0, 3);
        else if (lost && lost->found() == lostanswer::Found::NotSaved)
            ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                        lostanswer::FoundText(e, lost->found(), english), 0, 0);
        else
            structure::ShowWriteError(Tr("The following error has occurred as the selected record was being modified:",
                                         "L'erreur suivante est survenue au moment où l'enregistrement sélectionné "
                                         "était modifié:"),
                                      e.number(), e.description());
        // Logged in all three cases, even when the change was found saved. The statement text is
        // cut to 7000 characters.
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), windowName(), QStringLiteral("cmdDeactivate_Click"),
                     employees::DeactivationRowStatement(mlRecordID).left(7000), CurrentMoment());
        });
        cmdCancelOperation_Click();
        return;
    }
    // Not an error: the call returned normally, but the record had been inactive already.
    if (outcome == employees::DeactivationOutcome::AlreadyInactive)
        ShowMessage(Tr("UNABLE TO PROCEED:", "CETTE OPÉRATION NE PEUT ÊTRE COMPLÉTÉE:"),
                    Tr("The selected employee record is already inactive!",
                       "L'employé(e) que vous venez de sélectionner est déjà inactif(ve)!"),
                    0, 0);
    else
        ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                    Tr("The selected employee has been deactivated.", "L'employé(e) sélectionné(e) a été désactivé(e)."),
                    0, 3);
    cmdCancelOperation_Click();
}

/*
 * Words the refusal of an approver who is no longer active, as a title and a text ready to show.
 * It looks nothing up: the caller has already found him and passes his name.
 */
#include "employees/ActiveApprovers.h"

#include "ui/MessageBox.h"

using namespace modCommon;

namespace employees {

// The text says nothing has been recorded, so call this before any write or after undoing it.
ApproverRefusal InactiveApproverRefusal(const QString& name, ApproverSource source) {
    const QString what =
        Tr("%1 is no longer an active employee of this fiscal year and cannot approve requests for leave. "
           "Nothing has been recorded: ",
           "%1 n'est plus un(e) employé(e) actif(ve) de cette année fiscale et ne peut pas approuver de demandes de "
           "congé. Rien n'a été enregistré : ")
            .arg(name);
    // Starts in lower case because it continues the sentence after the colon that ends `what`.
    const QString next = source == ApproverSource::EmployeeWindow
        ? Tr("please choose another approver.", "veuillez choisir un autre approbateur.")
        : Tr("please give the template employee another approver, or choose another template.",
             "veuillez donner un autre approbateur à l'employé(e) modèle, ou choisir un autre modèle.");
    return {Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), what + next};
}

} // namespace employees

/*
 * Judges one proposed approver against the employee and the approver on the other level, from the
 * ids alone. The first rule broken gives the refusal; an empty result means the choice is
 * accepted.
 */
#include "employees/ApproverRules.h"

#include "ui/MessageBox.h"

using namespace modCommon;

namespace employees {

std::optional<ApproverRefusal> RefuseApprover(ApproverLevel level, qint32 candidate, qint32 employee, qint32 main,
                                              qint32 backup) {
    const QString title = Tr("ERROR:", "ERREUR:");
    // Zero means no approver, so clearing a level passes. Testing it first also keeps 0 from
    // matching an employee still being added, whose id is 0 too.
    if (candidate == 0) return std::nullopt;
    if (candidate == employee)
        return ApproverRefusal{title, Tr("An employee cannot approve his or her own requests for leave!",
                                         "Un(e) employé(e) ne peut pas approuver ses propres demandes de congé!")};
    // With main 5 and backup 0, a backup candidate 7 gets past this test; with main 0 he is
    // refused.
    if (level == ApproverLevel::Backup && main == 0)
        return ApproverRefusal{
            title, Tr("You must specify a first level of approval before specifying a second level of approval!",
                      "Vous devez spécifier un premier niveau d'approbation avant d'en spécifier un second!")};
    // An empty other level is 0 and cannot match, as the candidate is not 0 here.
    const qint32 other = level == ApproverLevel::Backup ? main : backup;
    if (candidate == other)
        return ApproverRefusal{title, Tr("The second level of approval cannot be the same as the first one!",
                                         "Le second niveau d'approbation ne peut être le même que le premier!")};
    return std::nullopt;
}

} // namespace employees

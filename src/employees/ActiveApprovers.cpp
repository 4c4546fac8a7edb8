#include "employees/ActiveApprovers.h"

#include "ui/MessageBox.h"

using namespace modCommon;

namespace employees {

std::optional<InactiveApprover> FindInactiveApprover(dao::Database db, qint16 fiscalYear, qint32 main, qint32 backup) {
    for (const auto& [level, id] : {std::pair{ApproverLevel::Main, main}, std::pair{ApproverLevel::Backup, backup}}) {
        if (id == 0) continue;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT FiscalYear, DeactivatedDate, FirstName, FamilyName "
                                                            "FROM Employees WHERE RecordID = ?"),
                                             {id});
        if (rs.isEOF()) return InactiveApprover{level, id, QStringLiteral("#%1").arg(id)};
        if (rs.Fields(QStringLiteral("FiscalYear")).toInt() == fiscalYear &&
            rs.Fields(QStringLiteral("DeactivatedDate")).toInt() == 0)
            continue;
        return InactiveApprover{level, id,
                                (rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + QLatin1Char(' ') +
                                 rs.Fields(QStringLiteral("FamilyName")).toString().trimmed())
                                    .trimmed()};
    }
    return std::nullopt;
}

ApproverRefusal InactiveApproverRefusal(const QString& name, ApproverSource source) {
    const QString what =
        Tr("%1 is no longer an active employee of this fiscal year and cannot approve requests for leave. "
           "Nothing has been recorded: ",
           "%1 n'est plus un(e) employé(e) actif(ve) de cette année fiscale et ne peut pas approuver de demandes de "
           "congé. Rien n'a été enregistré : ")
            .arg(name);
    const QString next = source == ApproverSource::EmployeeWindow
        ? Tr("please choose another approver.", "veuillez choisir un autre approbateur.")
        : Tr("please give the template employee another approver, or choose another template.",
             "veuillez donner un autre approbateur à l'employé(e) modèle, ou choisir un autre modèle.");
    return {Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), what + next};
}

} // namespace employees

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

ApproverRefusal InactiveApproverRefusal(const QString& name) {
    return {Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
            Tr("%1 is no longer an active employee of this fiscal year and cannot approve requests for leave. "
               "Nothing has been recorded: please choose another approver.",
               "%1 n'est plus un(e) employé(e) actif(ve) de cette année fiscale et ne peut pas approuver de demandes "
               "de congé. Rien n'a été enregistré : veuillez choisir un autre approbateur.")
                .arg(name)};
}

} // namespace employees
